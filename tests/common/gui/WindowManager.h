// A window manager (openbox) on the test display for as long as it lives.
#pragma once

#include <sys/types.h>

namespace guitest {

class WindowManager
{
public:
    // Starts openbox and waits until it has announced itself on the
    // display's root window (bounded against a hang).
    WindowManager();
    // Stops it and waits for its end.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Started and announced.
    bool Runs() const { return runs_; }
    // A window manager has announced itself on the display's root window.
    static bool Announced();

private:
    pid_t pid_ = -1;
    bool runs_ = false;
};

} // namespace guitest
