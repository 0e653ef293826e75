/*
 * Moves settings between three files and the globals that hold them while the program runs. Each
 * load or save opens its own CSettingsFile, and the path functions set up the folders before they
 * build a path. The image output folder is read from both run.dat and Run.dat under the same key
 * into the same global, so the file loaded later wins when it has a usable value. Here it is
 * written only to Run.dat.
 */
#include "app/shell/AppSettings.h"

#include <wx/filename.h>
#include <wx/fileconf.h>

#include "app/shell/AppFolders.h"
#include "app/shell/SettingsFile.h"
#include "comm/link/CommSettingsFile.h"
#include "config/doc/model/CfgPaths.h"
#include "config/tag/TagNameCheck.h"
#include "editor/style/RungGridSettings.h"
#include "support/file/AppPaths.h"
#include "support/file/StoredPath.h"

namespace {

const char* const kImageOutKey = "/imageOutPath/dir";
const char* const kTagCharsKey = "/MqttTagRegEx_PatternChar/g_RegEx_Pattern_Char_User";
const char* const kTagRuleKey = "/MqttTagRegEx_PatternChar/g_RegEx_Sel";
const char* const kDevCodeKey = "/Developer/AccessCode";
const char* const kDevFolderKey = "/Developer/OutputFolder";

// A stored folder as a path here: backslashes become '/'; a form that names a
// place on another system leaves the value as it was.
void ReadFolder(wxFileConfig& config, const char* key, wxString& value)
{
    // A missing key also leaves the value alone, so callers put their default in it beforehand.
    wxString stored;
    if (!config.Read(key, &stored))
        return;
    wxString local;
    if (StoredPath_ToLocal(stored, local))
        value = local;
}

} // namespace

DeveloperSettings& Developer()
{
    // Built on the first call, so the default folder stands until RunDat_Load reads a usable one.
    static DeveloperSettings settings{wxString(), Developer_DefaultOutputFolder()};
    return settings;
}

wxString Developer_DefaultOutputFolder()
{
    return AppPaths_DataDir() + "/compile";
}

bool Developer_CodeMatches(const wxString& given)
{
    const wxScopedCharBuffer a = Developer().accessCode.utf8_str();
    const wxScopedCharBuffer b = given.utf8_str();
    if (a.length() == 0)
        return false;
    // Every byte of the longer text is looked at, whatever matches.
    const size_t n = a.length() > b.length() ? a.length() : b.length();
    // Unequal lengths count as a difference from the start, because the shorter text is read as
    // zero bytes past its end and could otherwise match trailing zeros.
    unsigned diff = a.length() == b.length() ? 0u : 1u;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.length() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.length() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences accumulate and are never cleared: "abc" against "abd" gives 0x63 ^ 0x64 =
        // 0x07 at the last byte, so the result is false.
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

wxString RunSettingsPath()
{
    MakeAppFolders();
    return g_EditUnicodeDir + "Run.dat";
}

wxString EditSettingsPath()
{
    MakeAppFolders();
    return g_EditUnicodeDir + "Edit_Unicode.dat";
}

wxString ConfigDatPath()
{
    cfgPath_Init();
    return cfgPath_Config() + "config.dat";
}

wxString RunDatPath()
{
    cfgPath_Init();
    return cfgPath_Config() + "run.dat";
}

void LoadUserConfigDat()
{
    cfgPath_Init();
    {
        CSettingsFile file(ConfigDatPath());
        // A local string rather than the global, so that a missing or unusable entry leads to the
        // documents folder and not to whatever the global held before.
        wxString dir;
        ReadFolder(file.Config(), "/DlogAndFs/fs_dirction_dir", dir);
        if (dir.empty())
            dir = GetUserDocDir();
        g_fs_dirction_dir = dir;
        g_fs_dirction_Name = file.Config().Read("/DlogAndFs/fs_dirction_Name", wxString());
    }
    // Joined without a separator, so the base has to end in '/': "/u/Kavel/" and "logs" give
    // "/u/Kavel/logs". An empty name leaves the base folder itself.
    g_fs_dirction_path = g_fs_dirction_dir + g_fs_dirction_Name;
    if (!g_fs_dirction_path.empty() && !wxFileName::DirExists(g_fs_dirction_path))
        wxFileName::Mkdir(g_fs_dirction_path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    RunDat_Load();
}

bool RunDat_Load()
{
    CSettingsFile file(RunDatPath());
    wxFileConfig& config = file.Config();
    ReadFolder(config, kImageOutKey, g_ImageOutPath);
    config.Read(kTagCharsKey, &g_RegEx_Pattern_Char_User);
    // Unlike the text keys around it, which keep their current value when missing, a missing rule
    // is set back to 1.
    g_RegEx_Sel = static_cast<int>(config.ReadLong(kTagRuleKey, 1));
    config.Read(kDevCodeKey, &Developer().accessCode);
    ReadFolder(config, kDevFolderKey, Developer().outputFolder);
    return true;
}

bool LoadRunSettings()
{
    CSettingsFile file(RunSettingsPath());
    ReadFolder(file.Config(), kImageOutKey, g_ImageOutPath);
    LoadCommSettings(file.Config());
    cfg_ladder_Load(file.Config());
    return true;
}

bool SaveRunSettings()
{
    // Works on the existing file, so the three groups written below replace only their own keys.
    CSettingsFile file(RunSettingsPath());
    file.Config().Write(kImageOutKey, g_ImageOutPath);
    SaveCommSettings(file.Config());
    cfg_ladder_Save(file.Config());
    file.Save();
    return true;
}
