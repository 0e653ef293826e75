// The "cross" view on real windows: its three pages over the compiled
// project, the message while the table is out of date, go-to from the index,
// label clicks, closing pages, tab clicks, and the printout rendered into PDF
// files read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <regex>

#include <wx/aui/auibook.h>

#include "editor/gui/views/CrossCanvas.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/views/CrossGridText.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GtkPrintToFile.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/PrintPreviewPages.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"

using namespace viewstest;

namespace {

CCrossCanvas* Grid(CCrossChildFrame* frame, int kind)
{
    return frame && frame->GetPage(kind) ? frame->GetPage(kind)->GetGrid() : nullptr;
}

// Dark pixels in the top band of a grid's cell area, where the message goes.
int MessagePixels(CCrossCanvas* grid)
{
    grid->GetGridWindow()->Refresh();
    grid->GetGridWindow()->Update();
    guitest::Yield(30);
    const wxImage img = guitest::Capture(grid->GetGridWindow()).ConvertToImage();
    return editortest::CountDark(img, 0, 0, std::min(img.GetWidth(), 300), 24);
}

void SendGridEvent(CCrossCanvas* grid, wxEventType type, int row, int col)
{
    wxGridEvent event(grid->GetId(), type, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(event);
}

} // namespace

TEST(CrossView, PagesShowTheTableAndTheMessageWhileOutOfDate)
{
    ViewsEnv env;
    CCrossRefTable& table = env.project->Table();
    table.ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "cross");
    CrosswxAuiNotebook* book = frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(book->GetPageText(0), wxString::FromUTF8("交叉索引"));
    EXPECT_EQ(book->GetPageText(1), wxString::FromUTF8("字节使用"));
    EXPECT_EQ(book->GetPageText(2), wxString::FromUTF8("位使用"));
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(table.GetView(), frame);
    // Opening again raises the same frame.
    table.ShowView();
    EXPECT_EQ(env.Host().Cross(), frame);

    // Before the first compile: no rows and the message on all three pages.
    for (int kind = 0; kind < 3; ++kind) {
        book->SetSelection(static_cast<size_t>(kind));
        guitest::Yield(30);
        EXPECT_EQ(Grid(frame, kind)->GetNumberRows(), 0);
        EXPECT_FALSE(Grid(frame, kind)->IsTableValid());
        EXPECT_GT(MessagePixels(Grid(frame, kind)), 30) << kind;
    }
    // An empty project compiles: valid, still no rows, no message.
    ASSERT_EQ(env.project->Compile(), 0);
    for (int kind = 0; kind < 3; ++kind) {
        book->SetSelection(static_cast<size_t>(kind));
        guitest::Yield(30);
        EXPECT_TRUE(Grid(frame, kind)->IsTableValid());
        EXPECT_EQ(MessagePixels(Grid(frame, kind)), 0) << kind;
    }
    // A compiled project fills the pages; the columns as the grids show them.
    env.project->Fill(env.project->Main(), {{"||:M5.3 |=D|:MD7,0 OUT:Q0.0"}});
    env.Doc().SetModified(true);
    ASSERT_EQ(env.project->Compile(), 0);
    CCrossCanvas* index = Grid(frame, CrossPage::Index);
    CCrossCanvas* bytes = Grid(frame, CrossPage::Bytes);
    CCrossCanvas* bits = Grid(frame, CrossPage::Bits);
    ASSERT_EQ(index->GetNumberRows(), 3);
    ASSERT_EQ(index->GetNumberCols(), 4);
    EXPECT_EQ(index->GetColLabelValue(0), wxString::FromUTF8("Element元件"));
    EXPECT_EQ(index->GetCellValue(0, 1), "Main:(OB0)");
    EXPECT_EQ(index->GetCellValue(0, 2), wxString::FromUTF8("块1, 行1,列1"));
    EXPECT_TRUE(index->IsReadOnly(0, 0));
    EXPECT_EQ(index->GetCellTextColour(0, 1), env.style.style->GetColour(COLOR_ID_Block_Cross));
    EXPECT_EQ(index->GetColSize(3), index->FromDIP(300));
    ASSERT_EQ(bytes->GetNumberCols(), 10);
    EXPECT_EQ(bytes->GetColLabelValue(9), "+0");
    // M: MB0 with b at 5 and D at 7..9, MB10 with D at 0; Q: QB0 with b at 0.
    EXPECT_EQ(bytes->GetRowLabelValue(1), "MB0   ");
    EXPECT_EQ(bytes->GetCellValue(1, 9 - 5), "b");
    EXPECT_EQ(bytes->GetCellValue(1, 9 - 7), "D");
    EXPECT_EQ(bytes->GetCellValue(2, 9), "D");
    EXPECT_EQ(bytes->GetCornerLabelValue(), "Byte");
    ASSERT_EQ(bits->GetNumberCols(), 8);
    EXPECT_EQ(bits->GetColLabelValue(0), "+7");
    // Q0.0 with "b" at bit 0, then M5.0 with "b" at bit 3.
    EXPECT_EQ(bits->GetRowLabelValue(0), "Q0.0  ");
    EXPECT_EQ(bits->GetCellValue(0, 7 - 0), "b");
    EXPECT_EQ(bits->GetRowLabelValue(1), "M5.0  ");
    EXPECT_EQ(bits->GetCellValue(1, 7 - 3), "b");
    EXPECT_EQ(bits->GetCellValue(1, 7 - 2), " ");

