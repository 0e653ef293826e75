/*
 * Moves parameter, program and source images to and from the controller. A builder cuts an image
 * into block requests; Run opens the link, calls the builder and hands the queue to
 * comm_TransferLoop, which sends in order and stops at the first failure or Cancel. Queue order
 * matters: a download's header or tag requests go ahead of its data blocks. DevPm_All_Src_Upload
 * works without Run because it reads both area heads before it uses the source lengths.
 */
#include "comm/transfer/Transfer.h"

#include "comm/device/DevParamConfig.h"
#include "comm/image/BlockStore.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "support/text/SourceText.h"

#include <algorithm>
#include <cstring>
#include <wx/intl.h>

namespace {

void Push(ReqQueue& q, std::unique_ptr<StrModbusReq> req) { q.push_back(std::move(req)); }

// An image that does not fit the 16-bit total of its header is refused with a message.
bool Fits(size_t size)
{
    if (size <= kMaxAreaImage)
        return true;
    Host().OutputLine(wxString::Format(Tr("The image of %u bytes is larger than %u bytes: it is not sent."),
                                       static_cast<unsigned>(size), static_cast<unsigned>(kMaxAreaImage)));
    return false;
}

// Header, then block writes of 240 bytes.
void AreaDown(ReqQueue& q, const uint8_t* image, size_t size, uint8_t area)
{
    // An empty or oversized image queues nothing, and neither does a refused header, so no block
    // goes out without one.
    if (size == 0 || !Fits(size))
        return;
    auto head = std::make_unique<StrModbusReq>();
    if (!ModbusReq_AreaHead(*head, static_cast<uint16_t>(size), area))
        return;
    Push(q, std::move(head));
    for (size_t at = 0; at < size; at += kTransferBlock) {
        auto w = std::make_unique<StrModbusReq>();
        const uint8_t n = static_cast<uint8_t>(std::min<size_t>(kTransferBlock, size - at));
        ModbusReq_BlockWrite(*w, static_cast<uint16_t>(at), n, image + at, area);
        Push(q, std::move(w));
    }
}

// Block reads of an area over `size` bytes.
void AreaUp(ReqQueue& q, size_t size, uint8_t area)
{
    // Offsets are cast to 16 bits; the second condition ends the loop before `at` would wrap. The
    // last possible offset is 273 * 240 = 65520.
    for (size_t at = 0; at < size && at <= kMaxAreaImage; at += kTransferBlock) {
        auto r = std::make_unique<StrModbusReq>();
        ModbusReq_BlockRead(*r, static_cast<uint16_t>(at), static_cast<uint8_t>(std::min<size_t>(kTransferBlock, size - at)),
                            area);
        Push(q, std::move(r));
    }
}

// The runner frame: open, build, raise the time-out for a download, send, clear, restore.
bool Run(void (*build)(ReqQueue&), const char* title, uint32_t minimumTimeout)
{
    CRS232& link = GetRS232();
    if (!link.TryOpen())
        return false;
    ReqQueue q;
    build(q);
    const uint32_t configured = link.Settings().TimerOutRec;
    // A configured 300 ms is raised to the 1000 of a download, 3000 stays, and a minimum of 0, as
    // the uploads pass, changes nothing.
    const bool raise = minimumTimeout && configured < minimumTimeout;
    if (raise)
        link.SetResponseTimeout(minimumTimeout);
    const bool ok = comm_TransferLoop(q, Tr(title));
    ReqQueue_Clear(q);
    // Reached after a failed transfer too, so the raised time-out does not outlive this run.
    if (raise)
        link.SetResponseTimeout(configured);
    return ok;
}

void Param1Queue(ReqQueue& q) { ReqQueue_ParamDown(q, 0); }
void Param2Queue(ReqQueue& q) { ReqQueue_ParamDown(q, 1); }

} // namespace

void ReqQueue_Clear(ReqQueue& queue) { queue.clear(); }

