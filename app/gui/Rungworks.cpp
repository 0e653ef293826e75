#include "app/gui/Rungworks.h"

#include <wx/cmdline.h>
#include <wx/log.h>

#include "app/gui/SessionServices.h"
#include "app/gui/ShellApp.h"
#include "app/shell/CommandLine.h"

CRungworks::CRungworks()
{
    // The program runs without the library's assertion dialogs and logs from
    // the informational level on.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    SetAppName("KavelStudio");
}

CRungworks::~CRungworks()
{
    ShellApp_Release();
}

bool CRungworks::OnInit()
{
    // What the constructor of the application prepares needs the toolkit
    // (fonts and pens of the display style), which is up only from here.
    // A session's end from the first window on waits for the services.
    SessionServices_TakeSignals();
    ShellApp_Construct();
    if (!wxApp::OnInit())
        return false;
    ShellApp_Start(true, SessionServices_Start);
    return true;
}

int CRungworks::OnExit()
{
    SessionServices_Stop();
    ShellApp_Exit();
    return wxApp::OnExit();
}

void CRungworks::OnInitCmdLine(wxCmdLineParser& parser)
{
    CommandLine_Declare(parser);
}

bool CRungworks::OnCmdLineParsed(wxCmdLineParser& parser)
{
    CommandLine_Apply(CommandLine_Take(parser));
    return true;
}
