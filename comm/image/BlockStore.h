// Where the data of block-read replies go, by memory area: RAM into the current
// memory image, the source into the project's source image, parameter area 2
// into the uploaded parameter block, the two uploaded sources (complemented on
// the wire) into the source image and the device parameter buffer. The reply
// checks call these on the link's worker while the asker waits.
#pragma once

#include "comm/codes/MemoryAreas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A store status (REPLY_STORE_OK, REPLY_STORE_NO_IMAGE, or another failure).
int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area);
// Empties the source image and stores the 16 bytes of its header.
int StoreSrcHead(const uint8_t* head16);

// The project's source image (the one buffer download reads and upload fills).
std::string& TransferSrcBuf();
// The uploaded parameter block (parameter area 2), kUploadParamBlockSize bytes.
constexpr size_t kUploadParamBlockSize = 256;
std::vector<uint8_t>& UploadedParamBlock();
// Clears the uploaded parameter block (before every upload).
void UploadedParamBlock_Clear();
// Lengths found in the headers of the two uploaded sources.
uint32_t ControllerSourceLength();
uint32_t DeviceParamSourceLength();
// The length of a device parameter packet (0xAA55 and "PM" in its header), else 0.
uint32_t DevParamPacketLength(const uint8_t* bytes, size_t size);
