/*
 * Gives the shell's shared globals their storage and their initial values.
 */
#include "app/shell/ShellGlobals.h"

bool g_FileBrowserMode = false;
int g_DebugLevel = 0;
bool g_DevMode = false;
wxArrayString g_CmdLineFiles;
wxString g_AppDir;

int g_CharHeight = 0;
bool g_ShowCommentTable = false;
bool g_ShowBlockTitle = false;
