#include "sdview/lang/SdViewLanguage.h"

#include <memory>
#include <string>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "support/file/AppPaths.h"
#include "support/file/IniFile.h"
#include "support/file/SafeFile.h"
#include "support/platform/ToolkitLocale.h"

const LanguageRow LanguageTable[3] = {
    {"System Default", wxLANGUAGE_DEFAULT},
    {"English", wxLANGUAGE_ENGLISH_US},
    {"\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87(Chinese Simplified)", wxLANGUAGE_CHINESE_SIMPLIFIED},
};

namespace {
const long kStyle = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH | wxCONFIG_USE_NO_ESCAPE_CHARACTERS;
} // namespace

int SdViewLanguage_FromText(const wxString& text)
{
    if (text.empty())
        return wxLANGUAGE_DEFAULT;
    const wxString lower = text.Lower();
    for (int row = 1; row < 3; ++row)
        if (lower == wxString::FromUTF8(LanguageTable[row].text).Lower())
            return LanguageTable[row].language;
    return wxLANGUAGE_DEFAULT;
}

int SdViewLanguage_Row(const wxString& text)
{
    for (int row = 0; row < 3; ++row)
        if (text.CmpNoCase(wxString::FromUTF8(LanguageTable[row].text)) == 0)
            return row;
    return 0;
}

wxString SdViewLanguage_ConfigRoot(const wxString& pathOption)
{
    if (!pathOption.empty())
        return pathOption;
    return AppPaths_DataDir() + "/KavelSD_Export";
}

wxString SdViewLanguage_File(const wxString& languageDir)
{
    return languageDir + "/KavelSD_Export.lng";
}

wxString SdViewLanguage_Read(const wxString& file)
{
    if (!wxFileExists(file))
        return wxString();
    return IniFile_Open(file, kStyle)->Read("/Language", wxString());
}

int SdViewLanguage_Stored(int argc, char** argv)
{
    const EnvironmentCharset charset;
    // No log target exists yet: a complaint would make one on standard error.
    wxLogNull quiet;
    wxString path;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        std::string value;
        if ((arg == "-p" || arg == "--path") && i + 1 < argc && argv[i + 1])
            value = argv[++i];
        else if (arg.rfind("--path=", 0) == 0)
            value = arg.substr(7);
        else if (arg.rfind("-p", 0) == 0 && arg.size() > 2 && arg[1] != '-')
            value = arg.substr(arg[2] == '=' ? 3 : 2);
        else
            continue;
        path = wxString(value.c_str());
    }
    const wxString dir = SdViewLanguage_ConfigRoot(path) + "/cfgLocale";
    return SdViewLanguage_FromText(SdViewLanguage_Read(SdViewLanguage_File(dir)));
}

bool SdViewLanguage_Write(const wxString& file, const wxString& text, wxString* error)
{
    wxMemoryOutputStream out;
    {
        const std::unique_ptr<wxFileConfig> config = IniFile_Open(file, kStyle);
        config->Write("/Language", text);
        if (!config->Save(out, wxConvUTF8)) {
            if (error)
                *error = "the settings text could not be made";
            return false;
        }
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return SafeFile_Write(file, bytes, 0644, error);
}
