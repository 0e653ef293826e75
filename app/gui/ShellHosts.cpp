/*
 * Answers the questions that the compiler, the configuration pages and the upload code put to the
 * shell, from the shell's globals and the ladder document. The host classes here keep no copies,
 * so a call sees the value of that moment. A ShellHosts object registers its hosts when it is made
 * and clears the registrations when it goes, so it has to live as long as they are in use.
 */
#include "app/gui/ShellHosts.h"

#include "app/gui/MainFrame.h"
#include "app/gui/ShellApp.h"
#include "app/shell/AppFolders.h"
#include "app/shell/AppSettings.h"
#include "app/shell/ShellGlobals.h"
#include "ladder/doc/LadderDoc.h"

CLadderDoc* CShellCompileHost::OpenDocument()
{
    // The document object can exist while no project is open; callers get null in both cases.
    CLadderDoc* doc = GetLadderDoc();
    return doc && doc->IsOpen() ? doc : nullptr;
}

bool CShellCompileHost::DeveloperMode() const
{
    return g_DevMode;
}

int CShellCompileHost::DebugLevel() const
{
    return g_DebugLevel;
}

wxString CShellCompileHost::DeveloperFolder() const
{
    // An empty setting counts as not set and gives way to the default folder.
    const wxString& folder = Developer().outputFolder;
    return folder.empty() ? Developer_DefaultOutputFolder() : folder;
}

bool CShellConfigShell::DevMode() const
{
    return g_DevMode;
}

wxString CShellConfigShell::ProjectPath() const
{
    CLadderDoc* doc = GetLadderDoc();
    return doc && doc->IsOpen() ? doc->GetFilePath() : wxString();
}

wxString CShellConfigShell::ImageOutPath() const
{
    return g_ImageOutPath;
}

void CShellConfigShell::SetImageOutPath(const wxString& folder)
{
    g_ImageOutPath = folder;
}

FsUploadFolder CShellUploadFolder::Get()
{
    return FsUploadFolder{g_fs_dirction_dir, g_fs_dirction_Name, g_fs_dirction_path};
}

void CShellUploadFolder::Set(const FsUploadFolder& folder)
{
    g_fs_dirction_dir = folder.dir;
    g_fs_dirction_Name = folder.name;
    g_fs_dirction_path = folder.path;
}

ShellHosts::ShellHosts()
{
    SetCompileHost(&compile);
    SetConfigShell(&config);
    SetFsUploadFolderSettings(&upload);
}

ShellHosts::~ShellHosts()
{
    // Cleared before the members themselves are destroyed, so no registration is left pointing at
    // a dead host.
    SetCompileHost(nullptr);
    SetConfigShell(nullptr);
    SetFsUploadFolderSettings(nullptr);
}
