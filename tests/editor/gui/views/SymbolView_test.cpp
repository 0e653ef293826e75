// The symbol view in a real window: pages of the project's tables, edits
// through the grid, the read-only first table, the menu commands, the
// clipboard read back with xclip, and a table removed under its page.
#include <gtest/gtest.h>

#include <string>

#include <wx/dcmemory.h>
#include <wx/prntbase.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "editor/InstallPoints.h"
#include "editor/gui/views/SymbolChildFrame.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "editor/style/LadderColours.h"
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


TEST_F(SymbolView, PrintoutPrintsEveryTableFromANewPageWithPagesNumberedOn)
{
    CSymbolTable* big = tables->AddTable();
    for (int i = 0; i < 75; ++i)
        big->Symbols().Append(wxString::Format("S%d", i), wxString::Format("VW%d", 2 * i), "");
    big->Symbols().Rebuild();
    env.Doc().SetTitle("demo.devx");
    tables->OpenView(tables->GetTable(0));
    frame->AddTablePage(*tables->GetTable(0), false);
    frame->AddTablePage(*user, false);
    frame->AddTablePage(*big, true);
    const int rows[3] = {frame->PageOf(tables->GetTable(0))->Grid()->GetNumberRows(),
                         frame->PageOf(user)->Grid()->GetNumberRows(), frame->PageOf(big)->Grid()->GetNumberRows()};
    EXPECT_EQ(rows[0], tables->GetTable(0)->Symbols().GetCount() + 10);
    EXPECT_EQ(rows[1], 12);
    EXPECT_EQ(rows[2], 85);

    testutil::TempDir dir;
    const std::string pdf = dir.file("symbols.pdf");
    CSymbolPrintout printout("Ladder [demo.devx]", frame);
    const int printed = viewstest::PrintToPdf(printout, pdf);
    const int r = printout.GetRowsPerPage();
    ASSERT_GE(r, 1);
    int expected = 0;
    for (int n : rows)
        expected += (n + r - 1) / r;
    EXPECT_EQ(printout.GetPageCount(), expected);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(viewstest::PdfPages(pdf), expected);

    // Each table from a new page under its header, the page numbers running on.
    const std::string text = viewstest::Text(pdf);
    size_t at = 0;
    int page = 1;
    for (int t = 0; t < 3; ++t) {
        const std::string header =
            "demo.devx / " + std::string(tables->GetTable(t)->GetTitle().utf8_str());
        for (int p = 0; p < (rows[t] + r - 1) / r; ++p, ++page) {
            const size_t h = text.find(header, at);
            ASSERT_NE(h, std::string::npos) << header << " page " << page;
            const size_t f = text.find("Page: " + std::to_string(page), h);
            ASSERT_NE(f, std::string::npos) << page;
            at = f;
        }
    }
    EXPECT_NE(text.find("S74"), std::string::npos);
    // The big table's pages cut its rows in runs of r, the last shorter.
    int bigFirst = (rows[0] + r - 1) / r + (rows[1] + r - 1) / r + 1;
    for (int start = 0; start < 85; start += r, ++bigFirst) {
        CSymbolPrintout::GridPrintOjb* rec = printout.FindPage(bigFirst);
        ASSERT_NE(rec, nullptr) << bigFirst;
        EXPECT_EQ(rec->grid, frame->PageOf(big)->Grid());
        EXPECT_EQ(rec->firstRow, start);
        EXPECT_EQ(rec->rowCount, std::min(r, 85 - start));
    }
    EXPECT_EQ(printout.FindPage(expected + 1), nullptr);
}

TEST_F(SymbolView, PrintedColumnsWidenForLongTextsAndThePrintEndsAsTheUserChose)
{
    user->Symbols().Get(0)->SetComment(wxString('x', 120));
    user->Symbols().Rebuild();
    CSymbolPanel* page = frame->AddTablePage(*user, true);
    CSymbolGrid* grid = page->Grid();
    grid->ForceRefresh();
    wxBitmap bmp(10, 10);
    wxMemoryDC dc(bmp);
    dc.SetFont(grid->GetDefaultCellFont());
    grid->CalcPrintColumnWidths(dc);
    const std::vector<int>& widths = grid->PrintColumnWidths();
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_EQ(widths[4], dc.GetTextExtent(wxString('x', 120)).x + 15);
    EXPECT_GT(widths[4], grid->GetColSize(4));
    EXPECT_EQ(widths[0], std::max(grid->GetColSize(0), dc.GetTextExtent("Y").x + 15));

    // Cancelling the print dialog says so; a removed page closes the open preview.
    RecordingHost& host = env.project->out;
    host.messages.clear();
    InstallViewPrinter([](wxWindow*, wxPrintout&, wxPrintDialogData&, bool) { return ViewPrintResult::Cancelled; });
    wxPrintDialogData data(ViewPrintData());
    EXPECT_FALSE(frame->Print(data, true));
    InstallViewPrinter(nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "You canceled printing");
}

