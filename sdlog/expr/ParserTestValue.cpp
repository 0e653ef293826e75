/*
 * Reads typed text as a value of the chosen log type. Integer types share one prefix scan
 * saturated to signed 32 bits and then clamped to the type, while unsigned 32-bit and float texts
 * are read on their own.
 */
#include "sdlog/expr/ParserTestValue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/datalog/DlogCmdDef.h"

namespace {

// Leading blanks, a sign and decimal digits, up to the first character that
// cannot continue the number; saturated at `low` .. `high`.
int64_t ReadInteger(const std::string& s, int64_t low, int64_t high)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' ||
                            s[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // The cap keeps the next multiplication near 1.1e13, so a text of any length stays within
        // 64 bits.
        if (value > (int64_t(1) << 40))
            value = int64_t(1) << 40;  // far beyond every bound: saturated below
    }
    // The sign is applied before the clamp: "-3000000000" ends at INT32_MIN.
    if (negative)
        value = -value;
    return std::clamp(value, low, high);
}

} // namespace

double ParserTest_ConvertValue(const wxString& text, int type)
{
    const std::string s = text.ToStdString(wxConvUTF8);
    const int64_t i32 = ReadInteger(s, INT32_MIN, INT32_MAX);
    switch (type) {
    case DlogVal_Uint8:
        return double(std::clamp<int64_t>(i32, 0, 255));
    case DlogVal_Int8:
        return double(std::clamp<int64_t>(i32, -128, 127));
    case DlogVal_Uint16:
        return double(std::clamp<int64_t>(i32, 0, 65535));
    case DlogVal_Int16:
        return double(std::clamp<int64_t>(i32, -32767, 32767));
    case DlogVal_Uint32: {
        const size_t first = s.find_first_not_of(" \t\n\r\f\v");
        if (first != std::string::npos && s[first] == '-')
            return 0;
        // Scanned again, because i32 is already cut to 2147483647; "3000000000" is kept whole
        // here.
        return double(ReadInteger(s, 0, UINT32_MAX));
    }
    case DlogVal_Int32:
        return double(i32);
    case DlogVal_Float:
        // Exponents count as well: "1.5e3abc" gives 1500, and a text with no number gives 0.
        return std::strtod(s.c_str(), nullptr);
    default:
        return 0;
    }
}
