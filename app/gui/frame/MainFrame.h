// The one main window of KavelStudio: it owns the open project, the docked
// panes (toolbars, workspace, output), the notebook of child views and the
// status bar, answers the project document's questions to its windows, and
// receives the commands the link and the views post.
#pragma once

#include <memory>

#include <wx/aui/framemanager.h>
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

#include "app/online/OnlineFrame.h"
#include "ladder/doc/LadderDocHost.h"
#include "tools/gui/IOConfigShell.h"

class CLadderDoc;
struct CommandFlags;
class CLadderSrcMrg;
class CMainFrameHost;
class CMainFrameOnline;
class CMainStatusBar;
class IMainWindowEvents;
class COutputListBox;
class IWorkspacePanel;
class MainLogTarget;
class wxTextCtrl;
class wxToolBar;

// The file selectors, number entry and browser the frame shows; tests install their own.
class IShellDialogs
{
public:
    virtual ~IShellDialogs() = default;
    // "" when cancelled.
    virtual wxString ChooseOpenFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                    const wxString& name, const wxString& extension, const wxString& filter);
    virtual wxString ChooseSaveFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                    const wxString& name, const wxString& extension, const wxString& filter);
    // False when cancelled.
    virtual bool AskNumber(wxWindow* parent, const wxString& message, const wxString& prompt,
                           const wxString& caption, long value, long min, long max, long& result);
    // Shows a local file in the default web browser; false when none could.
    virtual bool OpenInBrowser(const wxString& path);
};

