/*
 * Turns block ids into image places and key texts, and holds the process-wide store. An id splits
 * into category, sub-block and index: the block table tells where a block lies, while the prefix
 * and name tables supply its text. One form of key leaves the index out, the other adds it for
 * repeated blocks. Functions that return a key by reference share one text in the store, so a
 * result lasts only until another call rewrites it.
 */
#include "config/doc/image/DevParam.h"

#include <cstring>
#include <string>

#include "support/text/Cp936.h"

namespace {

// The image rows leave no gaps: offset plus size times room is the next row's offset. For
// com.DnsIpTbl, 0x8E + 34 * 8 = 0x19E, where com.routerTbl starts; the tag row ends at 48704, the
// image size. Resizing a row therefore moves all rows after it. Both product rows cover the same
// 100 bytes.
const DevBlockInfo g_blocks[] = {
    {DevBlk::PdName, "pd.name", 0, 100, 1, false},
    {DevBlk::PdDevop, "pd.devop", 0, 100, 1, false},
    {DevBlk::McuMcu, "mcu.mcu", 0x0000, 6, 1, true},
    {DevBlk::McuRetentive, "mcu.Retentive", 0x0006, 100, 1, true},
    {DevBlk::McuInputFilter, "mcu.InFillter", 0x006A, 8, 1, true},
    {DevBlk::McuOutFreeze, "mcu.OutFreeze", 0x0072, 18, 1, true},
    {DevBlk::McuPwd, "mcu.pwd", 0x0084, 10, 1, true},
    {DevBlk::ComDnsIpTbl, "com.DnsIpTbl", 0x008E, 34, 8, true},
    {DevBlk::ComRouterTbl, "com.routerTbl", 0x019E, 24, 64, true},
    {DevBlk::ComMbmCmd, "com.MbmCmd", 0x079E, 8256, 1, true},
    {DevBlk::ComTcpHw, "com.TcpHw", 0x27DE, 54, 1, true},
    {DevBlk::ComUart, "com.uart", 0x2814, 6, 8, true},
    {DevBlk::ComTcp, "com.tcp", 0x2844, 10, 64, true},
    {DevBlk::EmailSend, "email.send", 0x2AC4, 114, 1, true},
    {DevBlk::EmailFoot, "email.Foot", 0x2B36, 200, 1, true},
    {DevBlk::EmailTo, "email.to", 0x2BFE, 242, 1, true},
    {DevBlk::DlogFs, "dlog.dlogFs", 0x2CF0, 104, 16, true},
    {DevBlk::SoeDi, "soe.di", 0x3370, 12, 1, true},
    {DevBlk::SoeAi, "soe.ai", 0x337C, 144, 1, true},
    {DevBlk::BaseIODi, "BaseIO.di", 0x340C, 4, 32, true},
    {DevBlk::BaseIODo, "BaseIO.do", 0x348C, 2, 32, true},
    {DevBlk::BaseIOAi, "BaseIO.ai", 0x34CC, 12, 129, true},
    {DevBlk::BaseIONtc, "BaseIO.ntc", 0x3AD8, 52, 2, true},
    {DevBlk::BaseIOAo, "BaseIO.ao", 0x3B40, 6, 128, true},
    {DevBlk::TagBlock, "tag", 0x3E40, 32768, 1, true},
};

// Not every id here has a block row: mcu.Pls and mcu.backg are named, yet DevParam_FindBlock gives
// null for them.
const SubBlockName g_subNames[] = {
    {"mcu.mcu", 0x10000},       {"mcu.Retentive", 0x10100}, {"mcu.InFillter", 0x10200},
    {"mcu.OutFreeze", 0x10300}, {"mcu.Pls", 0x10400},       {"mcu.backg", 0x10500},
    {"mcu.pwd", 0x10600},       {"com.DnsIpTbl", 0x30400},  {"com.routerTbl", 0x30500},
    {"com.MbmCmd", 0x30600},    {"com.TcpHw", 0x30100},     {"com.uart", 0x30000},
    {"email.send", 0x40000},    {"email.Foot", 0x40100},    {"email.to", 0x40200},
    {"dlog.dlogFs", 0x60000},   {"soe.di", 0x50000},        {"soe.ai", 0x50100},
    {"BaseIO.di", 0x90000},     {"BaseIO.do", 0x90100},     {"BaseIO.ai", 0x90200},
    {"BaseIO.ntc", 0x90300},    {"BaseIO.ao", 0x90400},     {"com.tcp", 0x30200},
};

// Indexed by category number, so the order must follow DevCat. "mail" and "dlog" carry no dot
// because their sub-block names bring their own where one is needed.
const char* const g_prefix[DevCat::Count] = {"pd.",  "mcu.", "pub.", "com.", "mail", "soe.",
                                             "dlog", "eio.", "bd.",  "io.",  "hash."};

struct NamedSub {
    uint32_t sub;
    const char* name;
};

// The named key sub-blocks of a category; the list ends with a null name.
const NamedSub* NamedSubs(uint32_t category)
{
    // The end mark is a null pointer, not an empty text, since dlog uses "" as a real name.
    static const NamedSub pd[] = {{0, "rev"}, {1, "name"}, {2, "devop"}, {3, "devFullWrite"}, {15, "State"}, {0, nullptr}};
    static const NamedSub mcu[] = {{0, "mcu"},       {1, "psave"},    {2, "infilt"}, {3, "outfreeze"},
                                   {4, "pls"},       {5, "backtime"}, {6, "pass"},   {15, "State"},
                                   {0, nullptr}};
    static const NamedSub com[] = {{0, "uart"}, {1, "ethhw"}, {2, "tcp"}, {4, "dns"}, {5, "rtab"},
                                   {6, "mcmd"}, {15, "State"}, {0, nullptr}};
    static const NamedSub mail[] = {{0, ".s"}, {1, ".f"}, {2, ".t"}, {15, ".State"}, {0, nullptr}};
    static const NamedSub soe[] = {{0, "di"}, {1, "ai"}, {15, "State"}, {0, nullptr}};
    static const NamedSub dlog[] = {{0, ""}, {15, ".State"}, {0, nullptr}};
    static const NamedSub io[] = {{0, "di"}, {1, "do"}, {2, "ai"}, {3, "ntc"}, {4, "ao"}, {15, "State"}, {0, nullptr}};
    static const NamedSub hash[] = {{0, "tag"}, {15, "State"}, {0, nullptr}};
    switch (category) {
    case DevCat::Product: return pd;
    case DevCat::Mcu: return mcu;
    case DevCat::Com: return com;
    case DevCat::Email: return mail;
    case DevCat::Soe: return soe;
    case DevCat::Dlog: return dlog;
    case DevCat::BaseIO: return io;
    case DevCat::Tags: return hash;
    default: return nullptr;
    }
}

bool HasSubNames(uint32_t category)
{
    return NamedSubs(category) != nullptr;
}

// Key sub-block name of (category, sub); only for categories that have names.
wxString SubName(uint32_t category, uint32_t sub)
{
    // Only the low four bits select a name, so sub 0x12 reads as 2.
    sub &= 0x0F;
    for (const NamedSub* n = NamedSubs(category); n && n->name; ++n)
        if (n->sub == sub)
            return n->name;
    // A number without a name still gives a text: sub 3 of the com category becomes "N_3".
    return wxString::Format("N_%u", sub);
}

wxString CategoryError(uint32_t category)
{
    return wxString::Format("cat_err.serial=%u", category);
}

} // namespace

