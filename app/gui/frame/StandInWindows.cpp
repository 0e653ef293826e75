/*
 * Supplies simple windows for the main frame through one factory object, which ShellWindows
 * returns unless another is installed. A view frame holds a notebook with one page per program
 * block. Page and block point at each other, so a page that goes or changes its block first clears
 * the old block's pointer. Closing a page and sending a password travel as queued menu events,
 * handled after the sender's call has returned. Menu bars and tool bars come from the menu
 * builders, and the bars' Tools menu gets extra items here.
 */
#include "app/gui/frame/StandInWindows.h"

#include <utility>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/gui/menus/StatusLedButton.h"
#include "app/shell/CommandIds.h"
#include "config/controller/gui/AoCalibrationDialog.h"
#include "config/io/gui/AiAdjDialog.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"
#include "tools/gui/IOConfigShell.h"

// The workspace panel.

CWorkspacePanelStandIn::CWorkspacePanelStandIn(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_THEME, "WorkSpaceBar")
{
}

CWorkspacePanelStandIn::~CWorkspacePanelStandIn()
{
    // Nulls the owner's pointer, which must still exist at this point.
    if (m_ownerRef)
        *m_ownerRef = nullptr;
}

void CWorkspacePanelStandIn::OnUpdateTreeCommand(wxUpdateUIEvent& event)
{
    // No tree: its commands do nothing.
    event.Enable(false);
}

// Block pages.

CBlockPageStandIn::CBlockPageStandIn(wxWindow* parent, CProgramBlock& block, bool ladder)
    : wxPanel(parent), m_block(&block), m_ladder(ladder)
{
    // A block has separate places for a ladder page and an STL page. The flag fixed at creation
    // decides which one this page takes, and Detach relies on it to clear the same one.
    if (ladder)
        block.SetLadderPage(this);
    else
        block.SetStlPage(this);
    new wxStaticText(this, wxID_ANY, block.GetShortName(), wxPoint(10, 10));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        // The block let go of the page: the page goes.
        if (auto* book = dynamic_cast<wxNotebook*>(GetParent())) {
            const int i = book->FindPage(this);
            if (i != wxNOT_FOUND) {
                // This deletes the page, and with it the object this handler runs on, so nothing
                // of it may be used afterwards; hence the return at once.
                book->DeletePage(static_cast<size_t>(i));
                return;
            }
        }
        // Reached when the page is not in a notebook, and so has to destroy itself.
        Destroy();
    }, BlockPageCloseCommand);
}

CBlockPageStandIn::~CBlockPageStandIn()
{
    // Without this the block would keep a pointer to a deleted page.
    Detach();
}

void CBlockPageStandIn::Detach()
{
    if (!m_block)
        return;
    // The block's pointer is cleared only if it still names this page. Another page may have
    // registered since, and its entry must survive.
    if (m_ladder && m_block->GetLadderPage() == this)
        m_block->SetLadderPage(nullptr);
    if (!m_ladder && m_block->GetStlPage() == this)
        m_block->SetStlPage(nullptr);
    // Makes a second call do nothing, for instance the one from the destructor.
    m_block = nullptr;
}

void CBlockPageStandIn::SetProgramBlock(CProgramBlock* block)
{
    // With null the page just forgets its block and makes no call on it, so this works even for a
    // block that is being destroyed.
    if (!block) {
        m_block = nullptr;
        return;
    }
    // The old block is released before the new one is taken. Setting the same block again also
    // works: its entry is cleared and then written anew.
    Detach();
    m_block = block;
    if (m_ladder)
        block->SetLadderPage(this);
    else
        block->SetStlPage(this);
}

void CBlockPageStandIn::PostClose()
{
    // The handler deletes the page, so the close is queued rather than run here: a caller inside
    // the page or its block can finish first.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, BlockPageCloseCommand));
}

// View frames.

CViewFrameStandIn::CViewFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                     long style)
    : ChildViewFrame(&parent, wxID_ANY, caption, wxPoint(-1, -1), wxDefaultSize, style, key),
      m_ladder(key == ViewKey::Ladder), m_createdStyle(style)
{
    m_pages = new wxNotebook(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pages, 1, wxEXPAND);
    SetSizer(sizer);
}

