// The device configuration a .devx project carries as its section 0. The project
// files reach it only through this interface: the configuration document installs
// a store of its own; until one is installed, a built-in store keeps the section as
// a checked, opaque configuration block and writes it back unchanged.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

class IProjectConfig
{
public:
    virtual ~IProjectConfig() = default;
    // Loads the configuration from the data of a section 0 (a configuration block,
    // which the configuration unpacks with UnpackCfgBlock). True on success.
    virtual bool LoadImage(const void* block, size_t size) = 0;
    // The configuration as a configuration block (PackCfgBlock, version 0). A
    // configuration with nothing to carry answers true with an empty block; the file
    // then has no section 0. False when the block cannot be made.
    virtual bool MakeDeviceImage(std::string& block) = 0;
    // Name of the controller model listed as the core of the configured device type;
    // empty when the type is not listed or not known.
    virtual wxString PlcCoreName() const = 0;
};

class IProjectConfigStore
{
public:
    virtual ~IProjectConfigStore() = default;
    // The configuration of the open project, or null when there is none.
    virtual IProjectConfig* Get() = 0;
    // The configuration, created (with an empty name) when there is none.
    virtual IProjectConfig* Create() = 0;
    // Deletes the configuration when there is one.
    virtual void Release() = 0;
};

// The installed store (InstallProjectConfigStore, ladder/InstallPoints.h; the
// built-in one until one is installed).
IProjectConfigStore& ProjectConfig_Store();
inline IProjectConfig* ProjectConfig_Get()
{
    return ProjectConfig_Store().Get();
}
inline IProjectConfig* ProjectConfig_Create()
{
    return ProjectConfig_Store().Create();
}
inline void ProjectConfig_Release()
{
    ProjectConfig_Store().Release();
}
