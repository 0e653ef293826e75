// The settings files of the shell: folders, config.dat and run.dat at
// construction, Run.dat at start-up and exit, whole-file writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>

#include <wx/fileconf.h>

#include "app/InstallPoints.h"
#include "app/shell/AppFolders.h"
#include "app/shell/AppSettings.h"
#include "app/shell/SettingsFile.h"
#include "comm/link/CommSettingsFile.h"
#include "config/InstallPoints.h"
#include "config/shell/ConfigShell.h"
#include "config/tag/RunDat.h"
#include "config/tag/TagNameCheck.h"
#include "editor/style/RungGridSettings.h"
#include "tests/app/common/ShellHome.h"
#include "tests/common/AssertCount.h"
#include "tests/common/ScopedInstall.h"

namespace fs = std::filesystem;
using shelltest::IniValues;

namespace {

// Loads and saves the shell's settings in the folders of a ShellHome and checks both the globals
// they fill and the files they leave. Two files differ only in case: run.dat lies in the
// configuration folder and is read by LoadUserConfigDat, Run.dat lies in the editUnicode folder
// and belongs to LoadRunSettings and SaveRunSettings. LoadUserConfigDat has to run first, because
// Run.dat's values override what it set. The globals outlive a test, so each test loads or sets
// the ones it checks.
std::vector<wxString> g_reports;
// Installed as the reporter of failed writes. It is a plain function, so what it collects has to
// be kept in a global list.
void Record(const wxString& text)
{
    g_reports.push_back(text);
}

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AppFolders, LaidOutBelowTheDataFolderAndMade)
{
    shelltest::ShellHome home;
    MakeAppFolders();
    EXPECT_EQ(g_AppDataDir, wxString::FromUTF8(home.data() + "/KavelStudio/"));
    // The folder globals end in a slash, so that names can be appended directly.
    EXPECT_EQ(g_RungbenchDir, g_AppDataDir + "Rungbench/");
    EXPECT_EQ(g_EditUnicodeDir, wxString::FromUTF8(home.editUnicode() + "/"));
    EXPECT_TRUE(fs::is_directory(home.editUnicode()));
    EXPECT_TRUE(g_TempDir.EndsWith("/"));
    EXPECT_EQ(GetUserDocDir(), wxString::FromUTF8(home.docs() + "/Kavel/"));
    EXPECT_TRUE(fs::is_directory(home.docs() + "/Kavel"));
}

TEST(UserConfigDat, FirstStartDefaults)
{
    shelltest::ShellHome home;
    LoadUserConfigDat();
    const wxString docs = wxString::FromUTF8(home.docs() + "/Kavel/");
    EXPECT_EQ(g_fs_dirction_dir, docs);
    EXPECT_EQ(g_fs_dirction_Name, "");
    // The full path is the folder followed by the name; with an empty name it is the folder
    // itself.
    EXPECT_EQ(g_fs_dirction_path, docs);
    EXPECT_EQ(g_RegEx_Sel, 1);
    EXPECT_EQ(g_ImageOutPath, "");
    // The folder is made at the first start even though no file is written into it.
    EXPECT_TRUE(fs::is_directory(home.cfgConfig()));
    // Reading writes nothing.
    EXPECT_FALSE(fs::exists(home.cfgConfig() + "/config.dat"));
    EXPECT_FALSE(fs::exists(home.cfgConfig() + "/run.dat"));
}

