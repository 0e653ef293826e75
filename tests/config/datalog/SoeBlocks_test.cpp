// The event-recording blocks and the names and ranges the two pages show.
#include <gtest/gtest.h>

#include <cstring>

#include "config/datalog/SoeBlocks.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "tests/common/TestUtil.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

class SoeModelTest : public ModelTest
{
};

// Turns the list into plain strings so that gtest can compare it whole with an expected vector. A
// wrong count or order then fails as one comparison that shows both lists.
std::vector<std::string> Std(const std::vector<wxString>& v)
{
    std::vector<std::string> out;
    for (const wxString& s : v)
        out.push_back(s.ToStdString());
    return out;
}

} // namespace

TEST(SoeAi, BlockLayout)
{
    uint8_t image[DevParam_ImageBytes] = {};
    DevParam_SetDefaults(image);
    // The analogue block starts 12 bytes into the region, so the offset must be added before
    // decoding.
    const SoeAiBlock fresh = SoeAi_Decode(image + DevParamRegion::Soe + 12);
    EXPECT_EQ(fresh.ranges.count1, 1);
    EXPECT_EQ(fresh.ranges.count2, 31);
    EXPECT_EQ(fresh.channels[0].high, 50000);
    EXPECT_EQ(fresh.channels[0].low, 1000);
    EXPECT_FALSE(fresh.channels[0].highEnable);

    SoeAiBlock b;
    b.ranges = {8, 24, 1, 2, 24, 5072};
    // The initialiser order is high enable, low enable, high, low. 70000 and -1 do not fit the
    // 16-bit fields, so the encoding keeps their low words: 70000 - 65536 = 4464, and -1 becomes
    // FF FF.
    b.channels[0] = {true, false, 70000, -1};
    b.channels[9] = {false, true, 7, 8};
    b.channels[20] = {true, true, 1, 2};
    uint8_t out[SoeAi_Bytes];
    SoeAi_Encode(b, 16, out);
    // The bytes read count 8, area 1, offset 24, then count 24, area 2, offset 5072 (0x13D0, low
    // byte first). The last four are the high-enable mask, where bit 0 stands for channel 0.
    EXPECT_EQ(testutil::Hex(out, 12), "08 01 18 00 18 02 D0 13 01 00 00 00");
    EXPECT_EQ(testutil::Hex(out + 12, 2), "70 11");
    // The low-enable mask follows the 32 high values: 12 + 32 * 2 = 76. Channel 9 sets bit 9,
    // which is the 02 in the second byte.
    EXPECT_EQ(testutil::Hex(out + 76, 4), "00 02 00 00");
    EXPECT_EQ(testutil::Hex(out + 80, 2), "FF FF");
    // Channels from 16 on must come out as zero, because 16 was passed as the count. Channel 20
    // was filled in above to show that its values are dropped.
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(out[12 + 2 * i], 0) << i;
        EXPECT_EQ(out[80 + 2 * i], 0) << i;
    }
    const SoeAiBlock back = SoeAi_Decode(out);
    EXPECT_EQ(back.channels[0].high, 4464);
    EXPECT_EQ(back.channels[0].low, 65535);
    EXPECT_TRUE(back.channels[9].lowEnable);
    EXPECT_FALSE(back.channels[20].highEnable) << "beyond the channel count";
}

