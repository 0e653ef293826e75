// The Modbus-master command area (block com.MbmCmd) in the parameter image:
// 16 group heads and 8,192 data bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t Mcmd_HeadBytes = 4;
constexpr size_t Mcmd_Heads = 16;
constexpr size_t Mcmd_DataOffset = Mcmd_HeadBytes * Mcmd_Heads; // 64
constexpr size_t Mcmd_DataBytes = 8192;
constexpr size_t Mcmd_AreaBytes = Mcmd_DataOffset + Mcmd_DataBytes; // 8,256
constexpr size_t Mcmd_RecordBytes = Mcmd_HeadBytes + Mcmd_DataBytes; // a group record
constexpr uint8_t Mcmd_NoOwner = 0xFF;

// Group head fields.
namespace McmdHead {
constexpr size_t Owner = 0;  // channel id of the owner, 0xFF none
constexpr size_t Page = 1;   // carried along unchanged
constexpr size_t Length = 2; // 16-bit length of the group's bytes
} // namespace McmdHead
