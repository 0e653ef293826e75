// Size and field layout of the element properties editor.
#include <gtest/gtest.h>

#include "editor/props/ElementPropLayout.h"
#include "ladder/model/codes/ElemTypes.h"

// Feeds plain numbers to the layout functions and compares the returned sizes and rectangles, so
// no window is needed. The size comes from a wanted width, a minimum width and the operand count;
// the field layout comes from a category, the operand count, a total width and a set of metrics.
TEST(ElementPropLayout, MinimumWidthsAndSize)
{
    EXPECT_EQ(ElementProp_MinWidthDip(ElemId::CONTACT), 90);
    EXPECT_EQ(ElementProp_MinWidthDip(ElemId::CMP_FIRST), 170);
    EXPECT_EQ(ElementProp_MinWidthDip(ElemId::OUT), 130);
    EXPECT_EQ(ElementProp_MinWidthDip(ElemId::CTUD), 170);
    EXPECT_EQ(ElementProp_MinWidthDip(ElemId::FREE), 90);
    // A box with three operands: margin + 4 x (margin + row) + tool strip.
    const ElementPropSize s = ElementProp_Size(140, 170, 3, 5, 24, 16);
    // The larger of wanted and minimum width wins: 140 against 170 gives 170, and 250 against 170
    // stays 250.
    EXPECT_EQ(s.width, 170);
    EXPECT_EQ(s.height, 5 + 4 * (5 + 24) + 16);
    EXPECT_EQ(ElementProp_Size(250, 170, 0, 10, 40, 32).width, 250);
    EXPECT_EQ(ElementProp_Size(250, 170, 0, 10, 40, 32).height, 10 + 50 + 32);
}

TEST(ElementPropLayout, Fields)
{
    ElementPropMetrics m;
    m.rowHeight = 24;
    m.toolStrip = 16;
    m.margin = 5;
    m.titleHeight = 13;
    m.band = 10;
    m.toolBarHeight = 18;
    m.fieldHeight = 22;
    const int w = 200;
    struct Case {
        int category, operands;
        std::vector<ModelRect> fields;
        bool left, placeholder;
        int drawTop;
    };
    // Category 2 stacks its fields 29 apart, row 24 plus margin 5. One field in category 0 spans
    // 200 - 2 x 5 = 190; two share (200 - 3 x 5) / 2 = 92, rounded down, so the second starts at 5
    // + 92 + 5 = 102. With no operands there is still one field, marked as placeholder.
    const Case cases[] = {
        {2, 3, {{25, 39, 150, 22}, {25, 68, 150, 22}, {25, 97, 150, 22}}, true, false, 21},
        {0, 1, {{5, 21, 190, 22}}, false, false, 24 + 10 + 16},
        {1, 1, {{5, 21, 190, 22}}, false, false, 24 + 10 + 16},
        {0, 2, {{5, 21, 92, 22}, {102, 21, 92, 22}}, false, false, 10 + 32},
        {1, 2, {{45, 19, 50, 22}, {105, 19, 50, 22}}, false, false, 22 + 18},
        {1, 0, {{5, 21, 190, 22}}, false, true, 21},
        {0, 0, {{5, 21, 190, 22}}, false, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category * 10 + c.operands);
        const ElementPropFields f = ElementProp_LayoutFields(c.category, c.operands, w, m);
        // Stops the test on a wrong count, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(f.fields.size(), c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(f.fields[i].x, c.fields[i].x);
            EXPECT_EQ(f.fields[i].y, c.fields[i].y);
            EXPECT_EQ(f.fields[i].width, c.fields[i].width);
            EXPECT_EQ(f.fields[i].height, c.fields[i].height);
        }
        EXPECT_EQ(f.leftAligned, c.left);
        EXPECT_EQ(f.placeholder, c.placeholder);
        EXPECT_EQ(f.drawTop, c.drawTop);
    }
}
