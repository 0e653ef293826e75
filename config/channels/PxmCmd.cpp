/*
 * Holds the fixed tables of PXM4100 instructions and the conversions around them. A command stores
 * only its kind and a row index; the instruction and its description are looked up when needed,
 * and for poll commands the index is also the offset of the data register. ParseU16Text stands
 * apart and reads a 16-bit number from typed text.
 */
#include "config/channels/PxmCmd.h"

#include <cstring>

namespace {

// The row position is what records store, so rows must not be moved or removed. The "--" rows hold
// indexes 10 to 12 open, which keeps WE at index 13 and its data at base + 13.
constexpr PxmCmdRow kPoll[PxmCmd_PollRows] = {
    {"GP", "GET POWER SETPOINT", true, 2000},
    {"GR", "GET PRESSURE SETPOINT", true, 2000},
    {"GI", "GET IMPEDANCE SETPOINT", true, 2000},
    {"GE", "GET ENERGY SETPOINT", true, 2000},
    {"GT", "GET TIME SETPOINT", true, 2000},
    {"GO", "GET TIMEOUT SETPOINT", true, 2000},
    {"GH", "GET FINAL HEIGHT SETPOINT", true, 2000},
    {"GM", "GET MODE", true, 2000},
    {"GB", "GET BAUD RATE", true, 2000},
    {"GJ", "GET JOB NUMBER", true, 2000},
    {"--", "--", false, 0},
    {"--", "--", false, 0},
    {"--", "--", false, 0},
    {"WE", "GET LAST WELD ENERGY", true, 20},
    {"WT", "GET LAST WELD TIME", true, 20},
    {"WH", "GET LAST WELD HEIGHT", true, 20},
};

constexpr PxmCmdRow kWrite[PxmCmd_WriteRows] = {
    {"SPxxxx", "SET RF POWER(Watts)", true, 0},
    {"SRxxxx", "SET PRESSURE(PSI)", true, 0},
    {"SIxxxx", "SET IMPEDANCE", true, 0},
    {"SExxxx", "SET ENERGY(Joules)", true, 0},
    {"STxxxx", "SET TIME(ms)", true, 0},
    {"SOxxxx", "SET TIMEOUT(ms)", true, 0},
    {"SHxxxx", "SET FINAL HEIGHT(mm)", true, 0},
    {"SMxxxx", "SET MODE", true, 0},
    {"CBxxxx", "SET BAUD RATE", true, 0},
    {"JSxxxx", "SAVE JOB", true, 0},
    {"ZL", "ZERO LVDT", true, 0},
    {"PHxxxx", "SET PREWELD HEIGHT", true, 0},
    {"RJxxxx", "RECALL JOB NUMBER", true, 0},
};

constexpr PxmCmdRow kUnknown = {"--", "--", false, 0};

} // namespace

_PxmCmdStd PxmCmd_Decode(const uint8_t* bytes)
{
    _PxmCmdStd c;
    c.kind = bytes[0];
    c.index = bytes[1];
    // The period is little-endian: 2000 is stored as D0 07. Bytes 2 to 5 are not read, and
    // encoding writes them as zero.
    c.period = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    return c;
}

void PxmCmd_Encode(const _PxmCmdStd& command, uint8_t* bytes)
{
    std::memset(bytes, 0, PxmCmd_RecordBytes);
    bytes[0] = command.kind;
    bytes[1] = command.index;
    bytes[6] = command.period & 0xFF;
    bytes[7] = command.period >> 8;
}

// Answers null outside the table, so callers must test the result; a valid pointer refers to
// static data and needs no release.
const PxmCmdRow* PxmCmd_PollRow(int index) { return index >= 0 && index < PxmCmd_PollRows ? &kPoll[index] : nullptr; }
const PxmCmdRow* PxmCmd_WriteRow(int index)
{
    return index >= 0 && index < PxmCmd_WriteRows ? &kWrite[index] : nullptr;
}

wxString PxmCmd_Describe(const _PxmCmdStd& command, uint16_t holdRegBase)
{
    if (command.kind == PxmKind::Poll) {
        const PxmCmdRow* row = PxmCmd_PollRow(command.index);
        if (!row)
            row = &kUnknown;
        // The sum wraps at 16 bits: base 65530 with index 13 gives register 7.
        const unsigned reg = static_cast<uint16_t>(holdRegBase + command.index);
        return wxString::Format("Instruction:%s\r\n%s\r\ndata map to HoldReg Adress:4x%.5u\r\npoll scan time:%dms",
                                row->command, row->description, reg, static_cast<int>(command.period));
    }
    // Every kind other than Poll is described from the write table, without register or period.
    const PxmCmdRow* row = PxmCmd_WriteRow(command.index);
    if (!row)
        row = &kUnknown;
    return wxString(row->command) + "\r\n" + row->description + "\r\n";
}

bool ParseU16Text(const wxString& text, uint16_t& value)
{
    wxString s = text;
    s.Trim(true).Trim(false);
    size_t from = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (from == s.length())
        return false;
    for (size_t i = from; i < s.length(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    // Skip leading zeros so that long texts of zeros still read as numbers.
    while (from + 1 < s.length() && s[from] == '0')
        ++from;
    // More than five significant digits cannot fit, so the conversion below stays small: "000123"
    // passes as 123, "100000" is refused here.
    if (s.length() - from > 5)
        return false;
    long v = 0;
    s.Mid(from).ToLong(&v);
    // The sign is still at s[0], as only the start index moved. "-0" reads as 0, any other
    // negative number is refused.
    if (s[0] == '-' && v != 0)
        return false;
    // The largest value accepted is 65534; 65535 is refused and the caller's value stays
    // unchanged.
    if (v > 65534)
        return false;
    value = static_cast<uint16_t>(v);
    return true;
}
