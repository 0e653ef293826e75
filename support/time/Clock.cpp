/*
 * Serves the time through one atomic pointer: null falls back to the system clock, and the second,
 * millisecond and date readings all go through Clock().
 */
#include "support/time/Clock.h"

#include <atomic>

#include "support/InstallPoints.h"

namespace {

class SystemClock : public IClock
{
public:
    TimePoint Now() const override
    {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    }
};

const SystemClock g_system;
std::atomic<const IClock*> g_clock{nullptr};

} // namespace

const IClock& Clock()
{
    const IClock* clock = g_clock.load();
    return clock ? *clock : g_system;
}

std::time_t Clock_Seconds()
{
    using namespace std::chrono;
    // floor rounds towards the past: -1 ms gives second -1, where a plain cast would give 0.
    return static_cast<std::time_t>(floor<seconds>(Clock().Now()).time_since_epoch().count());
}

int64_t Clock_Milliseconds()
{
    return Clock().Now().time_since_epoch().count();
}

wxDateTime Clock_DateTime()
{
    return wxDateTime(wxLongLong(Clock_Milliseconds()));
}

const IClock* InstallClock(const IClock* clock)
{
    // The replaced pointer is handed back so it can be put in again. Nothing here deletes a clock,
    // so an installed one must outlive its use.
    return g_clock.exchange(clock);
}
