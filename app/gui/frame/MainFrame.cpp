/*
 * Builds the application's main window out of docked tool bars, an output pane, a workspace tree
 * and a notebook of view frames, and ties one project document to them. A project is opened by
 * emptying or creating the document, loading the file into it and then letting OnDocChanged bring
 * status bar, tree and views up to date. View requests look up a child frame by its key, which is
 * its window name, and cast it to the page interface they need, so an absent view is either opened
 * first or ignored. Events from other threads reach the frame through a locked poster.
 */
#include "app/gui/frame/MainFrame.h"

#include <mutex>
#include <utility>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/numdlg.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrameHost.h"
#include "app/gui/frame/MainLogTarget.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/SdToolCommands.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/frame/MainFrameOnline.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/gui/frame/UpdateCommand.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRules.h"
#include "app/shell/ConfigDocAccess.h"
#include "app/shell/ShellGlobals.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/CommandSet.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/StatusScan.h"
#include "comm/link/VirtualPlc.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/views/MemorySetDlg.h"
#include "editor/monitor/LadderDebugThread.h"
#include "editor/style/EditorShellValues.h"
#include "editor/views/CrossRefTable.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "support/InstallPoints.h"
#include "support/gui/ClipboardOffers.h"
#include "support/gui/DisplayArea.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/gui/OpenFileDialogs.h"
#include "support/platform/UserLaunch.h"
#include "support/resources/ImageSets.h"
#include "tools/gui/IOConfigFrame.h"

namespace {

// The constructor sets this and the destructor clears it, so the free getters below return null
// outside the frame's lifetime.
CMainFrame* g_mainFrame = nullptr;
// Null means that the real dialogs are used. The pointer is borrowed: nothing here deletes it.
IShellDialogs* g_shellDialogs = nullptr;

// The command events of the link, the status scan and the monitor, queued to
// the main frame from any thread. The sink outlives the frame; it drops what
// arrives while there is none.
class MainWindowPoster : public IMainWindowEvents
{
public:
    void Post(int id, int value) override
    {
        // The lock is held until the event is queued. Otherwise the frame could be destroyed
        // between the test of the target and its use on another thread.
        std::lock_guard<std::mutex> lock(m_mx);
        if (!m_target)
            return;
        // wxQueueEvent takes ownership of the event, so it is created with new and not deleted
        // here. As a wxEVT_MENU event it reaches the frame's handlers just as a menu command with
        // that id does.
        auto* event = new wxCommandEvent(wxEVT_MENU, id);
        event->SetInt(value);
        wxQueueEvent(m_target, event);
    }
    void SetTarget(wxEvtHandler* target)
    {
        // Once this returns, no other thread is still queueing to the previous target, so after
        // SetTarget(nullptr) that target may be destroyed.
        std::lock_guard<std::mutex> lock(m_mx);
        m_target = target;
    }

private:
    std::mutex m_mx;
    wxEvtHandler* m_target = nullptr;
};

MainWindowPoster& Poster()
{
    // A function static is built on first use, and C++ guarantees that this happens once even when
    // several threads ask together.
    static MainWindowPoster poster;
    return poster;
}

// Keys, captions and page images of the views.
struct ViewRow {
    // The key doubles as the window name that FindChildView compares, while the caption holds
    // UTF-8 text and must go through wxString::FromUTF8 before it is shown.
    const char* key;
    const char* caption;
    int image;
    ShellMenuBar menu;
};
const ViewRow kCross {"cross", "Cross Referece索引参考", 102, ShellMenuBar::View};
const ViewRow kLadder {"ld", "Ladder View 梯形图", 103, ShellMenuBar::Ladder};
const ViewRow kMemory {"memory", "Memory View 内存表", 104, ShellMenuBar::View};
const ViewRow kStatus {"status", "Status View 状态表", 105, ShellMenuBar::View};
const ViewRow kStl {"stlv", "STL View 指令表", 106, ShellMenuBar::View};
const ViewRow kSymbol {"symbol", "Symbol View 符合表", 107, ShellMenuBar::Symbol};
// RowOf searches this list, so a new row must be added here as well, or OpenView(key) will not
// find it.
const ViewRow* const kViews[] = {&kCross, &kLadder, &kMemory, &kStatus, &kStl, &kSymbol};

// The notebook page picture of a child frame.
void SetPageImage(wxAuiMDIParentFrame& parent, wxAuiMDIChildFrame* child, const wxBitmap& picture)
{
    // Without a usable picture the child keeps the icon it has.
    if (!picture.IsOk())
        return;
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    child->SetIcon(icon);
    // The child's own icon takes the system size only; the tab shows the 16 x 16 picture.
    if (wxAuiNotebook* book = parent.GetNotebook()) {
        // A child that has no page in the notebook gives wxNOT_FOUND and gets only its frame icon.
        const int i = book->GetPageIndex(child);
        if (i != wxNOT_FOUND)
            book->SetPageBitmap(static_cast<size_t>(i), picture);
    }
}

// Returns null for a key outside the table. The system block view is such a case, and
// OpenView(key) handles it separately.
const ViewRow* RowOf(const wxString& key)
{
    for (const ViewRow* row : kViews)
        if (key == row->key)
            return row;
    return nullptr;
}

// Pane names.
const char* const kPaneOutput = "OUT";
// The frame's least size in device-independent pixels and the room a tool
// bar pane takes beside its tools (gripper and border).
constexpr int kLeastWidth = 800;
constexpr int kLeastHeight = 600;
constexpr int kToolBarPaneFrame = 16;
const char* const kPaneWorkspace = "BROW";
// This must equal the window name of the welcome frame, or OnDocChanged will not find that page to
// close it.
const char* const kWelcomeKey = "wel";

} // namespace

