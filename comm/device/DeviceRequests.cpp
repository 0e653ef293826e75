/*
 * Turns typed requests into Modbus PDUs, sends them over the serial link and unpacks the replies.
 * Standard function codes run through one executor, which takes the station from its descriptor;
 * the block, clock, FIFO and I/O debug requests take it from the link settings. A block request is
 * first filled by the parameter configuration from an image, then framed, sent, and its reply
 * handed to one interpreter that stores read data back into an image. Filling and storing both
 * hold the image lock. The block builders return true on failure, while the functions that send
 * return true on success.
 */
#include "comm/device/DeviceRequests.h"

#include "comm/device/DamArea.h"

#include "comm/link/CommNames.h"

#include "comm/device/DevParamTransfer.h"
#include "comm/link/CommandSet.h"
#include "comm/link/LinkServices.h"
#include "comm/link/Rs232.h"
#include "support/time/Clock.h"
#include "comm/modbus/ModbusTypes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <wx/intl.h>

namespace {


// Standard Modbus fields go high byte first; the block header and I/O debug fields below are
// little-endian, so this helper does not suit them.
void PutBE(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v & 0xFF);
}

uint8_t Bcd(int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); }

wxString KeyName(uint32_t id)
{
    IDevParamConfig* c = DevParamConfig();
    return c ? c->KeyName(id) : CommBlockKey(id);
}

wxString OpName(uint8_t op, bool error)
{
    IDevParamConfig* c = DevParamConfig();
    if (c)
        return c->OpName(op, error);
    return wxString::Format("OpNone.%d", op) + (error ? ".0x80" : "");
}

} // namespace

// ---- the generic executor ----

bool comApp_MasterRequest(const MbmRequestDesc& d, uint16_t* words, CRS232& link)
{
    // The caller sizes `words` for the quantity: q registers, or (q + 7) / 8 bytes for bits. A
    // mask write always takes two words, whatever the quantity says.
    if (!link.IsPlcOnLine() || !words)
        return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    StrModbusReq req;
    req.station = d.station;
    uint8_t* p = req.pdu;
    p[0] = d.function;
    PutBE(p + 1, d.start);
    const int q = d.quantity;
    switch (d.function) {
    case FC_READ_COILS:
    case FC_READ_DISCRETE_INPUTS:
        if (q < 1 || q > kMaxReadBits)
            return false;
        PutBE(p + 3, d.quantity);
        req.reqLen = 5;
        // Function code and byte count, then the bits rounded up to whole bytes: 10 coils give 2 +
        // 2 = 4.
        req.expLen = static_cast<uint16_t>((q + 7) / 8 + 2);
        break;
    case FC_READ_HOLDING_REGISTERS:
    case FC_READ_INPUT_REGISTERS:
        if (q < 1 || q > kMaxReadRegisters)
            return false;
        PutBE(p + 3, d.quantity);
        req.reqLen = 5;
        req.expLen = static_cast<uint16_t>(2 * q + 2);
        break;
    case FC_WRITE_SINGLE_COIL:
        // The low byte is taken as signed, so 1 to 127 switch the coil on, while 0 and 0x80 to
        // 0xFF switch it off.
        PutBE(p + 3, static_cast<int8_t>(bytes[0]) >= 1 ? 0xFF00 : 0x0000);
        req.reqLen = 5;
        req.expLen = 5;
        break;
    case FC_WRITE_SINGLE_REGISTER:
        PutBE(p + 3, words[0]);
        req.reqLen = 5;
        req.expLen = 5;
        break;
    case FC_WRITE_MULTIPLE_COILS: {
        if (q < 1 || q > kMaxWriteCoils)
            return false;
        const int n = (q + 7) / 8;
        PutBE(p + 3, d.quantity);
        p[5] = static_cast<uint8_t>(n);
        // The loop only sets bits, so the bytes must start at zero; this also keeps the padding
        // bits of the last byte clear. With q = 10, n is 2 and k = 9 lands in bit 1 of the second
        // byte.
        std::memset(p + 6, 0, static_cast<size_t>(n));
        for (int k = 0; k < q; ++k) {
            if ((bytes[k / 8] >> (k % 8)) & 1)
                p[6 + k / 8] |= static_cast<uint8_t>(1 << (k % 8));
        }
        req.reqLen = static_cast<uint16_t>(6 + n);
        req.expLen = 5;
        break;
    }
    case FC_WRITE_MULTIPLE_REGISTERS:
        if (q < 1 || q > kMaxWriteRegisters)
            return false;
        PutBE(p + 3, d.quantity);
        // The quantity limit of 123 keeps this at 246 or less, so it fits the single count byte.
        p[5] = static_cast<uint8_t>(2 * q);
        for (int i = 0; i < q; ++i)
            PutBE(p + 6 + 2 * i, words[i]);
        req.reqLen = static_cast<uint16_t>(6 + 2 * q);
        req.expLen = 5;
        break;
    case FC_MASK_WRITE_REGISTER:
        // In the standard order, words[0] is the AND mask and words[1] the OR mask.
        PutBE(p + 3, words[0]);
        PutBE(p + 5, words[1]);
        req.reqLen = 7;
        req.expLen = 7;
        break;
    default:
        return false;
    }
    if (!link.ModbusMasterAsk(req, 0) || StrModbusReq_IsException(req))
        return false;
    const uint8_t* r = req.replyCopy;
    const int n = req.replyLen;
    if (d.function == FC_READ_HOLDING_REGISTERS || d.function == FC_READ_INPUT_REGISTERS) {
        // Counts the registers that really arrived, behind function code and byte count: an 8-byte
        // reply holds 3. After a shorter reply the remaining words keep their old values.
        const int have = std::max(0, (n - 2) / 2);
        for (int i = 0; i < std::min(q, have); ++i)
            words[i] = static_cast<uint16_t>(r[2 + 2 * i] << 8 | r[3 + 2 * i]);
    } else if (d.function == FC_READ_COILS || d.function == FC_READ_DISCRETE_INPUTS) {
        uint8_t* out = reinterpret_cast<uint8_t*>(words);
        const int bits = std::min(q, std::max(0, n - 2) * 8);
        // Copied bit by bit so that bits of the last destination byte beyond the quantity stay as
        // the caller left them.
        for (int k = 0; k < bits; ++k) {
            const uint8_t mask = static_cast<uint8_t>(1 << (k % 8));
            if ((r[2 + k / 8] >> (k % 8)) & 1)
                out[k / 8] |= mask;
            else
                out[k / 8] &= static_cast<uint8_t>(~mask);
        }
    }
    return true;
}

