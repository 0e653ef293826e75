/*
 * Turns typed text into checked values and fixed byte fields. The parsers for addresses, ports,
 * e-mail and host names work on a trimmed text, refuse at the first failed check and write their
 * result after the last one, so a false answer leaves the caller's result as it was. Numbers go
 * through ReadInt, dotted names through StrSplitTrim, and accepted names through CopyWithZero.
 * StrToCharArray differs: it clears its field before it knows whether the text can be encoded.
 */
#include "config/doc/model/TextFields.h"

#include <cstring>
#include <string>

#include "support/text/Cp936.h"

namespace {

bool IsBlankChar(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

wxString Trim(const wxString& s)
{
    size_t b = 0, e = s.length();
    while (b < e && IsBlankChar(s[b]))
        ++b;
    while (e > b && IsBlankChar(s[e - 1]))
        --e;
    return s.Mid(b, e - b);
}

bool IsAscii(const wxString& s)
{
    for (wxUniChar c : s)
        if (c.GetValue() >= 128)
            return false;
    return true;
}

// The rest of `s` from `at` read as "%d": blanks, an optional sign, digits.
// Answers the position after the number, or npos when there is none.
size_t ReadInt(const wxString& s, size_t at, long& value)
{
    // Blanks are skipped before the sign but not after it, so " -5" is a number and "- 5" is none.
    while (at < s.length() && IsBlankChar(s[at]))
        ++at;
    size_t p = at;
    bool negative = false;
    if (p < s.length() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    const size_t digits = p;
    long v = 0;
    while (p < s.length() && s[p] >= '0' && s[p] <= '9') {
        // Further digits are passed over once v has nine, which keeps v at 999999999 or below,
        // inside a 32-bit long. "4294967297" stops at 429496729, still far too large for the range
        // checks of the callers.
        if (v < 100000000)
            v = v * 10 + (s[p].GetValue() - '0');
        ++p;
    }
    if (p == digits)
        return wxString::npos;
    value = negative ? -v : v;
    return p;
}

// "%d.%d.%d.%d" into four numbers from 0 to 255.
bool ReadQuad(const wxString& s, long n[4])
{
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= s.length() || s[at] != '.')
                return false;
            ++at;
        }
        // Whatever follows the fourth number is not looked at here; StrToIpv4 catches it by
        // reading the text twice.
        at = ReadInt(s, at, n[i]);
        if (at == wxString::npos || n[i] < 0 || n[i] > 255)
            return false;
    }
    return true;
}

// Dotted name check shared by e-mail domains and host names: no empty piece.
bool DottedPiecesOk(const wxString& text, size_t minPieces)
{
    wxArrayString pieces;
    // A dot at the end makes no piece, so "a.b." counts two pieces like "a.b", while "a..b" has an
    // empty one in the middle and fails. An empty text has no pieces at all.
    StrSplitTrim(pieces, text, ".");
    if (pieces.size() < minPieces)
        return false;
    for (const wxString& p : pieces)
        if (p.empty())
            return false;
    return true;
}

bool CopyWithZero(const wxString& text, char* field, size_t fieldSize)
{
    const std::string bytes = text.ToStdString(wxConvUTF8);
    // The zero counts too: 20 bytes need a field of 21. Nothing is cut to fit.
    if (!field || bytes.size() + 1 > fieldSize)
        return false;
    std::memcpy(field, bytes.c_str(), bytes.size() + 1);
    return true;
}

// Bounds the trimmed address text, and also the run of digits and dots that may open a host name.
constexpr size_t Ipv4_MaxText = 99;
constexpr size_t Email_MaxDomain = 51;

} // namespace

