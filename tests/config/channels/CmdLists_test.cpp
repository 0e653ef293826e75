// Row texts, capacity, sorting and clipboard block of the command lists.
#include "config/channels/CmdLists.h"
#include "config/doc/blocks/McmdArea.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Builds a command with every field set. What the four words mean depends on the function code:
// reads and multiple writes hold quantity, area, offset and bit; 5 and 6 hold area, offset and
// bit; 22 holds the AND area and value, then the OR area and value.
_mbmcmdShortStd Cmd(uint8_t slave, uint8_t function, uint16_t address, std::array<uint16_t, 4> w,
                    uint16_t scan = 1000)
{
    _mbmcmdShortStd c;
    c.slave = slave;
    c.function = function;
    c.address = address;
    c.word = w;
    c.scan = scan;
    return c;
}

} // namespace

TEST(MbmCmdList, DefaultCommandRow)
{
    const _mbmcmdShortStd c;
    EXPECT_EQ(MbmCmd_FunctionText(c), "03 READ_HOLD_REG(4x)");
    EXPECT_EQ(MbmCmd_Description(c), "Addr:1, Qty:1 ,save to:VB0");
    // The base register 288 plays no part here, because the scan word has its high bit clear and
    // is a plain period.
    EXPECT_EQ(MbmCmd_ScanText(c.scan, 288), wxString::FromUTF8("轮询:1000 ms"));
}

TEST(MbmCmdList, DescriptionPerFunction)
{
    struct Case {
        _mbmcmdShortStd command;
        const char* function;
        const char* description;
    };
    // Bit functions (1, 2, 5, 15) print offset and bit as "MB4.3", and register functions print
    // the offset alone. A constant prints no area name, so {Const, 1, 0} under function 5 becomes
    // "1.0". Function codes outside the list give the unknown text and an empty description.
    const Case cases[] = {
        {Cmd(1, 1, 10, {8, MbmArea::MB, 4, 3}), "01 READ_COILS(0x)", "Addr:10, Qty:8 ,save to:MB4.3"},
        {Cmd(1, 2, 20, {16, MbmArea::IB, 0, 7}), "02 READ_DIS_INPUT(1x)", "Addr:20, Qty:16 ,save to:IB0.7"},
        {Cmd(1, 3, 65535, {125, MbmArea::VB, 8190, 0}), "03 READ_HOLD_REG(4x)", "Addr:65535, Qty:125 ,save to:VB8190"},
        {Cmd(1, 4, 0, {2, MbmArea::AIW, 6, 0}), "04 READ_INPUT_REG(3x)", "Addr:0, Qty:2 ,save to:AIW6"},
        {Cmd(1, 5, 7, {MbmArea::QB, 1, 2, 0}), "05 WRITE_SING_COIL", "Addr:7, read form:QB1.2"},
        {Cmd(1, 5, 7, {MbmArea::Const, 1, 0, 0}), "05 WRITE_SING_COIL", "Addr:7, read form:1.0"},
        {Cmd(1, 6, 9, {MbmArea::TIM, 3, 0, 0}), "06 WRITE_SING_REG", "Addr:9, read form:TIM3"},
        {Cmd(1, 15, 1, {10, MbmArea::CNT, 2, 5}), "15 WRITE_MULT_COIL", "Addr:1, Qty:10 ,read form:CNT2.5"},
        {Cmd(1, 16, 2, {4, MbmArea::AQW, 0, 0}), "16 WRITE_MULT_REG", "Addr:2, Qty:4 ,read form:AQW0"},
        {Cmd(1, 22, 10, {MbmArea::Const, 255, MbmArea::MB, 4}), "22 MASK_WRITE_REG",
         "Addr:10, and form:255, or form:MB4"},
        // An area index above the constant has no name.
        {Cmd(1, 3, 1, {1, 9, 5, 0}), "03 READ_HOLD_REG(4x)", "Addr:1, Qty:1 ,save to:5"},
        {Cmd(1, 3, 1, {1, 0xFFFF, 5, 0}), "03 READ_HOLD_REG(4x)", "Addr:1, Qty:1 ,save to:5"},
        {Cmd(1, 7, 1, {1, 3, 0, 0}), "<Unknow function>", ""},
        {Cmd(1, 23, 1, {1, 3, 0, 0}), "<Unknow function>", ""},
    };
    for (const Case& c : cases) {
        // Each check prints the other expected text on failure, which identifies the row.
        EXPECT_EQ(MbmCmd_FunctionText(c.command), c.function) << c.description;
        EXPECT_EQ(MbmCmd_Description(c.command), c.description) << c.function;
    }
}

