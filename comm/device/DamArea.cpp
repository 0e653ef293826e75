/*
 * Looks up area tags in one table to size their data, and maps byte areas to bit areas.
 */
#include "comm/device/DamArea.h"

namespace {

struct AreaKind {
    char a, b;
    uint8_t kind; // 0 bit, 1 byte, 2 word, 4 double word
};

// Letter case matters: "AI" counts in words, "ai" in double words.
const AreaKind kAreas[] = {
    {'I', '.', 0}, {'M', '.', 0}, {'Q', '.', 0}, {'S', '.', 0}, {'V', '.', 0}, {'s', '.', 0},
    {'I', 'B', 1}, {'M', 'B', 1}, {'Q', 'B', 1}, {'S', 'B', 1}, {'V', 'B', 1}, {'s', 'B', 1},
    {'A', 'I', 2}, {'A', 'Q', 2}, {'C', 'C', 2}, {'T', 'C', 2}, {'I', 'W', 2}, {'M', 'W', 2},
    {'Q', 'W', 2}, {'S', 'W', 2}, {'V', 'W', 2}, {'s', 'W', 2},
    {'I', 'D', 4}, {'M', 'D', 4}, {'Q', 'D', 4}, {'S', 'D', 4}, {'V', 'D', 4}, {'s', 'D', 4},
    {'a', 'i', 4}, {'a', 'q', 4}, {'c', 'c', 4}, {'t', 'c', 4},
};

} // namespace

uint32_t damArea_ByteSize(uint16_t tag, uint16_t count)
{
    for (const AreaKind& a : kAreas) {
        if (DamTag(a.a, a.b) != tag)
            continue;
        const uint32_t n = count;
        // Bits round up to whole bytes, so 9 bits take (9 + 7) / 8 = 2; otherwise the kind is the
        // unit's size, so 3 double words take 12.
        return a.kind == 0 ? (n + 7) / 8 : n * a.kind;
    }
    return 0;
}

uint16_t damArea_ByteToBit(uint16_t tag)
{
    // DamTag puts the first letter in the low byte.
    const char first = static_cast<char>(tag & 0xFF);
    if ((tag >> 8) == 'B' && (first == 'I' || first == 'M' || first == 'Q' || first == 'S' || first == 'V' ||
                              first == 's'))
        return DamTag(first, '.');
    return 0;
}
