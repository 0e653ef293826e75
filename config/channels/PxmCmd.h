// The PXM4100 command record, the fixed PXM4100 command table and the texts
// built from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

constexpr size_t PxmCmd_RecordBytes = 8;
constexpr int PxmCmd_PollRows = 16;
constexpr int PxmCmd_WriteRows = 13;

namespace PxmKind {
enum : uint8_t { Poll = 0, Write = 1 };
}

struct _PxmCmdStd {
    uint8_t kind = PxmKind::Poll;
    uint8_t index = 0;     // row of the poll or write table
    uint16_t period = 0;   // poll period in ms (poll commands)

    bool operator==(const _PxmCmdStd&) const = default;
};

_PxmCmdStd PxmCmd_Decode(const uint8_t* bytes);
// Kind, index, four zero bytes, period.
void PxmCmd_Encode(const _PxmCmdStd& command, uint8_t* bytes);

struct PxmCmdRow {
    const char* command;
    const char* description;
    bool offered;          // offered by "Add All"
    uint16_t defaultPeriod; // poll rows only
};
// Row i of the poll (16 rows) or write (13 rows) table; null outside it.
const PxmCmdRow* PxmCmd_PollRow(int index);
const PxmCmdRow* PxmCmd_WriteRow(int index);

// The text the edit dialog shows for a command; the register is
// `holdRegBase` + index as a 16-bit number. A row outside the table reads "--".
wxString PxmCmd_Describe(const _PxmCmdStd& command, uint16_t holdRegBase);

// A hold-register base: blanks trimmed, optional sign and digits, exactly one
// number, 0 to 65,534.
bool ParseU16Text(const wxString& text, uint16_t& value);
