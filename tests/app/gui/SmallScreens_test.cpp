// KavelStudio on screens narrower than its status bar's fields: maximised by a
// window manager on a small X screen, its window lies inside the screen; on a
// small Wayland output it starts and runs.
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

class KavelStudioOnXScreen : public ::testing::TestWithParam<const char*>
{
};

class KavelStudioOnWaylandOutput : public ::testing::TestWithParam<wxSize>
{
};

} // namespace

// Each case runs the test below on a display of its own of that size.
TEST_P(KavelStudioOnXScreen, LiesInsideTheScreenWithAWindowManager)
{
    std::string out;
    const std::string screen = GetParam();
    const int rc = guitest::RunSelfOnScreen(screen + "x24", "KavelStudioOnSmallScreens.LiesInsideTheScreenItIsOn",
                                            "KAVEL_TEST_SMALL_SCREEN=" + screen, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(KavelStudioOnSmallScreens, KavelStudioOnXScreen, ::testing::Values("1024x768", "800x600"),
                         [](const auto& info) { return std::string("Screen") + info.param; });

// Run by the cases above on their display; skipped on its own.
TEST(KavelStudioOnSmallScreens, LiesInsideTheScreenItIsOn)
{
    const char* screen = std::getenv("KAVEL_TEST_SMALL_SCREEN");
    if (!screen)
        GTEST_SKIP() << "run by KavelStudioOnXScreen on a display of a given size";
    shelltest::ShellHome home;
    const guitest::ScreenPlacement placed = guitest::PlaceMaximisedWithWindowManager(
        KavelStudioCommand(home), "KavelStudio", std::string("KavelStudioOn") + screen);
    ASSERT_TRUE(placed.maximised) << placed.errors;
    EXPECT_TRUE(placed.screen.Contains(placed.frame))
        << "the window with its frame is " << Shown(placed.frame) << " on a screen of " << Shown(placed.screen)
        << "; " << placed.screenshot;
    EXPECT_TRUE(placed.frame.Contains(placed.window))
        << "the window is " << Shown(placed.window) << " in a frame of " << Shown(placed.frame) << "; " << placed.screenshot;
    EXPECT_EQ(placed.frame, placed.workArea)
        << Shown(placed.frame) << " in a work area of " << Shown(placed.workArea) << "; " << placed.screenshot;
    EXPECT_EQ(placed.exitStatus, 0) << placed.errors;
}

TEST_P(KavelStudioOnWaylandOutput, StartsAndRuns)
{
    const wxSize output = GetParam();
    shelltest::ShellHome home;
    const guitest::WaylandRun run =
        guitest::RunOnWaylandOutput(KavelStudioCommand(home), "KavelStudio", output.x, output.y,
                                    "KavelStudioOnWayland" + std::to_string(output.x) + "x" + std::to_string(output.y));
    ASSERT_TRUE(run.compositor) << run.compositorLog;
    EXPECT_TRUE(run.shown) << "the window is " << Shown(run.window) << "\n" << run.errors << run.compositorLog;
    EXPECT_TRUE(run.runningWhenShown) << run.errors;
    // SIGTERM ends it as a session's end does.
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Protocol error"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(KavelStudioOnSmallScreens, KavelStudioOnWaylandOutput,
                         ::testing::Values(wxSize(1024, 640), wxSize(800, 600)), [](const auto& info) {
                             return "Output" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