bool comApp_RecordRead(const MbmRequestDesc& desc, uint16_t* words)
{
    return comApp_MasterRequest(desc, words, GetRS232());
}

// ---- device block requests ----

void DevBlockReq_Init(StrModbusReq& req, uint32_t expected, uint32_t length, const DevBlockHeader& h)
{
    // The id goes out low byte first: 0x10F03 becomes 03 0F 01 00.
    req.pdu[0] = FC_DEVICE_BLOCK;
    for (int i = 0; i < 4; ++i)
        req.pdu[1 + i] = static_cast<uint8_t>(h.id >> (8 * i));
    req.pdu[5] = h.operation;
    req.pdu[6] = h.piece;
    // `length` includes the six header bytes (four of id, operation, piece), so only the rest is
    // data. The request length then adds one for the function code: length 10 gives 4 data bytes
    // and 11 in all.
    const uint32_t data = length > 6 ? std::min<uint32_t>(length - 6, kDevBlockMaxData) : 0;
    std::memcpy(req.pdu + 7, h.data, data);
    req.reqLen = static_cast<uint16_t>(data + 7);
    req.expLen = static_cast<uint16_t>(std::min<uint32_t>(expected + 1, MB_MAX_PDU));
    req.station = GetLinkStationUid();
}

std::unique_ptr<StrModbusReq> DevBlockReq_New(uint32_t expected, uint32_t length, const DevBlockHeader& header)
{
    auto req = std::make_unique<StrModbusReq>();
    DevBlockReq_Init(*req, expected, length, header);
    return req;
}

bool DevBlockReq_Build(DevBlockHeader& h, uint32_t& length, uint32_t& expected, uint8_t* target)
{
    IDevParamConfig* c = DevParamConfig();
    if (!c)
        return true;
    DevBlockOpReq op;
    // The configuration writes straight into the header's data, so no copy follows; only the
    // lengths are taken from `op` afterwards.
    op.buffer = h.data;
    op.id = h.id;
    op.operation = h.operation;
    op.piece = h.piece;
    op.key = c->KeyName(h.id);
    {
        // Held while the image is read, because a reply being stored in eMMBFunc_devPm_CB changes
        // it under the same lock.
        std::lock_guard<std::mutex> lk(DevParamImageLock());
        if (!c->Operate(target, op))
            return true;
    }
    // What does not fit one request is not built.
    if (op.dataLength > static_cast<uint32_t>(kDevBlockMaxData) || op.expectedLength + 7 > MB_MAX_PDU)
        return true;
    length = op.dataLength + 6;
    expected = op.expectedLength + 6;
    return false;
}

