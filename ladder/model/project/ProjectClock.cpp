/*
 * Cuts the clock's seconds to 32 bits, wrapping in 2106.
 */
#include "ladder/model/project/ProjectClock.h"

#include "support/time/Clock.h"

uint32_t ProjectClock_Now()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(Clock_Seconds()));
}
