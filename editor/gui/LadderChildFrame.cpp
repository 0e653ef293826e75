/*
 * Hosts the ladder pages of a project in a notebook with one panel per program block, and routes
 * menu commands to the page being shown. Edit commands are queued to the current panel as copies,
 * while undo and the clipboard commands call it directly. Panels borrow their blocks, so the frame
 * detaches them before it destroys a page or the notebook. Find and print need the whole document,
 * which comes from an installed source or, failing that, from the first page whose block has an
 * owner.
 */
#include "editor/gui/LadderChildFrame.h"

#include <utility>

#include <wx/aui/tabmdi.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include "editor/InstallPoints.h"
#include "editor/editing/LadderCommands.h"
#include "editor/gui/LadderFindDialog.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/LadderPrintout.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "support/gui/aui/WorkTabArt.h"
#include "support/host/Host.h"

namespace {

// The function-local static is built at the first call, so a source can be installed at any time,
// even during static initialisation. It is returned by reference so that the installer can replace
// it.
LadderFrameDocumentSource& DocumentSource()
{
    static LadderFrameDocumentSource source;
    return source;
}

constexpr long kNotebookStyle = wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER;

} // namespace

// Notebook.

wxBEGIN_EVENT_TABLE(LadderwxAuiNotebook, wxAuiNotebook)
    EVT_AUINOTEBOOK_PAGE_CHANGING(wxID_ANY, LadderwxAuiNotebook::OnPageChanging)
    EVT_AUINOTEBOOK_TAB_RIGHT_DOWN(wxID_ANY, LadderwxAuiNotebook::OnRightDown)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, LadderwxAuiNotebook::OnPageChanged)
wxEND_EVENT_TABLE()

LadderwxAuiNotebook::LadderwxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
}

// The event's selection is an index within one tab strip, and a split notebook has several strips.
// The index is therefore turned into a window and then into a notebook index: in a second strip
// holding pages 2 and 3, tab 1 is page 3.
void LadderwxAuiNotebook::SelectClickedTab(wxAuiNotebookEvent& event)
{
    auto* tabs = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject());
    wxWindow* page = tabs ? tabs->GetWindowFromIdx(event.GetSelection()) : nullptr;
    const int index = page ? GetPageIndex(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return;
    if (auto* panel = dynamic_cast<CLadderPanel*>(page))
        if (CProgramBlock* block = panel->GetProgramBlock()) {
            CLadderDoc* doc = block->GetOwner() ? block->GetOwner()->GetDocument() : nullptr;
            // An open STL view follows the click and shows the same block. A closed one is not
            // opened.
            if (doc && doc->GetHost().IsViewOpen(ViewKey::Stl))
                doc->GetHost().AddBlockPage(ViewKey::Stl, *block, true);
        }
    // Selecting the page already shown is skipped, so no needless page change is sent.
    if (index != GetSelection())
        SetSelection(static_cast<size_t>(index));
}

void LadderwxAuiNotebook::OnPageChanging(wxAuiNotebookEvent& event)
{
    // SetSelection sends this event too, with the notebook itself as its object. Only events from
    // a tab strip are handled, so selecting a page does not lead back here.
    if (event.GetEventObject() != this)
        SelectClickedTab(event);
    event.Skip();
}

// The clicked tab is selected before the event goes on, so later handlers find the right page
// current.
void LadderwxAuiNotebook::OnRightDown(wxAuiNotebookEvent& event)
{
    if (event.GetEventObject() != this)
        SelectClickedTab(event);
    event.Skip();
}

void LadderwxAuiNotebook::OnPageChanged(wxAuiNotebookEvent&)
{
    // Consumed: the main window's notebook never sees it.
}

// Frame.

