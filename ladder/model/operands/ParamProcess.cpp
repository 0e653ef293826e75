/*
 * Turns an operand text into a type, a value and a normalised text. ParamProcess uppercases the
 * text and drops its spaces, FindPrefix picks the longest known prefix, and ParseAddress or
 * ParseConstant reads the rest; without a prefix the text must be a plain decimal number. Only the
 * form is judged here: Operand_Check calls ParamProcess and then tests the result against the
 * slot's kind and the controller model. Outputs are written only when the parse succeeds, and no
 * state is kept between calls.
 */
#include "ladder/model/operands/ParamProcess.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include <wx/log.h>

#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"

namespace {

constexpr int kConstant = 51;
constexpr int kReal = 52;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Letters beyond F also get values (G is 16) and other characters get 99, so a single comparison
// with the base rejects every foreign character.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 99;
}

// Whole-text conversions with the C library's rules for a 32-bit long: leading
// white space, an optional sign, then digits of the base only; a value that does
// not fit 32 bits does not convert. For the unsigned form a minus sign gives the
// two's complement (-5 gives 4294967291) unless `allowMinus` is false.
bool ToUnsigned(std::string_view s, int base, bool allowMinus, uint32_t& out)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (negative && !allowMinus)
        return false;
    // Skips a C-style 0x, so 16#0x1F reads as 1F; without a hexadecimal digit behind it the X
    // stays and fails as a digit.
    if (base == 16 && i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'X' || s[i + 1] == 'x') &&
        DigitValue(s[i + 2]) < 16)
        i += 2;
    if (i == s.size())
        return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base)
            return false;
        v = v * base + d;
        // Tested after each digit: v is at most 0xFFFFFFFF before a step, so the 64-bit product
        // cannot wrap however long the text is.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    out = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    return true;
}

bool ToSigned(std::string_view s, int base, int32_t& out)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i == s.size())
        return false;
    // The negative side reaches one further: -2147483648 converts, 2147483648 does not.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base)
            return false;
        v = v * base + d;
        if (v > limit)
            return false;
    }
    out = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    return true;
}

// What a C library signed decimal conversion leaves when it stops early: the
// digits read so far, held at the 32-bit limits.
int32_t PartialSigned(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Held at 2147483648 inside the loop so that long digit strings cannot overflow v and
        // -2147483648 stays reachable; a positive result is brought down to 2147483647 below.
        if (v > 0x80000000LL)
            v = 0x80000000LL;
    }
    if (negative)
        v = -v;
    if (v > 0x7FFFFFFFLL)
        v = 0x7FFFFFFFLL;
    return static_cast<int32_t>(v);
}

// A plain decimal number (sign, digits with an optional point, optional
// exponent), read independently of the locale. Out-of-range values and the
// hexadecimal, infinity and NaN forms do not convert.
bool ToDouble(std::string_view s, double& out)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
    if (s[start] == '+')
        ++start;
    double v = 0;
    const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Writes the bits in groups of four counted from the right, without leading zeros: 18 is 10010,
// padded to 00010010, split into 0001 0010 and returned as 1 0010. Zero returns early because it
// has no 1 to find. ParamProcess drops spaces, so the grouped text parses again.
std::string BinaryGroups(uint32_t v)
{
    std::string bits;
    for (int b = 31; b >= 0; --b)
        bits += (v >> b) & 1 ? '1' : '0';
    const size_t first = bits.find('1');
    if (first == std::string::npos)
        return "0";
    bits = bits.substr(first);
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 4) {
        if (!out.empty())
            out += ' ';
        out += bits.substr(i, 4);
    }
    const size_t lead = out.find_first_not_of('0');
    return out.substr(lead);
}

// The constant bases are the radix itself and go straight to ToUnsigned; 0 marks an address
// prefix.
enum Base { Address = 0, Bin = 2, Oct = 8, Dec = 10, Hex = 16 };

struct Prefix {
    const char* text;
    int type; // operand type of an address prefix
    Base base;
};

