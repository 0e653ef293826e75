// Little-endian 32-bit fields of the clipboard records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline void LeBytes_PutU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

// The caller keeps `at + 4` within `s`.
inline uint32_t LeBytes_GetU32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}
