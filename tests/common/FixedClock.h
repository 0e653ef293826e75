// A wall clock that stands still until the test moves it, installed for its
// scope in place of the system clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "support/InstallPoints.h"
#include "support/time/Clock.h"

class FixedClock : public IClock
{
public:
    explicit FixedClock(std::time_t seconds, int milliseconds = 0)
        : ms_(static_cast<int64_t>(seconds) * 1000 + milliseconds), previous_(InstallClock(this))
    {
    }
    ~FixedClock() override { InstallClock(previous_); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(std::time_t seconds, int milliseconds = 0)
    {
        ms_.store(static_cast<int64_t>(seconds) * 1000 + milliseconds);
    }
    void SetMilliseconds(int64_t sinceEpoch) { ms_.store(sinceEpoch); }
    void Advance(int64_t milliseconds) { ms_.fetch_add(milliseconds); }

    TimePoint Now() const override { return TimePoint(std::chrono::milliseconds(ms_.load())); }

private:
    std::atomic<int64_t> ms_;
    const IClock* previous_;
};
