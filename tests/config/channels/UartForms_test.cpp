// The form rules of the serial protocol pages with the line choices: the
// bytes each form saves, the fields that fail, the groups of the masters and
// the GPRS text, and the forms stored bytes load; the serial clipboard record.
#include <algorithm>

#include "config/channels/CmdLists.h"
#include "config/channels/UartForms.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

using BlockBytes = std::vector<uint8_t>;

// The tests here drive the form functions without a window: a UartChnForm and a UartLine go
// through UartForm_Save into a ChnBlockSet, whose bytes are then compared. Each test gets its own
// fixture object, so setting places.group or places.route to -1 in one test does not reach the
// next.
class UartFormTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        places.kind = ChnKind::Uart;
        places.index = 0;
        // Route table 1 and group 2 differ from each other and from index 0, so a mixed-up place
        // shows in the clipboard header, where they must come back as 1 and 2.
        places.route = 1;
        places.group = 2;
        places.id = 0x43;
    }
    ChnPlaces places;
    // 9600 bps, no parity, 8 bits, 1 stop bit: 0x41.
    UartLine line{1, 0, 1, 0};
};

// The head of a command group is a kind byte, the entry count and the payload length with its low
// byte first. A free group reads FF 00 00 00, and two mbm commands of 14 bytes read 03 02 1C 00.
BlockBytes Head(const ChnBlockSet& set) { return BlockBytes(set.group.begin(), set.group.begin() + 4); }

} // namespace

