// Where the program keeps its data: the per-user data folder and the installed
// data folder beside the executable.
#pragma once

#include <wx/string.h>

// Folder of the program's per-user data: $KAVEL_HOME when set, else the XDG data folder
// of the program. Created on demand (with the umask). No trailing separator.
wxString AppPaths_DataDir();

// The program's data folder (share/kavelstudio): beside the executable in the build tree
// (bin/../share/kavelstudio) or in an install (bin/../share/kavelstudio). $KAVEL_SHARE overrides.
wxString AppPaths_ShareDir();
