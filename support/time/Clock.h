// The wall clock that stamps saved files and records. Tests freeze it so that
// written bytes can be compared exactly.
#pragma once

#include <ctime>
#include <functional>

// Seconds since 1970-01-01 UTC: the installed clock, else the system's.
std::time_t Clock_Now();
// Installs a clock; an empty function restores the system clock.
void Clock_Set(std::function<std::time_t()> now);

// Freezes the clock at a moment while it lives (tests).
class FrozenClock
{
public:
    explicit FrozenClock(std::time_t at) : at_(at)
    {
        Clock_Set([this] { return at_; });
    }
    ~FrozenClock() { Clock_Set({}); }
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;

    void Set(std::time_t at) { at_ = at; }

private:
    std::time_t at_;
};
