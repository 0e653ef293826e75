// KavelStudio started as a program on displays of the sizes users have, with
// and without a window manager: its start-up (splash, main frame, panes)
// writes no GTK critical or warning on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/app/common/ShellHome.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/common/gui/WindowManager.h"
// Xlib last: its macros would change the names of the headers above.
#include "tests/common/gui/ProgramWindows.h"

namespace {

struct StartScreen {
    const char* size;  // WIDTHxHEIGHTxDEPTH
    bool windowManager;
};

std::string CaseName(const ::testing::TestParamInfo<StartScreen>& info)
{
    std::string name = info.param.size;
    name = name.substr(0, name.rfind('x'));
    return "Screen" + name + (info.param.windowManager ? "WithWindowManager" : "WithoutWindowManager");
}

std::string SelfPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    self[n] = 0;
    return self;
}

class StartUpOnScreen : public ::testing::TestWithParam<StartScreen>
{
};

} // namespace

// Each case runs the one below on a display of its own of that size.
TEST_P(StartUpOnScreen, NoToolkitMessages)
{
    const StartScreen& screen = GetParam();
    std::string out;
    const int rc = testutil::Run(
        std::string("KAVEL_XVFB_SCREEN=") + screen.size + " KAVEL_TEST_START_SCREEN=" + screen.size +
            (screen.windowManager ? " KAVEL_TEST_WINDOW_MANAGER=openbox" : "") + " " +
            testutil::ShellQuote(testutil::TestsDir() + "/common/gui/run-on-xvfb.sh") + " " +
            testutil::ShellQuote(SelfPath()) + " --gtest_filter=KavelStudioProgram.StartsWithoutToolkitMessages 2>&1",
        &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(KavelStudioProgram, StartUpOnScreen,
                         ::testing::Values(StartScreen{"1600x1000x24", false}, StartScreen{"1600x1000x24", true},
                                           StartScreen{"800x600x24", false}, StartScreen{"800x600x24", true}),
                         CaseName);

// Run by the cases above on their display; skipped on its own.
TEST(KavelStudioProgram, StartsWithoutToolkitMessages)
{
    if (!std::getenv("KAVEL_TEST_START_SCREEN"))
        GTEST_SKIP() << "run by StartUpOnScreen on a display of a given size";
    guitest::XWatch display;
    ASSERT_TRUE(display.ok());
    const bool withManager = std::getenv("KAVEL_TEST_WINDOW_MANAGER") != nullptr;
    shelltest::ShellHome home;
    std::optional<guitest::WindowManager> manager;
    if (withManager) {
        manager.emplace();
        ASSERT_TRUE(manager->Runs()) << "openbox did not start";
    }

    const std::string err = home.path() + "/stderr";
    const std::string programPid = home.path() + "/program.pid";
    int rc = -1;
    std::thread run([&] {
        rc = testutil::Run("echo $$ >" + testutil::ShellQuote(programPid) + "; " + shelltest::KavelStudioEnv(home) +
                           "exec " + shelltest::KavelStudioPath() + " >/dev/null 2>" + testutil::ShellQuote(err));
    });
    auto stop = [](const std::string& pidFile) { testutil::Run("kill \"$(cat " + testutil::ShellQuote(pidFile) + ")\""); };
    // The main frame shows when the splash has gone: the panes are laid out then.
    std::string id;
    // (A search that meets a window going away, the splash's, fails: it is asked again.)
    testutil::Run("for i in $(seq 1200); do id=$(xdotool search --onlyvisible --name '^KavelStudio$' 2>/dev/null | "
                  "head -n 1); [ -n \"$id\" ] && { echo \"$id\"; exit 0; }; sleep 0.1; done; exit 1",
                  &id);
    const Window frame = std::strtoul(id.c_str(), nullptr, 10);
    EXPECT_NE(frame, 0u) << "no main window";
    if (frame)
        display.Close(frame);
    else
        stop(programPid);
    run.join();
    EXPECT_EQ(rc, 0);
    manager.reset();

    std::string text;
    ASSERT_TRUE(testutil::ReadFile(err, text));
    const std::vector<std::string> messages = guitest::GtkMessageLines(text);
    EXPECT_TRUE(messages.empty()) << text;
}
