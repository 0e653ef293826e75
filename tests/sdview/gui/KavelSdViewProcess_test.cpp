// KavelSdView run as a program on the test display: its command line, its
// folders, its end when the window is closed, and a start in Chinese without the
// system locale.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

using guitest::XWatch;

std::string Program() { return testutil::BuildDir() + "/bin/KavelSdView"; }

// GTK keeps memory until exit; the program's leaks are not what these tests look at.
std::string Env(const std::string& home)
{
    return "ASAN_OPTIONS=detect_leaks=0 KAVEL_HOME=" + testutil::ShellQuote(home) + " ";
}

// Starts the program, waits for its window, closes it; the program's exit status.
int RunAndClose(const std::string& args, const std::string& home)
{
    const guitest::ProgramRun run = guitest::RunUntilWindowThenClose(
        Env(home) + "timeout -k 5 180 " + Program() + " " + args + " >/dev/null 2>&1", "sdfilefram", 60);
    return run.windowShown ? run.exitStatus : -101;
}

} // namespace

TEST(KavelSdViewProgram, CommandLineErrorsPrintTheUsageAndOpenNoWindow)
{
    testutil::TempDir home;
    XWatch display;
    ASSERT_TRUE(display.ok());
    display.Mapped();
    for (const char* args : {"--help", "-x", "230101", "-p"}) {
        SCOPED_TRACE(args);
        std::string out;
        const int rc = testutil::Run(Env(home.path()) + Program() + " " + args + " 2>&1 >/dev/null", &out);
        EXPECT_NE(rc, 0);
        EXPECT_NE(out.find("Usage: KavelSdView [-p <str>]"), std::string::npos) << out;
        EXPECT_NE(out.find("path of configFile"), std::string::npos) << out;
        EXPECT_EQ(display.Mapped(), 0);
    }
    EXPECT_FALSE(fs::exists(home.file("KavelSD_Export")));
}

TEST(KavelSdViewProgram, StartsInItsFoldersAndEndsWhenClosed)
{
    testutil::TempDir home;
    EXPECT_EQ(RunAndClose("", home.path()), 0);
    EXPECT_TRUE(fs::is_directory(home.file("KavelSD_Export/cfgLocale")));
    EXPECT_TRUE(fs::is_directory(home.file("sdexcelCfg")));

    const std::string dir = home.file("given");
    EXPECT_EQ(RunAndClose("-p " + testutil::ShellQuote(dir), home.path()), 0);
    EXPECT_TRUE(fs::is_directory(dir + "/cfgLocale"));
    EXPECT_FALSE(fs::exists(dir + "/sdexcelCfg")) << "the format sets stay in the data folder";
    EXPECT_EQ(RunAndClose("--path=" + testutil::ShellQuote(dir), home.path()), 0);
}

TEST(KavelSdViewProgram, StartsInChineseWithoutTheSystemLocale)
{
    testutil::TempDir home;
    const std::string dir = home.file("given");
    fs::create_directories(dir + "/cfgLocale");
    fs::create_directories(home.file("no-locales"));
    ASSERT_TRUE(
        testutil::WriteFile(dir + "/cfgLocale/KavelSD_Export.lng", "Language=简体中文(Chinese Simplified)\n"));
    // LOCPATH names a folder without locales: the C library has no Chinese one. A
    // message box before the window would keep it from appearing (the time limit
    // then ends the program).
    const guitest::ProgramRun run = guitest::RunUntilWindowThenClose(
        Env(home.path()) + "LOCPATH=" + testutil::ShellQuote(home.file("no-locales")) + " timeout -k 5 180 " +
            Program() + " -p " + testutil::ShellQuote(dir) + " 2>&1 >/dev/null",
        "SD数据文件查看");
    ASSERT_TRUE(run.windowShown);
    EXPECT_EQ(run.exitStatus, 0);
    const std::string& out = run.output;
    // The missing locale is one line on standard error.
    int lines = 0;
    for (size_t at = out.find("区域设置"); at != std::string::npos; at = out.find("区域设置", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1) << out;
}

// The toolkit's own texts are in Chinese as well: without a Chinese locale in
// the system through C.UTF-8 and the toolkit's Chinese catalogue, with one
// (compiled into the folder LOCPATH names, while the environment names another
// locale) through that locale, and then there is no note of a missing locale.
TEST(KavelSdViewProgram, TheToolkitTakesChineseWithAndWithoutTheSystemLocale)
{
    const bool toolkitChinese = fs::exists("/usr/share/locale/zh_CN/LC_MESSAGES/gtk30.mo");
    const std::string compiled = testutil::ChineseLocaleFolder();
    testutil::TempDir home;
    const std::string dir = home.file("given");
    fs::create_directories(dir + "/cfgLocale");
    fs::create_directories(home.file("no-locales"));
    ASSERT_TRUE(
        testutil::WriteFile(dir + "/cfgLocale/KavelSD_Export.lng", "Language=简体中文(Chinese Simplified)\n"));
    struct Case {
        std::string locales;
        const char* lang;
        int notes;
    };
    std::vector<Case> cases {{home.file("no-locales"), "zh_CN.UTF-8", 1}};
    if (!compiled.empty())
        cases.push_back({compiled, "C.UTF-8", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locales);
        const std::string toolkitCatalogue = "/zh_CN/LC_MESSAGES/gtk30.mo";
        std::string maps;
        const guitest::ProgramRun run = guitest::RunMappedUntilWindowThenClose(
            Env(home.path()) + "LOCPATH=" + testutil::ShellQuote(c.locales) + " LANG=" + c.lang + " timeout -k 5 180",
            Program() + " -p " + testutil::ShellQuote(dir), "2>&1 >/dev/null", "SD数据文件查看",
            [&](const std::string& m) { return !toolkitChinese || m.find(toolkitCatalogue) != std::string::npos; },
            maps);
        ASSERT_TRUE(run.windowShown);
        EXPECT_EQ(run.exitStatus, 0);
        if (toolkitChinese) {
            EXPECT_NE(maps.find(toolkitCatalogue), std::string::npos) << maps;
        }
        EXPECT_EQ(maps.find(c.locales + "/zh_CN.UTF-8/LC_CTYPE") != std::string::npos, c.notes == 0) << maps;
        int lines = 0;
        const std::string note = "区域设置";
        for (size_t at = run.output.find(note); at != std::string::npos; at = run.output.find(note, at + 1))
            ++lines;
        EXPECT_EQ(lines, c.notes) << run.output;
    }
    if (compiled.empty())
        GTEST_SKIP() << "localedef could not compile zh_CN.UTF-8: only the run without the locale was made";
}