TEST(MbmCmdList, ScanColumn)
{
    // The high bit marks a trigger and the low 15 bits are the V byte offset: 0x83E8 gives 0x3E8 =
    // 1000. Two bytes make one register, so the address is 288 + 1000 / 2 = 788.
    EXPECT_EQ(MbmCmd_ScanText(0x83E8, 288), wxString::FromUTF8("触发:modbus地址4x00788 (VW01000)"));
    EXPECT_EQ(MbmCmd_ScanText(0x8000, 0), wxString::FromUTF8("触发:modbus地址4x00000 (VW00000)"));
    // The register is kept to 16 bits.
    EXPECT_EQ(MbmCmd_ScanText(0xFFFE, 65535), wxString::FromUTF8("触发:modbus地址4x16382 (VW32766)"));
    // 32767 is the largest period, since the next value would set the trigger bit.
    EXPECT_EQ(MbmCmd_ScanText(32767, 288), wxString::FromUTF8("轮询:32767 ms"));
}

TEST(MbmCmdList, RemainCmds)
{
    struct Case {
        int64_t area, used;
        size_t count;
        unsigned remain;
    };
    // A record takes 14 bytes, so (140 - 98) / 14 leaves room for 3 commands, less those already
    // in the list. With 139 bytes the division drops the partial record and gives 2. When the used
    // bytes exceed the area, or the list is already over the limit, the result is 0 and must not
    // wrap to a huge unsigned number.
    const Case cases[] = {
        {140, 98, 0, 3}, {140, 98, 2, 1}, {140, 98, 3, 0}, {140, 98, 5, 0},
        {140, 140, 0, 0}, {140, 500, 0, 0}, {0, 0, 0, 0}, {139, 98, 0, 2},
        // The count byte: never more than 255 commands in one list.
        {8192, 0, 0, 255}, {8192, 0, 254, 1}, {8192, 0, 255, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MbmCmd_RemainCmds(c.area, c.used, c.count), c.remain) << c.area << " " << c.used << " " << c.count;
}

class MbmCmdListDoc : public DevParamTest
{
};

TEST_F(MbmCmdListDoc, RemainCmdsCountsTheOtherGroups)
{
    // This is the total number of bytes all groups share.
    cfgMachine().comm.cmd_romSize = 140;
    uint8_t* area = At(DevBlk::ComMbmCmd);
    // Groups 0 and 2 use 56 and 42 bytes; group 1 is the list's own.
    area[0 * 4 + 2] = 56;
    // These 28 bytes must be left out when group 1 asks, because its current commands are passed
    // as the count instead.
    area[1 * 4 + 2] = 28;
    area[2 * 4 + 2] = 42;
    // 140 - (56 + 42) leaves 42 bytes, which is 3 records.
    EXPECT_EQ(MbmCmd_RemainCmdsInDoc(1, 0), 3u);
    EXPECT_EQ(MbmCmd_RemainCmdsInDoc(1, 3), 0u);
    // For group 0 the others use 28 + 42 = 70 bytes, so 70 remain and 5 records fit.
    EXPECT_EQ(MbmCmd_RemainCmdsInDoc(0, 0), 5u);
}

TEST(MbmCmdList, HeaderSortReordersTheVector)
{
    std::vector<_mbmcmdShortStd> v = {Cmd(3, 16, 1, {}), Cmd(1, 3, 2, {}), Cmd(200, 5, 3, {}), Cmd(2, 22, 4, {})};
    // Captures the vector by reference, so each call reads the order left by the latest sort.
    auto slaves = [&] {
        std::vector<int> s;
        for (auto& c : v)
            s.push_back(c.slave);
        return s;
    };
    auto functions = [&] {
        std::vector<int> s;
        for (auto& c : v)
            s.push_back(c.function);
        return s;
    };
    // The state carries column and direction from click to click, so the clicks below depend on
    // their order.
    ListSortState state;
    // The last two arguments are the first and last sortable columns, here 0 and 1. The first
    // click sorts ascending.
    ASSERT_TRUE(ListSort_Click(state, 0, 0, 1));
    MbmCmd_SortByColumn(v, state.column, state.ascending);
    EXPECT_EQ(slaves(), (std::vector<int>{1, 2, 3, 200}));
    // A second click on the same column turns the direction round.
    ASSERT_TRUE(ListSort_Click(state, 0, 0, 1));
    MbmCmd_SortByColumn(v, state.column, state.ascending);
    EXPECT_EQ(slaves(), (std::vector<int>{200, 3, 2, 1}));
    // Another column keeps the direction: descending by function code.
    ASSERT_TRUE(ListSort_Click(state, 1, 0, 1));
    MbmCmd_SortByColumn(v, state.column, state.ascending);
    EXPECT_EQ(functions(), (std::vector<int>{22, 16, 5, 3}));
    // Columns that do not sort change nothing.
    const ListSortState before = state;
    // Column 2 lies past the sortable range and -1 is no column; both are refused before the state
    // is touched.
    EXPECT_FALSE(ListSort_Click(state, 2, 0, 1));
    EXPECT_FALSE(ListSort_Click(state, -1, 0, 1));
    EXPECT_EQ(state.column, before.column);
    EXPECT_EQ(state.ascending, before.ascending);
    // The sort refuses the column by itself too. Ascending is asked for while the rows stand in
    // descending order, so an accidental sort would show.
    EXPECT_FALSE(MbmCmd_SortByColumn(v, 3, true));
    EXPECT_EQ(functions(), (std::vector<int>{22, 16, 5, 3}));
}

TEST(MbmCmdList, ClipboardBlock)
{
    const _mbmcmdShortStd a = Cmd(2, 6, 100, {MbmArea::VB, 10, 0, 0}, 500);
    // One poll command and one trigger command, so both kinds of scan word pass through the block.
    const _mbmcmdShortStd b = Cmd(5, 22, 10, {MbmArea::Const, 255, MbmArea::MB, 4}, 0x8064);
    const std::string block = MbmCmdClip_Encode({a, b});
    // 12 bytes of head, two records of 14 and 2 closing zero bytes make 42.
    ASSERT_EQ(block.size(), 42u);
    const std::vector<uint8_t> head(block.begin(), block.begin() + 12);
    // The head is three little-endian 32-bit words: the kind 1, the whole block size 0x2A = 42,
    // and the record count 2.
    EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 0, 0, 0x2A, 0, 0, 0, 2, 0, 0, 0}));
    uint8_t rec[14];
    MbmCmd_Encode(b, rec);
    // The second record starts at 12 + 14 = 26 and has the same bytes that MbmCmd_Encode writes.
    EXPECT_EQ(block.substr(26, 14), std::string(reinterpret_cast<char*>(rec), 14));
    EXPECT_EQ(block.substr(40), std::string(2, '\0'));
    EXPECT_EQ(MbmCmdClip_Decode(block.data(), block.size()), (std::vector<_mbmcmdShortStd>{a, b}));

    // The first word must be 1; the count is bounded by the bytes present.
    std::string wrongKind = block;
    wrongKind[0] = 2;
    EXPECT_TRUE(MbmCmdClip_Decode(wrongKind.data(), wrongKind.size()).empty());
    std::string claimsMore = block;
    // Byte 8 is the low byte of the count. It claims 9 records, but the 30 bytes after the head
    // hold only two whole ones, and the closing zeros do not become a third.
    claimsMore[8] = 9;
    EXPECT_EQ(MbmCmdClip_Decode(claimsMore.data(), claimsMore.size()), (std::vector<_mbmcmdShortStd>{a, b}));
    // One byte short of the second record, so only the first is returned.
    EXPECT_EQ(MbmCmdClip_Decode(block.data(), 12 + 14 + 13), (std::vector<_mbmcmdShortStd>{a}));
    // A block shorter than its 12-byte head gives an empty list, as does no data at all.
    EXPECT_TRUE(MbmCmdClip_Decode(block.data(), 11).empty());
    EXPECT_TRUE(MbmCmdClip_Decode(nullptr, 0).empty());
    // The length word is not checked.
    std::string oddLength = block;
    oddLength[4] = 7;
    EXPECT_EQ(MbmCmdClip_Decode(oddLength.data(), oddLength.size()).size(), 2u);
}

