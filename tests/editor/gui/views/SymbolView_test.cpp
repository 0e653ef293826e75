// The symbol view in a real window: pages of the project's tables, edits
// through the grid, the read-only first table, the menu commands, the
// clipboard read back with xclip, and a table removed under its page.
#include <gtest/gtest.h>

#include <string>

#include "editor/gui/views/SymbolChildFrame.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"

namespace {

// The clipboard as xclip reads it; the event loop keeps going meanwhile, so
// this program can hand over its selection.
std::string ClipboardText()
{
    std::string text;
    guitest::RunPumping("xclip -selection clipboard -o", &text);
    return text;
}

class SymbolView : public ::testing::Test
{
protected:
    SymbolView()
    {
        tables = env.Doc().GetSymbolTables();
        user = tables->GetTable(1);
        user->Symbols().Append("Pump", "Q0.0", "main pump");
        user->Symbols().Append("Fan", "Q0.1", "");
        user->Symbols().Rebuild();
        frame = new CSymbolChildFrame(env.main, wxID_ANY, wxString::FromUTF8("Symbol View 符合表"));
        guitest::Yield(30);
    }
    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(30);
    }

    viewstest::ViewsEnv env;
    CSymbolTables* tables = nullptr;
    CSymbolTable* user = nullptr;
    CSymbolChildFrame* frame = nullptr;
};

TEST_F(SymbolView, PagesEditsAndTheReadOnlyFirstTable)
{
    CSymbolPanel* first = frame->AddTablePage(*tables->GetTable(0), false);
    CSymbolPanel* page = frame->AddTablePage(*user, true);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 2u);
    EXPECT_EQ(frame->GetCurrentPage(), page);
    EXPECT_EQ(user->GetView(), page);
    wxGrid* grid = page->Grid();
    EXPECT_EQ(grid->GetNumberRows(), 12);
    EXPECT_EQ(grid->GetCellValue(0, 2), "Pump");
    EXPECT_EQ(grid->GetColLabelValue(3), wxString::FromUTF8("地址"));

    // Typing into a spare row appends symbols; the grid keeps ten spare rows.
    grid->SetCellValue(5, 2, "Valve");
    EXPECT_EQ(user->Symbols().GetCount(), 6);
    EXPECT_EQ(grid->GetNumberRows(), 16);
    // Insert Row on row 1: before the second symbol.
    grid->SetGridCursor(1, 2);
    Command(6174);
    EXPECT_EQ(user->Symbols().GetCount(), 7);
    EXPECT_EQ(user->Symbols().Get(1)->GetName(), "");
    EXPECT_EQ(user->Symbols().Get(2)->GetName(), "Fan");

    // Copy puts tab-separated text on the clipboard.
    grid->SelectBlock(0, 2, 0, 4);
    Command(wxID_COPY);
    EXPECT_EQ(ClipboardText().substr(0, 19), "Pump\tQ0.0\tmain pump");

    // The first table: no edits, no row commands.
    frame->Notebook()->SetSelection(0);
    EXPECT_EQ(frame->GetCurrentPage(), first);
    const int count = tables->GetTable(0)->Symbols().GetCount();
    EXPECT_TRUE(first->ReadOnly());
    first->Grid()->SetCellValue(count + 1, 2, "Nope");
    first->Grid()->SetGridCursor(0, 2);
    Command(6174);
    Command(wxID_CUT);
    EXPECT_EQ(tables->GetTable(0)->Symbols().GetCount(), count);
    EXPECT_TRUE(first->Grid()->IsReadOnly(0, 2));
}

TEST_F(SymbolView, ARemovedTableLeavesItsPageAtOnce)
{
    CSymbolPanel* page = frame->AddTablePage(*user, true);
    frame->AddTablePage(*tables->GetTable(0), false);
    // The table goes: its page shows nothing of it before the close arrives.
    tables->RemoveTable(user);
    EXPECT_EQ(page->Table(), nullptr);
    EXPECT_EQ(page->Grid()->GetNumberRows(), 0);
    page->Grid()->ForceRefresh();
    guitest::Yield(30);
    wxCommandEvent close(wxEVT_MENU, 6131);
    close.SetClientData(page);
    frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
}

} // namespace
