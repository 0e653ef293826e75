/*
 * Downloads firmware to the controller through status-carrying requests, and reads its version
 * texts. A download reads the status, opens the IAP mode, erases, then sends the image block by
 * block, waiting after the erase and after each block until the device reports that job done. One
 * status object passes through all these steps and is overwritten by each accepted reply, so every
 * step judges the latest answer. Creat_IapDownLoadThread runs this on a single background thread
 * that owns the image bytes.
 */
#include "comm/device/Iap.h"

#include "comm/device/DeviceThreads.h"
#include "comm/link/CommNames.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "support/firmware/JsonText.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "comm/modbus/ModbusTypes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// Lies outside the range of a uint8_t percent, so the first value differs from it and counts as a
// change.
constexpr int kNoPercent = 1000;

// One IAP request whose reply carries a status in bytes 2 to 5.
bool StatusAsk(StrModbusReq& req, IapStatus& status)
{
    if (!IsPlcOnLine())
        return false;
    req.pdu[0] = FC_CONTROL;
    req.expLen = 6;
    req.station = GetLinkStationUid();
    if (!GetRS232().ModbusMasterAsk(req, 0) || StrModbusReq_IsException(req) || req.replyLen < 6 ||
        req.replyCopy[1] != req.pdu[1])
        return false;
    status.state = req.replyCopy[2];
    status.job = req.replyCopy[3];
    status.busy = req.replyCopy[4];
    status.percent = req.replyCopy[5];
    return true;
}

void PauseOneMs() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The download thread: one at a time; an ended one is joined at the next start,
// by IapDownloadJoin, or at the end of the program.
struct IapThreadHolder {
    std::mutex mx;
    std::thread os;
    ~IapThreadHolder()
    {
        if (os.joinable())
            os.join();
    }
};
IapThreadHolder& IapHolder()
{
    static IapThreadHolder h;
    return h;
}
std::atomic<bool> g_iapRunning {false};

} // namespace

int IapStatus_State(const IapStatus& s)
{
    if (s.state != kIapModeState)
        return IAP_STATE_NOT_IAP;
    // Busy at 40 percent is running; busy at 100 counts as idle, because the work is finished
    // although the flag is still up.
    return s.busy != 0 && s.percent < 100 ? IAP_STATE_RUNNING : IAP_STATE_IDLE;
}

bool IapStatus_IsReady(const IapStatus& s)
{
    return s.state == kIapModeState && s.job != 0 && s.busy == 0 && s.percent == 0;
}

int IapStatus_Check(const IapStatus& s, uint8_t job)
{
    if (s.state != kIapModeState)
        return IAP_CHECK_NOT_IAP;
    if (s.job != job)
        return IAP_CHECK_OTHER_JOB;
    // Both busy at 100 and not busy at 0 mean done. Not busy at 37 means the job stopped partway,
    // which is an error, as is busy above 100.
    if (s.busy != 0) {
        if (s.percent == 100)
            return IAP_CHECK_DONE;
        return s.percent < 100 ? IAP_CHECK_RUNNING : IAP_CHECK_ERROR;
    }
    return s.percent == 0 ? IAP_CHECK_DONE : IAP_CHECK_ERROR;
}

bool comApp_IapReadStatus(IapStatus& status)
{
    StrModbusReq req;
    req.pdu[1] = IAP_SUB_STATUS;
    req.pdu[2] = 0;
    req.reqLen = 3;
    return StatusAsk(req, status);
}

bool comApp_IapSetMode(uint8_t job, uint8_t mode, IapStatus& status)
{
    StrModbusReq req;
    req.pdu[1] = IAP_SUB_MODE;
    req.pdu[2] = mode;
    req.pdu[3] = job;
    req.reqLen = 4;
    return StatusAsk(req, status);
}

bool comApp_IapOpen(uint8_t job, int state, IapStatus& status)
{
    switch (state) {
    case IAP_STATE_NOT_IAP:
    // The state's own number is sent as the mode, so changing the value of either constant changes
    // the request.
    case IAP_STATE_RUNNING:
        return comApp_IapSetMode(job, static_cast<uint8_t>(state), status);
    case IAP_STATE_IDLE:
        // From idle, the device must first answer mode 1 by leaving the IAP state; only then does
        // mode 0 follow. True means the last request was answered, so the caller still has to test
        // for readiness.
        if (comApp_IapSetMode(job, 1, status) && IapStatus_State(status) == IAP_STATE_NOT_IAP)
            return comApp_IapSetMode(job, 0, status);
        return false;
    default:
        return false;
    }
}