wxBEGIN_EVENT_TABLE(CLadderChildFrame, wxAuiMDIChildFrame)
    EVT_SIZE(CLadderChildFrame::OnSize)
    EVT_MENU(LadderCommand::ClosePage, CLadderChildFrame::OnClosePage)
    EVT_MENU(LadderCommand::DeleteAtCursor, CLadderChildFrame::OnEditCommand)
    EVT_MENU(LadderCommand::InsertDialog, CLadderChildFrame::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::WireFirst, LadderCommand::WireLast, CLadderChildFrame::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::QuickFirst, LadderCommand::QuickLast, CLadderChildFrame::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::PickerFirst, LadderCommand::PickerLast, CLadderChildFrame::OnEditCommand)
    EVT_MENU(LadderCommand::PlaceInstruction, CLadderChildFrame::OnEditCommand)
    EVT_MENU(LadderCommand::Print, CLadderChildFrame::OnPrint)
    EVT_MENU(LadderCommand::PrintPreview, CLadderChildFrame::OnPrintPreview)
    EVT_MENU(LadderCommand::Undo, CLadderChildFrame::OnFrameCommand)
    EVT_MENU(LadderCommand::Cut, CLadderChildFrame::OnFrameCommand)
    EVT_MENU(LadderCommand::Copy, CLadderChildFrame::OnFrameCommand)
    EVT_MENU(LadderCommand::Paste, CLadderChildFrame::OnFrameCommand)
    EVT_UPDATE_UI(LadderCommand::Undo, CLadderChildFrame::OnUpdateFrameCommand)
    EVT_UPDATE_UI(LadderCommand::Cut, CLadderChildFrame::OnUpdateFrameCommand)
    EVT_UPDATE_UI(LadderCommand::Copy, CLadderChildFrame::OnUpdateFrameCommand)
    EVT_UPDATE_UI(LadderCommand::Paste, CLadderChildFrame::OnUpdateFrameCommand)
    EVT_MENU(LadderCommand::Find, CLadderChildFrame::OnFind)
    EVT_MENU(LadderCommand::Replace, CLadderChildFrame::OnReplace)
    EVT_MENU(LadderCommand::FindNext, CLadderChildFrame::OnNothing)
    EVT_UPDATE_UI(LadderCommand::Find, CLadderChildFrame::OnUpdateNothing)
    EVT_UPDATE_UI(LadderCommand::Replace, CLadderChildFrame::OnUpdateNothing)
    EVT_UPDATE_UI(LadderCommand::FindNext, CLadderChildFrame::OnUpdateNothing)
wxEND_EVENT_TABLE()

CLadderChildFrame::CLadderChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, ViewKey::Ladder)
{
    // The frame stays hidden while the notebook is built, and appears with it in place.
    Show(false);
    CreateNotebook(false);
    Show(true);
}

CLadderChildFrame::~CLadderChildFrame()
{
    if (findDialog_) {
        // The dialog was given the address of findDialog_. That is withdrawn first, because
        // Destroy may delay the deletion until after this frame is gone.
        findDialog_->SetOwnerSlot(nullptr);
        findDialog_->Destroy();
        findDialog_ = nullptr;
    }
    // The pages let go of their blocks before they go.
    if (notebook_)
        for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
            if (auto* panel = dynamic_cast<CLadderPanel*>(notebook_->GetPage(i)))
                panel->SetProgramBlock(nullptr);
    delete notebook_;
    notebook_ = nullptr;
}

// Returns the source it replaces, so a caller can put that back later. Installing an empty one
// makes Document search the pages again.
LadderFrameDocumentSource InstallLadderFrameDocumentSource(LadderFrameDocumentSource source)
{
    return std::exchange(DocumentSource(), std::move(source));
}

// An installed source has the last word: even a null answer from it is returned without looking at
// the pages. Otherwise the result is null when no page has a block with an owner.
CLadderDoc* CLadderChildFrame::Document() const
{
    if (DocumentSource())
        return DocumentSource()();
    if (notebook_)
        for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
            if (auto* panel = dynamic_cast<CLadderPanel*>(notebook_->GetPage(i)))
                if (CProgramBlock* block = panel->GetProgramBlock(); block && block->GetOwner())
                    return block->GetOwner()->GetDocument();
    return nullptr;
}

void CLadderChildFrame::CreateNotebook(bool tabHeight)
{
    notebook_ = new LadderwxAuiNotebook(this, wxID_ANY, wxDefaultPosition, GetClientSize(), kNotebookStyle);
    // The notebook takes ownership of the art provider, so it is not deleted here.
    notebook_->SetArtProvider(new wxAuiMyWorkTabArt);
    if (tabHeight)
        notebook_->SetTabCtrlHeight(FromDIP(17));
}

