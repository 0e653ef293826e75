#include "support/pack/Crc32.h"

#include <zlib.h>

uint32_t Crc32_Update(const void* bytes, size_t count)
{
    // zlib's CRC-32 is the same checksum; a start value of 0 makes each call fresh.
    if (count == 0)
        return 0;
    return static_cast<uint32_t>(crc32_z(0UL, static_cast<const Bytef*>(bytes), count));
}