class CMainFrame : public wxAuiMDIParentFrame, public ILadderDocHost, public IIOConfigShell
{
public:
    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style);
    ~CMainFrame() override;

    // The user host over this frame, which the program's wiring installs
    // (ProgramWiring_FrameMade); the frame takes it back when it goes.
    CMainFrameHost& UserHost() { return *m_host; }

    // "KavelStudio", or "KavelStudio - " and the text.
    void SetTitle(const wxString& text) override;

    // The output pane; nothing once its window is gone.
    void OutBarAppend(const wxString& text);
    void OutBarAppendMsg(const wxString& text) { OutBarAppend(text); }
    void OutBarClear();
    void SetTrafficText(const wxString& text);
    // The status bar's program block and cursor fields.
    void SetStatusPosition(int block, int row, int column);
    void IoConfigRefresh(int code) override;
    void ClearIoConfigFrame();
    // Forgets the welcome frame when it is the one going (null: whichever).
    void ClearWelcomeFrame(wxAuiMDIChildFrame* frame = nullptr);

    // Child views by key.
    wxAuiMDIChildFrame* FindChildView(const wxString& key) const;
    void ActivateChild(wxAuiMDIChildFrame* child);
    wxAuiMDIChildFrame* OpenCrossView();
    wxAuiMDIChildFrame* OpenLadderView();
    wxAuiMDIChildFrame* OpenMemoryView();
    wxAuiMDIChildFrame* OpenStatusView();
    wxAuiMDIChildFrame* OpenStlView();
    wxAuiMDIChildFrame* OpenSymbolView();
    wxAuiMDIChildFrame* OpenWelcomeView();
    // The system block view, activated or made; null without a configuration document.
    wxAuiMDIChildFrame* OpenSysBlockView();

    // Opens a project file into the frame's document (the document asks to
    // save the one it holds first); true when it opened. It then heads the
    // recent-files list.
    bool OpenProject(const wxString& path);
    // The frame after a project was opened, created, reopened or uploaded.
    void OnDocChanged() override;
    // The frame without a project: title, device and controller fields, tree.
    void RefreshWorkspace() override;
    void AddRecentFile(const wxString& path) override;
    // A new project: the document emptied (after its save question), then the
    // device type or controller model asked and the empty project built.
    void NewProject() override;
    void OnCloseProject(wxCommandEvent& event);
    // A .cfg file imported as the project's configuration.
    void ImportConfigFile();
    // The controller type dialog; a changed model is applied to the project.
    void ChangeControllerType();
    // The configuration saved as a .cfg file beside the project.
    void NewConfigFile();
    // The flags the command rules read, as the frame has them now.
    CommandFlags CommandFlagsNow() const;

    // Frame events (public so that the power handlers can be called where the
    // system does not deliver them).
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnPowerSuspending();
    void OnPowerResume();

    // Members other parts reach.
    CLadderDoc* GetDocument() const { return m_doc; }
    // Takes ownership of a document (the previous one is deleted).
    void SetDocument(CLadderDoc* doc);
    CMainStatusBar* GetMainStatusBar() const { return m_statusBar; }
    COutputListBox* GetOutputPane() const { return m_outputPane; }
    IWorkspacePanel* GetWorkspacePanel() const { return m_workspace; }
    wxToolBar* GetLadderEditToolBar() const { return m_ladderEditToolBar; }
    wxAuiManager& GetAuiManager() { return m_mgr; }
    wxTextCtrl* GetMeasureTextCtrl() const { return m_infoText; }
    wxAuiMDIChildFrame* GetWelcomeFrame() const { return m_welcomeFrame; }
    void SetWelcomeFrame(wxAuiMDIChildFrame* frame) { m_welcomeFrame = frame; }
    CIOConfigSlot& IoConfig() { return m_ioConfig; }
    // The device of the project: configuration type name, controller core, controller type.
    OnlineDeviceFields& DeviceFields() { return m_device; }
    // The online, download, upload and export commands of the frame.
    CMainFrameOnline* Online() const { return m_online.get(); }
    bool ReconnectPending() const { return m_reconnect; }

    // ILadderDocHost: the window side of the project document.
    wxString AppDisplayName() const override;
    void SetFrameTitle(const wxString& title) override { SetTitle(title); }
    bool IsViewOpen(const wxString& key) const override { return FindChildView(key) != nullptr; }
    void OpenView(const wxString& key) override;
    void ActivateView(const wxString& key) override;
    void ShowView(const wxString& key, bool show) override;
    void CloseView(const wxString& key) override;
    void DestroyView(const wxString& key) override;
    void DestroyViewPages(const wxString& key) override;
    void SendViewCode(const wxString& key, int code) override;
    void AddBlockPage(const wxString& key, CProgramBlock& block, bool select) override;
    CProgramBlock* ShownBlock(const wxString& key) const override;
    void ShowSymbolTablePage(CSymbolTable& table, bool activate) override;
    void CloseSymbolTablePage(CSymbolTable& table) override;
    void ShowTablePage(CMemoryTable& table, bool activate) override;
    void ShowTablePage(CStatusTable& table, bool activate) override;
    void RetitleMemoryTable(CMemoryTable& table) override;
    bool AskMemoryRange(int model, MemoryRange& range) override;
    wxString ChooseSaveFile(const wxString& message, const wxString& folder, const wxString& name,
                            const wxString& extension, const wxString& filter) override;
    wxString ChooseOpenFile(const wxString& message, const wxString& folder, const wxString& name,
                            const wxString& extension, const wxString& filter) override;
    bool AskNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value, long min,
                   long max, long& result) override;
    int ClipboardOffers(const std::vector<int>& formats) override;
    std::unique_ptr<IPlcMemImage> CreateMemImage(int model) override;
    // The project's cross reference: the table the "cross" view shows.
    std::unique_ptr<ICrossReference> CreateCrossReference(CLadderDoc& doc) override;

    // IIOConfigShell.
    CLadderDoc* OpenProject() override { return m_doc; }
    wxWindow* OwnerWindow() override { return this; }
    void ForgetIoConfigFrame() override { m_ioConfig.Clear(); }

    // The dialogs the frame shows (InstallShellDialogs, app/InstallPoints.h).
    static IShellDialogs& Dialogs();

