// The clock behind the save and creation times that project records carry
// (seconds since 1970-01-01 UTC, low 32 bits). Tests freeze it.
#pragma once

#include <cstdint>
#include <ctime>

uint32_t ProjectClock_Now();
// Replaces the clock; null restores the system clock.
void ProjectClock_Set(std::time_t (*clock)());