// Each table holds prefixes of one length, which must equal the length FindPrefix passes to Match;
// an entry of another length would never compare equal.
const Prefix kPrefix4[] = {{"&SMB", 46, Address}, {"&AIW", 47, Address}, {"&AQW", 48, Address}};
const Prefix kPrefix3[] = {
    {"&VB", 39, Address}, {"&IB", 40, Address}, {"&QB", 41, Address}, {"&MB", 42, Address},
    {"&SB", 43, Address}, {"SMB", 12, Address}, {"SMW", 19, Address}, {"SMD", 30, Address},
    {"AIW", 25, Address}, {"AQW", 26, Address}, {"*LD", 36, Address}, {"*VD", 37, Address},
    {"*AC", 38, Address}, {"10#", kConstant, Dec}, {"16#", kConstant, Hex},
};
const Prefix kPrefix2[] = {
    {"IB", 9, Address},  {"QB", 10, Address}, {"MB", 11, Address}, {"SB", 13, Address},
    {"VB", 14, Address}, {"LB", 15, Address}, {"IW", 16, Address}, {"QW", 17, Address},
    {"MW", 18, Address}, {"SW", 20, Address}, {"VW", 21, Address}, {"LW", 22, Address},
    {"ID", 27, Address}, {"QD", 28, Address}, {"MD", 29, Address}, {"SD", 31, Address},
    {"VD", 32, Address}, {"LD", 33, Address}, {"HC", 34, Address}, {"AC", 35, Address},
    {"SM", 3, Address},  {"&T", 44, Address}, {"&C", 45, Address}, {"2#", kConstant, Bin},
    {"8#", kConstant, Oct},
};
const Prefix kPrefix1[] = {
    {"I", 0, Address}, {"Q", 1, Address}, {"M", 2, Address}, {"S", 4, Address},
    {"L", 5, Address}, {"V", 6, Address}, {"T", 7, Address}, {"C", 8, Address},
};

template <size_t N>
const Prefix* Match(const std::string& s, const Prefix (&list)[N], size_t len)
{
    // A bare prefix does not match: VB alone falls through to V with the rest B, which
    // ParseAddress refuses for lack of a point.
    if (s.size() <= len)
        return nullptr;
    for (const Prefix& p : list)
        if (s.compare(0, len, p.text) == 0)
            return &p;
    return nullptr;
}

// The prefix by the longest match; a prefix must be followed by a character.
const Prefix* FindPrefix(const std::string& s)
{
    // Trying longer prefixes first keeps SMB5 from being read as SM or S followed by other text.
    if (const Prefix* p = Match(s, kPrefix4, 4))
        return p;
    if (const Prefix* p = Match(s, kPrefix3, 3))
        return p;
    if (const Prefix* p = Match(s, kPrefix2, 2))
        return p;
    return Match(s, kPrefix1, 1);
}

// Builds the text from the converted bits, so 16#0FF becomes 16#FF and 16#-1 becomes 16#FFFFFFFF.
// A 10# constant must fit a signed 32-bit integer and loses its prefix: 10#-5 becomes -5 with
// value 0xFFFFFFFB.
int ParseConstant(const Prefix& p, const std::string& rest, wxString& text, double& number, uint32_t& value)
{
    uint32_t v = 0;
    if (p.base == Dec) {
        int32_t i = 0;
        if (!ToSigned(rest, 10, i))
            return -1;
        v = static_cast<uint32_t>(i);
    } else if (!ToUnsigned(rest, p.base, true, v)) {
        return -1;
    }
    value = v;
    number = static_cast<double>(v);
    switch (p.base) {
    case Bin:
        text = wxString(p.text) + BinaryGroups(v);
        break;
    case Oct:
        text = wxString::Format("%s%o", p.text, v);
        break;
    case Dec:
        text = wxString::Format("%d", static_cast<int32_t>(v));
        break;
    default:
        text = wxString::Format("%s%X", p.text, v);
        break;
    }
    return kConstant;
}

