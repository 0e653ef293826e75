#include "app/gui/ProgramWiring.h"

#include <cstdio>

#include "app/InstallPoints.h"
#include "app/gui/ProjectDialogWindows.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/MainFrameHost.h"
#include "app/gui/frame/ShellHosts.h"
#include "app/gui/frame/ShellPrintData.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/WorkspaceTreePanel.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "comm/InstallPoints.h"
#include "comm/datalog/DlogCmdDef.h"
#include "comm/modbus/ParamPassword.h"
#include "config/InstallPoints.h"
#include "config/datalog/FsHostNames.h"
#include "config/gui/ConfigDocDialogs.h"
#include "config/io/DamIoModel.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/LockedFrame.h"
#include "editor/gui/views/WelcomeFrame.h"
#include "ladder/doc/LadderDoc.h"
#include "sdlog/InstallPoints.h"
#include "support/InstallPoints.h"

// The points KavelStudio installs in other places, for the life of what answers:
// - the device catalogue's load (SysBlock_LoadMachineConfig): the live parameter
//   image and the configuration document's services (InstallDevParamImage,
//   InstallProjectConfigStore, InstallDevParamConfig, InstallBlockKeyText,
//   InstallConfigDocInfo); the model modules' load (plc_module_init) the model
//   limits (InstallPlcModelLimits);
// - the open ladder project: its context and memory image (InstallLadderContext,
//   InstallCurrentMemImage); the open configuration its PC clock
//   (InstallDevTimeSource); the link its reply store (InstallReplyStore); the
//   first SD progress window the progress sink (InstallFsProgressSink); the update
//   command its dialog (InstallUpdateReport).
// Every other point keeps its default; InstallPoints.h says which are optional.

void ProgramWiring_ReportLine(const wxString& text)
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OutBarAppend(text);
        return;
    }
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

namespace {

// The open project's title, "" without one.
wxString OpenProjectTitle()
{
    CLadderDoc* doc = GetLadderDoc();
    return doc && doc->IsOpen() ? doc->GetTitle() : wxString();
}

} // namespace

wxWindow* AppStyleHost::GetMainWindow() const
{
    return ::GetMainWindow();
}

void FrameStatusBar::SetStatusPosition(int rung, int row, int column)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetStatusPosition(rung, row, column);
}

IWorkspacePanel* CProgramWindows::makeWorkspacePanel(wxWindow* parent)
{
    if (parts_ & WorkspaceTreeWindow)
        return new CWorkspaceTreePanel(parent);
    return CStandInWindows::makeWorkspacePanel(parent);
}

wxAuiMDIChildFrame* CProgramWindows::makeViewFrame(wxAuiMDIParentFrame& parent, const wxString& key,
                                                   const wxString& caption, long style)
{
    if (parts_ & ProjectViewWindows)
        if (wxAuiMDIChildFrame* view = ProjectViewFrames_Make(parent, key, caption, style))
            return view;
    return CStandInWindows::makeViewFrame(parent, key, caption, style);
}

wxAuiMDIChildFrame* CProgramWindows::makeLockedFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                     const wxString& key)
{
    if (parts_ & ProjectFrameWindows)
        return new CLockedFrame(&parent, caption, key);
    return CStandInWindows::makeLockedFrame(parent, caption, key);
}

wxAuiMDIChildFrame* CProgramWindows::makeWelcomeFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                      long style)
{
    if (parts_ & ProjectFrameWindows)
        return new CWelcomeFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    return CStandInWindows::makeWelcomeFrame(parent, caption, style);
}

wxAuiMDIChildFrame* CProgramWindows::makeSysBlockFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                       long style)
{
    if (parts_ & SysBlockWindow)
        return new CSysBlockFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    return CStandInWindows::makeSysBlockFrame(parent, caption, style);
}

ProgramParts::ProgramParts() = default;
ProgramParts::~ProgramParts() = default;

