#include "ladder/model/project/ProjectClock.h"

#include <atomic>

namespace {
std::atomic<std::time_t (*)()> g_clock{nullptr};
}

uint32_t ProjectClock_Now()
{
    std::time_t (*clock)() = g_clock.load();
    const std::time_t now = clock ? clock() : std::time(nullptr);
    return static_cast<uint32_t>(static_cast<uint64_t>(now));
}

void ProjectClock_Set(std::time_t (*clock)())
{
    g_clock.store(clock);
}
