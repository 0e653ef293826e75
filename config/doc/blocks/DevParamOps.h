// The single entry through which every block of a parameter image is read,
// written, packed for the device and for the parameter hash, and moved to and
// from the device.
#pragma once

#include <cstdint>
#include <wx/string.h>

// Operation codes.
namespace DevOp {
enum : uint8_t {
    ap_r = 0,            // read the block into `buffer`
    ap_w = 1,            // write `buffer` into the block
    comRd = 6,           // before a device read: `size` = bytes the device returns
    comWr = 7,           // before a device write: the device form into `buffer`
    romRd = 8,
    romWr = 9,
    upload_cb = 10,      // after a device read: store the received bytes
    download_cb = 11,    // after a device write
    devop_cb = 12,       // product identity record (pd.devop)
    DeleteRom = 13,      // command without data (pd.devop)
    downAllFinished = 14,// command without data (pd.devop)
    key_val_pack = 15    // key/value form of the block
};
}

// Page selector of the paged blocks: bits 0-6 the page, bit 7 on every page
// but the last.
constexpr uint8_t DevPage_More = 0x80;
constexpr uint32_t DevPage_Bytes = 128;

// The page a selector names in a device layout of `total` bytes: served only
// when it starts inside the layout and ends within it.
struct DevPage {
    uint32_t offset;
    uint32_t length;
};
bool DevPage_Select(uint8_t flag, uint32_t total, DevPage& page);

// One block operation; the caller owns it and zero-fills it before use.
struct DevParamOpReq {
    uint32_t len = 0;
    uint32_t size = 0;
    uint8_t* buffer = nullptr;
    const wxString* key = nullptr;
    uint8_t index = 0;
    uint8_t sub = 0;
    uint16_t category = 0;
    uint8_t op = 0;
    // Operation 15: in 1 = source form; out 1 = `buffer` was allocated with
    // new[] and the caller deletes it with delete[]. Paged blocks: the page selector.
    uint8_t flag = 0;

    DevParamOpReq() = default;
    DevParamOpReq(uint32_t id, uint8_t code, uint8_t* buf = nullptr, uint8_t flags = 0)
        : buffer(buf), index(id & 0xFF), sub((id >> 8) & 0xFF), category(static_cast<uint16_t>(id >> 16)),
          op(code), flag(flags)
    {
    }
    uint32_t Id() const { return uint32_t(category) << 16 | uint32_t(sub) << 8 | index; }
};

// Performs the request on a 48,704-byte image (the live image or the reference copy).
bool DevParam_Operate(uint8_t* image, DevParamOpReq& req);
// The parameter read (ap_r) and write (ap_w) of block `id` through `buffer`.
inline bool DevParam_ReadParams(uint8_t* image, uint32_t id, uint8_t* buffer)
{
    DevParamOpReq req(id, DevOp::ap_r, buffer);
    return DevParam_Operate(image, req);
}
inline bool DevParam_WriteParams(uint8_t* image, uint32_t id, uint8_t* buffer)
{
    DevParamOpReq req(id, DevOp::ap_w, buffer);
    return DevParam_Operate(image, req);
}

// Name of an operation code for logs, in the shared operation-name text.
const wxString& DevParam_OpName(int code);

// The tag block's read and write: copies a valid tag area (the whole used part,
// the rest zeroed) or answers false and leaves the destination as it was.
bool TagArea_Copy(uint8_t* destination, const uint8_t* source);
// True when a 32,768-byte tag area holds a consistent "tag0" header.
bool TagArea_IsValid(const uint8_t* area);
// Operation 15 of the tag block.
bool oprateTagHash_KeyVal(const uint8_t* area, DevParamOpReq& req);

// The PC clock record the controller state block sends to set the device
// clock: fills at least 9 bytes and answers their count. The configuration
// document installs the real one; none installed makes that operation fail.
using DevTimeFromPcFn = int (*)(uint8_t* buffer);
// Installed with InstallDevTimeSource (config/InstallPoints.h).

// Block image writers: the device forms of blocks of the live image one behind
// the other; form 1 follows each with its CRC-16 (low byte first). Each answers
// the bytes it wrote.
uint32_t RomBlk_Put(uint32_t id, uint8_t* destination, int form);
uint32_t RomBlk_PutN(uint32_t id, uint8_t* destination, int form, int count);
uint32_t RomBlk_PutPwd(uint32_t id, uint8_t* destination, int form);
uint32_t RomBlk_PutMcmd(uint32_t id, uint8_t* destination, int form);
uint32_t RomBlk_PutDlog(uint32_t id, uint8_t* destination, int form);
uint32_t RomBlk_PutDlogN(uint32_t id, uint8_t* destination, int form, int count);