TEST(UserConfigDat, StoredValuesWithBackslashesAreReadAsPathsHere)
{
    shelltest::ShellHome home;
    // The folder is written with backslashes around logs, the form of path found in files from
    // Windows.
    home.Write(home.cfgConfig() + "/config.dat",
               "[DlogAndFs]\nfs_dirction_dir=" + home.path() + "\\logs\\\nfs_dirction_Name=plant1\n");
    home.Write(home.cfgConfig() + "/run.dat",
               "[imageOutPath]\ndir=" + home.path() + "\\img\n[MqttTagRegEx_PatternChar]\n"
               "g_RegEx_Pattern_Char_User=a-z\ng_RegEx_Sel=3\n");
    LoadUserConfigDat();
    // The backslashes become slashes and the one at the end is kept, so the name plant1 can be
    // appended to give the path checked next.
    EXPECT_EQ(g_fs_dirction_dir, wxString::FromUTF8(home.path() + "/logs/"));
    EXPECT_EQ(g_fs_dirction_path, wxString::FromUTF8(home.path() + "/logs/plant1"));
    // Loading also makes the folder that the stored values name.
    EXPECT_TRUE(fs::is_directory(home.path() + "/logs/plant1"));
    EXPECT_EQ(g_ImageOutPath, wxString::FromUTF8(home.path() + "/img"));
    EXPECT_EQ(g_RegEx_Pattern_Char_User, "a-z");
    EXPECT_EQ(g_RegEx_Sel, 3);
}

TEST(RunSettings, ImageFolderOfRunDatIsWrittenToRunSettingsAtExit)
{
    shelltest::ShellHome home;
    home.Write(home.cfgConfig() + "/run.dat", "[imageOutPath]\ndir=/srv/images\n");
    LoadUserConfigDat();
    LoadRunSettings(); // no Run.dat yet: the run.dat folder stays
    EXPECT_EQ(g_ImageOutPath, "/srv/images");
    SaveRunSettings();
    // IniValues gives a map whose keys are the section and the key joined by a slash.
    auto values = IniValues(home.editUnicode() + "/Run.dat");
    EXPECT_EQ(values["imageOutPath/dir"], "/srv/images");
    // The link settings and the rung grid are in the same file, as their owners write them.
    EXPECT_TRUE(values.count("commSel/eMode") && values.count("commSel/m_sHost")) << "link settings missing";
    EXPECT_EQ(values["cfg_ladder/G_RUNG_INIT_NUM_COLS"], std::to_string(G_RUNG_INIT_NUM_COLS));
    EXPECT_EQ(values["cfg_ladder/G_RUNG_INIT_NUM_ROWS"], std::to_string(G_RUNG_INIT_NUM_ROWS));

    // Run.dat's own value wins over run.dat's at the next start.
    home.Write(home.editUnicode() + "/Run.dat", "[imageOutPath]\ndir=/srv/other\n");
    // The first call sets /srv/images from run.dat again, and the second replaces it with
    // /srv/other. In the other order run.dat would win.
    LoadUserConfigDat();
    LoadRunSettings();
    EXPECT_EQ(g_ImageOutPath, "/srv/other");
}

TEST(RunSettings, TagNameKeysAloneAreWrittenToRunDat)
{
    shelltest::ShellHome home;
    home.Write(home.cfgConfig() + "/run.dat", "[imageOutPath]\ndir=/keep\n[Other]\nx=1\n");
    LoadUserConfigDat();
    // Changed in memory only; the save below has to bring the two values into the file.
    g_RegEx_Sel = 2;
    g_RegEx_Pattern_Char_User = "A-Z_";
    // The shell's configuration answer gives the configuration layer this path.
    CConfigShellRecord shell;
    shell.runDatPath = RunDatPath();
    // The installed pointer refers to the local record, so the record is declared first and
    // outlives the installation.
    ScopedInstall installed(InstallConfigShell, &shell);
    EXPECT_TRUE(RunDat_SaveTagRegEx());
    auto values = IniValues(home.cfgConfig() + "/run.dat");
    // The save changes its own keys within the existing file: a section it shares nothing with and
    // one it does not know are both still there.
    EXPECT_EQ(values["imageOutPath/dir"], "/keep");
    EXPECT_EQ(values["Other/x"], "1");
    EXPECT_EQ(values["MqttTagRegEx_PatternChar/g_RegEx_Sel"], "2");
    EXPECT_EQ(values["MqttTagRegEx_PatternChar/g_RegEx_Pattern_Char_User"], "A-Z_");
}

