/*
 * Turns the text typed for an online write into the 32-bit word of the chosen data type.
 * WriteValue_ParseValue picks the converter: integer types go through ReadInteger for sign and
 * magnitude, then ToUnsigned or ToSigned, and the narrower ones through a width check as well,
 * while 32FLOAT goes through Float alone. A refused text leaves the caller's value untouched. The
 * blink is separate state, advanced one timer step at a time.
 */
#include "editor/monitor/WriteValue.h"

#include <cmath>
#include <cstring>

#include <wx/intl.h>

#include "ladder/model/operands/OperandKinds.h"

namespace {

// The sign and magnitude of a whole integer text in a radix; false when the
// text is not one (or its magnitude needs more than 33 bits).
bool ReadInteger(const wxString& text, int radix, bool& negative, uint64_t& magnitude)
{
    auto it = text.begin();
    const auto end = text.end();
    while (it != end && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\v' || *it == '\f'))
        ++it;
    negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    if (it == end)
        return false;
    magnitude = 0;
    for (; it != end; ++it) {
        const wxUniChar c = *it;
        // Starting at radix makes a character that is neither digit nor letter fail the test
        // below, just as a digit too big for the radix does, such as 8 in octal.
        int digit = radix;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c.GetValue() - '0');
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<int>(c.GetValue() - 'a') + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<int>(c.GetValue() - 'A') + 10;
        if (digit >= radix)
            return false;
        magnitude = magnitude * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        // Checked after each digit, so the 64-bit product cannot overflow however long the text
        // is.
        if (magnitude > 0x1FFFFFFFFull)
            return false;
    }
    return true;
}

// The unsigned 32-bit conversion: a leading minus negates modulo 2^32.
bool ToUnsigned(const wxString& text, int radix, uint32_t& value)
{
    bool negative = false;
    uint64_t m = 0;
    if (!ReadInteger(text, radix, negative, m) || m > 0xFFFFFFFFull)
        return false;
    // -1 becomes 0x100000000 - 1 = 0xFFFFFFFF, which UnsignedUpTo then refuses for the narrower
    // types; -0 is cut back to 0 by the cast.
    value = static_cast<uint32_t>(negative ? (0x100000000ull - m) : m);
    return true;
}

// The signed 32-bit conversion.
bool ToSigned(const wxString& text, int radix, int64_t& value)
{
    bool negative = false;
    uint64_t m = 0;
    if (!ReadInteger(text, radix, negative, m))
        return false;
    value = negative ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
    return value >= INT32_MIN && value <= INT32_MAX;
}

// 8CHAR and 16INT: signed, the sign bit of the width extended.
bool SignedOfWidth(const wxString& text, int radix, int bits, uint32_t& value)
{
    int64_t n = 0;
    if (!ToSigned(text, radix, n))
        return false;
    // Only the HEX reading is two's complement; other numbers must fit the width.
    if (radix != WriteValueRadix::Hex && (n < -(int64_t {1} << (bits - 1)) || n > (int64_t {1} << bits) - 1))
        return false;
    uint32_t word = static_cast<uint32_t>(n);
    const uint32_t sign = 1u << (bits - 1);
    // Copies the sign bit into the higher bits: for 8CHAR, HEX 80 becomes 0xFFFFFF80, which is
    // -128, and decimal 200 (0xC8) becomes 0xFFFFFFC8, which is -56.
    if (word & sign)
        word |= ~((sign << 1) - 1);
    const auto s = static_cast<int32_t>(word);
    // Catches a word with the sign bit clear but higher bits set: for 8CHAR, HEX 100 stays 256,
    // which is above 127.
    if (s < -static_cast<int32_t>(sign) || s > static_cast<int32_t>(sign) - 1)
        return false;
    value = word;
    return true;
}

bool UnsignedUpTo(const wxString& text, int radix, uint32_t max, uint32_t& value)
{
    uint32_t v = 0;
    if (!ToUnsigned(text, radix, v) || v > max)
        return false;
    value = v;
    return true;
}

bool Float(const wxString& text, uint32_t& value)
{
    double d = 0;
    if (!text.ToDouble(&d) || !std::isfinite(d))
        return false;
    const float f = static_cast<float>(d);
    // A finite double can still exceed single precision: 1e39 turns infinite in the cast and is
    // refused here.
    if (!std::isfinite(f))
        return false;
    // Copies the bits, not the number: 1.0 gives 0x3F800000.
    std::memcpy(&value, &f, sizeof value);
    return true;
}

} // namespace

