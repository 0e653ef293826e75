// What the device configuration reads of the application shell: the developer
// mode flag, the open project's path, the image output folder that run.dat
// keeps ("/imageOutPath/dir") and the path of run.dat itself. The shell installs its own; until then a plain
// record with the start values (developer mode off, no project, no folder)
// answers, and tests set its fields.
#pragma once

#include <wx/string.h>

class IConfigShell
{
public:
    virtual ~IConfigShell() = default;
    virtual bool DevMode() const = 0;
    // The file path of the open ladder project; empty when none is open.
    virtual wxString ProjectPath() const = 0;
    virtual wxString ImageOutPath() const = 0;
    virtual void SetImageOutPath(const wxString& folder) = 0;
    // The shell's settings file; empty: none.
    virtual wxString RunDatPath() const { return wxString(); }
    // The program's owner-only temp folder, ending with a separator; empty: none.
    virtual wxString TempFolder() const { return wxString(); }
};

class CConfigShellRecord : public IConfigShell
{
public:
    bool devMode = false;
    wxString projectPath;
    wxString imageOutPath;
    wxString runDatPath;
    wxString tempFolder;

    bool DevMode() const override { return devMode; }
    wxString ProjectPath() const override { return projectPath; }
    wxString ImageOutPath() const override { return imageOutPath; }
    void SetImageOutPath(const wxString& folder) override { imageOutPath = folder; }
    wxString RunDatPath() const override { return runDatPath; }
    wxString TempFolder() const override { return tempFolder; }
};

// The installed shell; the record below until one is installed.
IConfigShell& ConfigShell();
// Installed with InstallConfigShell (config/InstallPoints.h).
// The record that answers while no shell is installed.
CConfigShellRecord& ConfigShellRecord();
