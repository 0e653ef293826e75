// Grid metrics from the content scale, and the lightness arithmetic.
#include <gtest/gtest.h>

#include "editor/style/LadderColours.h"
#include "editor/style/LadderMetrics.h"

namespace {
// Checks the ladder grid's pixel metrics and the colour channel arithmetic against worked numbers.
// The metrics come from a content scale, this table of unscaled widths and two text measurements;
// zero measurements leave the scaled values in force. Colours are checked per channel first, then
// as RGB triples, then as stored integers.
const int kDefaultWidths[LADDER_WIDTH_Count] = {50, 120, 100, 140};
}

TEST(LadderMetrics, ScaleTable)
{
    struct Case {
        double s;
        int L, B, K, contactGap, compareGap, glyphShift, leftMargin, rowHeight, contactWidth;
    };
    // Fractions are cut, not rounded: at 1.25 the row height is 55 * 1.25 = 68.75, giving 68, and
    // the contact width is 62.5, giving 62.
    const Case cases[] = {
        {1.0, 2, 10, 5, 20, 30, 4, 40, 55, 50},   {1.25, 2, 10, 5, 25, 37, 5, 50, 68, 62},
        {1.5, 2, 10, 5, 30, 45, 6, 60, 82, 75},   {2.0, 2, 10, 5, 40, 60, 8, 80, 110, 100},
        {2.5, 3, 15, 7, 50, 75, 10, 100, 137, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        const LadderMetrics m = LadderMetrics_Compute(c.s, kDefaultWidths, 0, 0);
        EXPECT_EQ(LadderLineWidth(c.s), c.L);
        EXPECT_EQ(m.bandHeightPx, c.B);
        EXPECT_EQ(m.contactGap, c.contactGap);
        EXPECT_EQ(m.compareGap, c.compareGap);
        EXPECT_EQ(m.glyphShift, c.glyphShift);
        EXPECT_EQ(m.leftMargin, c.leftMargin);
        EXPECT_EQ(m.rowHeight, c.rowHeight);
        EXPECT_EQ(m.contactWidthPx, c.contactWidth);
        EXPECT_EQ(m.contentScale, c.s);
        EXPECT_EQ(m.tick2, 2 * m.tick);
        EXPECT_EQ(m.rowHeightExtra + m.rowGap1 + m.rowGap2, 0);
    }
}

TEST(LadderMetrics, TextRulesOnlyRaise)
{
    // Small texts leave the scaled values.
    LadderMetrics m = LadderMetrics_Compute(1.0, kDefaultWidths, 8, 28);
    // The text rules give 3 * 8 + 30 = 54 and 10 + 28 = 38, just under the scaled 55 and 40.
    EXPECT_EQ(m.rowHeight, 55);
    EXPECT_EQ(m.leftMargin, 40);
    // A large font: 3 h + 2 (K + B) and B + width of "9999".
    m = LadderMetrics_Compute(1.0, kDefaultWidths, 20, 45);
    EXPECT_EQ(m.rowHeight, 3 * 20 + 2 * (5 + 10));
    EXPECT_EQ(m.leftMargin, 10 + 45);
    m = LadderMetrics_Compute(2.5, kDefaultWidths, 40, 120);
    // Here the text gives 164 and 135, above the scaled 137 and 100.
    EXPECT_EQ(m.rowHeight, 3 * 40 + 2 * (7 + 15));
    EXPECT_EQ(m.leftMargin, 15 + 120);
}

TEST(LadderColours, LightnessFormulas)
{
    for (int c = 0; c <= 255; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(LadderChannel_ChangeLightness(static_cast<unsigned char>(c), 100), c);
        // 0.8 c + 51 and 0.4 c + 153, truncated.
        EXPECT_EQ(LadderChannel_ChangeLightness(static_cast<unsigned char>(c), 120), int(0.8 * c + 51));
        EXPECT_EQ(LadderChannel_ChangeLightness(static_cast<unsigned char>(c), 160), int(0.4 * c + 153));
    }
    // A channel at 0 rises to 153 while one at 255 stays there, so a pure colour turns pale but
    // keeps its hue.
    EXPECT_EQ(LadderRgb_ChangeLightness({0, 0, 255}, 160), (LadderRgb{153, 153, 255}));
    EXPECT_EQ(LadderRgb_ChangeLightness({0, 255, 0}, 160), (LadderRgb{153, 255, 153}));
    EXPECT_EQ(LadderRgb_ToStored({0x12, 0x34, 0x56}), 0x563412u);
    EXPECT_EQ(LadderRgb_FromStored(0xAB563412), (LadderRgb{0x12, 0x34, 0x56}));
}