bool comm_TransferLoop(ReqQueue& queue, const wxString& title)
{
    // Nothing to send counts as success, without a progress notice; this also keeps `total` from
    // being 0 in the division below.
    if (queue.empty())
        return true;
    const int total = static_cast<int>(queue.size());
    Host().Progress(0, Tr("Wait until the Transfer or press [Cancel]"), title);
    CRS232& link = GetRS232();
    int sent = 0;
    bool last = false;
    for (const std::unique_ptr<StrModbusReq>& req : queue) {
        last = link.ModbusMasterAsk(*req, 2);
        ++sent;
        // The request just answered or failed is counted: with three requests the steps are 33, 66
        // and 100, and a failure of the first reports 33%.
        const int percent = sent * 100 / total;
        if (!last) {
            const wxString text =
                wxString::Format(Tr("Transfer to%d%% error, check the communication circuit!"), percent);
            Host().Progress(100, text);
            Host().Message(text, title, IHost::StyleOk | IHost::IconWarning);
            return false;
        }
        // A false answer means Cancel. After the last request everything has been sent, so the
        // result is still true; before that, the notice is moved to 100 and the result is false.
        if (!Host().Progress(percent, wxString::Format(Tr("Transfer..., have transfer %d%% "), percent))) {
            if (sent < total)
                Host().Progress(100, wxString());
            return sent == total;
        }
    }
    return true;
}

void ReqQueue_ParamDown(ReqQueue& queue, int which)
{
    // Both areas are filled from the same image; `which` picks the area only, and any value but 0
    // means AREA_PARAM2.
    const ByteBuf& image = GetParam1Buf();
    AreaDown(queue, image.data(), image.size(), which == 0 ? AREA_PARAM1 : AREA_PARAM2);
}

void ReqQueue_PrgDown(ReqQueue& queue)
{
    const ByteBuf& image = GetPrgBuf();
    const size_t size = image.size();
    if (size == 0 || !Fits(size))
        return;
    auto head = std::make_unique<StrModbusReq>();
    ModbusReq_AreaHead(*head, static_cast<uint16_t>(size), AREA_PROGRAM);
    Push(queue, std::move(head));
    // A request carries at most 120 image bytes here, and `at` counts image bytes without padding:
    // 300 bytes give offsets 0, 120 and 240.
    for (size_t at = 0; at < size; at += kPaddedBlock) {
        auto w = std::make_unique<StrModbusReq>();
        const uint8_t n = static_cast<uint8_t>(std::min<size_t>(kPaddedBlock, size - at));
        ModbusReq_BlockWritePad(*w, static_cast<uint16_t>(at), n, image.data() + at, AREA_PROGRAM);
        Push(queue, std::move(w));
    }
}

void ReqQueue_PrgDownCfg(ReqQueue& queue)
{
    const ByteBuf& image = GetPrgBuf();
    const size_t size = image.size();
    if (size == 0 || !Fits(size))
        return;
    const uint16_t length = static_cast<uint16_t>(size);
    if (GetVirtualPlc().GetPlcModeFlag()) {
        // The controller type name, at most 39 bytes and a zero.
        uint8_t name[kCfgBlockLength] = {};
        // The block goes out even when there is no configuration or the name cannot be encoded;
        // `name` then stays all zeros. Copying at most 39 of the 40 bytes keeps the last zero.
        IDevParamConfig* c = DevParamConfig();
        std::string bytes;
        if (c && Cp936_Encode(c->PlcTypeName(), bytes))
            std::memcpy(name, bytes.data(), Cp936_CutLength(bytes.data(), bytes.size(), kCfgBlockLength - 1));
        auto cfg = std::make_unique<StrModbusReq>();
        ModbusReq_TagData(*cfg, name, kCfgBlockLength, "cfg0");
        Push(queue, std::move(cfg));
    }
    // Both tags precede the first block and "end" follows the last; each carries the length of the
    // whole image. The written zero brings "del" to four characters like "Inii".
    for (const char* tag : {"Inii", "del\0"}) {
        auto h = std::make_unique<StrModbusReq>();
        ModbusReq_TagHead(*h, length, tag);
        Push(queue, std::move(h));
    }
    for (size_t at = 0; at < size; at += kTransferBlock) {
        auto w = std::make_unique<StrModbusReq>();
        const uint8_t n = static_cast<uint8_t>(std::min<size_t>(kTransferBlock, size - at));
        ModbusReq_BlockWriteInv(*w, static_cast<uint16_t>(at), n, image.data() + at, AREA_PROGRAM);
        Push(queue, std::move(w));
    }
    auto end = std::make_unique<StrModbusReq>();
    ModbusReq_TagHead(*end, length, "end\0");
    Push(queue, std::move(end));
}

