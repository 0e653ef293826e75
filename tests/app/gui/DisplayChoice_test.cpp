// Both programs choose their display before GTK starts, beside a Wayland
// compositor (weston's headless backend): with an X server that cannot serve (a
// socket whose listen queue is full, a server that takes the connection and never
// answers, an Xvfb that refuses the client), each runs on Wayland within seconds:
// its window is on weston; and so it does where the X server took the choice's
// client but is gone when GTK comes (X11 first, then Wayland). With a working X
// server it runs on X11: its window is on the X server and not on weston.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include "tests/app/common/ShellHome.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestUtil.h"
#include "tests/common/XServers.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ProgramWindows.h"
#include "tests/common/gui/WaylandCompositor.h"

namespace {

struct ChoiceProgram {
    const char* name;
    const char* title;  // its main window's title
};
const ChoiceProgram kChoicePrograms[] = {{"KavelStudio", "KavelStudio"}, {"KavelSdView", "sdfilefram"}};

enum class XServerKind { FullQueue, Silent, Refusing, GoneAfterTheAnswer, Working };

struct DisplayCase {
    XServerKind kind;
    const char* name;
};
const DisplayCase kDisplayCases[] = {{XServerKind::FullQueue, "FullListenQueue"},
                                     {XServerKind::Silent, "NeverAnswers"},
                                     {XServerKind::Refusing, "RefusesTheClient"},
                                     {XServerKind::GoneAfterTheAnswer, "GoneAfterItAnswered"},
                                     {XServerKind::Working, "Working"}};

void PrintTo(const ChoiceProgram& program, std::ostream* os)
{
    *os << program.name;
}
void PrintTo(const DisplayCase& display, std::ostream* os)
{
    *os << display.name;
}

class DisplayChoice : public ::testing::TestWithParam<std::tuple<ChoiceProgram, DisplayCase>>
{
};

} // namespace

TEST_P(DisplayChoice, RunsWhereTheDisplayCanServe)
{
    const ChoiceProgram& program = std::get<0>(GetParam());
    const DisplayCase& display = std::get<1>(GetParam());
    const std::string testDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    // Wide enough for the programs' least sizes; drawn, for a screenshot.
    guitest::WaylandCompositor weston(guitest::WaylandOutput{1600, 1200, true});
    ASSERT_TRUE(weston.Start()) << weston.Log();
    shelltest::ShellHome home;
    std::map<std::string, std::string> set = {{"GDK_BACKEND", ""},
                                              {"ASAN_OPTIONS", "detect_leaks=0"},
                                              {"XDG_RUNTIME_DIR", weston.RuntimeDir()},
                                              {"WAYLAND_DISPLAY", weston.SocketName()}};

    testutil::TempDir dir;
    xtest::FakeXServer fake;
    xtest::Xvfb xvfb;
    switch (display.kind) {
    case XServerKind::FullQueue:
        ASSERT_TRUE(fake.Start(xtest::FakeXServer::Behaviour::FullQueue));
        set["DISPLAY"] = fake.display();
        break;
    case XServerKind::Silent:
        ASSERT_TRUE(fake.Start(xtest::FakeXServer::Behaviour::Silent));
        set["DISPLAY"] = fake.display();
        break;
    case XServerKind::Refusing: {
        // Access control with a cookie the client does not have.
        ASSERT_EQ(xtest::WriteAuthority(dir.file("server"), {":0 0123456789abcdef0123456789abcdef"}), "");
        ASSERT_TRUE(xvfb.Start({"-auth", dir.file("server")}));
        ASSERT_EQ(xtest::WriteAuthority(dir.file("client"), {xvfb.display() + " fedcba9876543210fedcba9876543210"}),
                  "");
        set["DISPLAY"] = xvfb.display();
        set["XAUTHORITY"] = dir.file("client");
        break;
    }
    case XServerKind::GoneAfterTheAnswer:
        // Takes the display choice's client, then ends before GTK opens it: GTK
        // goes on to Wayland.
        ASSERT_TRUE(fake.Start(xtest::FakeXServer::Behaviour::AnswerOnce, 1));
        set["DISPLAY"] = fake.display();
        break;
    case XServerKind::Working:
        ASSERT_FALSE(testDisplay.empty());
        set["DISPLAY"] = testDisplay;
        break;
    }

    guitest::XWatch x;
    ASSERT_TRUE(x.ok());
    testutil::ChildProcess child(testutil::BuildDir() + "/bin/" + program.name, {}, set, dir.file("output"));
    ASSERT_GT(child.pid(), 0);
    const std::string shot = guitest::ScreenshotDir() + "/display-choice-" + program.name + "-" + display.name + ".png";
    if (display.kind == XServerKind::Working) {
        const bool onX = child.WaitWhileRunning([&] { return x.Find(program.title) != 0; });
        ASSERT_TRUE(onX) << "no window on the X server" << (child.Running() ? "" : "; the program ended")
                         << child.Output();
        EXPECT_FALSE(weston.ShowsTopLevelOf(child.pid())) << weston.SceneGraph();
        return;
    }
    const bool onWayland =
        child.WaitWhileRunning([&] { return weston.ShowsTopLevelOf(child.pid(), program.title); });
    ASSERT_TRUE(onWayland) << "no window on weston" << (child.Running() ? "" : "; the program ended") << "\n"
                           << weston.SceneGraph() << child.Output();
    EXPECT_TRUE(child.Running());
    EXPECT_EQ(x.Find(program.title), 0u) << "nothing on the test's own X server";
    EXPECT_TRUE(weston.Screenshot(shot)) << shot;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DisplayChoice,
                         ::testing::Combine(::testing::ValuesIn(kChoicePrograms), ::testing::ValuesIn(kDisplayCases)),
                         [](const ::testing::TestParamInfo<DisplayChoice::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
