// Modbus master command records, scan word texts and the command group.
#include <random>

#include "config/channels/ChnRecords.h"
#include "config/channels/MbmCmd.h"
#include "tests/config/doc/DevParamFixture.h"

TEST(MbmCmd, RecordBytes)
{
    struct Case {
        _mbmcmdShortStd command;
        std::vector<uint8_t> bytes;
    };
    // Slave stays at its default of 1, which is the first byte expected below.
    _mbmcmdShortStd mask;
    mask.function = 22;
    mask.address = 10;
    // Function 22 uses all four words: area and value of the AND mask, then area and value of the
    // OR mask.
    mask.word = {MbmArea::Const, 255, MbmArea::MB, 4};
    mask.scan = 500;
    const Case cases[] = {
        {_mbmcmdShortStd(), {0x01, 0x03, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03}},
        {mask, {0x01, 0x16, 0x0A, 0x00, 0x08, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x04, 0x00, 0xF4, 0x01}},
    };
    // Encoding and decoding are each checked against fixed bytes, so the same mistake in both
    // cannot cancel out.
    for (const Case& c : cases) {
        uint8_t out[14];
        MbmCmd_Encode(c.command, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 14), c.bytes);
        EXPECT_EQ(MbmCmd_Decode(c.bytes.data()), c.command);
    }
}

TEST(MbmCmd, ScanWordTexts)
{
    wxString text;
    // The return value tells a trigger from a poll period; the text is filled in either way.
    EXPECT_FALSE(ScanWord_Format(1000, text, 288));
    EXPECT_EQ(text, "1000");
    EXPECT_TRUE(ScanWord_Format(0x8064, text, 288));
    // 0x8064 without its high bit is byte offset 100, and 288 + 100 / 2 = 338.
    EXPECT_EQ(text, "4x00338(VW00100)");
    // Both numbers are padded to five digits, so the trigger text has a fixed length.
    EXPECT_EQ(text.length(), 16u);
    // Only the VW part decides the word. The register depends on the base in use and is ignored on
    // reading.
    for (const char* t : {"4x00338(VW00100)", "4x00050(VW00100)"}) {
        uint16_t w = 0;
        EXPECT_TRUE(ScanWord_Parse(t, w)) << t;
        EXPECT_EQ(w, 0x8064) << t;
    }
    ASSERT_TRUE(ScanWord_Format(0x8064, text, 0));
    uint16_t w = 0;
    ASSERT_TRUE(ScanWord_Parse(text, w));
    EXPECT_EQ(w, 0x8064);

    struct Case {
        const char* text;
        bool accepted;
        uint16_t word;
    };
    // A trigger offset must be even, so VW00101 is refused, while letters in its place count as 0
    // and give 0x8000. Poll periods run from 1 to 32767, and a number too long for any integer is
    // refused instead of wrapping into range.
    const Case cases[] = {
        {"+100", true, 100},    {"1", true, 1},          {"32767", true, 32767},
        {"0", false, 0},        {"32768", false, 0},     {"-5", false, 0},
        {"abc", false, 0},      {"", false, 0},          {"+", false, 0},
        {"4x00000(VW00101)", false, 0}, {"4x00000(VW00000)", true, 0x8000},
        {"4x00000(VW32766)", true, 0xFFFE}, {"4x00000(VWab   )", true, 0x8000},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // The preset value shows that a refused text leaves the word alone.
        uint16_t word = 0x1234;
        EXPECT_EQ(ScanWord_Parse(c.text, word), c.accepted) << c.text;
        EXPECT_EQ(word, c.accepted ? c.word : 0x1234) << c.text;
    }
}

