// The Modbus-master command area (block com.MbmCmd): its shorter device
// layout, reading and writing one command group, the paged device transfer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/doc/image/McmdAreaLayout.h"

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
