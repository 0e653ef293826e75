// The program's folders below the per-user data folder and the places the
// settings files keep (image output folder, data-log transfer folder). Each
// folder string ends in '/' and is filled once, when still empty.
#pragma once

#include <wx/string.h>

// The per-user data folder (AppPaths_DataDir), without a trailing separator.
extern wxString g_CommonAppDataDir;
// <data>/KavelStudio/, its Rungbench/ and Rungbench/EditUnicode/ folders.
extern wxString g_AppDataDir;
extern wxString g_RungbenchDir;
extern wxString g_EditUnicodeDir;
// The system's temp folder.
extern wxString g_TempDir;

// The image output folder of the system block frame (run.dat, then Run.dat).
extern wxString g_ImageOutPath;
// The data-log and device file transfers' folder (config.dat): the base
// folder, the sub-folder name and the two joined.
extern wxString g_fs_dirction_dir;
extern wxString g_fs_dirction_Name;
extern wxString g_fs_dirction_path;

// Fills the empty folder strings and creates the folders; cheap once filled.
void MakeAppFolders();
// Empties every folder string and the values above (tests).
void AppFolders_Reset();

// The folder of the controller model modules: Module/ in the program's data
// folder, where the build and the installation put them.
wxString AppFolders_ModuleDir();

// The program's own temp folder (g_TempDir + "KavelStudio/", owner only),
// made when missing; where the program leaves files meant to be removed.
wxString AppFolders_TempDir();
// True when `path` names a regular file directly inside AppFolders_TempDir
// (links resolved).
bool AppFolders_IsOwnTempFile(const wxString& path);

// The user's documents folder followed by "Kavel/"; made when missing.
wxString GetUserDocDir();
