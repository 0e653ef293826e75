// Code-template packages of the generated controller cores: one package
// container per chip family ("<family>.datz") whose payload holds up to 32
// template files.
//
//      0  version (1; not examined)      4  tag "Dolmar." and a NUL
//     12  kind "c_plc." and a NUL, then a zero byte
//     20  chip family (32 bytes)        52  file count (1..32)
//     56  32 file names, 32 bytes each, NUL-terminated
//   1080  32 file sizes                1208  32 offsets, counted from 1340
//   1336  length of the data area      1340  the data area: each file's text and a NUL
// All numbers are unsigned 32-bit little-endian; texts are CP936.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

constexpr size_t CorePack_MaxFiles = 32;
constexpr size_t CorePack_NameSize = 32;
constexpr size_t CorePack_TagAt = 4;
constexpr size_t CorePack_KindAt = 12;
constexpr size_t CorePack_FamilyAt = 20;
constexpr size_t CorePack_CountAt = 52;
constexpr size_t CorePack_NamesAt = 56;
constexpr size_t CorePack_SizesAt = 1080;
constexpr size_t CorePack_OffsetsAt = 1208;
constexpr size_t CorePack_TotalAt = 1336;
constexpr size_t CorePack_DataStart = 1340;
// The shortest payload a package may have.
constexpr size_t CorePack_MinPayload = 1344;

// A loaded package: its payload, checked whole when it was loaded, so every
// slot below the count names a NUL-terminated file inside the data area.
struct c_plc_Pack {
    std::string payload;
    uint32_t count = 0;
};

// Reads and checks a package file; null when the file cannot be read, the
// container is refused, or the payload is not a template package (too short,
// wrong tag or kind, a count outside 1..32, a name or file without its NUL, a
// file outside the data area, a data area longer than the payload).
std::unique_ptr<c_plc_Pack> c_plc_PackLoad(const wxString& path);
// The same checks on a payload already in memory.
std::unique_ptr<c_plc_Pack> c_plc_PackFromPayload(std::string payload);
// The text of file `name` (8-bit, compared without regard to ASCII case; the
// first matching slot wins), NUL-terminated inside the package; null when the
// package or the file is missing.
const char* c_plc_PackFindFile(const c_plc_Pack* pack, const char* name);
// Releases a package (null is fine).
void c_plc_PackFree(std::unique_ptr<c_plc_Pack>& pack);

// Builds the exact payload of (file name, bytes) pairs for chip family
// `family`: 1340 bytes and the data area, nothing more. False when there are no
// files or more than 32, a name or the family does not fit its 32-byte slot (31
// bytes and the NUL) or holds a NUL, or the data area passes 32 bits; `payload`
// is then empty. A payload under 1344 bytes is built, though no reader takes it.
bool c_plc_PackBuildImage(const std::vector<std::pair<std::string, std::string>>& files,
                          const std::string& family, std::string& payload);

// The payload of template texts for the build's own packages: as above, but a
// text holding a NUL is refused and a short payload is padded with zeros to
// the 1344 bytes the reader asks for.
bool c_plc_PackBuild(const std::vector<std::pair<std::string, std::string>>& files, const std::string& family,
                     std::string& payload);
