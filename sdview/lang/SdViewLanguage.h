// KavelSdView's configuration and language folders, its language file and the
// table of the interface languages it offers.
#pragma once

#include <wx/language.h>
#include <wx/string.h>

struct LanguageRow {
    const char* text;  // shown in the options dialog and stored in the language file (UTF-8)
    int language;      // wxLanguage set at start-up
};

// "System Default", "English", "简体中文(Chinese Simplified)", in this order.
extern const LanguageRow LanguageTable[3];

// The language a stored text selects: rows 1 and 2 compared without regard to
// case; anything else (row 0, empty, unknown) is the system default.
int SdViewLanguage_FromText(const wxString& text);
// The row a stored text selects in the options dialog (0 when none matches).
int SdViewLanguage_Row(const wxString& text);

// The configuration root: `pathOption` when given, else "KavelSD_Export" below the
// per-user data folder.
wxString SdViewLanguage_ConfigRoot(const wxString& pathOption);
// The language file in the language folder.
wxString SdViewLanguage_File(const wxString& languageDir);

// "Language" of the language file ("" when the file or the entry is missing).
wxString SdViewLanguage_Read(const wxString& file);
// The wxLanguage the language file of the program's command line (its -p or
// --path folder, else the default one) chooses, read before the application
// exists (for the toolkit's locale); it writes no file.
int SdViewLanguage_Stored(int argc, char** argv);
// Writes "Language"; false when the file cannot be written (`error` says why).
bool SdViewLanguage_Write(const wxString& file, const wxString& text, wxString* error = nullptr);
