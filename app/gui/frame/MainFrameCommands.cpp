// The main frame's command handlers and the update rules they are enabled by.
#include "app/gui/frame/MainFrame.h"

#include <wx/aui/aui.h>
#include <wx/filename.h>
#include <wx/generic/prntdlgg.h>
#include <wx/log.h>
#include <wx/printdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/gui/frame/LadderOptionsDialog.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/gui/frame/ShellPrintData.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/shell/AppFolders.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRules.h"
#include "app/shell/ConfigDocAccess.h"
#include "app/shell/ShellGlobals.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "config/doc/ConfigImport.h"
#include "config/firmware/FirmwareUpgrade.h"
#include "config/doc/ParamPacket.h"
#include "config/gui/FirmwareCommands.h"
#include "config/gui/HashFilesCommand.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/views/CrossRefTable.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/PlcModuleDump.h"
#include "ladder/model/project/ViewCodes.h"
#include "support/text/Cp936.h"
#include "support/file/AppPaths.h"
#include "support/host/Host.h"
#include "support/text/SourceText.h"

namespace {

// Turns a fixed-size header field into text. The strnlen stops at the first zero byte or at the
// size, so a field filled to its last byte without a terminator is still read within its bounds.
// The bytes are decoded as code page 936.
wxString HeaderText(const ProjectHeaderRec& header, size_t offset, size_t size)
{
    const char* field = reinterpret_cast<const char*>(header.Field(offset));
    return wxString(field, Cp936_Conv(), strnlen(field, size));
}

} // namespace

// Project state.

void CMainFrame::NewProject()
{
    m_device.cfgTypeName.clear();
    if (m_doc) {
        // False means the user kept the open project, so nothing new is started. On success the
        // same document object is emptied and reused below; one is made only when the frame has
        // none.
        if (!m_doc->CloseProject())
            return;
    } else {
        m_doc = new CLadderDoc(this);
    }
    // The model starts as the "not set" id and is filled in by whichever question is asked below.
    int model = PlcModule_IdNotSet();
    // A new project not made leaves no project, as closing one does; a file
    // that is opening shows that itself once its document has returned.
    auto notMade = [this] {
        // ShowNoProject deletes m_doc. While a file is opening, the document itself may have
        // offered the new project and still be running its own open call, so it must not be
        // deleted here. An open document is left alone too.
        if (!m_openingFile && m_doc && !m_doc->IsOpen())
            ShowNoProject();
    };
    if (ProjectDialogs().HasNewFileOptions()) {
        wxString type;
        if (!ProjectDialogs().NewFileOptions(this, type)) {
            notMade();
            return;
        }
        // The chosen type leads to the model in steps: CreateFor makes the configuration document
        // for the type and returns a controller core name, and the module catalogue turns that
        // name into the numeric model id.
        m_device.cfgTypeName = type;
        m_device.plcCoreName = ShellConfigDoc().CreateFor(type);
        model = PlcModule_FindIdByName(m_device.plcCoreName);
    } else {
        // Without the new-file options the controller model is asked directly.
        if (!ProjectDialogs().ChooseControllerType(this, model)) {
            notMade();
            return;
        }
    }
    // The controller type goes in before InitNew, so the empty project is built with its model
    // already set. The frame's own copy, m_device.plcType, follows only after InitNew succeeded.
    m_doc->SetPlcType(static_cast<uint32_t>(model));
    if (!m_doc->InitNew())
        return;
    m_device.plcType = model;
    // Marked unsaved before OnDocChanged, so the frame refreshes from the final state of the new
    // project.
    m_doc->SetSaved(false);
    OnDocChanged();
}

void CMainFrame::OnNewProject(wxCommandEvent& /*event*/)
{
    NewProject();
}

