// A window manager (openbox) on the test display, for tests of what the
// programs' windows do on a desktop that places, maximises and decorates
// them: ended with the object.
#pragma once

#include "tests/common/BackgroundProcess.h"

namespace guitest {

class WindowManager
{
public:
    WindowManager() = default;
    ~WindowManager() { Stop(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts openbox and waits (up to a minute) until it has announced itself
    // on the display's root; false when it does not.
    bool Start();
    void Stop();

private:
    testutil::BackgroundProcess openbox_;
};

// True once a window manager has announced itself on the display's root.
bool WindowManagerRuns();

} // namespace guitest