    // Any change: no rows and the message, until the next compile.
    env.Doc().SetModified(true);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(Grid(frame, kind)->GetNumberRows(), 0);
        EXPECT_FALSE(Grid(frame, kind)->IsTableValid());
    }
    book->SetSelection(0);
    guitest::Yield(30);
    EXPECT_GT(MessagePixels(index), 30);
    ASSERT_EQ(env.project->Compile(), 0);
    EXPECT_EQ(index->GetNumberRows(), 3);
    guitest::SaveScreenshot(guitest::Capture(frame), "cross_view");
}

TEST(CrossView, DoubleClickOnAnIndexRowShowsTheElement)
{
    ViewsEnv env;
    env.project->Fill(env.project->Main(), {{"||:I0.0 OUT:Q0.0"}});
    env.project->Fill(env.project->Sbr(), {{"||:I0.1 OUT:Q0.1"}});
    doctest::RecordingPage sbrPage;
    env.project->Sbr().SetLadderPage(&sbrPage);
    ASSERT_EQ(env.project->Compile(), 0);
    env.project->Table().ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    CCrossCanvas* index = Grid(frame, CrossPage::Index);
    ASSERT_EQ(index->GetNumberRows(), 4);
    ASSERT_EQ(index->GetCellValue(3, 0), "Q0.1");

    struct Case {
        const char* name;
        wxEventType type;
        int row, col;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"cell", wxEVT_GRID_CELL_LEFT_DCLICK, 3, 2, true},
        {"row label", wxEVT_GRID_LABEL_LEFT_DCLICK, 3, -1, true},
        {"column label", wxEVT_GRID_LABEL_LEFT_DCLICK, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Host().Take();
        sbrPage.calls.clear();
        SendGridEvent(index, c.type, c.row, c.col);
        const std::vector<std::string> calls = env.Host().Take();
        if (c.shows) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), "page ld SBR0 select"), calls.end());
            EXPECT_NE(std::find(calls.begin(), calls.end(), "activate ld"), calls.end());
            EXPECT_EQ(sbrPage.calls, std::vector<std::string>{"show element"});
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(sbrPage.calls.empty());
        }
    }
    // A usage cell does nothing special.
    env.Host().Take();
    SendGridEvent(Grid(frame, CrossPage::Bytes), wxEVT_GRID_CELL_LEFT_DCLICK, 0, 0);
    EXPECT_TRUE(env.Host().Take().empty());
    // A stale row (its element deleted since) does nothing.
    env.project->Sbr().GetNetworks()->GetRung(0)->ClearGrid();
    SendGridEvent(index, wxEVT_GRID_CELL_LEFT_DCLICK, 3, 0);
    EXPECT_TRUE(env.Host().Take().empty());
    EXPECT_TRUE(sbrPage.calls.empty());

    // A right click on a column label makes row 0 of that column current,
    // without selecting the column; on a cell it makes that cell current.
    SendGridEvent(index, wxEVT_GRID_CELL_RIGHT_CLICK, 2, 1);
    EXPECT_EQ(index->GetGridCursorRow(), 2);
    EXPECT_EQ(index->GetGridCursorCol(), 1);
    SendGridEvent(index, wxEVT_GRID_LABEL_RIGHT_CLICK, -1, 3);
    EXPECT_EQ(index->GetGridCursorRow(), 0);
    EXPECT_EQ(index->GetGridCursorCol(), 3);
    EXPECT_FALSE(index->IsInSelection(1, 3));
    SendGridEvent(index, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 2);
    EXPECT_EQ(index->GetGridCursorCol(), 2);
    EXPECT_EQ(index->GetGridCursorRow(), 0);
    EXPECT_FALSE(index->IsInSelection(1, 2));
    env.project->Sbr().SetLadderPage(nullptr);
}