// Blocks are matched by address, not by name, so a renamed block still finds its page.
CLadderPanel* CLadderChildFrame::PanelOf(const CProgramBlock& block) const
{
    if (!notebook_)
        return nullptr;
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CLadderPanel*>(notebook_->GetPage(i)); panel && panel->GetProgramBlock() == &block)
            return panel;
    return nullptr;
}

// Keeps one page per block: a block that already has one gets the existing panel back. The
// activate flag matters only in that case, since a new page is added without asking for selection
// and returned at once.
CLadderPanel* CLadderChildFrame::AddBlockPage(CProgramBlock& block, bool activate)
{
    // The notebook is missing after DestroyPages, so the next block added creates a fresh one,
    // this time with a fixed tab height.
    if (!notebook_)
        CreateNotebook(true);
    CLadderPanel* panel = PanelOf(block);
    if (!panel) {
        CLadderDoc* doc = block.GetOwner() ? block.GetOwner()->GetDocument() : nullptr;
        panel = new CLadderPanel(notebook_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxCLIP_CHILDREN | wxBORDER_NONE, doc);
        notebook_->AddPage(panel, block.GetName(), false);
        panel->SetProgramBlock(&block);
        return panel;
    }
    if (activate) {
        const int index = notebook_->GetPageIndex(panel);
        notebook_->SetSelection(static_cast<size_t>(index));
        // The tab text is set again because the block's name may have changed since the page was
        // added.
        notebook_->SetPageText(static_cast<size_t>(index), block.GetName());
    }
    return panel;
}

// Panels must release their blocks while they still exist, hence the loop before the delete. The
// null pointer lets the other methods treat the frame as having no pages.
void CLadderChildFrame::DestroyPages()
{
    if (notebook_)
        for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
            if (auto* panel = dynamic_cast<CLadderPanel*>(notebook_->GetPage(i)))
                panel->SetProgramBlock(nullptr);
    delete notebook_;
    notebook_ = nullptr;
}

// Null covers three cases: no notebook, no selected page, or a page that is not a ladder panel.
CLadderPanel* CLadderChildFrame::GetCurrentPanel() const
{
    if (!notebook_)
        return nullptr;
    const int i = notebook_->GetSelection();
    return i == wxNOT_FOUND ? nullptr : dynamic_cast<CLadderPanel*>(notebook_->GetPage(static_cast<size_t>(i)));
}

CProgramBlock* CLadderChildFrame::ShownBlock() const
{
    CLadderPanel* panel = GetCurrentPanel();
    return panel ? panel->GetProgramBlock() : nullptr;
}

// Handles the two find hints without repainting the frame; every other code causes a full repaint.
void CLadderChildFrame::OnViewHint(int code)
{
    switch (code) {
    case ViewCode::RefreshFind:
        if (findDialog_)
            findDialog_->RedoSearch();
        break;
    case ViewCode::CloseFind:
        // The dialog goes with its hits: none of them survives the project.
        if (findDialog_) {
            // The member is cleared first, so a later ShowFind creates a new dialog and does not
            // revive this one. It is also hidden, because destruction may come later.
            CladderFindReplaceDialog* dialog = findDialog_;
            findDialog_ = nullptr;
            dialog->SetOwnerSlot(nullptr);
            dialog->InvalidateSearch();
            dialog->Hide();
            dialog->Destroy();
        }
        break;
    default: Refresh(true); break;
    }
}

void CLadderChildFrame::OnSize(wxSizeEvent& event)
{
    // A size event can arrive while there is no notebook, before it is created or after
    // DestroyPages.
    if (notebook_) {
        const wxSize client = GetClientSize();
        notebook_->SetSize(0, 0, client.x, client.y);
    }
    event.Skip();
}

void CLadderChildFrame::OnClosePage(wxCommandEvent& event)
{
    // The page is looked up among ours: one already gone is ignored.
    auto* wanted = static_cast<wxWindow*>(event.GetClientData());
    if (!notebook_ || !wanted)
        return;
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (notebook_->GetPage(i) == wanted) {
            // The panel gives up its block before DeletePage destroys the window.
            if (auto* panel = dynamic_cast<CLadderPanel*>(wanted))
                panel->SetProgramBlock(nullptr);
            notebook_->DeletePage(i);
            // The deletion shifts the later pages and leaves the pointer invalid, so the loop must
            // not continue.
            return;
        }
}

