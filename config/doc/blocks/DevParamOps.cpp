/*
 * Answers operation requests on device parameter blocks and lays blocks out in device form for an
 * image. DevParam_Operate picks a handler by category and sub number from two nested tables. The
 * handler locates its record in the given image and copies, sizes, checks or packs it as the
 * operation asks, mostly through one common rule. For a key/value request the reply either points
 * into the block or owns a fresh allocation, and req.flag tells which. The RomBlk writers run the
 * comWr operation on the live image and add checksums. The clock source and the scratch buffers of
 * DevParamStore are shared state, so results built in scratch are copied out before they are
 * handed over.
 */
#include "config/doc/blocks/DevParamOps.h"

#include <cstring>
#include <utility>
#include <wx/log.h>

#include "comm/modbus/Crc16.h"
#include "config/InstallPoints.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "support/bytes/ByteIO.h"

namespace {

// Null until InstallDevTimeSource sets it. While it is null, writing item 3 of McuState is
// refused.
DevTimeFromPcFn g_clock = nullptr;

uint8_t* NewCopy(const uint8_t* bytes, size_t n)
{
    // At least one byte is allocated, so an empty value also gets a buffer of its own to release
    // with delete[]. With n == 0 the source pointer is not read and may be null.
    uint8_t* out = new uint8_t[n ? n : 1];
    if (n)
        std::memcpy(out, bytes, n);
    return out;
}

// Hands an allocated value to the caller of operation 15.
void GiveValue(DevParamOpReq& req, const uint8_t* bytes, size_t n)
{
    req.buffer = NewCopy(bytes, n);
    req.len = static_cast<uint32_t>(n);
    // Flag 1 on return means the receiver owns the buffer and must delete[] it. On entry the same
    // field selects the source form, so a handler has to read it before calling this.
    req.flag = 1;
}

// Points the caller of operation 15 into the block.
void LendValue(DevParamOpReq& req, uint8_t* block, size_t n)
{
    // The pointer stays inside the block: it must not be freed, and later changes to the block
    // show through it.
    req.buffer = block;
    req.len = static_cast<uint32_t>(n);
    req.flag = 0;
}

void SetKey(DevParamOpReq& req)
{
    // Stores the address of the name, not a copy, so the request depends on the string behind that
    // reference staying alive.
    req.key = &DevParam_HashKeyName(req.Id());
}

// The common rule for a block of n bytes at `block`.
bool Common(uint8_t* block, uint32_t n, DevParamOpReq& req)
{
    // For ap_r, ap_w and comWr the caller's buffer must hold n bytes, as no length is checked
    // there. Operations not listed, download_cb among them, answer false and leave the request
    // untouched.
    switch (req.op) {
    case DevOp::ap_r:
        std::memcpy(req.buffer, block, n);
        return true;
    case DevOp::ap_w:
        std::memcpy(block, req.buffer, n);
        return true;
    case DevOp::upload_cb:
        // A reply that is too short is refused before the copy, so the block is never half
        // overwritten. A longer one is accepted and the bytes past n are ignored.
        if (req.len < n)
            return false;
        std::memcpy(block, req.buffer, n);
        return true;
    case DevOp::comRd:
        // A read request carries no payload, hence length 0; size announces how many bytes the
        // reply should bring.
        req.len = 0;
        req.size = n;
        return true;
    case DevOp::comWr:
        req.len = n;
        req.size = 1;
        std::memcpy(req.buffer, block, n);
        return true;
    case DevOp::key_val_pack:
        LendValue(req, block, n);
        SetKey(req);
        return true;
    default:
        return false;
    }
}

// The record of instance `index` of a block in `image`, or null beyond its room.
uint8_t* Record(uint8_t* image, uint32_t id, uint32_t index)
{
    const DevBlockInfo* b = DevParam_FindBlock(id);
    // Indexes count from 0: with a room of 4, index 3 gives offset + 3 * size, while index 4 gives
    // null.
    if (!b || index >= b->room)
        return nullptr;
    return image + b->offset + b->size * index;
}

uint32_t SizeOf(uint32_t id)
{
    // The lookup result is used unchecked, so the id must be a known block. Callers first get a
    // non-null Record for the same id.
    return DevParam_FindBlock(id)->size;
}

// Blocks that follow the common rule exactly.
bool CommonBlock(uint8_t* image, DevParamOpReq& req, uint32_t id, bool indexed)
{
    // With indexed false the request's index is ignored and record 0 is used. The null test has to
    // come before SizeOf, which cannot handle an unknown block.
    uint8_t* block = Record(image, id, indexed ? req.index : 0);
    return block && Common(block, SizeOf(id), req);
}

// Counts the bytes before the first zero but never looks past size. A result equal to size means
// that no terminator was found.
size_t FieldLength(const uint8_t* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n])
        ++n;
    return n;
}