CViewFrameStandIn::~CViewFrameStandIn() = default;

CBlockPageStandIn* CViewFrameStandIn::PageOf(const CProgramBlock& block) const
{
    for (size_t i = 0; i < m_pages->GetPageCount(); ++i) {
        // Pages of other kinds give null in the cast and are passed over. Blocks are compared by
        // address, not by name.
        auto* page = dynamic_cast<CBlockPageStandIn*>(m_pages->GetPage(i));
        if (page && page->Block() == &block)
            return page;
    }
    return nullptr;
}

void CViewFrameStandIn::AddBlockPage(CProgramBlock& block, bool select)
{
    CBlockPageStandIn* page = PageOf(block);
    // A block has at most one page in this frame: adding it again creates nothing and can still
    // bring its page to the front.
    if (!page) {
        page = new CBlockPageStandIn(m_pages, block, m_ladder);
        m_pages->AddPage(page, block.GetShortName());
    }
    if (select)
        m_pages->SetSelection(static_cast<size_t>(m_pages->FindPage(page)));
}

CProgramBlock* CViewFrameStandIn::ShownBlock() const
{
    const int i = m_pages->GetSelection();
    if (i == wxNOT_FOUND)
        return nullptr;
    auto* page = dynamic_cast<CBlockPageStandIn*>(m_pages->GetPage(static_cast<size_t>(i)));
    // Null also for a page that has lost its block, so callers must check even when a page is
    // selected.
    return page ? page->Block() : nullptr;
}

void CViewFrameStandIn::DestroyPages()
{
    // Deletes the page windows too; their destructors detach them from the blocks.
    m_pages->DeleteAllPages();
}

// The locked frame.

CLockedFrameStandIn::CLockedFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, const wxString& key)
    : ChildViewFrame(&parent, wxID_ANY, caption, wxPoint(-1, -1), wxDefaultSize, wxDEFAULT_FRAME_STYLE, key)
{
    auto* panel = new wxPanel(this);
    auto* text = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("项目已加锁，请输入密码 The project is locked:"));
    // The process-enter style is what makes the field send the Enter event bound below, so Enter
    // and the OK button do the same.
    m_entry = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    auto* ok = new wxButton(panel, wxID_OK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_entry, 1, wxRIGHT, 5);
    row->Add(ok);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    m_entry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { SendPassword(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendPassword(); });
}

void CLockedFrameStandIn::SendPassword()
{
    auto* event = new wxCommandEvent(wxEVT_MENU, Cmd::ProjectPassword);
    // The integer marks the password as coming from this panel; the text itself travels in the
    // event's string.
    event->SetInt(CmdValue::PasswordFromPanel);
    event->SetString(m_entry->GetValue());
    // Cleared only after the text has been copied into the event, so the typed password does not
    // stay in the field.
    m_entry->Clear();
    // The queue takes ownership of the event. The frame handles it later, after this call has
    // returned.
    wxQueueEvent(GetMDIParentFrame(), event);
}

// The welcome frame.

CWelcomeFrameStandIn::CWelcomeFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, long style)
    : ChildViewFrame(&parent, wxID_ANY, caption, wxPoint(-1, -1), wxDefaultSize, style, "wel")
{
    auto* panel = new wxPanel(this);
    auto* name = new wxStaticText(panel, wxID_ANY, "KavelStudio");
    wxFont font = name->GetFont();
    // Twice the default size: a 9 point font becomes 18.
    font.SetPointSize(font.GetPointSize() * 2);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    name->SetFont(font);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(name, 0, wxALL, 20);
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
}

CWelcomeFrameStandIn::~CWelcomeFrameStandIn()
{
    // The main frame may already be gone when this window is destroyed, hence the check; otherwise
    // it is told to drop its pointer.
    if (CMainFrame* frame = GetMainFrame())
        frame->ClearWelcomeFrame(this);
}

// The system block frame.

CSysBlockFrameStandIn::CSysBlockFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, long style)
    : ChildViewFrame(&parent, wxID_ANY, caption, wxPoint(-1, -1), wxDefaultSize, style, "sysblock")
{
    new wxPanel(this);
}

