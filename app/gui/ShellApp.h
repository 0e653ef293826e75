// The application object's state and steps, kept apart from the wxApp class
// so that the window tests run them in their own application: construction
// (folders, model modules, user settings, display style, device catalogue),
// start-up (settings, print data, the main frame, splash, start-up menu bar,
// the command-line project), exit (settings written) and the release.
#pragma once

#include <functional>

#include <wx/string.h>

#include "editor/style/LadderStyleSettings.h"

class CLadderViewStyle;
class CMainFrame;
class CRecentFiles;
class wxWindow;


// Construction: everything that exists before any window.
void ShellApp_Construct();
// Start-up after the command line was applied (CommandLine_Apply): the main
// frame, hidden and maximised, behind the splash (when `splash`), with its
// start-up menu bar and the command-line project or the welcome page.
// `frameBuilt` runs once the frame is whole, before its first page opens.
CMainFrame* ShellApp_Start(bool splash = true, const std::function<void()>& frameBuilt = {});
// Exit: Edit_Unicode.dat then Run.dat written; print data and the recent list go.
void ShellApp_Exit();
// The release of what construction took.
void ShellApp_Release();

// The edit settings file: widths, colours and show flags of the display style
// and the application, and the recent-files list (when there is one).
bool LoadEditSettings();
bool SaveEditSettings();

// The application's show flags (description, wiring, nickname).
LadderShowFlags& ShellApp_ShowFlags();

// Getters of the application's state.
const wxString& GetAppDir();
// The running program's path, asked once.
wxString GetExeFilePath();
// Its folder, without a trailing separator.
wxString GetAppDirOf();

// The splash window over `parent` (null when the logo cannot be made).
wxWindow* CreateSplashScreen(wxWindow* parent);