int WriteValue_Radix(bool hex, bool bin, bool dec, bool octal)
{
    if (hex)
        return WriteValueRadix::Hex;
    if (bin)
        return WriteValueRadix::Bin;
    if (dec)
        return WriteValueRadix::Dec;
    if (octal)
        return WriteValueRadix::Oct;
    return WriteValueRadix::Dec;
}

const char* WriteValue_TypeLabel(int dataType)
{
    // Indexed by data type code, so the order must follow DataType; the same holds for the hints
    // below.
    static const char* const kLabels[DataType_Count] = {"BOOL",  "8UCHAR",  "8CHAR",  "16UINT",
                                                        "16INT", "32DUINT", "32DINT", "32FLOAT"};
    return dataType >= 0 && dataType < DataType_Count ? kLabels[dataType] : "";
}

wxString WriteValue_Hint(int dataType)
{
    static const char* const kHints[DataType_Count] = {
        "DEC:0~1\nHEX:0~1",
        "DEC:0~255\nHEX:00~FF",
        "DEC:-128~127\nHEX:80~7F",
        "DEC:0~65535\nHEX:00~FFFF",
        "DEC:-32768~32767\nHEX:8000~7FFF",
        "DEC:0~4294967295\nHEX:00~FFFFFFFF",
        "DEC:-2147483648~2147483647\nHEX:80000000~7FFFFFFF",
        "(Positive Range)+1.175495E-38 to +3.402823E+38\n(Negative Range)-1.175495E-38 to -3.402823E+38",
    };
    return dataType >= 0 && dataType < DataType_Count ? wxString(kHints[dataType]) : wxString();
}

bool WriteValue_ParseValue(const wxString& text, int dataType, int radix, uint32_t& value)
{
    switch (dataType) {
    case DataType::Bit:
        return UnsignedUpTo(text, radix, 1, value);
    case DataType::U8:
        return UnsignedUpTo(text, radix, 0xFF, value);
    case DataType::I8:
        return SignedOfWidth(text, radix, 8, value);
    case DataType::U16:
        return UnsignedUpTo(text, radix, 0xFFFF, value);
    case DataType::I16:
        return SignedOfWidth(text, radix, 16, value);
    case DataType::U32:
        return ToUnsigned(text, radix, value);
    case DataType::I32: {
        // HEX is read as the bit pattern, so FFFFFFFF is accepted as -1; ToSigned would refuse
        // anything above 7FFFFFFF.
        if (radix == WriteValueRadix::Hex)
            return ToUnsigned(text, radix, value);
        int64_t n = 0;
        if (!ToSigned(text, radix, n))
            return false;
        value = static_cast<uint32_t>(n);
        return true;
    }
    case DataType::Real:
        return Float(text, value);
    default:
        return false;
    }
}

CWriteValueBlink::Step CWriteValueBlink::OnTimer()
{
    Step step;
    --counter_;
    if (counter_ > 0) {
        step.again = true;
        // The counter runs down from 9: step 1 leaves 8 and shows the hint, step 2 leaves 7 and
        // shows the error text, and step 8 leaves 1.
        step.showError = counter_ % 2 == 1;
        return step;
    }
    // Step 9 reaches 0: the count is rearmed for the next blink, and the default Step tells the
    // caller to stop.
    counter_ = kSteps;
    return step;
}

wxString WriteValue_ErrorText()
{
    return wxGetTranslation(wxString::FromUTF8("设置有错误\n"));
}
