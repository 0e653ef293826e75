/*
 * Builds the parameter ROM image by walking the model's rom_map list and appending the device form
 * of each block to the destination. Each block is first written to a staging buffer, because the
 * block writers take no capacity and its size is known only afterwards. The dump builds the image
 * twice, without and with CRCs, and saves each in both byte orders.
 */
#include "config/doc/blocks/RomImage.h"

#include <cstring>
#include <vector>
#include <wx/log.h>

#include "comm/modbus/Crc16.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/file/SafeFile.h"

namespace {

// Room for what one writer call can give: every block of the image with its
// CRCs and the whole command area stay well below it.
constexpr size_t kStageBytes = 2 * RomImage_MaxBytes;

// Limits a count from the model description to the instances the image has room for; an id without
// a block row gives 0.
int Instances(uint32_t id, int count)
{
    const DevBlockInfo* row = DevParam_FindBlock(id);
    return row ? ModelCount::Bounded(count, static_cast<int>(row->room)) : 0;
}

// Blocks with several instances take their count from the loaded model, the command area and the
// password block have writers of their own, and the rest are written once.
uint32_t PutBlock(uint32_t id, uint8_t* at, int form)
{
    const MachineComm& m = cfgMachine();
    switch (id) {
    case DevBlk::ComUart:
        return RomBlk_PutN(id, at, form, Instances(id, m.comm.uartCount));
    case DevBlk::ComTcp:
        return RomBlk_PutN(id, at, form, Instances(id, m.comm.tcpCount));
    case DevBlk::ComDnsIpTbl:
        return RomBlk_PutN(id, at, form, Instances(id, m.comm.dnsGroup));
    case DevBlk::ComRouterTbl:
        return RomBlk_PutN(id, at, form, Instances(id, m.comm.routerTbls));
    case DevBlk::DlogFs:
        return RomBlk_PutDlogN(id, at, form, Instances(id, m.dlogfs.count));
    case DevBlk::ComMbmCmd:
        return RomBlk_PutMcmd(id, at, form);
    case DevBlk::McuPwd:
        return RomBlk_PutPwd(id, at, form);
    default:
        return RomBlk_Put(id, at, form);
    }
}

bool WriteFile(const wxString& path, const uint8_t* data, size_t size)
{
    if (SafeFile_Write(path, data, size))
        return true;
    wxLogWarning("Can't write %s", path);
    return false;
}

} // namespace

std::optional<uint32_t> RomImage_Build(uint8_t* destination, size_t capacity, int form)
{
    const RomMapListRec& list = RomMapList();
    std::vector<uint8_t> stage(kStageBytes);
    size_t total = 0;
    for (int i = 0; i < list.count && i < RomMapList_Room; ++i) {
        const uint32_t n = PutBlock(list.ids[i], stage.data(), form);
        // total never exceeds capacity, so the subtraction cannot wrap, as total + n could in a
        // narrower type.
        if (n > capacity - total) {
            wxLogInfo("The parameter image is larger than %d bytes (block %s, entry %d of the rom_map list)",
                      static_cast<int>(capacity), DevParam_KeyName(list.ids[i]), i);
            return std::nullopt;
        }
        std::memcpy(destination + total, stage.data(), n);
        total += n;
    }
    return static_cast<uint32_t>(total);
}

// An odd last byte stays in place: 01 02 03 04 05 becomes 02 01 04 03 05, and the answer is 2.
uint32_t Words_SwapBytes(uint8_t* buffer, uint32_t bytes)
{
    const uint32_t words = bytes / 2;
    for (uint32_t w = 0; w < words; ++w)
        std::swap(buffer[2 * w], buffer[2 * w + 1]);
    return words;
}

uint16_t Crc16_Modbus(const void* data, uint16_t length)
{
    return Crc16(data, length);
}

void MemMap_Dump(const wxString& folder)
{
    std::vector<uint8_t> buffer(RomImage_MaxBytes);
    const std::optional<uint32_t> memMap = RomImage_Build(buffer.data(), buffer.size(), 0);
    if (!memMap || !WriteFile(folder + "MenMap.Bin", buffer.data(), *memMap))
        return;
    // The swap works in place, so the plain file has to be written before it.
    Words_SwapBytes(buffer.data(), *memMap);
    if (!WriteFile(folder + "MenMapInv.Bin", buffer.data(), *memMap))
        return;
    // Building again also replaces the swapped bytes in the buffer; this image is longer by the
    // CRCs.
    const std::optional<uint32_t> romMap = RomImage_Build(buffer.data(), buffer.size(), 1);
    if (!romMap || !WriteFile(folder + "MenRomMap.Bin", buffer.data(), *romMap))
        return;
    Words_SwapBytes(buffer.data(), *romMap);
    if (!WriteFile(folder + "MenRomMapInv.Bin", buffer.data(), *romMap))
        return;
    const std::string info = "MenMap.Bin " + std::to_string(*memMap) + "\r\nMenRomMap.Bin " + std::to_string(*romMap) +
                             "\r\n";
    WriteFile(folder + "info_out.txt", reinterpret_cast<const uint8_t*>(info.data()), info.size());
}
