/*
 * Translates between typed device addresses and the short descriptors that tags store.
 * MemString_Parse compacts the lower-cased text, replaces area aliases with one letter, matches it
 * against the expressions, checks type, area and dimensions, and then writes both the tidy address
 * and the descriptor. TagDesc_ToText goes back from descriptor to text. For example "vw10[5]i"
 * gives the address "VW10[5]i" and the descriptor "Jv10.5". Both directions rely on the type table
 * and the alias letters, so changing those changes what stored descriptors mean.
 */
#include "config/tag/MemString.h"

#include <cstdint>
#include <cstdio>
#include <wx/log.h>
#include <wx/regex.h>

namespace {

// The position in this table is the type number inside a descriptor, so entries must not be moved.
// The first letter is the size, the second the suffix.
const char* const kTypeNames[] = {"b0", "bs", "bu", "bi", "ws", "wu", "wi", "du", "di", "df", "lu", "li", "ld"};
constexpr int kTypeCount = 13;

// The nine expressions, compiled once.
class MyRegEx
{
public:
    MyRegEx()
    {
        // The order carries meaning: Match returns the index, and MemString_Parse takes index % 3
        // as the number of dimensions, so each group of three has none, one and two. "[[]" and
        // "[]]" match literal brackets.
        static const char* const patterns[RegEx_Count] = {
            "^[tch][0-9]{1,3}$",
            "^([tch][0-9]{1,3})([[][0-9]{1,3}[]])$",
            "^([tch][0-9]{1,3})([[][0-9]{1,3}[]])([[][0-9]{1,3}[]])$",
            "^([viqmsx][0-9]+)[.]([0-7])$",
            "^([viqmsx][0-9]+)[.]([0-7])([[][0-9]{1,3}[]])$",
            "^([viqmsx][0-9]+)[.]([0-7])([[][0-9]{1,3}[]])([[][0-9]{1,3}[]])$",
            "^([viqmsxyztcTChH][bwdl][0-9]+)([suifd]{0,1})$",
            "^([viqmsxyztcTChH][bwdl][0-9]+)([[][0-9]{1,3}[]])([suifd]{0,1})$",
            "^([viqmsxyztcTChH][bwdl][0-9]+)([[][0-9]{1,3}[]])([[][0-9]{1,3}[]])([suifd]{0,1})$",
        };
        for (int i = 0; i < RegEx_Count; ++i) {
            wxLogNull quiet;
            ok_[i] = re_[i].Compile(patterns[i], wxRE_ADVANCED);
            if (!ok_[i])
                wxLogInfo("m_re->Compile error");
        }
    }
    // Gives the index of the first expression that fits the whole text, or RegEx_Error. An
    // expression that did not compile is passed over.
    int Match(const std::string& text)
    {
        const wxString t = wxString::FromUTF8(text.c_str());
        for (int i = 0; i < RegEx_Count; ++i)
            if (ok_[i] && re_[i].Matches(t))
                return i;
        return RegEx_Error;
    }

private:
    wxRegEx re_[RegEx_Count];
    bool ok_[RegEx_Count] = {};
};

MyRegEx& Expressions()
{
    static MyRegEx expressions;
    return expressions;
}

// "%u" at `at`: digits only; false for none or a number beyond 32 bits.
bool ReadU32(const std::string& s, size_t& at, uint32_t& value)
{
    const size_t start = at;
    uint64_t v = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        v = v * 10 + static_cast<uint64_t>(s[at] - '0');
        // Tested after each digit, so the 64-bit sum itself can never overflow; `value` is left
        // unset in this case.
        if (v > UINT32_MAX)
            return false;
        ++at;
    }
    value = static_cast<uint32_t>(v);
    return at > start;
}

// Moves `at` forward only when the character is there, so a caller can try and go on from the same
// place.
bool Expect(const std::string& s, size_t& at, char c)
{
    if (at < s.size() && s[at] == c) {
        ++at;
        return true;
    }
    return false;
}

// "[%u]".
bool ReadIndex(const std::string& s, size_t& at, uint32_t& value)
{
    return Expect(s, at, '[') && ReadU32(s, at, value) && Expect(s, at, ']');
}

// Plain comparisons keep UTF-8 bytes above 0x7F from counting as blanks, whatever the locale.
bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Gives each aliased area a single letter so that the expressions and the descriptor can treat it
// like the others: "smw2" becomes "xw2", "tsetw5" and "tsw5" both become "Tw5".
std::string Aliased(const std::string& c)
{
    static const struct {
        const char* prefix;
        char area;
    } longAliases[] = {{"tset", 'T'}, {"cset", 'C'}, {"hset", 'H'}},
      shortAliases[] = {{"sm", 'x'}, {"ai", 'y'}, {"aq", 'z'}, {"ts", 'T'}, {"cs", 'C'}, {"hs", 'H'}};
    // The long forms go first, because "ts" would also match "tset" and leave "et" behind.
    for (const auto& a : longAliases)
        if (c.rfind(a.prefix, 0) == 0)
            return a.area + c.substr(4);
    for (const auto& a : shortAliases)
        if (c.rfind(a.prefix, 0) == 0)
            return a.area + c.substr(2);
    return c;
}

