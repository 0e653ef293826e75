// KavelSdView on small screens: maximised by a window manager on a 1024 x 768
// X server, its window lies inside the screen; on a 1024 x 640 Wayland output
// it starts and runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/SmallScreens.h"

namespace {

// GTK keeps memory until exit; the program's leaks are not what these tests look at.
std::string SdViewCommand(const testutil::TempDir& home)
{
    return "ASAN_OPTIONS=detect_leaks=0 KAVEL_HOME=" + testutil::ShellQuote(home.path()) + " " +
           testutil::BuildDir() + "/bin/KavelSdView";
}

std::string Placed(const wxRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

} // namespace

TEST(KavelSdViewOnSmallScreens, LiesInsideA1024x768ScreenWithAWindowManager)
{
    std::string out;
    const int rc = guitest::RunSelfOnScreen("1024x768x24", "KavelSdViewOnSmallScreens.LiesInsideTheScreenItIsOn",
                                            "KAVEL_TEST_SMALL_SCREEN=1", out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

// Run by the case above on its display; skipped on its own.
TEST(KavelSdViewOnSmallScreens, LiesInsideTheScreenItIsOn)
{
    if (!std::getenv("KAVEL_TEST_SMALL_SCREEN"))
        GTEST_SKIP() << "run by LiesInsideA1024x768ScreenWithAWindowManager on a display of that size";
    testutil::TempDir home;
    const guitest::ScreenPlacement placed =
        guitest::PlaceMaximisedWithWindowManager(SdViewCommand(home), "sdfilefram", "KavelSdViewOn1024x768");
    ASSERT_TRUE(placed.maximised) << placed.errors;
    EXPECT_TRUE(placed.screen.Contains(placed.frame))
        << "the window with its frame is " << Placed(placed.frame) << " on a screen of " << Placed(placed.screen)
        << "; " << placed.screenshot;
    EXPECT_EQ(placed.frame, placed.workArea) << placed.screenshot;
    EXPECT_EQ(placed.exitStatus, 0) << placed.errors;
}

TEST(KavelSdViewOnSmallScreens, StartsAndRunsOnA1024x640WaylandOutput)
{
    testutil::TempDir home;
    const guitest::WaylandRun run =
        guitest::RunOnWaylandOutput(SdViewCommand(home), "sdfilefram", 1024, 640, "KavelSdViewOnWayland1024x640");
    ASSERT_TRUE(run.compositor) << run.compositorLog;
    EXPECT_TRUE(run.shown) << "the window is " << Placed(run.window) << "\n" << run.errors << run.compositorLog;
    EXPECT_TRUE(run.runningWhenShown) << run.errors;
    // The viewer leaves SIGTERM to its default: it ends by the signal.
    EXPECT_EQ(run.exitStatus, -1) << run.errors;
    EXPECT_EQ(run.errors.find("Protocol error"), std::string::npos) << run.errors;
}