bool DevBlockReq_BuildByIdTo(uint32_t id, StrModbusReq& req, bool read, uint8_t* target)
{
    DevBlockHeader h;
    h.id = id;
    h.operation = read ? DEVOP_READ : DEVOP_WRITE;
    uint32_t length = 0, expected = 0;
    if (DevBlockReq_Build(h, length, expected, target))
        return true;
    DevBlockReq_Init(req, expected, length, h);
    return false;
}

bool DevBlockReq_BuildById(uint32_t id, StrModbusReq& req, bool read)
{
    // Uses the live parameter image; DevBlockReq_BuildByIdTo lets the caller name another one.
    IDevParamConfig* c = DevParamConfig();
    return !c || DevBlockReq_BuildByIdTo(id, req, read, c->ParamImage());
}

uint8_t eMMBFunc_devPm_CB(const StrModbusReq& req, const uint8_t* data, int length, uint8_t* target)
{
    // The shortest reply is id (0-3), operation (4) and piece (5); data or a status byte starts at
    // 6.
    if (!data || length < 6)
        return 1;
    // The top byte is widened before its shift, since shifting it as an int by 24 could reach the
    // sign bit.
    const uint32_t id = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | static_cast<uint32_t>(data[3]) << 24;
    const uint8_t op = data[4];
    // Bit 7 of the echoed operation marks a refusal. It is logged and fails, except for a ROM
    // delete addressed to the whole device, which counts as done.
    if (op & 0x80) {
        const uint8_t plain = op & 0x7F;
        if (plain == DEVOP_DELETE_ROM && req.pdu[0] == FC_DEVICE_BLOCK && id == kDevBlockWholeDevice)
            return 0;
        DevParamErrorList_Add(wxString::Format("eMMBFunc_devPm_CB,%s,%s\r\n", KeyName(id), OpName(plain, true)));
        return 1;
    }
    const uint32_t asked = static_cast<uint32_t>(req.pdu[1] | req.pdu[2] << 8 | req.pdu[3] << 16) |
                           static_cast<uint32_t>(req.pdu[4]) << 24;
    // A reply for another block must not be stored under, or taken as the answer to, the id that
    // was asked.
    if (id != asked)
        return 1;
    switch (op) {
    case DEVOP_READ: {
        IDevParamConfig* c = DevParamConfig();
        if (!c)
            return 1;
        DevBlockOpReq store;
        // Everything behind the six header bytes is block data, and the piece byte tells the
        // configuration which part it belongs to.
        store.dataLength = static_cast<uint32_t>(length - 6);
        store.buffer = const_cast<uint8_t*>(data + 6);
        store.id = id;
        store.operation = DEVOP_UPLOAD_CB;
        store.piece = data[5];
        std::lock_guard<std::mutex> lk(DevParamImageLock());
        c->Operate(target, store);
        return 0;
    }
    case DEVOP_WRITE:
    case DEVOP_DOWNLOAD_ALL:
    case DEVOP_DELETE_ROM:
    case DEVOP_DOWN_ALL_FINISHED:
        // The device's own status byte becomes the result, 0 being success; a reply too short to
        // carry one counts as failed.
        return length > 6 ? data[6] : 1;
    default:
        return 0;
    }
}

bool comApp_DevBlockAsk(StrModbusReq& req)
{
    // Set again at sending time, so a request built earlier goes to the station now in the
    // settings.
    req.station = GetLinkStationUid();
    if (!GetRS232().ModbusMasterAsk(req, 3) || StrModbusReq_IsException(req))
        return false;
    IDevParamConfig* c = DevParamConfig();
    // Skips the function code, as the interpreter expects. Without a configuration a read fails
    // there, but a write is still judged by its status byte.
    return eMMBFunc_devPm_CB(req, req.replyCopy + 1, req.replyLen - 1, c ? c->ParamImage() : nullptr) == 0;
}