// Always passes three numbers; snprintf ignores those the form does not use. Three 10-digit
// numbers with brackets fit the buffer.
std::string Numbers(const char* form, uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    char out[64];
    std::snprintf(out, sizeof out, form, a, b, c);
    return out;
}

std::string Upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// The display prefix of an area letter in a descriptor.
std::string AreaPrefix(char area)
{
    switch (area) {
    case 'T': return "tset";
    case 'C': return "cset";
    case 'H': return "hset";
    case 'x': return "sm";
    case 'y': return "ai";
    case 'z': return "aq";
    default: return std::string(1, area);
    }
}

} // namespace

// Drops blanks inside the text too, so "V W 10" is read as "VW10". A text over the limit comes
// back empty, which MemString_Parse refuses.
std::string MemString_Compact(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!IsBlankByte(c))
            out += c;
    return out.size() > MemString_MaxCompact ? std::string() : out;
}

int MemString_Syntax(const std::string& compact)
{
    return Expressions().Match(compact);
}

char MemString_TypeCode(const std::string& name)
{
    // "ws" shares the code of "wu", so index 4 is never given out. The failure mark '/' lies just
    // below '0' and cannot be a code.
    if (name == "ws")
        return '5';
    for (int i = 0; i < kTypeCount; ++i)
        if (name == kTypeNames[i] && i != 4)
            return static_cast<char>('0' + i);
    return '/';
}

bool MemString_AreaTypeOk(char area, char code)
{
    // Codes run from '0' to 'k', 60 values: 20 type numbers for each of 0, 1 and 2 dimensions. 'I'
    // is 25, so type 5 with one dimension.
    if (code < '0' || code > 'k')
        return false;
    const int type = (code - '0') % 20;
    switch (area) {
    case 't':
    case 'c':
        return type == 0 || type == 5 || type == 6;
    case 'h':
    case 'H':
        return type == 7 || type == 8;
    case 'T':
    case 'C':
    case 'y':
    case 'z':
        return type == 5 || type == 6;
    default:
        return true;
    }
}

