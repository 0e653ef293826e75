/*
 * Shows the instruction lists of program blocks as text, one notebook page per block. AddBlockPage
 * makes a panel and ties it to its block in both directions, and setting the block makes the panel
 * rebuild its text. Because block and page point at each other, a page that goes must first clear
 * the block's pointer, provided that pointer still names it. Closing runs through a queued
 * command: the panel posts it to its parent and it climbs to the frame, which detaches and deletes
 * the page. Clicking a tab also brings the block up in the ladder view if that is open.
 */
#include "editor/gui/views/StlChildFrame.h"

#include <wx/intl.h>
#include <wx/splitter.h>

#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "support/gui/aui/WorkTabArt.h"

namespace {

CStlPanel* PanelOf(wxWindow* page)
{
    return dynamic_cast<CStlPanel*>(page);
}

// Shows the block's page in the ladder view when that view is open.
void ShowBlockInLadderView(CProgramBlock* block)
{
    CLadderDoc* doc = block && block->GetOwner() ? block->GetOwner()->GetDocument() : nullptr;
    if (!doc)
        return;
    ILadderDocHost& host = doc->GetHost();
    if (host.IsViewOpen(ViewKey::Ladder))
        host.AddBlockPage(ViewKey::Ladder, *block, true);
}

} // namespace

// Notebook.

wxBEGIN_EVENT_TABLE(MonwxAuiNotebook, wxAuiNotebook)
    EVT_AUINOTEBOOK_PAGE_CHANGING(wxID_ANY, MonwxAuiNotebook::OnPageChanging)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, MonwxAuiNotebook::OnPageChanged)
wxEND_EVENT_TABLE()

MonwxAuiNotebook::MonwxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
}

// A click arrives from a tab strip, whose index counts that strip's own tabs. With split strips
// this differs from the notebook's index: the first tab of a second strip reports 0 although the
// notebook may hold that page at 3. Going through the page window gives the right index.
// SetSelection raises this event again with the notebook as its source, and the first test keeps
// that round from repeating the work.
void MonwxAuiNotebook::OnPageChanging(wxAuiNotebookEvent& event)
{
    if (event.GetEventObject() != this)
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject()))
            if (wxWindow* page = tabs->GetWindowFromIdx(event.GetSelection())) {
                const int index = GetPageIndex(page);
                if (CStlPanel* panel = PanelOf(page))
                    ShowBlockInLadderView(panel->GetProgramBlock());
                if (index != wxNOT_FOUND && index != GetSelection())
                    SetSelection(static_cast<size_t>(index));
            }
    // The base class still needs the event for its own tab handling.
    event.Skip();
}

void MonwxAuiNotebook::OnPageChanged(wxAuiNotebookEvent&)
{
    // Consumed: the main window's notebook never sees it.
}

// Text.

CStlTextCtrl::CStlTextCtrl(wxWindow* parent)
    : wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxBORDER_NONE,
                 wxDefaultValidator, "text")
{
    // One point larger than the control's own font, so 9 becomes 10. A negative result is brought
    // to -1, the wxWidgets value for a default size.
    int points = GetFont().GetPointSize() + 1;
    if (points < 0)
        points = -1;
    wxFont font(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE));
    SetFont(font);
}

// Panel.

wxBEGIN_EVENT_TABLE(CStlPanel, wxPanel)
    EVT_CHILD_FOCUS(CStlPanel::OnChildFocus)
    EVT_SIZE(CStlPanel::OnSize)
wxEND_EVENT_TABLE()

CStlPanel::CStlPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN, "panel")
{
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize());
    splitter_->SetSashGravity(1.0);
    text_ = new CStlTextCtrl(splitter_);
    spare_ = new wxTextCtrl(splitter_, wxID_ANY, "first text", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "text");
    // Splitting and then unsplitting hides the spare control and leaves the instruction text as
    // the splitter's one visible window.
    splitter_->SplitHorizontally(spare_, text_, 1);
    splitter_->Unsplit(spare_);
    Regenerate();
}

// The block may have been given another page meanwhile, so its pointer is cleared only when it
// still names this one. The child windows are not deleted here; the wxWidgets base destructor does
// that.
CStlPanel::~CStlPanel()
{
    if (block_ && block_->GetStlPage() == this)
        block_->SetStlPage(nullptr);
    block_ = nullptr;
    text_ = nullptr;
    spare_ = nullptr;
}

void CStlPanel::SetProgramBlock(CProgramBlock* block)
{
    block_ = block;
    Regenerate();
}

// Replaces the whole text and ends each line, the last included, with a line break. Without a
// block it returns early, so detaching a page leaves the old text standing; a block without a
// network list gives an empty text.
void CStlPanel::Regenerate()
{
    if (!block_ || !text_)
        return;
    wxArrayString lines;
    if (const CNetworkList* list = block_->GetNetworks())
        lines = list->IlLines();
    text_->Clear();
    wxString all;
    const wxString end = wxGetTranslation("\n");
    for (const wxString& l : lines)
        all << l << end;
    text_->SetValue(all);
}

// Posts the request instead of closing directly, so the panel is not deleted while one of its own
// calls is still running.
void CStlPanel::PostClose()
{
    wxCommandEvent close(wxEVT_MENU, BlockPageCloseCommand);
    close.SetClientData(this);
    if (wxWindow* parent = GetParent())
        wxPostEvent(parent, close);
}

void CStlPanel::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    ActivateViewFrameOf(this, ViewKey::Stl);
}

