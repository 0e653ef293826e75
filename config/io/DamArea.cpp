/*
 * Turns the text fields of a digital card description into numbers: a byte address such as "IB4"
 * into an area tag and an address, and a hexadecimal mask into one byte. Both parsers ignore text
 * that follows the digits.
 */
#include "config/io/DamArea.h"

#include <cctype>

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
        // Checked after each digit, so the 64-bit n cannot overflow however long the text is;
        // address is still 0 on this exit.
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
    // A longer mask keeps its low byte: "1F0" gives 0xF0.
    return digits ? static_cast<uint8_t>(v & 0xFF) : fallback;
}