void ProgramWiring_Construct(ProgramParts& parts)
{
    // app: where settings files that cannot be written are told.
    InstallSettingsFileReporter(ProgramWiring_ReportLine);
    // editor and ladder: the display style, the rung layout's metrics and text measure.
    parts.style = std::make_unique<CLadderViewStyle>(&parts.styleHost);
    InstallLadderViewStyle(parts.style.get());
    parts.style->Install();
    // editor: the open project of the ladder frames and the memory view's toolbar
    // (InstallLadderFrameDocumentSource, InstallMemoryMonitorToolBar).
    ProjectViewFrames_Install();
    // editor and app: the welcome page's host and the project dialogs
    // (InstallWelcomePageHost, InstallProjectDialogs).
    ProjectDialogWindows_Install();
    // app: the windows of the program's parts the main frame places.
    InstallShellWindows(&parts.windows);
    // app: the online password's scramble.
    InstallOnlinePasswordScramble(&ParamPassword_ScrambleArea);
    // config: the I/O module type model (InstallIoTypeModel) and the file questions
    // of the configuration's save and import (InstallConfigSaveChooser,
    // InstallConfigOpenChooser).
    DamIoModel_Install();
    ConfigDoc_InstallFileDialogs();
    // app, ladder, config, comm: the shell's answers (InstallShellConfigDoc,
    // InstallCompileHost, InstallConfigShell, InstallFsUploadFolderSettings,
    // InstallFirmwareLink, InstallWidgetsPageMainWindow).
    parts.hosts = std::make_unique<ShellHosts>();
    // comm and sdlog: what answers through whichever main frame stands.
    ProgramWiring_InstallFramePoints();
}

void ProgramWiring_InstallFramePoints()
{
    // comm: the link's, the status scan's and the monitor's events go to the main frame.
    InstallMainWindowEvents(&MainFrame_EventSink());
    // sdlog: the SD pages clear the main frame's output pane and take its menu bars.
    InstallSdOutputClear(&OutBarClear);
    InstallSdFileMenuBar(&MakeMenuBar_SdFile);
    InstallSdBrowserMenuBar(&MakeMenuBar_SdBrowser);
    // comm: the default upload folder's host names, from the configuration
    // (InstallFsHostNameSource).
    FsHostNames_InstallFromConfig();
}

void ProgramWiring_ReleaseFramePoints()
{
    InstallMainWindowEvents(nullptr);
    InstallSdOutputClear(nullptr);
    InstallSdFileMenuBar(nullptr);
    InstallSdBrowserMenuBar(nullptr);
    InstallFsHostNameSource(nullptr);
}

void ProgramWiring_Start(ProgramParts& parts)
{
    // editor: the views' printouts print on the application's settings.
    InstallViewPrintData(g_PrintData);
    InstallViewPageSetupData(g_PageSetupData);
    // editor and config: what the views ask of the main frame and its project.
    InstallLadderStatusBar(&parts.statusBar);
    InstallTagPrintProjectTitle(&OpenProjectTitle);
    // comm: the value formats' names in the interface language, set before this.
    DataTypeNames_Init();
}

void ProgramWiring_FrameMade(CMainFrame& frame)
{
    // support: what core code shows the user, over the main frame.
    InstallHost(&frame.UserHost());
}

void ProgramWiring_Exit(ProgramParts& parts)
{
    InstallViewPrintData(nullptr);
    InstallViewPageSetupData(nullptr);
    InstallTagPrintProjectTitle(nullptr);
    if (GetLadderStatusBar() == &parts.statusBar)
        InstallLadderStatusBar(nullptr);
}

void ProgramWiring_Release(ProgramParts& parts)
{
    if (&ShellWindows() == &parts.windows)
        InstallShellWindows(nullptr);
    ProgramWiring_ReleaseFramePoints();
    parts.hosts.reset();
    if (parts.style) {
        CLadderViewStyle::Uninstall();
        InstallLadderViewStyle(nullptr);
        parts.style.reset();
    }
    InstallSettingsFileReporter(nullptr);
}
