// What the device request layer and the device parameter transfer need of the
// configuration document: its pages and their block ids, the block operation
// entry that fills requests from the parameter image and stores replies into it,
// the sizes of the piece-wise areas, the whole-download setting, the images and
// the names. The configuration document installs its implementation; without one
// there is no document (tests install a double).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>
#include <wx/string.h>

// Operations of a block request (the operation byte of function 0x48).
enum : uint8_t {
    DEVOP_READ = 6,            // comRd
    DEVOP_WRITE = 7,           // comWr
    DEVOP_UPLOAD_CB = 10,      // upload_cb: reply data into the image
    DEVOP_DOWNLOAD_ALL = 12,   // whole-device step: the product record
    DEVOP_DELETE_ROM = 13,     // whole-device step closing a download
    DEVOP_DOWN_ALL_FINISHED = 14,
};

// One block operation as the transfer hands it to the configuration document's
// operation entry.
struct DevBlockOpReq {
    uint32_t dataLength = 0;      // bytes in buffer
    uint32_t expectedLength = 0;  // reply data bytes expected
    uint8_t* buffer = nullptr;
    wxString key;
    uint32_t id = 0;              // category << 16 | sub-block << 8 | index
    uint8_t operation = 0;
    uint8_t piece = 0;            // bit 7: more pieces follow; bits 0-6: piece number
};

// A category page: its own block id (unless it has none), then its sub-blocks.
struct DevParamPage {
    uint32_t id = 0;
    std::vector<uint32_t> subIds;  // at most 256
    bool noOwnBlock = false;
};

class IDevParamConfig
{
public:
    virtual ~IDevParamConfig() = default;
    // The document's pages in its order; false when there is no document.
    virtual bool Pages(std::vector<DevParamPage>& pages) const = 0;
    // Performs one block operation on the target image; false for an unknown id or operation.
    virtual bool Operate(uint8_t* target, DevBlockOpReq& req) = 0;
    virtual uint32_t TagAreaSize() const = 0;      // the device model's tag area
    virtual uint32_t CommandAreaSize() const = 0;  // its Modbus-master command area
    virtual int WholeDownload() const = 0;         // 1: a download begins with step 12
    virtual uint8_t* ParamImage() = 0;
    virtual uint8_t* ReferenceImage() = 0;
    virtual wxString KeyName(uint32_t id) const = 0;
    virtual wxString OpName(uint8_t operation, bool error) const = 0;
    virtual wxString ProductName() const = 0;
    // The controller type name of the open configuration (the .cfg header's 40-byte text).
    virtual wxString PlcTypeName() const = 0;
};

// The installed configuration (InstallDevParamConfig, comm/InstallPoints.h), or null.
IDevParamConfig* DevParamConfig();
// Held while a reply is written into a parameter image or a request is built from
// one; the configuration pages take it around their reads of the image.
std::mutex& DevParamImageLock();

// Block ids.
constexpr uint32_t DevBlockId(uint32_t category, uint32_t sub, uint32_t index)
{
    return category << 16 | sub << 8 | index;
}
constexpr uint32_t DevBlockCategory(uint32_t id) { return (id >> 16) & 0xFF; }
constexpr uint32_t DevBlockSub(uint32_t id) { return (id >> 8) & 0xFF; }
constexpr uint32_t DevBlockIndex(uint32_t id) { return id & 0xFF; }