void CDevParamStore::Reset()
{
    // Members are cleared one by one because the store also holds wxString objects, which must not
    // be overwritten with raw zeros.
    std::memset(S_DevParam, 0, sizeof S_DevParam);
    std::memset(reference, 0, sizeof reference);
    std::memset(product, 0, sizeof product);
    keyText.clear();
    opName.clear();
    std::memset(groupScratch, 0, sizeof groupScratch);
    std::memset(soeAiScratch, 0, sizeof soeAiScratch);
}

CDevParamStore& DevParamStore()
{
    // Built and zeroed on the first call, so it is ready even for code running during static
    // initialisation.
    static CDevParamStore store;
    return store;
}

const DevBlockInfo* DevParam_BlockTable(size_t& count)
{
    count = sizeof g_blocks / sizeof g_blocks[0];
    return g_blocks;
}

const DevBlockInfo* DevParam_FindBlock(uint32_t id)
{
    // Shifting off the index lets 0x30005 find the com.uart row. The index is not compared with
    // the row's room; that is left to the caller.
    for (const DevBlockInfo& b : g_blocks)
        if ((b.id >> 8) == (id >> 8))
            return &b;
    return nullptr;
}

const SubBlockName* DevParam_SubBlockNames(size_t& count)
{
    count = sizeof g_subNames / sizeof g_subNames[0];
    return g_subNames;
}

