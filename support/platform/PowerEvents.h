// Suspend and resume of the machine, as the system's login manager announces
// them. While a sleep delay is held, the machine does not sleep before the
// suspending handler has run (the delay is let go right after it); the resumed
// handler runs when the machine is awake again. Handlers run on the GUI thread.
// Without a system bus or login manager nothing is announced, and one
// diagnostic line says why.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class SleepWatch
{
public:
    struct Handlers {
        std::function<void()> suspending;
        std::function<void()> resumed;
    };
    // `who`: the program's name, as the system lists the delay.
    SleepWatch(const wxString& who, Handlers handlers);
    ~SleepWatch();
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;

    // The sleep delay wanted or not, with the reason the system lists. While
    // the machine is going to sleep, a delay wanted again is taken after it wakes.
    void HoldSleepDelay(bool hold, const wxString& why);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
