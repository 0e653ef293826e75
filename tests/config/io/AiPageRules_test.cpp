// The analogue input page's rules without windows: cell texts and edits, the
// records it loads and applies, the comparison with the device's copy, the
// live read runs and their replies.
#include <gtest/gtest.h>

#include <cstring>

#include "config/doc/image/DevParam.h"
#include "config/io/AiPageRules.h"
#include "config/io/AiParam.h"
#include "tests/common/TestUtil.h"
#include "tests/config/io/DamImageOffsets.h"

namespace {

using iotest::kAiOffset;
using iotest::kNtcOffset;

// The tests share global channel, type and image state, so the fixture rebuilds it for each test.
// A test may also call SetUp again midway to return to this starting point.
class AiPageRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DevParamStore().Reset();
        STypeInit();
        AIChns().init();
        DamAi_DescClearAll();
        // Each list of ranges gets a name here, and the type lists below refer to it by that name.
        // Single_Voltage and Res_2Wire both point to stype0, so they offer the same ranges.
        ASSERT_EQ(AIChns().AddTypeSubInfo("0 - 10V,0 - 5V,+/- 2V,+/- ? mV", "stype0"), 0);
        ASSERT_EQ(AIChns().AddTypeSubInfo("Pt100(3850),Ptxx(3850)", "stype1"), 0);
        ASSERT_EQ(AIChns().AddTypeSubInfo("NTC_xxP0,NTC_1K", "stype2"), 0);
        ASSERT_EQ(AIChns().AddTypeSubInfo("CJC", "stype3"), 0);
        ASSERT_EQ(AIChns().AddTypeInfo("Single_Voltage,stype0;PT_3Wire,stype1;NTC_2Wire,stype2;Res_2Wire,stype0",
                                       "type0"),
                  0);
        ASSERT_EQ(AIChns().AddTypeInfo("CJC_Sensor,stype3", "cjc"), 0);
        // Channels 0 to 10 start on the same voltage type and range, and channel 11 is the cold
        // junction. Tests can thus change a single channel and know what its neighbours hold.
        for (int ch = 0; ch < 11; ++ch)
            ASSERT_EQ(DamAi_ChannelParse(ch, "type0@Single_Voltage,0 - 5V"), 0);
        ASSERT_EQ(DamAi_ChannelParse(11, "cjc"), 0);
        DamAi_ChannelCountSet(12);
        DamAi_NtcCountSet(1);
        // The one NTC table holds a single recognisable value, 2.5, so that a later test can find
        // it again in the image after the records are applied.
        DamAiModel().ntc[0] = NtcTable();
        DamAiModel().ntc[0].segments = 1;
        DamAiModel().ntc[0].values[0][2] = 2.5f;
        DamAi_ChannelsBuild();
    }
    static std::string Image(const uint8_t* image, size_t offset, size_t n)
    {
        return std::string(reinterpret_cast<const char*>(image) + offset, n);
    }
    static DamAiChannel& Ch(int n) { return DamAiModel().channels[n]; }
};

} // namespace