uint32_t SubBlock_IdByKeyName(const wxString& keyName)
{
    size_t count = 0;
    const SubBlockName* rows = DevParam_SubBlockNames(count);
    for (size_t i = 0; i < count; ++i)
        if (keyName.CmpNoCase(rows[i].name) == 0)
            return rows[i].id;
    // No row has id 0, so the result cannot be confused with a found block.
    return 0;
}

void DevParam_MakeKey(uint32_t id, wxString* out)
{
    const uint32_t c = DevParam_Category(id);
    wxString key;
    if (c >= DevCat::Count)
        key = CategoryError(c);
    else if (HasSubNames(c))
        key = wxString(g_prefix[c]) + SubName(c, DevParam_Sub(id));
    else
        key = g_prefix[c];
    // The shared text is updated even when the caller passes its own string, so a reference
    // obtained earlier from DevParam_KeyName changes too.
    wxString& shared = DevParamStore().keyText;
    if (out) {
        *out = key;
        if (out != &shared)
            shared = key;
    } else {
        shared = key;
    }
}

const wxString& DevParam_KeyName(uint32_t id)
{
    // Copy the result before asking for a second key; two references held together show the same,
    // latest text.
    DevParam_MakeKey(id, nullptr);
    return DevParamStore().keyText;
}

void DevParam_MakeHashKey(uint32_t id, wxString& out)
{
    const uint32_t c = DevParam_Category(id);
    const uint32_t s = DevParam_Sub(id);
    const wxString index = wxString::Format("%u", DevParam_Index(id));
    if (c >= DevCat::Count) {
        out = CategoryError(c);
    } else if (c == DevCat::Com) {
        // Repeated blocks get their index: 0x30203 gives "tcp3". Subs 4 to 6 stand alone, as "dns"
        // does, and the rest keep the prefix, as in "com.State".
        if (s <= 2)
            out = SubName(c, s) + index;
        else if (s >= 4 && s <= 6)
            out = SubName(c, s);
        else
            out = "com." + SubName(c, s);
    } else if (c == DevCat::Dlog) {
        // The index follows whichever name is found, so 0x60005 gives "dlog5" and the state block
        // 0x60F00 gives "dlog.State0".
        out = "dlog" + SubName(c, s) + index;
    } else if (c == DevCat::BaseIO) {
        // Only the five channel kinds are numbered: 0x90203 gives "io.ai3", but 0x90F00 gives
        // plain "io.State".
        out = "io." + SubName(c, s) + ((s & 0x0F) <= 4 ? index : wxString());
    } else if (HasSubNames(c)) {
        out = wxString(g_prefix[c]) + SubName(c, s);
    } else {
        out = g_prefix[c];
    }
}

const wxString& DevParam_HashKeyName(uint32_t id)
{
    wxString& shared = DevParamStore().keyText;
    DevParam_MakeHashKey(id, shared);
    return shared;
}

bool DevParam_CanCopy(uint32_t id)
{
    // Clearing the index byte makes one answer hold for all instances: 0x30207 is tested as
    // com.tcp.
    switch (id & 0xFFFFFF00u) {
    case DevBlk::ComUart:
    case DevBlk::ComTcpHw:
    case DevBlk::ComTcp:
    case DevBlk::EmailSend:
    case DevBlk::DlogFs:
    case DevBlk::SoeDi:
    case DevBlk::SoeAi:
        return true;
    default:
        return false;
    }
}

wxString DevParam_PdName()
{
    const char* p = reinterpret_cast<const char*>(DevParam_ProductBlock() + DevOfs::PdName);
    wxString name;
    // The field width goes along with the pointer because other product data, starting with the
    // stars, follows directly after the name.
    Cp936_FromField(p, DevOfs::PdNameBytes, name);
    return name;
}

bool DevParam_PdIsStarred()
{
    const uint8_t* p = DevParam_ProductBlock();
    // Both marks must be present, so a block just zeroed by Reset counts as not filled.
    return std::memcmp(p + DevOfs::PdStars, "****", 4) == 0 && p[DevOfs::PdFilled] == 1;
}