// Byte 0 is the protocol code, with the mode in bit 0 where the page has one, and byte 1 is the
// packed line. The line {3, 2, 1, 0} packs as 3 + 2*16 + 1*64 + 0*128 = 0x63, and {0, 1, 0, 1} as
// 16 + 128 = 0x90. The meaning of bytes 2 to 5 depends on the protocol.
TEST_F(UartFormTest, RecordsOfEachPage)
{
    struct Case {
        const char* what;
        uint8_t code;
        void (*edit)(UartChnForm&);
        UartLine line;
        BlockBytes record;
    };
    // Ports are stored in two ways: mbsrNt writes the id plus one, so id 4 becomes 5 and 0 is left
    // to mean no port, while mbsPXM4100 writes id 3 as 3. Uart2Tcp ignores the mode, so its code
    // stays 0x0E. The base is stored low byte first: 65534 is 0xFFFE and becomes FE FF.
    const Case cases[] = {
        {"mbs ASCII uid 5", ChnProto::mbs, [](UartChnForm& f) { f.mode = 1; f.uid = 5; }, {1, 0, 1, 0},
         {0x03, 0x41, 5, 0, 0, 0}},
        {"mbs 19200 even 8 1", ChnProto::mbs, [](UartChnForm&) {}, {3, 2, 1, 0}, {0x02, 0x63, 1, 0, 0, 0}},
        {"mbs 4800 odd 7 2", ChnProto::mbs, [](UartChnForm&) {}, {0, 1, 0, 1}, {0x02, 0x90, 1, 0, 0, 0}},
        {"mbsr fresh", ChnProto::mbsr, [](UartChnForm&) {}, {1, 0, 1, 0}, {0x04, 0x41, 1, 0, 0, 0}},
        {"mbsrNt to id 4", ChnProto::mbsrNt, [](UartChnForm& f) { f.portId = 4; }, {1, 0, 1, 0},
         {0x18, 0x41, 200, 5, 0, 0}},
        {"mbsPXM4100 to id 3", ChnProto::mbsPXM4100, [](UartChnForm& f) { f.portId = 3; }, {1, 0, 1, 0},
         {0x14, 0x41, 1, 3, 0, 0}},
        {"Uart2Tcp fresh", ChnProto::Uart2Tcp, [](UartChnForm&) {}, {1, 0, 1, 0}, {0x0E, 0x41, 0, 1, 2, 0}},
        {"Uart2Tcp keeps the mode bit 0", ChnProto::Uart2Tcp,
         [](UartChnForm& f) { f.mode = 1; f.electrical = 2; f.delay = 100; f.idle = 20; }, {1, 0, 1, 0},
         {0x0E, 0x41, 2, 100, 20, 0}},
        {"mbm fresh", ChnProto::mbm, [](UartChnForm&) {}, {1, 0, 1, 0}, {0x80, 0x41, 0, 1, 0, 0}},
        {"mbm ASCII 100 ms 2.5 s", ChnProto::mbm, [](UartChnForm& f) { f.mode = 1; f.delay = 100; f.responseTimeout = 25; },
         {1, 0, 1, 0}, {0x81, 0x41, 100, 25, 0, 0}},
        {"mPXM4100 fresh", ChnProto::mPXM4100, [](UartChnForm&) {}, {1, 0, 1, 0}, {0x88, 0x41, 0, 5, 0, 0}},
        {"mPXM4100 base 65534", ChnProto::mPXM4100, [](UartChnForm& f) { f.base = "65534"; }, {1, 0, 1, 0},
         {0x88, 0x41, 0, 5, 0xFE, 0xFF}},
        {"mPXM4100 base ' 007 '", ChnProto::mPXM4100, [](UartChnForm& f) { f.base = " 007 "; }, {1, 0, 1, 0},
         {0x88, 0x41, 0, 5, 7, 0}},
    };
    for (const Case& c : cases) {
        // A fresh form already has the defaults of its protocol, uid 200 for mbsrNt but 1 for mbs,
        // so an edit sets only what its case is about.
        UartChnForm f = UartForm_Fresh(c.code);
        c.edit(f);
        ChnBlockSet set;
        const UartSaveResult r = UartForm_Save(c.code, f, c.line, places, set);
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(Bytes(set.record.data(), 6), c.record) << c.what;
        EXPECT_EQ(Bytes(set.record.data() + 6, 4), BlockBytes(4, 0)) << c.what;
        // The two masters own a command group, so the free head is expected only from the other
        // protocols.
        if (c.code != ChnProto::mPXM4100 && c.code != ChnProto::mbm)
            EXPECT_EQ(Head(set), (BlockBytes{0xFF, 0, 0, 0})) << c.what;
        // The places name both a route table and a group, so nothing may be reported as lost.
        EXPECT_TRUE(r.notKept.empty()) << c.what;
    }
    // Four "<None>" routes are four rows {255, 0}.
    ChnBlockSet set;
    // A route row takes six bytes, so row k starts at 6 * k and the four rows fill 24 bytes.
    ASSERT_TRUE(UartForm_Save(ChnProto::mbsr, UartForm_Fresh(ChnProto::mbsr), line, places, set).ok);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Bytes(set.route.data() + 6 * k, 6), (BlockBytes{0xFF, 0, 0, 0, 0, 0})) << k;
}

