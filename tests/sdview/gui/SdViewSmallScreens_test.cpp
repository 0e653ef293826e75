// KavelSdView on screens narrower than its controls: maximised by a window
// manager on a small X screen, its window lies inside the screen; on a small
// Wayland output it starts and runs.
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

class KavelSdViewOnXScreen : public ::testing::TestWithParam<const char*>
{
};

class KavelSdViewOnWaylandOutput : public ::testing::TestWithParam<wxSize>
{
};

} // namespace

// Each case runs the test below on a display of its own of that size.
TEST_P(KavelSdViewOnXScreen, LiesInsideTheScreenWithAWindowManager)
{
    std::string out;
    const std::string screen = GetParam();
    const int rc = guitest::RunSelfOnScreen(screen + "x24", "KavelSdViewOnSmallScreens.LiesInsideTheScreenItIsOn",
                                            "KAVEL_TEST_SMALL_SCREEN=" + screen, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(KavelSdViewOnSmallScreens, KavelSdViewOnXScreen, ::testing::Values("1024x768", "800x600"),
                         [](const auto& info) { return std::string("Screen") + info.param; });

// Run by the cases above on their display; skipped on its own.
TEST(KavelSdViewOnSmallScreens, LiesInsideTheScreenItIsOn)
{
    const char* screen = std::getenv("KAVEL_TEST_SMALL_SCREEN");
    if (!screen)
        GTEST_SKIP() << "run by KavelSdViewOnXScreen on a display of a given size";
    testutil::TempDir home;
    const guitest::ScreenPlacement placed = guitest::PlaceMaximisedWithWindowManager(
        SdViewCommand(home), "sdfilefram", std::string("KavelSdViewOn") + screen);
    ASSERT_TRUE(placed.maximised) << placed.errors;
    EXPECT_TRUE(placed.screen.Contains(placed.frame))
        << "the window with its frame is " << Placed(placed.frame) << " on a screen of " << Placed(placed.screen)
        << "; " << placed.screenshot;
    EXPECT_TRUE(placed.frame.Contains(placed.window))
        << "the window is " << Placed(placed.window) << " in a frame of " << Placed(placed.frame) << "; " << placed.screenshot;
    EXPECT_EQ(placed.frame, placed.workArea)
        << Placed(placed.frame) << " in a work area of " << Placed(placed.workArea) << "; " << placed.screenshot;
    EXPECT_EQ(placed.exitStatus, 0) << placed.errors;
}

TEST_P(KavelSdViewOnWaylandOutput, StartsAndRuns)
{
    const wxSize output = GetParam();
    testutil::TempDir home;
    const guitest::WaylandRun run =
        guitest::RunOnWaylandOutput(SdViewCommand(home), "sdfilefram", output.x, output.y,
                                    "KavelSdViewOnWayland" + std::to_string(output.x) + "x" + std::to_string(output.y));
    ASSERT_TRUE(run.compositor) << run.compositorLog;
    EXPECT_TRUE(run.shown) << "the window is " << Placed(run.window) << "\n" << run.errors << run.compositorLog;
    EXPECT_TRUE(run.runningWhenShown) << run.errors;
    // The viewer leaves SIGTERM to its default: it ends by the signal.
    EXPECT_EQ(run.exitStatus, -1) << run.errors;
    EXPECT_EQ(run.errors.find("Protocol error"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(KavelSdViewOnSmallScreens, KavelSdViewOnWaylandOutput,
                         ::testing::Values(wxSize(1024, 640), wxSize(800, 600)), [](const auto& info) {
                             return "Output" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
