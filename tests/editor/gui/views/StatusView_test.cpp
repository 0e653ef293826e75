// The status chart view in a real window: the form page, its monitor tools,
// pages of the charts in list order, removal and closing, the edit commands
// it swallows and the click that brings it to the front.
#include <gtest/gtest.h>

#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "editor/gui/views/StatusChildFrame.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// The main frame's part: the chart pages go to the one status frame.
class StatusHost : public ITableViewsHost
{
public:
    bool IsLocked() const override { return false; }
    // Ignored, like CloseTableView: the fixture makes the frame itself, and when the last chart
    // goes the frame has to close without the host's help.
    void EnsureTableView(const wxString&) override {}
    void CloseTableView(const wxString&) override {}
    void ShowTablePage(CMemoryTable&, bool) override {}
    void ShowTablePage(CStatusTable& table, bool activate) override
    {
        // The reference turns null by itself once the frame is destroyed, so a page asked for
        // after that is dropped.
        if (frame)
            frame->AddTablePage(table, activate);
    }
    wxWeakRef<CStatusChildFrame> frame;
};

// One status frame inside a real MDI parent, with a chart list that reaches it through the host.
// Reset leaves a single chart, CHT0, which the tests take as table 0.
class StatusView : public ::testing::Test
{
protected:
    StatusView()
    {
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 600));
        main->Show();
        frame = new CStatusChildFrame(main, wxID_ANY, wxString::FromUTF8("Status View 状态表"));
        host.frame = frame;
        charts.Reset();
        guitest::Yield(30);
    }
    ~StatusView() override
    {
        // Loops over a copy of the child list, because each delete takes the window out of the
        // original. The children go at once and before their parent.
        for (wxWindow* w : wxWindowList(main->GetClientWindow()->GetChildren()))
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
        main->Destroy();
        guitest::Yield(30);
    }
    // True when a handler took the event without skipping it. A command event also climbs to the
    // parent windows, so their handlers count too.
    bool Handled(wxWindow* window, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        return window->GetEventHandler()->ProcessEvent(e);
    }

    wxAuiMDIParentFrame* main = nullptr;
    CStatusChildFrame* frame = nullptr;
    StatusHost host;
    // Declared after host, whose address it is given, so that the host outlives it.
    CStatusTables charts{&host};
};

TEST_F(StatusView, PageIsAFormOfAHundredRowsWithTwoIdleMonitorTools)
{
    CStatusPanel* page = frame->AddTablePage(*charts.GetTable(0), true);
    EXPECT_EQ(page->GetName(), "panel");
    // The link runs both ways: the table knows its page, and the page its table.
    EXPECT_EQ(charts.GetTable(0)->GetView(), page);
    wxGrid* grid = page->Grid();
    EXPECT_EQ(grid->GetName(), "grid");
    ASSERT_EQ(grid->GetNumberRows(), 100);
    ASSERT_EQ(grid->GetNumberCols(), 4);
    EXPECT_EQ(grid->GetRowLabelValue(0), "1");
    EXPECT_EQ(grid->GetRowLabelValue(99), "100");
    const char* labels[] = {"Address", "Format", "Current Value", "New Value"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid->GetColLabelValue(c), labels[c]);
        // Just column 2, the current value, refuses input; row 5 serves as a sample.
        EXPECT_EQ(grid->IsReadOnly(5, c), c == 2) << c;
        EXPECT_TRUE(grid->GetCellValue(5, c).empty());
    }
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_EQ(frame->Notebook()->GetPageText(0), "CHT0");

    // Any text is taken and kept; the tools change nothing.
    grid->SetCellValue(0, 0, "not an address");
    grid->SetCellValue(0, 3, "??");
    wxToolBar* tools = page->ToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetName(), "toolbar");
    ASSERT_EQ(tools->GetToolsCount(), 2u);
    EXPECT_EQ(tools->GetToolShortHelp(6166), "Start monitor of data");
    EXPECT_EQ(tools->GetToolShortHelp(6167), "Stop monitor of data");
    // The clicks are sent straight to the toolbar, so no pointer is needed. The typed cells and
    // the empty current value are compared afterwards.
    for (int id : {6166, 6167}) {
        wxCommandEvent click(wxEVT_TOOL, id);
        tools->GetEventHandler()->ProcessEvent(click);
    }
    guitest::Yield(20);
    EXPECT_EQ(grid->GetCellValue(0, 0), "not an address");
    EXPECT_EQ(grid->GetCellValue(0, 3), "??");
    EXPECT_TRUE(grid->GetCellValue(0, 2).empty());

    // Undo, cut, copy and paste are the view's and do nothing.
    for (int id : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE})
        EXPECT_TRUE(Handled(frame, id)) << id;
    EXPECT_EQ(grid->GetCellValue(0, 0), "not an address");
}