TEST(MbmCmdList, PasteAppendsWhatFits)
{
    std::vector<_mbmcmdShortStd> v = {Cmd(9, 3, 1, {})};
    const std::vector<_mbmcmdShortStd> pasted = {Cmd(2, 6, 1, {}), Cmd(5, 16, 1, {})};
    // The last argument is the number of free places. Commands are taken from the front of the
    // pasted list and added behind the existing ones.
    EXPECT_EQ(MbmCmd_AppendPasted(v, pasted, 1), 1u);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].slave, 2);
    EXPECT_EQ(MbmCmd_AppendPasted(v, pasted, 0), 0u);
    // With more room than commands, the whole pasted list is added, repeated entries included.
    EXPECT_EQ(MbmCmd_AppendPasted(v, pasted, 10), 2u);
    EXPECT_EQ(v.size(), 4u);
}

TEST(PxmCmdList, AddAllRowsAndRegisters)
{
    // The list holds 13 poll commands followed by 13 write commands, and the index arithmetic
    // below relies on that order.
    const std::vector<_PxmCmdStd> v = PxmCmd_AddAll();
    ASSERT_EQ(v.size(), 26u);
    const char* names[] = {"GP", "GR", "GI", "GE", "GT", "GO", "GH", "GM", "GB", "GJ", "WE", "WT", "WH"};
    // Passed by pointer, so that a missing base can be told apart from the number 0.
    const uint16_t base = 2000;
    for (int i = 0; i < 13; ++i) {
        const PxmRowTexts t = PxmCmd_RowTexts(v[i], &base);
        EXPECT_EQ(t.instruction, names[i]);
        EXPECT_EQ(t.opType, i < 10 ? "poll read 2000(ms)" : "poll read 20(ms)");
        EXPECT_EQ(t.function, "0x03");
    }
    EXPECT_EQ(PxmCmd_RowTexts(v[0], &base).address, "4x02000");
    // Row 10 sits at base + 13, so a poll command's register offset is not simply its row number.
    EXPECT_EQ(PxmCmd_RowTexts(v[10], &base).address, "4x02013");
    const PxmRowTexts last = PxmCmd_RowTexts(v[25], &base);
    EXPECT_EQ(last.instruction, "RJxxxx");
    EXPECT_EQ(last.opType, "router write");
    // The last write command has index 12, which gives 2000 + 12.
    EXPECT_EQ(last.address, "4x02012");
    EXPECT_EQ(last.function, "0x06,0x10");
    EXPECT_EQ(last.description, "RECALL JOB NUMBER");
    for (int i = 13; i < 26; ++i)
        EXPECT_EQ(v[i], (_PxmCmdStd{PxmKind::Write, static_cast<uint8_t>(i - 13), 0})) << i;
    // The register is 16 bits; a base field without a number shows "?".
    const uint16_t high = 65534;
    // 65534 + 12 = 65546, which wraps to 10.
    EXPECT_EQ(PxmCmd_RowTexts(v[25], &high).address, "4x00010");
    EXPECT_EQ(PxmCmd_RowTexts(v[25], nullptr).address, "?");
}

