// Image layout, block table, key texts, product block and the model identity.
#include <algorithm>
#include <set>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/model/ModelLoader.h"
#include "support/text/Cp936.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Checks the fixed layout of the parameter image and what the model writes into it. The first
// tests compare the region constants with the block table, so that regions and blocks fill the
// image without gap or overlap. The next ones cover the names and keys made from a block id, whose
// bits give category, block and instance. The last ones fill in cfgMachine(), call
// DevParam_ApplyModel or DevParam_PdFillDevop, and compare the product block, the host-name field
// and the uart bytes.
struct Region {
    size_t offset, size;
};

// In image order, which the first test depends on; RegionOf picks the entries by index, so both
// change together.
const Region kRegions[] = {
    {DevParamRegion::Mcu, DevParamRegion::McuBytes},       {DevParamRegion::Com, DevParamRegion::ComBytes},
    {DevParamRegion::Email, DevParamRegion::EmailBytes},   {DevParamRegion::Dlog, DevParamRegion::DlogBytes},
    {DevParamRegion::Soe, DevParamRegion::SoeBytes},       {DevParamRegion::BaseIO, DevParamRegion::BaseIOBytes},
    {DevParamRegion::Tag, DevParamRegion::TagBytes},
};

const Region& RegionOf(uint32_t category)
{
    switch (category) {
    case DevCat::Mcu: return kRegions[0];
    case DevCat::Com: return kRegions[1];
    case DevCat::Email: return kRegions[2];
    case DevCat::Dlog: return kRegions[3];
    case DevCat::Soe: return kRegions[4];
    case DevCat::BaseIO: return kRegions[5];
    // Any category not named above is taken for the tag region.
    default: return kRegions[6];
    }
}

} // namespace

TEST_F(DevParamTest, RegionsFollowEachOtherAndFillTheImage)
{
    size_t next = 0;
    for (const Region& r : kRegions) {
        // Each region must start where the one before it ends.
        EXPECT_EQ(r.offset, next);
        next = r.offset + r.size;
    }
    EXPECT_EQ(next, DevParam_ImageBytes);
    // The total is given as a number too, so a region that grows cannot change the image length
    // unnoticed.
    EXPECT_EQ(DevParam_ImageBytes, 48704u);
}

TEST_F(DevParamTest, EveryBlockLiesInsideItsRegionWithoutOverlap)
{
    size_t count = 0;
    const DevBlockInfo* t = DevParam_BlockTable(count);
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(t[i].name);
        if (!t[i].inImage) {
            // Blocks outside the image are held in the product block and bounded by its size
            // instead.
            EXPECT_LE(t[i].size, DevParam_ProductBytes);
            continue;
        }
        const Region& r = RegionOf(DevParam_Category(t[i].id));
        // The end behind the last instance the block has room for. The cast makes the product a
        // size_t, whatever type size has.
        const size_t end = t[i].offset + size_t(t[i].size) * t[i].room;
        EXPECT_GE(t[i].offset, r.offset);
        EXPECT_LE(end, r.offset + r.size);
        spans.push_back({t[i].offset, end});
        // Setting the low seven bits changes just the instance, and the lookup must still find the
        // same entry.
        EXPECT_EQ(DevParam_FindBlock(t[i].id | 0x7F), &t[i]);
    }
    // The table need not be in offset order, so the spans are sorted before neighbours are
    // compared.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(spans[i - 1].second, spans[i].first);
    // Regions with blocks are filled by them exactly.
    size_t covered = 0;
    for (auto& s : spans)
        covered += s.second - s.first;
    // Without overlaps, a sum equal to the image size leaves no byte without a block.
    EXPECT_EQ(covered, DevParam_ImageBytes);
}

TEST_F(DevParamTest, SubBlockNameTableInOrder)
{
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"mcu.mcu", 0x10000},       {"mcu.Retentive", 0x10100}, {"mcu.InFillter", 0x10200},
        {"mcu.OutFreeze", 0x10300}, {"mcu.Pls", 0x10400},       {"mcu.backg", 0x10500},
        {"mcu.pwd", 0x10600},       {"com.DnsIpTbl", 0x30400},  {"com.routerTbl", 0x30500},
        {"com.MbmCmd", 0x30600},    {"com.TcpHw", 0x30100},     {"com.uart", 0x30000},
        {"email.send", 0x40000},    {"email.Foot", 0x40100},    {"email.to", 0x40200},
        {"dlog.dlogFs", 0x60000},   {"soe.di", 0x50000},        {"soe.ai", 0x50100},
        {"BaseIO.di", 0x90000},     {"BaseIO.do", 0x90100},     {"BaseIO.ai", 0x90200},
        {"BaseIO.ntc", 0x90300},    {"BaseIO.ao", 0x90400},     {"com.tcp", 0x30200}};
    size_t count = 0;
    const SubBlockName* names = DevParam_SubBlockNames(count);
    // Stops the test on a different count, as the loop below indexes both lists.
    ASSERT_EQ(count, expected.size());
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(names[i].name, expected[i].first);
        EXPECT_EQ(names[i].id, expected[i].second);
    }
}

