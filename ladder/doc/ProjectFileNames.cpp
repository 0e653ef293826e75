/*
 * Builds the names and the dialog filter for project files; only the untitled counter keeps state
 * between calls.
 */
#include "ladder/doc/ProjectFileNames.h"

#include <wx/filename.h>

wxString MakeUntitledName()
{
    static unsigned counter = 0;
    return wxString::Format("Untitled-%u.%s", ++counter, "devx");
}

wxString MakeSavePath(const wxString& path)
{
    wxFileName name(path);
    const wxString ext = name.GetExt();
    if (ext == "dev" || ext == "dev6" || ext == "devx")
        return path;
    // "plant" becomes "plant.devx", while "plant.txt" goes on to have its extension replaced.
    if (!name.HasExt())
        return path + ".devx";
    name.SetExt("devx");
    return name.GetFullPath();
}

wxString GetSaveFileFilter()
{
    return "KavelStudio(*.devx)|*.devx";
}
