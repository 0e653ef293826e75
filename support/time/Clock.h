// The one wall clock of the program: save and creation times, the date lines of
// logs and summaries, generated file heads and the time sent to the controller
// all read it, so a test that fixes it fixes them all. Installed with
// InstallClock (support/InstallPoints.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include <wx/datetime.h>

class IClock
{
public:
    // Milliseconds: far dates (year 9999) stay representable.
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    virtual ~IClock() = default;
    // Now, safe to call from any thread.
    virtual TimePoint Now() const = 0;
};

// The installed clock (the system clock until one is installed).
const IClock& Clock();
// Now, in whole seconds since 1970-01-01 UTC.
std::time_t Clock_Seconds();
// Now, in milliseconds since 1970-01-01 UTC.
int64_t Clock_Milliseconds();
// Now, to the millisecond, for local date and time fields.
wxDateTime Clock_DateTime();