private:
    // An opener of a table or ladder view: the locked frame while the project is locked.
    wxAuiMDIChildFrame* OpenView(const wxString& key, const wxString& caption, int image);
    // The builders of the constructor: the standard and ladder edit bars (the
    // standard one is returned), the bars' panes, the output and workspace
    // panes, and the least size of the frame.
    wxToolBar* CreateToolBars();
    void AddToolbarPanes(wxToolBar* standard);
    void AddOutputPane();
    void AddWorkspacePane();
    void SetLeastSize();
    void OnChildDestroyed(wxWindowDestroyEvent& event);
    // The document emptied for another project; false when the user cancelled.
    bool EmptyDocumentFor();
    // Opens the file into the emptied document; when it did not open and no
    // new project took its place, the frame shows no project.
    bool OpenIntoDocument(const wxString& path);
    // The frame without a project, as a closed project leaves it: no
    // document, the plain title, "Device: None", the tree, the welcome page.
    void ShowNoProject();
    void OnFileOpen(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    // The command table's handlers (MainFrameCommands.cpp).
    void OnNewProject(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnProjectProperties(wxCommandEvent& event);
    void OnFilePassword(wxCommandEvent& event);
    void OnDeviceConfig(wxCommandEvent& event);
    void OnCompileBlock(wxCommandEvent& event);
    void OnCompileProject(wxCommandEvent& event);
    void OnRamResource(wxCommandEvent& event);
    void OnPaneToggle(wxCommandEvent& event);
    void OnViewToggle(wxCommandEvent& event);
    void OnDeleteComments(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnLadderOptions(wxCommandEvent& event);
    void OnControllerType(wxCommandEvent& event);
    void OnLinkState(wxCommandEvent& event);
    void OnShowToggle(wxCommandEvent& event);
    void OnPlcStatus(wxCommandEvent& event);
    void OnTreeCommand(wxCommandEvent& event);
    void OnUpdateTreeCommand(wxUpdateUIEvent& event);
    void OnSysBlockPage(wxCommandEvent& event);
    void OnWelcomePage(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHashToC(wxCommandEvent& event);
    void OnFirmwareUpgrade(wxCommandEvent& event);
    void OnConfigApplied(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    wxTextCtrl* m_infoText = nullptr;
    wxAuiManager m_mgr;
    wxAuiMDIChildFrame* m_welcomeFrame = nullptr;
    CLadderDoc* m_doc = nullptr;
    CMainStatusBar* m_statusBar = nullptr;
    IWorkspacePanel* m_workspace = nullptr;
    COutputListBox* m_outputPane = nullptr;
    wxToolBar* m_ladderEditToolBar = nullptr;
    OnlineDeviceFields m_device;
    CLadderSrcMrg* m_srcMrg = nullptr;
    bool m_reconnect = false;
    // While a file opens into the document (which offers a new project when
    // the file does not read).
    bool m_openingFile = false;
    MainLogTarget* m_logTarget = nullptr;
    CIOConfigSlot m_ioConfig{*this};
    std::unique_ptr<CMainFrameHost> m_host;
    std::unique_ptr<CMainFrameOnline> m_online;

    wxDECLARE_EVENT_TABLE();
};

// The one main frame; null before it is made and after it is gone.
CMainFrame* GetMainFrame();
// The same as a plain window (the parent of dialogs).
wxWindow* GetMainWindow();
// The open project of the main frame; null when none.
CLadderDoc* GetLadderDoc();
// Controller type of the open project; 8 without a main frame or open project.
int GetCurPlcType();
// The open project's file path ("" without one).
wxString GetProjectPath();
// The output pane's clear for code without a frame pointer.
void OutBarClear();
// Where the link's, the status scan's and the monitor's events go: queued to the
// main frame from any thread, dropped while there is none. Lives for the run.
IMainWindowEvents& MainFrame_EventSink();
struct PlcParamRec;
// The controller type and the controller parameter record of the main frame's
// project; only while there is one.
int GetDocPlcType();
PlcParamRec* GetDocParamBlock();
