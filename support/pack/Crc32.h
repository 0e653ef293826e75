// CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0xEDB88320, initial value
// all ones, final complement), computed by zlib. It guards project blocks and
// package containers.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 of `count` bytes. Every call starts afresh; no bytes give 0.
uint32_t Crc32_Update(const void* bytes, size_t count);