// Each case has one thing wrong in an otherwise complete form, so the reported field has a single
// cause. The two "without port" cases need no edit, because a fresh form has no port chosen.
TEST_F(UartFormTest, FieldsThatFail)
{
    struct Case {
        const char* what;
        uint8_t code;
        void (*edit)(UartChnForm&, UartLine&);
        UartField failed;
    };
    // The 256 commands would need only 256 * 14 = 3584 bytes and fit the payload, but the count in
    // the group head is one byte and ends at 255. A base is plain decimal up to 65534; blanks
    // around it are accepted, as the records test shows, but an empty field is not.
    const Case cases[] = {
        {"no baud", ChnProto::mbs, [](UartChnForm&, UartLine& l) { l.baud = -1; }, UartField::Line},
        {"no parity", ChnProto::mbs, [](UartChnForm&, UartLine& l) { l.parity = -1; }, UartField::Line},
        {"no data bits", ChnProto::Uart2Tcp, [](UartChnForm&, UartLine& l) { l.dataBits = -1; }, UartField::Line},
        {"no stop bits", ChnProto::mbm, [](UartChnForm&, UartLine& l) { l.stopBits = -1; }, UartField::Line},
        {"no mode", ChnProto::mbsr, [](UartChnForm& f, UartLine&) { f.mode = -1; }, UartField::Mode},
        {"mbsrNt without port", ChnProto::mbsrNt, [](UartChnForm&, UartLine&) {}, UartField::PortChoice},
        {"mbsPXM4100 without port", ChnProto::mbsPXM4100, [](UartChnForm&, UartLine&) {}, UartField::PortChoice},
        {"no electrical mode", ChnProto::Uart2Tcp, [](UartChnForm& f, UartLine&) { f.electrical = -1; },
         UartField::Electrical},
        {"base 65535", ChnProto::mPXM4100, [](UartChnForm& f, UartLine&) { f.base = "65535"; }, UartField::Base},
        {"base -1", ChnProto::mPXM4100, [](UartChnForm& f, UartLine&) { f.base = "-1"; }, UartField::Base},
        {"base 12a", ChnProto::mPXM4100, [](UartChnForm& f, UartLine&) { f.base = "12a"; }, UartField::Base},
        {"base 0x10", ChnProto::mPXM4100, [](UartChnForm& f, UartLine&) { f.base = "0x10"; }, UartField::Base},
        {"base empty", ChnProto::mPXM4100, [](UartChnForm& f, UartLine&) { f.base = ""; }, UartField::Base},
        {"256 commands", ChnProto::mbm,
         [](UartChnForm& f, UartLine&) { f.commands.assign(256, _mbmcmdShortStd{}); }, UartField::Commands},
        {"a TCP protocol", ChnProto::mbsTcp, [](UartChnForm&, UartLine&) {}, UartField::Protocol},
    };
    for (const Case& c : cases) {
        UartChnForm f = UartForm_Fresh(c.code);
        // The edit may spoil the line, so it works on a copy and the fixture's line stays valid
        // for the next case.
        UartLine l = line;
        c.edit(f, l);
        ChnBlockSet set;
        // The pattern makes a partial write visible: a refused save must leave all ten bytes
        // alone, so a form has to be checked in full before the first byte is stored.
        set.record.fill(0x5A);
        const UartSaveResult r = UartForm_Save(c.code, f, l, places, set);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.failed, c.failed) << c.what;
        EXPECT_EQ(Bytes(set.record.data(), 10), BlockBytes(10, 0x5A)) << c.what;
    }
}

TEST_F(UartFormTest, GprsTextGroup)
{
    UartChnForm f;
    f.text = "<### 2024-05-06 07:08:09\n###>";
    ChnBlockSet set;
    ASSERT_TRUE(UartForm_Save(ChnProto::mUart_GPRS, f, line, places, set).ok);
    // The text has 29 characters, so the record holds 0x1D, low byte first. The group length also
    // counts the closing zero and is 30.
    EXPECT_EQ(Bytes(set.record.data(), 6), (BlockBytes{0x64, 0x41, 0x1D, 0, 0, 0}));
    EXPECT_EQ(Head(set), (BlockBytes{0x83, 1, 30, 0}));
    // The length is given to both strings because a string built from the pointer alone would stop
    // at the zero and leave the terminator unchecked.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.group.data() + 4), 30),
              std::string("<### 2024-05-06 07:08:09\n###>\0", 30));

    // Characters in the record, bytes in the group: "中文" is 2 characters, 4 bytes.
    f.text = wxString::FromUTF8("中文");
    ASSERT_TRUE(UartForm_Save(ChnProto::mUart_GPRS, f, line, places, set).ok);
    EXPECT_EQ(Bytes(set.record.data(), 6), (BlockBytes{0x64, 0x41, 2, 0, 0, 0}));
    EXPECT_EQ(Head(set), (BlockBytes{0x83, 1, 5, 0}));
    // The group holds GBK, two bytes for each of these characters, and the closing zero makes
    // five.
    EXPECT_EQ(Bytes(set.group.data() + 4, 5), (BlockBytes{0xD6, 0xD0, 0xCE, 0xC4, 0}));
    UartChnForm back;
    ASSERT_TRUE(UartForm_LoadGroup(set, places, back));
    EXPECT_EQ(back.text, f.text);

    // 8,191 bytes and the zero fill the payload; one more is refused with a message.
    f.text = wxString('x', 8191);
    ASSERT_TRUE(UartForm_Save(ChnProto::mUart_GPRS, f, line, places, set).ok);
    // The group length is 8192 = 0x2000 with the closing zero, while the record says 8191 =
    // 0x1FFF.
    EXPECT_EQ(Head(set), (BlockBytes{0x83, 1, 0x00, 0x20}));
    EXPECT_EQ(Bytes(set.record.data(), 6), (BlockBytes{0x64, 0x41, 0xFF, 0x1F, 0, 0}));
    f.text = wxString('x', 8192);
    const UartSaveResult refused = UartForm_Save(ChnProto::mUart_GPRS, f, line, places, set);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failed, UartField::Text);
    EXPECT_EQ(host.messages.size(), 1u);
    // The refused text left the group of the save before it in place.
    EXPECT_EQ(Head(set), (BlockBytes{0x83, 1, 0x00, 0x20}));

    // A stored length beyond the payload reads within it.
    set.group[2] = 0xFF;
    set.group[3] = 0xFF;
    ASSERT_TRUE(UartForm_LoadGroup(set, places, back));
    EXPECT_EQ(back.text, wxString('x', 8191));

    // Without a command group only the length is kept, and that is said.
    places.group = -1;
    f.text = "<### t\n###>";
    const UartSaveResult kept = UartForm_Save(ChnProto::mUart_GPRS, f, line, places, set);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(Bytes(set.record.data(), 6), (BlockBytes{0x64, 0x41, 11, 0, 0, 0}));
    ASSERT_EQ(kept.notKept.size(), 1u);
    // With no group there is no text to read, and the load says so by returning false.
    EXPECT_FALSE(UartForm_LoadGroup(set, places, back));
}

