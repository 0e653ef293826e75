// Strict UTF-8 conversion for JSON text: no overlong forms, no surrogate
// code points, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

// Bytes to text. False (and `out` empty) when the bytes are not valid UTF-8.
bool JsonUtf8_Decode(const char* data, size_t len, wxString& out);
inline bool JsonUtf8_Decode(const std::string& bytes, wxString& out)
{
    return JsonUtf8_Decode(bytes.data(), bytes.size(), out);
}

// Text to bytes. False (and `out` empty) when the text holds a lone surrogate
// or a value that is not a code point.
bool JsonUtf8_Encode(const wxString& text, std::string& out);

// Appends the UTF-8 form of one code point (at most U+10FFFF, not a surrogate).
void JsonUtf8_Append(std::string& out, uint32_t codePoint);
