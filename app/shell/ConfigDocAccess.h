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
};

// The installed access; one without a configuration document until one is installed.
IShellConfigDoc& ShellConfigDoc();
// Installs an access (nullptr restores the default). The caller keeps ownership.
void SetShellConfigDoc(IShellConfigDoc* doc);