TEST(CrossView, TabsAndClosingPages)
{
    ViewsEnv env;
    env.project->Table().ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    CrosswxAuiNotebook* book = frame->GetNotebook();

    // A click on a tab (the tab strip announces it) selects that page; the
    // notebook's own announcement passes and is never refused.
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* w : book->GetChildren())
        if ((tabs = dynamic_cast<wxAuiTabCtrl*>(w)))
            break;
    ASSERT_NE(tabs, nullptr);
    wxAuiNotebookEvent click(wxEVT_AUINOTEBOOK_PAGE_CHANGING, tabs->GetId());
    click.SetSelection(2);
    click.SetOldSelection(0);
    click.SetEventObject(tabs);
    tabs->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(book->GetSelection(), 2);
    EXPECT_TRUE(click.IsAllowed());
    wxAuiNotebookEvent own(wxEVT_AUINOTEBOOK_PAGE_CHANGING, book->GetId());
    own.SetSelection(1);
    own.SetEventObject(book);
    book->GetEventHandler()->ProcessEvent(own);
    EXPECT_TRUE(own.IsAllowed());
    // Page-changed announcements stop at the view's notebook.
    bool reached = false;
    frame->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [&](wxAuiNotebookEvent&) { reached = true; });
    book->SetSelection(0);
    guitest::Yield(20);
    EXPECT_FALSE(reached);

    // 6131 closes one page; the last one closes the frame, which lets go of the table.
    for (int i = 0; i < 3; ++i) {
        wxCommandEvent close(wxEVT_MENU, BlockPageCloseCommand);
        close.SetClientData(frame->GetPage(i));
        frame->GetEventHandler()->ProcessEvent(close);
        guitest::Yield(20);
        if (i < 2) {
            EXPECT_EQ(env.Host().Cross(), frame);
            EXPECT_EQ(book->GetPageCount(), static_cast<size_t>(2 - i));
        }
    }
    EXPECT_EQ(env.Host().Cross(), nullptr);
    EXPECT_EQ(env.project->Table().GetView(), nullptr);

    // The project's close asks the frame to close.
    env.project->Table().ShowView();
    ASSERT_NE(env.Host().Cross(), nullptr);
    env.project->Table().Detach();
    guitest::Yield(20);
    EXPECT_EQ(env.Host().Cross(), nullptr);
}