// ---- product -----------------------------------------------------------

bool PdName(uint8_t*, DevParamOpReq& req)
{
    // The product block is fetched from its own accessor, so the image argument plays no part.
    // Sending it to the device with comWr is refused.
    uint8_t* block = DevParam_ProductBlock();
    if (req.op == DevOp::comWr)
        return false;
    if (req.op != DevOp::key_val_pack)
        return Common(block, DevParam_ProductBytes, req);
    const size_t room = DevOfs::PdNameBytes - 1;
    // A name that fills the field gets a zero in its last byte, written into the block itself. The
    // lent value then always ends in a zero, which is counted: a two-letter name gives length 3.
    if (FieldLength(block, room) >= room)
        block[room] = 0;
    LendValue(req, block, FieldLength(block, room) + 1);
    SetKey(req);
    return true;
}

// Only devop_cb fills the buffer, which must hold DevParam_ProductBytes. DeleteRom and
// downAllFinished are bare commands with length 0.
bool PdDevop(uint8_t*, DevParamOpReq& req)
{
    switch (req.op) {
    case DevOp::devop_cb:
        DevParam_PdFillDevop(req.buffer);
        req.len = DevParam_ProductBytes;
        req.size = 1;
        return true;
    case DevOp::DeleteRom:
    case DevOp::downAllFinished:
        req.len = 0;
        req.size = 1;
        return true;
    default:
        return false;
    }
}

// ---- controller ----------------------------------------------------------

bool McuMcu(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::McuMcu, true); }
bool McuInputFilter(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::McuInputFilter, true); }
bool McuOutFreeze(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::McuOutFreeze, true); }
bool McuPwd(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::McuPwd, true); }

// Range records of mcu.Retentive: group A of 8 from block offset 30, group B
// of 6 from 70; a record is on when its first byte is 'Z'.
constexpr size_t Ret_Compiled = 30, Ret_GroupA = 30, Ret_GroupACount = 8, Ret_GroupB = 70, Ret_GroupBCount = 6,
                 Ret_RecordBytes = 5;
constexpr uint8_t Ret_On = 0x5A;

// The packed form is the count of group B, the count of group A, then four bytes for each record
// that is on, B before A. With 2 on in B and 3 in A that is 2 + 8 + 12 = 22 bytes, and 52 in the
// source form.
bool McuRetentive(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::McuRetentive, req.index);
    if (!block)
        return false;
    if (req.op != DevOp::key_val_pack)
        return Common(block, SizeOf(DevBlk::McuRetentive), req);
    // Sized for the worst case: 2 counts, 14 records of 4 bytes and the 30 compiled bytes, 88 in
    // all.
    uint8_t value[2 + 4 * (Ret_GroupACount + Ret_GroupBCount) + Ret_Compiled];
    size_t n = 2;
    // Appends at the running position n and skips records that are off, so the remaining ones
    // close up. The leading mark byte is not copied, and the result is the number of records
    // taken.
    auto pack = [&](size_t first, size_t count) {
        uint8_t on = 0;
        for (size_t k = 0; k < count; ++k) {
            const uint8_t* r = block + first + Ret_RecordBytes * k;
            if (r[0] == Ret_On) {
                std::memcpy(value + n, r + 1, 4);
                n += 4;
                ++on;
            }
        }
        return on;
    };
    // The two calls must stay in this order, since each one advances n: it decides that the
    // records of group B come first in the value.
    value[0] = pack(Ret_GroupB, Ret_GroupBCount);
    value[1] = pack(Ret_GroupA, Ret_GroupACount);
    // Read before GiveValue overwrites the flag. The compiled bytes are block offsets 0 to 29,
    // directly ahead of group A.
    if (req.flag == 1) {
        std::memcpy(value + n, block, Ret_Compiled);
        n += Ret_Compiled;
    }
    GiveValue(req, value, n);
    SetKey(req);
    return true;
}

