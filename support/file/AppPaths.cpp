/*
 * Works out two folders from environment variables, with fallbacks for a variable that is unset or
 * empty; only the per-user folder is created here.
 */
#include "support/file/AppPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString AppPaths_DataDir()
{
    wxString dir;
    if (!wxGetEnv("KAVEL_HOME", &dir) || dir.empty()) {
        wxString base;
        if (!wxGetEnv("XDG_DATA_HOME", &base) || base.empty())
            base = wxGetHomeDir() + "/.local/share";
        dir = base + "/kavelstudio";
    }
    // The length check keeps a bare "/" from being stripped to nothing, while "/data//" becomes
    // "/data".
    while (dir.length() > 1 && dir.EndsWith("/"))
        dir.RemoveLast();
    if (!wxDirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

wxString AppPaths_ShareDir()
{
    wxString dir;
    if (wxGetEnv("KAVEL_SHARE", &dir) && !dir.empty())
        return dir;
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    exe.RemoveLastDir();
    return exe.GetPath() + "/share/kavelstudio";
}
