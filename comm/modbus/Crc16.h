// CRC-16 of Modbus RTU (reflected polynomial 0xA001, initial value 0xFFFF) and
// the LRC of Modbus ASCII. The one implementation for every user of these checks.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC over len bytes, continuing from crc. Sent low byte first; a frame with its
// CRC appended gives 0.
uint16_t Crc16(const void* data, size_t len, uint16_t crc = 0xFFFF);

// Two's complement of the 8-bit sum: bytes and LRC together sum to 0.
uint8_t Lrc8(const void* data, size_t len);
