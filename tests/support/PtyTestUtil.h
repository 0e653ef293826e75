// Pseudo-terminal pairs made by socat, and background processes holding a port open.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/common/TestUtil.h"

extern char** environ;

namespace ptytest {

// One shell command run in the background; ended (SIGTERM) and reaped by Stop or the destructor.
class Background
{
public:
    Background() = default;
    ~Background() { Stop(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool Start(const std::string& command)
    {
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        return posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
    }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int st;
        waitpid(pid_, &st, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Waits up to `ms` for `test` to become true.
template <class F> bool WaitFor(F test, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!test()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string RealPath(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// A pair of connected pseudo-terminals; `linkA`/`linkB` are symlinks to their slave ends.
struct SocatPair
{
    testutil::TempDir dir;
    Background socat;
    std::string linkA, linkB;  // symlinks made by socat
    std::string a, b;          // /dev/pts/N behind them

    bool Start()
    {
        linkA = dir.file("a");
        linkB = dir.file("b");
        if (!socat.Start("exec socat pty,raw,echo=0,link=" + testutil::ShellQuote(linkA) +
                         " pty,raw,echo=0,link=" + testutil::ShellQuote(linkB) + " 2>/dev/null"))
            return false;
        if (!WaitFor([&] { return Exists(linkA) && Exists(linkB); }))
            return false;
        a = RealPath(linkA);
        b = RealPath(linkB);
        return !a.empty() && !b.empty();
    }
};

// How a holder keeps a port open.
enum class Hold { Plain, PySerialExclusive };

// Starts a process that holds `path` open; returns once it has the port.
inline bool HoldPort(Background& proc, const std::string& path, Hold how, const std::string& readyFile)
{
    const std::string q = testutil::ShellQuote(path), r = testutil::ShellQuote(readyFile);
    std::string cmd;
    if (how == Hold::Plain) {
        cmd = "exec 3<>" + q + " && echo ready > " + r + " && exec sleep 60";
    } else {
        cmd = "exec " + testutil::ShellQuote(testutil::Python()) +
              " -c 'import serial, sys, time\n"
              "s = serial.Serial(sys.argv[1], exclusive=True)\n"
              "open(sys.argv[2], \"w\").write(\"ready\")\n"
              "time.sleep(60)' " + q + " " + r;
    }
    if (!proc.Start(cmd))
        return false;
    return WaitFor([&] {
        std::string s;
        return testutil::ReadFile(readyFile, s) && s.find("ready") != std::string::npos;
    });
}

} // namespace ptytest
