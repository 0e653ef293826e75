/*
 * Builds the cross view's window, a notebook with three pages over one shared table pointer, and
 * the printout made from those pages' grids. AttachTable stores the table and sets up the pages
 * that are still open; DetachTable clears the table's link back to this frame. The place in pages_
 * is the page's kind, and closing a page leaves a null there, so code walking the array tests each
 * entry. A printout copies the grid pointers when it is constructed and asks them for the table
 * and titles at each pagination.
 */
#include "editor/gui/views/CrossChildFrame.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/dc.h>
#include <wx/printdlg.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/views/CrossCanvas.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/views/CrossGridText.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "support/gui/aui/WorkTabArt.h"
#include "support/host/Host.h"

namespace {
constexpr int CrossNotebookId = 9999;
} // namespace

// Notebook.

wxBEGIN_EVENT_TABLE(CrosswxAuiNotebook, wxAuiNotebook)
    EVT_AUINOTEBOOK_PAGE_CHANGING(wxID_ANY, CrosswxAuiNotebook::OnPageChanging)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, CrosswxAuiNotebook::OnPageChanged)
wxEND_EVENT_TABLE()

CrosswxAuiNotebook::CrosswxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
}

void CrosswxAuiNotebook::OnPageChanging(wxAuiNotebookEvent& event)
{
    SelectClickedViewTab(this, event);
    event.Skip();
}

void CrosswxAuiNotebook::OnPageChanged(wxAuiNotebookEvent&)
{
    // Consumed: the main window's notebook never sees it.
}

// Frame.

wxBEGIN_EVENT_TABLE(CCrossChildFrame, wxAuiMDIChildFrame)
    EVT_SIZE(CCrossChildFrame::OnSize)
    EVT_MENU(BlockPageCloseCommand, CCrossChildFrame::OnClosePage)
    EVT_MENU(wxID_PRINT, CCrossChildFrame::OnPrint)
    EVT_MENU(wxID_PREVIEW, CCrossChildFrame::OnPrintPreview)
wxEND_EVENT_TABLE()

CCrossChildFrame::CCrossChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, ViewKey::Cross)
{
    // The pages exist before the frame is registered, so an AttachTable call that comes after
    // registration finds them to set up.
    CreateNotebook();
    CrossView_Register(this);
}

CCrossChildFrame::~CCrossChildFrame()
{
    // Order matters: the frame leaves the register and the table before its pages go. The notebook
    // is deleted here, not left to the base class, because the pages hold a pointer to this frame
    // and should go while its members still exist.
    CrossView_Unregister(this);
    DetachTable();
    delete notebook_;
    notebook_ = nullptr;
    std::fill(std::begin(pages_), std::end(pages_), nullptr);
}

void CCrossChildFrame::CreateNotebook()
{
    notebook_ = new CrosswxAuiNotebook(this, CrossNotebookId, wxDefaultPosition, GetClientSize(),
                                       wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                           wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER);
    // The notebook takes ownership of the art provider, so it is not deleted here.
    notebook_->SetArtProvider(new wxAuiMyWorkTabArt);
    for (int kind = 0; kind < 3; ++kind) {
        auto* page = new CCrossPanel(notebook_, wxID_ANY);
        page->SetOwner(this);
        notebook_->AddPage(page, CrossPage_Title(kind), kind == 0);
        pages_[kind] = page;
    }
}

void CCrossChildFrame::AttachTable(CCrossRefTable* table)
{
    // Stored before the pages are set up, so a page that asks its owner for the table during setup
    // gets the new one, or null.
    table_ = table;
    // Without a table the pages show nothing rather than a table that goes.
    for (int kind = 0; kind < 3; ++kind)
        if (pages_[kind])
            pages_[kind]->SetupPage(kind);
}

void CCrossChildFrame::DetachTable()
{
    if (!table_)
        return;
    // The link is cleared only if it still points here; another view that has taken the table over
    // keeps its own.
    if (table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = nullptr;
}

void CCrossChildFrame::OnSize(wxSizeEvent& event)
{
    // A size event can come before CreateNotebook has stored the notebook.
    if (notebook_)
        notebook_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}

void CCrossChildFrame::OnClosePage(wxCommandEvent& event)
{
    // The command carries the page window to close as its client data; a null pointer or a window
    // that is not in the notebook is ignored.
    auto* page = static_cast<wxWindow*>(event.GetClientData());
    if (!notebook_ || !page)
        return;
    const int index = notebook_->GetPageIndex(page);
    if (index == wxNOT_FOUND)
        return;
    // The entry is nulled before DeletePage destroys the window, so no dangling pointer remains.
    // Closing the byte page leaves index, null, bit: the other two keep their kinds.
    for (CCrossPanel*& p : pages_)
        if (p == page)
            p = nullptr;
    notebook_->DeletePage(static_cast<size_t>(index));
    // A frame without pages has nothing to show, so closing the last page closes the frame too.
    if (notebook_->GetPageCount() == 0)
        Close();
}

wxString CCrossChildFrame::PrintTitle() const
{
    CLadderDoc* doc = table_ ? table_->GetDocument() : nullptr;
    return doc && doc->IsOpen() ? wxString::Format("Ladder [%s]", doc->GetFilePath()) : wxString();
}

bool CCrossChildFrame::PrintPages(wxPrintDialogData& data, bool prompt)
{
    CCrossPrintout printout(pages_, PrintTitle());
    // The failure flag is passed as a callback so that it is read when asked for, not at its value
    // before printing.
    return PrintViewPages(this, printout, [&] { return printout.PageFailed(); }, data, prompt);
}

void CCrossChildFrame::OnPrint(wxCommandEvent&)
{
    wxPrintDialogData data(ViewPrintData());
    PrintPages(data, true);
}

void CCrossChildFrame::OnPrintPreview(wxCommandEvent&)
{
    const wxString title = PrintTitle();
    // A preview needs two printouts, one to draw on the screen and one to print from the preview
    // window; each keeps its own pagination.
    OpenViewPreview(this, new CCrossPrintout(pages_, title), new CCrossPrintout(pages_, title), title);
}

// Printout.

CCrossPrintout::CCrossPrintout(CCrossPanel* const pages[3], const wxString& title) : CGridPrintout(title)
{
    for (int i = 0; i < 3; ++i)
        grids_[i] = pages[i] ? pages[i]->GetGrid() : nullptr;
}

std::vector<CGridPrintout::PrintedGrid> CCrossPrintout::PrintedGrids()
{
    // The first open grid with a cross table supplies the document for the headers; the cast gives
    // null for a grid without such a table.
    CCrossRefTable* table = nullptr;
    for (CCrossCanvas* grid : grids_)
        if (grid)
            if (auto* t = dynamic_cast<CCrossGridTableBase*>(grid->GetTable()))
                table = table ? table : t->GetCrossTable();
    const wxString docTitle = table && table->GetDocument() ? table->GetDocument()->GetTitle() : wxString();
    std::vector<PrintedGrid> grids;
    // A closed page still gets an entry, with a null grid and an empty header, so the list keeps
    // three places.
    for (CCrossCanvas* grid : grids_)
        grids.push_back({grid, grid ? wxString::Format("%s / %s", docTitle, grid->GetTitle()) : wxString()});
    return grids;
}