// Entries are tried from top to bottom, so where two id ranges overlap the earlier handler gets
// the event first, and the later one only if that handler skips it. Handlers added with Bind in
// the constructor are tried before this table.
wxBEGIN_EVENT_TABLE(CMainFrame, wxAuiMDIParentFrame)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_IDLE(CMainFrame::OnIdle)
    EVT_MENU(Cmd::Open, CMainFrame::OnFileOpen)
    EVT_MENU_RANGE(Cmd::RecentFirst, Cmd::RecentLast, CMainFrame::OnRecentFile)
    EVT_MENU(Cmd::Exit, CMainFrame::OnExit)
    EVT_MENU(Cmd::New, CMainFrame::OnNewProject)
    EVT_MENU(Cmd::Close, CMainFrame::OnCloseProject)
    EVT_MENU(Cmd::Save, CMainFrame::OnFileSave)
    EVT_MENU(Cmd::SaveAs, CMainFrame::OnFileSaveAs)
    EVT_MENU(Cmd::ProjectProperties, CMainFrame::OnProjectProperties)
    EVT_MENU(Cmd::ProjectPassword, CMainFrame::OnFilePassword)
    EVT_MENU(Cmd::DeviceConfig, CMainFrame::OnDeviceConfig)
    EVT_MENU(Cmd::CompileBlock, CMainFrame::OnCompileBlock)
    EVT_MENU(Cmd::CompileProject, CMainFrame::OnCompileProject)
    EVT_MENU(Cmd::RamResource, CMainFrame::OnRamResource)
    EVT_MENU(Cmd::WorkspacePane, CMainFrame::OnPaneToggle)
    EVT_MENU(Cmd::OutputPane, CMainFrame::OnPaneToggle)
    EVT_MENU_RANGE(Cmd::ViewSymbol, Cmd::ViewIoConfig, CMainFrame::OnViewToggle)
    EVT_MENU(Cmd::DeleteComments, CMainFrame::OnDeleteComments)
    EVT_MENU(Cmd::PrintSetup, CMainFrame::OnPrintSetup)
    EVT_MENU(Cmd::DisplayOptions, CMainFrame::OnLadderOptions)
    EVT_MENU(Cmd::ControllerType, CMainFrame::OnControllerType)
    EVT_MENU(Cmd::LinkState, CMainFrame::OnLinkState)
    EVT_MENU(Cmd::CommentTable, CMainFrame::OnShowToggle)
    EVT_MENU(Cmd::BlockTitle, CMainFrame::OnShowToggle)
    EVT_MENU(Cmd::PlcStatus, CMainFrame::OnPlcStatus)
    EVT_MENU_RANGE(Cmd::TreeFirst, Cmd::TreeLast, CMainFrame::OnTreeCommand)
    EVT_UPDATE_UI_RANGE(Cmd::ControllerType, Cmd::TreeLast, CMainFrame::OnUpdateTreeCommand)
    EVT_MENU(Cmd::SysBlockPage, CMainFrame::OnSysBlockPage)
    EVT_MENU(Cmd::WelcomePage, CMainFrame::OnWelcomePage)
    EVT_MENU(Cmd::Help, CMainFrame::OnHelp)
    EVT_MENU(Cmd::HashToC, CMainFrame::OnHashToC)
    EVT_MENU(Cmd::FirmwareUpgrade, CMainFrame::OnFirmwareUpgrade)
    EVT_MENU(Cmd::ConfigApplied, CMainFrame::OnConfigApplied)
    EVT_UPDATE_UI_RANGE(Cmd::Open, Cmd::ConfigApplied, CMainFrame::OnUpdateCommand)
wxEND_EVENT_TABLE()

// Dialogs.

wxString IShellDialogs::ChooseOpenFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                       const wxString& name, const wxString& extension, const wxString& filter)
{
    return OpenFileSelector(message, folder, name, extension, filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
}

// The overwrite question is asked inside the dialog, so a returned path has already been
// confirmed. A cancelled dialog returns an empty string.
wxString IShellDialogs::ChooseSaveFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                       const wxString& name, const wxString& extension, const wxString& filter)
{
    return wxFileSelector(message, folder, name, extension, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent);
}

bool IShellDialogs::AskNumber(wxWindow* parent, const wxString& message, const wxString& prompt,
                              const wxString& caption, long value, long min, long max, long& result)
{
    const long n = wxGetNumberFromUser(message, prompt, caption, value, min, max, parent);
    // wxGetNumberFromUser reports a cancel as -1. With a min of 0 that -1 fails the test, so the
    // call returns false and leaves result untouched. A negative min lets negative numbers from
    // min upwards through as answers.
    if (n < 0 && !(min < 0 && n >= min))
        return false;
    result = n;
    return true;
}

IShellDialogs* InstallShellDialogs(IShellDialogs* dialogs)
{
    // Returns the previous dialogs so that the caller can put them back later. Passing null
    // restores the real ones.
    return std::exchange(g_shellDialogs, dialogs);
}

IMainWindowEvents& MainFrame_EventSink()
{
    return Poster();
}

bool IShellDialogs::OpenInBrowser(const wxString& path)
{
    // wxFileName rewrites the path with the separators of the platform before it is handed on.
    return UserLaunch_Browser(wxFileName(path).GetFullPath());
}

IShellDialogs& CMainFrame::Dialogs()
{
    // The choice is made anew on each call, so newly installed dialogs take effect with the next
    // question asked.
    static IShellDialogs real;
    return g_shellDialogs ? *g_shellDialogs : real;
}

// Construction.

