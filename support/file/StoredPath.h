// Paths stored by files, packages and settings that other systems wrote: their
// backslashes become '/', and forms that only name a place on another system (a
// drive letter, a network share) are refused instead of being taken as a folder
// name here.
#pragma once

#include <wx/string.h>

// True for "C:...", "c:" and "\\\\server\\share" forms (either separator).
bool StoredPath_IsForeignAbsolute(const wxString& stored);

// `stored` as a path of this system: every '\\' becomes '/'. False, `local`
// unchanged and `error` (when given) telling why, for a foreign absolute form.
bool StoredPath_ToLocal(const wxString& stored, wxString& local, wxString* error = nullptr);
