// What the export's save-as question offers and refuses: the workbook name made
// from the log's name, and whether a target is the opened log file itself.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <wx/filename.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "tests/sdlog/SdlogFixture.h"

namespace fs = std::filesystem;

TEST(SdExportTarget, WorkbookNameReplacesTheLogsExtension)
{
    struct Case {
        const char* log;
        const char* workbook;
    };
    for (const Case& c : {Case{"230101", "230101.xls"}, Case{"copy.dat", "copy.xls"},
                          Case{"run.2024.dat", "run.2024.xls"}, Case{"log.xls", "log.xls"},
                          Case{"LOG.XLS", "LOG.xls"}, Case{".hidden", ".hidden.xls"}, Case{"ends.", "ends.xls"},
                          Case{"记录.dat", "记录.xls"}})
        EXPECT_EQ(SdExcel_WorkbookName(wxString::FromUTF8(c.log)), wxString::FromUTF8(c.workbook)) << c.log;
}

TEST(SdExportTarget, ANameWithoutExtensionIsTheWorkbookBesideIt)
{
    struct Case {
        const char* chosen;
        const char* target;
    };
    // The controller names its logs without extension: such a name is never written over.
    for (const Case& c : {Case{"/d/2312/231230", "/d/2312/231230.xls"}, Case{"/d/a.xls", "/d/a.xls"},
                          Case{"/d/A.XLS", "/d/A.XLS"}, Case{"/d/a.txt", "/d/a.txt"},
                          Case{"/d/ends.", "/d/ends.xls"}, Case{"/d/.hidden", "/d/.hidden.xls"},
                          Case{"/d/run.2024", "/d/run.2024"}, Case{"/d/记录", "/d/记录.xls"}})
        EXPECT_EQ(SdExcel_TargetPath(wxString::FromUTF8(c.chosen)), wxString::FromUTF8(c.target)) << c.chosen;
    // A relative name is made absolute.
    EXPECT_EQ(SdExcel_TargetPath("231230"), wxFileName::GetCwd() + "/231230.xls");
}

TEST(SdExportTarget, TheOpenedLogUnderAnyNameIsTheOpenedFile)
{
    sdtest::StateGuard g;
    const std::string dir = g.file("logs");
    fs::create_directories(dir + "/sub");
    const std::string log = dir + "/copy.dat";
    ASSERT_TRUE(sdtest::WriteLog(log, std::string(sdtest::FixtureArgs()) + " --records 3"));
    ASSERT_TRUE(sdtest::WriteLog(dir + "/twin.dat", std::string(sdtest::FixtureArgs()) + " --records 3"));
    fs::create_symlink(log, dir + "/link.xls");
    fs::create_symlink("link.xls", dir + "/link-to-link.xls");
    fs::create_symlink(dir + "/twin.dat", dir + "/twin-link.xls");
    fs::create_hard_link(log, dir + "/hard.xls");
    SdFile_RememberPath(wxString::FromUTF8(log));
    ASSERT_EQ(SdFile_Open(wxString::FromUTF8(log)), SdCheck_Ok);

    struct Case {
        std::string path;
        bool same;
    };
    const std::vector<Case> cases = {
        {log, true},
        {dir + "/./copy.dat", true},
        {dir + "/sub/../copy.dat", true},
        {dir + "//copy.dat", true},
        {dir + "/link.xls", true},
        {dir + "/link-to-link.xls", true},
        {dir + "/hard.xls", true},
        {dir + "/twin.dat", false},  // the same bytes, another file
        {dir + "/twin-link.xls", false},
        {dir + "/copy.xls", false},  // not there
        {dir, false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdFile_IsOpenedFile(wxString::FromUTF8(c.path)), c.same) << c.path;

    // A relative spelling from the log's folder.
    const fs::path was = fs::current_path();
    fs::current_path(dir + "/sub");
    EXPECT_TRUE(SdFile_IsOpenedFile("../copy.dat"));
    fs::current_path(was);

    // The open file is what counts: moved away, its old name is another file.
    fs::rename(log, dir + "/moved.dat");
    ASSERT_TRUE(sdtest::WriteLog(log, std::string(sdtest::FixtureArgs()) + " --records 3"));
    EXPECT_FALSE(SdFile_IsOpenedFile(wxString::FromUTF8(log)));
    EXPECT_TRUE(SdFile_IsOpenedFile(wxString::FromUTF8(dir + "/moved.dat")));
    EXPECT_TRUE(SdFile_IsOpenedFile(wxString::FromUTF8(dir + "/hard.xls")));

    g_SdState.g_SdFile.Close();
    EXPECT_FALSE(SdFile_IsOpenedFile(wxString::FromUTF8(dir + "/moved.dat"))) << "no file is open";
}