CMainFrame::CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxAuiMDIParentFrame(parent, id, title, pos, size, style, "frame"), m_mgr(nullptr, wxAUI_MGR_DEFAULT)
{
    // This is set before the child windows are built, so code that runs during their construction
    // can already reach the frame through GetMainFrame. Members not yet assigned are still unset
    // for such code.
    g_mainFrame = this;

    m_logTarget = new MainLogTarget(this);
    m_srcMrg = &LadderSrcMrg();

    const wxBitmap iconPicture = ImageXpm_ToBitmap(myXpm_Main(71), 16, this);
    if (iconPicture.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(iconPicture);
        SetIcon(icon);
    }

    CLadderViewStyle* style_ = GetLadderViewStyle();
    // The metrics are updated before the style's font is used for measuring further down.
    if (style_) {
        style_->UpdateMetrics();
        style_->UpdateShowFlags();
    }

    // This control serves to measure text: it gets the ladder font, yields the height of a letter
    // and is then hidden.
    m_infoText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(616, 50)),
                                wxTE_MULTILINE | wxTE_WORDWRAP | wxBORDER_NONE, wxDefaultValidator, "text");
    if (style_)
        m_infoText->SetFont(style_->GetTextFont());
    // The font must be set before this call, as the extent is taken with the control's current
    // font. Both height globals get the same result.
    g_CharHeight = m_infoText->GetTextExtent(wxGetTranslation("A")).y;
    guiTextHeight = g_CharHeight;
    g_ladderDebugLevel = g_DebugLevel;
    m_infoText->Hide();

    // In file browser mode there are no tool bars and this stays null. The call to AddToolbarPanes
    // below is guarded by the same flag, because it uses the pointer without a test.
    wxToolBar* standard = g_FileBrowserMode ? nullptr : CreateToolBars();

    if (!GetStatusBar()) {
        m_statusBar = new CMainStatusBar(this);
        SetStatusBar(m_statusBar);
    }
    if (m_statusBar) {
        m_statusBar->SetStatusText(wxString::FromUTF8("欢迎使用本软件，给你新的体验！"), StatusField::Text);
        wxString link;
        GetRS232().GetLinkDescription(link, false);
        m_statusBar->SetLinkText(link);
    }

    // The link's and the scan's events come here from now on.
    Poster().SetTarget(this);
    m_host = std::make_unique<CMainFrameHost>();
    // The scan starts after the poster has its target, so its first events are not dropped.
    CreatPlcMsgScanThread();

    if (!g_FileBrowserMode)
        AddToolbarPanes(standard);
    AddOutputPane();
    AddWorkspacePane();

    // The notebook of the views fills the rest.
    m_mgr.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("views").CenterPane().PaneBorder(false));
    // The panes are all registered before the manager gets its window, and no layout has been done
    // at this point.
    m_mgr.SetManagedWindow(this);
    SetLeastSize();
    // The manager's update paints through the frame's window at once, and the
    // frame has that window only once it is shown: until then the panes wait.
    Bind(wxEVT_SHOW, [this, done = false](wxShowEvent& event) mutable {
        event.Skip();
        // Show events also come when the frame is hidden and each time it is shown again. The flag
        // kept inside the lambda limits this first layout to one run.
        if (!done && event.IsShown()) {
            done = true;
            m_mgr.Update();
        }
    });
    BindSdAndToolCommands(*this);
    m_online = BindOnlineCommands(*this);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { RunUpdateCommand(); }, Cmd::UpdateCheck);
    // The commands those bindings answer.
    for (const int id : {Cmd::SaveAsImage, Cmd::SaveAsHex, Cmd::PlcRun, Cmd::PlcStop, Cmd::PlcDownload, Cmd::PlcUpload,
                         Cmd::OpenUpload, Cmd::PowerOnReset, Cmd::PlcClear, Cmd::CommSettings, Cmd::GoOnLine,
                         Cmd::GoOffLine, Cmd::UpdateCheck, Cmd::About, Cmd::SdFileBrowser, Cmd::SdFileConverter})
        CommandRules_SetHandled(id, id);
}

CMainFrame::~CMainFrame()
{
    // The history can outlive the frame, so it must let go of the menu bar before that is
    // destroyed.
    if (CRecentFiles* recent = RecentFiles())
        recent->DetachMenuBar(GetMenuBar());
    // The log target was given this frame, so it goes while the frame is still complete.
    delete m_logTarget;
    m_logTarget = nullptr;
    delete m_infoText;
    m_infoText = nullptr;
    // wxWidgets requires UnInit before the managed window is destroyed, since the manager has
    // hooked itself into the frame's event handling.
    m_mgr.UnInit();
    StopPlcMsgScanThread();
    SetPlcDebugRun(false);
    m_ioConfig.DestroyWithOwner();
    // The monitor thread reads the project's memory image: it ends first.
    StopLadderDebugThread(true);
    delete m_doc;
    m_doc = nullptr;
    // The child frames go while this frame is whole: they ask it for their
    // page when they go (also those whose page went already).
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        // This is a copy of the list, because deleting a child removes it from the client window's
        // own list and would upset the loop. Children that are not view frames are left to
        // wxWidgets.
        const wxWindowList children = client->GetChildren();
        for (wxWindow* w : children)
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
    }
    // From here on events posted by other threads are dropped instead of being queued to a frame
    // that is going away.
    Poster().SetTarget(nullptr);
    // The host object dies with this frame's members, so it must not stay installed. A host that
    // someone else installed in the meantime is left in place.
    if (&Host() == m_host.get())
        InstallHost(nullptr);
    if (m_statusBar) {
        // The frame must forget the bar before the bar is deleted, or its base class would keep a
        // dangling pointer.
        SetStatusBar(nullptr);
        delete m_statusBar;
        m_statusBar = nullptr;
    }
    // In file browser mode no such bar was created and the pointer is null, which delete accepts.
    delete m_ladderEditToolBar;
    m_ladderEditToolBar = nullptr;
    if (m_workspace) {
        // The pane's window is a child and is destroyed later by the base class, when this class's
        // members are already gone. The handler and the reference to m_workspace must therefore be
        // taken back now; the output pane below needs the same.
        m_workspace->Window()->Unbind(wxEVT_DESTROY, &CMainFrame::OnChildDestroyed, this);
        m_workspace->SetOwnerRef(nullptr);
    }
    if (m_outputPane) {
        m_outputPane->Unbind(wxEVT_DESTROY, &CMainFrame::OnChildDestroyed, this);
        m_outputPane->SetOwnerRef(nullptr);
    }
    m_workspace = nullptr;
    m_outputPane = nullptr;
    m_welcomeFrame = nullptr;
    // The test keeps the pointer intact if another frame has registered itself since.
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