// The controller's live items.
bool McuState(uint8_t*, DevParamOpReq& req)
{
    const uint32_t i = req.index;
    // Reply sizes by item index: 8 bytes for item 1, 4 for item 2, 10 for item 3. Entry 0 only
    // fills the gap.
    static const uint32_t expect[] = {0, 8, 4, 10};
    switch (req.op) {
    case DevOp::comRd:
        // For any other index the request is accepted with its size and length left as the caller
        // set them.
        if (i >= 1 && i <= 3) {
            req.size = expect[i];
            req.len = 0;
        }
        return true;
    case DevOp::comWr:
        if (i == 3) {
            if (!g_clock)
                return false;
            // The time comes from the installed clock, not from the image. Nine bytes are sent,
            // whereas reading the same item expects ten.
            g_clock(req.buffer);
            req.len = 9;
            req.size = 1;
            return true;
        }
        if (i == 4) {
            req.len = 0;
            req.size = 1;
            return true;
        }
        return false;
    case DevOp::upload_cb:
        // Live items need the exact length, unlike stored blocks, which tolerate a longer reply.
        // Nothing is copied into the image here.
        return i >= 1 && i <= 3 ? req.len == expect[i] : true;
    case DevOp::download_cb:
        return true;
    default:
        return false;
    }
}

// ---- communication -------------------------------------------------------

bool ComDns(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::ComDnsIpTbl, true); }
bool ComRouter(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::ComRouterTbl, true); }
// The one communication block that passes false: every index reaches the same record.
bool ComTcpHw(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::ComTcpHw, false); }
bool ComUart(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::ComUart, true); }
bool ComTcp(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::ComTcp, true); }

bool ComMbmCmd(uint8_t* image, DevParamOpReq& req)
{
    // The whole command area is a single block, so record 0 is taken for every request and
    // req.index is passed on to the area functions instead.
    uint8_t* area = Record(image, DevBlk::ComMbmCmd, 0);
    switch (req.op) {
    case DevOp::ap_r:
        return Comm_Mcmd_Area_read(area, req.buffer, req.index);
    case DevOp::ap_w:
        return Comm_Mcmd_Area_write(area, req.buffer, req.index);
    case DevOp::comRd:
    case DevOp::comWr:
    case DevOp::upload_cb:
    case DevOp::download_cb:
        return Mcmd_PagedOp(area, req);
    case DevOp::key_val_pack: {
        uint8_t* scratch = DevParamStore().groupScratch;
        Comm_Mcmd_Area_read(area, scratch, req.index);
        // The length comes from the entry just read into scratch, header included. It has to be
        // copied because the next pack request reuses the same scratch buffer.
        GiveValue(req, scratch, Mcmd_HeadBytes + Get16LE(scratch + McmdHead::Length));
        SetKey(req);
        return true;
    }
    default:
        return false;
    }
}

// The communication live state, items by index / 16.
bool ComState(uint8_t*, DevParamOpReq& req)
{
    // Sixteen indexes share a reply size: 0 to 15 expect 4 bytes, 16 to 31 expect 180 and 32 to 47
    // expect 10. Index 20, for instance, falls in group 1.
    const uint32_t g = req.index / 16;
    static const uint32_t expect[] = {4, 180, 10};
    switch (req.op) {
    case DevOp::comRd:
        if (g <= 2) {
            req.size = expect[g];
            req.len = 0;
        }
        return true;
    case DevOp::upload_cb:
        return g <= 2 ? req.len == expect[g] : true;
    default:
        return false;
    }
}

// ---- e-mail --------------------------------------------------------------

bool EmailSend(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::EmailSend, req.index);
    if (!block)
        return false;
    if (req.op != DevOp::key_val_pack)
        return Common(block, SizeOf(DevBlk::EmailSend), req);
    // Offset and size of the four text fields. The gap at 32 and 33 holds the two bytes that go
    // first in the packed value.
    static const size_t field[][2] = {{0, 32}, {34, 32}, {66, 16}, {82, 32}};
    // Exactly the worst case: 2 bytes plus full fields of 32, 32, 16 and 32.
    uint8_t value[114];
    std::memcpy(value, block + 32, 2);
    size_t n = 2;
    for (const auto& f : field) {
        // The last byte of a field is left out of the search, so text without a terminator is cut
        // to make room for the zero added below. Texts of 3, 0, 4 and 5 characters pack to 2 + 4 +
        // 1 + 5 + 6 = 18 bytes.
        const size_t len = FieldLength(block + f[0], f[1] - 1);
        std::memcpy(value + n, block + f[0], len);
        n += len;
        value[n++] = 0;
    }
    GiveValue(req, value, n);
    SetKey(req);
    return true;
}

