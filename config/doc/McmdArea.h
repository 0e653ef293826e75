// The Modbus-master command area (block com.MbmCmd): 16 group heads and 8,192
// data bytes in the image, its shorter device layout, reading and writing one
// command group, and the per-channel work areas of the channel pages.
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

// Figures of the device layout.
struct McmdLayout {
    int groups;    // cmdGroup
    int headSize;  // 4
    int dataSize;  // cmd_romSize
    int headBytes; // 4 x cmdGroup
};

void Comm_Mcmd_Area_layout(McmdLayout& layout);
int32_t Comm_Mcmd_Area_size();
// Sum of the lengths of the live image's group heads except group g.
int32_t Comm_Mcmd_Area_used(int g);
// Group g of an area (the 8,256-byte command area of an image) into a record
// of 4 + 8,192 bytes.
bool Comm_Mcmd_Area_read(const uint8_t* area, uint8_t* record, int g);
// Group g of an area replaced by a record (head and its bytes).
bool Comm_Mcmd_Area_write(uint8_t* area, const uint8_t* record, int g);
// True when group g of a sound area may hold `newLength` payload bytes beside
// the other groups; otherwise shows the area's refusal and answers false.
bool Comm_Mcmd_Area_fits(const uint8_t* area, int g, uint32_t newLength);
// True when the group lengths of an area fit the device's memory.
bool Mcmd_AreaIsSound(const uint8_t* area);

// n bytes of the device layout from device offset d out of, or into, the image layout.
void Mcmd_ImageToDevice(const uint8_t* area, uint8_t* destination, uint32_t d, uint32_t n);
void Mcmd_DeviceToImage(uint8_t* area, const uint8_t* source, uint32_t d, uint32_t n);

struct DevParamOpReq;
// Operations 6, 7, 10 and 11 of com.MbmCmd on an area.
bool Mcmd_PagedOp(uint8_t* area, DevParamOpReq& req);

// Per-channel work areas, one of each for the 72 channel positions.
constexpr size_t ChnMcmdBuf_Bytes = Mcmd_RecordBytes;
constexpr size_t ChnSel_Bytes = 24;
constexpr size_t ChnAux_Bytes = 34;
uint8_t* ChnMcmdBuf(int pos);
uint8_t* ChnSel(int pos);
uint8_t* ChnAux(int pos);
void ChnMcmdBuf_Clear(uint8_t* buffer);
void ChnSel_Init(uint8_t* record);
void ChnAux_Clear(uint8_t* record);
