// Names of project files: new and uploaded projects, the save path, the kind of
// file an extension stands for and the dialog filters.
#pragma once

#include <wx/string.h>

// "Untitled-1.devx", "Untitled-2.devx" ... (one counter per process).
wxString MakeUntitledName();
// "上载Untitled-1.devx" ... for projects uploaded from a controller (a counter of its own).
wxString MakeUploadTitle();
// The path a project is saved to: no extension gets ".devx"; "dev", "dev6" and
// "devx" stay; any other extension is replaced by "devx". Extensions are compared
// without regard to case, as ProjectFile_KindOf does, so "X.DEVX" stays.
wxString MakeSavePath(const wxString& path);

// The kinds of project file.
enum class ProjectFileKind { Other, Devx, Dev6, Dev };
// The kind a path's extension names (case does not matter).
ProjectFileKind ProjectFile_KindOf(const wxString& path);

// "KavelStudio(*.devx)|*.devx".
wxString GetSaveFileFilter();
// The open dialog's filter: .devx, .dev6, .dev and old .prj files.
wxString GetProjectFileFilter();
// The extension of new project files: "devx".
wxString GetDefaultProjectExt();