TEST_F(DevParamTest, LogAndHashKeys)
{
    struct Case {
        uint32_t id;
        const char* key;
        const char* hashKey;
    };
    // The hash key adds the instance for blocks that have several: 0x3023F is tcp with instance
    // 0x3F, which gives tcp63. The command area and the dns table get no number, even with
    // instance bits set. Unknown blocks get their number in the name, as N_3.
    const Case cases[] = {
        {0x30105, "com.ethhw", "ethhw5"},   {0x30603, "com.mcmd", "mcmd"},     {0x30000, "com.uart", "uart0"},
        {0x3023F, "com.tcp", "tcp63"},      {0x30403, "com.dns", "dns"},       {0x30F00, "com.State", "com.State"},
        {0x30300, "com.N_3", "com.N_3"},    {0x60000, "dlog", "dlog0"},        {0x6000F, "dlog", "dlog15"},
        {0x60F02, "dlog.State", "dlog.State2"}, {0x60300, "dlogN_3", "dlogN_30"}, {0x10600, "mcu.pass", "mcu.pass"},
        {0x10100, "mcu.psave", "mcu.psave"}, {0x40100, "mail.f", "mail.f"},    {0x40300, "mailN_3", "mailN_3"},
        {0x90402, "io.ao", "io.ao2"},       {0x9020C, "io.ai", "io.ai12"},     {0x90501, "io.N_5", "io.N_5"},
        {0x100, "pd.name", "pd.name"},      {0xA0000, "hash.tag", "hash.tag"}, {0x20100, "pub.", "pub."},
        {0x70000, "eio.", "eio."},          {0x80F00, "bd.", "bd."},           {0xB0000, "cat_err.serial=11", "cat_err.serial=11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%#x", c.id).ToStdString());
        wxString key, hash;
        DevParam_MakeKey(c.id, &key);
        DevParam_MakeHashKey(c.id, hash);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(hash, c.hashKey);
    }
}

TEST_F(DevParamTest, SharedKeyTextHoldsTheLatestKey)
{
    const wxString& shared = DevParam_KeyName(0xB0000);
    EXPECT_EQ(shared, "cat_err.serial=11");
    // Both functions return the same text object, so the reference taken above now reads as the
    // new key. A caller that needs a key for longer must copy it.
    EXPECT_EQ(&DevParam_HashKeyName(0x30105), &shared);
    EXPECT_EQ(shared, "ethhw5");
    wxString own;
    DevParam_MakeKey(0x10600, &own);
    EXPECT_EQ(own, "mcu.pass");
    // DevParam_MakeKey changes the shared text even when it is given a string of its own.
    EXPECT_EQ(shared, "mcu.pass");
}

TEST_F(DevParamTest, CopyableBlocksAndRecordLength)
{
    // The instance bits do not matter: 0x30207 and 0x6000A count as their blocks.
    for (uint32_t id : {0x30207u, 0x50100u, 0x30000u, 0x30105u, 0x40000u, 0x6000Au, 0x50000u})
        EXPECT_TRUE(DevParam_CanCopy(id)) << std::hex << id;
    for (uint32_t id : {0x30400u, 0x10600u, 0x30600u, 0x40200u, 0xA0000u, 0x90000u})
        EXPECT_FALSE(DevParam_CanCopy(id)) << std::hex << id;
    // 8 fixed bytes and 6 for each object: 8 + 16 * 6 = 104.
    EXPECT_EQ(DLog_RecordLen(16), 104);
    EXPECT_EQ(DLog_RecordLen(0), 8);
}

