// Rendered rungs: what a cell draws in edit and monitor mode.
#include <gtest/gtest.h>

#include <memory>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

using namespace editortest;

namespace {

// Draws small rungs into memory bitmaps and judges the result by counting pixels of a given colour
// within a cell. A rung is built from text rows by Rung, which also lays it out; a test then draws
// single cells, or the whole rung through DrawAll, and reads the positions to sample from the
// cells themselves. The style in env and the project behind the installed context are shared by
// layout and drawing, so a change to either between the two steps is what several tests are about.
// Positions read before a new layout may no longer fit the picture drawn after it.
class ElementDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.style->Install();
        InstallLadderContext(&project);
        tables.Reset();
        project.tables = &tables;
    }
    // The context points at the member `project`, so it is withdrawn before the fixture's members
    // are destroyed.
    void TearDown() override { InstallLadderContext(nullptr); }

    std::unique_ptr<CRung> Rung(const std::vector<std::string>& rows)
    {
        auto rung = laddertest::MakeRung(rows);
        Lay(*rung);
        return rung;
    }
    // Cells update their widths first, then the columns are laid out, then the rung as a whole.
    // Call it again after changing a cell's type or operand.
    static void Lay(CRung& rung)
    {
        for (int i = 0; i < rung.GetRowCount(); ++i)
            for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j)
                rung.GetElementAt(i, j)->UpdateWidth();
        rung.LayoutColumns(false);
        rung.Layout();
    }
    // Draws every cell of the rung; true when one asked for a relayout.
    bool DrawAll(CRung& rung, Canvas& canvas)
    {
        bool changed = false;
        // Draw stands left of the `||` so that a cell is still drawn after an earlier one has
        // returned true; the other way round, short-circuiting would skip it.
        for (int i = 0; i < rung.GetRowCount(); ++i)
            for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j)
                changed = rung.GetElementAt(i, j)->Draw(canvas.dc, *env.style, false) || changed;
        return changed;
    }

    StyleEnv env;
    laddertest::LadderEnv models;
    laddertest::ProjectWithSymbols project;
    CSymbolTables tables;
};

} // namespace

// A contact whose symbol no longer fits takes its new width in Draw, returns true and leaves the
// bar undrawn. After a new layout the same call returns false and draws it.
TEST_F(ElementDraw, WideSymbolWidensTheColumnBeforeTheContactIsDrawn)
{
    tables.GetTable(1)->Symbols().Append("I0.0", "A_very_long_symbol_for_the_contact", "");
    tables.GetTable(1)->Symbols().Rebuild();
    env.style->showSymbol = false; // the first layout does not know the symbol yet
    auto rung = Rung({"K H O"});
    CElement* contact = rung->GetElementAt(0, 0);
    contact->SetParamText(0, "I0.0");
    env.style->showSymbol = true;
    // Copied before Draw, which changes the width; the first picture is sampled at the old place.
    const int x = contact->GetPosition().GetX(), w = contact->GetPosition().GetWidth();
    const int T = contact->GetPosition().GetBodyTop(), B = contact->GetPosition().GetBoxHeight();
    const int gap = env.style->Metrics().contactGap;

    Canvas first(1200, 300);
    EXPECT_TRUE(contact->Draw(first.dc, *env.style, false));
    EXPECT_GT(contact->GetPosition().GetWidth(), w);
    wxImage img = first.Image();
    // The strip is 5 pixels wide and centred on the contact's left bar. With w = 60 and a gap of 8
    // it starts at x + 30 - 4 - 2 = x + 24 and its middle column is x + 26, half a gap left of the
    // centre.
    EXPECT_EQ(CountDark(img, x + w / 2 - gap / 2 - 2, T + B / 2 - 6, 5, 12), 0) << "a bar was drawn";

    Lay(*rung);
    Canvas second(1200, 300);
    EXPECT_FALSE(contact->Draw(second.dc, *env.style, false));
    img = second.Image();
    // The new layout may have moved the cell, so its position is read again.
    const int x2 = contact->GetPosition().GetX(), w2 = contact->GetPosition().GetWidth();
    const int T2 = contact->GetPosition().GetBodyTop(), B2 = contact->GetPosition().GetBoxHeight();
    EXPECT_GT(CountDark(img, x2 + w2 / 2 - gap / 2 - 2, T2 + B2 / 2 - 6, 5, 12), 0) << "no bar";
    // The symbol's text in the symbol colour above the operand.
    EXPECT_GT(CountPixels(img, x2, T2, w2, B2 / 2 - 8, [](int r, int g, int b) { return b > 200 && r < 200 && g < 200; }),
              0);
    guitest::SaveScreenshot(second.bitmap, "element_wide_symbol");
}

TEST_F(ElementDraw, CallToADeletedSubroutineShowsItsOperandInTheErrorColour)
{
    models.project.subroutines = {0};
    project.subroutines = {0};
    auto rung = Rung({"K H H"});
    CElement* call = rung->GetElementAt(0, 2);
    // Turns the last cell into a call in place, keeping its row and column. The operand is set
    // after Init, and the rung is laid out again for the new content.
    call->Init(ElemId::CALL, call->GetParentRow(), call->GetPosition().column, 0);
    call->SetParamText(0, "0");
    Lay(*rung);
    Canvas before(1200, 300);
    DrawAll(*rung, before);
    const ModelRect r = call->GetParam(0)->GetTextRect();
    ASSERT_FALSE(r.IsEmpty());
    wxImage img = before.Image();
    // A valid number: the constant colour.
    const wxColour constant = env.style->GetColour(COLOR_ID_ConstData);
    // This count wants the exact colour, so glyph edges blended into the background do not add to
    // it. CountRed also accepts blended pixels.
    EXPECT_GT(CountColour(img, r.x, r.y, r.width, r.height, constant), 0);
    EXPECT_EQ(CountRed(img, r.x, r.y, r.width, r.height), 0);

    // Only the project's list changes. The rung is not laid out again, so `r` still bounds the
    // operand in the second picture.
    project.subroutines.clear();
    Canvas after(1200, 300);
    DrawAll(*rung, after);
    img = after.Image();
    EXPECT_GT(CountRed(img, r.x, r.y, r.width, r.height), 0);
    EXPECT_EQ(CountColour(img, r.x, r.y, r.width, r.height, constant), 0);
}