TEST_F(SoeModelTest, AnalogueNamesRangesAndLabels)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n"));
    const SoeCfg& soe = cfgMachine().soe;
    EXPECT_EQ(SoeAi_ChannelCount(soe), 32);
    // The ranges are written count1, count2, area1, area2, offset1, offset2. With 8 rows, area 1
    // leaves 32 - 8 = 24 as the highest offset. Area 2 advances 2 per row, so 24 rows leave 5120 -
    // 48 = 5072 and 8 rows leave 5104. An area number outside the list acts like 0, with "<None>"
    // rows and a maximum of 0.
    const struct {
        const char* what;
        SoeAiRanges ranges;
        int rows;
        std::vector<std::string> first;
        int range1Max, range2Max;
    } cases[] = {
        {"new configuration", {1, 31, 0, 0, 0, 0}, 32, {"<None>", "<None>", "<None>"}, 0, 0},
        {"AIW with 8", {8, 24, 1, 2, 3, 100}, 32, {"AIW3", "AIW4", "AIW5"}, 24, 5072},
        {"VW at 100", {8, 24, 2, 0, 100, 0}, 32, {"VW100", "VW102", "VW104"}, 5104, 0},
        {"area beyond the list", {2, 30, 9, 0, 0, 0}, 32, {"<None>", "<None>", "<None>"}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<wxString> names = SoeAi_RowNames(soe, c.ranges, c.rows);
        ASSERT_EQ(names.size(), static_cast<size_t>(c.rows)) << c.what;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(names[i], c.first[i]) << c.what << " row " << i;
        EXPECT_EQ(SoeAi_OffsetMax(soe, c.ranges.area1, c.ranges.count1), c.range1Max) << c.what;
        EXPECT_EQ(SoeAi_OffsetMax(soe, c.ranges.area2, c.ranges.count2), c.range2Max) << c.what;
    }
    const std::vector<wxString> vw = SoeAi_RowNames(soe, {8, 24, 2, 0, 100, 0}, 32);
    // Row 7 is 100 + 7 * 2 = 114 in VW, but 3 + 7 = 10 in AIW, where the address goes up by 1. Row
    // 8 is the first of the second range and starts from that range's own offset.
    EXPECT_EQ(vw[7], "VW114");
    const std::vector<wxString> aiw = SoeAi_RowNames(soe, {8, 24, 1, 2, 3, 0}, 32);
    EXPECT_EQ(aiw[7], "AIW10");
    EXPECT_EQ(aiw[8], "VW0");
    EXPECT_EQ(aiw[9], "VW2");
    // A count above the room of its area never goes below 0.
    EXPECT_EQ(SoeAi_OffsetMax(soe, 1, 40), 0);
    EXPECT_EQ(SoeAi_Area(soe, 2), 2);
    EXPECT_EQ(SoeAi_Area(soe, 3), 0);
    // Rows beyond the ranges keep their first names; at most the table's rows.
    const std::vector<wxString> few = SoeAi_RowNames(soe, {2, 0, 1, 0, 0, 0}, 16);
    ASSERT_EQ(few.size(), 16u);
    // Both counts together cover 2 rows, so row 2 onwards shows its first name. The blank at the
    // end of "AI2 " is part of that name.
    EXPECT_EQ(few[2], "AI2 ");
    EXPECT_EQ(few[15], "AI15");

    EXPECT_EQ(SoeAi_Range1Label(1), "chn0 - chn0:");
    // The second range begins where the first ends: after 1 channel it runs from chn1 to chn(1 +
    // 31 - 1). A count of 0 leaves no channel to show.
    EXPECT_EQ(SoeAi_Range2Label(1, 31, 32), "chn1 - chn31:");
    EXPECT_EQ(SoeAi_Range2Label(32, 0, 32), "chn<None>:");

    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[SOE]\naiChannelCount=40\n"));
    EXPECT_EQ(SoeAi_ChannelCount(cfgMachine().soe), 32);
}

TEST_F(SoeModelTest, DigitalChannelsAndBits)
{
    // The names come from a fixed run of 12, and a count of 20 is cut to that. A configured group
    // overwrites names from the front and leaves the rest: "XB,3" replaces IB0, IB1 and QB0, so
    // QB1 still stands in slot 3. A group of 40 stops at the channel count.
    const struct {
        const char* what;
        const char* section;
        int count;
        std::vector<std::string> names;
    } cases[] = {
        {"default", "", 12, {"IB0", "IB1", "QB0", "QB1", "MB0", "MB1", "MB2", "MB3", "MB4", "MB5", "MB6", "MB7"}},
        {"four", "[SOE]\ndiChannelCount=4\n", 4, {"IB0", "IB1", "QB0", "QB1"}},
        {"twenty", "[SOE]\ndiChannelCount=20\n", 12, {"IB0", "IB1", "QB0", "QB1", "MB0", "MB1", "MB2", "MB3", "MB4", "MB5", "MB6", "MB7"}},
        {"few group bytes", "[SOE]\ndiChannelNameProp=XB,3\n", 12, {"XB0", "XB1", "XB2", "QB1", "MB0", "MB1", "MB2", "MB3", "MB4", "MB5", "MB6", "MB7"}},
        {"big group", "[SOE]\ndiChannelNameProp=VB,40\ndiChannelCount=3\n", 3, {"VB0", "VB1", "VB2"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(std::string("[NAME]\nDevice=D\n") + c.section)) << c.what;
        const SoeCfg& soe = cfgMachine().soe;
        EXPECT_EQ(SoeDi_ChannelCount(soe), c.count) << c.what;
        EXPECT_EQ(Std(SoeDi_ChannelNames(soe, SoeDi_ChannelCount(soe))), c.names) << c.what;
    }
    const struct {
        uint8_t bits;
        const char* text;
    } bits[] = {{0x00, "0000-0000"}, {0x81, "1000-0001"}, {0xA5, "1010-0101"}, {0xFF, "1111-1111"}};
    for (const auto& b : bits)
        EXPECT_EQ(SoeDi_BitsText(b.bits), b.text);
    uint8_t out[SoeDi_Bytes];
    // The buffer starts out non-zero, so the zeros after the fourth byte must come from the
    // encoder. The values 5 and 6 lie beyond the count of 4 and are dropped.
    std::memset(out, 0xEE, sizeof out);
    SoeDi_Encode({0x81, 2, 3, 4, 5, 6}, 4, out);
    EXPECT_EQ(testutil::Hex(out, 12), "81 02 03 04 00 00 00 00 00 00 00 00");
}
