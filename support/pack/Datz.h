// The package container (.datz, and the outer layer of .image and .romx files): one
// payload as a zlib stream behind a fixed header with CRC-32 values, the magic "Dolmar"
// and, from version 2 on, a description area. Containers are built and read whole in
// memory. All header integers are unsigned 32-bit little-endian.
//
//   0  version (4 when written; 1 to 4 are read)
//   4  CRC-32 of the zlib stream as stored     8  byte count of the zlib stream
//  12  "Dolmar" and a NUL                     19  zero (not examined)
//  20  CRC-32 of the plain payload            24  byte count of the plain payload
//  28  description area, by version:
//      v1 none, stream at 28;  v2 28..1231, stream at 1232;
//      v3 28..387, CRC-32 of 0..387 at 388, stream at 392;
//      v4 28..1227, CRC-32 of 0..1227 at 1228, stream at 1232.
// A container ends exactly where its stream ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <wx/string.h>

struct DatzHeader
{
    uint32_t version = 0;
    uint32_t packedCrc = 0;
    uint32_t packedLength = 0;
    char magic[7] = {};
    uint32_t plainCrc = 0;
    uint32_t plainLength = 0;

    static constexpr uint32_t kWriteVersion = 4;
    static constexpr size_t kFixedSize = 28;
    static constexpr char kMagic[] = "Dolmar";
    static constexpr size_t kMagicOffset = 12;
    static constexpr size_t kDescriptionOffset = 28;
    // The writer stores at most this many description bytes.
    static constexpr size_t kMaxDescription = 1020;

    // Where the zlib stream starts in a container of `version`; 0 for an unknown version.
    static size_t StreamStart(uint32_t version);
    // Byte count of the description area (0 for version 1 and unknown versions).
    static size_t DescriptionSize(uint32_t version);
    // Offset of the header CRC-32 (versions 3 and 4), else 0.
    static size_t HeaderCrcOffset(uint32_t version);

    // Reads the first 28 bytes; false when fewer are given.
    bool Read(const void* bytes, size_t size);
};

// Why a container was refused, in the order the checks run.
enum class DatzStatus {
    Ok = 0,
    NoData,        // null buffer
    TooShort,      // under 28 bytes
    BadVersion,    // version outside 1 to 4
    BadSize,       // size differs from stream start + packed length
    BadMagic,      // no "Dolmar" at 12
    BadHeaderCrc,  // versions 3 and 4: header CRC-32
    BadPackedCrc,  // CRC-32 of the stream
    BadStream,     // zlib refused the stream
    TooLarge,      // more data than the plain length allows, or above kPackMaxPlain
    BadPlainCrc,   // CRC-32 of the plain payload
    CannotOpen,    // Datz_LoadFile: the file cannot be read
    NoMemory,
};

// A short English text of a status, for logs.
const char* DatzStatus_Text(DatzStatus status);

// Packs `length` bytes into a version-4 container in `container` (its size is the
// packed length + 1232). `description` may be null; otherwise the smaller of
// `descriptionLength` and 1020 bytes are copied to offset 28 (they may hold NULs).
// False for null data or when the stream does not fit into length + 768 bytes;
// `container` is then empty.
bool Datz_Pack(const void* data, size_t length, std::string& container,
               const void* description, size_t descriptionLength);
// Datz_Pack without a description.
bool Datz_PackBuf(const void* data, size_t length, std::string& container);

// Checks and unpacks a container. On success `plain` holds the payload (its c_str() is
// NUL-terminated) and `description` (when given) views the whole description area inside
// the caller's container (valid while that buffer lives; empty with a null data() for
// version 1). The description text is the area up to its first NUL. On failure nothing
// the caller passed is changed and `status` (when given) tells which check refused.
bool Datz_Unpack(const void* container, size_t size, std::string& plain,
                 std::string_view* description, DatzStatus* status = nullptr);
// Datz_Unpack without the description.
bool Datz_UnpackBuf(const void* container, size_t size, std::string& plain,
                    DatzStatus* status = nullptr);

// Reads a whole file into `data`. False (and `data` empty) when it cannot be read.
bool File_ReadAll(const wxString& path, std::string& data);

// Reads a container file and unpacks it. False when the file cannot be read
// (status CannotOpen) or is not a valid container; `plain` is then unchanged.
bool Datz_LoadFile(const wxString& path, std::string& plain, DatzStatus* status = nullptr);