TEST(SettingsFile, BackslashesAreStoredOnceAndReadBackUnchanged)
{
    shelltest::ShellHome home;
    const std::string path = home.path() + "/s.dat";
    // The value holds single backslashes. wxFileConfig by default doubles them when writing and
    // takes them as escapes when reading, which would change a path shared with other readers of
    // the file.
    const wxString value = "C:\\Users\\kv\\prj\\a.devx";
    {
        // The inner scope ends this object before the file is read back, so the second one can
        // take the value only from disk.
        CSettingsFile file(wxString::FromUTF8(path));
        file.Config().Write("/FileHistory/file0", value);
        ASSERT_TRUE(file.Save());
    }
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(path, text));
    // Looks at the raw text, because a reader that undoes escapes would hide doubled backslashes.
    EXPECT_NE(text.find("file0=C:\\Users\\kv\\prj\\a.devx"), std::string::npos) << text;
    EXPECT_EQ(IniValues(path)["FileHistory/file0"], "C:\\Users\\kv\\prj\\a.devx");
    CSettingsFile again(wxString::FromUTF8(path));
    EXPECT_EQ(again.Config().Read("/FileHistory/file0", wxString()), value);
}

TEST(SettingsFile, ASectionRepeatedReadsAsOneAndIsSavedWhole)
{
    shelltest::ShellHome home;
    // Run.dat through the shell's settings file, run.dat through the tag-name sets.
    home.Write(home.editUnicode() + "/Run.dat", "[imageOutPath]\nx=1\n[cfg_ladder]\ny=2\n[imageOutPath]\ndir=/srv/dup\n");
    // The two keys of one section stand in separate parts with another section between them, so
    // reading just the first or the last part would lose one.
    home.Write(home.cfgConfig() + "/run.dat",
               "[MqttTagRegEx_PatternChar]\ng_RegEx_Sel=3\n[Other]\nz=1\n[MqttTagRegEx_PatternChar]\n"
               "g_RegEx_Pattern_Char_User=a-z\n");
    CConfigShellRecord shell;
    shell.runDatPath = RunDatPath();
    ScopedInstall installed(InstallConfigShell, &shell);
    // Counts assertions from here on; the check after both saves expects that the repeated
    // sections raised none.
    testutil::AssertCount asserts;
    LoadUserConfigDat();
    LoadRunSettings();
    EXPECT_EQ(g_ImageOutPath, "/srv/dup");
    // Finds run.dat through the path in the installed record, so the record has to be in place
    // before this call.
    RunDat_LoadTagRegEx();
    EXPECT_EQ(g_RegEx_Sel, 3);
    EXPECT_EQ(g_RegEx_Pattern_Char_User, "a-z");
    SaveRunSettings();
    // Only one of the two keys changes, which shows that the save also keeps the other one, read
    // from the second part.
    g_RegEx_Sel = 2;
    EXPECT_TRUE(RunDat_SaveTagRegEx());
    EXPECT_EQ(asserts.Count(), 0);
    auto values = IniValues(home.editUnicode() + "/Run.dat");
    // Key x comes from the first part of the section and dir from the second; both survive the
    // save.
    EXPECT_EQ(values["imageOutPath/x"], "1");
    EXPECT_EQ(values["imageOutPath/dir"], "/srv/dup");
    EXPECT_EQ(values["cfg_ladder/y"], "2");
    values = IniValues(home.cfgConfig() + "/run.dat");
    EXPECT_EQ(values["Other/z"], "1");
    EXPECT_EQ(values["MqttTagRegEx_PatternChar/g_RegEx_Sel"], "2");
    EXPECT_EQ(values["MqttTagRegEx_PatternChar/g_RegEx_Pattern_Char_User"], "a-z");
}

