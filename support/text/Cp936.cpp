/*
 * Converts between wxString and CP936 bytes, and to and from fixed-size, zero-filled char fields.
 * The field functions build on Cp936_Encode and Cp936_Decode, which share one converter, and
 * Cp936_CutLength keeps a shortened text from ending in half a character.
 */
#include "support/text/Cp936.h"

#include <cstring>
#include <wx/strconv.h>

wxMBConv& Cp936_Conv()
{
    static wxCSConv conv(wxS("CP936"));
    return conv;
}

bool Cp936_Encode(const wxString& text, std::string& out)
{
    out.clear();
    if (text.empty())
        return true;
    const std::wstring wide = text.ToStdWstring();
    // The first call, without a buffer, only measures; the second writes into the space made for
    // it. Passing the length keeps zero characters inside the text.
    size_t n = Cp936_Conv().FromWChar(nullptr, 0, wide.data(), wide.size());
    if (n == wxCONV_FAILED)
        return false;
    out.resize(n);
    n = Cp936_Conv().FromWChar(out.data(), n, wide.data(), wide.size());
    if (n == wxCONV_FAILED) {
        out.clear();
        return false;
    }
    out.resize(n);
    return true;
}

bool Cp936_Decode(const char* data, size_t len, wxString& out)
{
    out.clear();
    if (len == 0)
        return true;
    size_t n = Cp936_Conv().ToWChar(nullptr, 0, data, len);
    if (n == wxCONV_FAILED)
        return false;
    std::wstring buf(n, L'\0');
    n = Cp936_Conv().ToWChar(buf.data(), n, data, len);
    if (n == wxCONV_FAILED)
        return false;
    buf.resize(n);
    out = wxString(buf);
    return true;
}

size_t Cp936_CutLength(const char* bytes, size_t len, size_t limit)
{
    if (len <= limit)
        return len;
    size_t i = 0;
    while (i < limit) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // A lead byte takes its partner with it: for bytes 41 C4 E3 and limit 2, the pair would
        // end at 3, so the result is 1.
        const size_t step = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    return i;
}

bool Cp936_ToField(const wxString& text, char* field, size_t size, bool* truncated)
{
    if (truncated)
        *truncated = false;
    if (size == 0)
        return true;
    // Clearing first leaves an empty field if the encoding fails, and zeros after a short text.
    std::memset(field, 0, size);
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return false;
    // One byte is held back for the final zero.
    const size_t keep = Cp936_CutLength(bytes.data(), bytes.size(), size - 1);
    if (truncated)
        *truncated = keep < bytes.size();
    std::memcpy(field, bytes.data(), keep);
    return true;
}

bool Cp936_FromField(const char* field, size_t size, wxString& out)
{
    const void* nul = std::memchr(field, 0, size);
    // A field filled to its end has no zero byte and is read whole.
    const size_t len = nul ? static_cast<const char*>(nul) - field : size;
    return Cp936_Decode(field, len, out);
}
