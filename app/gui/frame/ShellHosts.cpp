/*
 * Connects the lower layers to the shell's state. Most methods simply forward to globals, the open
 * ladder document or the configuration document, and keep no state of their own. ShellHosts owns
 * one object of each kind, installs their addresses when made and takes them out again when
 * destroyed. The configuration document is looked up anew at each call, since replacing it from a
 * file destroys the old one.
 */
#include "app/gui/frame/ShellHosts.h"

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/shell/AppFolders.h"
#include "app/shell/AppSettings.h"
#include "app/shell/ShellGlobals.h"
#include "comm/InstallPoints.h"
#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigImport.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/model/DevSeries.h"
#include "ladder/InstallPoints.h"
#include "ladder/doc/LadderDoc.h"

CLadderDoc* CShellCompileHost::OpenDocument()
{
    return GetLadderDoc();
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
    const wxString& folder = Developer().outputFolder;
    // A folder set in the developer settings wins; an empty one means the default.
    return folder.empty() ? Developer_DefaultOutputFolder() : folder;
}

bool CShellConfigShell::DevMode() const
{
    return g_DevMode;
}

wxString CShellConfigShell::ProjectPath() const
{
    CLadderDoc* doc = GetLadderDoc();
    // Empty when there is no document or it is not open.
    return doc && doc->IsOpen() ? doc->GetFilePath() : wxString();
}

wxString CShellConfigShell::RunDatPath() const
{
    // The leading colons pick the global function; without them the method would call itself.
    return ::RunDatPath();
}

wxString CShellConfigShell::TempFolder() const
{
    return AppFolders_TempDir();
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

bool CShellConfigDocAccess::Exists() const
{
    return ConfigDoc_Get() != nullptr;
}

wxString CShellConfigDocAccess::PlcTypeName() const
{
    return ConfigDoc_PlcTypeName();
}

wxString CShellConfigDocAccess::CreateFor(const wxString& deviceType)
{
    // The document is made first; the result is the core name found for the device type, not the
    // document.
    ConfigDoc_Create(deviceType);
    return cfgMachine_FindPlcCore(deviceType);
}

bool CShellConfigDocAccess::ChooseImport(const wxString& core, wxString& type, wxString& path)
{
    return _OnKavelConfigFileExport(core, type, path);
}

bool CShellConfigDocAccess::ReplaceFromFile(const wxString& type, const wxString& path)
{
    {
        // The file is tried on a document of its own first.
        auto* trial = new ConfigDoc(type);
        // Loading into a separate document means an unreadable file returns false here with the
        // current document and its views unchanged.
        const bool loaded = trial->Open(path);
        trial->Destroy();
        if (!loaded)
            return false;
    }
    if (ConfigDoc* old = ConfigDoc_Get()) {
        // The views let go of the old document before it is destroyed, so none is left pointing at
        // it.
        old->DetachViews();
        old->Destroy();
    }
    ConfigDoc* doc = ConfigDoc_Create(type);
    // The file is opened a second time, now into the real document; the trial's data was not kept.
    return doc && doc->Open(path);
}

bool CShellConfigDocAccess::SaveAs(const wxString& path)
{
    ConfigDoc* doc = ConfigDoc_Get();
    return doc && doc->WriteFile(path);
}

void CShellConfigDocAccess::RebuildFromDevice()
{
    const uint8_t* hash = DevParam_UploadCheck(GetDevParamBuf());
    // No hash, no rebuild: the parameters and the document stay as they are.
    if (!hash)
        return;
    g_DevParam_Init_Form_DevHash_Or_DevHashSrc(hash);
    // The parameters are set up above even without a document; an existing one then takes them
    // over before its views are redrawn.
    if (ConfigDoc* doc = ConfigDoc_Get()) {
        doc->SaveRef();
        doc->RefreshViews();
    }
}

ShellHosts::ShellHosts()
{
    // The layers get plain addresses of members, so this object must stay where it is; its copy
    // operations are deleted.
    InstallShellConfigDoc(&configDoc);
    InstallCompileHost(&compile);
    InstallConfigShell(&config);
    InstallFsUploadFolderSettings(&upload);
    InstallFirmwareLink(&firmware);
    // Applied pages and the firmware workbench post to the main frame.
    InstallWidgetsPageMainWindow([] { return GetMainWindow(); });
}

ShellHosts::~ShellHosts()
{
    // Runs before the members are destroyed, so no layer keeps the address of an object that has
    // gone.
    InstallCompileHost(nullptr);
    InstallConfigShell(nullptr);
    InstallFsUploadFolderSettings(nullptr);
    InstallFirmwareLink(nullptr);
    InstallWidgetsPageMainWindow(nullptr);
    InstallShellConfigDoc(nullptr);
}
