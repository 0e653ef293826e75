/*
 * Builds the controller's request frames and sends them over the one shared link. The ModbusReq_
 * builders only fill a StrModbusReq and return false for arguments they cannot encode; the
 * operations check whether commands are refused at the moment, use a builder, and hand the request
 * to ModbusMasterAsk through Ask. Controller state is then read from GetVirtualPlc() rather than
 * from the request. Changes to single bits and values also need a controller that matches the
 * project's model. Addresses travel high byte first, whereas lengths, values and ids travel low
 * byte first.
 */
#include "comm/link/CommandSet.h"

#include "comm/link/LinkServices.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/Handshake.h"
#include "comm/modbus/OnlinePassword.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/digest/SecureZero.h"
#include "support/host/Host.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

namespace {

uint8_t RandomCapital()
{
    static std::mutex mx;
    static std::mt19937 rng {std::random_device {}()};
    // The generator is shared and each draw changes its state, so callers on different threads
    // must take turns.
    std::lock_guard<std::mutex> lk(mx);
    return static_cast<uint8_t>('A' + std::uniform_int_distribution<int>(0, 25)(rng));
}

// Sets the header fields and leaves the PDU bytes as they are, so a builder must itself write each
// byte up to reqLen. The lengths count PDU bytes from the function code on; the station is held
// apart from them.
void Begin(StrModbusReq& req, uint16_t reqLen, uint16_t expLen)
{
    req.reqLen = reqLen;
    req.expLen = expLen;
    req.station = GetLinkStationUid();
    req.result = 0;
}

void PutAddress(uint8_t* p, uint16_t address)
{
    // High byte first: 0x1234 is stored as 12 34.
    p[0] = static_cast<uint8_t>(address >> 8);
    p[1] = static_cast<uint8_t>(address & 0xFF);
}

bool Ask(StrModbusReq& req, int retries = 0) { return GetRS232().ModbusMasterAsk(req, retries); }

bool AskCtrl(int kind, uint8_t value = 0)
{
    if (LinkCommandsRefused())
        return false;
    StrModbusReq req;
    // An unknown kind makes the builder return false, and the short circuit then keeps the
    // half-filled request from being sent.
    return ModbusReq_Ctrl(req, kind, value) && Ask(req);
}

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

} // namespace

// ---- builders ----

bool ModbusReq_BlockRead(StrModbusReq& req, uint16_t address, uint8_t count, uint8_t area)
{
    // The limit concerns the reply, which carries three bytes ahead of the data; the request
    // itself is always five bytes.
    if (count == 0 || count + 3u > MB_MAX_PDU)
        return false;
    Begin(req, 5, static_cast<uint16_t>(count + 3));
    req.pdu[0] = FC_BLOCK_READ;
    req.pdu[1] = area;
    req.pdu[2] = count;
    PutAddress(req.pdu + 3, address);
    return true;
}

bool ModbusReq_RamRead(StrModbusReq& req, uint16_t address, uint8_t count)
{
    return ModbusReq_BlockRead(req, address, count, AREA_RAM);
}

namespace {

// Common body of the plain and the inverted write. Five bytes precede the data: function code,
// area, count and a two-byte address. With `invert` each data byte goes out complemented, 0x0F as
// 0xF0; the caller's buffer is not changed.
bool BlockWrite(StrModbusReq& req, uint16_t address, uint8_t count, const uint8_t* data, uint8_t area, bool invert)
{
    if (count == 0 || !data || count + 5u > MB_MAX_PDU)
        return false;
    Begin(req, static_cast<uint16_t>(count + 5), 2);
    req.pdu[0] = FC_BLOCK_WRITE;
    req.pdu[1] = area;
    req.pdu[2] = count;
    PutAddress(req.pdu + 3, address);
    for (int i = 0; i < count; ++i)
        req.pdu[5 + i] = invert ? static_cast<uint8_t>(~data[i]) : data[i];
    return true;
}

} // namespace

bool ModbusReq_BlockWrite(StrModbusReq& req, uint16_t address, uint8_t count, const uint8_t* data, uint8_t area)
{
    return BlockWrite(req, address, count, data, area, false);
}

bool ModbusReq_BlockWriteInv(StrModbusReq& req, uint16_t address, uint8_t count, const uint8_t* data, uint8_t area)
{
    return BlockWrite(req, address, count, data, area, true);
}