TEST_F(AiPageRulesTest, CellTextsAndEdits)
{
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Type), "Single_Voltage");
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Range), "0 - 5V");
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Custom), "");
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Offset), "0(mV)");
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Disable), "0");
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Read), "0x0000, 0");
    // With 12 channels the last number is 11. A cell beyond it gives an empty text.
    EXPECT_EQ(DamAi_CellText(12, DamAiCol_Type), "");

    // Typing the shown texts back: the leading number counts.
    EXPECT_TRUE(DamAi_SetCellText(0, DamAiCol_Offset, "12.5(mV)"));
    EXPECT_DOUBLE_EQ(Ch(0).offsetMv, 12.5);
    // A text without a leading number is refused, and the offset keeps the 12.5 set before.
    EXPECT_FALSE(DamAi_SetCellText(0, DamAiCol_Offset, "(mV)"));
    EXPECT_DOUBLE_EQ(Ch(0).offsetMv, 12.5);
    EXPECT_FALSE(DamAi_SetCellText(0, DamAiCol_Custom, "5")); // not a custom range

    // Choosing a range by its text also sets the sub code. This range has a custom value, which
    // starts at 100 and may now be edited, unlike on channel 0.
    EXPECT_TRUE(DamAi_SetCellText(1, DamAiCol_Range, "+/- ? mV"));
    EXPECT_EQ(Ch(1).subCode, 71);
    EXPECT_EQ(DamAi_CellText(1, DamAiCol_Custom), "100(mV)");
    // Leading blanks, a sign and an exponent are accepted: -2.5e1 is stored as -25, and the cell
    // writes it back in plain form.
    EXPECT_TRUE(DamAi_SetCellText(1, DamAiCol_Custom, " -2.5e1(mV)"));
    EXPECT_EQ(DamAi_CellText(1, DamAiCol_Custom), "-25(mV)");

    // Resistance-based types show the raw unit; user NTC tables ask to check.
    EXPECT_TRUE(DamAi_SetCellText(2, DamAiCol_Type, "PT_3Wire"));
    EXPECT_TRUE(DamAi_SetCellText(2, DamAiCol_Range, "Ptxx(3850)"));
    EXPECT_EQ(DamAi_CellText(2, DamAiCol_Custom), "100(ohm)");
    EXPECT_EQ(DamAi_CellText(2, DamAiCol_Offset), "0(oC)");
    EXPECT_TRUE(DamAi_SetCellText(3, DamAiCol_Type, "NTC_2Wire"));
    EXPECT_TRUE(DamAi_SetCellText(3, DamAiCol_Range, "NTC_xxP0"));
    EXPECT_EQ(DamAi_CellText(3, DamAiCol_Custom), "Check?...");

    // Live readings, and a range that cannot convert.
    Ch(4).range = FindSTypeSub(1, 24);
    Ch(4).adcBits = 12;
    Ch(4).valueFormat = 0;
    DamAiData_convert(Ch(4), 2000);
    EXPECT_EQ(DamAi_CellText(4, DamAiCol_Read), "0x07D0, 2000");
    EXPECT_EQ(DamAi_CellText(4, DamAiCol_Value).BeforeFirst(','), "0x07D0");
    EXPECT_NE(DamAi_CellText(4, DamAiCol_Value).Find("-0.0475"), wxNOT_FOUND);
    EXPECT_NE(DamAi_CellText(4, DamAiCol_Value).Find("V, -2.319"), wxNOT_FOUND);
    // The per-cent from the single-precision value at double precision:
    // 8.2821274 / 10.24 * 100 = 80.880152.
    Ch(7).range = FindSTypeSub(1, 1);
    Ch(7).adcBits = -16;
    Ch(7).valueFormat = 0;
    DamAiData_convert(Ch(7), 26502);
    EXPECT_EQ(DamAi_CellText(7, DamAiCol_Value), "0x6786, 8.28213V, 80.8802%");
    // The hexadecimal part keeps the bits as they came, while the decimal part reads them as a
    // signed word: 0xFFFE is -2.
    Ch(5).adcBits = -16;
    Ch(5).valueFormat = 1;
    DamAiData_convert(Ch(5), 0xFFFE);
    EXPECT_EQ(DamAi_CellText(5, DamAiCol_Read), "0xFFFE, -2");
    // With a span of 0 there is nothing to scale by, so the value cell shows dashes. Clearing the
    // readings removes that mark too, not just the raw words.
    Ch(6).range = FindSTypeSub(1, 71); // no range: span 0
    DamAiData_convert(Ch(6), 5);
    EXPECT_EQ(DamAi_CellText(6, DamAiCol_Value), "--");
    DamAi_ClearReadings();
    EXPECT_EQ(DamAi_CellText(4, DamAiCol_Read), "0x0000, 0");
    EXPECT_NE(DamAi_CellText(6, DamAiCol_Value), "--");
}

