// A configuration document for the device layer's tests: pages of blocks laid
// out one after another in a parameter image, the piece-wise tag and command
// areas, the product record, and a log of the operations asked of it.
#pragma once

#include "comm/InstallPoints.h"
#include "comm/device/DevParamConfig.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Operate does the main work: it finds a block's place in the image and moves its bytes to or from
// the request. AddBlock must have defined the block first, except for id 0x200 and the product
// record.
class FakeDevParamConfig : public IDevParamConfig
{
public:
    static constexpr size_t kImageSize = 48704;
    static constexpr uint32_t kTagArea = DevBlockId(10, 0, 0);
    static constexpr uint32_t kCommandArea = DevBlockId(3, 6, 0);

    // The installed pointer is this object itself, and the destructor sets it back to null. Keep
    // one instance alive at a time, or the first to go uninstalls the other.
    FakeDevParamConfig() { InstallDevParamConfig(this); }
    ~FakeDevParamConfig() override { InstallDevParamConfig(nullptr); }

    // A block of `size` bytes at the next free place of the image.
    void AddBlock(uint32_t id, uint32_t size)
    {
        // Blocks of 12 and 9 bytes get offsets 0 and 12 and leave next at 21. The sum must stay
        // within kImageSize, as Operate copies at these offsets.
        offsets[id] = next;
        sizes[id] = size;
        next += size;
    }

    bool Pages(std::vector<DevParamPage>& out) const override
    {
        out = pages;
        return hasDocument;
    }
    bool Operate(uint8_t* target, DevBlockOpReq& req) override
    {
        // Logged before any check, so refused operations appear too, in decimal as "operation id
        // piece".
        ops.push_back(std::to_string(req.operation) + " " + std::to_string(req.id) + " " + std::to_string(req.piece));
        if (req.id == 0x200) {
            // Block 0x200 has no place in the image: step 12 sends 100 filler bytes, step 13 none,
            // and other steps are refused.
            req.dataLength = req.operation == 12 ? 100 : 0;
            if (req.operation == 12)
                std::memset(req.buffer, 'P', 100);
            req.expectedLength = 1;
            return req.operation == 12 || req.operation == 13;
        }
        const bool product = DevBlockCategory(req.id) == 0;
        uint32_t size, offset;
        if (product) {
            size = 100;
            offset = 0;
        } else if (sizes.count(req.id)) {
            size = sizes.at(req.id);
            offset = offsets.at(req.id);
        } else {
            return false;
        }
        // Pieces of 128 bytes for the two piece-wise areas.
        const bool pieced = req.id == kTagArea || req.id == kCommandArea;
        if (pieced) {
            // The low seven bits number the piece. In an area of 300 bytes, piece 2 starts at 256
            // and has 44 bytes; piece 3 would start at 384 and gets size 0, as the comparison
            // keeps the unsigned subtraction from wrapping.
            const uint32_t p = (req.piece & 0x7F) * 128u;
            offset += p;
            size = std::min<uint32_t>(128, size > p ? size - p : 0);
        }
        // The product record has its own buffer, so target is ignored for it.
        uint8_t* at = product ? productRecord.data() : target + offset;
        switch (req.operation) {
        case DEVOP_READ:
            // A read sends no data, only the length the reply must have.
            req.dataLength = 0;
            req.expectedLength = size;
            return true;
        case DEVOP_WRITE:
            std::memcpy(req.buffer, at, size);
            req.dataLength = size;
            req.expectedLength = 1;
            return true;
        case DEVOP_UPLOAD_CB:
            // Here dataLength is the length received. The smaller value is taken, so a long reply
            // cannot run into the next block.
            std::memcpy(at, req.buffer, std::min<uint32_t>(size, req.dataLength));
            return true;
        default:
            return false;
        }
    }
    uint32_t TagAreaSize() const override { return sizes.count(kTagArea) ? sizes.at(kTagArea) : 0; }
    uint32_t CommandAreaSize() const override { return sizes.count(kCommandArea) ? sizes.at(kCommandArea) : 0; }
    int WholeDownload() const override { return wholeDownload; }
    uint8_t* ParamImage() override { return image.data(); }
    uint8_t* ReferenceImage() override { return reference.data(); }
    wxString KeyName(uint32_t id) const override { return wxString::Format("key%X", id); }
    wxString OpName(uint8_t op, bool error) const override
    {
        return wxString::Format("op%d", op) + (error ? ".0x80" : "");
    }
    wxString ProductName() const override
    {
        // The name ends at the first zero byte, or after 40 bytes if there is none.
        return wxString::FromUTF8(reinterpret_cast<const char*>(productRecord.data()),
                                  strnlen(reinterpret_cast<const char*>(productRecord.data()), 40));
    }
    wxString PlcTypeName() const override { return typeName; }

    // The bytes of a block in an image.
    std::vector<uint8_t> Block(uint32_t id, const std::vector<uint8_t>& of) const
    {
        // The id must have been added, or at() throws.
        const uint32_t o = offsets.at(id);
        return std::vector<uint8_t>(of.begin() + o, of.begin() + o + sizes.at(id));
    }

    bool hasDocument = true;
    std::vector<DevParamPage> pages;
    std::map<uint32_t, uint32_t> sizes, offsets;
    uint32_t next = 0;
    int wholeDownload = 0;
    wxString typeName = "KV-M20-Test";
    std::vector<uint8_t> image = std::vector<uint8_t>(kImageSize, 0);
    std::vector<uint8_t> reference = std::vector<uint8_t>(kImageSize, 0);
    std::vector<uint8_t> productRecord = std::vector<uint8_t>(100, 0);
    std::vector<std::string> ops;
};