// Two commands of 14 bytes give the length 28. The slave changed in the second one shows that it
// is read back from its own offset.
TEST_F(UartFormTest, MasterGroups)
{
    UartChnForm f = UartForm_Fresh(ChnProto::mbm);
    f.commands.resize(2);
    f.commands[1].slave = 7;
    ChnBlockSet set;
    ASSERT_TRUE(UartForm_Save(ChnProto::mbm, f, line, places, set).ok);
    EXPECT_EQ(Head(set), (BlockBytes{0x03, 2, 28, 0}));
    UartChnForm back;
    ASSERT_TRUE(UartForm_LoadGroup(set, places, back));
    EXPECT_EQ(back.commands, f.commands);

    // The same channel applied as mbs frees its group.
    ASSERT_TRUE(UartForm_Save(ChnProto::mbs, f, line, places, set).ok);
    EXPECT_EQ(Head(set), (BlockBytes{0xFF, 0, 0, 0}));
    EXPECT_FALSE(UartForm_LoadGroup(set, places, back));

    // PXM4100: only the poll commands are stored, 8 bytes each.
    f = UartForm_Fresh(ChnProto::mPXM4100);
    // Of the 26 commands 13 are poll commands, hence 13 * 8 = 104 bytes. The load adds the other
    // 13 itself, which is why the whole lists compare equal.
    f.pxmCommands = PxmCmd_AddAll();
    ASSERT_EQ(f.pxmCommands.size(), 26u);
    ASSERT_TRUE(UartForm_Save(ChnProto::mPXM4100, f, line, places, set).ok);
    EXPECT_EQ(Head(set), (BlockBytes{0x03, 13, 104, 0}));
    ASSERT_TRUE(UartForm_LoadGroup(set, places, back));
    EXPECT_EQ(back.pxmCommands, f.pxmCommands);
    // Only the fixed write commands: count 0, length 0, and the writes again on load.
    f.pxmCommands.erase(std::remove_if(f.pxmCommands.begin(), f.pxmCommands.end(),
                                       [](const _PxmCmdStd& c) { return c.kind == PxmKind::Poll; }),
                        f.pxmCommands.end());
    ASSERT_TRUE(UartForm_Save(ChnProto::mPXM4100, f, line, places, set).ok);
    EXPECT_EQ(Head(set), (BlockBytes{0x03, 0, 0, 0}));
    // The form being loaded still has the 26 commands of the load before, so the load must replace
    // the list and not append to it.
    ASSERT_TRUE(UartForm_LoadGroup(set, places, back));
    EXPECT_EQ(back.pxmCommands, f.pxmCommands);

    // Without a group the commands are reported as not kept.
    places.group = -1;
    f = UartForm_Fresh(ChnProto::mbm);
    f.commands.resize(1);
    // The save succeeds although the command is lost; notKept is where a caller learns of it.
    const UartSaveResult r = UartForm_Save(ChnProto::mbm, f, line, places, set);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.notKept.size(), 1u);
}

