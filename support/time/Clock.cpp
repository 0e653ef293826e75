#include "support/time/Clock.h"

#include <utility>

namespace {

std::function<std::time_t()>& InstalledClock()
{
    static std::function<std::time_t()> clock;
    return clock;
}

} // namespace

std::time_t Clock_Now()
{
    const auto& clock = InstalledClock();
    return clock ? clock() : std::time(nullptr);
}

void Clock_Set(std::function<std::time_t()> now)
{
    InstalledClock() = std::move(now);
}
