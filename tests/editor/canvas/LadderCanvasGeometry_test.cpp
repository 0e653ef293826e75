// The canvas arithmetic over a real network list: scrollable size, keeping
// cells and rectangles in view, and the regions of the hit test.
#include <gtest/gtest.h>

#include "editor/canvas/LadderCanvasGeometry.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

// Builds real rungs in a CNetworkList, lays them out and checks what the canvas functions read
// from that layout: the scrollable size and what lies under a point. The order matters: rungs are
// filled first, then numbered and given their symbol rows, then laid out, and only then measured.
// The scrolling cases need no rungs, since they work on a CanvasView and a rectangle alone. The
// layout reads its metrics through an installed pointer to a fixture member, so TearDown removes
// the pointer while that member still exists.
class CanvasGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        metrics.showSymbolRows = true;
        InstallLadderLayoutMetrics(&metrics);
    }
    void TearDown() override { InstallLadderLayoutMetrics(nullptr); }

    // A rung of the given rows appended to the list.
    CRung* Add(const std::vector<std::string>& rows)
    {
        auto rung = std::make_unique<CRung>(&networks);
        laddertest::FillRung(*rung, rows);
        CRung* raw = rung.get();
        // The list takes over the rung through release(), and the raw pointer kept above remains
        // usable while the rung is in the list. Positions count from 1, so count + 1 appends.
        EXPECT_TRUE(networks.InsertRungAt(rung.release(), networks.GetRungCount() + 1));
        return raw;
    }

    // Members are destroyed in reverse order, so the networks go before the environment and the
    // metrics they were built with.
    CFixedLadderMetrics metrics;
    laddertest::LadderEnv env;
    CNetworkList networks;
};

} // namespace

TEST(CanvasStatus, Texts)
{
    EXPECT_EQ(LadderStatus_RungText(3), wxString::FromUTF8("程序块3"));
    EXPECT_EQ(LadderStatus_RungText(-1), "");
    // Rows and columns count from 0 and are shown from 1, so {1, 4} reads as row 2, column 5.
    // Negative columns name the areas outside the cells, the same codes the hit test returns as
    // statusColumn; -4 has no text.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, -1}, "标签"}, {{0, -2}, "块注释"}, {{0, -3}, "元件注释表"}, {{0, -4}, ""}, {{1, 4}, "行2 列 5"},
        {{0, 0}, "行1 列 1"}};
    for (const auto& [pos, text] : cases)
        EXPECT_EQ(LadderStatus_PositionText(pos.first, pos.second), wxString::FromUTF8(text)) << text;
}

TEST_F(CanvasGeometry, VirtualSizeTable)
{
    CanvasUnits units;
    // An empty list has no size to report, so the call returns false.
    EXPECT_FALSE(LadderCanvas_VirtualSize(networks, metrics, units));
    struct Case {
        int rungs;
        int columns; // HLINE cells before the coil; wide rungs pass the comment width
    };
    const Case cases[] = {{1, 1}, {3, 2}, {10, 4}, {25, 30}, {7, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rungs) + " rungs, " + std::to_string(c.columns) + " columns");
        // The list is shared by all cases, so the rungs of the previous one must go first.
        networks.Clear();
        std::string row = "K";
        for (int i = 0; i < c.columns; ++i)
            row += " H";
        row += " O";
        for (int i = 0; i < c.rungs; ++i)
            Add({row, "K N"});
        LadderCanvas_LayoutAll(networks, metrics);
        ASSERT_TRUE(LadderCanvas_VirtualSize(networks, metrics, units));
        CRung* last = networks.GetRung(c.rungs - 1);
        const int bottom = last->GetTop() + last->GetHeight();
        int right = 0;
        for (int i = 0; i < c.rungs; ++i)
            right = std::max(right, networks.GetRung(i)->GetRightEdge());
        // Narrow rungs fall back to the comment's right edge: 740 / 50 + 1 = 15 units, or 750
        // pixels. The added unit makes up for the division rounding down.
        EXPECT_EQ(units.x, std::max(right, 700 + 40) / 50 + 1);
        EXPECT_EQ(units.y, bottom / 50 + 3);
        // The space below the last rung is 150 less the remainder of bottom / 50. That remainder
        // runs from 0 to 49, which gives the limits 101 and 150.
        const int below = units.y * 50 - bottom;
        EXPECT_GE(below, 101);
        EXPECT_LE(below, 150);
        EXPECT_GE(units.x * 50, 740);
    }
}

