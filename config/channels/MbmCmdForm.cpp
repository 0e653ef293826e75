/*
 * Maps a command record to the dialog's texts and back. MbmCmdForm_Layout decides from the
 * function which fields exist, and both Show and Build follow it, so the two must place the
 * operand words alike. With a quantity the words are quantity, area, value and bit; without one
 * they are area, value and bit, or two area and value pairs for the mask write. Build works
 * through the fields in turn and stops at the first failure.
 */
#include "config/channels/MbmCmdForm.h"

#include <cerrno>
#include <cstdlib>

#include "comm/codes/FunctionCodes.h"
#include "comm/link/CommNames.h"

namespace {

// The list offers the function codes of indexes 0..8; -1 for any other code.
constexpr int kListedFunctions = 9;

int IndexOf(uint8_t code)
{
    const int index = ModbusFuncToIndex(code);
    return index < kListedFunctions ? index : -1;
}

// A C-library "%d" scan: leading blanks, an optional sign, digits; the rest
// of the text is not looked at. `end` gets what follows the number.
bool ScanInt(const wxString& text, size_t from, long& value, size_t& end)
{
    size_t i = from;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digits = i;
    // Digits stop being added once the value reaches 10,000,000, so it stays below 100,000,000 and
    // cannot overflow, yet is still far outside the ranges the callers accept. The remaining
    // digits are skipped, not left for the caller.
    long long v = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v < 10000000)
            v = v * 10 + (text[i] - '0');
    if (i == digits)
        return false;
    value = static_cast<long>(negative ? -v : v);
    end = i;
    return true;
}

bool ReadU16(const wxString& text, uint16_t& out)
{
    // Text after the number is ignored, so "12 ms" reads as 12.
    long v = 0;
    size_t end = 0;
    if (!ScanInt(text, 0, v, end) || v < 0 || v > 65535)
        return false;
    out = static_cast<uint16_t>(v);
    return true;
}

bool ReadBit(const wxString& text, uint16_t& a, uint16_t& b)
{
    long x = 0, y = 0;
    size_t end = 0;
    // The dot must follow the first number directly, while blanks after it are skipped: "10.3" and
    // "10. 3" give 10 and 3, "10 .3" is refused.
    if (!ScanInt(text, 0, x, end) || end >= text.length() || text[end] != '.' || !ScanInt(text, end + 1, y, end))
        return false;
    if (x < 0 || x > 65535 || y < 0 || y > 65535)
        return false;
    a = static_cast<uint16_t>(x);
    b = static_cast<uint16_t>(y);
    return true;
}

wxString D(uint16_t v) { return wxString::Format("%d", static_cast<int>(v)); }
wxString DD(uint16_t a, uint16_t b) { return wxString::Format("%d.%d", static_cast<int>(a), static_cast<int>(b)); }

} // namespace

MbmCmdLayout MbmCmdForm_Layout(int index)
{
    MbmCmdLayout l;
    if (index < 0 || index >= kListedFunctions)
        return l;
    const int f = ModbusIndexToFunc(index);
    // A bit value takes two words, so it must not be combined with a second area, which would need
    // the same word 2.
    l.bitValue = f == FC_READ_COILS || f == FC_READ_DISCRETE_INPUTS || f == FC_WRITE_SINGLE_COIL ||
                 f == FC_WRITE_MULTIPLE_COILS;
    l.quantity = f != FC_WRITE_SINGLE_COIL && f != FC_WRITE_SINGLE_REGISTER && f != FC_MASK_WRITE_REGISTER;
    l.columns = l.quantity ? 6 : 4;
    l.constOffered = f == FC_WRITE_SINGLE_COIL || f == FC_WRITE_SINGLE_REGISTER || f == FC_MASK_WRITE_REGISTER;
    if (f == FC_WRITE_SINGLE_COIL || f == FC_WRITE_SINGLE_REGISTER || f == FC_WRITE_MULTIPLE_COILS ||
        f == FC_WRITE_MULTIPLE_REGISTERS)
        l.firstAreaLabel = "Read form";
    if (f == FC_MASK_WRITE_REGISTER) {
        l.secondArea = true;
        l.firstAreaLabel = "And Mask Read form";
        l.secondAreaLabel = "Or Mask Read form";
    }
    return l;
}

