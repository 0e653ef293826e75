#include "app/shell/AppLanguage.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/language.h>
#include <wx/log.h>

#include "app/shell/AppFolders.h"
#include "app/shell/SettingsFile.h"
#include "comm/link/StatusScan.h"
#include "support/file/AppPaths.h"
#include "support/file/IniFile.h"
#include "support/platform/ToolkitLocale.h"
#include "support/text/InterfaceLanguage.h"

const char* const g_LanguageNames[LanguageCount] = {
    "System Default",
    "English",
    "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87(Chinese Simplified)",
};
const int g_LanguageIds[LanguageCount] = {wxLANGUAGE_DEFAULT, wxLANGUAGE_ENGLISH_UK, wxLANGUAGE_CHINESE};

wxString g_LocaleDir;
// Made uninitialised; InitLanguage sets it once and it lives to the end.
wxLocale g_Locale;

namespace {

int g_chosen = 0;
wxString g_localeNote;

const char* const ScanSwitchKey = "/KavelConfig/PlcMsgScanThreadDisable";

// The language file as the settings files are handled, but with values taken
// literally and read defaults written back.
class LanguageFile
{
public:
    LanguageFile() : file_(LanguageFilePath())
    {
        file_.Config().SetExpandEnvVars(false);
        file_.Config().SetRecordDefaults(true);
    }
    wxFileConfig& Config() { return file_.Config(); }
    // The scan switch, added as 0 when missing.
    int ScanSwitch()
    {
        if (!Config().Exists(ScanSwitchKey))
            changed_ = true;
        return static_cast<int>(Config().ReadLong(ScanSwitchKey, 0));
    }
    void Set(const wxString& key, const wxString& value)
    {
        Config().Write(key, value);
        changed_ = true;
    }
    bool Close() { return !changed_ || file_.Save(); }

private:
    CSettingsFile file_;
    bool changed_ = false;
};

} // namespace

void InitLocaleDir()
{
    if (!g_LocaleDir.empty())
        return;
    MakeAppFolders();
    g_LocaleDir = g_AppDataDir + "cfgLocale/";
    if (!wxDirExists(g_LocaleDir))
        wxMkdir(g_LocaleDir);
}

wxString LanguageFilePath()
{
    InitLocaleDir();
    return g_LocaleDir + "KavelStudio.lng";
}

int LanguageIndex_FromText(const wxString& text)
{
    if (text.empty())
        return 0;
    const wxString lower = text.Lower();
    for (int i = 1; i < LanguageCount; ++i)
        if (lower == wxString::FromUTF8(g_LanguageNames[i]).Lower())
            return i;
    return 0;
}

LanguageSettings LanguageFile_Load()
{
    LanguageFile file;
    LanguageSettings s;
    // Read without a default, so that none is written back.
    file.Config().Read("/Language", &s.language);
    s.scanThreadDisable = file.ScanSwitch();
    file.Close();
    return s;
}

wxString LanguageFile_ReadLanguage()
{
    LanguageFile file;
    wxString language;
    file.Config().Read("/Language", &language);
    file.Close();
    return language;
}

int AppLanguage_Stored()
{
    const EnvironmentCharset charset;
    // No log target exists yet: a complaint would make one on standard error.
    wxLogNull quiet;
    wxFileName file(AppPaths_DataDir() + "/KavelStudio/cfgLocale/KavelStudio.lng");
    file.MakeAbsolute();
    wxString language;
    // Read as the settings file reads it; the path is whole already, and the
    // library's own folders are not asked for before the application exists.
    if (file.FileExists())
        IniFile_Open(file.GetFullPath(),
                     wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS | wxCONFIG_USE_RELATIVE_PATH)
            ->Read("/Language", &language);
    return g_LanguageIds[LanguageIndex_FromText(language)];
}

bool LanguageFile_StoreLanguage(const wxString& name)
{
    LanguageFile file;
    file.Set("/Language", name);
    return file.Close();
}

void InitLanguage()
{
    InitLocaleDir();
    const LanguageSettings stored = LanguageFile_Load();
    g_chosen = LanguageIndex_FromText(stored.language);
    SetPlcMsgScanThreadDisable(stored.scanThreadDisable);
    static bool initialised = false;
    if (initialised)
        return;
    initialised = true;
    // The language folder first, so a catalogue put there wins over the installed one.
    wxArrayString prefixes;
    prefixes.Add(g_LocaleDir);
    prefixes.Add(AppPaths_ShareDir() + "/locale");
    g_localeNote = InterfaceLanguage_Init(g_Locale, g_LanguageIds[g_chosen], prefixes);
}

wxString AppLanguage_LocaleNote()
{
    return g_localeNote;
}

int AppLanguage_Chosen()
{
    return g_chosen;
}

void AppLanguage_Reset()
{
    g_LocaleDir.clear();
}
