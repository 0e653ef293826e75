// The parameter ROM image of the loaded device model: the parameter blocks of
// the model's rom_map list (RomMapList, MachineComm.h), laid out one behind the
// other in the device form of each block, and the developer dump of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <wx/string.h>

// The buffer the image output and the dump build into.
constexpr size_t RomImage_MaxBytes = 65536;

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