bool comApp_IapErase(uint8_t job, IapStatus& status)
{
    StrModbusReq req;
    req.pdu[1] = IAP_SUB_ERASE;
    req.pdu[2] = job;
    req.reqLen = 3;
    return StatusAsk(req, status);
}

bool comm_PlcSys_iap_DataMemoryWrite(uint8_t job, IapStatus& status, const IapDataBlock& block)
{
    if (!IsPlcOnLine() || block.length > kIapBlockSize || (block.length && !block.data))
        return false;
    (void)job;
    StrModbusReq req;
    req.pdu[1] = IAP_SUB_WRITE;
    req.pdu[2] = block.job;
    // The offset goes out lowest byte first: 0x00012345 becomes 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        req.pdu[3 + i] = static_cast<uint8_t>(block.offset >> (8 * i));
    req.pdu[7] = block.length;
    if (block.length)
        std::memcpy(req.pdu + 8, block.data, block.length);
    req.reqLen = static_cast<uint16_t>(block.length + 8);
    if (StatusAsk(req, status))
        return true;
    wxLogMessage("comm_PlcSys_iap_DataMemoryWrite_err");
    return false;
}

// Judges the status it is given before asking for a new one, so the caller must pass the reply of
// the request it waits for. A limit of zero polls fails at once.
bool IapDoWaitOk(uint8_t job, IapStatus& status, int maxPolls, const char* label)
{
    int shown = kNoPercent;
    const wxString text = label ? wxGetTranslation(label) : wxString();
    while (maxPolls >= 1) {
        const int c = IapStatus_Check(status, job);
        if (c != IAP_CHECK_RUNNING) {
            if (c == IAP_CHECK_DONE && label)
                wxLogMessage(wxGetTranslation("%s %d%%"), text, 100);
            return c == IAP_CHECK_DONE;
        }
        if (label && status.percent != shown) {
            shown = status.percent;
            if (shown % 5 == 0)
                wxLogMessage(wxGetTranslation("%s %d%%"), text, shown);
        }
        PauseOneMs();
        --maxPolls;
        if (!comApp_IapReadStatus(status))
            return false;
    }
    return false;
}

bool comApp_IapDownload(const uint8_t* image, uint32_t length, bool force)
{
    if (length && !image)
        return false;
    IapStatus status;
    if (!comApp_IapReadStatus(status))
        return false;
    const int s = IapStatus_State(status);
    // `force` skips this test alone; the mode, readiness and erase steps still have to succeed.
    if (!force && s == IAP_STATE_RUNNING)
        return false;
    if (!comApp_IapOpen(status.job, s, status))
        return false;
    if (!IapStatus_IsReady(status))
        return false;
    // Kept apart because later replies overwrite the status, and each wait compares the reported
    // job with this one.
    const uint8_t job = status.job;
    if (!comApp_IapErase(job, status))
        return false;
    if (!IapDoWaitOk(job, status, kIapErasePolls, wxTRANSLATE("Iap Device Memroy Deleted")))
        return false;
    // An empty image ends after the erase, which also keeps `blocks` below from being zero as a
    // divisor.
    if (length == 0)
        return true;
    const uint32_t blocks = (length + kIapBlockSize - 1) / kIapBlockSize;
    uint32_t shown = kNoPercent;
    uint32_t sent = 0;
    // Grows by 100 per block, so dividing by the block count gives the percent. Three blocks give
    // 33, 66 and 100, of which only 100 is a multiple of 5 and gets logged.
    uint32_t accumulator = 0;
    for (;;) {
        IapDataBlock block;
        block.offset = sent;
        block.length = static_cast<uint8_t>(std::min(length - sent, kIapBlockSize));
        block.job = job;
        block.data = image + sent;
        if (!comm_PlcSys_iap_DataMemoryWrite(job, status, block)) {
            wxLogMessage("comAppPlcSys_iap_DataMemoryWrite err");
            return false;
        }
        // The next block is not sent until the device reports this one done.
        const bool ok = IapDoWaitOk(job, status, kIapBlockPolls, nullptr);
        accumulator += 100;
        const uint32_t percent = accumulator / blocks;
        if (percent != shown) {
            shown = percent;
            if (percent % 5 == 0)
                wxLogMessage(wxGetTranslation("data download, %d%%"), static_cast<int>(percent));
        }
        sent += block.length;
        if (sent >= length || !ok)
            return ok;
    }
}

