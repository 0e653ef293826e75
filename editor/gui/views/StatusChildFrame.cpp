/*
 * Shows status tables as pages of a notebook in a child frame, each page being a panel filled by a
 * grid of 100 rows and four columns. A table and its panel point at each other: SetTable makes the
 * link, and the panel's destructor, the page close and the frame's destructor undo it.
 * AddTablePage is the way in and reuses the page a table already has. OnClosePage is the way out
 * and closes the frame along with its last page.
 */
#include "editor/gui/views/StatusChildFrame.h"

#include <wx/toolbar.h>

#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/doc/BlockPages.h"
#include "support/gui/ToolBarPictures.h"
#include "support/gui/images/ImageBitmaps.h"

namespace {

enum : int {
    StatusCmdStart = 6166,
    StatusCmdStop = 6167,
    StatusNotebookId = 9999,
    kRows = 100,
    kColumns = 4,
    // Counted from zero, so 2 is the third column, "Current Value".
    kCurrentValueColumn = 2,
};

// Widths before DPI scaling, paired by index with the labels below. A new column needs a higher
// kColumns and an entry in both arrays, or its width is 0 and its label null.
const int kStatusColumnWidths[kColumns] = {120, 50, 150, 200};
const char* const kColumnLabels[kColumns] = {"Address", "Format", "Current Value", "New Value"};

} // namespace

wxToolBar* MakeToolBar_StatusMonitor(wxWindow* parent)
{
    auto* bar = new wxToolBar(parent, wxID_ANY, wxPoint(4, 4), parent->FromDIP(wxSize(20, 20)),
                              wxNO_BORDER | wxTB_NODIVIDER | wxTB_FLAT, "toolbar");
    bar->SetToolBitmapSize(wxSize(16, 16));
    bar->AddTool(StatusCmdStart, wxGetTranslation("Start monitor"), ToolBarPicture(myXpm_GetBitmap16(3), *bar),
                 wxGetTranslation("Start monitor of data"));
    bar->AddTool(StatusCmdStop, wxGetTranslation("Stop monitor"), ToolBarPicture(myXpm_GetBitmap16(4), *bar),
                 wxGetTranslation("Stop monitor of data"));
    bar->Realize();
    return bar;
}

// Grid.

CStatusGrid::CStatusGrid(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, wxID_ANY, pos, size, wxRAISED_BORDER | wxWANTS_CHARS, "grid")
{
    // The bar is a child of the grid's corner window and is destroyed with it, so the pointers
    // kept here and in the panel don't own it.
    toolBar_ = MakeToolBar_StatusMonitor(GetGridCornerLabelWindow());
}

// Panel.

CStatusPanel::CStatusPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxNO_BORDER, "panel")
{
    grid_ = new CStatusGrid(this, wxDefaultPosition, GetClientSize());
    grid_->DisableDragRowSize();
    grid_->SetCellHighlightPenWidth(1);
    grid_->SetCellHighlightROPenWidth(1);
    grid_->CreateGrid(0, 0);
    grid_->AppendRows(kRows);
    grid_->AppendCols(kColumns);
    grid_->SetRowLabelSize(FromDIP(60));
    for (int c = 0; c < kColumns; ++c) {
        // The starting width is also the minimum: at 150% scaling Address starts at 180 pixels and
        // the user can widen it but not drag it narrower.
        grid_->SetColSize(c, FromDIP(kStatusColumnWidths[c]));
        grid_->SetColMinimalWidth(c, FromDIP(kStatusColumnWidths[c]));
        grid_->SetColLabelValue(c, kColumnLabels[c]);
    }
    auto* readOnly = new wxGridCellAttr;
    readOnly->SetReadOnly(true);
    // The grid takes over the attribute's reference, so it must not be released here.
    grid_->SetColAttr(kCurrentValueColumn, readOnly);
    toolBar_ = grid_->ToolBar();
    FitGridCornerToTools(grid_, toolBar_);
    // The monitor tools have no action in this view.
    Bind(wxEVT_SIZE, &CStatusPanel::OnSize, this);
    Bind(wxEVT_CHILD_FOCUS, &CStatusPanel::OnChildFocus, this);
}

