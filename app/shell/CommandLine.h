// KavelStudio's command line: the switch f (file-browser mode), the option
// d / debug (a number), the developer option carrying the developer access
// code, and one optional project file.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxCmdLineParser;

// Declares the entries (no help or verbose switch).
void CommandLine_Declare(wxCmdLineParser& parser);

// What a parsed command line gives.
struct CommandLineChoice {
    bool fileBrowser = false;
    bool debugGiven = false;
    long debugLevel = 0;
    bool developerGiven = false;
    wxString developerCode;
    wxArrayString files;
};
CommandLineChoice CommandLine_Take(const wxCmdLineParser& parser);

// Sets g_FileBrowserMode, g_DebugLevel and g_CmdLineFiles; the developer mode
// only outside file-browser mode and with the right access code.
void CommandLine_Apply(const CommandLineChoice& choice);

// The project file among the positional parameters: the first whose text
// contains ".devx" in any letter case, taken as given; without double quotes
// around it (one double quote: what follows it). Empty when none names one.
wxString CommandLine_ProjectPath(const wxArrayString& files);
