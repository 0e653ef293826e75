// The byte-address texts of the digital cards and the runs of live reads over
// the controller's memory areas (tags and sizes: comm/device/DamArea.h).
#pragma once

#include "comm/device/DamArea.h"

#include <cstdint>
#include <string>
#include <vector>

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