void CStlPanel::OnSize(wxSizeEvent& event)
{
    if (splitter_) {
        // Both heights must be read before SetSize changes them, as the sash keeps its share of
        // the height: 100 of 400 becomes 800 * 100 / 400 = 200 when the panel grows to 800. An old
        // height of 0 would divide by zero and gives position 0 instead.
        const int oldHeight = splitter_->GetSize().y;
        const int spareHeight = spare_ ? spare_->GetSize().y : 0;
        splitter_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
        splitter_->SetSashPosition(oldHeight == 0 ? 0 : event.GetSize().y * spareHeight / oldHeight);
    }
    event.Skip();
}

// Frame.

wxBEGIN_EVENT_TABLE(CStlChildFrame, wxAuiMDIChildFrame)
    EVT_SIZE(CStlChildFrame::OnSize)
    EVT_MENU(BlockPageCloseCommand, CStlChildFrame::OnClosePage)
    EVT_MENU(wxID_UNDO, CStlChildFrame::OnConsumed)
    EVT_MENU(wxID_CUT, CStlChildFrame::OnConsumed)
    EVT_MENU(wxID_COPY, CStlChildFrame::OnConsumed)
    EVT_MENU(wxID_PASTE, CStlChildFrame::OnConsumed)
    EVT_UPDATE_UI(wxID_UNDO, CStlChildFrame::OnUpdateKeep)
    EVT_UPDATE_UI(wxID_CUT, CStlChildFrame::OnUpdateKeep)
    EVT_UPDATE_UI(wxID_COPY, CStlChildFrame::OnUpdateKeep)
    EVT_UPDATE_UI(wxID_PASTE, CStlChildFrame::OnUpdateKeep)
wxEND_EVENT_TABLE()

CStlChildFrame::CStlChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, ViewKey::Stl)
{
    CreateNotebook();
}

// Pages go first, while the notebook can still list them, so that no block keeps a pointer to a
// deleted page.
CStlChildFrame::~CStlChildFrame()
{
    DestroyPages();
    delete notebook_;
    notebook_ = nullptr;
}

void CStlChildFrame::CreateNotebook()
{
    notebook_ = new MonwxAuiNotebook(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                     wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                         wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER);
    notebook_->SetArtProvider(new wxAuiMyWorkTabArt);
}

CStlPanel* CStlChildFrame::AddBlockPage(CProgramBlock& block, bool select)
{
    if (!notebook_) {
        CreateNotebook();
        notebook_->SetTabCtrlHeight(17);
    }
    auto* page = dynamic_cast<CStlPanel*>(block.GetStlPage());
    // A page that sits in some other notebook is not found here. The block then gets a new page in
    // this one, which is why the cleanup code compares GetStlPage with the page before clearing
    // it.
    const int index = page ? notebook_->GetPageIndex(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        page = new CStlPanel(notebook_, wxID_ANY);
        notebook_->AddPage(page, block.GetName(), false);
        page->SetProgramBlock(&block);
        block.SetStlPage(page);
        return page;
    }
    if (select)
        notebook_->SetSelection(static_cast<size_t>(index));
    return page;
}

CStlPanel* CStlChildFrame::GetCurrentPage() const
{
    if (!notebook_ || notebook_->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return PanelOf(notebook_->GetPage(static_cast<size_t>(notebook_->GetSelection())));
}

CProgramBlock* CStlChildFrame::ShownBlock() const
{
    CStlPanel* page = GetCurrentPage();
    return page ? page->GetProgramBlock() : nullptr;
}

void CStlChildFrame::DestroyPages()
{
    if (!notebook_)
        return;
    // Deleting moves the remaining pages down, so index 0 is the next page until none is left. The
    // block has to be read before the panel lets go of it.
    while (notebook_->GetPageCount() > 0) {
        if (CStlPanel* page = PanelOf(notebook_->GetPage(0))) {
            if (CProgramBlock* block = page->GetProgramBlock())
                if (block->GetStlPage() == page)
                    block->SetStlPage(nullptr);
            page->SetProgramBlock(nullptr);
        }
        notebook_->DeletePage(0);
    }
}

void CStlChildFrame::OnSize(wxSizeEvent& event)
{
    if (notebook_)
        notebook_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}

void CStlChildFrame::OnClosePage(wxCommandEvent& event)
{
    auto* page = static_cast<wxWindow*>(event.GetClientData());
    if (!notebook_ || !page)
        return;
    // The pointer came through the event queue, so it is looked up before it is used. A second
    // queued close for the same page finds no index and ends here.
    const int index = notebook_->GetPageIndex(page);
    if (index == wxNOT_FOUND)
        return;
    if (CStlPanel* panel = PanelOf(page)) {
        if (CProgramBlock* block = panel->GetProgramBlock())
            if (block->GetStlPage() == panel)
                block->SetStlPage(nullptr);
        panel->SetProgramBlock(nullptr);
    }
    notebook_->DeletePage(static_cast<size_t>(index));
    // A frame without pages does not stay open.
    if (notebook_->GetPageCount() == 0)
        Close();
}

// Undo, cut, copy and paste end here: the event is not skipped, so no window further up acts on
// it, and the text stays as it is.
void CStlChildFrame::OnConsumed(wxCommandEvent&)
{
    GetCurrentPage();
}

// Taking the event without setting a state leaves the menu and toolbar items as they were.
void CStlChildFrame::OnUpdateKeep(wxUpdateUIEvent&) {}