// Creates and fills two bars. The edit bar is kept in a member because the destructor deletes it,
// while the standard bar is only returned so that it can be docked.
wxToolBar* CMainFrame::CreateToolBars()
{
    const long barStyle = wxTB_FLAT | wxTB_NODIVIDER;
    auto* standard = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, barStyle, "toolbar");
    // The picture size is set before the tools are added, so that they are laid out for it.
    standard->SetToolBitmapSize(FromDIP(wxSize(16, 16)));
    m_ladderEditToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, barStyle, "toolbar");
    m_ladderEditToolBar->SetToolBitmapSize(FromDIP(wxSize(16, 16)));
    ShellWindows().fillStandardToolBar(*standard);
    ShellWindows().fillLadderEditToolBar(*m_ladderEditToolBar);
    return standard;
}

void CMainFrame::AddToolbarPanes(wxToolBar* standard)
{
    // This is a template for the bars: addBar copies it and adds the name, caption and row. The
    // high layer puts the bars outside the other panes.
    const wxAuiPaneInfo bar = wxAuiPaneInfo().ToolbarPane().Top().Layer(10).LeftDockable(false).RightDockable(false);
    // The bars fill rows of the frame's least width one after the other,
    // so that each shows all its tools (GTK's tools are wider than 16 pixels).
    const int rowWidth = DisplayArea_LeastSize(this, FromDIP(wxSize(kLeastWidth, kLeastHeight))).x;
    int row = 0;
    int used = 0;
    auto addBar = [&](wxWindow* toolBar, const char* name) {
        const int width = toolBar->GetBestSize().x + FromDIP(kToolBarPaneFrame);
        // A bar that no longer fits starts a new row. With a row of 800 and bars of 500, 250 and
        // 300, the first two share row 0 (750), and the third would reach 1050, so it opens row 1
        // with used at 300. The test for used > 0 keeps a bar wider than the whole row from
        // leaving an empty row before it.
        if (used > 0 && used + width > rowWidth) {
            ++row;
            used = 0;
        }
        used += width;
        m_mgr.AddPane(toolBar, wxAuiPaneInfo(bar).Name(name).Caption(name).Row(row));
    };
    addBar(standard, "File");
    addBar(m_ladderEditToolBar, "Edit");
    addBar(ShellWindows().makeBuildToolBar(*this), "Bulid");
    // Both flags are set before the view bar is made, because its two toggle buttons are then set
    // from them. The symbol rows start in the same state as the comment table.
    g_ShowCommentTable = true;
    g_ShowBlockTitle = true;
    g_showSymbolRows = g_ShowCommentTable;
    wxToolBar* view = ShellWindows().makeViewToolBar(*this);
    // ToggleTool changes only the button and sends no command, so OnShowToggle does not run here.
    view->ToggleTool(Cmd::BlockTitle, g_ShowBlockTitle);
    view->ToggleTool(Cmd::CommentTable, g_ShowCommentTable);
    addBar(view, "view");
}

void CMainFrame::AddOutputPane()
{
    m_outputPane = new COutputListBox(this, 10888);
    // The pane receives the address of the member, not its value. The destructor has to withdraw
    // it before the member disappears.
    m_outputPane->SetOwnerRef(&m_outputPane);
    m_outputPane->Bind(wxEVT_DESTROY, &CMainFrame::OnChildDestroyed, this);
    // The -1 leaves the width open, so only the height of 100 device-independent pixels is fixed
    // as a minimum. The pane can be docked at the top or bottom but not at the sides.
    m_mgr.AddPane(m_outputPane, wxAuiPaneInfo()
                                    .Name(kPaneOutput)
                                    .Caption(wxString::FromUTF8("输出栏"))
                                    .Bottom()
                                    .Layer(1)
                                    .Row(0)
                                    .Position(0)
                                    .BestSize(FromDIP(wxSize(-1, 100)))
                                    .MinSize(FromDIP(wxSize(-1, 100)))
                                    .CloseButton(true)
                                    .LeftDockable(false)
                                    .RightDockable(false)
                                    .CaptionVisible(false));
}

void CMainFrame::AddWorkspacePane()
{
    // The panel is an object with a window of its own: the layout and the destroy handler use
    // Window(), while the frame talks to the panel.
    m_workspace = ShellWindows().makeWorkspacePanel(this);
    m_workspace->SetOwnerRef(&m_workspace);
    m_workspace->Window()->Bind(wxEVT_DESTROY, &CMainFrame::OnChildDestroyed, this);
    // Layer 2 lies outside the output pane's layer 1, so the tree keeps the full height and the
    // output pane sits beside it. In file browser mode the close and maximise buttons are left
    // out, so the user cannot close the tree from its caption.
    m_mgr.AddPane(m_workspace->Window(), wxAuiPaneInfo()
                                             .Name(kPaneWorkspace)
                                             .Caption(_("TreeBrow"))
                                             .Left()
                                             .Layer(2)
                                             .Row(0)
                                             .Position(0)
                                             .BestSize(FromDIP(wxSize(230, -1)))
                                             .MinSize(FromDIP(wxSize(50, -1)))
                                             .TopDockable(false)
                                             .BottomDockable(false)
                                             .PaneBorder(true)
                                             .CloseButton(!g_FileBrowserMode)
                                             .MaximizeButton(!g_FileBrowserMode));
}