TEST_F(AiPageRulesTest, RecordsApplyLoadAndCompare)
{
    uint8_t* live = DevParam_LiveImage();
    uint8_t* ref = DevParam_RefImage();
    Ch(3).disabled = 1;
    DamAi_ApplyRecords(live, 1);
    // A record takes 12 bytes: type 1, sub code 2, value format 1, then the offset as a float from
    // byte 4 and the custom value from byte 8. The last four bytes, 00 00 C8 42, are 100.0 in
    // little-endian order.
    EXPECT_EQ(testutil::Hex(Image(live, kAiOffset, 12)), testutil::Hex(std::string("\x01\x02\x01\x00\x00\x00\x00\x00"
                                                                                    "\x00\x00\xC8\x42",
                                                                                    12)));
    // Channel 3 starts at 3 * 12 = 36. The top bit of the type byte marks a disabled channel, so
    // type 1 becomes 0x81.
    EXPECT_EQ(live[kAiOffset + 36], 0x81); // disabled
    EXPECT_EQ(live[kAiOffset + 12 * 11], 100);
    EXPECT_EQ(live[kAiOffset + 12 * 11 + 2], 1); // the cold junction carries 1
    // The second argument is the value format written to the channels. The cold junction ignores
    // it and keeps 1 even when 0 is asked for.
    DamAi_ApplyRecords(live, 0);
    EXPECT_EQ(live[kAiOffset + 2], 0);
    EXPECT_EQ(live[kAiOffset + 12 * 11 + 2], 1);
    const NtcTable ntc = DamAiNtc_Decode(live + kNtcOffset);
    EXPECT_EQ(ntc.segments, 1u);
    EXPECT_FLOAT_EQ(ntc.values[0][2], 2.5f);

    // The device's copy differs until it holds the same records.
    EXPECT_FALSE(DamAi_ParamComp(live, ref));
    std::memcpy(ref, live, DevParam_ImageBytes);
    EXPECT_TRUE(DamAi_ParamComp(live, ref));
    // One flipped bit in the NTC table is enough to make the copies differ. The same XOR below
    // restores it, so that the last comparison depends on the channel record alone.
    ref[kNtcOffset + 4] ^= 1;
    EXPECT_FALSE(DamAi_ParamComp(live, ref));
    ref[kNtcOffset + 4] ^= 1;
    // A free channel's record is not compared.
    AIChns().init();
    DamAi_DescClearAll();
    DamAi_ChannelsBuild();
    ref[kAiOffset + 12 * 2] ^= 0x7F;
    EXPECT_TRUE(DamAi_ParamComp(live, ref));

    // Loading: a stored format above 2 in channel 0 and a stored cold junction.
    SetUp();
    // The image is edited by hand after SetUp, so the loaded values can come from these bytes and
    // not from the channel descriptions. The format stored in channel 0 is also what the load
    // returns.
    live[kAiOffset + 2] = 3;
    live[kAiOffset + 12 * 5] = 0x8C; // type 12, disabled
    live[kAiOffset + 12 * 5 + 1] = 61;
    const float offset = -1.5f;
    std::memcpy(live + kAiOffset + 12 * 5 + 4, &offset, 4);
    // The stored 0 must not reach the channel: loading gives the cold junction format 1, just as
    // applying does.
    live[kAiOffset + 12 * 11 + 2] = 0;
    EXPECT_EQ(DamAi_LoadRecords(live), 3);
    EXPECT_EQ(Ch(0).valueFormat, 3);
    EXPECT_EQ(Ch(5).typeCode, 12);
    EXPECT_EQ(Ch(5).disabled, 1);
    EXPECT_EQ(Ch(5).subCode, 61);
    EXPECT_DOUBLE_EQ(Ch(5).offsetMv, -1.5);
    // Loading looks the range up again from the stored codes, so it matches the new type and not
    // the one the channel was described with.
    EXPECT_EQ(Ch(5).range, FindSTypeSub(12, 61));
    EXPECT_EQ(Ch(11).valueFormat, 1);
}

TEST_F(AiPageRulesTest, LiveReadRunsAndReplies)
{
    // Channels 0 to 7 consecutive, 8 without an area, 9 to 11 consecutive.
    Ch(8).area = 0;
    auto runs = DamAi_DebugRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].address, 0);
    EXPECT_EQ(runs[0].count, 8);
    EXPECT_EQ(runs[1].first, 9);
    EXPECT_EQ(runs[1].address, 9);
    EXPECT_EQ(runs[1].count, 3);
    EXPECT_EQ(runs[1].area, DamAi_AreaTag);

    // An address gap starts a new run.
    Ch(8).area = DamAi_AreaTag;
    // Channel 5 at address 50 fits neither neighbour: the runs become 0 to 4, 5 alone, and 6 to
    // 11, which has 6 channels. Channel 8 has its area back, so it no longer splits the last run.
    Ch(5).address = 50;
    runs = DamAi_DebugRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].first, 5);
    EXPECT_EQ(runs[1].count, 1);
    EXPECT_EQ(runs[2].count, 6);

    // 129 channels: 120 and 9 words.
    for (int ch = 0; ch < DamAi_ChannelRoom; ++ch)
        ASSERT_EQ(DamAi_ChannelParse(ch, "type0"), 0);
    DamAi_ChannelCountSet(DamAi_ChannelRoom);
    DamAi_ChannelsBuild();
    runs = DamAi_DebugRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].count, 120);
    EXPECT_EQ(runs[1].first, 120);
    EXPECT_EQ(runs[1].address, 120);
    EXPECT_EQ(runs[1].count, 9);

    // Replies: a changed word converts, an unchanged one does not.
    Ch(1).range = FindSTypeSub(1, 1);
    Ch(1).adcBits = 12;
    // The words are little-endian: channel 0 gets 0 and channel 1 gets 0x0FFF = 4095, the top of
    // 12 bits, which converts to the upper limit 10.24.
    const uint8_t words[] = {0x00, 0x00, 0xFF, 0x0F};
    EXPECT_TRUE(DamAi_OnDebugReply(0, 2, words));
    EXPECT_NEAR(Ch(1).Readings().engineering, 10.24, 1e-5);
    EXPECT_FALSE(DamAi_OnDebugReply(0, 2, words));
    // A reply whose first channel lies past the table is refused.
    EXPECT_FALSE(DamAi_OnDebugReply(DamAi_ChannelRoom, 2, words));
}
