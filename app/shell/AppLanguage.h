// The interface language of the next start and the status scan switch, both
// kept in the language file KavelStudio.lng of the language folder.
#pragma once

#include <wx/string.h>

// The languages offered: "System Default", "English", "简体中文(Chinese Simplified)".
// The names are shown and stored as they stand (UTF-8); the ids are wxLanguage values.
constexpr int LanguageCount = 3;
extern const char* const g_LanguageNames[LanguageCount];
extern const int g_LanguageIds[LanguageCount];

// The language folder: "cfgLocale/" below the program's data folder (g_AppDataDir).
extern wxString g_LocaleDir;
// Fills g_LocaleDir once and makes the folder when missing.
void InitLocaleDir();
// g_LocaleDir + "KavelStudio.lng".
wxString LanguageFilePath();

// The entry a stored language text chooses: entries 1 and 2 compared whole and
// without regard to case; anything else (empty, "System Default", unknown) is 0.
int LanguageIndex_FromText(const wxString& text);

struct LanguageSettings {
    wxString language;        // "Language" as stored ("" when missing)
    int scanThreadDisable = 0; // "KavelConfig/PlcMsgScanThreadDisable"
};
// Reads the language file; a missing scan switch is written back as 0.
LanguageSettings LanguageFile_Load();
// "Language" of the language file ("" when missing); writes nothing but a
// missing scan switch.
wxString LanguageFile_ReadLanguage();
// The wxLanguage the language file chooses, read before the application exists
// (for the toolkit's locale); it writes no file.
int AppLanguage_Stored();
// Stores `name` as "Language", keeping the file's other keys.
bool LanguageFile_StoreLanguage(const wxString& name);
// At construction, before any window: the language of the language file with
// the "lang" and "wxstd" catalogues, and the status scan switch (a value above
// 0 keeps the scan thread from starting). Once per process.
void InitLanguage();
// The line InitLanguage left for the user when the system has no locale for the
// chosen language ("" when it has); the catalogues are loaded either way.
wxString AppLanguage_LocaleNote();
// The language entry InitLanguage chose (0 before).
int AppLanguage_Chosen();

// Empties g_LocaleDir (tests).
void AppLanguage_Reset();
