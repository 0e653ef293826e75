// Program images as Intel HEX files (data, end-of-file and extended linear
// address records): the first data record ends on a 16-byte boundary, every
// later one starts on one and holds 16 bytes but the last, no record crosses
// a 64 KiB boundary, and each line ends in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

// Record types.
namespace IntelHexRecord {
enum : uint8_t {
    Data = 0,
    EndOfFile = 1,
    ExtendedLinearAddress = 4,
};
}

// The text of `count` bytes placed from address `start`; empty when they do
// not fit below 4 GiB.
std::string IntelHex_Text(const unsigned char* data, size_t count, uint32_t start);

// Writes the text into `path`, whole or not at all: false when the bytes do
// not fit the address space or the file cannot be written (the reason in
// `error` when given); an existing file then stays as it was.
bool WriteIntelHexFile(const wxString& path, const unsigned char* data, size_t count, uint32_t start,
                       wxString* error = nullptr);
