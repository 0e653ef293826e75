// The environment of both programs in Chinese: the toolkit's variables (LC_ALL,
// LANGUAGE) are in the program's environment without being set while a thread
// runs (a library preloaded into the program starts one as it loads, as WebKit's
// JavaScriptCore does outside the sanitizer builds, and records every change of
// the environment with the number of threads then); and the programs they start
// for the user (the browser for KavelStudio's manual, xdg-open for KavelSdView's)
// get the user's own LANGUAGE back and no LC_ALL or GDK_BACKEND the user did not
// have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/common/ShellHome.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ProgramWindows.h"

namespace fs = std::filesystem;

namespace {

const char* const kChineseName = "简体中文(Chinese Simplified)";

struct ToolkitProgram {
    const char* name;
    const char* title;         // its main window's title in Chinese
    const char* languageFile;  // below the data folder
    const char* manual;        // below the shared data folder
    const char* recorder;      // what starts for the user: "browser" (the desktop's handler), "xdg-open"
};
const ToolkitProgram kToolkitPrograms[] = {
    {"KavelStudio", "KavelStudio", "KavelStudio/cfgLocale/KavelStudio.lng", "help/index.html", "browser"},
    {"KavelSdView", "SD数据文件查看", "KavelSD_Export/cfgLocale/KavelSD_Export.lng",
     "help/Kavel300ExportExcel_manual.pdf", "xdg-open"},
};

void PrintTo(const ToolkitProgram& program, std::ostream* os)
{
    *os << program.name;
}

// A fresh data folder with the language file naming Chinese, and a shared data
// folder that is the build's with the program's manual added; the program in the
// user's environment: LANGUAGE of the user's own, no LC_ALL, no GDK_BACKEND.
class ProgramEnvironment : public ::testing::TestWithParam<ToolkitProgram>
{
protected:
    void SetUp() override
    {
        const ToolkitProgram& program = GetParam();
        home.Write(home.data() + "/" + program.languageFile, std::string("Language=") + kChineseName + "\n");
        const fs::path built = testutil::BuildDir() + "/share/kavelstudio";
        const fs::path shared = home.path() + "/share";
        fs::create_directories(shared / "help");
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "help")
                fs::create_directory_symlink(entry.path(), shared / entry.path().filename());
        if (fs::is_directory(built / "help"))
            for (const auto& entry : fs::directory_iterator(built / "help"))
                fs::create_symlink(entry.path(), shared / "help" / entry.path().filename());
        testutil::WriteFile((shared / program.manual).string(), "<html><body>manual</body></html>\n");
        set = {{"KAVEL_SHARE", shared.string()},
               {"LANGUAGE", "de_DE:de"},
               {"LC_ALL", ""},
               {"GDK_BACKEND", ""},
               {"GDK_CORE_DEVICE_EVENTS", "1"},
               {"ASAN_OPTIONS", "detect_leaks=0"},
               {"XDG_DATA_HOME", home.path() + "/home/.local/share"}};
    }

    std::string ProgramPath() const { return testutil::BuildDir() + "/bin/" + GetParam().name; }
    std::string Log() const { return home.path() + "/output"; }

    shelltest::ShellHome home;
    std::map<std::string, std::string> set;
};

// The environment a recorder wrote, by name (none when it never ran).
std::map<std::string, std::string> RecordedEnvironment(const std::string& file)
{
    std::string text;
    testutil::ReadFile(file, text);
    return testutil::KeyValueLines(text);
}

} // namespace