TEST_F(StatusView, ChartsOpenInListOrderWithTheAskedOneSelected)
{
    charts.AddTable();
    CStatusTable* third = charts.AddTable();
    // Only the third chart is asked for, yet all three get a page, CHT0 to CHT2 in list order.
    charts.OpenView(third);
    wxAuiNotebook* book = frame->Notebook();
    ASSERT_EQ(book->GetPageCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(book->GetPageText(i), wxString::Format("CHT%d", static_cast<int>(i)));
    EXPECT_EQ(frame->GetCurrentPage(), frame->PageOf(*third));
    // Asked again, the pages are the ones there.
    CStatusPanel* first = frame->PageOf(*charts.GetTable(0));
    charts.OpenView(charts.GetTable(0));
    EXPECT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(frame->GetCurrentPage(), first);
}

TEST_F(StatusView, RemovedChartsLeaveTheirPagesAndTheLastClosesTheView)
{
    CStatusTable* second = charts.AddTable();
    charts.OpenView(second);
    CStatusPanel* page = frame->PageOf(*second);
    ASSERT_NE(page, nullptr);
    page->Grid()->SetCellValue(3, 0, "VW0");
    ASSERT_TRUE(charts.RemoveTable(second));
    // The page loses its table at once but is itself removed later, so this is read before the
    // yield; afterwards the pointer must not be used.
    EXPECT_EQ(page->Table(), nullptr);
    guitest::Yield(50);
    ASSERT_EQ(frame->Notebook()->GetPageCount(), 1u);

    // What was typed goes with the page.
    CStatusTable* again = charts.AddTable();
    CStatusPanel* fresh = frame->AddTablePage(*again, true);
    EXPECT_TRUE(fresh->Grid()->GetCellValue(3, 0).empty());

    // The plain pointer cannot tell that the frame is gone, while the weak reference turns null on
    // destruction.
    wxWeakRef<wxWindow> alive(frame);
    charts.RemoveTable(again);
    charts.RemoveTable(charts.GetTable(0));
    guitest::Yield(80);
    EXPECT_FALSE(alive);
    frame = nullptr;
}

TEST_F(StatusView, ClickIntoAPageBringsTheViewToTheFront)
{
    CStatusPanel* page = frame->AddTablePage(*charts.GetTable(0), true);
    // A second child in front, so that the status view has to become active through the event; the
    // ASSERT confirms that starting point.
    auto* other = new wxAuiMDIChildFrame(main, wxID_ANY, "other", wxDefaultPosition, wxDefaultSize,
                                         wxDEFAULT_FRAME_STYLE, "memory");
    other->Activate();
    guitest::Yield(30);
    ASSERT_EQ(main->GetActiveChild(), other);
    // Made by hand with the grid as the focused child, so the test does not depend on the desktop
    // giving this window the focus.
    wxChildFocusEvent focus(page->Grid());
    page->GetEventHandler()->ProcessEvent(focus);
    guitest::Yield(30);
    EXPECT_EQ(main->GetActiveChild(), frame);
}

} // namespace
