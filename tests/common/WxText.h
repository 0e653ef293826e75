// Conversions between wx texts and the UTF-8 texts the tests write.
#pragma once

#include <string>

#include <wx/string.h>

namespace testutil {

inline wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

inline wxString U8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

inline std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

} // namespace testutil