// Sends each data byte followed by a random capital letter, so both the count byte and the size
// check use twice n. Data 01 02 goes out as 01, letter, 02, letter, with a count of 4.
bool ModbusReq_BlockWritePad(StrModbusReq& req, uint16_t address, uint8_t n, const uint8_t* data, uint8_t area)
{
    if (n == 0 || !data || 2u * n + 5u > MB_MAX_PDU)
        return false;
    Begin(req, static_cast<uint16_t>(2 * n + 5), 2);
    req.pdu[0] = FC_BLOCK_WRITE;
    req.pdu[1] = area;
    req.pdu[2] = static_cast<uint8_t>(2 * n);
    PutAddress(req.pdu + 3, address);
    for (int i = 0; i < n; ++i) {
        req.pdu[5 + 2 * i] = data[i];
        req.pdu[6 + 2 * i] = RandomCapital();
    }
    return true;
}

// Each tag is exactly four characters, the number ModbusReq_AreaHead copies. The null result for
// other areas is what makes that builder reject them.
const char* ModbusReq_AreaTag(uint8_t area)
{
    switch (area) {
    case AREA_PROGRAM: return "Prg0";
    case AREA_SOURCE: return "SRC0";
    case AREA_PARAM2: return "PM0B";
    case AREA_PARAM1: return "PM00";
    case AREA_DEVICE_PARAMS: return "DevP";
    default: return nullptr;
    }
}

bool ModbusReq_AreaHead(StrModbusReq& req, uint16_t totalLength, uint8_t area)
{
    const char* tag = ModbusReq_AreaTag(area);
    if (!tag)
        return false;
    // 17 bytes are the 13 of the head plus the tag. The total length sits at bytes 5 and 6, low
    // byte first, so 0x1234 becomes 34 12.
    Begin(req, 17, 2);
    const uint8_t head[13] = {FC_BLOCK_WRITE, area, 0x00, 0x00, 0x00,
                              static_cast<uint8_t>(totalLength & 0xFF), static_cast<uint8_t>(totalLength >> 8),
                              0x55, 0xAA, 0x00, 0x00, 0x78, 0x78};
    std::memcpy(req.pdu, head, sizeof head);
    std::memcpy(req.pdu + 13, tag, 4);
    return true;
}

bool ModbusReq_TagHead(StrModbusReq& req, uint16_t value, const char tag[4])
{
    if (!tag)
        return false;
    Begin(req, 21, 2);
    // Bytes 1 to 4 and 11 to 20 are not written below, so they must be cleared here or they would
    // carry whatever the request held before.
    std::memset(req.pdu, 0, 21);
    req.pdu[0] = FC_BLOCK_WRITE;
    // Copies four bytes without looking for a terminating zero, so the caller's tag must have that
    // many.
    std::memcpy(req.pdu + 5, tag, 4);
    req.pdu[9] = static_cast<uint8_t>(value & 0xFF);
    req.pdu[10] = static_cast<uint8_t>(value >> 8);
    return true;
}

bool ModbusReq_TagData(StrModbusReq& req, const uint8_t* data, uint16_t length, const char tag[4])
{
    if ((length && !data) || length + 21u > MB_MAX_PDU || !ModbusReq_TagHead(req, length, tag))
        return false;
    if (length)
        std::memcpy(req.pdu + 21, data, length);
    // ModbusReq_TagHead has set the length to 21 for the head alone, so it has to be raised after
    // that call: 10 data bytes make 31. A length of 0 is allowed, even with null data, and sends
    // just the head.
    req.reqLen = static_cast<uint16_t>(length + 21);
    return true;
}

