// KavelStudio on screens narrower than its status bar's fields: maximised by a
// window manager on a 1024 x 768 X server, its window lies inside the screen;
// on a 1024 x 640 Wayland output it starts and runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/common/ShellHome.h"
#include "tests/common/gui/SmallScreens.h"

namespace {

std::string KavelStudioCommand(const shelltest::ShellHome& home)
{
    return shelltest::KavelStudioEnv(home) + shelltest::KavelStudioPath();
}

std::string Shown(const wxRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

} // namespace

TEST(KavelStudioOnSmallScreens, LiesInsideA1024x768ScreenWithAWindowManager)
{
    std::string out;
    const int rc = guitest::RunSelfOnScreen("1024x768x24", "KavelStudioOnSmallScreens.LiesInsideTheScreenItIsOn",
                                            "KAVEL_TEST_SMALL_SCREEN=1", out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

// Run by the case above on its display; skipped on its own.
TEST(KavelStudioOnSmallScreens, LiesInsideTheScreenItIsOn)
{
    if (!std::getenv("KAVEL_TEST_SMALL_SCREEN"))
        GTEST_SKIP() << "run by LiesInsideA1024x768ScreenWithAWindowManager on a display of that size";
    shelltest::ShellHome home;
    const guitest::ScreenPlacement placed =
        guitest::PlaceMaximisedWithWindowManager(KavelStudioCommand(home), "KavelStudio", "KavelStudioOn1024x768");
    ASSERT_TRUE(placed.maximised) << placed.errors;
    EXPECT_TRUE(placed.screen.Contains(placed.frame))
        << "the window with its frame is " << Shown(placed.frame) << " on a screen of " << Shown(placed.screen)
        << "; " << placed.screenshot;
    EXPECT_EQ(placed.frame, placed.workArea) << placed.screenshot;
    EXPECT_EQ(placed.exitStatus, 0) << placed.errors;
}

TEST(KavelStudioOnSmallScreens, StartsAndRunsOnA1024x640WaylandOutput)
{
    shelltest::ShellHome home;
    const guitest::WaylandRun run =
        guitest::RunOnWaylandOutput(KavelStudioCommand(home), "KavelStudio", 1024, 640, "KavelStudioOnWayland1024x640");
    ASSERT_TRUE(run.compositor) << run.compositorLog;
    EXPECT_TRUE(run.shown) << "the window is " << Shown(run.window) << "\n" << run.errors << run.compositorLog;
    EXPECT_TRUE(run.runningWhenShown) << run.errors;
    // SIGTERM ends it as a session's end does.
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Protocol error"), std::string::npos) << run.errors;
}