void CMainFrame::SetLeastSize()
{
    // 800 by 600, where the display has room for it: the status bar's fields
    // give way to a narrower frame.
    DisplayArea_SetLeastSize(this, FromDIP(wxSize(kLeastWidth, kLeastHeight)));
}

void CMainFrame::OnChildDestroyed(wxWindowDestroyEvent& event)
{
    // A pane's window the user closed: the layout forgets it.
    wxWindow* window = event.GetWindow();
    // Destroy events are command events and travel up from windows inside a pane as well. For
    // those GetPane finds no entry and IsOk is false, so only the pane's own window is detached.
    if (window && m_mgr.GetManagedWindow() && m_mgr.GetPane(window).IsOk()) {
        m_mgr.DetachPane(window);
        m_mgr.Update();
    }
    event.Skip();
}

// Title and output.

void CMainFrame::SetTitle(const wxString& text)
{
    // An empty text leaves the program name alone, without the separator.
    wxAuiMDIParentFrame::SetTitle(text.empty() ? wxString("KavelStudio") : "KavelStudio - " + text);
}

void CMainFrame::OutBarAppend(const wxString& text)
{
    // Text is dropped when the pane is gone, so callers need not check for it.
    if (m_outputPane)
        m_outputPane->AppendLine(text);
}

void CMainFrame::OutBarClear()
{
    if (m_outputPane)
        m_outputPane->Clear();
}

void OutBarClear()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OutBarClear();
}

int GetDocPlcType()
{
    // Needs both a main frame and a document, neither of which is tested. GetCurPlcType further
    // down is the variant that works without them.
    return static_cast<int>(GetMainFrame()->GetDocument()->GetPlcType());
}

PlcParamRec* GetDocParamBlock()
{
    // The pointer leads into the document and becomes invalid when the document is deleted, for
    // example by SetDocument.
    return &GetMainFrame()->GetDocument()->PlcParam();
}

void CMainFrame::SetTrafficText(const wxString& text)
{
    if (m_statusBar)
        m_statusBar->SetTrafficText(text);
}

void CMainFrame::SetStatusPosition(int block, int row, int column)
{
    if (!m_statusBar)
        return;
    // A block of -1 means that there is none, and the field is emptied.
    m_statusBar->SetBlockText(block == -1 ? wxString() : wxString::Format(wxString::FromUTF8("程序块%d"), block));
    wxString position;
    // Negative columns mark places outside the grid and get a fixed text, or none for -4. The
    // others are zero-based and shown from one: row 4, column 0 appears as row 5, column 1.
    switch (column) {
    case -1:
        position = wxString::FromUTF8("标签");
        break;
    case -2:
        position = wxString::FromUTF8("块注释");
        break;
    case -3:
        position = wxString::FromUTF8("元件注释表");
        break;
    case -4:
        break;
    default:
        position = wxString::Format(wxString::FromUTF8("行%d 列 %d"), row + 1, column + 1);
        break;
    }
    m_statusBar->SetPositionText(position);
}

void CMainFrame::IoConfigRefresh(int code)
{
    m_ioConfig.Refresh(code);
}

void CMainFrame::ClearIoConfigFrame()
{
    m_ioConfig.Clear();
}

void CMainFrame::ClearWelcomeFrame(wxAuiMDIChildFrame* frame)
{
    // A null frame clears the pointer unconditionally. A frame other than the recorded one changes
    // nothing, so the end of an old welcome page does not lose a newer one.
    if (!frame || frame == m_welcomeFrame)
        m_welcomeFrame = nullptr;
}

void CMainFrame::SetDocument(CLadderDoc* doc)
{
    // The frame owns its document. Without this test, setting the same document again would delete
    // it and keep the dangling pointer.
    if (doc == m_doc)
        return;
    // The monitor thread must have ended before the document it reads is deleted.
    if (m_doc)
        StopLadderDebugThread(true);
    delete m_doc;
    m_doc = doc;
}

// Frame events.

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // The tool window asks about its own edits first.
    if (!m_ioConfig.CloseBeforeOwner() && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (m_doc && !m_doc->QuerySave()) {
        event.Veto();
        return;
    }
    StopPlcMsgScanThread();
    if (IsPlcDebugRun())
        SetPlcDebugRun(false);
    GetRS232().Close();
    if (m_doc) {
        // If the document refuses and the event cannot be vetoed, m_doc stays set and the
        // destructor deletes it. Otherwise the monitor thread is ended before the document is
        // deleted here.
        if (!m_doc->Close()) {
            if (event.CanVeto()) {
                event.Veto();
                return;
            }
        } else {
            StopLadderDebugThread(true);
            delete m_doc;
            m_doc = nullptr;
        }
    }
    if (wxAuiMDIChildFrame* welcome = m_welcomeFrame) {
        // The member is cleared before Close, so nothing that runs during the close finds the old
        // pointer.
        m_welcomeFrame = nullptr;
        welcome->Close();
    }
    // Skipping hands the event to the default handling in wxWidgets, which destroys the frame.
    event.Skip();
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    // No further idle events are requested, so the traffic text is renewed when other events have
    // been dealt with and costs nothing while the program rests.
    wxString text;
    GetRS232().GetStatText(text);
    SetTrafficText(text);
    event.Skip();
}

void CMainFrame::OnPowerSuspending()
{
    // When offline nothing is changed, and m_reconnect stays false, so the resume will not open a
    // port that was not in use.
    if (!IsPlcOnLine())
        return;
    CVirtualPlc& plc = GetVirtualPlc();
    // What was read from the controller before the pause no longer counts as valid and has to be
    // read again after it.
    plc.SetDevInfoValid(false);
    plc.SetRunStatusValid(false);
    plc.SetExtStatusValid(false);
    SetPlcOnLine(false);
    GetRS232().Close();
    m_reconnect = true;
}

