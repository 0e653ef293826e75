// A Wayland compositor of the test's own (weston's headless backend), for tests of
// what the programs do on a Wayland desktop (one that also has an X server, or a
// small output): its socket in a runtime folder of its own, ended with the object.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/common/TestUtil.h"

extern char** environ;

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
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = -1;
            return false;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        struct stat st;
        while (stat(runtime_.file(socket_).c_str(), &st) != 0) {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // The environment a client needs, as shell assignments.
    std::string Environment() const
    {
        return "XDG_RUNTIME_DIR=" + testutil::ShellQuote(runtime_.path()) + " WAYLAND_DISPLAY=" + socket_ + " ";
    }
    // Saves what the output shows as a png at `path` (a compositor open to
    // debug clients); false when the screenshooter made none.
    bool Screenshot(const std::string& path) const
    {
        const testutil::TempDir dir;
        return testutil::Run("cd " + testutil::ShellQuote(dir.path()) + " && " + Environment() +
                             "weston-screenshooter >/dev/null 2>&1 && mv -f wayland-screenshot-*.png " +
                             testutil::ShellQuote(path)) == 0;
    }

    // weston's account of its scene (outputs, layers, the views of the clients'
    // windows with their titles, programs and places); empty where the
    // compositor is not open to debug clients.
    std::string SceneGraph() const
    {
        std::string graph;
        testutil::Run(Environment() + "timeout 30 weston-debug scene-graph 2>/dev/null", &graph);
        return graph;
    }

    // What weston said, for a failure's message.
    std::string Log() const
    {
        std::string text;
        testutil::ReadFile(runtime_.file("weston.log"), text);
        return text;
    }

private:
    WaylandOutput output_;
    testutil::TempDir runtime_;
    std::string socket_ = "wayland-kavel-test";
    pid_t pid_ = -1;
};

} // namespace guitest