bool comApp_ReadFwInfo(uint8_t index, std::string& text)
{
    text.clear();
    if (!IsPlcOnLine())
        return false;
    StrModbusReq req;
    req.pdu[0] = FC_CONTROL;
    req.pdu[1] = IAP_SUB_INFO;
    req.pdu[2] = index;
    req.reqLen = 3;
    req.expLen = 240;
    req.station = GetLinkStationUid();
    if (!GetRS232().ModbusMasterAsk(req, 0) || StrModbusReq_IsException(req) || req.replyLen < 3)
        return false;
    // Never more than the reply carries behind its length byte.
    const size_t n = std::min<size_t>({req.replyCopy[2], static_cast<size_t>(req.replyLen - 3), kIapInfoMaxText});
    // The count byte is not relied on alone: a 10-byte reply yields at most 7 characters even if
    // it announces 20.
    text.assign(reinterpret_cast<const char*>(req.replyCopy + 3), n);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return true;
}

void comApp_FirmwareVersionText()
{
    Host().Busy(true, wxString());
    std::string message;
    std::string text;
    for (uint8_t index : {uint8_t(0), uint8_t(1)}) {
        // The reformatted text sits in a shared buffer, so it is taken before the next index is
        // read. An index that fails is left out, and the message is shown even if both do.
        if (comApp_ReadFwInfo(index, text) && JsonText_ReformatShared(text))
            message += JsonText_GetShared();
    }
    Host().Busy(false, wxString());
    wxString shown;
    if (!Cp936_Decode(message, shown))
        shown = wxString::FromUTF8(message.c_str());
    Host().Message(shown, _("Firmware version"), IHost::StyleOk);
}

void comApp_IapDownload_InThread(const uint8_t* image, uint32_t length, uint8_t option)
{
    (void)option;
    wxLogMessage("Starting iap downloading in thead");
    if (!image && length) {
        wxLogMessage("Iap download param wrong!");
        return;
    }
    const bool ok = comApp_IapDownload(image, length, false);
    wxLogMessage(wxGetTranslation("Iap download %s!"), wxGetTranslation(IapResultWord(ok)));
}

bool Creat_IapDownLoadThread(std::vector<uint8_t> image, uint8_t option)
{
    IapThreadHolder& h = IapHolder();
    std::lock_guard<std::mutex> lk(h.mx);
    if (g_iapRunning.load()) {
        // Two interleaved jobs would corrupt the firmware.
        Host().Message(_("A firmware download is already running; wait until it has ended."), _("Firmware upgrade"),
                       IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    if (h.os.joinable())
        h.os.join();
    // Set before the start, so that it cannot overwrite the clearing done by a download that ends
    // at once.
    g_iapRunning.store(true);
    auto body = [bytes = std::move(image), option]() mutable {
        comApp_IapDownload_InThread(bytes.data(), static_cast<uint32_t>(bytes.size()), option);
        // Releases the image before the flag says the download has ended.
        std::vector<uint8_t>().swap(bytes);
        g_iapRunning.store(false);
    };
    // Without clearing the flag here, later downloads would be refused as already running.
    if (!StartDeviceThread(h.os, std::move(body))) {
        g_iapRunning.store(false);
        wxLogError("Can't create CreatfsDownloadThread!");
        return false;
    }
    return true;
}

bool IapDownloadRunning() { return g_iapRunning.load(); }

// Blocks until a running download has ended; the thread does not take this mutex, so it can finish
// meanwhile.
void IapDownloadJoin()
{
    IapThreadHolder& h = IapHolder();
    std::lock_guard<std::mutex> lk(h.mx);
    if (h.os.joinable())
        h.os.join();
}
