// The .devx project file: a 22-byte header and typed sections (numbers
// little-endian):
//
//   0  u32 format 0     4  char[14] "KavelDevx0", NUL-terminated, rest zero
//  18  u32 section count
//  22  sections: u32 type, u32 length, length bytes of data
//
// Type 0 holds the device configuration (a configuration block), type 1 the ladder
// program (a ladder block); readers skip other types by their length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t Devx_HeaderSize = 22;
inline const char* const Devx_Signature = "KavelDevx0";

namespace DevxSection {
enum : uint32_t {
    Config = 0,
    Ladder = 1,
};
}

// One section of a file: its type and where its data lies in the file.
struct DevxSectionRef {
    uint32_t type = 0;
    size_t offset = 0;
    size_t length = 0;
};

// Collects sections and writes them in the order they were added.
class DevxWriter
{
public:
    DevxWriter();
    // False when the data is too long for a section.
    bool Add(uint32_t type, const std::string& data);
    const std::string& Bytes() const { return bytes_; }
    uint32_t Count() const { return count_; }

private:
    std::string bytes_;
    uint32_t count_ = 0;
};

// The header names a .devx file when its first word is 0 or its signature is
// "KavelDevx0". `strict` asks for both (a file told apart by its content alone).
bool Devx_IsDevx(const void* data, size_t size, bool strict = false);
// The sections of a file, in file order. False when the header does not name a .devx
// file or a section's head or data does not lie inside the file.
bool Devx_ReadSections(const void* data, size_t size, std::vector<DevxSectionRef>& sections);
