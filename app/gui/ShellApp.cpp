#include "app/gui/ShellApp.h"

#include <memory>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include "app/InstallPoints.h"
#include "app/gui/OptionsDialog.h"
#include "app/gui/ProjectDialogWindows.h"
#include "app/gui/SplashLogo.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/ShellHosts.h"
#include "app/gui/frame/ShellPrintData.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/WorkspaceTreePanel.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "app/shell/AppFolders.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/AppSettings.h"
#include "app/shell/CommandLine.h"
#include "app/shell/SettingsFile.h"
#include "app/shell/ShellGlobals.h"
#include "config/InstallPoints.h"
#include "comm/modbus/ParamPassword.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/datalog/gui/DatalogPages.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/RomMap.h"
#include "config/gui/tagedit/TagEditPage.h"
#include "config/io/DamIoModel.h"
#include "config/io/gui/DamIoPages.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "editor/InstallPoints.h"
#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "support/gui/CreatableClasses.h"
#include "tools/gui/ModelPackConvertDlg.h"


namespace {

// The display style's answers: the main frame is its window, the show flags
// are the application's.
class AppStyleHost : public ILadderStyleHost
{
public:
    wxWindow* GetMainWindow() const override { return ::GetMainWindow(); }
    LadderShowFlags& ShowFlags() override { return flags; }
    LadderShowFlags flags;
};

// The canvases' block and cursor position go to the main frame's status bar.
class FrameStatusBar : public ILadderStatusBar
{
public:
    void SetStatusPosition(int rung, int row, int column) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetStatusPosition(rung, row, column);
    }
};

// The open project's title, "" without one.
wxString OpenProjectTitle()
{
    CLadderDoc* doc = GetLadderDoc();
    return doc && doc->IsOpen() ? doc->GetTitle() : wxString();
}

struct AppState {
    AppStyleHost styleHost;
    FrameStatusBar statusBar;
    std::unique_ptr<CLadderViewStyle> style;
    std::unique_ptr<CRecentFiles> recent;
    std::unique_ptr<ShellHosts> hosts;
    bool constructed = false;
};

AppState& State()
{
    static AppState state;
    return state;
}

// Start-up notes and settings files that cannot be written: in the output pane
// while it is there, else on standard error.
void ReportLine(const wxString& text)
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OutBarAppend(text);
        return;
    }
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

void OpenCmdLineFile(CMainFrame& frame)
{
    const wxString path = CommandLine_ProjectPath(g_CmdLineFiles);
    g_CmdLineFiles.Clear();
    if (!path.empty())
        frame.OpenProject(path);
    else
        frame.SetWelcomeFrame(frame.OpenWelcomeView());
}

} // namespace

void ShellApp_Construct()
{
    AppState& s = State();
    if (wxTheApp)
        wxTheApp->SetAppName("KavelStudio");
    InstallSettingsFileReporter(ReportLine);
    MakeAppFolders();
    plc_module_init(AppFolders_ModuleDir());
    LoadUserConfigDat();
    // The interface language and the status scan switch, before any window.
    InitLanguage();
    if (!AppLanguage_LocaleNote().empty())
        ReportLine(AppLanguage_LocaleNote());
    // DPI awareness and the 1 ms timer period have no counterpart here (GTK
    // scales; timers are not coarse). The keep-awake request is one of the
    // session services, which start with the main frame (SessionServices.h).
    s.style = std::make_unique<CLadderViewStyle>(&s.styleHost);
    InstallLadderViewStyle(s.style.get());
    s.style->Install();
    // The device descriptions and catalogue, before any configuration opens.
    SysBlock_LoadMachineConfig();
    PackConvert_RegisterClasses();
    // The options dialog is only created by name.
    CreatableClasses_Register({wxCLASSINFO(dlg_Options)});
    ProjectViewFrames_Install();
    ProjectDialogWindows_Install();
    WorkspaceTree_Install();
    SysBlockFrame_Install();
    ChannelPages_Register();
    ControllerPages_Register();
    TagEditPage_Register();
    InstallOnlinePasswordScramble(&ParamPassword_ScrambleArea);
    DamIoModel_Install();
    DamIoPages_Register();
    LiveStatePages_Register();
    DatalogPages_Register();
    s.hosts = std::make_unique<ShellHosts>();
    s.constructed = true;
}