TEST_F(ElementDraw, MissingInstructionIsFramedInEditModeOnly)
{
    models.models.models[8].missingInstructions = {static_cast<uint32_t>(ElemId::OUT)};
    auto rung = Rung({"K H O"});
    CElement* coil = rung->GetElementAt(0, 2);
    const CElementPostion& pos = coil->GetPosition();
    // The frame runs half a cell margin inside the cell. With a margin of 8 and a width of 60, the
    // strip checked below is one pixel high, starts 4 pixels in and is 52 wide.
    const int a = env.style->CellMargin() / 2;
    Canvas edit(1200, 300);
    coil->Draw(edit.dc, *env.style, false);
    wxImage img = edit.Image();
    EXPECT_GT(CountRed(img, pos.GetX() + a, pos.GetY() + a, pos.GetWidth() - 2 * a, 1), 0);

    env.style->monitorMode = true;
    Canvas monitor(1200, 300);
    coil->Draw(monitor.dc, *env.style, false);
    img = monitor.Image();
    EXPECT_EQ(CountRed(img, pos.GetX(), pos.GetY(), pos.GetWidth(), pos.GetHeight()), 0);
    // Back to edit mode before the contact is drawn; in monitor mode a missing frame would prove
    // nothing about the contact.
    env.style->monitorMode = false;

    // The contact of the same rung, which the model has, gets no frame.
    CElement* contact = rung->GetElementAt(0, 0);
    Canvas other(1200, 300);
    contact->Draw(other.dc, *env.style, false);
    img = other.Image();
    EXPECT_EQ(CountRed(img, contact->GetPosition().GetX(), contact->GetPosition().GetY(),
                       contact->GetPosition().GetWidth(), contact->GetPosition().GetHeight()),
              0);
}

TEST_F(ElementDraw, VerticalLinksFollowTheFlags)
{
    auto rung = Rung({"H H. O", "H H. N"});
    CElement* open = rung->GetElementAt(0, 1); // flags 0
    CElement* rail = rung->GetElementAt(1, 0); // flags 3
    // The pixel checks depend on these flags, so a change in how the text rows are parsed stops
    // the test here.
    ASSERT_EQ(open->GetFlags(), 0);
    ASSERT_EQ(rail->GetFlags(), 3);
    Canvas canvas(1200, 300);
    open->Draw(canvas.dc, *env.style, true);
    rail->Draw(canvas.dc, *env.style, true);
    const wxImage img = canvas.Image();
    const int BH = env.style->RowHeight();
    const int ox = open->GetPosition().GetX(), oT = open->GetPosition().GetBodyTop();
    // Two strips along the left edge, above and below the horizontal wire, which is left out. With
    // a row height of 40 and the body at the cell's top, they cover rows 0 to 15 and 24 to 37
    // around the middle at 20.
    EXPECT_EQ(CountDark(img, ox - 1, open->GetPosition().GetY(), 2, BH / 2 - 4), 0);
    EXPECT_EQ(CountDark(img, ox - 1, oT + BH / 2 + 4, 2, BH / 2 - 6), 0);
    const int rx = rail->GetPosition().GetX(), rT = rail->GetPosition().GetBodyTop();
    // The link may lie on either side of the cell's edge, so a dark pixel in one of the two
    // columns is enough.
    for (int y = rail->GetPosition().GetY() + 1; y < rT + BH - 1; y += 3)
        EXPECT_TRUE(IsDark(img, rx, y) || IsDark(img, rx - 1, y)) << y;
}

TEST_F(ElementDraw, EditModeDrawsNoPowerHighlight)
{
    auto rung = Rung({"K H O"});
    CElement* wire = rung->GetElementAt(0, 1);
    const wxColour band = env.style->powerBrush.GetColour();
    auto powerUp = [&] {
        CElementState& st = wire->GetState();
        st.leftPowered = st.rightPowered = st.operandOn = st.bodyPowered = true;
    };
    // Set again before the monitor drawing, because drawing in edit mode clears the power state,
    // as the check of bodyPowered shows.
    powerUp();
    Canvas edit(1200, 300);
    wire->Draw(edit.dc, *env.style, true);
    const CElementPostion& pos = wire->GetPosition();
    wxImage img = edit.Image();
    EXPECT_EQ(CountColour(img, pos.GetX(), pos.GetY(), pos.GetWidth(), pos.GetHeight(), band), 0);
    EXPECT_FALSE(wire->GetState().bodyPowered);

    env.style->monitorMode = true;
    powerUp();
    Canvas monitor(1200, 300);
    wire->Draw(monitor.dc, *env.style, true);
    img = monitor.Image();
    EXPECT_GT(CountColour(img, pos.GetX(), pos.GetY(), pos.GetWidth(), pos.GetHeight(), band), 0);
    env.style->monitorMode = false;
}