CStatusPanel::~CStatusPanel()
{
    // The table may have been given to another panel since, and that newer link must survive, so
    // the view is cleared only if it is still this panel.
    if (table_ && table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = nullptr;
    grid_ = nullptr;
}

// Null only detaches the present table. The old link is dropped before the new one is made, so
// passing the same table again leaves it linked.
void CStatusPanel::SetTable(CStatusTable* table)
{
    if (table_ && table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = table;
    if (table_)
        table_->SetView(this);
}

void CStatusPanel::PostClose()
{
    PostViewPageClose(this);
}

void CStatusPanel::OnSize(wxSizeEvent& event)
{
    grid_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    grid_->Refresh();
    event.Skip();
}

void CStatusPanel::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    ActivateViewFrameOf(this, "status");
}

// Frame.

CStatusChildFrame::CStatusChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, "status")
{
    notebook_ = CreateNotebook();
    Bind(wxEVT_MENU, &CStatusChildFrame::OnClosePage, this, BlockPageCloseCommand);
    // Undo, cut, copy and paste do nothing in this view; their items keep their state.
    for (int cmd : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE}) {
        // Neither handler calls Skip, so the event ends here and doesn't travel on to other
        // handlers.
        Bind(wxEVT_MENU, [](wxCommandEvent&) {}, cmd);
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, cmd);
    }
    Bind(wxEVT_SIZE, &CStatusChildFrame::OnSize, this);
}

CStatusChildFrame::~CStatusChildFrame()
{
    if (notebook_)
        for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
            if (auto* panel = dynamic_cast<CStatusPanel*>(notebook_->GetPage(i)))
                panel->SetTable(nullptr);
}

wxAuiNotebook* CStatusChildFrame::CreateNotebook()
{
    return MakeViewPagesNotebook(this, StatusNotebookId);
}

CStatusPanel* CStatusChildFrame::PageOf(const CStatusTable& table) const
{
    if (!notebook_ || !table.GetView())
        return nullptr;
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CStatusPanel*>(notebook_->GetPage(i)))
            if (panel->Table() == &table)
                return panel;
    return nullptr;
}

CStatusPanel* CStatusChildFrame::AddTablePage(CStatusTable& table, bool select)
{
    if (!notebook_)
        notebook_ = MakeViewPagesNotebook(this, wxID_ANY, 17);
    CStatusPanel* panel = PageOf(table);
    if (!panel) {
        panel = new CStatusPanel(notebook_, wxID_ANY);
        notebook_->AddPage(panel, table.GetTitle(), false);
        panel->SetTable(&table);
    }
    // A page found by PageOf is selected too, so a second request for the same table brings its
    // page forward instead of adding another.
    if (select)
        notebook_->SetSelection(static_cast<size_t>(notebook_->GetPageIndex(panel)));
    return panel;
}

CStatusPanel* CStatusChildFrame::GetCurrentPage() const
{
    // wxNOT_FOUND is -1 and would become a huge index in the cast below.
    if (!notebook_ || notebook_->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return dynamic_cast<CStatusPanel*>(notebook_->GetPage(static_cast<size_t>(notebook_->GetSelection())));
}

void CStatusChildFrame::OnClosePage(wxCommandEvent& event)
{
    auto* panel = static_cast<wxWindow*>(event.GetClientData());
    if (!notebook_ || !panel)
        return;
    // The lookup only compares pointers, so a window that is no longer a page is turned away
    // before the dynamic_cast reads it.
    const int index = notebook_->GetPageIndex(panel);
    if (index == wxNOT_FOUND)
        return;
    // The table lets go of the panel before DeletePage destroys it.
    if (auto* page = dynamic_cast<CStatusPanel*>(panel))
        page->SetTable(nullptr);
    notebook_->DeletePage(static_cast<size_t>(index));
    if (notebook_->GetPageCount() == 0)
        Close();
}

void CStatusChildFrame::OnSize(wxSizeEvent& event)
{
    if (notebook_)
        notebook_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}