TEST(PxmCmdList, SaveAndLoad)
{
    std::vector<_PxmCmdStd> v = PxmCmd_AddAll();
    // A period that differs from the default shows that saving keeps the edited value.
    v[3].period = 777;
    uint8_t stored[26 * 8] = {};
    const size_t n = PxmCmdList_Save(stored, 26, v);
    // The return value counts stored records, not bytes: 13 of the 26 commands are polls.
    ASSERT_EQ(n, 13u);
    // In each 8-byte record, byte 1 is the command index and bytes 6 and 7 are the period, low
    // byte first.
    EXPECT_EQ(stored[3 * 8 + 1], 3);
    EXPECT_EQ(stored[3 * 8 + 6] | stored[3 * 8 + 7] << 8, 777);
    EXPECT_EQ(PxmCmdList_Load(stored, n), v);
    // Only the poll commands are stored; the writes come back on load.
    const std::vector<_PxmCmdStd> writesOnly(v.begin() + 13, v.end());
    EXPECT_EQ(PxmCmdList_Save(stored, 26, writesOnly), 0u);
    // Loading no records still yields the 13 write commands.
    EXPECT_EQ(PxmCmdList_Load(stored, 0), writesOnly);
    // The second argument is the capacity in records; polls beyond it are left out.
    EXPECT_EQ(PxmCmdList_Save(stored, 2, v), 2u);
}