// Closes in an order that lets each stage refuse: the save question, then the I/O configuration
// frame, then the document. The document is deleted only in ShowNoProject, after all of them
// agreed.
void CMainFrame::OnCloseProject(wxCommandEvent& /*event*/)
{
    if (m_doc && m_doc->IsOpen() && !m_doc->QuerySave())
        return;
    // The monitor run is switched off along with the drawing style's monitor and print modes,
    // since both are globals that outlive the document.
    if (IsPlcDebugRun()) {
        SetPlcDebugRun(false);
        if (CLadderViewStyle* style = GetLadderViewStyle()) {
            style->monitorMode = false;
            style->printMode = false;
        }
    }
    // The I/O configuration frame reaches the project through this frame's OpenProject(), which
    // returns m_doc, so it has to be gone before the document is.
    if (m_ioConfig.Frame() && !m_ioConfig.CloseBeforeOwner())
        return;
    if (m_doc && !m_doc->Close())
        return;
    ShowNoProject();
}

// The document is deleted first so that RefreshWorkspace finds none and shows the empty state. The
// welcome page is queued rather than opened directly, so it appears after the current handler has
// returned; wxQueueEvent takes over the event object.
void CMainFrame::ShowNoProject()
{
    SetDocument(nullptr);
    RefreshWorkspace();
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, Cmd::WelcomePage));
}

void CMainFrame::ImportConfigFile()
{
    // The core name is taken afresh from the open project, so the import question works with the
    // project's controller and not with a name left from earlier.
    if (m_doc && m_doc->IsOpen())
        m_device.plcCoreName = PlcModule_DisplayName(static_cast<int>(m_doc->GetPlcType()));
    // The type starts as the current one and ChooseImport may change it. It is held in a local and
    // reaches m_device only after the file has loaded, so a failed import keeps the old type name.
    wxString type = m_device.cfgTypeName, path;
    if (!ShellConfigDoc().ChooseImport(m_device.plcCoreName, type, path))
        return;
    // The view shows the configuration document about to be replaced, so it is closed first and
    // opened again on the new one at the end.
    if (FindChildView(ViewKey::SysBlock))
        CloseView(ViewKey::SysBlock);
    // The file goes into a document of its own first; the one in use is
    // replaced only when it loaded.
    if (!ShellConfigDoc().ReplaceFromFile(type, path))
        return;
    m_device.cfgTypeName = type;
    if (m_workspace)
        m_workspace->RefreshTree();
    OpenSysBlockView();
}

void CMainFrame::ChangeControllerType()
{
    int model = m_device.plcType;
    if (!ProjectDialogs().ChooseControllerType(this, model))
        return;
    // The same model, or no open project, leaves everything as it was, including m_device. Past
    // this point the frame's field, the status bar, the document and the tree are changed together
    // so that they agree.
    if (model == m_device.plcType || !m_doc || !m_doc->IsOpen())
        return;
    m_device.plcType = model;
    if (m_statusBar) {
        m_statusBar->SetDevice(m_device.cfgTypeName);
        m_statusBar->SetPlcCore(PlcModule_DisplayName(model));
    }
    m_doc->SetTargetType(static_cast<uint32_t>(model));
    if (m_workspace)
        m_workspace->RefreshTree();
}

void CMainFrame::OnControllerType(wxCommandEvent& /*event*/)
{
    ChangeControllerType();
}

void CMainFrame::NewConfigFile()
{
    if (!ShellConfigDoc().Exists())
        return;
    // The suggestion comes from the project path: "/work/pump.abc" gives folder "/work" and name
    // "pump", and the project's own extension is dropped in favour of "cfg". Without a document
    // the folder and name stay empty.
    wxString folder, name, extension;
    if (m_doc)
        wxFileName::SplitPath(m_doc->GetFilePath(), &folder, &name, &extension);
    const wxString path =
        Dialogs().ChooseSaveFile(nullptr, wxGetTranslation("Save as"), folder, name, "cfg", "KavelConfig|*.cfg");
    if (!path.empty())
        ShellConfigDoc().SaveAs(path);
}

// Project commands.

void CMainFrame::OnFileSave(wxCommandEvent& /*event*/)
{
    if (m_doc)
        m_doc->Save();
}

void CMainFrame::OnFileSaveAs(wxCommandEvent& /*event*/)
{
    if (m_doc)
        m_doc->SaveAs();
}

