// Both programs choose their display before GTK starts, beside a Wayland
// compositor (weston's headless backend): with an X server that cannot serve (a
// socket whose listen queue is full, a server that takes the connection and never
// answers, an Xvfb that refuses the client), each runs on Wayland within seconds:
// its window is on weston. With a working X server it runs on X11: its window is on
// the X server and not on weston.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/common/ShellHome.h"
#include "tests/common/TestUtil.h"
#include "tests/common/XServers.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ProgramWindows.h"
#include "tests/common/gui/WaylandCompositor.h"

extern char** environ;

namespace {

struct ChoiceProgram {
    const char* name;
    const char* title;  // its main window's title
};
const ChoiceProgram kChoicePrograms[] = {{"KavelStudio", "KavelStudio"}, {"KavelSdView", "sdfilefram"}};

enum class XServerKind { FullQueue, Silent, Refusing, Working };

struct DisplayCase {
    XServerKind kind;
    const char* name;
};
const DisplayCase kDisplayCases[] = {{XServerKind::FullQueue, "FullListenQueue"},
                                     {XServerKind::Silent, "NeverAnswers"},
                                     {XServerKind::Refusing, "RefusesTheClient"},
                                     {XServerKind::Working, "Working"}};

// A program started with the test's environment changed by `set` (name to value;
// an empty value unsets), its output into the file `log`; ended by force with the
// object.
class ChoiceChild
{
public:
    ChoiceChild(const std::string& path, const std::map<std::string, std::string>& set, const std::string& log)
    {
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!set.count(entry.substr(0, entry.find('='))))
                entries.push_back(entry);
        }
        for (const auto& [name, value] : set)
            if (!value.empty())
                entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : entries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = path;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChoiceChild()
    {
        if (pid_ > 0 && Running()) {
            kill(pid_, SIGKILL);
            int status;
            waitpid(pid_, &status, 0);
        }
    }
    ChoiceChild(const ChoiceChild&) = delete;
    ChoiceChild& operator=(const ChoiceChild&) = delete;

    pid_t pid() const { return pid_; }
    bool Running()
    {
        if (pid_ <= 0 || ended_)
            return false;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            return false;
        }
        return true;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Waits (up to a minute: a start that hangs never gets there) until `state` holds or
// the program has ended.
template <typename State> bool WaitWhileRunning(ChoiceChild& child, State state)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        if (state())
            return true;
        if (!child.Running())
            return state();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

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
    guitest::WaylandCompositor weston("--debug --use-pixman --width=1600 --height=1200");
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
        ASSERT_EQ(testutil::Run("xauth -q -f " + testutil::ShellQuote(dir.file("server")) +
                                " add :0 MIT-MAGIC-COOKIE-1 0123456789abcdef0123456789abcdef 2>/dev/null"),
                  0);
        ASSERT_TRUE(xvfb.Start({"-auth", dir.file("server")}));
        ASSERT_EQ(testutil::Run("xauth -q -f " + testutil::ShellQuote(dir.file("client")) + " add " + xvfb.display() +
                                " MIT-MAGIC-COOKIE-1 fedcba9876543210fedcba9876543210 2>/dev/null"),
                  0);
        set["DISPLAY"] = xvfb.display();
        set["XAUTHORITY"] = dir.file("client");
        break;
    }
    case XServerKind::Working:
        ASSERT_FALSE(testDisplay.empty());
        set["DISPLAY"] = testDisplay;
        break;
    }

    guitest::XWatch x;
    ASSERT_TRUE(x.ok());
    ChoiceChild child(testutil::BuildDir() + "/bin/" + program.name, set, dir.file("output"));
    ASSERT_GT(child.pid(), 0);
    auto output = [&] {
        std::string text;
        testutil::ReadFile(dir.file("output"), text);
        return "\nThe program's output:\n" + text;
    };
    const std::string shot = guitest::ScreenshotDir() + "/display-choice-" + program.name + "-" + display.name + ".png";
    if (display.kind == XServerKind::Working) {
        const bool onX = WaitWhileRunning(child, [&] { return x.Find(program.title) != 0; });
        ASSERT_TRUE(onX) << "no window on the X server" << (child.Running() ? "" : "; the program ended") << output();
        EXPECT_FALSE(weston.ShowsTopLevelOf(child.pid())) << weston.SceneGraph();
        return;
    }
    const bool onWayland =
        WaitWhileRunning(child, [&] { return weston.ShowsTopLevelOf(child.pid(), program.title); });
    ASSERT_TRUE(onWayland) << "no window on weston" << (child.Running() ? "" : "; the program ended") << "\n"
                           << weston.SceneGraph() << output();
    EXPECT_TRUE(child.Running());
    EXPECT_EQ(x.Find(program.title), 0u) << "nothing on the test's own X server";
    EXPECT_TRUE(weston.Screenshot(shot)) << shot;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DisplayChoice,
                         ::testing::Combine(::testing::ValuesIn(kChoicePrograms), ::testing::ValuesIn(kDisplayCases)),
                         [](const ::testing::TestParamInfo<DisplayChoice::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
