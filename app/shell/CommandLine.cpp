/*
 * Turns the parsed command line into the shell's start-up globals in three steps: declare the
 * entries, copy what was found into a plain CommandLineChoice, then apply that choice. The project
 * path is picked separately, from a list of file parameters.
 */
#include "app/shell/CommandLine.h"

#include <wx/cmdline.h>

#include "app/shell/AppSettings.h"
#include "app/shell/ShellGlobals.h"

void CommandLine_Declare(wxCmdLineParser& parser)
{
    parser.AddSwitch("f", wxString(), wxString());
    parser.AddOption("d", "debug", "debug levle", wxCMD_LINE_VAL_NUMBER);
    parser.AddLongOption("developer", "developer access code", wxCMD_LINE_VAL_STRING, wxCMD_LINE_HIDDEN);
    parser.AddParam(wxString(), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

CommandLineChoice CommandLine_Take(const wxCmdLineParser& parser)
{
    CommandLineChoice choice;
    choice.fileBrowser = parser.Found("f");
    choice.debugGiven = parser.Found("d", &choice.debugLevel);
    choice.developerGiven = parser.Found("developer", &choice.developerCode);
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        choice.files.Add(parser.GetParam(i));
    return choice;
}

void CommandLine_Apply(const CommandLineChoice& choice)
{
    if (choice.fileBrowser)
        g_FileBrowserMode = true;
    if (choice.debugGiven)
        g_DebugLevel = static_cast<int>(choice.debugLevel);
    for (const wxString& f : choice.files)
        g_CmdLineFiles.Add(f);
    // Tested after the switch has set g_FileBrowserMode, so f together with a right developer code
    // still leaves developer mode off.
    g_DevMode = !g_FileBrowserMode && choice.developerGiven && Developer_CodeMatches(choice.developerCode);
    // Runs last, so file-browser mode wins over a given level: f with d 3 ends at 0.
    if (g_FileBrowserMode)
        g_DebugLevel = 0;
}

wxString CommandLine_ProjectPath(const wxArrayString& files)
{
    wxString path;
    for (const wxString& f : files)
        if (f.Lower().Contains(".devx")) {
            path = f;
            break;
        }
    // With no match the path is empty, nothing is found and it is returned empty. Otherwise
    // "a.devx" x is cut to a.devx.
    const int first = path.Find('"');
    if (first != wxNOT_FOUND) {
        path = path.Mid(static_cast<size_t>(first) + 1);
        const int second = path.Find('"');
        if (second != wxNOT_FOUND)
            path = path.Left(static_cast<size_t>(second));
    }
    return path;
}
