// Texts written in the sources, which are UTF-8: U8 gives one as it is, Tr its
// translation from the catalogue.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>

inline wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

inline wxString Tr(const char* text)
{
    return wxGetTranslation(wxString::FromUTF8(text));
}
