// The one converter for 8-bit texts that files, packages, the parameter image
// and the wire store: code page 936 (GBK), independent of the locale.
#pragma once

#include <string>
#include <wx/string.h>

class wxMBConv;

// The shared converter object (wxCSConv("CP936")).
wxMBConv& Cp936_Conv();

// Wide text to CP936 bytes. False when a character has no CP936 form; `out` is then empty.
bool Cp936_Encode(const wxString& text, std::string& out);
// The same bytes, empty when a character has no CP936 form.
inline std::string Cp936_Text(const wxString& text)
{
    std::string out;
    Cp936_Encode(text, out);
    return out;
}

// CP936 bytes to wide text. False when the bytes are not valid CP936; `out` is then empty.
bool Cp936_Decode(const char* data, size_t len, wxString& out);
inline bool Cp936_Decode(const std::string& bytes, wxString& out)
{
    return Cp936_Decode(bytes.data(), bytes.size(), out);
}

// Length of the longest prefix of `bytes` (at most `limit` bytes) that ends on a
// character boundary, so a cut never splits a double-byte character.
size_t Cp936_CutLength(const char* bytes, size_t len, size_t limit);

// Store `text` in a fixed NUL-terminated, zero-filled field of `size` bytes.
// At most size-1 bytes are kept, cut on a character boundary. `truncated` (when
// given) tells whether the text was cut. False when the text cannot be converted;
// the field is then all zero.
bool Cp936_ToField(const wxString& text, char* field, size_t size, bool* truncated = nullptr);

// Read a fixed field: up to the first NUL or `size` bytes.
bool Cp936_FromField(const char* field, size_t size, wxString& out);
// The same text, empty when the bytes are not valid CP936.
inline wxString Cp936_FieldText(const char* field, size_t size)
{
    wxString text;
    Cp936_FromField(field, size, text);
    return text;
}
