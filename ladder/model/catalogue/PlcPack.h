// The model package: the payload of a model module's container, holding up to
// eight named members (the .csv tables), each followed by a NUL byte.
//
//     0  version (1)                 4  tag "Dolmar." and a NUL
//    12  member count (1..8)        16  8 names, 32 bytes each, NUL-terminated
//   272  8 member sizes            304  8 member offsets, counted from 340
//   336  total member data length  340  member data
// All numbers are unsigned 32-bit little-endian.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

constexpr size_t PlcPack_MaxMembers = 8;
constexpr size_t PlcPack_NameSize = 32;
constexpr size_t PlcPack_CountAt = 12;
constexpr size_t PlcPack_NamesAt = 16;
constexpr size_t PlcPack_SizesAt = 272;
constexpr size_t PlcPack_OffsetsAt = 304;
constexpr size_t PlcPack_TotalAt = 336;
constexpr size_t PlcPack_DataStart = 340;

// Reads a model module file and unpacks its container. False (and `payload`
// empty) when the file cannot be read or the container is refused; `why` (when
// given) then gets a short reason.
bool plc_PackLoad(const wxString& path, std::string& payload, wxString* why = nullptr);

// The data of member `name` (names compare without regard to case): a pointer to
// its NUL-terminated text inside `payload`, or null when no member has that name,
// the count is not 1..8 or the member's name, offset or size lie outside the
// payload or its data is not NUL-terminated.
const char* plc_PackFindFile(const std::string& payload, const char* name);

// Releases a payload.
void plc_PackFree(std::string& payload);

// Builds a payload from (member name, data) pairs. False when there are more than
// eight members, a name does not fit its 32-byte slot (31 bytes and the NUL) or
// the data does not fit the 32-bit fields; `payload` is then empty.
bool plc_PackBuild(const std::vector<std::pair<std::string, std::string>>& members,
                   std::string& payload);
