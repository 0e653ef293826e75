/*
 * Computes the Modbus CRC-16 a byte at a time from tables built at compile time, and the LRC as a
 * negated byte sum.
 */
#include "comm/modbus/Crc16.h"

#include <array>

namespace {

// The usual pair of tables: high and low byte of the CRC contribution of each index.
struct CrcTables {
    std::array<uint8_t, 256> hi {};
    std::array<uint8_t, 256> lo {};
    constexpr CrcTables()
    {
        for (unsigned i = 0; i < 256; ++i) {
            // Eight shift steps per index; index 1 ends as 0xC0C1, so lo[1] is 0xC1 and hi[1] is
            // 0xC0.
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
            lo[i] = static_cast<uint8_t>(c);
            hi[i] = static_cast<uint8_t>(c >> 8);
        }
    }
};

constexpr CrcTables kTables;

} // namespace

uint16_t Crc16(const void* data, size_t len, uint16_t crc)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint8_t lo = static_cast<uint8_t>(crc);
    uint8_t hi = static_cast<uint8_t>(crc >> 8);
    for (size_t i = 0; i < len; ++i) {
        const uint8_t idx = lo ^ p[i];
        lo = hi ^ kTables.lo[idx];
        hi = kTables.hi[idx];
    }
    return static_cast<uint16_t>(lo | (hi << 8));
}

uint8_t Lrc8(const void* data, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint8_t sum = 0;
    for (size_t i = 0; i < len; ++i)
        sum = static_cast<uint8_t>(sum + p[i]);
    // For the bytes 0x01 and 0x03 the sum is 4 and the result 0xFC.
    return static_cast<uint8_t>(-sum);
}