bool ModbusReq_RamWrite(StrModbusReq& req, uint16_t address, uint32_t value, int n)
{
    if (n < 1 || n > 4)
        return false;
    Begin(req, static_cast<uint16_t>(n + 5), 2);
    req.pdu[0] = FC_BLOCK_WRITE;
    req.pdu[1] = AREA_RAM;
    req.pdu[2] = static_cast<uint8_t>(n);
    PutAddress(req.pdu + 3, address);
    // Low byte first, unlike the address: 0x1234 with n = 2 is sent as 34 12. Bytes of the value
    // above n are dropped.
    for (int i = 0; i < n; ++i)
        req.pdu[5 + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

bool ModbusReq_BitOp(StrModbusReq& req, uint16_t byteAddress, int bit, int op)
{
    if (bit < 0)
        return false;
    // Only the position within a byte is used: bit 10 gives the mask 0x04. The address is not
    // moved on, so the caller must pass the address of the byte that holds the bit.
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    switch (op) {
    case BITOP_FORCE_ON:
    case BITOP_FORCE_OFF:
        Begin(req, 5, 2);
        req.pdu[0] = FC_BIT_FORCE;
        PutAddress(req.pdu + 1, byteAddress);
        req.pdu[3] = mask;
        req.pdu[4] = op == BITOP_FORCE_ON ? 1 : 0;
        return true;
    case BITOP_INVERT:
        Begin(req, 4, 2);
        req.pdu[0] = FC_BIT_INVERT;
        PutAddress(req.pdu + 1, byteAddress);
        req.pdu[3] = mask;
        return true;
    default:
        return false;
    }
}

// Most kinds set the lengths and the bytes after the first, then share the function code written
// at the end. The handshake fills its whole PDU and returns early. `value` is used by the erase
// command alone; an unknown kind leaves the request untouched.
bool ModbusReq_Ctrl(StrModbusReq& req, int kind, uint8_t value)
{
    uint8_t* p = req.pdu;
    switch (kind) {
    case CTRL_HANDSHAKE: {
        Begin(req, 7, 5);
        const uint8_t l1 = RandomCapital(), l2 = RandomCapital();
        const uint8_t pdu[7] = {FC_CONTROL, SUB_HANDSHAKE, Handshake_MarkerA, Handshake_MarkerB, l1, l2,
                                Handshake_CheckByte(l1, l2)};
        std::memcpy(p, pdu, sizeof pdu);
        return true;
    }
    case CTRL_STATUS:
        Begin(req, 2, 26);
        p[1] = SUB_STATUS;
        break;
    case CTRL_RUN:
    case CTRL_STOP:
        Begin(req, 3, 3);
        p[1] = SUB_RUN_STOP;
        p[2] = kind == CTRL_RUN ? 1 : 0;
        break;
    case CTRL_DEVICE_INFO:
        Begin(req, 2, 26);
        p[1] = SUB_DEVICE_INFO;
        break;
    case CTRL_ERASE:
        Begin(req, 3, 3);
        p[1] = SUB_ERASE;
        p[2] = value;
        break;
    case CTRL_POWER_ON_RESET:
        Begin(req, 2, 2);
        p[1] = SUB_POWER_ON_RESET;
        break;
    case CTRL_SOURCE_HEAD:
        Begin(req, 2, 18);
        p[1] = SUB_SOURCE_HEAD;
        break;
    case CTRL_INFO_BLOCK:
        Begin(req, 3, 103);
        p[1] = SUB_INFO_BLOCK;
        p[2] = 0;
        break;
    default:
        return false;
    }
    p[0] = FC_CONTROL;
    return true;
}

// ---- operations ----

bool comm_Handshake() { return AskCtrl(CTRL_HANDSHAKE); }
bool comm_PlcStatusRead() { return AskCtrl(CTRL_STATUS); }
bool comm_PlcDevInfoRead() { return AskCtrl(CTRL_DEVICE_INFO); }
bool comm_PlcSrcHeadRead() { return AskCtrl(CTRL_SOURCE_HEAD); }
bool comm_PlcInfoRead() { return AskCtrl(CTRL_INFO_BLOCK); }
bool comm_PowerOnReset() { return AskCtrl(CTRL_POWER_ON_RESET); }

int comm_PlcExtStatusRead()
{
    if (!GetRS232().TryOpen())
        return PlcModule_IdNoPlc();
    // The outcome of the request is not tested: the type returned is the one the virtual PLC holds
    // afterwards.
    AskCtrl(CTRL_DEVICE_INFO);
    return GetVirtualPlc().GetOnlinePlcType();
}

// The caller's block is wiped on both paths, also when nothing was sent, so another attempt needs
// a freshly made block.
bool comm_SendOnlinePassword(uint8_t block[9])
{
    if (LinkCommandsRefused()) {
        SecureZero(block, OnlinePassword_BlockLength);
        return false;
    }
    StrModbusReq req;
    Begin(req, 2 + OnlinePassword_BlockLength, 26);
    req.pdu[0] = FC_CONTROL;
    req.pdu[1] = SUB_PASSWORD;
    std::memcpy(req.pdu + 2, block, OnlinePassword_BlockLength);
    SecureZero(block, OnlinePassword_BlockLength);
    const bool ok = Ask(req);
    // The copy in the request is wiped as well, and the link is told to forget its own, after the
    // exchange has ended. A return added between Ask and these two calls would skip them.
    SecureZero(req.pdu, 2 + OnlinePassword_BlockLength);
    GetRS232().ForgetRequest();
    return ok;
}

bool comm_EraseArea(int code)
{
    static const char* const kTexts[] = {
        "删除Controller参数1区，请等待.....",
        "删除Controller程序区，请等待.....",
        "删除Controller源程序区，请等待.....",
        "删除Controller参数2区，请等待.....",
        "强制下载程序，删除Controller相关内存区，请等待.....",
    };
    // The range test must come before kTexts[code], and the texts must stay in the order of the
    // erase codes.
    if (code < ERASE_PARAM1 || code > ERASE_FOR_FORCED_DOWNLOAD || LinkCommandsRefused())
        return false;
    CRS232& link = GetRS232();
    if (!link.TryOpen())
        return false;
    LinkBusyNotice busy(Text(kTexts[code]));
    link.SetResponseTimeout(kEraseTimeoutMs);
    StrModbusReq req;
    const bool ok = ModbusReq_Ctrl(req, CTRL_ERASE, static_cast<uint8_t>(code)) && Ask(req);
    // Puts the configured response time-out back whether or not the erase succeeded. An early
    // return added after the longer time-out is set would leave it in force for later requests.
    link.SetResponseTimeout(link.Settings().TimerOutRec);
    return ok;
}

bool comm_EraseParam1() { return comm_EraseArea(ERASE_PARAM1); }
bool comm_ErasePrgArea() { return comm_EraseArea(ERASE_PROGRAM_AREA); }
bool comm_EraseSrcArea() { return comm_EraseArea(ERASE_SOURCE_AREA); }
bool comm_EraseParam2() { return comm_EraseArea(ERASE_PARAM2); }
bool comm_EraseProgram() { return comm_EraseArea(ERASE_FOR_FORCED_DOWNLOAD); }

bool comm_SwitchPlcMode(int mode)
{
    if (mode != 0 && mode != 1) {
        Host().OutputLine("SwitchPlcMode Code not supporte!");
        return false;
    }
    if (LinkCommandsRefused())
        return false;
    CRS232& link = GetRS232();
    if (!link.TryOpen())
        return false;
    const bool run = mode == 1;
    StrModbusReq req;
    // The result needs no test, as both kinds have a case in ModbusReq_Ctrl that cannot fail.
    ModbusReq_Ctrl(req, run ? CTRL_RUN : CTRL_STOP);
    bool ok;
    {
        LinkBusyNotice busy(Text(run ? "正在切换运行方式，请等待...\nSwtching to RunMode, please wait..."
                                     : "正在切换停止方式，请等待...\nSwtching to StopMode, please wait..."));
        ok = Ask(req, 2);
    }
    // The inner block has ended the busy notice by now, so it is gone before the error line or the
    // status polling.
    if (!ok) {
        Host().OutputLine(
            wxString::Format(Text("通讯有问题，检查串口设置，串口连线..\n<ErrorCode:%.4d>"), static_cast<int>(req.result)));
        return false;
    }
    // The controller takes a moment to change: poll its state a few times.
    CVirtualPlc& plc = GetVirtualPlc();
    // The state is tested before each request, so nothing is asked if it is already right, and
    // five requests are the most. The function returns true even when the new state was not seen:
    // it reports that the switch command succeeded.
    for (int asks = 0; asks < 5 && (run ? !plc.IsPlcRunning() : !plc.IsPlcStopped()); ++asks)
        AskCtrl(CTRL_STATUS);
    if (run)
        AskCtrl(CTRL_DEVICE_INFO);
    return true;
}

bool comm_PlcRun() { return comm_SwitchPlcMode(1); }
bool comm_PlcStop() { return comm_SwitchPlcMode(0); }

namespace {

// The online changes need an open link to a controller of the project's model.
bool ReadyForOnlineChange()
{
    // The order counts: the link is opened before the model is compared, and a refusal stops both.
    // Callers build their request first, so an argument the builder rejects does not open the
    // link.
    return !LinkCommandsRefused() && GetRS232().TryOpen() && GetVirtualPlc().IsOnlinePlcTypeMatch(true);
}

} // namespace

bool comm_BitSet(uint16_t byteAddress, int bit, int value)
{
    StrModbusReq req;
    // Any value of 1 or more forces the bit on; 0 and negative values force it off.
    if (!ModbusReq_BitOp(req, byteAddress, bit, value >= 1 ? BITOP_FORCE_ON : BITOP_FORCE_OFF) ||
        !ReadyForOnlineChange())
        return false;
    return Ask(req);
}

bool comm_BitInvert(uint16_t byteAddress, int bit)
{
    StrModbusReq req;
    if (!ModbusReq_BitOp(req, byteAddress, bit, BITOP_INVERT) || !ReadyForOnlineChange())
        return false;
    // An inversion is relative to the current state: sent twice, it restores the bit, so unlike a
    // force it must not be repeated casually.
    return Ask(req);
}

// Makes a pulse from two inversions kBitPulseMs apart, so a bit at 0 goes to 1 and back, and one
// at 1 goes the other way. The calling thread sleeps in between. False after the first inversion
// succeeded means that the second one failed.
bool comm_BitPulse(uint16_t byteAddress, int bit)
{
    StrModbusReq req;
    if (!ModbusReq_BitOp(req, byteAddress, bit, BITOP_INVERT) || !ReadyForOnlineChange())
        return false;
    // Ask takes the request by a non-const reference, so a copy is taken while it is still as the
    // builder left it.
    const StrModbusReq again = req;
    if (!Ask(req))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBitPulseMs));
    StrModbusReq second = again;
    return Ask(second);
}