TEST_F(CanvasGeometry, EnsureVisibleCases)
{
    // In order: scroll position x and y, client width and height, and the scroll units. The view
    // covers x from 100 to 499 and y from 200 to 499.
    const CanvasView view{100, 200, 400, 300, 50, 50};
    struct Case {
        ModelRect cell;
        bool moves;
        int x, y;
    };
    // Targets are in scroll units, rounded down: 129 / 50 = 2 and 283 / 50 = 5. When only one axis
    // has to move, the other returns its present position, so y stays 200 / 50 = 4 in the second
    // case.
    const Case cases[] = {
        {{150, 250, 50, 55}, false, 0, 0},  // inside
        {{480, 250, 50, 55}, true, 2, 4},   // to the right: x = 480 + 50 - 400 - 1 = 129
        {{20, 250, 50, 55}, false, 0, 0},   // left of the view: never scrolls left
        {{150, 480, 50, 55}, true, 2, 5},   // below: y = 480 + 55 + 50 - 300 - 2 = 283
        {{150, 100, 50, 55}, true, 2, 2},   // above: y = 100
        {{600, 100, 50, 55}, true, 4, 2},   // right (249) and above (100)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        CanvasUnits to;
        EXPECT_EQ(LadderCanvas_EnsureElementVisible(view, c.cell, to), c.moves);
        // Where nothing moves, the zeros in the table are only fillers and are not compared.
        if (c.moves) {
            EXPECT_EQ(to.x, c.x);
            EXPECT_EQ(to.y, c.y);
        }
    }
    CanvasUnits to;
    CanvasView zero = view;
    // A unit of 0 would be a division by zero. The cell is one that scrolls in the table above, so
    // the false result comes from the unit alone.
    zero.ux = 0;
    EXPECT_FALSE(LadderCanvas_EnsureElementVisible(zero, {480, 250, 50, 55}, to));

    struct RectCase {
        ModelRect rect;
        int firstX, secondX, y;
    };
    // Here -1 means no scrolling in that direction; firstX is the move to the right and secondX
    // the one to the left. Worked out, the right case is 178 / 50 = 3 and the short one below 298
    // / 50 = 5. A rectangle taller than the view is aligned by its top when it lies below, 450 /
    // 50 = 9, and by its bottom when it reaches in from above, 149 / 50 = 2.
    const RectCase rects[] = {
        {{150, 250, 50, 50}, -1, -1, -1},              // inside
        {{480, 250, 50, 50}, (50 + 530 - 402) / 50, -1, -1},
        {{20, 250, 50, 50}, -1, 0, -1},                // left: scrolls to x / ux
        {{150, 450, 50, 100}, -1, -1, (550 + 50 - 302) / 50}, // below, shorter than the view
        {{150, 450, 50, 400}, -1, -1, 450 / 50},       // below, taller than the view
        {{150, 100, 50, 50}, -1, -1, 100 / 50},        // above, shorter
        {{150, 50, 50, 400}, -1, -1, (450 - 300 - 1) / 50}, // above, taller: bottom − ch − 1
        {{150, 200, 50, 600}, -1, -1, -1},             // starts at the view top
        {{150, 100, 50, 501}, -1, -1, -1},             // bottom = view bottom + 1
        {{150, 100, 50, 600}, -1, -1, -1},             // over both ends
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + "," + std::to_string(c.rect.height));
        const CanvasScrolls s = LadderCanvas_EnsureRectVisible(view, c.rect);
        EXPECT_EQ(s.firstX, c.firstX);
        EXPECT_EQ(s.secondX, c.secondX);
        EXPECT_EQ(s.y, c.y);
    }
}

