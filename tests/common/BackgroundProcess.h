// A program the test runs in the background while it needs it (an X server, a
// window manager, a compositor, socat): started by a shell command or by its
// arguments, ended (SIGTERM) and reaped by Stop or the destructor.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testutil {

class BackgroundProcess
{
public:
    BackgroundProcess() = default;
    ~BackgroundProcess() { Stop(); }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // Runs `command` with /bin/sh -c (which execs the program where it says so);
    // false when it could not be started.
    bool Start(const std::string& command)
    {
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        return Spawned(posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ));
    }
    // Runs the program `arguments[0]` (looked up on PATH) with `actions` on its
    // descriptors; false when it could not be started.
    bool StartProgram(std::vector<std::string> arguments, const posix_spawn_file_actions_t* actions = nullptr)
    {
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return Spawned(posix_spawnp(&pid_, argv[0], actions, nullptr, argv.data(), environ));
    }

    // Waits (up to `seconds`, looking every `interval`) until `ready` holds; false
    // when the time passed or the program ended first.
    template <class Ready>
    bool WaitUntilReady(Ready ready, int seconds = 60,
                        std::chrono::milliseconds interval = std::chrono::milliseconds(20))
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!ready()) {
            if (!Running() || std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(interval);
        }
        return true;
    }

    // Started and not ended (one that has ended is reaped).
    bool Running()
    {
        if (pid_ <= 0)
            return false;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    bool Started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    bool Spawned(int error)
    {
        if (error != 0)
            pid_ = -1;
        return error == 0;
    }

    pid_t pid_ = -1;
};

} // namespace testutil