bool EmailFoot(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::EmailFoot, req.index);
    if (!block)
        return false;
    const size_t size = SizeOf(DevBlk::EmailFoot);
    if (req.op != DevOp::key_val_pack)
        return Common(block, size, req);
    // Text without a terminator loses its last byte to a zero. This changes the image although the
    // request only packs, because the value is lent straight from the block.
    if (FieldLength(block, size - 1) >= size - 1)
        block[size - 1] = 0;
    LendValue(req, block, FieldLength(block, size - 1) + 1);
    SetKey(req);
    return true;
}

// Receivers: the device keeps toCount entries of 40 bytes behind two bytes.
constexpr size_t Email_ToEntry = 40, Email_ToHead = 2;

bool EmailTo(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::EmailTo, req.index);
    if (!block)
        return false;
    const uint32_t size = SizeOf(DevBlk::EmailTo);
    // The device size follows the model's receiver count: with 4 receivers it is 4 * 40 + 2 = 162
    // bytes.
    const uint32_t deviceSize = static_cast<uint32_t>(Email_ToEntry * ModelCount::ToCount() + Email_ToHead);
    switch (req.op) {
    case DevOp::comRd:
        req.len = 0;
        req.size = deviceSize;
        return true;
    case DevOp::comWr:
        req.len = deviceSize;
        req.size = 1;
        // Copies the block at its full size, so the buffer needs that much room even where req.len
        // reports less.
        std::memcpy(req.buffer, block, size);
        return true;
    case DevOp::upload_cb:
        // The device sends its own count of entries; the rest of the block stays.
        if (req.len < deviceSize)
            return false;
        std::memcpy(block, req.buffer, deviceSize);
        return true;
    case DevOp::key_val_pack: {
        // The stored count is capped by the model. A count of 9 on a model with 5 receivers packs
        // 5 entries, 202 bytes.
        const int c = block[0] < ModelCount::ToCount() ? block[0] : ModelCount::ToCount();
        uint8_t value[242];
        const size_t n = Email_ToEntry * c + Email_ToHead;
        std::memcpy(value, block, n);
        // The count byte copied from the block may exceed the cap, so it is rewritten to agree
        // with the entries that follow.
        value[0] = static_cast<uint8_t>(c);
        GiveValue(req, value, n);
        SetKey(req);
        return true;
    }
    default:
        return Common(block, size, req);
    }
}

// ---- data logging ----------------------------------------------------------

constexpr size_t Dlog_ItemCount = 6;

bool DlogFs(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* record = Record(image, DevBlk::DlogFs, req.index);
    if (!record)
        return false;
    if (req.op != DevOp::key_val_pack)
        return Common(record, SizeOf(DevBlk::DlogFs), req);
    // The count byte is capped at the object room, so a damaged count cannot stretch the lent
    // length past that of a full record.
    const int k = record[Dlog_ItemCount] <= Dlog_ObjectRoom ? record[Dlog_ItemCount] : Dlog_ObjectRoom;
    LendValue(req, record, DLog_RecordLen(k));
    SetKey(req);
    return true;
}

// ---- event recording ---------------------------------------------------------

bool SoeDi(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::SoeDi, req.index);
    if (!block)
        return false;
    // The device holds one byte per input channel. Only these n bytes are announced, uploaded and
    // packed, and block bytes behind them survive an upload.
    const uint32_t n = static_cast<uint32_t>(ModelCount::DiChannels());
    switch (req.op) {
    case DevOp::comRd:
        req.len = 0;
        req.size = n;
        return true;
    case DevOp::comWr:
        req.len = n;
        req.size = 1;
        std::memcpy(req.buffer, block, SizeOf(DevBlk::SoeDi));
        return true;
    case DevOp::upload_cb:
        if (req.len < n)
            return false;
        std::memcpy(block, req.buffer, n);
        return true;
    case DevOp::key_val_pack:
        LendValue(req, block, n);
        SetKey(req);
        return true;
    default:
        return Common(block, SizeOf(DevBlk::SoeDi), req);
    }
}

