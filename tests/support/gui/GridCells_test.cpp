// The cell classes: the picture attribute, the flagged-text renderer and the
// first-key rules of the text editor.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "support/gui/grid/MyBMPGridCellAttr.h"
#include "support/gui/grid/MyGridCellTextEditor.h"
#include "support/gui/grid/TagGridStringRenderer.h"
#include "support/gui/grid/TestGridTable.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/support/gui/Render.h"
#include "tests/support/gui/RecordTable.h"

using gridtest::CountColour;
using gridtest::RenderCell;

namespace {

class CellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "cells", wxPoint(0, 0), wxSize(500, 300));
        // A child of the frame, so destroying the frame in TearDown deletes the grid too, along
        // with what the grid owns.
        grid = new gridtest::Exposed<wxGrid>(frame, wxID_ANY);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
    }
    wxFrame* frame = nullptr;
    gridtest::Exposed<wxGrid>* grid = nullptr;
};

// Makes a bitmap of one flat colour, so that a drawn picture can be recognised by counting pixels
// of that colour.
wxBitmap Solid(const wxColour& c, int w, int h)
{
    wxImage img(w, h);
    img.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(img);
}

} // namespace

TEST_F(CellsTest, PictureShowsOnlyInTrueCells)
{
    // Column 0 is text; column 1 gives bool values.
    TestGridTable* table = new TestGridTable(10, 4, wxArrayString());
    // Passing true gives the table to the grid, which deletes it; the test keeps only a borrowed
    // pointer for setting values.
    grid->SetTable(table, true);
    const wxColour blue(0, 0, 255);
    // SetColAttr takes over the caller's reference to the attribute, so each column gets an object
    // of its own instead of sharing one.
    grid->SetColAttr(1, new MyBMPGridCellAttr(Solid(blue, 8, 8)));
    grid->SetColAttr(3, new MyBMPGridCellAttr(Solid(blue, 8, 8)));
    table->SetValueAsBool(2, 1, true);
    const char* texts[] = {"1", "0", "", "yes", "true", " 1"};
    for (int r = 0; r < 6; ++r)
        table->SetValue(r, 3, texts[r]);

    const wxRect cell(0, 0, 40, 24);
    const wxSize size(40, 24);
    // The picture sits at x = (40 - 8) / 2 - 1 = 15, y = (24 - 8) / 2 = 8.
    auto shown = [&](int row, int col) {
        const wxImage img = RenderCell(grid, row, col, cell, size);
        // The 8 x 8 picture has 64 pixels. The first count finds them all at the expected place;
        // the second, over the whole cell, shows that no blue was drawn anywhere else.
        return CountColour(img, wxRect(15, 8, 8, 8), blue) == 64 &&
               CountColour(img, cell, blue) == 64;
    };
    // Only the exact text "1" counts as true: "yes", "true" and " 1" with its leading space leave
    // the cell without a picture.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(shown(r, 3), r == 0) << "text '" << texts[r] << "'";
    EXPECT_TRUE(shown(2, 1)) << "bool value true";
    EXPECT_FALSE(shown(1, 1)) << "bool value false";

    // Read-only comes with the attribute, as nothing here sets it on the cell.
    // CanEnableCellControl asks about the cell under the cursor, so the cursor is moved there
    // first.
    EXPECT_TRUE(grid->IsReadOnly(0, 3));
    grid->SetGridCursor(0, 3);
    EXPECT_FALSE(grid->CanEnableCellControl());
}

TEST_F(CellsTest, FlaggedTextIsPureRed)
{
    // Cells (0, 0) and (1, 0) hold the same text and only the first is flagged, so a difference in
    // colour can come only from the flag.
    RecordTable* table = new RecordTable(3, 3, 3);
    grid->SetTable(table, true);
    grid->SetDefaultRenderer(new TagGridStringRenderer);
    // Antialiased edges blend with the background; a large bold font leaves enough pixels inside
    // the strokes in the full text colour to count.
    grid->SetDefaultCellFont(wxFont(wxFontInfo(16).Bold()));
    table->SetValue(0, 0, "WWW");
    table->SetValue(1, 0, "WWW");
    table->flagged = {{0, 0}};

    const wxRect cell(0, 0, 90, 30);
    const wxColour red(255, 0, 0);
    // Selection normally changes the text colour, so both states are drawn: the flagged cell must
    // stay red in each, while the plain one follows the grid's colours.
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        EXPECT_GT(CountColour(RenderCell(grid, 0, 0, cell, cell.GetSize(), selected), cell, red), 20);
        const wxImage plain = RenderCell(grid, 1, 0, cell, cell.GetSize(), selected);
        EXPECT_EQ(CountColour(plain, cell, red), 0);
        const wxColour text = selected ? grid->GetSelectionForeground() : grid->GetDefaultCellTextColour();
        EXPECT_GT(CountColour(plain, cell, text), 20);
    }
}