TEST_P(ProgramEnvironment, IsSetBeforeAnyThreadRuns)
{
    const ToolkitProgram& program = GetParam();
    const std::string watch = home.path() + "/environment-changes";
    set["LD_PRELOAD"] = testutil::BuildDir() + "/testlib/libkavel_environment_watch.so";
    set["KAVEL_ENVIRONMENT_WATCH"] = watch;
    // The library is not built for the sanitizers, and comes first.
    set["ASAN_OPTIONS"] = "detect_leaks=0:verify_asan_link_order=0";
    guitest::XWatch display;
    ASSERT_TRUE(display.ok());
    testutil::ChildProcess child(ProgramPath(), {}, set, Log());
    ASSERT_TRUE(child.WaitWhileRunning([&] { return display.Find(program.title) != 0; })) << child.Output();

    const std::map<std::string, std::string> env = child.Environment();
    ASSERT_TRUE(env.count("LANGUAGE"));
    EXPECT_EQ(env.at("LANGUAGE"), "zh_CN") << "the toolkit's catalogue";
    EXPECT_TRUE(env.count("LC_ALL")) << "the toolkit's locale";
    std::string changes;
    ASSERT_TRUE(testutil::ReadFile(watch, changes)) << child.Output();
    std::istringstream lines(changes);
    bool threadsRan = false;
    for (std::string call, name; lines >> call >> name;) {
        int threads = 0;
        lines >> threads;
        threadsRan = threadsRan || threads > 1;
        if (name == "LC_ALL" || name == "LANGUAGE" || name == "GDK_BACKEND")
            EXPECT_EQ(threads, 1) << call << " " << name << " while other threads ran\n" << changes;
    }
    EXPECT_TRUE(threadsRan) << "the library's thread runs when the program changes its environment\n" << changes;
}

TEST_P(ProgramEnvironment, ProgramsStartedForTheUserGetTheUsersOwn)
{
    const ToolkitProgram& program = GetParam();
    // What starts for the user writes its environment: xdg-open first on PATH, and
    // the desktop's handler of web pages.
    const std::string bin = home.path() + "/bin";
    fs::create_directories(bin);
    for (const char* recorder : {"xdg-open", "browser"})
        ASSERT_TRUE(testutil::WriteEnvironmentRecorder(bin + "/" + recorder, home.path() + "/" + recorder + ".env"));
    const std::string applications = home.path() + "/home/.local/share/applications";
    fs::create_directories(applications);
    ASSERT_TRUE(testutil::WriteFile(applications + "/kavel-test-browser.desktop",
                                    "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + bin +
                                        "/browser %u\nMimeType=text/html;x-scheme-handler/http;\n"));
    ASSERT_TRUE(testutil::WriteFile(home.path() + "/home/.config/mimeapps.list",
                                    "[Default Applications]\ntext/html=kavel-test-browser.desktop\n"));
    set["PATH"] = bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");

    guitest::XWatch display;
    ASSERT_TRUE(display.ok());
    testutil::ChildProcess child(ProgramPath(), {}, set, Log());
    Window main = 0;
    ASSERT_TRUE(child.WaitWhileRunning([&] { return (main = display.Find(program.title)) != 0; })) << child.Output();
    EXPECT_EQ(child.Environment()["LANGUAGE"], "zh_CN");

    // The manual, as a hand asks for it: F1 in KavelStudio; in KavelSdView the
    // menu bar (F10), its last menu (Help) and that menu's first item.
    auto opensWindow = [&](const char* key) {
        std::vector<Window> before;
        for (const guitest::XWatch::TopLevel& t : display.TopLevels())
            before.push_back(t.id);
        display.Key(main, key);
        return display.WaitFor(
                   [&](const guitest::XWatch::TopLevel& t) {
                       return std::find(before.begin(), before.end(), t.id) == before.end();
                   },
                   30) != 0;
    };
    const std::string record = home.path() + "/" + program.recorder + ".env";
    if (std::string(program.name) == "KavelStudio") {
        display.Key(main, "F1");
    } else {
        ASSERT_TRUE(opensWindow("F10"));
        ASSERT_TRUE(opensWindow("Left"));
        display.Key(main, "Down");
        display.Key(main, "Return");
    }
    ASSERT_TRUE(child.WaitWhileRunning([&] { return fs::exists(record); })) << child.Output();

    std::map<std::string, std::string> env = RecordedEnvironment(record);
    EXPECT_EQ(env["LANGUAGE"], "de_DE:de") << "the user's own";
    EXPECT_FALSE(env.count("LC_ALL")) << env["LC_ALL"];
    EXPECT_FALSE(env.count("GDK_BACKEND")) << env["GDK_BACKEND"];
    EXPECT_FALSE(env.count("KAVEL_USER_ENVIRONMENT"));
    EXPECT_EQ(env["KAVEL_SHARE"], set["KAVEL_SHARE"]) << "the rest of the environment as it was";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramEnvironment, ::testing::ValuesIn(kToolkitPrograms),
                         [](const ::testing::TestParamInfo<ToolkitProgram>& info) {
                             return std::string(info.param.name);
                         });
