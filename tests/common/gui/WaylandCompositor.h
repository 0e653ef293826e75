// A Wayland compositor of the test's own (weston's headless backend), for tests of
// what the programs do on a Wayland desktop (one that also has an X server, or a
// small output): its socket in a runtime folder of its own, ended with the object.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "tests/common/BackgroundProcess.h"
#include "tests/common/TestUtil.h"

namespace guitest {

// The compositor's one output, and whether weston's debug clients may ask it
// (its screenshots then show what the clients drew).
struct WaylandOutput {
    int width = 1024;
    int height = 640;
    bool debugClients = false;
};

class WaylandCompositor
{
public:
    WaylandCompositor() = default;
    explicit WaylandCompositor(const WaylandOutput& output) : output_(output) {}
    ~WaylandCompositor() { Stop(); }
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    // Starts weston and waits (up to a minute) for its socket; false when it does not come.
    bool Start()
    {
        chmod(runtime_.path().c_str(), 0700);
        const std::string command =
            "XDG_RUNTIME_DIR=" + testutil::ShellQuote(runtime_.path()) +
            " exec weston --backend=headless-backend.so --socket=" + socket_ +
            " --width=" + std::to_string(output_.width) + " --height=" + std::to_string(output_.height) +
            (output_.debugClients ? " --use-pixman --debug" : "") + " --idle-time=0 >" +
            testutil::ShellQuote(runtime_.file("weston.log")) + " 2>&1";
        struct stat st;
        return weston_.Start(command) &&
               weston_.WaitUntilReady([&] { return stat(runtime_.file(socket_).c_str(), &st) == 0; });
    }
    void Stop() { weston_.Stop(); }

    // The environment a client needs, as shell assignments.
    std::string Environment() const
    {
        return "XDG_RUNTIME_DIR=" + testutil::ShellQuote(runtime_.path()) + " WAYLAND_DISPLAY=" + socket_ + " ";
    }
    // Its runtime folder and socket name, for XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
    const std::string& RuntimeDir() const { return runtime_.path(); }
    const std::string& SocketName() const { return socket_; }
    // What weston said, for a failure's message.
    std::string Log() const
    {
        std::string text;
        testutil::ReadFile(runtime_.file("weston.log"), text);
        return text;
    }

    // What weston's debug protocol tells of its scene: outputs, layers and their
    // views ("top-level window 'title' of app, PID n"); "" without --debug.
    std::string SceneGraph() const
    {
        std::string out;
        testutil::Run("env " + Environment() + "timeout 30 weston-debug scene-graph 2>/dev/null", &out);
        return out;
    }
    // Whether the scene shows a top-level window of the process `pid`, of the title
    // `title` when one is given.
    bool ShowsTopLevelOf(pid_t pid, const std::string& title = "") const
    {
        const std::string graph = SceneGraph();
        const std::string mark = "(role xdg_toplevel, PID " + std::to_string(pid) + ",";
        for (size_t at = graph.find(mark); at != std::string::npos; at = graph.find(mark, at + 1)) {
            const std::string line = graph.substr(at, graph.find('\n', at) - at);
            if (title.empty() || line.find("top-level window '" + title + "'") != std::string::npos)
                return true;
        }
        return false;
    }
    // Saves the screen as a PNG at `path` (needs --debug and --use-pixman).
    bool Screenshot(const std::string& path) const
    {
        const testutil::TempDir dir;
        if (testutil::Run("cd " + testutil::ShellQuote(dir.path()) + " && env " + Environment() +
                          "timeout 30 weston-screenshooter >/dev/null 2>&1") != 0)
            return false;
        return testutil::Run("mv " + testutil::ShellQuote(dir.path()) + "/wayland-screenshot-*.png " +
                             testutil::ShellQuote(path)) == 0;
    }

private:
    WaylandOutput output_;
    testutil::TempDir runtime_;
    std::string socket_ = "wayland-kavel-test";
    testutil::BackgroundProcess weston_;
};

} // namespace guitest