bool comApp_DevReadBlock(uint8_t* destination, uint32_t id)
{
    StrModbusReq req;
    // Asking already stores the block in the parameter image; the copy below gives the caller the
    // same raw bytes as well.
    if (!destination || DevBlockReq_BuildById(id, req, true) || !comApp_DevBlockAsk(req))
        return false;
    const int have = req.replyLen - 7;
    // Undoes the additions made while building: 20 data bytes became 26, then an expLen of 27, and
    // 27 - 7 is 20 again. The destination needs room for that many, and a longer reply is cut to
    // it.
    const int expected = req.expLen - 7;
    if (have > 0)
        std::memcpy(destination, req.replyCopy + 7, static_cast<size_t>(std::min(have, expected)));
    return true;
}

bool comApp_DevRead10F01(uint8_t* d) { return comApp_DevReadBlock(d, kDevBlockLive1); }
bool comApp_DevRead10F02(uint8_t* d) { return comApp_DevReadBlock(d, kDevBlockLive2); }
bool comApp_DevRead10F03(uint8_t* d) { return comApp_DevReadBlock(d, kDevBlockClock); }
bool comApp_DevRead30F10(uint8_t* d) { return comApp_DevReadBlock(d, kDevBlockHardware); }

bool comApp_DevWriteBlock(uint32_t id)
{
    StrModbusReq req;
    // The data sent is whatever the image holds now, so new values must be in the image before
    // this call.
    if (DevBlockReq_BuildById(id, req, false))
        return false;
    return comApp_DevBlockAsk(req);
}

bool comApp_DevCmd10F04_Ask() { return comApp_DevWriteBlock(kDevBlockNtp); }
bool comApp_DevCmd10F03_Ask() { return comApp_DevWriteBlock(kDevBlockClock); }
int comApp_DevCmd10F04() { return comApp_DevSingleWrite(kDevBlockNtp, 0, 0, nullptr); }

// ---- clock and FIFO ----

bool comApp_SetDevTime(uint8_t mode)
{
    if (!IsPlcOnLine())
        return false;
    const wxDateTime now = Clock_DateTime();
    const wxDateTime::Tm t = now.GetTm();
    const int ms = t.msec;
    StrModbusReq req;
    // Fields are plain binary, not BCD. The year counts from 2000, wxDateTime months start at 0
    // and need the + 1, and milliseconds go high byte first: 750 is 02 EE.
    const uint8_t pdu[10] = {FC_SET_CLOCK, mode, static_cast<uint8_t>((t.year - 2000) & 0xFF),
                             static_cast<uint8_t>(t.mon + 1), static_cast<uint8_t>(t.mday),
                             static_cast<uint8_t>(t.hour), static_cast<uint8_t>(t.min),
                             static_cast<uint8_t>(t.sec), static_cast<uint8_t>(ms >> 8),
                             static_cast<uint8_t>(ms & 0xFF)};
    std::memcpy(req.pdu, pdu, sizeof pdu);
    req.reqLen = sizeof pdu;
    req.expLen = 2;
    req.station = GetLinkStationUid();
    return GetRS232().ModbusMasterAsk(req, 0);
}

bool comApp_FifoRead(uint8_t* destination, uint16_t address, size_t* copied)
{
    // Cleared before the first check, so each failing path reports 0 bytes.
    if (copied)
        *copied = 0;
    if (!IsPlcOnLine() || !destination)
        return false;
    StrModbusReq req;
    req.pdu[0] = FC_FIFO_READ;
    PutBE(req.pdu + 1, address);
    req.reqLen = 3;
    req.expLen = kFifoReplyMax;
    req.station = GetLinkStationUid();
    if (!GetRS232().ModbusMasterAsk(req, 0) || StrModbusReq_IsException(req))
        return false;
    // The function code is dropped, leaving data in the layout comApp_ParseEventRecords reads;
    // `copied` is the length to pass to it.
    const size_t n = std::min<size_t>(req.replyLen - 1u, kFifoReplyMax - 1u);
    std::memcpy(destination, req.replyCopy + 1, n);
    if (copied)
        *copied = n;
    return true;
}

