// Names of project files: new projects, the save path and the dialog filters.
#pragma once

#include <wx/string.h>

// "Untitled-1.devx", "Untitled-2.devx" ... (one counter per process).
wxString MakeUntitledName();
// The path a project is saved to: no extension gets ".devx"; "dev", "dev6" and
// "devx" stay; any other extension is replaced by "devx".
wxString MakeSavePath(const wxString& path);
// "KavelStudio(*.devx)|*.devx".
wxString GetSaveFileFilter();
