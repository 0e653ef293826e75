// Memory areas of the controller as the I/O module debug requests name them:
// two ASCII letters in a little-endian 16-bit tag ("AI" = 0x4941) and the byte
// size of a number of units, which sizes the request frame and its reply.
#pragma once

#include <cstdint>

constexpr uint16_t DamTag(char first, char second)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second) << 8);
}

namespace DamArea {
constexpr uint16_t AI = DamTag('A', 'I');
constexpr uint16_t AQ = DamTag('A', 'Q');
constexpr uint16_t IB = DamTag('I', 'B');
constexpr uint16_t QB = DamTag('Q', 'B');
constexpr uint16_t MB = DamTag('M', 'B');
constexpr uint16_t VB = DamTag('V', 'B');
constexpr uint16_t SB = DamTag('S', 'B');
constexpr uint16_t sB = DamTag('s', 'B');
constexpr uint16_t Counter = DamTag('c', 'c'); // 32-bit input counters
} // namespace DamArea

// Bytes of `count` units of an area; 0 for a tag that is no area.
uint32_t damArea_ByteSize(uint16_t tag, uint16_t count);
// The bit area of a byte area ("QB" -> "Q."), else 0.
uint16_t damArea_ByteToBit(uint16_t tag);
