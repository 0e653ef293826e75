/*
 * Moves the stored choice and the User set between the globals and run.dat. Loading falls back to
 * defaults and always ends in TagName_RegexInit; saving sets the two keys in the opened file and
 * writes the whole text back.
 */
#include "config/tag/RunDat.h"

#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include "config/shell/ConfigShell.h"
#include "config/tag/TagNameCheck.h"
#include "support/file/IniFile.h"
#include "support/file/SafeFile.h"

namespace {

const char kSel[] = "/MqttTagRegEx_PatternChar/g_RegEx_Sel";
const char kUser[] = "/MqttTagRegEx_PatternChar/g_RegEx_Pattern_Char_User";

// The sets hold backslashes that must reach the file as they stand.
constexpr long kStyle = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS;

} // namespace

void RunDat_LoadTagRegEx()
{
    const wxString path = ConfigShell().RunDatPath();
    // Defaults come first, so a missing path or file gives choice 1 and an empty set rather than
    // values from an earlier load.
    g_RegEx_Sel = 1;
    g_RegEx_Pattern_Char_User.clear();
    if (!path.empty() && wxFileName::FileExists(path)) {
        const std::unique_ptr<wxFileConfig> file = IniFile_Open(path, kStyle);
        g_RegEx_Sel = static_cast<int>(file->ReadLong(kSel, 1));
        g_RegEx_Pattern_Char_User = file->Read(kUser, wxString());
    }
    // Needed even when nothing was read, because the defaults also have to be compiled.
    TagName_RegexInit();
}

bool RunDat_SaveTagRegEx()
{
    const wxString path = ConfigShell().RunDatPath();
    if (path.empty())
        return false;
    // The same opening as in loading, so entries under other keys are written back too.
    const std::unique_ptr<wxFileConfig> file = IniFile_Open(path, kStyle);
    file->Write(kSel, static_cast<long>(g_RegEx_Sel));
    file->Write(kUser, g_RegEx_Pattern_Char_User);
    // Written whole beside the file and renamed over it; a link stays a link.
    wxMemoryOutputStream out;
    if (!file->Save(out))
        return false;
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return SafeFile_Write(path, bytes);
}