// The dialog edits a copy of the header texts, so cancelling changes nothing. After OK only the
// version, author, company, comment and I/O configuration text are written back; the location, the
// times and the RAM resource text are for display here.
void CMainFrame::OnProjectProperties(wxCommandEvent& /*event*/)
{
    if (!m_doc)
        return;
    const ProjectHeaderRec& h = m_doc->Header();
    ProjectPropertiesRecord r;
    r.location = m_doc->GetFilePath();
    // Stored unsigned: a save after 2038 still shows its own year.
    r.createdTime = h.CreatedTime();
    r.savedTime = h.SavedTime();
    r.version = HeaderText(h, ProjectHeaderRec::OffVersionText, ProjectHeaderRec::TextSize);
    r.author = HeaderText(h, ProjectHeaderRec::OffAuthor, ProjectHeaderRec::TextSize);
    r.company = HeaderText(h, ProjectHeaderRec::OffCompany, ProjectHeaderRec::TextSize);
    r.comment = wxString(m_doc->GetComment(), Cp936_Conv());
    r.ramResBlock = wxString(m_doc->GetRamResText(), Cp936_Conv());
    r.ioConfig = HeaderText(h, ProjectHeaderRec::OffIoConfig, ProjectHeaderRec::IoConfigSize);
    if (!ProjectDialogs().EditProperties(this, r))
        return;
    m_doc->SetVersionText(r.version);
    m_doc->SetAuthor(r.author);
    m_doc->SetCompany(r.company);
    m_doc->SetComment(r.comment);
    m_doc->SetIoConfigText(r.ioConfig);
    // Comes after SetIoConfigText so that the refresh meets the new text.
    IoConfigRefresh(IoConfigCode::Opened);
}

// Serves two uses, told apart by the event's integer. With PasswordFromPanel the event string is
// an attempt to unlock the project; with another value the command either leads to the locked view
// or sets a new password.
void CMainFrame::OnFilePassword(wxCommandEvent& event)
{
    if (!m_doc)
        return;
    if (event.GetInt() == CmdValue::PasswordFromPanel) {
        // The typed text is never logged.
        if (m_doc->CheckPassword(event.GetString())) {
            wxLogInfo("Password ok");
            // Views opened while the project was locked hold the locked frame instead of their
            // content, so they are closed before the frame is refreshed for the unlocked project.
            m_doc->CloseViews();
            OnDocChanged();
        } else {
            wxLogInfo("Password Error");
        }
        return;
    }
    // A locked project cannot be given a new password from here. Showing a block brings up the
    // locked frame instead, as the view openers do while the lock holds.
    if (m_doc->IsLocked()) {
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->ShowBlock(nullptr);
        return;
    }
    wxString password;
    if (ProjectDialogs().EnterPassword(this, password))
        m_doc->SetPassword(password);
}

void CMainFrame::OnPrintSetup(wxCommandEvent& /*event*/)
{
    if (!g_PrintData || !g_PageSetupData)
        return;
    // The print data is held both on its own and inside the page setup data. The separate copy is
    // put in before the dialog, and both globals are written back after it, so the two stay equal.
    g_PageSetupData->GetPrintData() = *g_PrintData;
    // The library's own page setup: GTK's has no margins.
    wxGenericPageSetupDialog dlg(this, g_PageSetupData);
    dlg.ShowModal();
    *g_PrintData = dlg.GetPageSetupDialogData().GetPrintData();
    *g_PageSetupData = dlg.GetPageSetupDialogData();
}

void CMainFrame::OnLadderOptions(wxCommandEvent& /*event*/)
{
    if (!ShowLadderOptionsDialog(this))
        return;
    // Metrics and show flags are recomputed before any view is notified, because the views redraw
    // from this shared style.
    if (CLadderViewStyle* style = GetLadderViewStyle()) {
        style->UpdateMetrics();
        style->UpdateShowFlags();
    }
    if (!m_doc)
        return;
    if (FindChildView("ld"))
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->NotifyAll(ViewCode::TextsChanged);
    // The document hands out only the interface. The pointer form of dynamic_cast gives null for
    // another implementation, which is then passed over rather than throwing.
    if (auto* cross = dynamic_cast<CCrossRefTable*>(&m_doc->GetCrossReference()))
        cross->Update(cross->IsValid());
    if (CSymbolTables* tables = m_doc->GetSymbolTables())
        tables->NotifyViews(SymbolViewCode::Restyle);
}