bool comm_ValueWrite(uint16_t address, uint32_t value, int n)
{
    StrModbusReq req;
    if (!ModbusReq_RamWrite(req, address, value, n) || !ReadyForOnlineChange())
        return false;
    return Ask(req);
}

namespace {

// Writes the nine bytes that reads and writes have in common; the caller must have called Begin.
// The id goes low byte first, 0x11223344 as 44 33 22 11, and so does the word.
void BuildSingle(StrModbusReq& req, uint32_t id, uint8_t op, uint8_t n, uint16_t word)
{
    req.pdu[0] = FC_DEVICE_BLOCK;
    for (int i = 0; i < 4; ++i)
        req.pdu[1 + i] = static_cast<uint8_t>(id >> (8 * i));
    req.pdu[5] = op;
    req.pdu[6] = n;
    req.pdu[7] = static_cast<uint8_t>(word & 0xFF);
    req.pdu[8] = static_cast<uint8_t>(word >> 8);
}

// The device refused the request (the count byte's top bit), or the reply is too
// short to carry a count.
bool Refused(const StrModbusReq& req)
{
    // The length and the pointer are tested before the count byte is looked at, so the subscript
    // stays inside the reply.
    return req.replyLen <= SINGLE_REPLY_COUNT || !req.replyCopy || (req.replyCopy[SINGLE_REPLY_COUNT] & 0x80);
}

} // namespace