TEST(MbmCmd, GroupPack)
{
    RecordingHost host;
    // The filler shows that Pack clears the whole group and not only the bytes it needs.
    std::vector<uint8_t> g(ChnGroup_Bytes, 0x55);
    ASSERT_TRUE(MbmCmdBlock_Pack(g.data(), 0x47, ChnProto::mbmTcp, {}));
    // The owner 0x47 is stored as 0x07, without its 0x40 bit; count and length are 0.
    EXPECT_EQ(std::vector<uint8_t>(g.begin(), g.begin() + 4), (std::vector<uint8_t>{0x07, 0, 0, 0}));
    EXPECT_TRUE(std::all_of(g.begin() + 4, g.end(), [](uint8_t b) { return b == 0; }));

    std::vector<_mbmcmdShortStd> many(255);
    // Marks the last record, so its position can be checked below.
    many[254].slave = 9;
    ASSERT_TRUE(MbmCmdBlock_Pack(g.data(), 3, ChnProto::mbm, many));
    EXPECT_EQ(ChnGroup_Head(g.data()).count, 255);
    // 255 records of 14 bytes make 3570, which needs both length bytes.
    EXPECT_EQ(ChnGroup_Head(g.data()).length, 3570);
    // Records follow the 4-byte head, and the slave is the first byte of each.
    EXPECT_EQ(g[4 + 14 * 254], 9);
    EXPECT_EQ(MbmCmdBlock_Unpack(g.data(), g.size()), many);

    // A slave mode keeps no commands, whatever the list holds.
    ASSERT_TRUE(MbmCmdBlock_Pack(g.data(), 3, ChnProto::mbsTcp, many));
    EXPECT_EQ(std::vector<uint8_t>(g.begin(), g.begin() + 4), (std::vector<uint8_t>{0xFF, 0, 0, 0}));
    EXPECT_TRUE(host.messages.empty());

    // 256 commands would wrap the count: refused with a message, buffer untouched.
    const std::vector<uint8_t> before = g;
    many.resize(256);
    EXPECT_FALSE(MbmCmdBlock_Pack(g.data(), 3, ChnProto::mbmTcp, many));
    EXPECT_EQ(g, before);
    ASSERT_EQ(host.messages.size(), 1u);
    // The message has to name the limit.
    EXPECT_NE(host.messages[0].text.Find("255"), wxNOT_FOUND);
}

TEST(MbmCmd, GroupUnpackIsBounded)
{
    struct Case {
        uint8_t count;
        uint16_t length;
        size_t bytes; // readable bytes of the group
        size_t expect;
    };
    // The smallest of three bounds wins: the count, length / 14 and the whole records in the
    // readable bytes. Count 200 with length 28 gives 2. Count 255 with 77 readable bytes gives (77
    // - 4) / 14 = 5. Three bytes do not even hold the head and give none.
    const Case cases[] = {
        {3, 42, ChnGroup_Bytes, 3},  {200, 28, ChnGroup_Bytes, 2}, {2, 100, ChnGroup_Bytes, 2},
        {255, 0xFFFF, 4 + 14 * 5 + 3, 5}, {1, 14, 3, 0},           {0, 14, ChnGroup_Bytes, 0},
    };
    for (const Case& c : cases) {
        // Allocated at the exact size, so a memory checker can catch a read past the end.
        std::unique_ptr<uint8_t[]> g(new uint8_t[c.bytes]);
        std::memset(g.get(), 0x11, c.bytes);
        if (c.bytes >= 4) {
            g[1] = c.count;
            g[2] = c.length & 0xFF;
            g[3] = c.length >> 8;
        }
        EXPECT_EQ(MbmCmdBlock_Unpack(g.get(), c.bytes).size(), c.expect) << int(c.count) << " " << c.length;
    }
    // The fixed seed repeats the same groups on every run.
    std::mt19937 rng(14);
    for (int round = 0; round < 100; ++round) {
        // At least 4 bytes, because the head is read directly below.
        const size_t n = 4 + rng() % 300;
        std::unique_ptr<uint8_t[]> g(new uint8_t[n]);
        for (size_t i = 0; i < n; ++i)
            g[i] = static_cast<uint8_t>(rng());
        const ChnGroupHead h = ChnGroup_Head(g.get());
        // An upper bound only, since a short buffer may hold fewer records than its random head
        // claims.
        EXPECT_LE(MbmCmdBlock_Unpack(g.get(), n).size(), std::min<size_t>(h.count, h.length / 14));
    }
}
