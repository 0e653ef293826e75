#include "support/platform/SessionEnd.h"

#include <csignal>
#include <utility>

#include <glib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include "support/platform/DbusServices.h"

namespace {

// The portal's flag of a log-out inhibitor.
constexpr unsigned kPortalLogout = 1;

SessionEndWatch::Impl* g_signalledWatch = nullptr;
// A signal that came while they were kept and no watch had them.
int g_keptSignal = 0;

void SessionEndSignalled(int signal);

void SessionEndKept(int signal)
{
    if (!g_keptSignal)
        g_keptSignal = signal;
}

// The handler runs below a loop it cannot leave: a modal dialog's, or any loop
// that runs before the main one does.
bool SessionEndNested()
{
    if (g_main_depth() > 1)
        return true;
    wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return !main || !main->IsRunning();
}

// The application object catches the signal and calls the handler from its
// event loop, not from the signal itself.
void SessionEndCatch(void (*handler)(int))
{
    if (!wxTheApp)
        return;
    for (const int signal : {SIGTERM, SIGHUP})
        wxTheApp->SetSignalHandler(signal, handler);
}

} // namespace

struct SessionEndWatch::Impl {
    Handlers handlers;
    SessionInhibitor shutdownDelay;
    SessionInhibitor logout;
    std::unique_ptr<LoginManagerSignal> prepareForShutdown;
    bool shutdownWanted = false;
    wxString shutdownWhy;
    bool shuttingDown = false;
    bool shutdownNoted = false;

    Impl(const wxString& who, Handlers h)
        : handlers(std::move(h)),
          shutdownDelay(SessionInhibitor::Logind("shutdown", "delay", who,
                                                 [this](const wxString& why) { NoteShutdown(why); })),
          logout(SessionInhibitor::Portal(kPortalLogout, [](const wxString& why) {
              wxLogVerbose("Log-out is not held while work is not saved: %s", why);
          }))
    {
    }

    void NoteShutdown(const wxString& why)
    {
        if (shutdownNoted)
            return;
        shutdownNoted = true;
        wxLogVerbose("The system's shut-down is not followed: %s", why);
    }

    void PrepareForShutdown(bool start)
    {
        if (start == shuttingDown)
            return;
        shuttingDown = start;
        if (start) {
            wxLogVerbose("The system is shutting down");
            if (handlers.shuttingDown)
                handlers.shuttingDown();
            shutdownDelay.Hold(false, wxString());
            return;
        }
        wxLogVerbose("The system's shut-down was called off");
        if (handlers.shutdownCancelled)
            handlers.shutdownCancelled();
        shutdownDelay.Hold(shutdownWanted, shutdownWhy);
    }

    void Terminate(int signal)
    {
        wxLogVerbose("Signal %d: the program ends", signal);
        if (handlers.terminate)
            handlers.terminate(SessionEndNested());
    }
};

namespace {

void SessionEndSignalled(int signal)
{
    if (g_signalledWatch)
        g_signalledWatch->Terminate(signal);
}

} // namespace

SessionEndWatch::SessionEndWatch(const wxString& who, Handlers handlers)
    : impl_(std::make_unique<Impl>(who, std::move(handlers)))
{
    Impl* impl = impl_.get();
    impl->prepareForShutdown = std::make_unique<LoginManagerSignal>(
        "PrepareForShutdown", [impl](bool start) { impl->PrepareForShutdown(start); },
        [impl](const wxString& why) { impl->NoteShutdown(why); });
    g_signalledWatch = impl;
    SessionEndCatch(SessionEndSignalled);
    // A request kept before the watch comes again, through the event loop.
    if (const int kept = std::exchange(g_keptSignal, 0); kept && wxTheApp)
        std::raise(kept);
}

SessionEndWatch::~SessionEndWatch()
{
    if (g_signalledWatch != impl_.get())
        return;
    g_signalledWatch = nullptr;
    g_keptSignal = 0;
    // The library's SIG_DFL only forgets the handler: its own catcher stays
    // and would drop the signals from here on.
    SessionEndCatch(SIG_DFL);
    for (const int signal : {SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

void SessionEnd_KeepSignals()
{
    if (g_signalledWatch)
        return;
    SessionEndCatch(SessionEndKept);
}

void SessionEndWatch::HoldShutdownDelay(bool hold, const wxString& why)
{
    impl_->shutdownWanted = hold;
    impl_->shutdownWhy = why;
    if (!impl_->shuttingDown)
        impl_->shutdownDelay.Hold(hold, why);
}

void SessionEndWatch::HoldLogout(bool hold, const wxString& reason)
{
    impl_->logout.Hold(hold, reason);
}
