// What the application shell answers the other layers once it runs: the
// compiler's open project and settings, the configuration's developer mode,
// project path and image folder, the SD upload folder of config.dat, the
// firmware download over the link and the pages' main window.
// Made by construction, installed for their lifetime.
#pragma once

#include "comm/device/FsUpload.h"
#include "app/shell/ConfigDocAccess.h"
#include "config/shell/ConfigShell.h"
#include "config/firmware/FirmwareLinkOnComm.h"
#include "ladder/compiler/CompileHost.h"

class CShellCompileHost : public ICompileHost
{
public:
    // The main frame's document, also while an upload fills it.
    CLadderDoc* OpenDocument() override;
    bool DeveloperMode() const override;
    int DebugLevel() const override;
    wxString DeveloperFolder() const override;
};

class CShellConfigShell : public IConfigShell
{
public:
    bool DevMode() const override;
    wxString ProjectPath() const override;
    wxString ImageOutPath() const override;
    void SetImageOutPath(const wxString& folder) override;
    // run.dat of the configuration folder, where the tag-name keys are kept.
    wxString RunDatPath() const override;
    wxString TempFolder() const override;
};

// Kept in memory for the run: config.dat is only read.
class CShellUploadFolder : public IFsUploadFolderSettings
{
public:
    FsUploadFolder Get() override;
    void Set(const FsUploadFolder& folder) override;
};

// The device configuration document of the configuration layer.
class CShellConfigDocAccess : public IShellConfigDoc
{
public:
    bool Exists() const override;
    wxString PlcTypeName() const override;
    wxString CreateFor(const wxString& deviceType) override;
    bool ChooseImport(const wxString& core, wxString& type, wxString& path) override;
    bool ReplaceFromFile(const wxString& type, const wxString& path) override;
    bool SaveAs(const wxString& path) override;
    void RebuildFromDevice() override;
};

struct ShellHosts {
    ShellHosts();
    ~ShellHosts();
    ShellHosts(const ShellHosts&) = delete;
    ShellHosts& operator=(const ShellHosts&) = delete;

    CShellCompileHost compile;
    CShellConfigShell config;
    CShellUploadFolder upload;
    CShellConfigDocAccess configDoc;
    FirmwareLinkOnComm firmware;
};