void ReqQueue_SrcDown(ReqQueue& queue)
{
    const std::string& src = TransferSrcBuf();
    AreaDown(queue, reinterpret_cast<const uint8_t*>(src.data()), src.size(), AREA_SOURCE);
}

void ReqQueue_ParamUp(ReqQueue& queue)
{
    AreaUp(queue, static_cast<size_t>(compile_GetInfoBytes(0)), AREA_PARAM2);
}

void ReqQueue_SrcUp(ReqQueue& queue) { AreaUp(queue, LadderSrcMrg().GetSrcImageSize(), AREA_SOURCE); }

void ReqQueue_PlcSrcUp(ReqQueue& queue)
{
    // The old source is dropped only when at least one read was queued, so a length of 0 leaves
    // the buffer as it was.
    const size_t before = queue.size();
    AreaUp(queue, ControllerSourceLength(), AREA_CONTROLLER_SOURCE);
    if (queue.size() > before)
        TransferSrcBuf().clear();
}

void ReqQueue_PmSrcUp(ReqQueue& queue)
{
    const size_t before = queue.size();
    AreaUp(queue, DeviceParamSourceLength(), AREA_DEVICE_PARAMS);
    if (queue.size() > before)
        GetDevParamBuf().clear();
}

bool Param1_Download() { return Run(Param1Queue, "Param1 download", kDownloadTimeoutMs); }
bool Param2_Download() { return Run(Param2Queue, "Param2 download", kDownloadTimeoutMs); }
bool UserPrg_Download() { return Run(ReqQueue_PrgDown, "user program download", kDownloadTimeoutMs); }
bool UserPrg_DownloadCfg() { return Run(ReqQueue_PrgDownCfg, "user program download", kConfigDownloadTimeoutMs); }
bool Src_Download() { return Run(ReqQueue_SrcDown, "src download", kDownloadTimeoutMs); }

bool Param_Upload()
{
    // Nothing of an earlier upload stays in the block.
    UploadedParamBlock_Clear();
    // The clearing above happens before the link is tried, so a failed open also loses the earlier
    // upload.
    return Run(ReqQueue_ParamUp, "Param upload", 0);
}

bool Src_Upload() { return Run(ReqQueue_SrcUp, "SRC upload", 0); }

int DevPm_All_Src_Upload()
{
    CRS232& link = GetRS232();
    if (!link.TryOpen())
        return 255;
    struct Head {
        uint8_t area;
        const char* fault;
    };
    for (const Head& h : {Head {AREA_DEVICE_PARAMS, "DevPm_PmSrc_head_read fault"},
                          Head {AREA_CONTROLLER_SOURCE, "DevPm_PlcSrc_head_read fault"}}) {
        // One read at offset 0 per area; both must be answered before the lengths below are asked
        // for, and the first failure returns 255 before a queue builder clears its buffer.
        auto read = std::make_unique<StrModbusReq>();
        ModbusReq_BlockRead(*read, 0, 120, h.area);
        if (!link.ModbusMasterAsk(*read, 0)) {
            Host().OutputLine(h.fault);
            return 255;
        }
    }
    ReqQueue q;
    // Device parameters are queued ahead of the controller source. With both lengths 0 the queue
    // stays empty and the result is 0.
    if (DeviceParamSourceLength() > 0)
        ReqQueue_PmSrcUp(q);
    if (ControllerSourceLength() > 0)
        ReqQueue_PlcSrcUp(q);
    const bool ok = comm_TransferLoop(q, Tr("Param upload"));
    ReqQueue_Clear(q);
    if (!ok)
        return 1;
    Host().OutputLine(wxString::Format("PmSrc:%d, PlcSrc:%d", static_cast<int>(GetDevParamBuf().size()),
                                       static_cast<int>(TransferSrcBuf().size())));
    return 0;
}
