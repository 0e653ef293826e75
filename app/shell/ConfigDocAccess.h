// What the shell uses of the device configuration document: whether one
// exists, its controller type name, and the operations of the project
// commands. The configuration document installs its own; until then none
// exists and the operations fail.
#pragma once

#include <wx/string.h>

class IShellConfigDoc
{
public:
    virtual ~IShellConfigDoc() = default;
    virtual bool Exists() const { return false; }
    // The PLC type name of the open configuration ("" without one).
    virtual wxString PlcTypeName() const { return wxString(); }
    // Makes the configuration of a new project's device type (an existing one
    // stays in use); answers the controller core of that type ("" when none).
    virtual wxString CreateFor(const wxString& /*deviceType*/) { return wxString(); }
    // Asks for a .cfg file that fits the project's core; false when cancelled or refused.
    virtual bool ChooseImport(const wxString& /*core*/, wxString& /*type*/, wxString& /*path*/) { return false; }
    // Loads a .cfg file into a new configuration that replaces the one in use
    // only when the file loaded; false (nothing changed) otherwise.
    virtual bool ReplaceFromFile(const wxString& /*type*/, const wxString& /*path*/) { return false; }
    virtual bool SaveAs(const wxString& /*path*/) { return false; }
    // The parameter image rebuilt from the last device packet, taken as the
    // reference; a packet that fails its check changes nothing.
    virtual void RebuildFromDevice() {}
};

// The installed access; one without a configuration document until one is installed.
IShellConfigDoc& ShellConfigDoc();
// Installed with InstallShellConfigDoc (app/InstallPoints.h).
