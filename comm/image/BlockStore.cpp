/*
 * Routes the bytes of a read reply by memory area and reports a store status. RAM and the
 * parameter block are written by address, while the source buffers grow by appending, so their
 * blocks must arrive in ascending order without repeats. For the two complemented sources, a block
 * at address 0 starts a new transfer: it empties the buffer and records the length found in the
 * header.
 */
#include "comm/image/BlockStore.h"

#include "comm/image/PlcMemImage.h"
#include "comm/modbus/ReplyCheck.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/files/SrcImage.h"

#include <atomic>
#include <cstring>

namespace {

// Atomic, so another thread can read the lengths while a transfer stores them.
std::atomic<uint32_t> g_controllerSourceLength {0};
std::atomic<uint32_t> g_deviceSourceLength {0};
// A store that does not fit: counted as a bad reply.
constexpr int kStoreRefused = 4;

} // namespace

std::string& TransferSrcBuf() { return SrcImageBuffer(); }

std::vector<uint8_t>& UploadedParamBlock()
{
    static std::vector<uint8_t> block(kUploadParamBlockSize, 0);
    return block;
}

void UploadedParamBlock_Clear() { std::fill(UploadedParamBlock().begin(), UploadedParamBlock().end(), 0); }

uint32_t ControllerSourceLength() { return g_controllerSourceLength.load(); }
uint32_t DeviceParamSourceLength() { return g_deviceSourceLength.load(); }

// Needs the first 8 bytes in plain form. The length is little-endian: 0x34, 0x12 at the start
// gives 0x1234, or 4660.
uint32_t DevParamPacketLength(const uint8_t* b, size_t size)
{
    if (!b || size < 8 || b[2] != 0x55 || b[3] != 0xAA || b[6] != 'P' || b[7] != 'M')
        return 0;
    return static_cast<uint32_t>(b[0] | b[1] << 8);
}

int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area)
{
    switch (area) {
    case AREA_RAM:
        // Tested before storing, so that a missing image and a block that does not fit give
        // different statuses.
        if (!CurrentPlcMemImage())
            return REPLY_STORE_NO_IMAGE;
        return MemImage_StoreValues(address, data, count) ? REPLY_STORE_OK : kStoreRefused;
    case AREA_SOURCE:
        // The address is not used; the block lands behind whatever is there, starting with the 16
        // bytes from StoreSrcHead.
        TransferSrcBuf().append(reinterpret_cast<const char*>(data), count);
        return REPLY_STORE_OK;
    case AREA_PARAM2: {
        std::vector<uint8_t>& block = UploadedParamBlock();
        // Bytes past the block's end are dropped and the status stays OK: 16 bytes at address 250
        // fill 250 to 255 and lose the last 10.
        for (size_t i = 0; i < count && address + i < block.size(); ++i)
            block[address + i] = data[i];
        return REPLY_STORE_OK;
    }
    case AREA_CONTROLLER_SOURCE:
    case AREA_DEVICE_PARAMS: {
        // The complement is undone in a copy, leaving the reply buffer untouched. This comes
        // before the header is read, since its marks match the plain bytes.
        std::vector<uint8_t> plain(data, data + count);
        for (uint8_t& b : plain)
            b = static_cast<uint8_t>(~b);
        if (area == AREA_CONTROLLER_SOURCE) {
            std::string& src = TransferSrcBuf();
            if (address == 0) {
                g_controllerSourceLength = SrcImageHeaderLength(plain.data(), plain.size());
                src.clear();
            }
            src.append(reinterpret_cast<const char*>(plain.data()), plain.size());
        } else {
            ByteBuf& dev = GetDevParamBuf();
            if (address == 0) {
                g_deviceSourceLength = DevParamPacketLength(plain.data(), plain.size());
                dev.clear();
            }
            dev.insert(dev.end(), plain.begin(), plain.end());
        }
        return REPLY_STORE_OK;
    }
    default:
        return REPLY_STORE_OK;
    }
}

int StoreSrcHead(const uint8_t* head16)
{
    std::string& src = TransferSrcBuf();
    src.assign(reinterpret_cast<const char*>(head16), 16);
    return REPLY_STORE_OK;
}
