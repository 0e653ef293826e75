// A fresh per-user data folder, home and documents folder for the shell's
// settings tests, with the shell's folder and settings state reset around it.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "app/shell/AppFolders.h"
#include "app/shell/AppSettings.h"
#include "app/shell/SettingsFile.h"
#include "config/doc/model/CfgPaths.h"
#include "config/tag/TagNameCheck.h"
#include "tests/common/TestUtil.h"

namespace shelltest {

class ShellHome
{
public:
    ShellHome()
    {
        home_ = dir_.path() + "/home";
        data_ = dir_.path() + "/data";
        docs_ = home_ + "/Docs";
        wxFileName::Mkdir(home_ + "/.config", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(docs_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        testutil::WriteFile(home_ + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
        Save("KAVEL_HOME", data_);
        Save("HOME", home_);
        Save("XDG_CONFIG_HOME", home_ + "/.config");
        Reset();
    }
    ~ShellHome()
    {
        Reset();
        for (const auto& v : saved_) {
            if (v.had)
                setenv(v.name.c_str(), v.value.c_str(), 1);
            else
                unsetenv(v.name.c_str());
        }
    }
    ShellHome(const ShellHome&) = delete;
    ShellHome& operator=(const ShellHome&) = delete;

    const std::string& path() const { return dir_.path(); }
    const std::string& data() const { return data_; }
    const std::string& docs() const { return docs_; }
    // The settings folders as the shell lays them out.
    std::string editUnicode() const { return data_ + "/KavelStudio/Rungbench/EditUnicode"; }
    std::string cfgConfig() const { return data_ + "/KavelStudio/KavelConfig/cfgConfig"; }

    // Writes a settings file (its folder made first).
    void Write(const std::string& file, const std::string& text) const
    {
        wxFileName::Mkdir(wxFileName(wxString::FromUTF8(file)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        testutil::WriteFile(file, text);
    }

private:
    struct Var {
        std::string name;
        bool had;
        std::string value;
    };
    void Save(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old ? old : ""});
        setenv(name, value.c_str(), 1);
    }
    static void Reset()
    {
        AppFolders_Reset();
        cfgPath_Reset();
        TagName_Reset();
        Developer() = DeveloperSettings{wxString(), Developer_DefaultOutputFolder()};
        SettingsFile_ResetReports();
    }

    testutil::TempDir dir_;
    std::string home_, data_, docs_;
    std::vector<Var> saved_;
};

// The program of the build and the environment it runs in over a ShellHome.
// GTK keeps memory until exit; the program's leaks are not what the tests look at.
inline std::string KavelStudioPath() { return testutil::BuildDir() + "/bin/KavelStudio"; }
inline std::string KavelStudioEnv(const ShellHome& home)
{
    return "ASAN_OPTIONS=detect_leaks=0 KAVEL_HOME=" + testutil::ShellQuote(home.data()) +
           " HOME=" + testutil::ShellQuote(home.path() + "/home") +
           " XDG_CONFIG_HOME=" + testutil::ShellQuote(home.path() + "/home/.config") + " ";
}

// Runs Debian's python3 with configparser (no interpolation, keys as written)
// over an INI file and prints "section/key=value" per line.
inline std::map<std::string, std::string> IniValues(const std::string& file)
{
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.RawConfigParser(strict=False)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='utf-8')\n"
        "for s in c.sections():\n"
        "  for k,v in c.items(s):\n"
        "    print(s+'/'+k+'='+v)\n";
    std::string out;
    testutil::Run(testutil::Python() + " -c " + testutil::ShellQuote(script) + " " + testutil::ShellQuote(file),
                  &out);
    return testutil::KeyValueLines(out);
}

} // namespace shelltest