TEST_F(SymbolView, TabClicksUndoAndDisplayColoursReachEveryPage)
{
    CSymbolPanel* first = frame->AddTablePage(*tables->GetTable(0), false);
    CSymbolPanel* page = frame->AddTablePage(*user, true);
    frame->SetSize(700, 500);
    frame->SendSizeEvent();
    guitest::Yield(50);
    ASSERT_EQ(frame->GetCurrentPage(), page);

    // A click on the first tab selects its page.
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* w : frame->Notebook()->GetChildren())
        if ((tabs = dynamic_cast<wxAuiTabCtrl*>(w)))
            break;
    ASSERT_NE(tabs, nullptr);
    const wxRect tab = tabs->GetPage(0).rect;
    ASSERT_FALSE(tab.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(tabs->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.MouseClick();
    ASSERT_TRUE(guitest::SettleInput(sim));
    EXPECT_EQ(frame->GetCurrentPage(), first);
    frame->Notebook()->SetSelection(1);

    // Undo is taken by the view and changes nothing.
    page->Grid()->SetCellValue(0, 2, "Pump2");
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(undo));
    EXPECT_EQ(user->Symbols().Get(0)->GetName(), "Pump2");

    // A new display colour reaches the name and comment columns of every page.
    CLadderViewStyle& style = *env.style.style;
    const wxColour names(0x12, 0x80, 0x34), comments(0xA0, 0x10, 0xC0);
    ASSERT_NE(style.GetColour(COLOR_ID_Symbols), names);
    ASSERT_NE(style.GetColour(COLOR_ID_PouComment), comments);
    const wxColour address = page->Grid()->GetCellTextColour(0, 3);
    style.SetColour(COLOR_ID_Symbols, names);
    style.SetColour(COLOR_ID_PouComment, comments);
    EXPECT_NE(page->Grid()->GetCellTextColour(0, 2), names);
    tables->NotifyViews(7);
    for (CSymbolPanel* p : {first, page}) {
        EXPECT_EQ(p->Grid()->GetCellTextColour(0, 2), names);
        EXPECT_EQ(p->Grid()->GetCellTextColour(0, 4), comments);
        EXPECT_EQ(p->Grid()->GetCellTextColour(0, 3), address);
    }
    // The pages still show and edit their tables.
    EXPECT_EQ(page->Grid()->GetCellValue(0, 2), "Pump2");
    EXPECT_TRUE(first->Grid()->IsReadOnly(0, 2));
    EXPECT_FALSE(page->Grid()->IsReadOnly(0, 2));
}

TEST_F(SymbolView, PrintedMarksAndThePreviewOfTheOpenPages)
{
    // "Pump" twice (duplicate marks on both), three symbols no rung uses (unused marks).
    user->Symbols().Append("Pump", "Q0.2", "");
    user->Symbols().Rebuild();
    env.Doc().SetTitle("demo.devx");
    CSymbolPanel* page = frame->AddTablePage(*user, true);
    tables->OnChanged(false);
    wxGridTableBase* grid = page->Grid()->GetTable();
    int marks[2] = {0, 0};
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        for (int column = 0; column < 2; ++column)
            marks[column] += grid->GetValue(row, column) == "Y";
    EXPECT_EQ(marks[0], 2);
    EXPECT_EQ(marks[1], 3);

    testutil::TempDir dir;
    const std::string pdf = dir.file("marks.pdf");
    CSymbolPrintout printout("Ladder [demo.devx]", frame);
    ASSERT_EQ(viewstest::PrintToPdf(printout, pdf), 1);
    // The two header pictures and one picture per mark.
    EXPECT_EQ(viewstest::PdfImagesPerPage(pdf), std::vector<int>{2 + marks[0] + marks[1]});

    // The preview shows the same pages; a page that goes takes the preview with it.
    wxCommandEvent preview(wxEVT_MENU, wxID_PREVIEW);
    frame->GetEventHandler()->ProcessEvent(preview);
    guitest::Yield(80);
    wxWeakRef<wxFrame> shown = frame->Preview();
    auto* previewFrame = dynamic_cast<wxPreviewFrame*>(shown.get());
    ASSERT_NE(previewFrame, nullptr);
    EXPECT_TRUE(previewFrame->IsShown());
    wxPrintPreviewBase* shownPreview = nullptr;
    for (wxWindow* w : previewFrame->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(w))
            shownPreview = bar->GetPrintPreview();
    ASSERT_NE(shownPreview, nullptr);
    EXPECT_EQ(shownPreview->GetMaxPage(), 1);
    EXPECT_EQ(shownPreview->GetCurrentPage(), 1);
    // A second page keeps the view open when the first goes.
    frame->AddTablePage(*tables->GetTable(0), false);
    wxCommandEvent close(wxEVT_MENU, 6131);
    close.SetClientData(page);
    frame->GetEventHandler()->ProcessEvent(close);
    guitest::Yield(80);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
    EXPECT_EQ(frame->Preview(), nullptr);
    EXPECT_FALSE(shown);
}

} // namespace
