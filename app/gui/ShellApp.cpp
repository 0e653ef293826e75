#include "app/gui/ShellApp.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include "app/gui/OptionsDialog.h"
#include "app/gui/ProgramWiring.h"
#include "app/gui/SplashLogo.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/ShellPrintData.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/shell/AppFolders.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/AppSettings.h"
#include "app/shell/CommandLine.h"
#include "app/shell/SettingsFile.h"
#include "app/shell/ShellGlobals.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/datalog/gui/DatalogPages.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/RomMap.h"
#include "config/gui/tagedit/TagEditPage.h"
#include "config/io/gui/DamIoPages.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "support/gui/CreatableClasses.h"
#include "tools/gui/ModelPackConvertDlg.h"


namespace {

struct AppState {
    ProgramParts parts;
    bool constructed = false;
};

AppState& State()
{
    static AppState state;
    return state;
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
    // Every point the program installs for its run, before the folders are made.
    ProgramWiring_Construct(s.parts);
    MakeAppFolders();
    plc_module_init(AppFolders_ModuleDir());
    LoadUserConfigDat();
    // The interface language and the status scan switch, before any window.
    InitLanguage();
    if (!AppLanguage_LocaleNote().empty())
        ProgramWiring_ReportLine(AppLanguage_LocaleNote());
    // DPI awareness and the 1 ms timer period have no counterpart here (GTK
    // scales; timers are not coarse). The keep-awake request is one of the
    // session services, which start with the main frame (SessionServices.h).
    // The device descriptions and catalogue, before any configuration opens.
    SysBlock_LoadMachineConfig();
    PackConvert_RegisterClasses();
    // The options dialog is only created by name.
    CreatableClasses_Register({wxCLASSINFO(dlg_Options)});
    ChannelPages_Register();
    ControllerPages_Register();
    TagEditPage_Register();
    DamIoPages_Register();
    LiveStatePages_Register();
    DatalogPages_Register();
    s.constructed = true;
}

CMainFrame* ShellApp_Start(bool splash, const std::function<void()>& frameBuilt)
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

    RecentFiles_Open();
    LoadRunSettings();
    LoadEditSettings();
    if (s.parts.style) {
        s.parts.style->UpdateMetrics();
        s.parts.style->UpdateShowFlags();
    }

    delete g_PageSetupData;
    delete g_PrintData;
    g_PrintData = new wxPrintData;
    g_PrintData->SetPaperId(wxPAPER_A4);
    g_PageSetupData = new wxPageSetupDialogData(*g_PrintData);
    g_PageSetupData->SetMarginTopLeft(wxPoint(15, 15));
    g_PageSetupData->SetMarginBottomRight(wxPoint(15, 15));
    ProgramWiring_Start(s.parts);

    auto* frame = new CMainFrame(nullptr, wxID_ANY, "KavelStudio", wxDefaultPosition, wxSize(780, 450),
                                 wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    ProgramWiring_FrameMade(*frame);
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
    if (frameBuilt)
        frameBuilt();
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
    ProgramWiring_Exit(s.parts);
    delete g_PrintData;
    g_PrintData = nullptr;
    delete g_PageSetupData;
    g_PageSetupData = nullptr;
    RecentFiles_Close();
}

void ShellApp_Release()
{
    AppState& s = State();
    ProgramWiring_Release(s.parts);
    SysBlock_FreeMachineConfig();
    plc_module_FreeAll();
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
    return State().parts.styleHost.flags;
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

