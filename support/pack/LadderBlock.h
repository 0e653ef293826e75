// The checked compressed block: one buffer as a zlib stream behind the 38-byte
// LadderBlockHeader (all numbers little-endian):
//
//   0  u32 version (6 ladder block, 0 configuration block)
//   4  char[14] signature, NUL-terminated, rest zero ("Rungbench6" / "KavelCfg00")
//  18  u32 packed length     22  u32 CRC-32 of the packed bytes
//  26  u32 plain length      30  u32 CRC-32 of the plain buffer
//  34  u32 CRC-32 of header bytes 0 to 33
//  38  the packed bytes (zlib stream)
//
// The ladder block is a .dev6 file and section 1 of a .devx file; the configuration
// block is section 0 of a .devx file. Unpacking does not examine version, signature or
// plain CRC: the caller decides which reader a block goes to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LadderBlockHeader
{
    uint32_t version = 0;
    char signature[14] = {};
    uint32_t packedLength = 0;
    uint32_t packedCrc = 0;
    uint32_t plainLength = 0;
    uint32_t plainCrc = 0;
    uint32_t headerCrc = 0;

    static constexpr size_t kSize = 38;
    static constexpr size_t kCrcCovers = 34;  // header bytes checked by headerCrc
    static constexpr uint32_t kLadderVersion = 6;
    static constexpr uint32_t kCfgVersion = 0;
    static constexpr char kLadderSignature[] = "Rungbench6";
    static constexpr char kCfgSignature[] = "KavelCfg00";

    // Reads the 38 header bytes; false when fewer are given. Checks nothing.
    bool Read(const void* bytes, size_t size);
};

// Why a block was refused, in the order the checks run.
enum class LadderBlockStatus {
    Ok = 0,
    NoData,        // null block
    BadLength,     // under 38 bytes, or 38 + packed length past the bytes available
    BadHeaderCrc,  // CRC-32 of header bytes 0 to 33
    BadPackedCrc,  // CRC-32 of the packed bytes
    TooLarge,      // plain length above kPackMaxPlain
    BadStream,     // zlib refused the stream
    BadPlainLength,  // inflated size differs from the stored plain length
    NoMemory,
};

// Packs `length` bytes (null data only with length 0) behind a header with `signature`
// (at most 13 characters are kept) and `version`. The packed stream must fit into
// length + 200 bytes. False (and `block` empty) on any failure.
bool PackLadderBlock(const void* data, size_t length, const char* signature, uint32_t version,
                     std::string& block);
// The ladder block: "Rungbench6", version 6.
bool PackBlockV6(const void* data, size_t length, std::string& block);
// The configuration block: "KavelCfg00" with the caller's version (the configuration
// document passes 0).
bool PackCfgBlock(const void* data, size_t length, uint32_t version, std::string& block);

// Checks and unpacks a block of which `available` bytes are present (bytes after the
// block are ignored). On success `plain` holds the buffer; on failure nothing the caller
// passed is changed and `status` (when given) tells which check refused.
bool UnpackLadderBlock(const void* block, size_t available, std::string& plain,
                       LadderBlockStatus* status = nullptr);
// The same check and unpacking, for the configuration document.
bool UnpackCfgBlock(const void* block, size_t available, std::string& plain,
                    LadderBlockStatus* status = nullptr);
