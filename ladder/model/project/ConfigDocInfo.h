// What the ladder model needs of the device configuration document: the device
// type name. The configuration document answers it; until one is installed the
// name is empty.
#pragma once

#include <wx/string.h>

class IConfigDocInfo
{
public:
    virtual ~IConfigDocInfo() = default;
    // The controller type name of the configuration (the type text of its header).
    virtual wxString PlcTypeName() const = 0;
};

// Installed with InstallConfigDocInfo (ladder/InstallPoints.h).
wxString ConfigDoc_PlcTypeName();