// The factories.

namespace {

wxMenuBar* MenuBarOf(ShellMenuBar kind)
{
    // Stays null for a value outside the cases, and the code below allows for that.
    wxMenuBar* bar = nullptr;
    switch (kind) {
    case ShellMenuBar::NoDoc: bar = MakeMenuBar_NoDoc(); break;
    case ShellMenuBar::FileMode: bar = MakeMenuBar_FileMode(); break;
    case ShellMenuBar::Ladder:
    // Ladder and other views share the document bar.
    case ShellMenuBar::View: bar = MakeMenuBar_Document(); break;
    case ShellMenuBar::Symbol: bar = MakeMenuBar_Symbol(); break;
    case ShellMenuBar::Frame: bar = MakeMenuBar_Frame(); break;
    case ShellMenuBar::DevCfg: bar = MakeMenuBar_DevCfg(); break;
    }
    // The remote I/O tool and the analogue input and output calibrations are opened from
    // the Tools menu of the frame's bars.
    const int tools = bar ? bar->FindMenu(wxGetTranslation("&Tools")) : wxNOT_FOUND;
    // The menu is looked up by its translated title. A bar without such a menu is returned as
    // built, without the three items.
    if (tools != wxNOT_FOUND) {
        wxMenu* menu = bar->GetMenu(static_cast<size_t>(tools));
        IOConfig_AppendToolsMenuItem(*menu);
        AiAdj_AppendToolsMenuItem(menu);
        AoAdj_AppendToolsMenuItem(menu);
    }
    return bar;
}

// Null selects the built-in factory in ShellWindows. The pointer is not owned.
IShellWindows* g_windows = nullptr;

} // namespace

void CStandInWindows::fillStandardToolBar(wxToolBar& bar)
{
    MakeToolBar_Standard(&bar);
}

void CStandInWindows::fillLadderEditToolBar(wxToolBar& bar)
{
    MakeToolBar_LadderEdit(&bar);
}

wxToolBar* CStandInWindows::makeBuildToolBar(wxFrame& frame)
{
    return MakeToolBar_Build(&frame);
}

wxToolBar* CStandInWindows::makeViewToolBar(wxFrame& frame)
{
    return MakeToolBar_View(&frame);
}

IStatusLed* CStandInWindows::makeStatusLed(wxWindow* parent)
{
    // The parent window owns the button and deletes it, as with the other child windows made here.
    return new CStatusLedButton(parent, wxID_ANY);
}

IWorkspacePanel* CStandInWindows::makeWorkspacePanel(wxWindow* parent)
{
    return new CWorkspacePanelStandIn(parent);
}

wxAuiMDIChildFrame* CStandInWindows::makeViewFrame(wxAuiMDIParentFrame& parent, const wxString& key,
                                                   const wxString& caption, long style)
{
    return new CViewFrameStandIn(parent, key, caption, style);
}

wxAuiMDIChildFrame* CStandInWindows::makeLockedFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                     const wxString& key)
{
    return new CLockedFrameStandIn(parent, caption, key);
}

wxAuiMDIChildFrame* CStandInWindows::makeWelcomeFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                      long style)
{
    return new CWelcomeFrameStandIn(parent, caption, style);
}

wxAuiMDIChildFrame* CStandInWindows::makeSysBlockFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                       long style)
{
    return new CSysBlockFrameStandIn(parent, caption, style);
}

wxMenuBar* CStandInWindows::makeMenuBar(ShellMenuBar kind)
{
    return MenuBarOf(kind);
}

IShellWindows& ShellWindows()
{
    // Created at the first call and kept to the end of the program. The choice is made at each
    // call, so a newly installed factory serves the next request, while windows already made stay
    // as they are.
    static CStandInWindows standIns;
    return g_windows ? *g_windows : standIns;
}

IShellWindows* InstallShellWindows(IShellWindows* windows)
{
    // Stores the new factory and returns the previous one, or null if there was none, so that the
    // caller can put it back.
    return std::exchange(g_windows, windows);
}
