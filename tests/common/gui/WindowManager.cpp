#include "tests/common/gui/WindowManager.h"

#include <chrono>

#include "tests/common/gui/ProgramWindows.h"

namespace guitest {

namespace {

// The window a window's _NET_SUPPORTING_WM_CHECK names; 0 without one (or
// when the window is gone).
Window SupportingCheck(::Display* d, Window w)
{
    const std::vector<unsigned long> named = WindowItems(d, w, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return named.size() == 1 ? Window(named.front()) : 0;
}

int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

} // namespace

bool WindowManagerRuns()
{
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    // The root keeps the property of a manager that has ended; its check window,
    // which names itself, goes with the manager.
    const auto previous = XSetErrorHandler(IgnoreXError);
    const Window check = SupportingCheck(d, DefaultRootWindow(d));
    const bool found = check != 0 && SupportingCheck(d, check) == check;
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return found;
}

bool WindowManager::Start()
{
    if (openbox_.Started())
        return WindowManagerRuns();
    return openbox_.Start("exec openbox >/dev/null 2>&1") &&
           openbox_.WaitUntilReady(WindowManagerRuns, 60, std::chrono::milliseconds(50));
}

void WindowManager::Stop()
{
    openbox_.Stop();
}

} // namespace guitest
