// The save and creation times that project records carry: seconds since
// 1970-01-01 UTC, low 32 bits, read from the program's one wall clock
// (support/time/Clock.h), which tests fix with FixedClock.
#pragma once

#include <cstdint>

uint32_t ProjectClock_Now();
