// The options preview's sample rung: its six elements and where they are
// placed for both address modes and two scales.
#include <gtest/gtest.h>

#include "app/shell/LadderSampleRung.h"
#include "ladder/model/codes/ElemTypes.h"

TEST(LadderSampleRung, RecordsTakeTheirKindsWidthsAndTypesByName)
{
    SampleRung rung;
    LadderSampleRung_Build(rung, 35);
    // In record order: the first three stand in the upper row, the last three in the lower one.
    const char* types[] = {"|=W|", "HLINE", "OUT", "||", "|NOT|", "MOV_W"};
    for (int i = 0; i < kSampleRungSize; ++i) {
        EXPECT_STREQ(ElemType_NameOf(rung[i].type), types[i]) << i;
        EXPECT_EQ(rung[i].baseHeight, 35);
        EXPECT_TRUE(rung[i].texts.empty());
    }
    EXPECT_NE(rung[3].type, 0) << "the plain contact's name resolves";
    ASSERT_EQ(rung[0].operands.size(), 2u);
    EXPECT_EQ(rung[0].operands[1], "VW1001");
    EXPECT_EQ(rung[5].symbols[1], "Symbol4");
    EXPECT_EQ(rung[2].symbols[0], wxString::FromUTF8("报警输出"));
    EXPECT_TRUE(rung[1].operands.empty() && rung[4].symbols.empty());
    EXPECT_EQ(rung[0].wireFlags, 7);
    EXPECT_EQ(rung[5].wireFlags, 12);

    // Each kind frames the record of its own kind.
    for (int kind = 0; kind < LADDER_WIDTH_Count; ++kind)
        EXPECT_EQ(LadderSampleRung_KindOf(LadderSampleRung_RecordOfKind(kind)), kind);
    // Six records share four kinds, so this lookup picks one record for a kind. The round trip
    // above therefore starts from the kind and not from the record.
    EXPECT_EQ(LadderSampleRung_RecordOfKind(LADDER_WIDTH_CompContact), 0);
    EXPECT_EQ(LadderSampleRung_RecordOfKind(LADDER_WIDTH_Contact), 3);

    // Odd widths at scale 1.5 all end in a half, which tells truncation from rounding: 131 * 1.5 =
    // 196.5 must give 196. Records 1, 3 and 4 all take the first width, 55, and become 82.
    const int widths[LADDER_WIDTH_Count] = {55, 131, 107, 143};
    LadderSampleRung_SetWidths(rung, widths, 1.5);
    const int expected[] = {196, 82, 160, 82, 82, 214}; // truncated toward zero
    for (int i = 0; i < kSampleRungSize; ++i)
        EXPECT_EQ(rung[i].width, expected[i]) << i;
}

TEST(LadderSampleRung, PlacementOfBothRowsByAddressModeAndScale)
{
    // Each record starts where the one before it ends, and each row starts at 10. At scale 1.25 a
    // width of 50 becomes 62, so the lower row stands at 10, 72 and 134; the lost halves are not
    // made up later.
    const int widths[LADDER_WIDTH_Count] = {50, 120, 100, 140};
    struct Case {
        bool symbols;
        double scale;
        // The symbol row is 16 and the overlap of the rows 6, both times the scale, while the base
        // height of 35 is not scaled. At scale 2 with symbols the height is 35 + 32 = 67 and the
        // second row is at 5 + 67 - 12 = 60.
        int symbolRow, height, secondRowY;
        int x[kSampleRungSize];
    } cases[] = {
        // base 35: height 51 with symbols, second row 5 + 51 - 6.
        {true, 1.0, 16, 51, 50, {10, 130, 180, 10, 60, 110}},
        {false, 1.0, 0, 35, 34, {10, 130, 180, 10, 60, 110}},
        {true, 2.0, 32, 67, 60, {10, 250, 350, 10, 110, 210}},
        {false, 2.0, 0, 35, 28, {10, 250, 350, 10, 110, 210}},
        {true, 1.25, 20, 55, 52, {10, 160, 222, 10, 72, 134}}, // 5 + 55 - 7.5 truncated
    };
    for (const Case& c : cases) {
        SampleRung rung;
        LadderSampleRung_Build(rung, 35);
        LadderSampleRung_SetWidths(rung, widths, c.scale);
        EXPECT_EQ(LadderSampleRung_Place(rung, c.symbols, c.scale), c.symbolRow);
        for (int i = 0; i < kSampleRungSize; ++i) {
            SCOPED_TRACE(testing::Message() << "symbols " << c.symbols << " scale " << c.scale << " record " << i);
            EXPECT_EQ(rung[i].x, c.x[i]);
            EXPECT_EQ(rung[i].y, i < 3 ? 5 : c.secondRowY);
            EXPECT_EQ(rung[i].height, c.height);
            EXPECT_EQ(rung[i].symbolRowHeight, c.symbolRow);
            EXPECT_EQ(rung[i].showSymbol, c.symbols);
            const LadderCellDraw cell = rung[i].ToCell();
            // The offset and the body's height must use up the record's height, with no gap or
            // overhang at the bottom.
            EXPECT_EQ(cell.yOffset + cell.h, rung[i].height) << "the body sits under the symbol row";
            EXPECT_EQ(cell.w, rung[i].width);
        }
    }
}