void StrSplitTrim(wxArrayString& out, const wxString& text, const wxString& separators)
{
    // Cleared before `text` is read, so `text` must not be an element of `out`.
    out.clear();
    bool blanksOnly = !separators.empty();
    for (wxUniChar c : separators)
        if (!IsBlankChar(c))
            blanksOnly = false;
    if (text.empty())
        return;
    wxArrayString pieces;
    wxString piece;
    for (wxUniChar c : text) {
        if (separators.Find(c) != wxNOT_FOUND) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    // Separators that are all blanks treat a run of them as one: "a  b" split at " " gives "a" and
    // "b". With other separators the inner empty pieces stay, so "a,,b,," gives "a", "" and "b".
    if (blanksOnly) {
        for (const wxString& p : pieces)
            if (!p.empty())
                out.push_back(Trim(p));
        return;
    }
    // Trailing separators give no piece; a text of separators only gives one empty piece.
    while (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();
    for (const wxString& p : pieces)
        out.push_back(Trim(p));
}

void StrSplitBar(wxArrayString& out, const wxString& text) { StrSplitTrim(out, text, "|"); }
void StrSplitAt(wxArrayString& out, const wxString& text) { StrSplitTrim(out, text, "@"); }
void StrSplitComma(wxArrayString& out, const wxString& text) { StrSplitTrim(out, text, ","); }

bool StrToIpv4(const wxString& text, uint8_t address[4])
{
    if (text.Freq('.') != 3)
        return false;
    wxString s = Trim(text);
    if (s.length() > Ipv4_MaxText)
        return false;
    for (wxUniChar c : s)
        if (!(c == '.' || c == ' ' || (c >= '0' && c <= '9')))
            return false;
    // One pass takes away one blank before each dot, so "1  .2.3.4" needs two; the loop ends when
    // nothing was replaced.
    while (s.Replace(" .", ".") > 0) {
    }
    long a[4], b[4];
    if (!ReadQuad(s, a))
        return false;
    s.Replace(" ", "");
    if (!ReadQuad(s, b))
        return false;
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return false;
    for (int i = 0; i < 4; ++i)
        address[i] = static_cast<uint8_t>(a[i]);
    return true;
}

bool StrToPort(wxString& text, uint16_t& port)
{
    text = Trim(text);
    size_t p = 0;
    if (p < text.length() && (text[p] == '+' || text[p] == '-'))
        ++p;
    if (p == text.length())
        return false;
    // ReadInt stops quietly at the first character that is no digit, so "80x" has to be refused
    // here. A sign is allowed: "+80" is 80, and "-5" fails the range check below.
    for (size_t i = p; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    long v = 0;
    if (ReadInt(text, 0, v) == wxString::npos || v < 1 || v > 65534)
        return false;
    port = static_cast<uint16_t>(v);
    return true;
}

bool StrCheckEmail(const wxString& text, char* field, size_t fieldSize)
{
    const wxString s = Trim(text);
    if (s.empty() || !IsAscii(s) || s.Find(' ') != wxNOT_FOUND || s.Freq('@') != 1)
        return false;
    const int at = s.Find('@');
    // With exactly one '@' in the text, position 0 means that nothing stands before it.
    if (at < 1)
        return false;
    const wxString domain = s.Mid(at + 1);
    if (domain.length() > Email_MaxDomain || !DottedPiecesOk(domain, 2))
        return false;
    return CopyWithZero(s, field, fieldSize);
}

bool StrCheckHostName(const wxString& text, char* field, size_t fieldSize)
{
    const wxString s = Trim(text);
    if (s.empty() || !IsAscii(s) || s.Find(' ') != wxNOT_FOUND)
        return false;
    size_t lead = 0;
    while (lead < s.length() && (s[lead] == '.' || (s[lead] >= '0' && s[lead] <= '9')))
        ++lead;
    if (lead == s.length() || lead > Ipv4_MaxText)
        return false;
    if (!DottedPiecesOk(s, 1))
        return false;
    return CopyWithZero(s, field, fieldSize);
}

wxString Ipv4ToStr(const uint8_t address[4])
{
    return wxString::Format("%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
}

bool StrToCharArray(char* field, const wxString& text, size_t n)
{
    // Done before encoding, so both a failure and a short text leave zeros behind. A longer text
    // is cut at n bytes, not at a character count.
    std::memset(field, 0, n);
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return false;
    std::memcpy(field, bytes.data(), bytes.size() < n ? bytes.size() : n);
    return true;
}
