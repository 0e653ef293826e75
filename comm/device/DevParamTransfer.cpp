/*
 * Turns the pages of the configuration document into a batch of block requests, sends them one
 * after the other over the link and passes each reply on with the image it belongs to. The comApp_
 * functions choose the image and the direction, let the builders fill a batch and hand it to
 * TransferDevParam_. Mind the return values: the builders and the comApp_ functions with a bool
 * answer true on failure, TransferDevParam_ answers true on success.
 */
#include "comm/device/DevParamTransfer.h"

#include "comm/device/DevParamConfig.h"
#include "comm/device/DeviceRequests.h"
#include "comm/link/CommNames.h"
#include "comm/link/Rs232.h"
#include "support/host/Host.h"
#include "support/text/SourceText.h"

#include <mutex>
#include <wx/intl.h>

namespace {

// Guards g_msgs, which grows until DevParamErrorList_Clear is called.
std::mutex g_msgMx;
std::vector<wxString> g_msgs;

// The tag area and the Modbus-master command area go in pieces.
constexpr uint32_t kCommandAreaCategory = 3, kCommandAreaSub = 6;

bool IsTagArea(uint32_t id) { return DevBlockCategory(id) == 10 && DevBlockSub(id) == 0; }
bool IsCommandArea(uint32_t id)
{
    return DevBlockCategory(id) == kCommandAreaCategory && DevBlockSub(id) == kCommandAreaSub;
}

// Appends a block request with its piece byte; true when it cannot be built.
bool AddPiece(uint32_t id, uint8_t piece, DevParamBatch& batch, bool read, uint8_t* target)
{
    DevBlockHeader h;
    h.id = id;
    h.operation = read ? DEVOP_READ : DEVOP_WRITE;
    h.piece = piece;
    uint32_t length = 0, expected = 0;
    if (DevBlockReq_Build(h, length, expected, target))
        return true;
    batch.push_back(DevBlockReq_New(expected, length, h));
    return false;
}

// The pieces of an area of `size` bytes; false (nothing appended, reported) when
// the area has more pieces than the piece number counts.
bool AddPieces(uint32_t id, uint32_t size, DevParamBatch& batch, bool read, uint8_t* target)
{
    // Rounds up: 300 bytes make (300 + 127) / 128 = 3 pieces. A size of 0 makes none, and nothing
    // is appended.
    const uint32_t pieces = (size + kDevParamPieceSize - 1) / kDevParamPieceSize;
    if (pieces > kDevParamMaxPieces) {
        Host().OutputLine(wxString::Format(Tr("The parameter area %s of %u bytes is larger than %u bytes: it is "
                                              "not transferred."),
                                           DevParamConfig()->KeyName(id), size,
                                           kDevParamPieceSize * kDevParamMaxPieces));
        return false;
    }
    for (uint32_t i = 0; i < pieces; ++i) {
        // Bit 7 is set on all pieces but the last: three pieces carry 0x80, 0x81 and 0x02. With at
        // most 128 pieces the number never exceeds 127 and stays clear of that bit.
        const uint8_t piece = static_cast<uint8_t>((i + 1 < pieces ? 0x80 : 0x00) | (i % 128));
        if (AddPiece(id, piece, batch, read, target))
            break;
    }
    return true;
}

void AddSubBlocks(const DevParamPage& page, DevParamBatch& batch, bool read, uint8_t* target)
{
    IDevParamConfig* c = DevParamConfig();
    for (uint32_t sub : page.subIds) {
        if (IsCommandArea(sub)) {
            // Index 0 stands for the whole command area and brings in all its pieces; other
            // indices append nothing, so the area is not requested twice.
            if (DevBlockIndex(sub) == 0)
                AddPieces(sub, c->CommandAreaSize(), batch, read, target);
        } else {
            DevParam_AddBlockReq(sub, batch, read, target);
        }
    }
}

// Reports the missing document and answers true, so that a builder can return the call as its own
// failure.
bool NoDocument(const char* where)
{
    Host().Message(wxString::Format("error! exec %s(...) when pDoc is Null.", where), "commApp bug",
                   IHost::StyleOk | IHost::IconError);
    return true;
}

} // namespace

