// Retentive ranges into the controller's start-up form: save segments (memory
// kept across a power cycle) and clear segments (the rest of the M area and of
// the counter-and-V area), each as absolute start address and byte count, in the
// 100-byte retentive block of the device parameters and the project's record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include <wx/string.h>

#include "ladder/compiler/RetentiveCheck.h"

// The 100-byte block: six range entries, eight clear and six save segments.
constexpr int Retentive_BlockBytes = 100;
constexpr int Retentive_ClearOffset = 30;
constexpr int Retentive_SaveOffset = 70;
constexpr int Retentive_ClearSlots = 8;
constexpr int Retentive_SaveSlots = 6;
constexpr uint8_t Retentive_SegMark = 0x5A;

// One segment as stored (5 bytes, little-endian): mark 0x5A (0 = empty slot),
// start address, byte count; addresses cut to 16 bits.
struct StrRetentiveClearRec {
    uint8_t mark = 0;
    uint16_t start = 0;
    uint16_t count = 0;
};

StrRetentiveClearRec RetentiveSeg_Read(const uint8_t* p);

// The area-limit table for a model (and for the open project's model).
void compile_AreaLimitsFor(int model, AreaLimitTable& table);
void compile_AreaLimits(AreaLimitTable& table);

// Reads the six entries of `block` and rewrites its 70 segment bytes. False, with
// the block unchanged, when an entry does not fit its area. With a log, the check
// report and the segment computation are appended.
bool compile_RetentiveRangesFor(int model, uint8_t* block, wxString* log);
bool compile_RetentiveRanges(uint8_t* block, wxString* log);

// Converts a list of absolute ranges (count byte, one ignored byte, then per
// range a 16-bit start address and a 16-bit byte length, little-endian) into
// range entries at the start of `block`. False for a list of more than six
// ranges, one shorter than its count says, one that needs a seventh entry, and
// one holding a range that lies in no retentive area (the other ranges are
// still converted).
bool param_init_form_devFor(int model, uint8_t* block, const uint8_t* list, size_t length);
bool param_init_form_dev(uint8_t* block, const uint8_t* list, size_t length);