// The load sets just the fields that the protocol in byte 0 uses. No record here contains 77 or
// 66, so finding them afterwards proves that a field was left alone.
TEST_F(UartFormTest, LoadKeepsFieldsThePageDoesNotHave)
{
    struct Case {
        const char* what;
        BlockBytes record;
        void (*check)(const UartChnForm&);
    };
    // Loading reverses the mappings of the save: a stored mbsrNt port of 5 is id 4, and 0 is no
    // selection, -1. Code 0x19 is 0x18 with the mode bit set, and the base bytes 10 27 are 0x2710,
    // or 10000.
    const Case cases[] = {
        {"mbsrNt port 0", {0x19, 0x41, 9, 0, 0, 0},
         [](const UartChnForm& f) { EXPECT_EQ(f.portId, -1); EXPECT_EQ(f.mode, 1); EXPECT_EQ(f.uid, 9); }},
        {"mbsrNt port id 4", {0x18, 0x41, 9, 5, 0, 0}, [](const UartChnForm& f) { EXPECT_EQ(f.portId, 4); }},
        {"mbsPXM4100", {0x14, 0x41, 9, 3, 0, 0}, [](const UartChnForm& f) { EXPECT_EQ(f.portId, 3); }},
        {"Uart2Tcp", {0x0E, 0x41, 2, 100, 20, 0x55},
         [](const UartChnForm& f) { EXPECT_EQ(f.electrical, 2); EXPECT_EQ(f.delay, 100); EXPECT_EQ(f.idle, 20); }},
        {"mbm", {0x80, 0x41, 100, 25, 0, 0},
         [](const UartChnForm& f) { EXPECT_EQ(f.delay, 100); EXPECT_EQ(f.responseTimeout, 25); EXPECT_EQ(f.uid, 77); }},
        {"mPXM4100", {0x88, 0x41, 3, 9, 0x10, 0x27},
         [](const UartChnForm& f) { EXPECT_EQ(f.base, "10000"); EXPECT_EQ(f.delay, 3); EXPECT_EQ(f.responseTimeout, 9); }},
        {"unwritten record", BlockBytes(6, 0), [](const UartChnForm& f) { EXPECT_EQ(f.uid, 77); EXPECT_EQ(f.portId, 66); }},
    };
    for (const Case& c : cases) {
        ChnBlockSet set;
        std::copy(c.record.begin(), c.record.end(), set.record.begin());
        UartChnForm f;
        f.uid = 77;
        f.portId = 66;
        UartForm_Load(set, f);
        SCOPED_TRACE(c.what);
        c.check(f);
    }
    // Line bytes: a baud index beyond the channel's count or parity 3 is no selection.
    EXPECT_EQ(UartLine_Unpack(0x63, 10), (UartLine{3, 2, 1, 0}));
    EXPECT_EQ(UartLine_Unpack(0x63, 3).baud, -1);
    EXPECT_EQ(UartLine_Unpack(0x30, 2).parity, -1);
}