// Bit types need byte.bit with a bit of 0 to 7, so V10.3 gives 10 x 8 + 3 = 83. The other types
// take one number: VB007 gives 7 and the text VB7. A minus sign is refused, and whether the model
// has the address is left to Operand_Check.
int ParseAddress(const Prefix& p, const std::string& rest, wxString& text, uint32_t& value)
{
    if (p.type <= OperandType::V) {
        const size_t dot = rest.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
            return -1;
        uint32_t byte = 0, bit = 0;
        if (!ToUnsigned(std::string_view(rest).substr(0, dot), 10, false, byte) ||
            !ToUnsigned(std::string_view(rest).substr(dot + 1), 10, false, bit) || bit >= 8)
            return -1;
        // byte x 8 + bit must not wrap around.
        if (byte > (0xFFFFFFFFu - bit) / 8)
            return -1;
        value = byte * 8 + bit;
        text = wxString::Format("%s%u.%u", p.text, byte, bit);
        return p.type;
    }
    uint32_t n = 0;
    if (!ToUnsigned(rest, 10, false, n))
        return -1;
    value = n;
    text = wxString::Format("%s%u", p.text, n);
    return p.type;
}

} // namespace

int ParamProcess(wxString& text, double& number, uint32_t& value, int dataType)
{
    // The prefix tables hold capitals and no spaces, so "vw 100" matches only after these steps.
    wxString work = text.Upper();
    work.Trim(true).Trim(false);
    work.Replace(" ", "");
    // No operand form holds other characters.
    if (!work.IsAscii())
        return -1;
    const std::string s(work.ToAscii());

    if (const Prefix* p = FindPrefix(s)) {
        const std::string rest = s.substr(strlen(p->text));
        wxString normal;
        const int r = p->base == Address ? ParseAddress(*p, rest, normal, value)
                                         : ParseConstant(*p, rest, normal, number, value);
        if (r >= 0)
            text = normal;
        return r;
    }

    double d = 0;
    if (!ToDouble(s, d)) {
        wxLogInfo(wxString::FromUTF8("符号处理: %s"), work);
        return -1;
    }
    // Keeps the number as typed, while value holds 32 bits: -5 gives -5.0 here and 4294967291
    // there, which lets Operand_Check refuse it in an unsigned slot.
    number = d;
    int result = kConstant;
    uint32_t u = 0;
    int32_t i = 0;
    if (ToUnsigned(s, 10, true, u))
        value = u;
    else if (ToSigned(s, 10, i))
        value = static_cast<uint32_t>(i);
    else {
        // Reached by a fraction, an exponent or too large a number: 1.5 and 1E3 both leave 1 in
        // value, so a caller must take a real from number.
        value = static_cast<uint32_t>(PartialSigned(s));
        result = kReal;
    }
    // For a real slot the text stays as typed, since Operand_Check rebuilds it from number with
    // FormatFloatOperand.
    if (dataType >= DataType::Bit && dataType <= DataType::I32) {
        const bool isSigned = dataType == DataType::I8 || dataType == DataType::I16 || dataType == DataType::I32;
        text = isSigned ? wxString::Format("%d", static_cast<int32_t>(value)) : wxString::Format("%u", value);
    }
    return result;
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. Six
// significant digits are kept: 2 becomes 2.0 and 1234567 becomes 1.23457e+06. Operand_Check passes
// finite values only.
wxString FormatFloatOperand(float value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 6);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    if (s.find('.') == std::string::npos) {
        const size_t e = s.find('e');
        if (e == std::string::npos)
            s += ".0";
        else
            s.insert(e, ".0");
    }
    return wxString(s);
}

// The list of this kind holds no constant type, so 100 and 16#FF are refused although they parse;
// it holds T and C themselves, so T37 stays a timer.
bool Operand_CheckAddress(wxString& text, int model, uint32_t& value, int& type)
{
    return Operand_Check(text, model, OperandKind::TAB_STRING_TO_INDEX, value, type) == Operand_CheckOk();
}
