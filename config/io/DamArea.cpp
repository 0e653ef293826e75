#include "config/io/DamArea.h"

#include <cctype>

namespace {

struct AreaKind {
    char a, b;
    uint8_t kind; // 0 bit, 1 byte, 2 word, 4 double word
};

const AreaKind kAreas[] = {
    {'I', '.', 0}, {'M', '.', 0}, {'Q', '.', 0}, {'S', '.', 0}, {'V', '.', 0}, {'s', '.', 0},
    {'I', 'B', 1}, {'M', 'B', 1}, {'Q', 'B', 1}, {'S', 'B', 1}, {'V', 'B', 1}, {'s', 'B', 1},
    {'A', 'I', 2}, {'A', 'Q', 2}, {'C', 'C', 2}, {'T', 'C', 2}, {'I', 'W', 2}, {'M', 'W', 2},
    {'Q', 'W', 2}, {'S', 'W', 2}, {'V', 'W', 2}, {'s', 'W', 2},
    {'I', 'D', 4}, {'M', 'D', 4}, {'Q', 'D', 4}, {'S', 'D', 4}, {'V', 'D', 4}, {'s', 'D', 4},
    {'a', 'i', 4}, {'a', 'q', 4}, {'c', 'c', 4}, {'t', 'c', 4},
};

} // namespace

uint16_t damArea_ByteSize(uint16_t tag, uint16_t count)
{
    for (const AreaKind& a : kAreas) {
        if (DamTag(a.a, a.b) != tag)
            continue;
        const uint32_t n = count;
        return static_cast<uint16_t>(a.kind == 0 ? (n + 7) / 8 : n * a.kind);
    }
    return 0;
}

uint16_t damArea_ByteToBit(uint16_t tag)
{
    const char first = static_cast<char>(tag & 0xFF);
    if ((tag >> 8) == 'B' && (first == 'I' || first == 'M' || first == 'Q' || first == 'S' || first == 'V' ||
                              first == 's'))
        return DamTag(first, '.');
    return 0;
}

uint16_t DamArea_FromCardAddress(const std::string& text, int32_t& address)
{
    address = 0;
    uint16_t area = 0;
    size_t at = 0;
    if (text.compare(0, 3, "SMB") == 0) {
        area = DamArea::SB;
        at = 3;
    } else if (text.size() >= 2 && text[1] == 'B') {
        switch (text[0]) {
        case 'I': area = DamArea::IB; break;
        case 'Q': area = DamArea::QB; break;
        case 'M': area = DamArea::MB; break;
        case 'V': area = DamArea::VB; break;
        case 'S': area = DamArea::sB; break;
        default: return 0;
        }
        at = 2;
    } else {
        return 0;
    }
    int64_t n = 0;
    size_t digits = 0;
    while (at + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[at + digits]))) {
        n = n * 10 + (text[at + digits] - '0');
        if (n > INT32_MAX)
            return 0;
        ++digits;
    }
    if (digits == 0)
        return 0;
    address = static_cast<int32_t>(n);
    return area;
}

uint8_t DamArea_HexMask(const std::string& text, uint8_t fallback)
{
    size_t at = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ? 2 : 0;
    uint64_t v = 0;
    size_t digits = 0;
    while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) {
        const char c = text[at];
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        if (v > UINT32_MAX)
            return fallback;
        ++at;
        ++digits;
    }
    return digits ? static_cast<uint8_t>(v & 0xFF) : fallback;
}