void DevParamErrorList_Add(const wxString& line)
{
    std::lock_guard<std::mutex> lk(g_msgMx);
    g_msgs.push_back(line);
}

void DevParamErrorList_Clear()
{
    std::lock_guard<std::mutex> lk(g_msgMx);
    g_msgs.clear();
}

std::vector<wxString> DevParamErrorList()
{
    std::lock_guard<std::mutex> lk(g_msgMx);
    // The copy is made under the lock, so the caller can walk it while other threads add lines.
    return g_msgs;
}

bool DevParam_AddBlockReq(uint32_t id, DevParamBatch& batch, bool read, uint8_t* target)
{
    // Piece byte 0 means piece number 0 with no more to follow.
    return AddPiece(id, 0, batch, read, target);
}

void DevParam_FreeBatch(DevParamBatch& batch) { batch.clear(); }

// Puts each page's own block before its sub-blocks, in the document's order. Only a missing
// document is a failure here; a block whose request cannot be built is left out of the batch.
bool _eMMBFunc_devPm_mmbcmd_MakeArrays(DevParamBatch& batch, bool read, uint8_t* target)
{
    IDevParamConfig* c = DevParamConfig();
    std::vector<DevParamPage> pages;
    if (!c || !c->Pages(pages))
        return NoDocument("_eMMBFunc_devPm_mmbcmd_MakeArrays");
    for (const DevParamPage& page : pages) {
        if (!page.noOwnBlock) {
            if (IsTagArea(page.id))
                AddPieces(page.id, c->TagAreaSize(), batch, read, target);
            else
                DevParam_AddBlockReq(page.id, batch, read, target);
        }
        AddSubBlocks(page, batch, read, target);
    }
    return false;
}

bool _eMMBFunc_devPm_mmbcmd_MakePageArrays(DevParamBatch& batch, uint32_t pageId, bool read, uint8_t* target)
{
    IDevParamConfig* c = DevParamConfig();
    std::vector<DevParamPage> pages;
    if (!c || !c->Pages(pages))
        return NoDocument("_eMMBFunc_devPm_mmbcmd_MakePageArrays");
    for (const DevParamPage& page : pages) {
        // The page is found by its id even when it has no block of its own; then only its
        // sub-blocks are appended.
        if (page.id != pageId)
            continue;
        if (!page.noOwnBlock)
            DevParam_AddBlockReq(page.id, batch, read, target);
        AddSubBlocks(page, batch, read, target);
        return false;
    }
    return true;
}

// Sends the batch in order and stops at the first failure or when the user cancels. Replies stored
// up to then stay in the target. When the controller is off line it answers false without a
// message or an error line.
bool TransferDevParam_(DevParamBatch& batch, uint8_t* target)
{
    CRS232& link = GetRS232();
    if (!link.IsPlcOnLine())
        return false;
    // Remembered because the time-out belongs to the shared link; it is set back at the end. The
    // loop must therefore be left with break, not return.
    const uint32_t configured = link.Settings().TimerOutRec;
    if (configured < kDevParamTransferTimeoutMs)
        link.SetResponseTimeout(kDevParamTransferTimeoutMs);
    const int n = static_cast<int>(batch.size());
    Host().Progress(0, Tr(DevParamTransferTexts[DevParamText_Wait]), Tr(DevParamTransferTexts[DevParamText_Title]));
    int ok = 0;
    for (int k = 0; k < n; ++k) {
        StrModbusReq& req = *batch[static_cast<size_t>(k)];
        // The station is filled in at sending time, not when the batch is built.
        req.station = GetLinkStationUid();
        // A request counts only when a reply came, its function code lacks the exception bit 0x80,
        // and the callback, given the reply without its function code, returns 0. The null test
        // must stay ahead of the accesses to replyCopy.
        const bool sent = link.ModbusMasterAsk(req, 3) && req.replyCopy && !(req.replyCopy[0] & 0x80) &&
                          eMMBFunc_devPm_CB(req, req.replyCopy + 1, req.replyLen - 1, target) == 0;
        if (!sent) {
            const wxString text = wxString::Format(
                Tr(DevParamTransferTexts[DevParamText_Failure]),
                k * 100 / n);
            Host().Progress(100, text);
            Host().Message(text, Tr(DevParamTransferTexts[DevParamText_Title]), IHost::StyleOk | IHost::IconWarning);
            break;
        }
        // Counted before the cancel check below, so cancelling at the last request still leaves a
        // complete transfer.
        ++ok;
        // With 8 requests the first success shows 1 * 100 / 8 = 12 percent and the last 100.
        const int percent = (k + 1) * 100 / n;
        if (!Host().Progress(percent, wxString::Format(Tr(DevParamTransferTexts[DevParamText_Progress]),
                                                       percent)))
            break;
    }
    // A complete loop has already reported 100 percent; an empty or broken-off one has not.
    if (n == 0 || ok < n)
        Host().Progress(100, wxString());
    const bool result = ok == n;
    if (!result)
        DevParamErrorList_Add(wxString::Format("TransferDevParam_ error, all packs:%d, only %d ok", n, ok));
    link.SetResponseTimeout(configured);
    return result;
}