void CMainFrame::OnDeviceConfig(wxCommandEvent& /*event*/)
{
    // Developer mode first writes the module and parameter dumps, creating the folder with its
    // missing parents. The rebuild below runs in either mode.
    if (g_DevMode) {
        const wxString folder = CompileHost().DeveloperFolder();
        if (!wxFileName::DirExists(folder))
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        plc_module_forEach(folder);
        _DevParam_Dump(0);
        _DevParam_Dump(1);
        DevParam_HashRoundTrip();
    }
    ShellConfigDoc().RebuildFromDevice();
}

// Compile.

void CMainFrame::OnCompileBlock(wxCommandEvent& /*event*/)
{
    if (!m_doc || m_doc->IsLocked())
        return;
    // The block compiled is the one shown in the active child, not one chosen in the tree. A
    // child's window name is its view key, so any view other than ladder or STL ends the command
    // here.
    wxAuiMDIChildFrame* active = GetActiveChild();
    if (!active)
        return;
    const wxString key = active->GetName();
    if (key != ViewKey::Ladder && key != ViewKey::Stl)
        return;
    CProgramBlock* block = ShownBlock(key);
    if (!block)
        return;
    // Cleared only after every check has passed, so a command that does nothing leaves the earlier
    // messages standing.
    OutBarClear();
    g_Copile_x_block(block);
}

void CMainFrame::OnCompileProject(wxCommandEvent& /*event*/)
{
    if (!m_doc || m_doc->IsLocked())
        return;
    OutBarClear();
    g_Copile_x_all(-1);
}

void CMainFrame::OnRamResource(wxCommandEvent& /*event*/)
{
    if (!m_doc || !ProjectDialogs().RamResource(this))
        return;
    // The controller type is unchanged; it is applied again after the dialog, and the tree is then
    // rebuilt from the document.
    m_doc->SetTargetType(static_cast<uint32_t>(m_device.plcType));
    if (m_workspace)
        m_workspace->RefreshTree();
}

void CMainFrame::OnDeleteComments(wxCommandEvent& /*event*/)
{
    if (m_doc && m_doc->IsOpen() && !m_doc->IsLocked())
        m_doc->DeleteAllComments();
}

// Panes and views.

void CMainFrame::OnPaneToggle(wxCommandEvent& event)
{
    // GetPane returns a placeholder for an unknown name, never null, so IsOk is the test for a
    // missing pane.
    wxAuiPaneInfo& pane = m_mgr.GetPane(event.GetId() == Cmd::WorkspacePane ? "BROW" : "OUT");
    if (!pane.IsOk())
        return;
    // Show only changes the stored pane state; the window moves when Update lays the frame out.
    pane.Show(!pane.IsShown());
    m_mgr.Update();
}

void CMainFrame::OnViewToggle(wxCommandEvent& event)
{
    const wxString key = ViewToggle_Key(event.GetId());
    // An open view is closed, and this works without a document too; only opening needs one.
    if (wxAuiMDIChildFrame* child = FindChildView(key)) {
        child->Close();
        return;
    }
    if (!m_doc)
        return;
    // The project views open through the document, which attaches its tables.
    switch (event.GetId()) {
    case Cmd::ViewSymbol:
        if (CSymbolTables* tables = m_doc->GetSymbolTables())
            tables->OpenView(nullptr);
        OpenView(key);
        break;
    case Cmd::ViewCross:
        if (auto* cross = dynamic_cast<CCrossRefTable*>(&m_doc->GetCrossReference()))
            cross->ShowView();
        OpenView(key);
        break;
    case Cmd::ViewMemory:
        if (CMemoryTables* tables = m_doc->GetMemoryTables())
            tables->OpenView(nullptr);
        OpenView(key);
        break;
    case Cmd::ViewStatus:
        if (CStatusTables* tables = m_doc->GetStatusTables())
            tables->OpenView(nullptr);
        OpenView(key);
        break;
    // The ladder and STL views open by way of the blocks object alone, with no OpenView after it,
    // so nothing opens when the document has no blocks.
    case Cmd::ViewLadder:
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->ShowBlock(nullptr);
        break;
    case Cmd::ViewStl:
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->ShowBlockStl(nullptr);
        break;
    case Cmd::ViewIoConfig:
        break;
    default:
        OpenView(key);
        break;
    }
}

