// Process-wide state of the application shell, set at start-up and by the main
// frame, read by the rest of the program on the GUI thread.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// File-browser mode (command-line switch f); fixed for the run.
extern bool g_FileBrowserMode;
// Diagnostic level (option d); 0 in file-browser mode.
extern int g_DebugLevel;
// The developer mode: set at start-up when the developer option carries the
// access code, never in file-browser mode; fixed for the run.
extern bool g_DevMode;
// The positional command-line parameters, emptied when the project file is taken.
extern wxArrayString g_CmdLineFiles;
// The program folder, without a trailing separator.
extern wxString g_AppDir;

// Height of "A" in the display style's font, measured by the main frame; the
// text line height of grids and views.
extern int g_CharHeight;
// The view toolbar's toggles: the comment table under each rung and the block
// title bar. Both set when the view toolbar is built.
extern bool g_ShowCommentTable;
extern bool g_ShowBlockTitle;
