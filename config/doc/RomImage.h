// The parameter ROM image of the loaded device model: the ordered list of
// parameter blocks the model's rom_map group names, laid out one behind the
// other in the device form of each block, and the developer dump of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <wx/fileconf.h>
#include <wx/string.h>

constexpr int RomMapList_Room = 200;
// The buffer the image output and the dump build into.
constexpr size_t RomImage_MaxBytes = 65536;

struct RomMapListRec {
    int32_t count = 0;
    uint32_t ids[RomMapList_Room] = {};
};

RomMapListRec& RomMapList();

// Reads /rom_map/: the block ids of the listed names in order (0 for a name no
// block has).
void cfgMachine_ReadRomMapList(wxFileConfig& ini);

// Writes every listed block into `destination`; form 0 the blocks alone, form
// 1 each followed by its CRC-16. None, with a log line, when the image would
// not fit in `capacity` bytes; nothing past the capacity is written.
std::optional<uint32_t> RomImage_Build(uint8_t* destination, size_t capacity, int form);

// Swaps the bytes of each of the `bytes` / 2 words; answers that word count.
uint32_t Words_SwapBytes(uint8_t* buffer, uint32_t bytes);

// CRC-16/MODBUS of the data.
uint16_t Crc16_Modbus(const void* data, uint16_t length);

// Writes MenMap.Bin, MenMapInv.Bin, MenRomMap.Bin, MenRomMapInv.Bin and
// info_out.txt into `folder` (ending in '/'); stops at the first file that
// cannot be written, or when the image does not fit.
void MemMap_Dump(const wxString& folder);