MbmCmdTexts MbmCmdForm_Show(const _mbmcmdShortStd& r, int32_t vbBase)
{
    MbmCmdTexts t;
    t.slave = D(r.slave);
    t.function = IndexOf(r.function);
    wxString scan;
    t.trigger = ScanWord_Format(r.scan, scan, vbBase);
    t.scan = scan;
    // Without a listed function the meaning of the words is unknown; the slave id and scan text
    // are already filled in.
    if (t.function < 0)
        return t;
    const auto& w = r.word;
    t.address = D(r.address);
    const MbmCmdLayout l = MbmCmdForm_Layout(t.function);
    if (l.quantity) {
        t.quantity = D(w[0]);
        t.firstArea = w[1];
        t.firstValue = l.bitValue ? DD(w[2], w[3]) : D(w[2]);
    } else {
        t.firstArea = w[0];
        t.firstValue = l.bitValue ? DD(w[1], w[2]) : D(w[1]);
        if (l.secondArea) {
            t.secondArea = w[2];
            t.secondValue = D(w[3]);
        }
    }
    // Const is area 8, the ninth item, and is valid only where the layout offers it. A stored area
    // outside the list shows as no selection, which MbmCmdForm_Build then refuses until one is
    // chosen.
    const int areas = l.constOffered ? 9 : 8;
    if (t.firstArea >= areas)
        t.firstArea = -1;
    if (t.secondArea >= 8)
        t.secondArea = -1;
    return t;
}

MbmCmdField MbmCmdForm_Build(const MbmCmdTexts& t, _mbmcmdShortStd& record)
{
    // Works on a copy, because fields are written as they are read and a later one may still fail.
    _mbmcmdShortStd r = record;
    long slave = 0;
    size_t end = 0;
    if (!ScanInt(t.slave, 0, slave, end) || slave < 0 || slave > 255)
        return MbmCmdField::Slave;
    r.slave = static_cast<uint8_t>(slave);
    if (t.function < 0 || t.function >= kListedFunctions)
        return MbmCmdField::Function;
    r.function = static_cast<uint8_t>(ModbusIndexToFunc(t.function));
    const MbmCmdLayout l = MbmCmdForm_Layout(t.function);
    if (!ReadU16(t.address, r.address))
        return MbmCmdField::Address;
    auto& w = r.word;
    // Words the function does not use are stored as zero, not with leftovers of the previous
    // function.
    w = {0, 0, 0, 0};
    size_t next = 0; // the word the first area goes to
    if (l.quantity) {
        if (!ReadU16(t.quantity, w[0]))
            return MbmCmdField::Quantity;
        next = 1;
    }
    const int areas = l.constOffered ? 9 : 8;
    if (t.firstArea < 0 || t.firstArea >= areas)
        return MbmCmdField::FirstArea;
    w[next] = static_cast<uint16_t>(t.firstArea);
    // At most word 3 is written here: next is 1 with a quantity, so a bit value fills words 2 and
    // 3.
    if (l.bitValue ? !ReadBit(t.firstValue, w[next + 1], w[next + 2]) : !ReadU16(t.firstValue, w[next + 1]))
        return MbmCmdField::FirstValue;
    if (l.secondArea) {
        if (t.secondArea < 0 || t.secondArea >= 8)
            return MbmCmdField::SecondArea;
        w[2] = static_cast<uint16_t>(t.secondArea);
        if (!ReadU16(t.secondValue, w[3]))
            return MbmCmdField::SecondValue;
    }
    // The text alone decides between period and trigger; the trigger flag of the texts is not
    // consulted.
    if (!ScanWord_Parse(t.scan, r.scan))
        return MbmCmdField::Scan;
    record = r;
    return MbmCmdField::None;
}