int comApp_ParseEventRecords(wxArrayString& lines, const uint8_t* data, size_t length)
{
    if (!data || length < 4)
        return 0;
    const size_t byteCount = static_cast<size_t>(data[0] << 8 | data[1]);
    size_t n = static_cast<size_t>(data[2] << 8 | data[3]);
    // No more records than the byte count holds, nor than the bytes at hand.
    n = std::min(n, byteCount >= 2 ? (byteCount - 2) / 12 : 0);
    n = std::min(n, (length - 4) / 12);
    for (size_t i = 0; i < n; ++i)
        lines.Add(comApp_EventRecordText(data + 4 + 12 * i));
    return static_cast<int>(n);
}

wxString comApp_EventRecordText(const uint8_t r[12])
{
    // The time bytes are BCD, so hex formatting prints them as decimal digits: 0x25 gives "2025",
    // and r[7] = 0x07 with r[6] = 0x50 gives "750ms". A translation must keep the eight
    // placeholders in this order.
    const wxString head = wxString::Format(wxGetTranslation("20%.2X-%.2X-%.2X %.2X:%.2X:%.2X %X%.2Xms Device Node:"),
                                           r[0], r[1], r[2], r[3], r[4], r[5], r[7], r[6]);
    const int channel = r[8] | r[9] << 8;
    const int code = r[10] | r[11] << 8;
    return head + SoeEventText(code, channel);
}

// ---- I/O module debug ----

int damComReq_Pack(const _damComReq& r, uint32_t& expected, uint32_t& length, uint8_t* buffer)
{
    // The byte size depends on both area and count; a read adds it to the expected reply, a write
    // to the request.
    const uint32_t size = damArea_ByteSize(r.area, r.count);
    auto put16 = [&](int at, uint16_t v) {
        buffer[at] = static_cast<uint8_t>(v & 0xFF);
        buffer[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0, r.area);
    put16(2, r.address);
    put16(4, r.count);
    if (r.read) {
        length = 6;
        expected = 6 + size;
    } else {
        const uint32_t n = std::min<uint32_t>(size, kDevBlockMaxData - 6);
        // A single value comes from `value`, in host byte order and at most 4 bytes, even when
        // `data` is set.
        if (r.count == 1)
            std::memcpy(buffer + 6, &r.value, std::min<uint32_t>(n, 4));
        else if (r.data)
            std::memcpy(buffer + 6, r.data, n);
        length = 6 + n;
        expected = 6;
    }
    return 0;
}

bool comApp_DamReqBuild(const _damComReq& r, StrModbusReq& req)
{
    // A tag that names no area, or data that would not fit one frame, is not sent.
    const uint32_t size = damArea_ByteSize(r.area, r.count);
    // Checked before packing, because damComReq_Pack would silently cut longer write data to the
    // space left.
    if (size == 0 || (!r.read && size > kDevBlockMaxData - 6))
        return false;
    DevBlockHeader h;
    h.id = kDevBlockIoDebug;
    h.operation = r.read == 1 ? DEVOP_READ : DEVOP_WRITE;
    uint32_t expected = 0, length = 0;
    damComReq_Pack(r, expected, length, h.data);
    if (expected + 7 > MB_MAX_PDU)
        return false;
    // Adds the block header's six bytes to both lengths; DevBlockReq_Init adds the function code.
    DevBlockReq_Init(req, expected + 6, length + 6, h);
    return true;
}

bool comApp_DevRecordAsk(_damComReq& r)
{
    StrModbusReq req;
    if (!comApp_DamReqBuild(r, req))
        return false;
    req.station = GetLinkStationUid();
    if (!GetRS232().ModbusMasterAsk(req, 1) || StrModbusReq_IsException(req))
        return false;
    // The reply echoes the frame header: the handler only sees the data of the
    // request it made, and all of it.
    const uint32_t data = r.read ? damArea_ByteSize(r.area, r.count) : 0;
    const uint8_t* echo = req.replyCopy + 7;
    auto get16 = [&](int at) { return static_cast<uint16_t>(echo[at] | echo[at + 1] << 8); };
    // Seven header bytes and six echoed ones precede the values, so a 4-byte read needs at least
    // 17. The length test comes first, so the echo is compared only once it is known to have
    // arrived.
    if (req.replyLen < 13 + data || get16(0) != r.area || get16(2) != r.address || get16(4) != r.count)
        return false;
    // Runs for writes too, where no value bytes are guaranteed behind the pointer. The bytes
    // belong to this call's request, so a handler must copy what it wants to keep.
    if (r.callback)
        r.callback(&r, req.replyCopy + 13);
    return true;
}
