// Wildcards for the dialogs that choose a file to open. GTK's file chooser matches a
// pattern as it is written: "*.devx" hides PUMP.DEVX copied from another system, and
// "*.*" hides names without a dot (the SD log files YYMMDD). Open dialogs take the
// open form of their wildcard; save dialogs keep the plain one, from which the
// library takes the extension it adds to a typed name.
#pragma once

#include <wx/string.h>

class wxWindow;

// The open form of a wildcard ("label|patterns|label|patterns" or patterns alone,
// patterns separated by ';'): each letter of a pattern matches either case
// ("*.devx" -> "*.[dD][eE][vV][xX]"), "*.*" becomes "*", bracket expressions stay as
// written; the labels stay as given, and a wildcard of patterns alone gets them as its
// label, as written but "*.*" as "*".
wxString OpenDialogWildcard(const wxString& wildcard);

// wxFileSelector for a file to open (`flags` with wxFD_OPEN), with the open form of
// the wildcard; an empty wildcard with an extension lists the files of that extension.
wxString OpenFileSelector(const wxString& message, const wxString& folder, const wxString& name,
                          const wxString& extension, const wxString& wildcard, int flags, wxWindow* parent);
