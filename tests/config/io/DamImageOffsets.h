// Where the I/O modules' records lie in the live parameter image of the test models.
#pragma once

#include <cstddef>

namespace iotest {

inline constexpr size_t kAoOffset = 0x3B40;  // analogue outputs
inline constexpr size_t kAiOffset = 13516;   // analogue inputs, 12 bytes a channel
inline constexpr size_t kNtcOffset = 15064;  // the NTC table

} // namespace iotest