bool comApp_DevParamDownload()
{
    IDevParamConfig* c = DevParamConfig();
    DevParamBatch batch;
    // Without a configuration nothing is built and nothing sent.
    if (!c || _eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, c->ParamImage()))
        return true;
    // Builds a request for the whole device instead of one block; null when it cannot be built,
    // and the step is then left out.
    auto step = [](uint8_t operation) {
        DevBlockHeader h;
        h.id = kDevBlockWholeDevice;
        h.operation = operation;
        uint32_t length = 0, expected = 0;
        if (DevBlockReq_Build(h, length, expected, DevParamConfig()->ParamImage()))
            return std::unique_ptr<StrModbusReq>();
        return DevBlockReq_New(expected, length, h);
    };
    if (c->WholeDownload() == 1) {
        // The page requests are already in the batch, so this step has to be inserted ahead of
        // them.
        if (auto first = step(DEVOP_DOWNLOAD_ALL))
            batch.insert(batch.begin(), std::move(first));
    }
    if (auto last = step(DEVOP_DELETE_ROM))
        batch.push_back(std::move(last));
    const bool ok = TransferDevParam_(batch, c->ParamImage());
    DevParam_FreeBatch(batch);
    return !ok;
}

bool comApp_DevParamUpload()
{
    IDevParamConfig* c = DevParamConfig();
    DevParamBatch batch;
    if (!c || _eMMBFunc_devPm_mmbcmd_MakeArrays(batch, true, c->ParamImage()))
        return true;
    const bool ok = TransferDevParam_(batch, c->ParamImage());
    DevParam_FreeBatch(batch);
    return !ok;
}

bool comApp_DevParamSingleDebugUpload(uint32_t pageId)
{
    IDevParamConfig* c = DevParamConfig();
    DevParamBatch batch;
    // Requests and replies both use the reference image, so the parameter image being edited is
    // not overwritten.
    if (!c || _eMMBFunc_devPm_mmbcmd_MakePageArrays(batch, pageId, true, c->ReferenceImage()))
        return true;
    const bool ok = TransferDevParam_(batch, c->ReferenceImage());
    DevParam_FreeBatch(batch);
    return !ok;
}

bool comApp_DevParamReadFails()
{
    IDevParamConfig* c = DevParamConfig();
    StrModbusReq req;
    if (!c || DevBlockReq_BuildByIdTo(kDevBlockProduct, req, true, c->ParamImage()))
        return true;
    // DevBlockReq_BuildByIdTo answers true on failure but comApp_DevBlockAsk on success, hence the
    // negation only here.
    return !comApp_DevBlockAsk(req);
}

wxString comApp_DevParamStateText()
{
    IDevParamConfig* c = DevParamConfig();
    // Each call asks the device; the name is fetched only after that read has succeeded.
    if (c && !comApp_DevParamReadFails())
        return c->ProductName();
    return wxString();
}