// Gives 0 with both texts rewritten, or -1. On failure `descriptor` is untouched, but `address`
// has already lost its outer blanks.
int MemString_Parse(wxString& address, wxString& descriptor)
{
    address.Trim(true).Trim(false);
    const std::string narrow = address.Lower().ToStdString(wxConvUTF8);
    const std::string compact = MemString_Compact(narrow);
    // x, y and z are the internal letters for "sm", "ai" and "aq", so they are not accepted as
    // typed input.
    if (compact.empty() || compact[0] == 'x' || compact[0] == 'y' || compact[0] == 'z')
        return -1;
    std::string text = Aliased(compact);
    const int id = MemString_Syntax(text);
    if (id == RegEx_Error)
        return -1;
    char kind = 0;
    // The text has matched an expression, so a last character from this set can only be the type
    // suffix. "vw10i" gives kind 'i' and leaves "vw10".
    if (!text.empty() && std::string("suifd").find(text.back()) != std::string::npos) {
        kind = text.back();
        text.pop_back();
    }
    const bool typed = id >= RegEx_bwd;
    // A missing suffix counts as 'u': "vw10" has type "wu". Bit forms all have type "b0".
    const std::string typeName = typed ? std::string(1, text[1]) + (kind ? kind : 'u') : "b0";
    char code = MemString_TypeCode(typeName);
    if (code == '/')
        return -1;
    const int dims = (id % 3);
    code = static_cast<char>(code + 20 * dims);
    const char area = text[0];
    if (!MemString_AreaTypeOk(area, code))
        return -1;

    // Skips the area letter, and for typed forms the size letter as well.
    size_t at = typed ? 2 : 1;
    uint32_t number = 0, bit = 0, first = 0, second = 0;
    if (!ReadU32(text, at, number))
        return -1;
    const bool bits = id >= RegEx_bit && id <= RegEx_bit_Array2;
    if (bits && !(Expect(text, at, '.') && ReadU32(text, at, bit)))
        return -1;
    if (dims >= 1 && !ReadIndex(text, at, first))
        return -1;
    if (dims == 2 && !ReadIndex(text, at, second))
        return -1;
    const bool tch = id <= RegEx_t_bit_Array2;
    // The expressions let up to three digits through, so 0, 1 and 256 to 999 are refused here. The
    // bit forms of t, c and h are not held to this range.
    if (!tch) {
        if (dims == 1 && (first < 2 || first > 255))
            return -1;
        if (dims == 2 && (first < 2 || first > 255 || second < 2 || second > 255))
            return -1;
    }
    // The 's' suffix is accepted only for bytes with exactly one dimension, as in "vb10[20]s".
    if (kind == 's' && (id != RegEx_bwd_Array1 || text[1] != 'b'))
        return -1;
    // A bit address is stored as one running bit number: "m2.3" gives 2 * 8 + 3 = 19. The 64-bit
    // sum shows when that no longer fits 32 bits.
    uint64_t where = number;
    if (bits) {
        where = uint64_t(number) * 8 + bit;
        if (where > UINT32_MAX)
            return -1;
    }

    static const char* const descForms[3] = {"%u", "%u.%u", "%u.%u.%u"};
    descriptor = wxString::FromUTF8(std::string(1, code) + area +
                                    Numbers(descForms[dims], static_cast<uint32_t>(where), first, second));

    // The prefix comes from the text before aliasing, so "smw2" shows as "SMW2" and not with the
    // internal x. The numbers are printed afresh, which drops leading zeros.
    size_t digit = 0;
    while (digit < compact.size() && !(compact[digit] >= '0' && compact[digit] <= '9'))
        ++digit;
    static const char* const plainForms[3] = {"%u", "%u[%u]", "%u[%u][%u]"};
    static const char* const bitForms[3] = {"%u.%u", "%u.%u[%u]", "%u.%u[%u][%u]"};
    std::string shown = compact.substr(0, digit);
    if (bits) {
        // The byte and bit as written, then the dimensions.
        char out[80];
        if (dims == 0)
            std::snprintf(out, sizeof out, bitForms[0], number, bit);
        else if (dims == 1)
            std::snprintf(out, sizeof out, bitForms[1], number, bit, first);
        else
            std::snprintf(out, sizeof out, bitForms[2], number, bit, first, second);
        shown += out;
    } else {
        shown += Numbers(plainForms[dims], number, first, second);
    }
    // Upper-casing comes before the suffix is added, so the suffix stays lower case. 'u' is the
    // default and is left out: "vw10u" shows as "VW10".
    shown = Upper(shown);
    if (typed && kind && kind != 'u')
        shown += kind;
    address = wxString::FromUTF8(shown);
    return 0;
}

// Gives lower-case text with the long timer and counter prefixes: "5T5" becomes "tsetw5". An
// unusable code or a missing area letter gives an empty text.
std::string TagDesc_ToText(const char* descriptor)
{
    if (!descriptor || descriptor[0] < '0' || descriptor[0] > 'k' || descriptor[1] == '\0')
        return std::string();
    const int code = descriptor[0] - '0';
    const int type = code % 20, dims = code / 20;
    // Type numbers 13 to 19 have no name in the table and must not index it.
    if (type >= kTypeCount)
        return std::string();
    const char area = descriptor[1];
    uint32_t v[3] = {0, 0, 0};
    const std::string rest = descriptor + 2;
    size_t at = 0;
    // One number for the address and one per dimension. A missing or too large number stays 0
    // instead of failing.
    for (int i = 0; i <= dims && i < 3; ++i) {
        if (i > 0 && !Expect(rest, at, '.'))
            break;
        ReadU32(rest, at, v[i]);
    }
    static const char* const plainForms[3] = {"%u", "%u[%u]", "%u[%u][%u]"};
    const char* name = kTypeNames[type];
    if (type > 0) {
        std::string out = AreaPrefix(area) + name[0] + Numbers(plainForms[dims], v[0], v[1], v[2]);
        if (name[1] != 'u')
            out += name[1];
        return out;
    }
    // These areas number their bits directly, without a byte part: "0t37" is "t37".
    if (area == 't' || area == 'c' || area == 'h')
        return std::string(1, area) + Numbers(plainForms[dims], v[0], v[1], v[2]);
    char out[80];
    // Undoes the running bit number of MemString_Parse: 19 is byte 2, bit 3.
    const uint32_t byte = v[0] / 8, bit = v[0] % 8;
    if (dims == 0)
        std::snprintf(out, sizeof out, "%u.%u", byte, bit);
    else if (dims == 1)
        std::snprintf(out, sizeof out, "%u.%u[%u]", byte, bit, v[1]);
    else
        std::snprintf(out, sizeof out, "%u.%u[%u][%u]", byte, bit, v[1], v[2]);
    return AreaPrefix(area) + out;
}
