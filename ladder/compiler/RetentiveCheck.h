// Retentive range entries of a project and their check against the memory
// areas of the controller model: up to six stretches of V or M memory or of
// counters that the controller keeps across power loss.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// Range types: the type byte of an entry, also the row of the area-limit table.
namespace RetentiveType {
enum : int { VB = 0, VW = 1, VD = 2, MB = 3, MW = 4, MD = 5, C = 6, Count = 7 };
}

constexpr int Retentive_EntryCount = 6;
constexpr int Retentive_EntryBytes = 5;

// One range entry (stored packed, 5 bytes, little-endian: type, start, count).
struct RetentiveRangeEntry {
    uint8_t type = 0;
    uint16_t start = 0; // first byte of the area, or first counter number
    uint16_t count = 0; // units of the type; 0 = no range
};

RetentiveRangeEntry RetentiveEntry_Read(const uint8_t* p);
void RetentiveEntry_Write(uint8_t* p, const RetentiveRangeEntry& entry);

// One row of the area-limit table: unit size in bytes, number of units in the
// model's area, last valid start byte (signed: an absent area gives negatives).
struct AreaLimitRow {
    int32_t unit = 1;
    int32_t count = 0;
    int32_t lastStart = -1;
};
using AreaLimitTable = std::array<AreaLimitRow, RetentiveType::Count>;

// Unit size in bytes of a range type (1, 2, 4, 1, 2, 4, 2); 0 for other types.
int RetentiveType_UnitBytes(int type);

// True when every used entry (count above 0) lies inside its area of `limits`.
// With a log, appends the heading, one "rage%d, error" line per failing entry
// and "ok...." when none failed.
bool plcParamSet_Check(const RetentiveRangeEntry (&entries)[Retentive_EntryCount], const AreaLimitTable& limits,
                       wxString* log);

// Working segment of the save and clear computation: [start, end).
struct _RetentivevMptySeg {
    int32_t start = 0;
    int32_t end = 0;
};

// Order of working segments by start.
int RetentiveSeg_CompareStart(const _RetentivevMptySeg& a, const _RetentivevMptySeg& b);