TEST(CrossView, PrintoutPagesHeadersAndFooters)
{
    ViewsEnv env;
    // 150 index rows on one page's worth and more, a few usage rows.
    std::vector<crosstest::Rows> rungs;
    for (int i = 0; i < 50; ++i)
        rungs.push_back({"||:M" + std::to_string(i % 16) + "." + std::to_string(i % 8) + " |=W|:VW" +
                         std::to_string(2 * i) + ",0 OUT:Q0.0"});
    env.project->Fill(env.project->Main(), rungs);
    ASSERT_EQ(env.project->Compile(), 0);
    env.Doc().SetTitle("demo.devx");
    env.project->Table().ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    testutil::TempDir dir;
    const std::string pdf = dir.file("cross.pdf");

    CCrossPrintout printout(frame->Pages(), "Ladder [demo.devx]");
    const int printed = PrintToPdf(printout, pdf);
    const int r = printout.GetRowsPerPage();
    ASSERT_GE(r, 1);
    const int rows[3] = {Grid(frame, 0)->GetNumberRows(), Grid(frame, 1)->GetNumberRows(),
                         Grid(frame, 2)->GetNumberRows()};
    EXPECT_EQ(rows[0], 150);
    int expected = 0;
    for (int n : rows)
        expected += (n + r - 1) / r;
    EXPECT_EQ(printout.GetPageCount(), expected);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(PdfPages(pdf), expected);

    // Headers per grid and footers numbered on across the grids, in order.
    const std::string text = Text(pdf);
    size_t at = 0;
    int page = 1;
    for (int g = 0; g < 3; ++g) {
        const std::string header = "demo.devx / " + std::string(CrossPage_Title(g).utf8_str());
        for (int p = 0; p < (rows[g] + r - 1) / r; ++p, ++page) {
            const size_t h = text.find(header, at);
            ASSERT_NE(h, std::string::npos) << header << " page " << page;
            const size_t f = text.find("Page: " + std::to_string(page), h);
            ASSERT_NE(f, std::string::npos) << page;
            at = f;
        }
    }

    // Exactly r rows give one page, r + 1 give two with one row on the second.
    CCrossPrintout::CrossPrintOjb* first = printout.FindPage(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rowCount, std::min(r, rows[0]));
    CCrossPrintout::CrossPrintOjb* last = printout.FindPage(expected);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->grid, Grid(frame, 2));
    EXPECT_EQ(printout.FindPage(expected + 1), nullptr);
}

// The preview pages of the table printouts are the printed pages made
// smaller or larger: the cross reference printed through GTK's print dialog
// to a PDF file, and the preview's first page painted at 70, 120 and 200 %
// agree.
TEST(CrossView, PreviewPagesShowWhatPrints)
{
    ViewsEnv env;
    std::vector<crosstest::Rows> rungs;
    for (int i = 0; i < 40; ++i)
        rungs.push_back({"||:M" + std::to_string(i % 16) + "." + std::to_string(i % 8) + " OUT:Q0." +
                         std::to_string(i % 8)});
    env.project->Fill(env.project->Main(), rungs);
    ASSERT_EQ(env.project->Compile(), 0);
    env.Doc().SetTitle("demo.devx");
    env.project->Table().ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    testutil::TempDir dir;
    const std::string pdf = dir.file("cross.pdf");
    const wxPrintData saved = ViewPrintData();
    ViewPrintData().SetPaperId(wxPAPER_A4);
    ViewPrintData().SetOrientation(wxPORTRAIT);
    ASSERT_TRUE(gtkprint::PrintedThroughTheDialog(ViewPrintData(), pdf, [&] {
        wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
        frame->GetEventHandler()->ProcessEvent(print);
    }));
    ViewPrintData() = saved;
    ViewPrintData().SetPaperId(wxPAPER_A4);

    wxCommandEvent preview(wxEVT_MENU, wxID_PREVIEW);
    frame->GetEventHandler()->ProcessEvent(preview);
    wxPreviewFrame* shown = nullptr;
    ASSERT_TRUE(guitest::YieldUntil([&] { return (shown = guitest::ShownPreviewFrame()) != nullptr; }));
    guitest::PreviewCloser closer(shown);
    EXPECT_EQ(guitest::PreviewDiffersFromPrint(shown, pdf, dir.path(), "cross_preview"), std::vector<std::string>{});
}