void CMainFrame::OnPowerResume()
{
    if (!m_reconnect)
        return;
    // The flag is cleared first, so a second resume notice does not open the port again.
    m_reconnect = false;
    // The port has to be open before the status is read, and the status bar then shows the run
    // state that results from that read.
    GetRS232().TryOpen();
    comm_PlcStatusRead();
    if (m_statusBar) {
        wxString text;
        GetVirtualPlc().GetRunStateText(text);
        m_statusBar->SetRunStateText(text);
    }
}

// Project state.

void CMainFrame::OnDocChanged()
{
    if (!m_doc)
        return;
    // The type is copied into m_device, and the status bar and the choice of view below work from
    // that copy.
    m_device.plcType = static_cast<int>(m_doc->GetPlcType());
    if (wxAuiMDIChildFrame* welcome = FindChildView(kWelcomeKey))
        welcome->Close();
    // Without a configuration the name stays as EmptyDocumentFor left it, which is empty, so the
    // name of the previous project's device is not shown.
    if (ShellConfigDoc().Exists())
        m_device.cfgTypeName = ShellConfigDoc().PlcTypeName();
    if (m_statusBar) {
        m_statusBar->SetDevice(m_device.cfgTypeName);
        m_statusBar->SetPlcCore(PlcModule_DisplayName(m_device.plcType));
    }
    if (m_workspace)
        m_workspace->RefreshTree();
    // An open project whose controller type is below the not-set id shows its program block and is
    // done. Otherwise the system block view is opened, provided there is a configuration.
    if (m_doc->IsOpen() && m_device.plcType < PlcModule_IdNotSet()) {
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->ShowBlock(nullptr);
        return;
    }
    if (ShellConfigDoc().Exists())
        if (wxAuiMDIChildFrame* sys = OpenSysBlockView())
            wxQueueEvent(sys, new wxCommandEvent(wxEVT_MENU, Cmd::SysBlockOpened));
}

// Puts the display into the state without a project. The document itself is not touched, and
// m_device.plcType keeps its last value.
void CMainFrame::RefreshWorkspace()
{
    SetTitle(wxString());
    m_device.cfgTypeName.clear();
    m_device.plcCoreName.clear();
    if (m_statusBar) {
        m_statusBar->SetDevice(wxString());
        m_statusBar->SetPlcCore(wxString());
    }
    if (m_workspace)
        m_workspace->RefreshTree();
}

void CMainFrame::AddRecentFile(const wxString& path)
{
    if (CRecentFiles* recent = RecentFiles())
        if (!path.empty())
            recent->AddFileToHistory(path);
}

// On true m_doc exists and is ready to load a file, which OpenIntoDocument relies on. False means
// that the old project was not closed, and the caller must stop there.
bool CMainFrame::EmptyDocumentFor()
{
    m_device.cfgTypeName.clear();
    if (!m_doc) {
        m_doc = new CLadderDoc(this);
        return true;
    }
    return m_doc->CloseProject();
}

bool CMainFrame::OpenIntoDocument(const wxString& path)
{
    // The flag is up exactly while the file is loading, so code called during that time can tell
    // it from normal operation.
    m_openingFile = true;
    const bool opened = m_doc->OpenFile(path);
    m_openingFile = false;
    // The pointer is tested again after the call. The display without a project appears only if
    // nothing is open after the failure.
    if (!opened && m_doc && !m_doc->IsOpen())
        ShowNoProject();
    return opened;
}

bool CMainFrame::OpenProject(const wxString& path)
{
    // This test comes before the old project is closed, so a cancelled file dialog leaves the
    // current project open.
    if (path.empty())
        return false;
    if (!EmptyDocumentFor())
        return false;
    if (!OpenIntoDocument(path))
        return false;
    // Only a file that was really opened enters the history.
    AddRecentFile(path);
    OnDocChanged();
    return true;
}

void CMainFrame::OnFileOpen(wxCommandEvent& /*event*/)
{
    OpenProject(Dialogs().ChooseOpenFile(this, wxGetTranslation(wxString::FromUTF8("打开Rungbench文件")), wxString(),
                                         wxString(), wxString(), GetProjectFileFilter()));
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    CRecentFiles* recent = RecentFiles();
    // The menu ids follow the order of the list, so RecentFirst + 2 means entry 2. The id range
    // may be longer than the list, hence the check against GetCount.
    const int index = event.GetId() - Cmd::RecentFirst;
    if (!recent || index < 0 || static_cast<size_t>(index) >= recent->GetCount())
        return;
    // The path is held in a local variable because adding to or removing from the history changes
    // the entries.
    const wxString path = recent->GetHistoryFile(static_cast<size_t>(index));
    if (path.empty()) {
        recent->RemoveFileFromHistory(static_cast<size_t>(index));
        return;
    }
    // If the old project stays open, the entry keeps its place, since the file was not even tried.
    if (!EmptyDocumentFor())
        return;
    if (OpenIntoDocument(path)) {
        OnDocChanged();
        // Adding a path that is already listed moves it to the top. A file that fails to open is
        // removed instead, so the menu does not offer it again.
        recent->AddFileToHistory(path);
    } else {
        recent->RemoveFileFromHistory(static_cast<size_t>(index));
    }
}

void CMainFrame::OnExit(wxCommandEvent& /*event*/)
{
    // This goes through OnClose, so leaving by the menu asks the same questions as closing the
    // window.
    Close();
}

// Child views.

wxAuiMDIChildFrame* CMainFrame::FindChildView(const wxString& key) const
{
    wxAuiNotebook* book = GetNotebook();
    if (!book)
        return nullptr;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        wxWindow* page = book->GetPage(i);
        // The first page with this name decides the result. If it is not a child frame the cast
        // gives null, as if there were no such view.
        if (page && page->GetName() == key)
            return dynamic_cast<wxAuiMDIChildFrame*>(page);
    }
    return nullptr;
}