void CLadderChildFrame::OnEditCommand(wxCommandEvent& event)
{
    // The event lives only as long as this handler, so a clone is queued. The queue owns the
    // clone, and the panel handles it later from the event loop.
    if (CLadderPanel* panel = GetCurrentPanel())
        wxQueueEvent(panel, event.Clone());
}

// These commands run at once, before the handler returns, unlike those passed on by OnEditCommand.
// Without a current ladder page they do nothing.
void CLadderChildFrame::OnFrameCommand(wxCommandEvent& event)
{
    CLadderPanel* panel = GetCurrentPanel();
    if (!panel)
        return;
    switch (event.GetId()) {
    case LadderCommand::Undo: panel->OnUndo(); break;
    case LadderCommand::Cut: panel->OnCut(); break;
    case LadderCommand::Copy: panel->OnCopy(); break;
    case LadderCommand::Paste: panel->OnPaste(); break;
    default: break;
    }
}

void CLadderChildFrame::OnUpdateFrameCommand(wxUpdateUIEvent& event)
{
    CLadderPanel* panel = GetCurrentPanel();
    // Without a panel the event is left untouched, so the frame itself neither enables nor
    // disables the item.
    if (!panel)
        return;
    switch (event.GetId()) {
    case LadderCommand::Undo: panel->UpdateUndoUI(event); break;
    case LadderCommand::Cut: panel->UpdateCutUI(event); break;
    case LadderCommand::Copy: panel->UpdateCopyUI(event); break;
    case LadderCommand::Paste: panel->UpdatePasteUI(event); break;
    default: break;
    }
}

// At most one dialog exists per frame: a second request switches its page, 0 for find and 1 for
// replace, and brings it to the front.
void CLadderChildFrame::ShowFind(int page)
{
    if (findDialog_) {
        findDialog_->SelectPage(page);
        findDialog_->Show();
        findDialog_->Raise();
        return;
    }
    auto* dialog = new CladderFindReplaceDialog;
    // The document is looked up at each call and not stored, so the dialog follows changes in the
    // frame. The lambda holds this frame, which must outlive its use.
    dialog->SetDocumentSource([this] { return Document(); });
    if (!dialog->Create(this, wxString(), wxString::FromUTF8("Ladder 查找/替换"), page)) {
        // A dialog whose Create failed has no window to destroy, so it is deleted directly.
        // findDialog_ is set only after success and stays null here.
        delete dialog;
        return;
    }
    findDialog_ = dialog;
    dialog->SetOwnerSlot(&findDialog_);
    dialog->Show();
}

void CLadderChildFrame::OnFind(wxCommandEvent&)
{
    ShowFind(0);
}

void CLadderChildFrame::OnReplace(wxCommandEvent&)
{
    ShowFind(1);
}

// A document at demo.pro gives "Ladder [demo.pro]"; without a document the title is empty.
wxString CLadderChildFrame::PrintTitle() const
{
    CLadderDoc* doc = Document();
    return doc ? wxString::Format("Ladder [%s]", doc->GetFilePath()) : wxString();
}

bool CLadderChildFrame::Print(wxPrintDialogData& data, bool prompt)
{
    // The printout lives on the stack, so it and the callback that refers to it are valid only
    // until PrintViewPages returns.
    CLadderPrintout printout(Document(), PrintTitle());
    return PrintViewPages(this, printout, [&] { return printout.PageFailed(); }, data, prompt);
}

void CLadderChildFrame::OnPrint(wxCommandEvent&)
{
    // The dialog data is built from the shared view print settings, and Print receives it by
    // reference.
    wxPrintDialogData data(ViewPrintData());
    Print(data, true);
}

void CLadderChildFrame::PrintPreview()
{
    const wxString title = PrintTitle();
    // A wxWidgets preview uses two printouts, one for the screen and one for printing from the
    // preview, so they must be separate objects. Both are handed over and not deleted here.
    OpenViewPreview(this, new CLadderPrintout(Document(), title), new CLadderPrintout(Document(), title), title);
}

void CLadderChildFrame::OnPrintPreview(wxCommandEvent&)
{
    PrintPreview();
}
