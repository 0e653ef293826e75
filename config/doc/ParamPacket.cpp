/*
 * Converts between the fixed-layout parameter image and a hash image of keyed values, and wraps
 * that hash in a checksummed packet. Outward, KeyList_Build collects rows from the live image,
 * KeyList_Hash packs the used ones and DevParam_PacketFromHash adds the head. Inward,
 * DevParam_UploadCheck verifies a packet and returns the hash inside it, from which
 * g_DevParam_Init_Form_DevHash_Or_DevHashSrc restores the blocks; a block whose key is absent
 * keeps its bytes. DevParam_HashRoundTrip runs both ways on a scratch copy and reports the
 * differences.
 */
#include "config/doc/ParamPacket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/blocks/TagArea.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "config/tag/HashFiles.h"
#include "config/tag/HashImage.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "support/bytes/ByteIO.h"

namespace {

// The packet's checksum: the byte sum modulo 65,536, so FF FF 02 gives 0x0200.
uint16_t Sum(const uint8_t* p, size_t n)
{
    uint16_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = static_cast<uint16_t>(s + p[i]);
    return s;
}

const char* const kMake = "_DevParamALL_S_DevParam_KeyVal_Hash_Make";
const char* const kRebuild = "g_DevParam_Init_Form_DevHash_Or_DevHashSrc";

// A found value of the hash: its bytes and length.
struct Value {
    // Points into the hash, so it is good only as long as the hash is. A value of length 0 still
    // counts as found.
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

Value Find(const uint8_t* hash, const wxString& key)
{
    Value v;
    const std::string k = key.ToStdString(wxConvUTF8);
    if (const uint8_t* p = HashFile_GetValue(k.c_str(), hash)) {
        v.bytes = p;
        // The two bytes just before a value hold its length, low byte first.
        v.length = Get16LE(p - 2);
    }
    return v;
}

Value FindBlock(const uint8_t* hash, uint32_t id)
{
    return Find(hash, DevParam_HashKeyName(id));
}

// Copies at most the block's size, and never past the value.
void CopyFixed(uint8_t* image, size_t at, size_t size, const Value& v)
{
    // A short value leaves the end of the block as it was: 6 bytes for a 10-byte block keep its
    // last 4.
    std::memcpy(image + at, v.bytes, std::min(size, v.length));
}

// Block offset 30: group A of 8 range records, 70: group B of 6 (0x5A, two u16).
void RestoreRangeRecords(uint8_t* block, const Value& v, int groupB, int groupA)
{
    // Behind the two count bytes come 4-byte ranges, first those of group B, then those of group
    // A. With 2 in B and 1 in A, the A range is read at list + 8 and stored at block + 31, behind
    // its 0x5A mark at 30.
    const uint8_t* list = v.bytes + 2;
    for (int i = 0; i < groupB && i < 6; ++i) {
        block[70 + 5 * i] = 0x5A;
        std::memcpy(block + 71 + 5 * i, list + 4 * i, 4);
    }
    for (int j = 0; j < groupA && j < 8; ++j) {
        block[30 + 5 * j] = 0x5A;
        std::memcpy(block + 31 + 5 * j, list + 4 * (groupB + j), 4);
    }
}

void RebuildRetentive(uint8_t* image, const Value& v)
{
    uint8_t* block = image + 6;
    // Cleared first, so a value rejected further down leaves an all-zero block and not a mix of
    // old and new.
    std::memset(block, 0, DevParam_RetentiveBytes);
    if (v.length < 2)
        return;
    // Read as signed bytes, so counts above 127 turn negative and fail the range test below.
    const int groupB = static_cast<int8_t>(v.bytes[0]), groupA = static_cast<int8_t>(v.bytes[1]);
    // n is the size of the counts and ranges. With 2 and 1 ranges it is 14: a value of 44 bytes
    // also carries the block's first 30 bytes from offset 14, while one of exactly 14 has them
    // worked out by param_init_form_dev. Other lengths are refused.
    const long n = (groupB + groupA) * 4L + 2;
    const bool fits = groupB >= 0 && groupA >= 0 && groupB <= 6 && groupA <= 8;
    if (fits && v.length == static_cast<size_t>(n) + 30) {
        std::memcpy(block, v.bytes + n, 30);
    } else if (fits && v.length == static_cast<size_t>(n)) {
        if (!param_init_form_dev(block, v.bytes, v.length)) {
            wxLogInfo("%s: %s", kRebuild, wxString::FromUTF8(" Retentive 无src版本 DeCompile 错误"));
            std::memset(block, 0, DevParam_RetentiveBytes);
            return;
        }
    } else {
        wxLogInfo("%s:  g_DevParam_Init_Form_DevHahs().Retentive lens error", kRebuild);
        return;
    }
    // Both accepted forms carry the ranges, so the records from offset 30 on are filled in the
    // same way for each.
    RestoreRangeRecords(block, v, groupB, groupA);
}

// Up to `room` bytes of a zero-ended text of the value from `at`; `at` moves past its zero.
void TakeText(const Value& v, size_t& at, uint8_t* field, size_t room)
{
    std::memset(field, 0, room);
    size_t n = 0;
    while (at < v.length && v.bytes[at] != 0) {
        // Keeps the last byte of the field for the zero, so 16 bytes of room hold 15 characters.
        // `at` still runs to the end of a longer text, so that the next field starts in the right
        // place.
        if (n + 1 < room)
            field[n++] = v.bytes[at];
        ++at;
    }
    // For a text that ends with the value, `at` lands past the length; later calls then read
    // nothing and leave their fields empty.
    ++at;
}

void RebuildEmailSend(uint8_t* image, const Value& v)
{
    if (v.length < 2)
        return;
    uint8_t* block = image + 0x2AC4;
    block[32] = v.bytes[0];
    block[33] = v.bytes[1];
    // The order differs between the two forms: the value starts with the port, while the block
    // keeps it at 32, between the first text and the second. The calls must follow the order of
    // the value, because each one moves `at` on.
    size_t at = 2;
    TakeText(v, at, block, 32);
    TakeText(v, at, block + 34, 32);
    TakeText(v, at, block + 66, 16);
    TakeText(v, at, block + 82, 32);
}

void RebuildEmailTo(uint8_t* image, const Value& v)
{
    uint8_t* block = image + 0x2BFE;
    std::memset(block, 0, 242);
    if (v.length < 1)
        return;
    // The count is the least of the stated number, the six slots (2 + 6 x 40 = 242 bytes) and the
    // whole entries present. A value of 90 bytes that states 5 stores (90 - 2) / 40 = 2.
    const size_t fit = v.length > 2 ? (v.length - 2) / 40 : 0;
    const size_t count = std::min<size_t>({v.bytes[0], 6, fit});
    block[0] = static_cast<uint8_t>(count);
    std::memcpy(block + 2, v.bytes + 2, 40 * count);
}

// The whole field is the text: nothing of an older text stays behind its zero.
void RebuildFooter(uint8_t* image, const Value& v)
{
    uint8_t* block = image + 0x2B36;
    std::memset(block, 0, 200);
    size_t n = 0;
    // Stops at 199 so that the closing zero still falls inside the 200-byte field.
    while (n < v.length && n < 199 && v.bytes[n] != 0) {
        block[n] = v.bytes[n];
        ++n;
    }
    block[n] = 0;
}

void RebuildDlog(uint8_t* image, int i, const Value& v)
{
    uint8_t* record = image + 0x2CF0 + 104 * i;
    std::memcpy(record, v.bytes, std::min<size_t>(8, v.length));
    if (v.length < 8)
        return;
    // Byte 6 states the number of items; it is capped at the 16 that a record holds (8 + 16 x 6 =
    // 104 bytes) and at the whole items present in the value.
    const size_t items = std::min<size_t>({v.bytes[6], 16, (v.length - 8) / 6});
    std::memcpy(record + 8, v.bytes + 8, 6 * items);
}

void RebuildSoeAi(uint8_t* image, const Value& v)
{
    const int count = ModelCount::AiChannels();
    uint8_t* block = image + 0x337C;
    if (v.length < 8)
        return;
    // The value is packed for n channels, while the block has fixed places for 32. For n = 10, nb
    // is 2 and the value needs 8 + 2 x 2 + 4 x 10 = 52 bytes. A shorter one returns before the
    // block is cleared, so the old content stays.
    const int n = std::min(v.bytes[0] + v.bytes[4], count);
    const int nb = (n + 7) / 8;
    if (v.length < static_cast<size_t>(8 + 2 * nb + 4 * n))
        return;
    std::memset(block, 0, 144);
    std::memcpy(block, v.bytes, 8);
    // The value holds bits, words, bits and words back to back; in the block they start at 8, 12,
    // 76 and 80.
    const uint8_t* p = v.bytes + 8;
    std::memcpy(block + 8, p, nb);
    p += nb;
    std::memcpy(block + 12, p, 2 * n);
    p += 2 * n;
    std::memcpy(block + 76, p, nb);
    p += nb;
    std::memcpy(block + 80, p, 2 * n);
    // The split is refitted to the channel count of the loaded model, which may differ from the
    // one the value was made for. With 32 channels and 12 in byte 0, byte 4 becomes 20; a zero in
    // byte 1 restarts the split as 1 and 31.
    const int b0 = block[0], b1 = block[1];
    if (b1 == 0) {
        block[0] = 1;
        block[4] = static_cast<uint8_t>(count - 1);
        block[5] = 0;
    } else if (b0 > count) {
        block[0] = static_cast<uint8_t>(count);
        block[4] = static_cast<uint8_t>(count - 1);
        block[5] = 0;
    } else {
        block[4] = static_cast<uint8_t>(count - b0);
    }
}

void RebuildTags(uint8_t* image, const Value& v)
{
    uint8_t* area = image + DevParamRegion::Tag;
    // A first word equal to the whole length means a hash with no compressed text behind it. A tag
    // hash is then turned into text and the area made from that; anything else of this form gives
    // an empty area of just the 12-byte head.
    if (v.length >= 4 && Get32LE(v.bytes) == v.length) {
        if (v.length >= 8 && Get16LE(v.bytes + 4) == HashMagic_Tags) {
            wxString text;
            HashFile_ToText(v.bytes, text);
            std::string bytes;
            // Text that cannot be encoded in code page 936 is passed on as UTF-8.
            if (!Cp936_Encode(text, bytes))
                bytes = text.ToStdString(wxConvUTF8);
            DevPm_TagHash_make(area, bytes.c_str(), nullptr);
            return;
        }
        std::memset(area, 0, 12);
        std::memcpy(area, "tag0", 4);
        Put16LE(area + 4, 12);
        return;
    }
    if (v.length < 4)
        return;
    // In the other form a hash is followed by two 16-bit sizes, compressed and plain, and then the
    // compressed text. With a hash of 100 bytes and 50 compressed, the value needs 154 bytes, the
    // text starts at 104 and the area's length becomes 62. All size tests come before the first
    // write, so a value that fails them leaves the area as it was.
    const size_t hashLength = Get32LE(v.bytes) & 0xFFFF;
    if (hashLength + 4 > v.length)
        return;
    const size_t compressed = Get16LE(v.bytes + hashLength), text = Get16LE(v.bytes + hashLength + 2);
    if (hashLength + 4 + compressed > v.length || compressed + 12 > DevParamRegion::TagBytes)
        return;
    std::memset(area, 0, 12);
    std::memcpy(area, "tag0", 4);
    Put16LE(area + 4, compressed + 12);
    Put16LE(area + 8, compressed);
    Put16LE(area + 10, text);
    std::memcpy(area + 12, v.bytes + hashLength + 4, compressed);
    // The text is read back out of the area just filled, and the area is then made anew from it.
    // That is why head and compressed bytes must be in place first; the text is released with
    // free.
    char* stored = DevPm_TagText_get(image);
    DevPm_TagHash_make(area, stored, nullptr);
    std::free(stored);
}

// The groups of a channel after its own row.
void RebuildGroups(const uint8_t* hash, uint8_t* image, uint32_t channelId, const ChnDesc& d)
{
    // A channel's groups are stored under its own key with a prefix, the same names that
    // KeyList_Build gives to the child rows.
    const wxString own = DevParam_HashKeyName(channelId);
    if (d.mcmd_Idx >= 0) {
        const Value v = Find(hash, "m." + own);
        if (v && v.length >= Mcmd_HeadBytes) {
            const size_t length = Get16LE(v.bytes + McmdHead::Length);
            // The length in the group head must be covered by the value and fit the record;
            // otherwise the group is skipped.
            if (v.length >= Mcmd_HeadBytes + length && length <= Mcmd_DataBytes) {
                std::vector<uint8_t> record(Mcmd_RecordBytes, 0);
                std::memcpy(record.data(), v.bytes, Mcmd_HeadBytes + length);
                // Byte 0 is the owner. It is set from the channel being restored, so the group
                // belongs to the channel under whose key it was found, whatever the value says.
                record[0] = static_cast<uint8_t>(Chn_IdFromBlockId(channelId) & 0x3F);
                DevParamOpReq w(DevBlk::ComMbmCmd | static_cast<uint32_t>(d.mcmd_Idx), DevOp::ap_w, record.data());
                DevParam_Operate(image, w);
            }
        }
    }
    auto group = [&](const char* prefix, int index, uint32_t block) {
        if (index < 0)
            return;
        const Value v = Find(hash, prefix + own);
        const DevBlockInfo* row = DevParam_FindBlock(block);
        if (!v || !row)
            return;
        // Unlike CopyFixed, a short value is filled up with zeros here, because the write
        // operation gets a buffer of the full block size.
        std::vector<uint8_t> copy(row->size, 0);
        std::memcpy(copy.data(), v.bytes, std::min<size_t>(row->size, v.length));
        DevParamOpReq w(block | static_cast<uint32_t>(index), DevOp::ap_w, copy.data());
        DevParam_Operate(image, w);
    };
    group("r.", d.rTbl_Idx, DevBlk::ComRouterTbl);
    group("d.", d.dsn_Idx, DevBlk::ComDnsIpTbl);
}

} // namespace

// ---- key list ------------------------------------------------------------------------

void KeyList_Init(KeyList& list)
{
    list.rows.clear();
}

// The rows stay in the list with a null value and `owned` cleared, so a second call does not
// delete twice. Borrowed values are left alone.
void KeyList_FreeValues(KeyList& list)
{
    for (KeyListRow& r : list.rows)
        if (r.owned == 1) {
            delete[] r.value;
            r.value = nullptr;
            r.owned = 0;
        }
}

void KeyList_Free(KeyList& list)
{
    KeyList_FreeValues(list);
    list.rows.clear();
}

// True means failure, and then no row was added. The operation's flag tells whether the row owns
// its buffer and must delete it later.
bool KeyList_AddBlock(uint32_t id, KeyList& list, uint8_t* image, int mode, uint32_t tagFlag)
{
    DevParamOpReq req(id, DevOp::key_val_pack, nullptr, static_cast<uint8_t>(mode));
    if (!DevParam_Operate(image, req))
        return true;
    KeyListRow row;
    row.key = req.key ? *req.key : DevParam_HashKeyName(id);
    row.value = req.buffer;
    row.length = req.len;
    row.owned = req.flag;
    row.tag = tagFlag;
    list.rows.push_back(row);
    return false;
}

// Rows come in a fixed order: product name, controller blocks, then the document's pages, each
// followed by its sub-blocks. True is returned only when no document is open; a block that cannot
// be packed is just left out.
bool KeyList_Build(KeyList& list, uint8_t* image, int mode)
{
    ConfigDoc* doc = ConfigDoc_Get();
    if (!doc) {
        Host().Message("error! exec _eMMBFunc_devPm_mmbcmd_MakeArrays(...) when pDoc is Null.", "commApp bug",
                       IHost::StyleYesNoCancel);
        return true;
    }
    KeyList_AddBlock(DevBlk::PdName, list, image, mode, 0);
    CatBlockList mcu;
    cfgMachine_CatBlocks(1, mcu);
    for (int sub = 0; sub < 15; ++sub)
        if (mcu.entries[sub].count != 0)
            KeyList_AddBlock(DevParam_Id(DevCat::Mcu, static_cast<uint32_t>(sub)), list, image, mode, 0);
    for (const auto& page : doc->Pages()) {
        const uint32_t id = page->m_BlockId;
        // The controller blocks were added from the catalogue above; taking their pages too would
        // give the same keys twice.
        if (DevParam_Category(id) == DevCat::Mcu)
            continue;
        // These tell which sub-blocks the channel's current setting uses, judged by bytes 0 and 2
        // of its own value. A TCP channel with 0x0C in byte 0 uses the router table, and also the
        // dns table when bit 0x10 of byte 2 is set. On a page without a block of its own they stay
        // false.
        bool router = false, command = false, dns = false;
        if (!page->m_SubOnly) {
            const bool added = !KeyList_AddBlock(id, list, image, mode, id == DevBlk::TagBlock ? 1 : 0);
            if (added && DevParam_Category(id) == DevCat::Com && !list.rows.empty()) {
                const KeyListRow& own = list.rows.back();
                const uint8_t p = own.length > 0 ? own.value[0] : 0;
                const uint8_t b = own.length > 2 ? own.value[2] : 0;
                if (DevParam_Sub(id) == DevParam_Sub(DevBlk::ComUart)) {
                    router = p == 4;
                    command = p == 0x80 || p == 0x88;
                } else if (DevParam_Sub(id) == DevParam_Sub(DevBlk::ComTcp)) {
                    router = p == 8 || p == 0x0C;
                    command = p == 0x82 || p == 0x8A;
                    dns = p == 0x84 || p == 0x86 ||
                          ((p == 0x0A || p == 0x0C || p == 0x10 || p == 0x1C) && (b & 0x10));
                }
            }
        }
        for (int s = 0; s < page->m_SubCatCnt; ++s) {
            const uint32_t sub = page->m_SubCat[s];
            if (KeyList_AddBlock(sub, list, image, mode, 0))
                continue;
            KeyListRow& row = list.rows.back();
            row.child = 1;
            if (DevParam_Category(id) != DevCat::Com)
                continue;
            const uint32_t kind = DevParam_Sub(sub);
            // The sub-block is renamed after its channel, which lets RebuildGroups find it without
            // knowing the table index it was read from.
            const char* prefix = kind == 4 ? "d." : kind == 5 ? "r." : kind == 6 ? "m." : nullptr;
            if (!prefix)
                continue;
            wxString own;
            DevParam_MakeHashKey(id, own);
            row.key = prefix + own;
            // An unused sub-block stays in the list, where the text dump shows it, but
            // KeyList_Hash passes over it.
            const bool on = kind == 4 ? dns : kind == 5 ? router : command;
            if (!on)
                row.used = 0;
        }
    }
    return false;
}

int KeyList_Hash(const KeyList& list, std::vector<uint8_t>& image)
{
    std::vector<HashEntry> entries;
    for (const KeyListRow& r : list.rows)
        if (r.used)
            entries.push_back({r.key.ToStdString(wxConvUTF8),
                               std::string(reinterpret_cast<const char*>(r.value), r.length)});
    return HashImage_Build(HashMagic_Param, entries, image);
}

// ---- hash and packet -------------------------------------------------------------------

int _DevParamALL_S_DevParam_KeyVal_Hash_Make(std::vector<uint8_t>* out, int mode, const wxString& file)
{
    KeyList list;
    KeyList_Init(list);
    // With no document open the list stays empty, and the hash is attempted from no rows at all.
    KeyList_Build(list, DevParam_LiveImage(), mode);
    std::vector<uint8_t> image;
    const int result = KeyList_Hash(list, image);
    if (result == HashBuild_Ok)
        wxLogInfo("%s: Hash_Make ok", kMake);
    else
        wxLogInfo("%s: Hash_Make err %d", kMake, result);
    if (result == HashBuild_Ok && !file.empty())
        SafeFile_Write(file, image.data(), image.size());
    // The caller gets the image whatever the result is, and its former content is dropped.
    if (out)
        out->swap(image);
    // Freed only now, because KeyList_Hash reads the values through the row pointers.
    KeyList_Free(list);
    return result;
}

std::vector<uint8_t> DevParam_HashMake(int mode)
{
    std::vector<uint8_t> image;
    _DevParamALL_S_DevParam_KeyVal_Hash_Make(&image, mode, wxString());
    return image;
}

// Needs no more than the head, so it can tell the full length before the rest has arrived; 0 means
// that the bytes do not start a parameter packet. The checksum is left to DevParam_UploadCheck.
uint32_t DevParam_ImageLen(const uint8_t* bytes, size_t available)
{
    if (!bytes || available < ParamPacket_HeadBytes || Get16LE(bytes + 2) != ParamPacket_Magic ||
        Get16LE(bytes + 6) != ParamPacket_Tag)
        return 0;
    return Get16LE(bytes);
}

// The result points into the packet, so the vector must not be changed or refilled while the hash
// is in use.
const uint8_t* DevParam_UploadCheck(const std::vector<uint8_t>& packet)
{
    if (packet.size() <= 17)
        return nullptr;
    const uint8_t* p = packet.data();
    if (Get16LE(p + 2) != ParamPacket_Magic || Get16LE(p + 6) != ParamPacket_Tag)
        return nullptr;
    const size_t total = Get16LE(p);
    // Must come before the payload is read: it makes sure that the payload has the 8 bytes from
    // which its length and magic are taken.
    if (total != packet.size() || total < ParamPacket_HeadBytes + 8)
        return nullptr;
    const uint8_t* payload = p + ParamPacket_HeadBytes;
    const size_t length = total - ParamPacket_HeadBytes;
    if (Get16LE(p + 4) != Sum(payload, length) || Get16LE(payload + 4) != HashMagic_Param || Get32LE(payload) != length)
        return nullptr;
    return payload;
}

int DevParam_PacketFromHash(const uint8_t* hash, std::vector<uint8_t>& packet)
{
    packet.clear();
    if (!hash)
        return -1;
    // The size is taken from the first word of the hash itself. Together with the head it must fit
    // 16 bits, since DevParam_UploadCheck compares that field with the packet's real size.
    const uint32_t length = Get32LE(hash);
    packet.resize(ParamPacket_HeadBytes + length);
    Put16LE(packet.data(), length + ParamPacket_HeadBytes);
    Put16LE(packet.data() + 2, ParamPacket_Magic);
    Put16LE(packet.data() + 4, Sum(hash, length));
    Put16LE(packet.data() + 6, ParamPacket_Tag);
    std::memcpy(packet.data() + ParamPacket_HeadBytes, hash, length);
    return 0;
}

namespace {

int PacketOf(int mode, std::vector<uint8_t>& packet)
{
    packet.clear();
    const std::vector<uint8_t> hash = DevParam_HashMake(mode);
    // An empty image is the only sign of failure here, as DevParam_HashMake does not pass on the
    // result code.
    if (hash.empty())
        return -1;
    return DevParam_PacketFromHash(hash.data(), packet);
}

} // namespace

int DevParamPacket_Build(std::vector<uint8_t>& packet)
{
    return PacketOf(DevHash_Source, packet);
}

int DevParam_HashPacket(std::vector<uint8_t>& packet)
{
    return PacketOf(DevHash_Device, packet);
}

// ---- rebuild -------------------------------------------------------------------------------

void g_DevParam_Init_Form_DevHash_Or_DevHashSrc(const uint8_t* hash, uint8_t* image)
{
    if (!hash)
        return;
    // Without an image the live one is overwritten; DevParam_HashRoundTrip passes a scratch copy
    // to avoid that.
    if (!image)
        image = DevParam_LiveImage();
    struct Fixed {
        uint32_t id;
        size_t at, size;
    };
    const MachineComm& m = cfgMachine();
    for (const Fixed& f : {Fixed{DevBlk::McuMcu, 0, 6}, Fixed{DevBlk::McuPwd, 0x84, 10},
                           Fixed{DevBlk::McuInputFilter, 0x6A, 8}, Fixed{DevBlk::McuOutFreeze, 0x72, 18}})
        if (const Value v = FindBlock(hash, f.id))
            CopyFixed(image, f.at, f.size, v);
    if (const Value v = FindBlock(hash, DevBlk::McuRetentive))
        RebuildRetentive(image, v);
    const int uarts = ModelCount::Bounded(m.comm.uartCount, Chn_UartRoom);
    // Channel bytes are restored for all 8 positions, but groups only for channels the model has,
    // since their table indexes come from its descriptions. The 8 x 6 bytes from 0x2814 end at
    // 0x2844, where the TCP channels begin.
    for (uint32_t i = 0; i < Chn_UartRoom; ++i) {
        if (const Value v = FindBlock(hash, DevBlk::ComUart | i))
            CopyFixed(image, 0x2814 + 6 * i, 6, v);
        if (static_cast<int>(i) < uarts)
            RebuildGroups(hash, image, DevBlk::ComUart | i, m.comm.uart[i]);
    }
    const int tcps = ModelCount::Bounded(m.comm.tcpCount, Chn_TcpRoom);
    for (uint32_t i = 0; i < Chn_TcpRoom; ++i) {
        if (const Value v = FindBlock(hash, DevBlk::ComTcp | i))
            CopyFixed(image, 0x2844 + 10 * i, 10, v);
        if (static_cast<int>(i) < tcps)
            RebuildGroups(hash, image, DevBlk::ComTcp | i, m.comm.tcp[i]);
    }
    if (const Value v = FindBlock(hash, DevBlk::ComTcpHw))
        CopyFixed(image, 0x27DE, 54, v);
    for (int i = 0; i < Dlog_Room; ++i)
        if (const Value v = FindBlock(hash, DevBlk::DlogFs | static_cast<uint32_t>(i)))
            RebuildDlog(image, i, v);
    if (const Value v = FindBlock(hash, DevBlk::EmailSend))
        RebuildEmailSend(image, v);
    if (const Value v = FindBlock(hash, DevBlk::EmailTo))
        RebuildEmailTo(image, v);
    if (const Value v = FindBlock(hash, DevBlk::EmailFoot))
        RebuildFooter(image, v);
    if (const Value v = FindBlock(hash, DevBlk::SoeDi)) {
        // All 12 bytes are cleared and only the model's channels filled: with 8 channels, bytes 8
        // to 11 stay 0.
        std::memset(image + 0x3370, 0, 12);
        CopyFixed(image, 0x3370, static_cast<size_t>(ModelCount::DiChannels()), v);
    }
    if (const Value v = FindBlock(hash, DevBlk::SoeAi))
        RebuildSoeAi(image, v);
    struct Io {
        uint32_t id;
        uint32_t count;
        size_t at, size;
    };
    // The areas adjoin, so a wrong count or size would run into the next one: 32 x 4 bytes from
    // 0x340C end at 0x348C, and 129 x 12 from 0x34CC end at 0x3AD8.
    for (const Io& io : {Io{DevBlk::BaseIODi, 32, 0x340C, 4}, Io{DevBlk::BaseIODo, 32, 0x348C, 2},
                         Io{DevBlk::BaseIOAi, 129, 0x34CC, 12}, Io{DevBlk::BaseIOAo, 128, 0x3B40, 6},
                         Io{DevBlk::BaseIONtc, 2, 0x3AD8, 52}})
        for (uint32_t i = 0; i < io.count; ++i)
            if (const Value v = FindBlock(hash, io.id | i))
                CopyFixed(image, io.at + io.size * i, io.size, v);
    if (const Value v = FindBlock(hash, DevBlk::TagBlock))
        RebuildTags(image, v);
}

int DevParam_HashRoundTrip()
{
    // This is a shared buffer, so its former content is lost, and `hash` below points into it.
    std::vector<uint8_t>& packet = GetDevParamBuf();
    if (DevParam_HashPacket(packet) != 0) {
        Host().OutputLine(_("The parameter hash of the configuration cannot be built."));
        return -1;
    }
    const uint8_t* hash = DevParam_UploadCheck(packet);
    if (!hash) {
        Host().OutputLine(_("The parameter packet of the configuration does not pass its check."));
        return -1;
    }
    // Starting from a copy of the live image makes blocks that are absent from the hash compare
    // equal; only what the rebuild changed is counted.
    std::vector<uint8_t> scratch(DevParam_LiveImage(), DevParam_LiveImage() + DevParam_ImageBytes);
    g_DevParam_Init_Form_DevHash_Or_DevHashSrc(hash, scratch.data());
    size_t count = 0;
    const DevBlockInfo* rows = DevParam_BlockTable(count);
    int differing = 0;
    for (size_t r = 0; r < count; ++r) {
        if (!rows[r].inImage)
            continue;
        for (uint32_t k = 0; k < rows[r].room; ++k) {
            const size_t at = rows[r].offset + rows[r].size * k;
            if (at + rows[r].size > DevParam_ImageBytes)
                break;
            int bytes = 0;
            for (size_t b = 0; b < rows[r].size; ++b)
                bytes += scratch[at + b] != DevParam_LiveImage()[at + b];
            if (!bytes)
                continue;
            // Counts block instances, not bytes. The result is 0 when everything came back the
            // same and -1 when no checked packet could be made.
            ++differing;
            Host().OutputLine(wxString::Format(_("Round trip: %s differs in %d bytes"),
                                               DevParam_KeyName(rows[r].id | k), bytes));
        }
    }
    Host().OutputLine(wxString::Format(_("Round trip through the parameter hash: %d blocks differ"), differing));
    return differing;
}