TEST(SettingsFile, AFileThatCannotBeWrittenStaysWholeAndIsReportedOnce)
{
    shelltest::ShellHome home;
    ScopedInstall reporter(InstallSettingsFileReporter, &Record);
    // The list is global, so reports from earlier tests are removed before counting.
    g_reports.clear();
    // Sets the folder globals for this home; SaveRunSettings then writes to the file prepared
    // below.
    MakeAppFolders();
    const std::string run = home.editUnicode() + "/Run.dat";
    home.Write(run, "[imageOutPath]\ndir=/old\n");
    g_ImageOutPath = "/new";

    // Writes of file data fail (a read-only folder does not stop the super-user).
    fs::permissions(home.editUnicode(), fs::perms::owner_read | fs::perms::owner_exec);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that the program can handle.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old;
    // Only the soft limit goes to 0. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    SaveRunSettings();
    // Saved a second time to show that a repeated failure for the same file is reported once.
    SaveRunSettings();
    // Limit, signal and permissions are restored before the checks, because a failed ASSERT leaves
    // the test at once and would keep them in force for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    fs::permissions(home.editUnicode(), fs::perms::owner_all);

    std::string text;
    ASSERT_TRUE(testutil::ReadFile(run, text));
    // The old text is complete: a failed save neither empties nor shortens the file.
    EXPECT_EQ(text, "[imageOutPath]\ndir=/old\n");
    EXPECT_EQ(FilesIn(home.editUnicode()), std::vector<std::string>{"Run.dat"}) << "a temp file was left";
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_TRUE(g_reports[0].Contains(wxString::FromUTF8(run))) << g_reports[0];
}

TEST(DeveloperSettings, AccessCodeAndOutputFolderFromRunDat)
{
    shelltest::ShellHome home;
    LoadUserConfigDat();
    EXPECT_EQ(Developer().accessCode, "");
    // Without a stored folder the output goes to compile below the data folder.
    EXPECT_EQ(Developer().outputFolder, wxString::FromUTF8(home.data() + "/compile"));
    // With no code stored an empty entry does not match, although the two texts are equal.
    EXPECT_FALSE(Developer_CodeMatches(""));

    home.Write(home.cfgConfig() + "/run.dat", "[Developer]\nAccessCode=k3y\nOutputFolder=/tmp/devout\n");
    LoadUserConfigDat();
    EXPECT_TRUE(Developer_CodeMatches("k3y"));
    // The whole code is compared; its beginning alone is not enough.
    EXPECT_FALSE(Developer_CodeMatches("k3"));
    EXPECT_EQ(Developer().outputFolder, "/tmp/devout");
}

TEST(AppFolders, OwnTempFilesAreOnlyThoseDirectlyInTheProgramsTempFolder)
{
    shelltest::ShellHome home;
    const std::string own = std::string(AppFolders_TempDir().utf8_str());
    EXPECT_TRUE(fs::is_directory(own));
    // Only the owner may read, write or enter the folder. The mask limits the comparison to the
    // permission bits.
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    testutil::WriteFile(own + "fw.bin", "x");
    testutil::WriteFile(home.path() + "/elsewhere.bin", "x");
    // The link lies in the temp folder but its target does not, so it must not count as an own
    // file.
    fs::create_symlink(home.path() + "/elsewhere.bin", own + "link.bin");
    fs::create_directories(own + "sub");
    testutil::WriteFile(own + "sub/deep.bin", "x");
    // The path is resolved before its folder is compared: sub/../fw.bin leads back to fw.bin and
    // is accepted, while a file one level deeper is not. A missing file and a folder are refused
    // as well.
    const struct {
        std::string path;
        bool own;
    } cases[] = {
        {own + "fw.bin", true},
        {home.path() + "/elsewhere.bin", false},
        {own + "link.bin", false},
        {own + "sub/deep.bin", false},
        {own + "sub/../fw.bin", true},
        {own + "missing.bin", false},
        {own + "sub", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppFolders_IsOwnTempFile(wxString::FromUTF8(c.path)), c.own) << c.path;
    // The test removes the temp folder itself, so that its files and the link are not left behind.
    fs::remove_all(own);
}