TEST(IpGroupList, EntryText)
{
    struct Case {
        const char* text;
        bool ok;
        IpGroupAddress address;
    };
    // An entry needs exactly four numbers from 0 to 255; blanks around it are ignored.
    const Case cases[] = {
        {" 10.1.2.3 ", true, {{10, 1, 2, 3}}}, {"0.0.0.0", true, {{0, 0, 0, 0}}},
        {"255.255.255.255", true, {{255, 255, 255, 255}}}, {"10.1.2", false, {}}, {"10.1.2.300", false, {}},
        {"", false, {}}, {"a.b.c.d", false, {}}, {"10.1.2.3.4", false, {}},
    };
    for (const Case& c : cases) {
        IpGroupAddress a{{9, 9, 9, 9}};
        EXPECT_EQ(IpGroup_ParseEntry(c.text, a), c.ok) << c.text;
        EXPECT_EQ(a, (c.ok ? c.address : IpGroupAddress{{9, 9, 9, 9}})) << c.text;
    }
}

TEST(IpGroupList, SortByAddress)
{
    std::vector<IpGroupAddress> v = {{{10, 0, 0, 1}}, {{10, 0, 0, 200}}, {{10, 0, 0, 100}}, {{9, 255, 0, 0}},
                                     {{200, 0, 0, 0}}};
    IpGroup_Sort(v, true);
    EXPECT_EQ(v, (std::vector<IpGroupAddress>{{{9, 255, 0, 0}}, {{10, 0, 0, 1}}, {{10, 0, 0, 100}},
                                              {{10, 0, 0, 200}}, {{200, 0, 0, 0}}}));
    IpGroup_Sort(v, false);
    EXPECT_EQ(v, (std::vector<IpGroupAddress>{{{200, 0, 0, 0}}, {{10, 0, 0, 200}}, {{10, 0, 0, 100}},
                                              {{10, 0, 0, 1}}, {{9, 255, 0, 0}}}));
}