// soe.ai block: two group words, then per group a bit map and 32 values.
namespace SoeAi {
// Each map takes 4 bytes, one bit for each of 32 channels, and each value list 64 bytes, 2 per
// channel. The second values therefore end at offset 144.
constexpr size_t Group1 = 0, Group2 = 4, Map1 = 8, Values1 = 12, Map2 = 76, Values2 = 80;
}

uint32_t SoeAiFormSize(int channels)
{
    // The maps are rounded up to whole bytes: 20 channels need 3 bytes per map, which gives 8 + 6
    // + 80 = 94.
    const uint32_t nb = static_cast<uint32_t>(channels + 7) / 8;
    return 8 + 2 * nb + 4 * static_cast<uint32_t>(channels);
}

// Packs (or unpacks) the form for `channels` channels; answers its size.
uint32_t SoeAiForm(uint8_t* block, uint8_t* form, int channels, bool pack)
{
    const size_t nb = static_cast<size_t>(channels + 7) / 8;
    // The block keeps fixed places for 32 channels, while the form drops the unused tails and sets
    // the parts end to end. One table serves both directions, so packing and unpacking cannot
    // drift apart; channels must not exceed 32.
    const size_t parts[][2] = {{SoeAi::Group1, 4},
                               {SoeAi::Group2, 4},
                               {SoeAi::Map1, nb},
                               {SoeAi::Values1, 2 * static_cast<size_t>(channels)},
                               {SoeAi::Map2, nb},
                               {SoeAi::Values2, 2 * static_cast<size_t>(channels)}};
    size_t n = 0;
    for (const auto& p : parts) {
        if (pack)
            std::memcpy(form + n, block + p[0], p[1]);
        else
            std::memcpy(block + p[0], form + n, p[1]);
        n += p[1];
    }
    return static_cast<uint32_t>(n);
}

bool SoeAiBlock(uint8_t* image, DevParamOpReq& req)
{
    uint8_t* block = Record(image, DevBlk::SoeAi, req.index);
    if (!block)
        return false;
    const int channels = ModelCount::AiChannels();
    const uint32_t formSize = SoeAiFormSize(channels);
    switch (req.op) {
    case DevOp::ap_r:
    case DevOp::ap_w:
        return Common(block, SizeOf(DevBlk::SoeAi), req);
    case DevOp::comRd:
        req.len = 0;
        req.size = formSize;
        return true;
    case DevOp::comWr:
        req.len = SoeAiForm(block, req.buffer, channels, true);
        req.size = 1;
        return true;
    case DevOp::upload_cb:
        if (req.len < formSize)
            return false;
        SoeAiForm(block, req.buffer, channels, false);
        return true;
    case DevOp::key_val_pack: {
        // The first byte of a group word counts only when the second is non-zero. With 16
        // channels, a group of 5 switched on and a group of 4 switched off, m is 5 and the form
        // takes 8 + 2 + 20 = 30 bytes.
        auto used = [&](size_t word) { return block[word + 1] ? block[word] : 0; };
        const int c1 = used(SoeAi::Group1), c2 = used(SoeAi::Group2);
        const int m = channels < c1 + c2 ? channels : c1 + c2;
        uint8_t* scratch = DevParamStore().soeAiScratch;
        const uint32_t n = SoeAiForm(block, scratch, m, true);
        // Packs for m channels, not the model's full number, so entries beyond those in use stay
        // out of the hash.
        if (!block[SoeAi::Group1 + 1])
            scratch[0] = 0;
        if (!block[SoeAi::Group2 + 1])
            scratch[4] = 0;
        // The count of a group that is off has been cleared in scratch only, so a leftover number
        // does not alter the hash and the block keeps it. The copy frees the shared scratch for
        // the next request.
        GiveValue(req, scratch, n);
        SetKey(req);
        return true;
    }
    default:
        return false;
    }
}

// ---- base I/O ------------------------------------------------------------------

bool IoDi(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::BaseIODi, true); }
bool IoDo(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::BaseIODo, true); }
bool IoAi(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::BaseIOAi, true); }
bool IoNtc(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::BaseIONtc, true); }
bool IoAo(uint8_t* image, DevParamOpReq& req) { return CommonBlock(image, req, DevBlk::BaseIOAo, true); }

// ---- tags ------------------------------------------------------------------------

