// The end of the session: the process asked to end (SIGTERM, SIGHUP), the
// system about to shut down (as the login manager announces it, with a
// shut-down delay held while there is something to write), and a log-out that
// the desktop asks the user about first while something is not saved (the
// desktop portal's log-out inhibitor). Handlers run on the GUI thread and do
// not destroy the watch. Without a bus, login manager or portal that part does
// nothing, and one diagnostic line says why. Once the watch is gone, SIGTERM
// and SIGHUP have their default action again.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class SessionEndWatch
{
public:
    struct Handlers {
        // The process is asked to end. `nested`: the request came while a
        // nested event loop (a modal dialog) runs, which the handler cannot leave.
        std::function<void(bool nested)> terminate;
        // The system shuts down: what must be written is written now (the
        // process is ended soon after); the shut-down delay goes after it.
        std::function<void()> shuttingDown;
        // A shut-down announced before was called off.
        std::function<void()> shutdownCancelled;
    };
    // `who`: the program's name, as the system lists the delay. One watch at a
    // time takes the signals; one kept before it (SessionEnd_KeepSignals)
    // reaches it from the event loop.
    SessionEndWatch(const wxString& who, Handlers handlers);
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // The shut-down delay wanted or not, with the reason the system lists;
    // while the system is shutting down, one wanted again is taken only if the
    // shut-down is called off.
    void HoldShutdownDelay(bool hold, const wxString& why);
    // The log-out inhibitor wanted or not, with the reason the desktop shows.
    void HoldLogout(bool hold, const wxString& reason);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// From here until a SessionEndWatch takes them, SIGTERM and SIGHUP do not end
// the process: the first that comes is kept for the next watch. A program
// calls it before its first window, so that a request during its start is
// answered once it can end cleanly.
void SessionEnd_KeepSignals();
