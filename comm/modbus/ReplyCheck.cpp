/*
 * Decides whether a reply PDU fits its request and passes what it carries to the installed store.
 * ModbusReplyCheck looks up the function code in kTable and calls the check found there; Control
 * and FileSystem branch again on the sub-code in byte 1. A check returns 0 or an exception code,
 * and the statuses of block and source head stores are mapped to such codes. The store pointer is
 * atomic because exchanges may run on other threads than the one that installs it.
 */
#include "comm/modbus/ReplyCheck.h"

#include "comm/InstallPoints.h"
#include "comm/codes/FunctionCodes.h"
#include "comm/modbus/Handshake.h"

#include <atomic>

namespace {

// Spares the checks a null test while no store is installed: block reads then end in
// MB_EXC_ADDRESS and checked device information is refused, while the other data is dropped
// without an error.
class NullStore : public IReplyStore
{
public:
    int StoreReadBlock(const uint8_t*, uint16_t, uint8_t, uint8_t) override { return REPLY_STORE_NO_IMAGE; }
    int StoreSrcHead(const uint8_t*) override { return REPLY_STORE_OK; }
    void SetPlcRunStatus(const uint8_t*) override {}
    void SetPlcDevInfo(const uint8_t*) override {}
    int SetPlcDevInfoChecked(const uint8_t*) override { return MB_EXC_LENGTH; }
    void SetPlcExtStatus(const uint8_t*) override {}
    void SetPlcInfoBlock(const uint8_t*) override {}
    void SetPlcMode(uint8_t) override {}
};

NullStore g_nullStore;
std::atomic<IReplyStore*> g_store {nullptr};

constexpr uint8_t kBad = MB_EXC_LENGTH;

using Check = uint8_t (*)(const uint8_t* r, uint16_t n, const StrModbusReq& q);

uint8_t Accept(const uint8_t*, uint16_t, const StrModbusReq&) { return 0; }

uint8_t BlockReadReply(const uint8_t* r, uint16_t n, const StrModbusReq& q)
{
    // The request must reach 5 bytes because its address is read from bytes 3 and 4. Bytes 1 and 2
    // of the reply must echo the request; with a count of 8 the reply needs at least 11 bytes.
    if (n < 4 || q.reqLen < 5 || r[1] != q.pdu[1] || r[2] != q.pdu[2])
        return kBad;
    const uint8_t count = q.pdu[2];
    if (n < count + 3u)
        return kBad;
    // The address comes from the request, high byte first: 0x01, 0x20 gives 0x0120.
    const uint16_t address = static_cast<uint16_t>((q.pdu[3] << 8) | q.pdu[4]);
    return ReplyCheck_MapStoreStatus(ReplyStore().StoreReadBlock(r + 3, address, count, q.pdu[1]));
}

uint8_t BlockWriteReply(const uint8_t* r, uint16_t n, const StrModbusReq& q)
{
    return n == 2 && r[1] == q.pdu[1] ? 0 : kBad;
}

uint8_t LengthOne(const uint8_t*, uint16_t n, const StrModbusReq&) { return n == 1 ? 0 : kBad; }
uint8_t LengthTwo(const uint8_t*, uint16_t n, const StrModbusReq&) { return n == 2 ? 0 : kBad; }
uint8_t AtLeastFour(const uint8_t*, uint16_t n, const StrModbusReq&) { return n >= 4 ? 0 : kBad; }

uint8_t HandshakeAnswer(const uint8_t* r, const StrModbusReq& q)
{
    // The expected answer byte is computed from request bytes 4 and 6, so a shorter request cannot
    // be checked. Control calls this only with a 5-byte reply, which makes r[4] readable.
    if (q.reqLen < 7)
        return kBad;
    const uint8_t letter1 = q.pdu[4];
    const uint8_t check = q.pdu[6];
    if (r[4] != Handshake_AnswerByte(check, letter1))
        return kBad;
    const uint8_t kind = r[2];
    const uint8_t modeLetter = r[3];
    if (kind == Handshake_AcceptKind) {
        const int mode = Handshake_ModeOfLetter(modeLetter);
        if (mode < 0)
            return kBad;
        ReplyStore().SetPlcMode(static_cast<uint8_t>(mode));
        return 0;
    }
    if (kind == Handshake_GatewayKind) {
        if (modeLetter == Handshake_ModeLetter(3)) {
            // On the gateway path the stored mode carries bit 7, here 0x83.
            ReplyStore().SetPlcMode(0x80 | 3);
            return 0;
        }
        // Another letter records 0x82 before the reply is refused, so the store changes on this
        // failure too.
        ReplyStore().SetPlcMode(0x80 | 2);
        return kBad;
    }
    return kBad;
}

uint8_t Control(const uint8_t* r, uint16_t n, const StrModbusReq& q)
{
    if (n < 2)
        return kBad;
    IReplyStore& s = ReplyStore();
    switch (r[1]) {
    case SUB_HANDSHAKE:
        return n == 5 ? HandshakeAnswer(r, q) : kBad;
    case SUB_STATUS:
        // Reply lengths include the function code and the sub-code: 26 is 2 + the 24-byte block
        // handed on.
        if (n != 26)
            return kBad;
        s.SetPlcRunStatus(r + 2);
        return 0;
    case SUB_RUN_STOP:
        return n >= 3 && q.reqLen >= 3 && r[2] == q.pdu[2] ? 0 : kBad;
    case SUB_DEVICE_INFO:
        if (n != 26)
            return kBad;
        s.SetPlcDevInfo(r + 2);
        return 0;
    case SUB_EXT_STATUS:
        if (n != 30)
            return kBad;
        s.SetPlcExtStatus(r + 2);
        return 0;
    case SUB_ERASE:
        return 0;
    case SUB_SOURCE_HEAD:
        if (n != 18)
            return kBad;
        return ReplyCheck_MapStoreStatus(s.StoreSrcHead(r + 2));
    case SUB_PASSWORD:
        if (n != 26)
            return kBad;
        return s.SetPlcDevInfoChecked(r + 2) == 0 ? 0 : kBad;
    case SUB_INFO_BLOCK:
        // Here three bytes precede the 100-byte block, hence r + 3 instead of r + 2.
        if (n != 103)
            return kBad;
        s.SetPlcInfoBlock(r + 3);
        return 0;
    // A sub-code not listed is accepted without a check, whereas FileSystem refuses one.
    default:
        return 0;
    }
}

uint8_t FileSystem(const uint8_t* r, uint16_t n, const StrModbusReq&)
{
    if (n < 3)
        return kBad;
    bool ok = false;
    switch (r[1]) {
    case FS_SUB_COUNTED: ok = n == r[2] + 3u; break;
    case FS_SUB_SHORT: ok = n == 3; break;
    case FS_SUB_DELETE: ok = n == 6; break;
    // The length test comes first because r[4] may be read only when 5 bytes are there; r[4] = 20
    // then demands exactly 25.
    case FS_SUB_LIST: ok = n >= 5 && n == r[4] + 5u; break;
    case FS_SUB_READ: ok = n == r[2] + 3u; break;
    case FS_SUB_COPY: ok = n == 4; break;
    default: ok = false; break;
    }
    return ok ? 0 : kBad;
}

struct Entry {
    uint8_t code;
    Check check;
};

// The entry with code 0 ends the search, so function code 0 can never have a check of its own.
const Entry kTable[] = {
    {FC_READ_INPUT_REGISTERS, Accept},
    {FC_READ_HOLDING_REGISTERS, Accept},
    {FC_WRITE_MULTIPLE_REGISTERS, Accept},
    {FC_WRITE_SINGLE_REGISTER, Accept},
    {FC_READ_COILS, Accept},
    {FC_WRITE_SINGLE_COIL, Accept},
    {FC_WRITE_MULTIPLE_COILS, Accept},
    {FC_READ_DISCRETE_INPUTS, Accept},
    {FC_MASK_WRITE_REGISTER, Accept},
    {FC_BLOCK_READ, BlockReadReply},
    {FC_BLOCK_WRITE, BlockWriteReply},
    {FC_BIT_FORCE, LengthOne},
    {FC_BIT_INVERT, LengthOne},
    {FC_CONTROL, Control},
    {FC_SET_CLOCK, LengthTwo},
    {FC_FIFO_READ, AtLeastFour},
    {FC_FILE_SYSTEM, FileSystem},
    {FC_DEVICE_BLOCK, Accept},
    {0x00, nullptr},
};

} // namespace

IReplyStore& ReplyStore()
{
    IReplyStore* s = g_store.load();
    return s ? *s : g_nullStore;
}

// Returns the store held before, so the caller can put it back; nothing here deletes either one. A
// check already running may still use the old store, which must therefore outlive it.
IReplyStore* InstallReplyStore(IReplyStore* store) { return g_store.exchange(store); }

uint8_t ReplyCheck_MapStoreStatus(int status)
{
    switch (status) {
    case REPLY_STORE_OK: return 0;
    case REPLY_STORE_NO_IMAGE: return MB_EXC_ADDRESS;
    case REPLY_STORE_BUSY: return MB_EXC_BUSY;
    default: return MB_EXC_DEVICE_FAILURE;
    }
}

uint8_t ModbusReplyCheck(const uint8_t* pdu, uint16_t* len, StrModbusReq* req)
{
    if (!pdu || !len || !req || *len == 0)
        return kBad;
    for (const Entry* e = kTable; e->code; ++e) {
        if (e->code == pdu[0])
            return e->check(pdu, *len, *req);
    }
    return MB_EXC_FUNCTION;
}