CMainFrame* ShellApp_Start(bool splash)
{
    AppState& s = State();
    if (g_FileBrowserMode)
        g_DebugLevel = 0;
    g_AppDir = GetAppDirOf();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    // The internet file-system handler comes with the update check, the one
    // reader of addresses.
    if (wxTheApp)
        wxTheApp->SetVendorName("Kavel");

    s.recent = std::make_unique<CRecentFiles>();
    InstallRecentFiles(s.recent.get());
    LoadRunSettings();
    LoadEditSettings();
    if (s.style) {
        s.style->UpdateMetrics();
        s.style->UpdateShowFlags();
    }

    delete g_PageSetupData;
    delete g_PrintData;
    g_PrintData = new wxPrintData;
    g_PrintData->SetPaperId(wxPAPER_A4);
    g_PageSetupData = new wxPageSetupDialogData(*g_PrintData);
    g_PageSetupData->SetMarginTopLeft(wxPoint(15, 15));
    g_PageSetupData->SetMarginBottomRight(wxPoint(15, 15));
    // The views' printouts print on the application's settings.
    InstallViewPrintData(g_PrintData);
    InstallViewPageSetupData(g_PageSetupData);

    // What the views ask of the main frame and its project.
    InstallLadderStatusBar(&s.statusBar);
    InstallTagPrintProjectTitle(&OpenProjectTitle);

    auto* frame = new CMainFrame(nullptr, wxID_ANY, "KavelStudio", wxDefaultPosition, wxSize(780, 450),
                                 wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    frame->Maximize();
    // The bar the frame made for itself goes; the recent list forgets its menus first.
    if (CRecentFiles* recent = RecentFiles())
        recent->DetachMenuBar(frame->GetMenuBar());
    frame->SetMenuBar(ShellWindows().makeMenuBar(g_FileBrowserMode ? ShellMenuBar::FileMode : ShellMenuBar::NoDoc));
    if (wxAuiNotebook* book = frame->GetNotebook())
        book->SetWindowStyleFlag(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
    frame->Centre(wxBOTH);
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    if (!splash)
        frame->Show();
    if (!g_FileBrowserMode)
        OpenCmdLineFile(*frame);
    // The splash's time counts from here: opening the first page (a web view
    // starts its own processes) does not eat into it.
    if (splash && !CreateSplashScreen(frame))
        frame->Show();
    return frame;
}

void ShellApp_Exit()
{
    AppState& s = State();
    SaveEditSettings();
    SaveRunSettings();
    InstallViewPrintData(nullptr);
    InstallViewPageSetupData(nullptr);
    delete g_PrintData;
    g_PrintData = nullptr;
    delete g_PageSetupData;
    g_PageSetupData = nullptr;
    InstallRecentFiles(nullptr);
    s.recent.reset();
    InstallTagPrintProjectTitle(nullptr);
    if (GetLadderStatusBar() == &s.statusBar)
        InstallLadderStatusBar(nullptr);
}

void ShellApp_Release()
{
    AppState& s = State();
    s.hosts.reset();
    if (s.style) {
        CLadderViewStyle::Uninstall();
        InstallLadderViewStyle(nullptr);
        s.style.reset();
    }
    SysBlock_FreeMachineConfig();
    plc_module_FreeAll();
    InstallSettingsFileReporter(nullptr);
    s.constructed = false;
}

bool LoadEditSettings()
{
    CSettingsFile file(EditSettingsPath());
    if (CLadderViewStyle* style = GetLadderViewStyle())
        style->LoadSettings(file.Config());
    if (CRecentFiles* recent = RecentFiles())
        recent->LoadHistory(file.Config());
    return true;
}

bool SaveEditSettings()
{
    CSettingsFile file(EditSettingsPath());
    if (CLadderViewStyle* style = GetLadderViewStyle())
        style->SaveSettings(file.Config());
    if (CRecentFiles* recent = RecentFiles())
        recent->SaveHistory(file.Config());
    file.Save();
    return true;
}

LadderShowFlags& ShellApp_ShowFlags()
{
    return State().styleHost.flags;
}

const wxString& GetAppDir()
{
    return g_AppDir;
}

wxString GetExeFilePath()
{
    static const wxString path = wxStandardPaths::Get().GetExecutablePath();
    return path;
}

wxString GetAppDirOf()
{
    wxString folder;
    wxFileName::SplitPath(GetExeFilePath(), &folder, nullptr, nullptr);
    return folder;
}

