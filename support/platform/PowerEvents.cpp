/*
 * Turns the login manager's PrepareForSleep signal into calls of the suspending and resumed
 * handlers, and keeps a delay inhibitor in step with them. The delay is let go after the
 * suspending handler and, on waking, set to what HoldSleepDelay last asked for.
 */
#include "support/platform/PowerEvents.h"

#include <wx/log.h>

#include "support/platform/DbusServices.h"

struct SleepWatch::Impl {
    Handlers handlers;
    SessionInhibitor delay;
    std::unique_ptr<LoginManagerSignal> prepareForSleep;
    bool wanted = false;
    wxString why;
    bool sleeping = false;
    bool noted = false;

    Impl(const wxString& who, Handlers h)
        : handlers(std::move(h)), delay(SessionInhibitor::Logind("sleep", "delay", who, [this](const wxString& w) {
              Note(w);
          }))
    {
    }

    void Note(const wxString& missing)
    {
        if (noted)
            return;
        noted = true;
        wxLogVerbose("Suspend and resume are not followed: %s", missing);
    }

    void PrepareForSleep(bool start)
    {
        // An announcement equal to the current state is dropped, so a handler runs once per change
        // and a wake-up without a sleep before it does nothing.
        if (start == sleeping)
            return;
        sleeping = start;
        if (start) {
            wxLogVerbose("The machine is going to sleep");
            if (handlers.suspending)
                handlers.suspending();
            // What had to be done before the sleep is done: the machine may go.
            delay.Hold(false, wxString());
            return;
        }
        wxLogVerbose("The machine woke up");
        if (handlers.resumed)
            handlers.resumed();
        delay.Hold(wanted, why);
    }
};

SleepWatch::SleepWatch(const wxString& who, Handlers handlers)
    : impl_(std::make_unique<Impl>(who, std::move(handlers)))
{
    Impl* impl = impl_.get();
    impl->prepareForSleep = std::make_unique<LoginManagerSignal>(
        "PrepareForSleep", [impl](bool start) { impl->PrepareForSleep(start); },
        [impl](const wxString& why) { impl->Note(why); });
}

SleepWatch::~SleepWatch() = default;

void SleepWatch::HoldSleepDelay(bool hold, const wxString& why)
{
    // Stored during a sleep as well, because PrepareForSleep(false) reads both values to restore
    // the delay.
    impl_->wanted = hold;
    impl_->why = why;
    if (!impl_->sleeping)
        impl_->delay.Hold(hold, why);
}