// Returns -1 when nothing was asked or the exchange failed, 0 when the device refused, and
// otherwise the number of bytes copied. The buffer must have room for n bytes.
int comApp_DevSingleRead(uint32_t id, uint8_t n, uint16_t word, uint8_t* buffer)
{
    if (n > SINGLE_MAX_LENGTH || !buffer || LinkCommandsRefused())
        return -1;
    StrModbusReq req;
    Begin(req, 9, static_cast<uint16_t>(n + SINGLE_REPLY_DATA));
    BuildSingle(req, id, SINGLE_OP_READ, n, word);
    if (!Ask(req))
        return -1;
    if (Refused(req)) {
        Host().OutputLine("err: comApp_DevSingleRead, " + CommBlockKey(id));
        return 0;
    }
    const int count = req.replyCopy[SINGLE_REPLY_COUNT];
    // The smallest of three limits wins: the count the device states, the data bytes that arrived,
    // and the n asked for. With n = 16, a stated count of 20 and 12 bytes received, 12 are copied.
    const int copied = std::min({count, req.replyLen - SINGLE_REPLY_DATA, static_cast<int>(n)});
    std::memcpy(buffer, req.replyCopy + SINGLE_REPLY_DATA, static_cast<size_t>(copied));
    return copied;
}

int comApp_DevSingleWrite(uint32_t id, uint8_t n, uint16_t word, const uint8_t* data)
{
    // Null data is accepted when n is 0; the request then consists of the nine common bytes.
    if (n > SINGLE_MAX_LENGTH || (n && !data) || LinkCommandsRefused())
        return -1;
    StrModbusReq req;
    Begin(req, static_cast<uint16_t>(n + 9), SINGLE_REPLY_DATA);
    BuildSingle(req, id, SINGLE_OP_WRITE, n, word);
    if (n)
        std::memcpy(req.pdu + 9, data, n);
    if (!Ask(req))
        return -1;
    if (Refused(req)) {
        Host().OutputLine("err: comApp_DevSingleWrite, " + CommBlockKey(id));
        return 0;
    }
    // Gives the count the device reported, not n. It is at most 127, because Refused has already
    // sorted out replies with the top bit set.
    return req.replyCopy[SINGLE_REPLY_COUNT];
}
