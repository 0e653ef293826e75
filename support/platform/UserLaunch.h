// Programs started for the user, in the user's own environment (UserEnvironment.h):
// none of them sees the locale or language set for the program's toolkit.
#pragma once

#include <wx/string.h>

// The default browser for a web address or a file (a path is opened as a file
// URI): the desktop's handler of the address, else xdg-open. False when neither
// could be started.
bool UserLaunch_Browser(const wxString& url);

// The default application for a document: xdg-open, else the desktop's handler of
// the file's type. False when neither could be started.
bool UserLaunch_Document(const wxString& path);