TEST_F(DevParamTest, ApplyModelWritesNamesAndDefaultBauds)
{
    const wxString name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"; // 40 characters
    MachineComm& m = cfgMachine();
    m.deviceTypeName = name;
    m.comm.uartCount = 3;
    m.comm.uart[0].baudCount = 8;
    m.comm.uart[0].baudDefault = 1;
    m.comm.uart[1].baudCount = 8;
    m.comm.uart[1].baudDefault = 8; // not below the count: kept
    m.comm.uart[2].baudCount = 2;
    // A negative default is ignored like one that is too high.
    m.comm.uart[2].baudDefault = -1;
    uint8_t* hw = At(DevBlk::ComTcpHw);
    // The filler shows which bytes of the block are written: the field from 22 to 37 and neither
    // neighbour.
    std::memset(hw, 0xEE, 54);
    // One byte in each of the four uart blocks, 6 bytes apart. The low half will take the default
    // baud, and the high half 0xA has to survive.
    for (int n = 0; n < 4; ++n)
        Live()[0x2815 + 6 * n] = 0xA7;
    // Marks the byte behind the 35 that a long name may take.
    DevParam_ProductBlock()[35] = 0x55;

    DevParam_ApplyModel();

    EXPECT_EQ(std::string(reinterpret_cast<char*>(DevParam_ProductBlock()), 35), name.Left(35).ToStdString());
    EXPECT_EQ(DevParam_ProductBlock()[35], 0x55); // left as it was
    EXPECT_EQ(std::string(reinterpret_cast<char*>(hw + 22), 15), name.Left(15).ToStdString());
    EXPECT_EQ(hw[37], 0);
    EXPECT_EQ(hw[21], 0xEE);
    EXPECT_EQ(hw[38], 0xEE);
    // The default 1 replaces the 7, while the 0xA stays.
    EXPECT_EQ(Live()[0x2815], 0xA1);
    EXPECT_EQ(Live()[0x2815 + 6], 0xA7);
    EXPECT_EQ(Live()[0x2815 + 12], 0xA7);
    EXPECT_EQ(Live()[0x2815 + 18], 0xA7); // beyond uartCount
    EXPECT_FALSE(DevParam_PdIsStarred());
    // The name has no zero behind its 35 characters, so reading runs on into the marker at byte 35
    // and ends at the limit of 36.
    EXPECT_EQ(DevParam_PdName(), name.Left(35) + wxString(wxUniChar(0x55)));
}

TEST_F(DevParamTest, ShortNameIsPaddedAndChineseNameCutOnACharacter)
{
    std::memset(DevParam_ProductBlock(), 0x33, 100);
    std::memset(At(DevBlk::ComTcpHw), 0x33, 54);
    cfgMachine().deviceTypeName = "KV-10";
    DevParam_ApplyModel();
    EXPECT_EQ(DevParam_PdName(), "KV-10");
    // The rest of the name field is cleared up to byte 35, while byte 36 is not part of it.
    for (int i = 5; i <= 35; ++i)
        EXPECT_EQ(DevParam_ProductBlock()[i], 0) << i;
    EXPECT_EQ(DevParam_ProductBlock()[36], 0x33);
    // The host name starts at 22, so five characters end at 26 and zeros fill the field up to 37.
    for (int i = 27; i <= 37; ++i)
        EXPECT_EQ(At(DevBlk::ComTcpHw)[i], 0) << i;

    // Eight two-byte characters: the host-name field takes seven (14 bytes).
    const wxString chinese = wxString::FromUTF8("控制器控制器控制");
    cfgMachine().deviceTypeName = chinese;
    DevParam_ApplyModel();
    EXPECT_EQ(DevParam_PdName(), chinese);
    wxString host;
    ASSERT_TRUE(Cp936_FromField(reinterpret_cast<char*>(At(DevBlk::ComTcpHw) + 22), 16, host));
    // 15 bytes are free for the text and a cut there would split the eighth character, so seven
    // remain.
    EXPECT_EQ(host, chinese.Left(7));
}

TEST_F(DevParamTest, NameOfAFullProductBlockStopsAt36Bytes)
{
    std::memset(DevParam_ProductBlock(), 'x', 100);
    // With no zero in the block, the reader has to stop at the width of the field.
    EXPECT_EQ(DevParam_PdName(), wxString('x', 36));
}

TEST_F(DevParamTest, FillDevopFromTheModel)
{
    MachineComm& m = cfgMachine();
    m.deviceTypeName = wxString('N', 40);
    m.comm.cmdGroup = 9;
    // Two different bytes, so their order in the record can be seen: 0x34 comes first.
    m.comm.cmd_romSize = 0x1234;
    m.comm.uartCount = 3;
    m.comm.tcpCount = 8;
    m.comm.routerTbls = 4;
    m.comm.dnsGroup = 2;
    m.dlogfs.count = 5;
    uint8_t rec[100];
    // Prefilled, so the zeros checked at the end must have been written.
    std::memset(rec, 0xCC, sizeof rec);
    DevParam_PdFillDevop(rec);
    // A 40-character name is cut to 35, and here the 36th byte is a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 36), std::string(35, 'N') + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 36), 4), "****");
    // From byte 44 on come cmdGroup and cmd_romSize with two bytes each, then one byte each for
    // uartCount, tcpCount, routerTbls, dnsGroup and the data log count.
    const std::vector<uint8_t> tail = {1, 0, 0, 0, 9, 0, 0x34, 0x12, 3, 8, 4, 2, 5};
    EXPECT_EQ(Bytes(rec + 40, tail.size()), tail);
    for (int i = 53; i < 100; ++i)
        EXPECT_EQ(rec[i], 0) << i;
    // With this record, stars included, as the product block, the starred check turns true; after
    // DevParam_ApplyModel above it was false.
    std::memcpy(DevParam_ProductBlock(), rec, 100);
    EXPECT_TRUE(DevParam_PdIsStarred());
}