void CMainFrame::OnShowToggle(wxCommandEvent& event)
{
    if (event.GetId() == Cmd::CommentTable) {
        // The symbol rows follow the comment table: both flags get the same value, so one command
        // switches them together.
        g_ShowCommentTable = !g_ShowCommentTable;
        g_showSymbolRows = g_ShowCommentTable;
    } else {
        g_ShowBlockTitle = !g_ShowBlockTitle;
    }
    if (m_doc)
        if (CProgramBlocks* blocks = m_doc->GetBlocks())
            blocks->NotifyAll(ViewCode::TextsChanged);
}

void CMainFrame::OnWelcomePage(wxCommandEvent& /*event*/)
{
    // The pointer stands for an open welcome frame, so there is one page at most.
    // ClearWelcomeFrame must reset it when that frame goes, or this would activate a dead window.
    if (m_welcomeFrame) {
        ActivateChild(m_welcomeFrame);
        return;
    }
    m_welcomeFrame = OpenWelcomeView();
    PostSizeEvent();
}

void CMainFrame::OnSysBlockPage(wxCommandEvent& event)
{
    wxAuiMDIChildFrame* sys = OpenSysBlockView();
    if (!sys)
        return;
    // The integer packs a mark in the part above the low byte and a page index in the low byte.
    // With SysBlockPageMark * 256 + 3 the view gets the command SysBlockFirstPage + 3; a value
    // without the mark just opens the view.
    const int value = event.GetInt();
    if (value / 256 == CmdValue::SysBlockPageMark)
        wxQueueEvent(sys, new wxCommandEvent(wxEVT_MENU, Cmd::SysBlockFirstPage + (value & 0xFF)));
}

void CMainFrame::OnTreeCommand(wxCommandEvent& event)
{
    if (m_workspace)
        m_workspace->OnTreeCommand(event);
}

void CMainFrame::OnUpdateTreeCommand(wxUpdateUIEvent& event)
{
    // Skipping lets event handling go on to another handler, so the controller type command is not
    // ruled by the workspace tree.
    if (event.GetId() == Cmd::ControllerType) {
        event.Skip();
        return;
    }
    if (m_workspace)
        m_workspace->OnUpdateTreeCommand(event);
}

void CMainFrame::OnHashToC(wxCommandEvent& /*event*/)
{
    HashFiles_2c();
}

// Link and controller.

void CMainFrame::OnLinkState(wxCommandEvent& event)
{
    wxString text;
    // 0 means the link came up and 1 that it went down; other values are ignored. The global
    // on-line flag is set even without a status bar, since the command rules read it.
    switch (event.GetInt()) {
    case 0:
        SetPlcOnLine(true);
        if (m_statusBar) {
            m_statusBar->SetLedBlink(true);
            GetRS232().GetLinkDescription(text, true);
            m_statusBar->SetLinkText(text);
            wxString state;
            GetVirtualPlc().GetRunStateText(state);
            m_statusBar->SetRunStateText(state);
        }
        break;
    case 1:
        SetPlcOnLine(false);
        if (m_statusBar) {
            m_statusBar->SetLedBlink(false);
            GetRS232().GetLinkDescription(text, false);
            m_statusBar->SetLinkText(text);
        }
        break;
    default:
        break;
    }
}

void CMainFrame::OnPlcStatus(wxCommandEvent& event)
{
    // -1 marks the stored run state as no longer valid and shows the off-line text; 1 shows the
    // state the virtual controller holds now. Other values change nothing.
    if (event.GetInt() == -1) {
        GetVirtualPlc().SetRunStatusValid(false);
        if (m_statusBar)
            m_statusBar->SetRunStateText(U8("脱机状态"));
    } else if (event.GetInt() == 1) {
        wxString state;
        GetVirtualPlc().GetRunStateText(state);
        if (m_statusBar)
            m_statusBar->SetRunStateText(state);
    }
}

