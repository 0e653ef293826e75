#include "sdview/gui/SdViewApp.h"

#include <cstdio>

#include <wx/cmdline.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/InstallPoints.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdview/gui/OptionsDialog.h"
#include "sdview/gui/SdViewHost.h"
#include "sdview/lang/SdViewLanguage.h"
#include "support/InstallPoints.h"
#include "support/file/AppPaths.h"
#include "support/platform/DpiAware.h"
#include "support/text/InterfaceLanguage.h"
#include "support/version/ProgramVersion.h"
#include "support/version/VersionResource.h"

namespace {

struct AppState {
    wxString configPath;
    wxString configRoot;
    wxString languageDir;
    int language = wxLANGUAGE_DEFAULT;
};

AppState& State()
{
    static AppState state;
    return state;
}

// The process locale: made uninitialised, initialised once by LoadLanguage.
wxLocale g_locale;
SdViewHost g_host;

void MakeFolder(const wxString& dir)
{
    // One level: the parent must exist. A failure is not reported.
    if (!wxDirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, 0);
}

} // namespace

const VersionResource& MyApp::Version()
{
    static const VersionResource res = [] {
        VersionResource r = ProgramVersion_Resource();
        for (VersionStringTable& t : r.tables)
            for (auto& [key, value] : t.values) {
                if (key == "FileDescription")
                    value = "KavelSdView, viewer and exporter of SD data-log files";
                else if (key == "InternalName" || key == "OriginalFilename" || key == "ProductName")
                    value = "KavelSdView";
            }
        return r;
    }();
    return res;
}

wxString& MyApp::ConfigPath()
{
    return State().configPath;
}

const wxString& MyApp::ConfigRoot()
{
    return State().configRoot;
}

const wxString& MyApp::LanguageDir()
{
    return State().languageDir;
}

int MyApp::Language()
{
    return State().language;
}

void MyApp::ResetState()
{
    State() = AppState();
}

void MyApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    parser.AddOption("p", "path", "path of configFile", wxCMD_LINE_VAL_STRING);
}

bool MyApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString path;
    if (parser.Found("p", &path))
        ConfigPath() = path;
    return true;
}

void MyApp::ConfigDir()
{
    AppState& s = State();
    s.configRoot = SdViewLanguage_ConfigRoot(s.configPath);
    MakeFolder(s.configRoot);
    s.languageDir = s.configRoot + "/cfgLocale";
    MakeFolder(s.languageDir);
}

void MyApp::LoadLanguage()
{
    ConfigDir();
    AppState& s = State();
    s.language = SdViewLanguage_FromText(SdViewLanguage_Read(SdViewLanguage_File(s.languageDir)));
    // The language folder first, so a catalogue put there wins over the installed one.
    wxArrayString prefixes;
    prefixes.Add(s.languageDir);
    prefixes.Add(AppPaths_ShareDir() + "/locale");
    const wxString note = InterfaceLanguage_Init(g_locale, s.language, prefixes);
    // No window exists yet: the missing system locale is one line on standard error.
    if (!note.empty()) {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(note.utf8_str()));
        std::fflush(stderr);
    }
    DataTypeNames_Init();
}

void MyApp::ShowOptions(wxWindow* parent)
{
    vn5OptionsDialog dlg(parent, wxID_ANY, _("Option"), wxDefaultPosition, wxSize(400, 300),
                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dlg.ReadLanguage();
    if (dlg.ShowModal() != wxID_OK)
        return;
    wxString error;
    const wxString file = SdViewLanguage_File(LanguageDir());
    if (!SdViewLanguage_Write(file, dlg.LanguageBox()->GetValue(), &error))
        wxLogError(_("The language file %s was not written: %s"), file, error);
}

sdfilefram* MyApp::CreateMainFrame()
{
    sdfilefram* frame = new sdfilefram(nullptr);
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    frame->ShowMaximised();
    return frame;
}

bool MyApp::OnInit()
{
    // Usage and command-line errors go to standard error, before any window exists.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    if (!wxApp::OnInit())
        return false;
    Start();
    return true;
}

void MyApp::Wire()
{
    // support: the program's version data and the host of its messages.
    InstallProgramVersion(&Version());
    InstallHost(&g_host);
    // sdlog: the format editor tells its owner directly; the frame's "&Option...".
    InstallFormatEditorDirectFinish(true);
    InstallSdFrameOptionHandler(&MyApp::ShowOptions);
}

sdfilefram* MyApp::Start()
{
    SetDpiAware_my();
    if (wxTheApp)
        wxTheApp->SetAppName("KavelSD_Export");
    Wire();
    LoadLanguage();
    return CreateMainFrame();
}
