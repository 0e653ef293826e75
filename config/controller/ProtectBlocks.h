// The controller blocks of the password, output freeze and retentive range
// pages as page values and bytes: mcu.pwd (10 bytes), mcu.OutFreeze (18) and the
// six range rows of mcu.Retentive, with the row limit rule of the range page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <wx/string.h>

#include "ladder/compiler/RetentiveCheck.h"

// mcu.pwd: the level byte, then the 9-byte password area.
constexpr size_t PasswordBlockBytes = 10;
constexpr int PasswordLevels = 3;  // "Level 1 (No protect)" to "Level 3 (Max Protect)"
struct PasswordValues {
    int level = 0;  // as stored; above 2 no level the page offers
    wxString password;
};
// Level 0 ignores the area; a zero last byte means plain text, anything else the
// scrambled form. Bytes that are no CP936 text read as an empty password.
PasswordValues PasswordBlock_Read(const uint8_t* block);
// The password in CP936, cut to 8 bytes on a character boundary, scrambled, after
// the level byte. False, with `block` untouched, when the text has no CP936 form.
bool PasswordBlock_Write(int level, const wxString& password, uint8_t* block);

// mcu.OutFreeze: byte 0 the enable, bytes 1-16 the masks of Q0 to Q15, byte 17
// reserved. Output box c (0 to 127, row by row from "7" to "0") is bit
// 7 - (c mod 8) of byte 1 + c / 8.
constexpr size_t OutFreezeBytes = 18;
constexpr int OutFreezeOutputs = 128;
struct OutFreezeValues {
    bool enabled = false;  // byte 0 is 1
    std::array<bool, OutFreezeOutputs> boxes{};
};
OutFreezeValues OutFreeze_Read(const uint8_t* block);
// Off writes sixteen zero masks; byte 17 is written 0.
void OutFreeze_Write(const OutFreezeValues& values, uint8_t* block);

// The six rows of mcu.Retentive (bytes 0-29).
using RetentiveRows = std::array<RetentiveRangeEntry, Retentive_EntryCount>;
RetentiveRows RetentiveRows_Read(const uint8_t* block);
void RetentiveRows_Write(const RetentiveRows& rows, uint8_t* block);
// What the range page's Default loads: MB 20/12, then VB 156/100, the rest VB 0 0.
const RetentiveRows& RetentiveDefaultRows();
// The quantity maximum of a row at `offset`: count - ceil(offset / unit), never
// below 0.
int RetentiveRow_QuantityMax(const AreaLimitRow& limits, int offset);
// The offset maximum: the type's highest start, never below 0.
int RetentiveRow_OffsetMax(const AreaLimitRow& limits);