TEST_F(CanvasGeometry, HitTestRegions)
{
    CRung* first = Add({"K H O"});
    CRung* second = Add({"K H D", "K H P", "F F B"});
    // The operands give the first rung something to list in its symbol rows; the assertion on
    // their height below relies on it.
    first->GetElementAt(0, 0)->SetParamText(0, "I0.0");
    first->GetElementAt(0, 2)->SetParamText(0, "Q0.0");
    for (int i = 0; i < networks.GetRungCount(); ++i) {
        networks.GetRung(i)->SetNumber(i + 1);
        // Must come before the layout, which places everything below by the height of these rows.
        networks.GetRung(i)->UpdateSymbolRows(false);
    }
    LadderCanvas_LayoutAll(networks, metrics);
    // With a height of zero these regions would vanish, and the points chosen below would fall
    // into a neighbouring one.
    ASSERT_GT(first->GetSymbolRowsHeight(), 0);
    ASSERT_GT(first->GetTitleText().GetHeight(), 0);

    // Borders of the first rung from top to bottom: t1 ends the title, t2 the body and t3 the
    // symbol rows. The cases step a few pixels to either side of them.
    const int t1 = first->GetTop() + first->GetTitleText().GetHeight();
    const int t2 = t1 + first->GetBodyHeight();
    const int t3 = t2 + first->GetSymbolRowsHeight();
    CElement* contact = first->GetElementAt(0, 0);
    const int cx = contact->GetPosition().GetX() + 5;
    const int rowMiddle = first->GetRow(0)->GetY() + first->GetRow(0)->GetHeight() / 2;
    const int s1 = second->GetTop() + second->GetTitleText().GetHeight();
    CElement* box = second->GetElementAt(0, 2);
    // The pin has its own element in row 1, in the box's column, but a hit there must return the
    // box. Only the status row tells the two places apart.
    CElement* pin = second->GetElementAt(1, 2);
    ASSERT_EQ(pin->GetType(), ElemId::PIN);
    const int pinY = second->GetRow(1)->GetY() + 3;
    const int boxX = box->GetPosition().GetX() + 5;
    const int bottom = second->GetTop() + second->GetHeight();

    struct Case {
        const char* where;
        int x, y;
        int region;
        CRung* rung;
        CElement* element;
        int sRung, sRow, sColumn;
    };
    // Status rungs carry the number set above, from 1, and status rows count from 0. The gap under
    // the symbol rows already belongs to the next rung's comment. Right of a row the rung is still
    // returned though the region is None, while beyond the comment only the status number remains.
    // Below the last rung that is -1 too.
    const Case cases[] = {
        {"head", 10, t1 - 2, CanvasRegion::RungHead, first, nullptr, 1, 0, -1},
        {"comment", 100, t1 - 2, CanvasRegion::Comment, first, nullptr, 1, 0, -2},
        {"beyond the comment", 745, t1 - 2, CanvasRegion::None, nullptr, nullptr, 1, 0, -4},
        {"margin", 10, rowMiddle, CanvasRegion::RungMargin, first, first->GetHeadElement(), 1, 0, -1},
        {"contact", cx, rowMiddle, CanvasRegion::Element, first, contact, 1, 0, 0},
        {"right of the row", first->GetRightEdge() + 5, rowMiddle, CanvasRegion::None, first, nullptr, 1, 0, -4},
        {"symbol margin", 10, t2 + 3, CanvasRegion::RungMargin, first, first->GetHeadElement(), 1, 0, -2},
        {"symbol rows", 100, t3 - 3, CanvasRegion::SymbolRows, first, nullptr, 1, 0, -3},
        {"bottom gap", 100, t3 + 1, CanvasRegion::Comment, second, nullptr, 2, 0, -2},
        {"pin of the box", boxX, pinY, CanvasRegion::Element, second, box, 2, 1, 2},
        {"body of the box", boxX, second->GetRow(2)->GetY() + 3, CanvasRegion::Element, second, box, 2, 2, 2},
        {"second comment", 100, s1 - 2, CanvasRegion::Comment, second, nullptr, 2, 0, -2},
        {"below all", 100, bottom + 10, CanvasRegion::None, nullptr, nullptr, -1, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const CanvasHit hit = LadderCanvas_HitTest(networks, metrics, c.x, c.y);
        EXPECT_EQ(hit.region, c.region);
        EXPECT_EQ(hit.rung, c.rung);
        // Compares addresses, so the hit must be the very element in the list and not an equal
        // one.
        EXPECT_EQ(hit.element, c.element);
        EXPECT_EQ(hit.statusRung, c.sRung);
        EXPECT_EQ(hit.statusRow, c.sRow);
        EXPECT_EQ(hit.statusColumn, c.sColumn);
    }
}
