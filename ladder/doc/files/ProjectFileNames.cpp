/*
 * Makes default names for new projects, sorts paths into project kinds by extension, and supplies
 * the save path and dialog filters. The save path relies on the kind test, so an extension counted
 * as a project kind there is also kept on saving.
 */
#include "ladder/doc/files/ProjectFileNames.h"

#include <wx/filename.h>

namespace {

const char* const kDevx = "devx";

} // namespace

wxString MakeUntitledName()
{
    // Raised before use, so the first name gets 1; the count is not locked against other threads.
    static unsigned counter = 0;
    return wxString::Format("Untitled-%u.%s", ++counter, kDevx);
}

wxString MakeUploadTitle()
{
    static unsigned counter = 0;
    return wxString::Format(wxString::FromUTF8("上载Untitled-%u.%s"), ++counter, kDevx);
}

ProjectFileKind ProjectFile_KindOf(const wxString& path)
{
    const wxFileName name(path);
    if (!name.HasExt())
        return ProjectFileKind::Other;
    const wxString ext = name.GetExt().Lower();
    if (ext == "devx")
        return ProjectFileKind::Devx;
    if (ext == "dev6")
        return ProjectFileKind::Dev6;
    if (ext == "dev")
        return ProjectFileKind::Dev;
    return ProjectFileKind::Other;
}

wxString MakeSavePath(const wxString& path)
{
    wxFileName name(path);
    if (ProjectFile_KindOf(path) != ProjectFileKind::Other)
        return path;
    if (!name.HasExt())
        return path + ".devx";
    // Just the last extension is replaced: "plant.v2.prj" becomes "plant.v2.devx".
    name.SetExt(kDevx);
    return name.GetFullPath();
}

wxString GetSaveFileFilter()
{
    return "KavelStudio(*.devx)|*.devx";
}

wxString GetProjectFileFilter()
{
    return wxString::FromUTF8("KavelStudio(*.devx)|*.devx|Rungbench6(*.dev6)|*.dev6|Rungbench(*.dev)|*.dev|"
                              "老版本Rungbench文件(*.prj)|*.prj");
}

wxString GetDefaultProjectExt()
{
    return kDevx;
}