TEST(CrossView, EmptyAndWidePrintouts)
{
    ViewsEnv env;
    env.Doc().SetTitle("empty.devx");
    env.project->Table().ShowView();
    CCrossChildFrame* frame = env.Host().Cross();
    ASSERT_NE(frame, nullptr);
    testutil::TempDir dir;

    // Nothing compiled: one page with the first header and no rows.
    {
        CCrossPrintout printout(frame->Pages(), "");
        EXPECT_EQ(PrintToPdf(printout, dir.file("empty.pdf")), 1);
        EXPECT_FALSE(printout.PageFailed());
        EXPECT_EQ(PdfPages(dir.file("empty.pdf")), 1);
        const std::string text = Text(dir.file("empty.pdf"));
        EXPECT_NE(text.find("empty.devx / " + std::string(CrossPage_Title(0).utf8_str())), std::string::npos);
        EXPECT_NE(text.find("Page: 1"), std::string::npos);
        // A page that does not exist is a failure, not a cancel.
        EXPECT_FALSE(printout.OnPrintPage(2));
        EXPECT_TRUE(printout.PageFailed());
        EXPECT_EQ(PrintFailureText(true, false), PrintFailureText(false, true));
        EXPECT_EQ(PrintFailureText(false, false), "You canceled printing");
    }

    // A table much wider than the reference width: the last column stays on the paper.
    env.project->Fill(env.project->Main(), {{"||:I0.0 OUT:Q0.0"}});
    ASSERT_EQ(env.project->Compile(), 0);
    CCrossCanvas* index = Grid(frame, CrossPage::Index);
    index->SetColSize(2, 1200);
    CCrossPrintout printout(frame->Pages(), "");
    EXPECT_GE(PrintToPdf(printout, dir.file("wide.pdf")), 1);
    EXPECT_LT(printout.GetPrintScale(), printout.GetPrintableRect().width / 740.0);
    const std::string layout = Text(dir.file("wide.pdf"), true);
    EXPECT_NE(layout.find("OUT"), std::string::npos) << layout;
    EXPECT_NE(layout.find("||"), std::string::npos);
}

TEST(CrossView, PrintedPageDrawsALineBelowEveryRow)
{
    ViewsEnv env;
    std::vector<crosstest::Rows> rungs;
    for (int i = 0; i < 8; ++i)
        rungs.push_back({"||:M" + std::to_string(i) + ".0 OUT:Q0." + std::to_string(i)});
    env.project->Fill(env.project->Main(), rungs);
    ASSERT_EQ(env.project->Compile(), 0);
    env.project->Table().ShowView();
    CCrossCanvas* index = Grid(env.Host().Cross(), CrossPage::Index);
    ASSERT_NE(index, nullptr);
    ASSERT_GE(index->GetNumberRows(), 5);
    // The rows of a page between grey lines: the top line, then one below the
    // title band and one below each of the n rows.
    for (int n : {1, 3, 5}) {
        wxBitmap bitmap(1200, 600, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(GetLadderViewStyle()->GetTextFont());
        index->PrintPage(dc, GetLadderViewStyle(), 0, n);
        dc.SelectObject(wxNullBitmap);
        const wxImage img = bitmap.ConvertToImage();
        std::vector<int> lines;
        for (int y = 0; y < img.GetHeight(); ++y)
            if (img.GetRed(3, y) == 128 && img.GetGreen(3, y) == 128 && img.GetBlue(3, y) == 128)
                lines.push_back(y);
        ASSERT_EQ(lines.size(), static_cast<size_t>(n + 2)) << n;
        EXPECT_EQ(lines.front(), 0);
        // Evenly spaced: one row height apart.
        for (size_t k = 2; k < lines.size(); ++k)
            EXPECT_EQ(lines[k] - lines[k - 1], lines[1] - lines[0]) << n << " line " << k;
    }
}
