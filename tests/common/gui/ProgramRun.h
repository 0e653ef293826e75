// A program the test runs on the test display: started by a shell command on a
// thread of its own, its window waited for, then closed as a window manager's
// close button does, and its end awaited.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/ProgramWindows.h"

namespace guitest {

struct ProgramRun {
    bool windowShown = false;  // false also when the test display could not be opened
    int exitStatus = -1;
    std::string output;        // what the command wrote to its standard output
};

// Runs `command` until a top-level window `window` accepts shows (for at most
// `seconds`), closes that window and waits for the command to end. A command
// whose window may never show bounds its own run (timeout), or the wait for its
// end would not end either.
inline ProgramRun RunUntilWindowThenClose(const std::string& command,
                                          const std::function<bool(const XWatch::TopLevel&)>& window,
                                          int seconds = 120)
{
    ProgramRun result;
    XWatch display;
    if (!display.ok())
        return result;
    std::thread run([&] { result.exitStatus = testutil::Run(command, &result.output); });
    const Window w = display.WaitFor(window, seconds);
    if (w)
        display.Close(w);
    run.join();
    result.windowShown = w != 0;
    return result;
}

// The same for the window of one title (UTF-8).
inline ProgramRun RunUntilWindowThenClose(const std::string& command, const std::string& title, int seconds = 120)
{
    return RunUntilWindowThenClose(command, [&](const XWatch::TopLevel& t) { return t.title == title; }, seconds);
}

// The same for `program` (its path and arguments) started by the shell command
// `prefix` (environment settings and a bounding `timeout`) and followed by
// `suffix` (redirections); `maps` gets the program's memory map
// (/proc/<pid>/maps, the files it has mapped) once its window is there and
// `ready` accepts the map, or 30 s after the window came.
inline ProgramRun RunMappedUntilWindowThenClose(const std::string& prefix, const std::string& program,
                                                const std::string& suffix, const std::string& title,
                                                const std::function<bool(const std::string&)>& ready,
                                                std::string& maps)
{
    const testutil::TempDir dir;
    const std::string pidFile = dir.file("pid");
    const std::string inner = "echo $$ > " + testutil::ShellQuote(pidFile) + "; exec " + program;
    std::chrono::steady_clock::time_point came {};
    return RunUntilWindowThenClose(
        prefix + " sh -c " + testutil::ShellQuote(inner) + " " + suffix,
        [&](const XWatch::TopLevel& t) {
            if (t.title != title)
                return false;
            const auto now = std::chrono::steady_clock::now();
            if (came == std::chrono::steady_clock::time_point {})
                came = now;
            std::string pid;
            if (!testutil::ReadFile(pidFile, pid))
                return false;
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
                pid.pop_back();
            testutil::ReadFile("/proc/" + pid + "/maps", maps);
            return ready(maps) || now - came > std::chrono::seconds(30);
        });
}

} // namespace guitest
