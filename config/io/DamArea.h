// Memory areas of the controller as the I/O module debug requests name them:
// two ASCII letters in a little-endian 16-bit tag ("AI" = 0x4941), the byte
// size of a number of units, and the byte-address texts of the digital cards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t DamTag(char first, char second)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second) << 8);
}

namespace DamArea {
constexpr uint16_t AI = DamTag('A', 'I');
constexpr uint16_t AQ = DamTag('A', 'Q');
constexpr uint16_t IB = DamTag('I', 'B');
constexpr uint16_t QB = DamTag('Q', 'B');
constexpr uint16_t MB = DamTag('M', 'B');
constexpr uint16_t VB = DamTag('V', 'B');
constexpr uint16_t SB = DamTag('S', 'B');
constexpr uint16_t sB = DamTag('s', 'B');
constexpr uint16_t Counter = DamTag('c', 'c'); // 32-bit input counters
} // namespace DamArea

// Bytes of `count` units of an area; 0 for a tag that is no area.
uint16_t damArea_ByteSize(uint16_t tag, uint16_t count);
// The bit area of a byte area ("QB" -> "Q."), else 0.
uint16_t damArea_ByteToBit(uint16_t tag);

// The byte area and address of a card's address text: "IB", "QB", "MB", "VB"
// n give their own area, "SB" n the area "sB", "SMB" n the area "SB"
// (letters as shown, n decimal). Anything else, an address without digits or
// one beyond 32 bits gives area 0.
uint16_t DamArea_FromCardAddress(const std::string& text, int32_t& address);

// The low 8 bits of a mask text: its leading hexadecimal digits after an
// optional "0x"; `fallback` when it has none or they do not fit 32 bits.
uint8_t DamArea_HexMask(const std::string& text, uint8_t fallback);

// Data bytes of one live read at most: one Modbus frame and the link's buffers.
constexpr uint16_t DamArea_RunBytesMax = 240;

// One live read: items with consecutive addresses in one area.
struct DamRun {
    int first;        // the first item
    uint16_t area;
    uint16_t address;
    uint16_t count;
};

// Walks items 0 to n - 1; `item` (i, area, address) gives an item's area and
// address. Items of area 0 or outside 16-bit addresses are skipped; a run
// grows while the next item has the same area and the next address and its
// data stay within DamArea_RunBytesMax.
template <typename Item>
std::vector<DamRun> DamArea_Runs(int n, Item item)
{
    std::vector<DamRun> runs;
    uint16_t area = 0;
    int64_t address = 0;
    for (int i = 0; i < n;) {
        if (!item(i, area, address) || area == 0 || address < 0 || address > 0xFFFF ||
            damArea_ByteSize(area, 1) == 0) {
            ++i;
            continue;
        }
        DamRun r{i, area, static_cast<uint16_t>(address), 1};
        int j = i + 1;
        uint16_t nextArea = 0;
        int64_t next = 0;
        while (j < n && r.count < 0xFFFF && damArea_ByteSize(area, r.count + 1) <= DamArea_RunBytesMax &&
               item(j, nextArea, next) && nextArea == area && next == int64_t(r.address) + r.count) {
            ++r.count;
            ++j;
        }
        runs.push_back(r);
        i = j;
    }
    return runs;
}
