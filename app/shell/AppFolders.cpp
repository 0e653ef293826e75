/*
 * Derives the program's folders from the per-user data folder and the system's temp folder,
 * creates them on demand and keeps the paths in globals. An empty string means "not filled yet",
 * so a value that is already set is kept as it is. Code that reads the folder globals directly
 * needs MakeAppFolders to have run first, while AppFolders_TempDir calls it itself.
 */
#include "app/shell/AppFolders.h"

#include <filesystem>

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "support/file/AppPaths.h"

wxString g_CommonAppDataDir;
wxString g_AppDataDir;
wxString g_RungbenchDir;
wxString g_EditUnicodeDir;
wxString g_TempDir;

wxString g_ImageOutPath;
wxString g_fs_dirction_dir;
wxString g_fs_dirction_Name;
wxString g_fs_dirction_path;

namespace {

wxString WithSeparator(wxString dir)
{
    if (!dir.EndsWith("/"))
        dir += "/";
    return dir;
}

void MakeFolder(const wxString& dir)
{
    // A folder that cannot be made leaves its settings at their defaults.
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// The path is stored even when the folder cannot be made, so later calls do not try again. Parent
// "/u/data" and word "Rungbench" give "/u/data/Rungbench/".
void FillFolder(wxString& dir, const wxString& parent, const char* word)
{
    if (!dir.empty())
        return;
    dir = WithSeparator(parent) + word + "/";
    MakeFolder(dir);
}

} // namespace

void MakeAppFolders()
{
    if (g_CommonAppDataDir.empty())
        g_CommonAppDataDir = AppPaths_DataDir();
    // Parents come first: each call builds on the string the one before it filled.
    FillFolder(g_AppDataDir, g_CommonAppDataDir, "KavelStudio");
    FillFolder(g_RungbenchDir, g_AppDataDir, "Rungbench");
    FillFolder(g_EditUnicodeDir, g_RungbenchDir, "EditUnicode");
    if (g_TempDir.empty()) {
        g_TempDir = WithSeparator(wxFileName::GetTempDir());
        MakeFolder(g_TempDir);
    }
}

void AppFolders_Reset()
{
    for (wxString* s : {&g_CommonAppDataDir, &g_AppDataDir, &g_RungbenchDir, &g_EditUnicodeDir, &g_TempDir,
                        &g_ImageOutPath, &g_fs_dirction_dir, &g_fs_dirction_Name, &g_fs_dirction_path})
        s->clear();
}

wxString AppFolders_ModuleDir()
{
    return AppPaths_ShareDir() + "/Module/";
}

wxString AppFolders_TempDir()
{
    MakeAppFolders();
    const wxString dir = g_TempDir + "KavelStudio/";
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    return dir;
}

bool AppFolders_IsOwnTempFile(const wxString& path)
{
    std::error_code ec;
    // A path that does not exist sets ec here, so a missing file gives false.
    const std::filesystem::path file = std::filesystem::canonical(std::string(path.utf8_str()), ec);
    if (ec || !std::filesystem::is_regular_file(file, ec))
        return false;
    const std::filesystem::path dir =
        std::filesystem::canonical(std::string(AppFolders_TempDir().utf8_str()), ec);
    // Both sides have their links resolved, so a temp folder reached through a link still matches.
    // A file one level deeper has another parent and is refused.
    return !ec && file.parent_path() == dir;
}

wxString GetUserDocDir()
{
    wxString docs = wxStandardPaths::Get().GetDocumentsDir();
    if (docs.empty())
        docs = wxFileName::GetHomeDir();
    const wxString dir = WithSeparator(docs) + "Kavel/";
    MakeFolder(dir);
    return dir;
}
