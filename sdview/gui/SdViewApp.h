// KavelSdView's application object: its command line (-p/--path), its folders,
// its interface language and the options dialog.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

struct VersionResource;
class wxCmdLineParser;
class wxWindow;
class sdfilefram;

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // The configuration root and its "cfgLocale" folder, created when missing.
    static void ConfigDir();
    // Sets the interface language of the run from the language file.
    static void LoadLanguage();
    // The options dialog over `parent`; OK stores the chosen language.
    static void ShowOptions(wxWindow* parent);
    // The program's version data, installed at start: KavelStudio's with the
    // viewer's own description and names.
    static const VersionResource& Version();
    // Creates the viewer frame as the program's main window.
    static sdfilefram* CreateMainFrame();
    // The program's wiring: every installation point KavelSdView installs. The
    // points of sdlog/InstallPoints.h it leaves (the SD pages' menu bars and
    // output pane) belong to KavelStudio's frame.
    static void Wire();
    // The start after the command line: the wiring, the language of the run and
    // the main frame, which it answers.
    static sdfilefram* Start();

    // Process-wide state: the value of -p, the folders ConfigDir fixed, the language set.
    static wxString& ConfigPath();
    static const wxString& ConfigRoot();
    static const wxString& LanguageDir();
    static int Language();
    // Tests: back to the state at start.
    static void ResetState();
};

wxDECLARE_APP(MyApp);