// Tag area header.
namespace TagHdr {
// Total covers this 12-byte header, the hash and the compressed text, which starts right behind
// the hash.
constexpr size_t Magic = 0, Total = 4, HashLen = 6, CompressedLen = 8, TextLen = 10, Hash = 12;
}
constexpr size_t TagArea_Bytes = DevParamRegion::TagBytes;
constexpr size_t TagHash_MaxBytes = 16372;

bool TagBlock(uint8_t* image, DevParamOpReq& req)
{
    // The tag area is reached by its region offset, not through Record, so req.index has no
    // effect.
    uint8_t* area = image + DevParamRegion::Tag;
    switch (req.op) {
    case DevOp::ap_r:
        // The copy also clears the tail, so the receiving buffer needs TagArea_Bytes whatever the
        // tags' own length is.
        return TagArea_Copy(req.buffer, area);
    case DevOp::ap_w:
        return TagArea_Copy(area, req.buffer);
    case DevOp::key_val_pack:
        return oprateTagHash_KeyVal(area, req);
    case DevOp::comRd:
    case DevOp::comWr:
    case DevOp::upload_cb: {
        const int s = ModelCount::Bounded(cfgMachine_TagHashSize(), static_cast<int>(TagArea_Bytes));
        // The flag names the page within the first s bytes of the area. A page outside them is
        // refused for all three operations.
        DevPage page;
        if (!DevPage_Select(req.flag, static_cast<uint32_t>(s), page))
            return false;
        if (req.op == DevOp::comRd) {
            req.len = 0;
            // A read asks for a full page even when the last one is shorter; the upload then
            // checks and stores only page.length bytes.
            req.size = DevPage_Bytes;
        } else if (req.op == DevOp::comWr) {
            std::memcpy(req.buffer, area + page.offset, page.length);
            req.len = page.length;
            req.size = 1;
        } else {
            if (req.len < page.length)
                return false;
            std::memcpy(area + page.offset, req.buffer, page.length);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- dispatch ------------------------------------------------------------------------

using BlockFn = bool (*)(uint8_t* image, DevParamOpReq& req);

struct SubEntry {
    uint32_t sub;
    BlockFn fn;
};

// Closes both kinds of table. The searches have no other bound, so each table must end with it,
// and no real category or sub number may equal it.
constexpr uint32_t EndKey = 0xFF;

const SubEntry g_product[] = {{1, PdName}, {2, PdDevop}, {EndKey, nullptr}};
const SubEntry g_mcu[] = {{0, McuMcu},       {1, McuRetentive}, {2, McuInputFilter}, {3, McuOutFreeze},
                          {6, McuPwd},       {15, McuState},    {EndKey, nullptr}};
// The rows need no sorting: the search compares sub numbers, and each occurs once.
const SubEntry g_com[] = {{4, ComDns}, {5, ComRouter}, {6, ComMbmCmd}, {1, ComTcpHw},
                          {0, ComUart}, {2, ComTcp},   {15, ComState}, {EndKey, nullptr}};
const SubEntry g_email[] = {{0, EmailSend}, {1, EmailFoot}, {2, EmailTo}, {EndKey, nullptr}};
const SubEntry g_dlog[] = {{0, DlogFs}, {EndKey, nullptr}};
const SubEntry g_soe[] = {{0, SoeDi}, {1, SoeAiBlock}, {EndKey, nullptr}};
const SubEntry g_io[] = {{0, IoDi}, {1, IoDo}, {2, IoAi}, {3, IoNtc}, {4, IoAo}, {EndKey, nullptr}};
const SubEntry g_tags[] = {{0, TagBlock}, {EndKey, nullptr}};

struct CatEntry {
    uint32_t category;
    const SubEntry* subs;
};

const CatEntry g_categories[] = {{DevCat::Product, g_product}, {DevCat::Mcu, g_mcu},   {DevCat::Com, g_com},
                                 {DevCat::Email, g_email},     {DevCat::Dlog, g_dlog}, {DevCat::Soe, g_soe},
                                 {DevCat::BaseIO, g_io},       {DevCat::Tags, g_tags}, {EndKey, nullptr}};

} // namespace

bool DevPage_Select(uint8_t flag, uint32_t total, DevPage& page)
{
    // The low seven bits are the page number. With a total of two and a half pages, page 2 without
    // DevPage_More gives the last half page, and page 2 with it is refused because no full page
    // remains.
    const uint32_t offset = DevPage_Bytes * (flag & 0x7F);
    if (offset >= total)
        return false;
    // Without DevPage_More the length is everything left, which is more than a page if the flag is
    // missing on an earlier one. The caller's buffer must allow for that.
    const uint32_t length = (flag & DevPage_More) ? DevPage_Bytes : total - offset;
    if (length > total - offset)
        return false;
    page.offset = offset;
    page.length = length;
    return true;
}

// The answer is the handler's own. For an unknown category or sub number it is false and the
// request is unchanged.
bool DevParam_Operate(uint8_t* image, DevParamOpReq& req)
{
    for (const CatEntry* c = g_categories; c->category != EndKey; ++c) {
        if (c->category != req.category)
            continue;
        for (const SubEntry* s = c->subs; s->sub != EndKey; ++s)
            if (s->sub == req.sub)
                return s->fn(image, req);
        return false;
    }
    return false;
}

const wxString& DevParam_OpName(int code)
{
    static const char* const names[] = {"ap_r.0",        "ap_w.1",          "ap_none.2",      "ap_none.3",
                                        "ap_none.4",     "ap_none.5",       "comRd.6",        "comWr.7",
                                        "romRd.8",       "romWr.9",         "upload_cb.10",   "download_cb.11",
                                        "download_cb.12", "DeleteRom.13",   "downAllFinished.14"};
    const int c = code & ~0x80;
    // The text lives in the shared store, so the next call overwrites what an earlier returned
    // reference shows.
    wxString& text = DevParamStore().opName;
    // Bit 0x80 is stripped first and added back as a suffix: 0x8A gives "upload_cb.10.0x80", and
    // 15 gives "OpNone.15".
    text = c >= 0 && c <= 14 ? wxString(names[c]) : wxString::Format("OpNone.%d", c);
    if (code & 0x80)
        text += ".0x80";
    return text;
}

bool TagArea_IsValid(const uint8_t* area)
{
    if (std::memcmp(area + TagHdr::Magic, "tag0", 4) != 0)
        return false;
    const uint32_t total = Get16LE(area + TagHdr::Total);
    const uint32_t hash = Get16LE(area + TagHdr::HashLen);
    const uint32_t compressed = Get16LE(area + TagHdr::CompressedLen);
    // The three parts must add up exactly: a hash of 100 and a compressed text of 50 need a total
    // of 162.
    if (total != TagHdr::Hash + hash + compressed || total > TagArea_Bytes)
        return false;
    // A hash may be absent; otherwise its first four bytes must repeat its length. This read comes
    // after the total check, which keeps it within the area.
    return hash == 0 || (hash >= 4 && Get32LE(area + TagHdr::Hash) == hash);
}

bool TagArea_Copy(uint8_t* destination, const uint8_t* source)
{
    // Checked before the destination is touched, so a bad source leaves it as it was. The check
    // also bounds total, which keeps the tail length below from wrapping.
    if (!TagArea_IsValid(source))
        return false;
    const size_t total = Get16LE(source + TagHdr::Total);
    if (destination != source) {
        std::memmove(destination, source, total);
        std::memset(destination + total, 0, TagArea_Bytes - total);
    }
    return true;
}

bool oprateTagHash_KeyVal(const uint8_t* area, DevParamOpReq& req)
{
    // Saved first because the flag becomes the ownership mark on success. The cleared length and
    // buffer are what a failed request returns, with the key already set.
    const bool source = req.flag == 1;
    req.len = 0;
    req.buffer = nullptr;
    SetKey(req);
    if (std::memcmp(area + TagHdr::Magic, "tag0", 4) != 0)
        return false;
    const uint32_t total = Get16LE(area + TagHdr::Total);
    const uint32_t hash = Get16LE(area + TagHdr::HashLen);
    if (total > TagArea_Bytes) {
        wxLogInfo("%s: err: tags size > %d bytes", "oprateTagHash_KeyVal", static_cast<int>(TagArea_Bytes));
        return false;
    }
    if (hash > TagHash_MaxBytes) {
        wxLogInfo("%s: err: tags hash size > %d bytes", "oprateTagHash_KeyVal", static_cast<int>(TagHash_MaxBytes));
        return false;
    }
    if (!TagArea_IsValid(area))
        return false;
    const uint32_t compressed = Get16LE(area + TagHdr::CompressedLen);
    // Always enough: the longest value is hash + 4 + compressed, 8 bytes below total. With 100 and
    // 50 that is 154 of 162.
    uint8_t* value = new uint8_t[total];
    std::memcpy(value, area + TagHdr::Hash, hash);
    uint32_t n = hash;
    if (source) {
        // Four bytes take both the compressed length and the text length that follows it.
        std::memcpy(value + n, area + TagHdr::CompressedLen, 4);
        std::memcpy(value + n + 4, area + TagHdr::Hash + hash, compressed);
        n += 4 + compressed;
    }
    req.buffer = value;
    req.len = n;
    req.flag = 1;
    return true;
}

DevTimeFromPcFn InstallDevTimeSource(DevTimeFromPcFn source)
{
    // Returns the previous source so that a caller can put it back later. Passing null removes the
    // clock.
    return std::exchange(g_clock, source);
}

// ---- block image writers ------------------------------------------------------------

namespace {

uint32_t AppendCrc(uint8_t* destination, uint32_t n)
{
    // Covers the n bytes already written and stores the low byte first, so 0x1234 becomes 34 12.
    // The buffer needs two bytes beyond n.
    const uint16_t crc = Crc16(destination, n);
    destination[n] = static_cast<uint8_t>(crc);
    destination[n + 1] = static_cast<uint8_t>(crc >> 8);
    return n + 2;
}

// For paged blocks the flag is the page selector. On failure n keeps its former value.
bool DeviceForm(uint32_t id, uint8_t* destination, uint8_t flag, uint32_t& n)
{
    DevParamOpReq req(id, DevOp::comWr, destination, flag);
    if (!DevParam_Operate(DevParam_LiveImage(), req))
        return false;
    n = req.len;
    return true;
}

} // namespace

uint32_t RomBlk_Put(uint32_t id, uint8_t* destination, int form)
{
    uint32_t n = 0;
    // A refused block counts as 0 bytes and gets no checksum.
    if (!DeviceForm(id, destination, 0, n))
        return 0;
    return form == 1 ? AppendCrc(destination, n) : n;
}

uint32_t RomBlk_PutN(uint32_t id, uint8_t* destination, int form, int count)
{
    uint32_t total = 0;
    for (int k = 0; k < count; ++k)
        total += RomBlk_Put(id + static_cast<uint32_t>(k), destination + total, form);
    return total;
}

uint32_t RomBlk_PutPwd(uint32_t id, uint8_t* destination, int form)
{
    const uint32_t first = RomBlk_Put(id, destination, form);
    if (form != 1 || first == 0)
        return first;
    // With checksums the block is written twice, each copy with its own CRC: an 8-byte block takes
    // 20 bytes, but 8 in form 0.
    return first + RomBlk_Put(id, destination + first, form);
}

uint32_t RomBlk_PutMcmd(uint32_t id, uint8_t* destination, int form)
{
    const int32_t size = Comm_Mcmd_Area_size();
    // Rounds up, so two and a half pages of data make three pages.
    const int pages = static_cast<int>((size + DevPage_Bytes - 1) / DevPage_Bytes);
    uint32_t total = 0;
    for (int p = 0; p < pages; ++p) {
        uint32_t n = 0;
        // Every page but the last carries DevPage_More; the last one takes just the remainder.
        const uint8_t flag = static_cast<uint8_t>(p | (p + 1 < pages ? DevPage_More : 0));
        if (DeviceForm(id, destination + total, flag, n))
            total += n;
    }
    // One checksum spans all pages, unlike the other writers, which close each block separately.
    if (form == 1 && pages > 0)
        total = AppendCrc(destination, total);
    return total;
}

uint32_t RomBlk_PutDlog(uint32_t id, uint8_t* destination, int form)
{
    uint32_t written = 0;
    if (!DeviceForm(id, destination, 0, written))
        return 0;
    // The operation writes the record at its full size, but only the length for this logger's
    // object limit counts. The checksum and the next block overwrite the surplus, so the buffer
    // must have room for a whole record.
    const uint32_t n = static_cast<uint32_t>(DLog_RecordLen(ModelCount::DlogMaxObjects(DevParam_Index(id))));
    return form == 1 ? AppendCrc(destination, n) : n;
}

uint32_t RomBlk_PutDlogN(uint32_t id, uint8_t* destination, int form, int count)
{
    uint32_t total = 0;
    for (int k = 0; k < count; ++k)
        total += RomBlk_PutDlog(id + static_cast<uint32_t>(k), destination + total, form);
    return total;
}
