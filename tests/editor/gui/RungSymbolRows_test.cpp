// The symbol rows under a rung and the local symbol grid on real windows.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include "editor/gui/LadderSymbolGridTable.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/InstallPoints.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

using namespace editortest;

namespace {

// Tests how symbols are shown for the operands of a rung and in an editable grid. The fixture
// installs a style and a project with symbol tables as global context, and its helper builds a
// rung whose operand texts are looked up in those tables when the rows are laid out and drawn. The
// grid test needs no project: it puts a table over the symbol hash of a network list and follows
// the row count through edits and deletions.
class SymbolRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.style->Install();
        InstallLadderContext(&project);
        tables.Reset();
        project.tables = &tables;
        // A fixed text height lets the tests state row positions as plain numbers, whatever font
        // is installed.
        guiTextHeight = 16;
    }
    void TearDown() override
    {
        // These globals outlive the fixture, and the context points at its project member, so it
        // must be withdrawn before the members are destroyed. TearDown also runs after a failed
        // ASSERT.
        InstallLadderContext(nullptr);
        guiTextHeight = 0;
        g_showSymbolRows = true;
    }

    // "I0.0", "I0.1" and "Q0.0" as the rung's operand texts.
    std::unique_ptr<CRung> ThreeOperandRung()
    {
        auto rung = laddertest::MakeRung({"K K O"});
        rung->GetElementAt(0, 0)->SetParamText(0, "I0.0");
        rung->GetElementAt(0, 1)->SetParamText(0, "I0.1");
        rung->GetElementAt(0, 2)->SetParamText(0, "Q0.0");
        // The rows are gathered from the operand texts, so this comes after the texts are set and
        // before the layout that places them.
        rung->UpdateSymbolRows(false);
        rung->LayoutColumns(false);
        rung->Layout();
        return rung;
    }

    StyleEnv env;
    laddertest::LadderEnv models;
    laddertest::ProjectWithSymbols project;
    CSymbolTables tables;
};

} // namespace

TEST_F(SymbolRows, HeightAndEmptyRowsForOperandsWithoutSymbol)
{
    auto rung = ThreeOperandRung();
    ASSERT_EQ(rung->GetSymbolNames().size(), 3u);
    // One header line and three operand lines of 19 pixels each, plus 10: 4 * 19 + 10 = 86.
    // Operands without a symbol count as well.
    EXPECT_EQ(rung->GetSymbolRows().GetHeight(), (3 + 1) * (16 + 3) + 10);
    g_showSymbolRows = false;
    EXPECT_EQ(rung->GetSymbolRows().GetHeight(), 0);
    g_showSymbolRows = true;

    // Symbols for the first and the last operand only.
    tables.GetTable(1)->Symbols().Append("I0.0", "Start", "start button");
    tables.GetTable(1)->Symbols().Append("Q0.0", "Motor", "main motor");
    tables.GetTable(1)->Symbols().Rebuild();
    rung->Layout();
    CRungSymbolComment& rows = rung->GetSymbolRows();
    Canvas canvas(800, rung->GetSymbolRows().GetTop() + rows.GetHeight() + 20);
    rows.Draw(canvas.dc, env.style.get(), 0);
    const wxImage img = canvas.Image();
    EXPECT_EQ(rows.symbolWidth, 160);
    EXPECT_EQ(rows.addressWidth, 160);
    // The comment column takes what the two columns of 160 leave of 700, which is 380.
    EXPECT_EQ(rows.commentWidth, 700 - 320);
    const int th = 16, top = rows.GetTop();
    auto rowInk = [&](int i) {
        // The header band takes 16 + 10 = 26 pixels and each row 19, so row 1 starts at top + 45.
        // The sample begins 2 pixels lower and is 12 high, which keeps it off the edges of the
        // row.
        const int y = top + th + 10 + i * (th + 3);
        // Blue pixels are counted besides dark ones because coloured text need not be dark; white
        // has red at 255 and is left out.
        return CountDark(img, 5, y + 2, 300, th - 4) +
               CountPixels(img, 5, y + 2, 150, th - 4, [](int r, int g, int b) { return b > 200 && r < 200; });
    };
    EXPECT_GT(rowInk(0), 0);
    EXPECT_EQ(rowInk(1), 0); // no symbol: the row stays empty
    // The last symbol must stay in its own row and not move up into the empty one.
    EXPECT_GT(rowInk(2), 0);
    // The titles in the header band.
    EXPECT_GT(CountDark(img, 5, top + 6, 60, th), 0);

    // No style: nothing drawn.
    Canvas none(800, 200);
    rows.Draw(none.dc, nullptr, 0);
    EXPECT_EQ(CountDark(none.Image(), 0, 0, 800, 200), 0);
}

TEST(LadderSymbolGrid, ShowsTwoRowsMoreThanSymbols)
{
    StyleEnv env;
    CNetworkList networks;
    networks.SymbolHash().Append("M0.0", "Lamp", "");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "grid");
    wxGrid* grid = new wxGrid(frame, wxID_ANY);
    auto* table = new CLadderSymbolGridTable(&networks);
    // Passing true gives the table to the grid, which deletes it; the pointer is used below only
    // while the grid exists.
    grid->SetTable(table, true);
    LadderSymbolGrid_Setup(grid);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetColLabelValue(0), wxString::FromUTF8("符号"));
    EXPECT_EQ(grid->GetCellValue(0, 1), "M0.0");
    EXPECT_EQ(grid->GetColSize(1), grid->FromDIP(80));
    EXPECT_TRUE(grid->GetCellTextColour(0, 0) == env.style->GetColour(COLOR_ID_Symbols));
    EXPECT_TRUE(grid->GetCellTextColour(0, 2) == env.style->GetColour(COLOR_ID_PouComment));

    // Writes to the last spare row. The count goes from 1 to 3 because the skipped row 1 becomes
    // an entry too, and the text is stored trimmed and in upper case.
    grid->SetCellValue(2, 1, " m0.1 ");
    EXPECT_EQ(table->GetCount(), 3);
    // wxGrid keeps its own row count, so this also shows that the table told the grid about the
    // new rows: 3 entries plus 2.
    EXPECT_EQ(grid->GetNumberRows(), 5);
    EXPECT_EQ(grid->GetCellValue(2, 1), "M0.1");
    // Row 3 is one of the two spare rows behind the 3 entries, so the deletion is refused and
    // nothing changes.
    EXPECT_FALSE(table->DeleteRows(3, 1));
    EXPECT_EQ(grid->GetNumberRows(), 5);
    EXPECT_TRUE(table->DeleteRows(0, 2));
    EXPECT_EQ(grid->GetNumberRows(), 3);
    table->ClearAll();
    // The two spare rows remain even with no entries.
    EXPECT_EQ(grid->GetNumberRows(), 2);
    frame->Destroy();
}
