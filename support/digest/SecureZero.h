// Clears memory byte by byte through a volatile pointer, so the compiler keeps the
// stores even when the memory is not read again.
#pragma once

#include <cstddef>

inline void SecureZero(void* p, size_t n)
{
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--)
        *b++ = 0;
}
