// The digital pages' rules without windows: byte texts, records, the
// comparison with the device's copy, live read runs, replies, counter writes
// and forced outputs.
#include <gtest/gtest.h>

#include <cstring>

#include "config/doc/image/DevParam.h"
#include "config/io/DiCards.h"
#include "config/io/DigitalPageRules.h"
#include "config/io/DoCards.h"

namespace {

// Takes the input and output card tables through a round trip: texts are parsed into cards, cards
// are written as records into the live image, and an edited image is loaded back into the cards.
// Read runs are then built from the same tables, and made-up reply bytes are fed in where a device
// would answer. Cards and images are shared state reached through free functions, so each test on
// them fills the cards before it uses records, runs or replies. The two offsets are where the
// input and output records start in an image.
constexpr size_t kDiOffset = 0x340C, kDoOffset = 0x348C;

// Parses each text into the next card slot, then sets the count and builds the channels from the
// finished cards. ASSERT_EQ leaves only this helper on a failure, not the calling test, and it
// needs the void return type.
void Di(const std::vector<const char*>& texts)
{
    int n = 0;
    for (const char* t : texts)
        ASSERT_EQ(DamDi_CardParse(n++, t), 0);
    DamDi_CardCountSet(n);
    DamDi_ChannelsBuild();
}

void Do(const std::vector<const char*>& texts)
{
    int n = 0;
    for (const char* t : texts)
        ASSERT_EQ(DamDo_CardParse(n++, t), 0);
    DamDo_CardCountSet(n);
    DamDo_ChannelsBuild();
}

class DigitalPageRulesTest : public ::testing::Test
{
protected:
    // The output test patches a single byte of the reference image and expects a match, so both
    // images must start each test from the reset state.
    void SetUp() override { DevParamStore().Reset(); }
};

} // namespace

TEST_F(DigitalPageRulesTest, ByteTexts)
{
    struct Case {
        uint8_t v;
        const char* text;
    };
    for (const Case& c : {Case{0xA5, "1010-0101 (0xA5)"}, Case{0x00, "0000-0000 (0x00)"},
                          Case{0xFF, "1111-1111 (0xFF)"}, Case{0x18, "0001-1000 (0x18)"}})
        EXPECT_EQ(DamDio_ByteText(c.v), c.text);
}

TEST_F(DigitalPageRulesTest, InputRecordsRunsAndReplies)
{
    Di({"IB0,FF,0F,00", "IB1,FF,00,FF", "MB1", "IB2,0F,03,0C", "AB5,FF,FF"});
    uint8_t* live = DevParam_LiveImage();
    uint8_t* ref = DevParam_RefImage();
    DamDi_Cards()[0].reverse = 0x05;
    DamDi_Cards()[3].countEnable = 0x08;
    DamDi_ApplyRecords(live);
    // Four bytes per card: the reverse mask, the count-enable mask, then two 0xFF bytes. Card 0
    // gives 05 00 FF FF, and card 3, at offset 12, gives 00 08 FF FF.
    const uint8_t expected[] = {0x05, 0x00, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0x08, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(live + kDiOffset, expected, sizeof(expected)), 0);
    EXPECT_FALSE(DamDi_ParamComp(live, ref));
    std::memcpy(ref, live, DevParam_ImageBytes);
    EXPECT_TRUE(DamDi_ParamComp(live, ref));
    ref[kDiOffset + 4 * 2] = 0x77; // a free card is not compared
    EXPECT_TRUE(DamDi_ParamComp(live, ref));
    live[kDiOffset] = 0x0A;
    DamDi_LoadRecords(live);
    EXPECT_EQ(DamDi_Cards()[0].reverse, 0x0A);

    // Cards IB0, IB1 (one run), MB1, IB2 (card 3 follows IB1), AB5 never polled.
    auto runs = DamDi_CardRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].area, DamArea::IB);
    EXPECT_EQ(runs[0].address, 0);
    EXPECT_EQ(runs[0].count, 2);
    EXPECT_EQ(runs[1].area, DamArea::MB);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[2].first, 3);
    // IB2 follows IB1 by address, but MB1 sits between them in card order, so a run needs both
    // neighbouring cards and consecutive addresses.
    EXPECT_EQ(runs[2].address, 2);
    EXPECT_EQ(runs[2].count, 1);
    // Counters: IB1's c008..c015, then IB2's c018 and c019.
    auto cnts = DamDi_CntRuns();
    ASSERT_EQ(cnts.size(), 2u);
    EXPECT_EQ(cnts[0].area, DamArea::Counter);
    EXPECT_EQ(cnts[0].address, 8);
    EXPECT_EQ(cnts[0].count, 8);
    // Counter numbers come from the byte address, not the card index: IB2 is card 3, and its count
    // mask 0x0C has bits 2 and 3, so 2 * 8 + 2 = 18.
    EXPECT_EQ(cnts[1].address, 18);
    EXPECT_EQ(cnts[1].count, 2);

    // Replies keep to the present inputs.
    const uint8_t bytes[] = {0xFF, 0xFF};
    EXPECT_TRUE(DamDi_OnCardBytes(3, 1, bytes));
    EXPECT_EQ(DamDi_Cards()[3].live, 0x0F);
    // The result tells whether a shown value changed, so the same bytes a second time give false.
    EXPECT_FALSE(DamDi_OnCardBytes(3, 1, bytes));
    // Five cards were parsed, so index 5 is past the last one.
    EXPECT_FALSE(DamDi_OnCardBytes(5, 2, bytes));
    // Counters are signed 32-bit values, low byte first: D2 04 00 00 is 0x04D2 = 1234, and four FF
    // bytes are -1.
    const uint8_t counts[] = {0xD2, 0x04, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(DamDi_OnCntValues(8, 2, counts));
    EXPECT_EQ(DamDi_Cnts()[8].live, 1234);
    EXPECT_EQ(DamDi_Cnts()[9].live, -1);
    uint8_t data[4];
    DamDi_CntWriteData(1234, data);
    EXPECT_EQ(std::memcmp(data, "\xD2\x04\x00\x00", 4), 0);
    DamDi_ClearLive();
    EXPECT_EQ(DamDi_Cards()[3].live, 0);
    EXPECT_EQ(DamDi_Cnts()[8].live, 0);
}

