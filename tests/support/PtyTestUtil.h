// Pseudo-terminal pairs made by socat, and background processes holding a port open.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/BackgroundProcess.h"
#include "tests/common/TestUtil.h"

namespace ptytest {

// One shell command run in the background; ended (SIGTERM) and reaped by Stop or the destructor.
using Background = testutil::BackgroundProcess;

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

// Takes `path` (a pseudo-terminal's slave end) from the user the test runs as,
// as a serial port of the group dialout is taken from a desktop user outside that
// group: as root, the node goes to root:dialout 0660 and AsUnprivilegedUser then
// meets the refusal; as another user, the node loses every permission bit.
inline bool DenyPort(const std::string& path)
{
    if (geteuid() != 0)
        return chmod(path.c_str(), 0) == 0;
    const group* dialout = getgrnam("dialout");
    if (!dialout || chown(path.c_str(), 0, dialout->gr_gid) != 0)
        return false;
    return chmod(path.c_str(), 0660) == 0;
}

// For its lifetime the whole process acts as the user nobody (group nogroup, no
// other groups) when it runs as root; else it stays the user it is.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser()
    {
        if (geteuid() != 0)
            return;
        const passwd* nobody = getpwnam("nobody");
        const group* nogroup = getgrnam("nogroup");
        if (!nobody || !nogroup)
            return;
        groups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        groups_.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
        gid_ = getegid();
        switched_ = setgroups(0, nullptr) == 0 && setegid(nogroup->gr_gid) == 0 && seteuid(nobody->pw_uid) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if (!switched_)
            return;
        if (seteuid(0) == 0) {
            (void)setegid(gid_);
            (void)setgroups(groups_.size(), groups_.data());
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    // False when running as root did not make the process another user.
    bool ok() const { return switched_ || geteuid() != 0; }

private:
    bool switched_ = false;
    gid_t gid_ = 0;
    std::vector<gid_t> groups_;
};

} // namespace ptytest