void CMainFrame::ActivateChild(wxAuiMDIChildFrame* child)
{
    wxAuiNotebook* book = GetNotebook();
    // A null child is accepted, so callers can pass the result of a search or an opening without
    // testing it.
    if (!child || !book)
        return;
    const int i = book->GetPageIndex(child);
    if (i != wxNOT_FOUND)
        book->SetSelection(static_cast<size_t>(i));
}

wxAuiMDIChildFrame* CMainFrame::OpenView(const wxString& key, const wxString& caption, int image)
{
    // The key must belong to the view table, because row->menu is read below without a test.
    // OpenView(key) and the generated openers take it from a table row.
    const ViewRow* row = RowOf(key);
    wxAuiMDIChildFrame* child;
    // For a locked project a substitute frame takes the view's place under the same caption and
    // key, and it is not given a menu bar here.
    if (m_doc && m_doc->IsOpen() && m_doc->IsLocked()) {
        child = ShellWindows().makeLockedFrame(*this, caption, key);
        SetPageImage(*this, child, myXpm_GetBitmap16(image));
        return child;
    }
    const long style = key == ViewKey::Ladder ? wxDEFAULT_FRAME_STYLE | wxMAXIMIZE : wxDEFAULT_FRAME_STYLE;
    child = ShellWindows().makeViewFrame(*this, key, caption, style);
    SetPageImage(*this, child, myXpm_GetBitmap16(image));
    // In file browser mode the ladder view gets a menu bar of its own; the other views use the one
    // in their row.
    const ShellMenuBar menu = key == ViewKey::Ladder && g_FileBrowserMode ? ShellMenuBar::FileMode : row->menu;
    if (wxMenuBar* bar = ShellWindows().makeMenuBar(menu))
        child->SetMenuBar(bar);
    return child;
}

// Each use defines one member function that opens its view straight away without looking for an
// existing one. Code that wants at most one page per key calls OpenView(key) instead.
#define KAVEL_VIEW_OPENER(name, row)                                                                                   \
    wxAuiMDIChildFrame* CMainFrame::name()                                                                             \
    {                                                                                                                  \
        return OpenView(row.key, wxString::FromUTF8(row.caption), row.image);                                         \
    }
KAVEL_VIEW_OPENER(OpenCrossView, kCross)
KAVEL_VIEW_OPENER(OpenLadderView, kLadder)
KAVEL_VIEW_OPENER(OpenMemoryView, kMemory)
KAVEL_VIEW_OPENER(OpenStatusView, kStatus)
KAVEL_VIEW_OPENER(OpenStlView, kStl)
KAVEL_VIEW_OPENER(OpenSymbolView, kSymbol)
#undef KAVEL_VIEW_OPENER

