#include "tests/common/gui/WindowManager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/common/gui/ProgramWindows.h"

extern char** environ;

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
    if (pid_ > 0)
        return WindowManagerRuns();
    const char* argv[] = {"/bin/sh", "-c", "exec openbox >/dev/null 2>&1", nullptr};
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        pid_ = -1;
        return false;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!WindowManagerRuns()) {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void WindowManager::Stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace guitest
