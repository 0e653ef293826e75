// The interface language of a program: the C library's locale where the system
// has it, and the message catalogues for that language whether or not it has.
#pragma once

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/string.h>

// Initialises `locale` for `language` (a wxLanguage) and loads the catalogues
// "lang" and "wxstd" from `prefixes` (the first wins), then the library's own.
// The library's complaint about a missing system locale is kept back: the answer
// is the one line to tell the user instead ("" when the locale was set).
wxString InterfaceLanguage_Init(wxLocale& locale, int language, const wxArrayString& prefixes);

// The language of the program's loaded catalogue "lang" ("zh_CN"); "" when none
// is loaded and the texts are their English keys.
wxString InterfaceLanguage_Catalogue();