void CMainFrame::OnFirmwareUpgrade(wxCommandEvent& event)
{
    // The path stays empty unless the page sent one, and that decides between upgrading from the
    // given image and letting FirmwareUpgrad_Open take over.
    wxString path;
    if (event.GetInt() == CmdValue::FirmwareFromPage)
        path = event.GetString();
    // Only an image the program itself left in its own temp folder is removed.
    const auto removeImage = [&path] {
        if (!path.empty() && AppFolders_IsOwnTempFile(path))
            wxRemoveFile(path);
    };
    // The image is removed on this early exit as well as after the upgrade, so a port that does
    // not open leaves no temporary file behind. An image from elsewhere on disk stays in both
    // cases.
    if (!GetRS232().TryOpen()) {
        removeImage();
        return;
    }
    if (!path.empty()) {
        FirmwareUpgrad_x(path);
        removeImage();
    } else {
        FirmwareUpgrad_Open();
    }
}

void CMainFrame::OnConfigApplied(wxCommandEvent& /*event*/)
{
    if (m_doc)
        m_doc->SetModified(true);
}

void CMainFrame::OnHelp(wxCommandEvent& /*event*/)
{
    const wxString manual = AppPaths_ShareDir() + "/help/index.html";
    if (!wxFileName::FileExists(manual)) {
        Host().Message(wxString::Format(U8("The manual %s is not installed.\n帮助文件不存在。"), manual), "KavelStudio",
                       IHost::StyleOk | IHost::IconInfo);
        return;
    }
    if (!Dialogs().OpenInBrowser(manual))
        Host().Message(wxString::Format(U8("The manual %s could not be opened: no web browser is set up.\n无法打开帮助文件。"),
                                        manual),
                       "KavelStudio", IHost::StyleOk | IHost::IconWarning);
}

// Update rules.

CommandFlags CMainFrame::CommandFlagsNow() const
{
    // A snapshot taken anew for each update event, so no flag has to be kept in step elsewhere.
    // Without a document the flags read from it keep their defaults.
    CommandFlags f;
    f.docExists = m_doc != nullptr;
    if (m_doc) {
        f.open = m_doc->IsOpen();
        f.locked = m_doc->IsLocked();
        f.modified = m_doc->IsModified();
        f.monitorMode = m_doc->IsMonitoring();
    }
    f.monitoringRuns = IsPlcDebugRun();
    f.onLine = IsPlcOnLine();
    if (const CLadderViewStyle* style = GetLadderViewStyle())
        f.monitorShown = style->monitorMode;
    // Each page adds the bit of its view key, so with the ladder and symbol views open both bits
    // are set in openViews.
    if (wxAuiNotebook* book = GetNotebook())
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (wxWindow* page = book->GetPage(i))
                f.openViews |= ViewBit_OfKey(page->GetName());
    const wxAuiMDIChildFrame* active = GetActiveChild();
    f.ladderActive = active && active->GetName() == ViewKey::Ladder;
    // GetPane is not const in wxAuiManager, hence the cast; the panes are only read here.
    const wxAuiPaneInfo& brow = const_cast<wxAuiManager&>(m_mgr).GetPane("BROW");
    const wxAuiPaneInfo& out = const_cast<wxAuiManager&>(m_mgr).GetPane("OUT");
    f.workspaceShown = brow.IsOk() && brow.IsShown();
    f.outputShown = out.IsOk() && out.IsShown();
    f.showCommentTable = g_ShowCommentTable;
    f.showBlockTitle = g_ShowBlockTitle;
    f.propertiesDialog = ProjectDialogs().HasProperties();
    f.ramResDialog = ProjectDialogs().HasRamResource();
    return f;
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    const CommandState s = CommandRules_For(id, CommandFlagsNow());
    const bool handled = CommandRules_Handled(id);
    // A handled command without a rule is skipped and keeps its normal state. A command nobody
    // handles is always greyed: with s.enable true and handled false, the call below is
    // Enable(false).
    if (!s.ruled && handled) {
        event.Skip();
        return;
    }
    if (s.setsEnable || !handled)
        event.Enable(s.enable && handled);
    // Plain buttons and menu items cannot carry a check mark, so the rule's check state is applied
    // only where the event allows it.
    if (s.setsCheck && event.IsCheckable())
        event.Check(s.check);
}