wxAuiMDIChildFrame* CMainFrame::OpenWelcomeView()
{
    wxAuiMDIChildFrame* child = ShellWindows().makeWelcomeFrame(*this, wxString::FromUTF8("::Welcome 欢迎::"),
                                                                wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    SetPageImage(*this, child, myXpm_GetBitmap16(109));
    if (wxMenuBar* bar = ShellWindows().makeMenuBar(ShellMenuBar::Frame))
        child->SetMenuBar(bar);
    return child;
}

wxAuiMDIChildFrame* CMainFrame::OpenSysBlockView()
{
    // There is at most one system block page through this path: an existing one is brought to the
    // front and returned. Without a page and without a configuration the result is null, which
    // callers must test.
    if (wxAuiMDIChildFrame* found = FindChildView(ViewKey::SysBlock)) {
        ActivateChild(found);
        return found;
    }
    if (!ShellConfigDoc().Exists())
        return nullptr;
    wxAuiMDIChildFrame* child = ShellWindows().makeSysBlockFrame(*this, wxString::FromUTF8("SysBlock 参数配置"),
                                                                 wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    if (wxMenuBar* bar = ShellWindows().makeMenuBar(ShellMenuBar::DevCfg))
        child->SetMenuBar(bar);
    SetPageImage(*this, child, ImageXpm_ToBitmap(myXpm_ConfigPages(18), 16, this));
    // The size event is posted, so the layout is redone after the new page has been set up
    // completely.
    PostSizeEvent();
    return child;
}

// The project document's windows.

wxString CMainFrame::AppDisplayName() const
{
    return "KavelStudio";
}

// Activates the view if it is there and creates it if not. A key that is neither in the table nor
// the system block leaves child null, and ActivateChild ignores that.
void CMainFrame::OpenView(const wxString& key)
{
    if (wxAuiMDIChildFrame* found = FindChildView(key)) {
        ActivateChild(found);
        return;
    }
    wxAuiMDIChildFrame* child = nullptr;
    if (const ViewRow* row = RowOf(key))
        child = OpenView(row->key, wxString::FromUTF8(row->caption), row->image);
    else if (key == ViewKey::SysBlock)
        child = OpenSysBlockView();
    ActivateChild(child);
}

void CMainFrame::ActivateView(const wxString& key)
{
    ActivateChild(FindChildView(key));
}

void CMainFrame::ShowView(const wxString& key, bool show)
{
    if (wxAuiMDIChildFrame* child = FindChildView(key))
        child->Show(show);
}

void CMainFrame::CloseView(const wxString& key)
{
    // Close runs the child's close handler, which may refuse; DestroyView does not ask.
    if (wxAuiMDIChildFrame* child = FindChildView(key))
        child->Close();
}

void CMainFrame::DestroyView(const wxString& key)
{
    // Its page goes now; the window after the current event.
    if (wxAuiMDIChildFrame* child = FindChildView(key))
        child->Destroy();
}

void CMainFrame::DestroyViewPages(const wxString& key)
{
    // This casts across from the frame to an interface that it may also implement. A null frame or
    // one without the interface gives null, so the request is silently ignored; the view functions
    // below depend on the same behaviour.
    if (auto* view = dynamic_cast<IPagesView*>(FindChildView(key)))
        view->DestroyPages();
}

void CMainFrame::SendViewCode(const wxString& key, int code)
{
    if (auto* view = dynamic_cast<IBlockPagesView*>(FindChildView(key)))
        view->SendViewCode(code);
}

void CMainFrame::AddBlockPage(const wxString& key, CProgramBlock& block, bool select)
{
    if (auto* view = dynamic_cast<IBlockPagesView*>(FindChildView(key)))
        view->AddBlockPage(block, select);
}

CProgramBlock* CMainFrame::ShownBlock(const wxString& key) const
{
    auto* view = dynamic_cast<IBlockPagesView*>(FindChildView(key));
    return view ? view->ShownBlock() : nullptr;
}

void CMainFrame::ShowSymbolTablePage(CSymbolTable& table, bool activate)
{
    // OpenView returns nothing, so the view is looked up again by its key after it has been
    // opened.
    if (!FindChildView(ViewKey::Symbol))
        OpenView(ViewKey::Symbol);
    if (auto* view = dynamic_cast<ISymbolPagesView*>(FindChildView(ViewKey::Symbol)))
        view->ShowSymbolTablePage(table, activate);
}

void CMainFrame::CloseSymbolTablePage(CSymbolTable& table)
{
    // Unlike showing a page, closing one does not open a missing view first.
    if (auto* view = dynamic_cast<ISymbolPagesView*>(FindChildView(ViewKey::Symbol)))
        view->CloseSymbolTablePage(table);
}

namespace {

// The view of a table list, opened when absent.
ITablePagesView* TablePagesView(CMainFrame& frame, const wxString& key)
{
    if (!frame.FindChildView(key))
        frame.OpenView(key);
    // The result can still be null after opening, namely when the frame under that key has no
    // table pages, so both callers test it.
    return dynamic_cast<ITablePagesView*>(frame.FindChildView(key));
}

} // namespace

void CMainFrame::ShowTablePage(CMemoryTable& table, bool activate)
{
    if (ITablePagesView* view = TablePagesView(*this, ViewKey::Memory))
        view->ShowTablePage(table, activate);
}

// The type of the table selects the view: status tables go to the status view, memory tables to
// the memory view.
void CMainFrame::ShowTablePage(CStatusTable& table, bool activate)
{
    if (ITablePagesView* view = TablePagesView(*this, ViewKey::Status))
        view->ShowTablePage(table, activate);
}

void CMainFrame::RetitleMemoryTable(CMemoryTable& table)
{
    // The title appears both on the page tab and in the tree, so both are renewed. The tree finds
    // its node by the table's address.
    if (auto* view = dynamic_cast<ITablePagesView*>(FindChildView(ViewKey::Memory)))
        view->RetitleTablePage(table);
    if (m_workspace)
        m_workspace->RetitleNodeOf(&table, table.GetTitle());
}

bool CMainFrame::AskMemoryRange(int model, MemoryRange& range)
{
    return MemorySet_Ask(this, model, nullptr, range);
}

wxString CMainFrame::ChooseSaveFile(const wxString& message, const wxString& folder, const wxString& name,
                                    const wxString& extension, const wxString& filter)
{
    // The call goes through Dialogs(), so dialogs put in by InstallShellDialogs also answer the
    // document's questions.
    return Dialogs().ChooseSaveFile(this, message, folder, name, extension, filter);
}

wxString CMainFrame::ChooseOpenFile(const wxString& message, const wxString& folder, const wxString& name,
                                    const wxString& extension, const wxString& filter)
{
    return Dialogs().ChooseOpenFile(this, message, folder, name, extension, filter);
}

bool CMainFrame::AskNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                           long min, long max, long& result)
{
    return Dialogs().AskNumber(this, message, prompt, caption, value, min, max, result);
}

int CMainFrame::ClipboardOffers(const std::vector<int>& formats)
{
    // Each number becomes a named clipboard format, so number 3 gives a name ending in Format3,
    // and the copying side must use the same name. The first format on offer ends the search with
    // 1.
    for (int f : formats)
        if (Clipboard_OffersLastHeard(wxDataFormat(wxString::Format("KavelStudio.Format%d", f))))
            return 1;
    return 0;
}

std::unique_ptr<IPlcMemImage> CMainFrame::CreateMemImage(int model)
{
    // The caller owns the image and sees only its interface, so the document does not depend on
    // the concrete class.
    return std::make_unique<CPlcMemImage>(model);
}

std::unique_ptr<ICrossReference> CMainFrame::CreateCrossReference(CLadderDoc& doc)
{
    return std::make_unique<CCrossRefTable>(&doc);
}

// Getters.

CMainFrame* GetMainFrame()
{
    return g_mainFrame;
}

wxWindow* GetMainWindow()
{
    return g_mainFrame;
}

CLadderDoc* GetLadderDoc()
{
    // Null has two causes here: there is no main frame, or the frame has no document yet.
    return g_mainFrame ? g_mainFrame->GetDocument() : nullptr;
}

int GetCurPlcType()
{
    CLadderDoc* doc = GetLadderDoc();
    // A document without an open project is treated like no document, and both give the fixed type
    // 8.
    if (!doc || !doc->IsOpen())
        return 8;
    return doc->CurPlcType();
}

wxString GetProjectPath()
{
    CLadderDoc* doc = GetLadderDoc();
    // Without a document the path is empty. Whether a project is open is not tested, so the
    // document's own path is returned as it stands.
    return doc ? doc->GetFilePath() : wxString();
}