TEST_F(CellsTest, LongTextOverflowsIntoEmptyNeighboursOnly)
{
    // Three columns of 40 pixels are far too narrow for twelve wide letters, so the text has to
    // run past its own cell if it may.
    RecordTable* table = new RecordTable(2, 3, 2);
    grid->SetTable(table, true);
    grid->SetDefaultRenderer(new TagGridStringRenderer);
    grid->SetDefaultCellOverflow(true);
    for (int c = 0; c < 3; ++c)
        grid->SetColSize(c, 40);
    table->SetValue(0, 0, "WWWWWWWWWWWW");
    table->SetValue(0, 1, "");
    table->SetValue(0, 2, "");

    const wxRect first = grid->CellToRect(0, 0);
    const wxRect second = grid->CellToRect(0, 1);
    // The image reaches 60 pixels past the second cell, so text drawn beyond the first cell's
    // rectangle is not cut off by the edge of the bitmap.
    const wxSize size(second.GetRight() + 60, first.GetBottom() + 10);
    const wxColour ink = grid->GetDefaultCellTextColour();
    const wxImage spilled = RenderCell(grid, 0, 0, first, size);
    EXPECT_GT(CountColour(spilled, second, ink), 10) << "drawn on into the empty cell";

    // One character is enough to make the neighbour count as occupied. Only cell (0, 0) is
    // rendered again, so ink found in the second cell would be overflow and not the "-" itself.
    table->SetValue(0, 1, "-");
    const wxImage kept = RenderCell(grid, 0, 0, first, size);
    // The count starts 2 pixels into the second cell, so ink right at the border between the cells
    // is not taken for overflow.
    EXPECT_EQ(CountColour(kept, wxRect(second.x + 2, second.y, second.width - 2, second.height), ink), 0)
        << "a cell with text stops the overflow";
}

// Feeds the editor the key that would open it on a cell holding "abc", with the insertion point at
// a given place, and compares the text that results.
TEST_F(CellsTest, FirstKeyOfTheTextEditor)
{
    struct Case {
        const char* name;
        int key;
        long point;
        const char* after;
    };
    const Case cases[] = {
        {"Backspace after the text removes its last letter", WXK_BACK, 3, "ab"},
        {"Backspace at the start changes nothing", WXK_BACK, 0, "abc"},
        {"Delete at the end changes nothing", WXK_DELETE, 3, "abc"},
        {"Delete inside removes the next letter", WXK_DELETE, 1, "ac"},
        {"a key code above 127 clears the text", 200, 2, ""},
        {"a cursor key (above 127) clears the text", WXK_LEFT, 2, ""},
        {"a letter is inserted at the insertion point", 'x', 1, "axbc"},
        {"a space is inserted too", ' ', 3, "abc "},
    };
    // The editor is reference counted and starts with one reference, held by this test and given
    // back by DecRef at the end. It is used without a grid: its control is made directly in the
    // frame.
    MyGridCellTextEditor* editor = new MyGridCellTextEditor;
    editor->Create(frame, wxID_ANY, new wxEvtHandler);
    wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    ASSERT_TRUE(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from "abc", as the editor and its control are shared;
        // ChangeValue sends no text event. The insertion point is set afterwards, because changing
        // the value moves it.
        text->ChangeValue("abc");
        text->SetInsertionPoint(c.point);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = c.key;
        // Codes from 128 up get no Unicode character, so 200 and WXK_LEFT reach the editor as bare
        // key codes. For 'x' both fields agree, and at point 1 "abc" becomes "axbc".
        key.m_uniChar = c.key < 128 ? c.key : WXK_NONE;
        editor->StartingKey(key);
        EXPECT_EQ(text->GetValue(), c.after);
    }
    // A character that comes without a key code (beyond Latin-1) counts as above 127.
    text->ChangeValue("abc");
    wxKeyEvent cjk(wxEVT_CHAR);
    // WXK_NONE is 0, so a check of the key code alone would not find it above 127; only the
    // Unicode field tells this key apart.
    cjk.m_keyCode = WXK_NONE;
    cjk.m_uniChar = 0x7532;
    editor->StartingKey(cjk);
    EXPECT_EQ(text->GetValue(), "");
    editor->DecRef();
}
