// A program the test runs on the test display: started by a shell command on a
// thread of its own, its window waited for, then closed as a window manager's
// close button does, and its end awaited.
#pragma once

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

} // namespace guitest