// The record has 8244 bytes: four 32-bit numbers for kind, size, route table and group, the
// channel record at 16, the 24 route bytes at 22, the group at 46 with its 4-byte head and 8192
// bytes of payload, and two zero bytes at the end.
TEST_F(UartFormTest, ClipboardRecordOfASerialChannel)
{
    UartChnForm f = UartForm_Fresh(ChnProto::mbm);
    f.commands.resize(2);
    ChnBlockSet set;
    ASSERT_TRUE(UartForm_Save(ChnProto::mbm, f, line, places, set).ok);
    // A non-zero first route byte shows that the table really lands at offset 22.
    set.route[0] = 9;
    const BlockBytes good = ChnClip_Encode(places, set);
    ASSERT_EQ(good.size(), 8244u);
    EXPECT_EQ(BlockBytes(good.begin(), good.begin() + 22),
              (BlockBytes{1, 0, 0, 0, 0x34, 0x20, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x80, 0x41, 0, 1, 0, 0}));
    EXPECT_EQ(good[22], 9);
    EXPECT_EQ(BlockBytes(good.begin() + 46, good.begin() + 50), (BlockBytes{0x03, 2, 28, 0}));
    EXPECT_EQ(BlockBytes(good.end() - 2, good.end()), (BlockBytes{0, 0}));
    ChnClipRecord r;
    ASSERT_TRUE(ChnClip_Decode(ChnKind::Uart, good.data(), good.size(), r));
    EXPECT_EQ(r.route, 1);
    EXPECT_EQ(r.dns, -1);
    EXPECT_EQ(r.group, 2);
    EXPECT_EQ(Bytes(r.blocks.record.data(), 6), Bytes(set.record.data(), 6));
    EXPECT_EQ(r.blocks.route, set.route);
    EXPECT_EQ(r.blocks.group, set.group);
    // A serial record is not a TCP one, nor the reverse.
    EXPECT_FALSE(ChnClip_Decode(ChnKind::Tcp, good.data(), good.size(), r));

    struct Case {
        const char* what;
        size_t at;
        BlockBytes bytes;
    };
    // Each entry spoils one place of a good record. Length 27 does not match two commands of 14
    // bytes, 01 20 is 0x2001 = 8193 and exceeds the payload, and a new code at offset 16 leaves a
    // group that does not belong to that protocol.
    const Case cases[] = {
        {"kind 2", 0, {2}},
        {"size field 8243", 4, {0x33}},
        {"gateway table 64", 8, {64}},
        {"group 16", 12, {16}},
        {"group length 27", 46 + 2, {27}},
        {"group length 8193", 46 + 2, {0x01, 0x20}},
        {"slave record with commands", 16, {ChnProto::mbs}},
        {"GPRS with two texts", 16, {ChnProto::mUart_GPRS}},
    };
    for (const Case& c : cases) {
        BlockBytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.at);
        ChnClipRecord out;
        // The 77 shows that a refused record leaves the caller's structure untouched.
        out.route = 77;
        EXPECT_FALSE(ChnClip_Decode(ChnKind::Uart, bad.data(), bad.size(), out)) << c.what;
        EXPECT_EQ(out.route, 77) << c.what;
    }
    for (size_t n : {size_t(0), size_t(8243), size_t(8245), size_t(8284)}) {
        // The minimum keeps the copy within the 8244 bytes, and longer sizes are filled with
        // zeros. At size 0 the data pointer may be null, so the decoder has to look at the size
        // before it reads.
        BlockBytes other(good.begin(), good.begin() + std::min(n, good.size()));
        other.resize(n, 0);
        EXPECT_FALSE(ChnClip_Decode(ChnKind::Uart, other.data(), other.size(), r)) << n;
    }

    // Without a table or group the record says -1 and carries zeros there.
    places.route = -1;
    places.group = -1;
    // The block set still holds the route byte 9 and two commands, but the places decide what is
    // copied, so after the header only the six record bytes at 16 remain.
    const BlockBytes bare = ChnClip_Encode(places, set);
    EXPECT_EQ(BlockBytes(bare.begin() + 8, bare.begin() + 16), (BlockBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(std::all_of(bare.begin() + 22, bare.end(), [](uint8_t b) { return b == 0; }));
    ASSERT_TRUE(ChnClip_Decode(ChnKind::Uart, bare.data(), bare.size(), r));
    EXPECT_EQ(r.group, -1);
}