TEST_F(DigitalPageRulesTest, OutputRecordsRunsRepliesAndForcing)
{
    Do({"QB0,FF,FF", "QB1,0F,03", "QB2", "MB5", "AB1,FF,FF"});
    uint8_t* live = DevParam_LiveImage();
    uint8_t* ref = DevParam_RefImage();
    DamDo_Cards()[0].powerOn = 0xA5;
    DamDo_ApplyRecords(live);
    // Output records take two bytes per card, so ten bytes cover the five cards and card 1 starts
    // at offset 2.
    EXPECT_EQ(std::memcmp(live + kDoOffset, "\xA5\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10), 0);
    EXPECT_FALSE(DamDo_ParamComp(live, ref));
    ref[kDoOffset] = 0xA5;
    EXPECT_TRUE(DamDo_ParamComp(live, ref));
    live[kDoOffset + 2] = 0x03;
    DamDo_LoadRecords(live);
    EXPECT_EQ(DamDo_Cards()[1].powerOn, 0x03);

    auto runs = DamDo_CardRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].area, DamArea::QB);
    EXPECT_EQ(runs[0].count, 3);
    EXPECT_EQ(runs[1].area, DamArea::MB);
    EXPECT_EQ(runs[1].address, 5);
    EXPECT_EQ(runs[1].count, 1);

    const uint8_t bytes[] = {0x00, 0xFF};
    EXPECT_TRUE(DamDo_OnReadReply(0, 2, bytes));
    EXPECT_EQ(DamDo_Cards()[1].current, 0x0F); // bits outside the present mask never show

    // Output 3 of QB1: bit address 11 in "Q.", the inverted current value.
    DamDoForce f{};
    ASSERT_TRUE(DamDo_ForceOf(1, 3, f));
    EXPECT_EQ(f.area, DamTag('Q', '.'));
    EXPECT_EQ(f.address, 11);
    EXPECT_EQ(f.value, 0);
    // Computing a force changes no card; only the write reply does. Clearing bit 3 turns 0x0F into
    // 0x07, and the next force of the same output then asks for 1.
    DamDo_OnWriteReply(1, f);
    EXPECT_EQ(DamDo_Cards()[1].current, 0x07);
    ASSERT_TRUE(DamDo_ForceOf(1, 3, f));
    EXPECT_EQ(f.value, 1);
    // Absent outputs and cards without a known area send nothing.
    EXPECT_FALSE(DamDo_ForceOf(1, 4, f));
    EXPECT_FALSE(DamDo_ForceOf(4, 0, f));
    EXPECT_FALSE(DamDo_ForceOf(5, 0, f));
    EXPECT_FALSE(DamDo_ForceOf(0, 8, f));
    DamDo_ClearLive();
    EXPECT_EQ(DamDo_Cards()[1].current, 0);
}
