/*
 * Copies fixed byte ranges of the old record to their places in the new one; the buffers must not
 * overlap.
 */
#include "ladder/model/project/PlcParamConvert.h"

#include <cstring>

void ConvertPlcParamV1(const uint8_t* old, uint8_t* record)
{
    std::memcpy(record + 4, old + 4, 16);
    // Retentive entries: {byte, pad, u16, u16} become {byte, u16, u16}.
    for (int i = 0; i < 6; ++i) {
        // Entry 2 moves from offset 48 to offset 30.
        const uint8_t* from = old + 36 + 6 * i;
        uint8_t* to = record + 20 + 5 * i;
        to[0] = from[0];
        std::memcpy(to + 1, from + 2, 4);
    }
    std::memcpy(record + 50, old + 132, 8);
    record[58] = old[140];
    std::memcpy(record + 59, old + 144, 16);
    record[75] = old[160];
    std::memcpy(record + 76, old + 164, 16);
    std::memcpy(record + 92, old + 180, 8);
}
