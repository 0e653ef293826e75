/*
 * Converts between UTF-8 bytes and wxString, one code point at a time, and is strict in both
 * directions: malformed bytes or unpaired surrogates make the whole conversion fail with an empty
 * result. Where wchar_t has 16 bits, code points from 0x10000 up are split into surrogate pairs on
 * decoding and joined again on encoding. The encoder writes its bytes through JsonUtf8_Append,
 * which does no checking of its own.
 */
#include "support/json/JsonUtf8.h"

namespace {

bool IsTrail(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

// The lead byte fixes the length and the trail bytes are checked before use. Lead bytes 0xC0 and
// 0xC1 are refused because they could only spell values below 0x80. For example, C3 A9 gives (3 <<
// 6) | 0x29 = 0xE9.
bool JsonUtf8_Decode(const char* data, size_t len, wxString& out)
{
    out.clear();
    std::wstring wide;
    wide.reserve(len);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < len) {
        const unsigned char b0 = p[i];
        uint32_t cp;
        size_t n;
        if (b0 < 0x80) {
            cp = b0;
            n = 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            // `i` is below `len` here, so the subtraction cannot wrap, and the length test keeps
            // p[i + 1] inside the data.
            if (len - i < 2 || !IsTrail(p[i + 1]))
                return false;
            cp = ((b0 & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            n = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (len - i < 3 || !IsTrail(p[i + 1]) || !IsTrail(p[i + 2]))
                return false;
            if (b0 == 0xE0 && p[i + 1] < 0xA0)
                return false; // overlong
            if (b0 == 0xED && p[i + 1] > 0x9F)
                return false; // surrogate
            cp = ((b0 & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            n = 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (len - i < 4 || !IsTrail(p[i + 1]) || !IsTrail(p[i + 2]) || !IsTrail(p[i + 3]))
                return false;
            if (b0 == 0xF0 && p[i + 1] < 0x90)
                return false; // overlong
            if (b0 == 0xF4 && p[i + 1] > 0x8F)
                return false; // above U+10FFFF
            cp = ((b0 & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6)
                 | (p[i + 3] & 0x3Fu);
            n = 4;
        } else {
            return false;
        }
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0x10000) {
                // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
                cp -= 0x10000;
                wide.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
                wide.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
                i += n;
                continue;
            }
        }
        wide.push_back(static_cast<wchar_t>(cp));
        i += n;
    }
    out = wxString(wide.data(), wide.size());
    return true;
}

// `cp` must be at most 0x10FFFF and no surrogate; callers see to that. U+20AC takes the three-byte
// form E2 82 AC.
void JsonUtf8_Append(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool JsonUtf8_Encode(const wxString& text, std::string& out)
{
    out.clear();
    const wchar_t* w = text.wc_str();
    const size_t n = text.length();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = static_cast<uint32_t>(w[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            cp &= 0xFFFF;
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n) {
                const uint32_t low = static_cast<uint32_t>(w[i + 1]) & 0xFFFF;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    // The low half has been used up, so the loop must not meet it again as an
                    // unpaired one.
                    ++i;
                }
            }
        }
        // A surrogate still present here had no partner, or wchar_t is wide enough not to need
        // pairs. Clearing `out` drops the bytes already written.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.clear();
            return false;
        }
        JsonUtf8_Append(out, cp);
    }
    return true;
}
