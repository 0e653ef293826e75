// The shipped controller models loaded for a test (display names, RAM layouts).
#pragma once

#include "ladder/InstallPoints.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "support/file/AppPaths.h"

class ShippedModels
{
public:
    ShippedModels() { plc_module_init(AppPaths_ShareDir() + "/Module/"); }
    explicit ShippedModels(const wxString& folder) { plc_module_init(folder); }
    ~ShippedModels()
    {
        plc_module_FreeAll();
        InstallPlcModelLimits(nullptr);
    }
    ShippedModels(const ShippedModels&) = delete;
    ShippedModels& operator=(const ShippedModels&) = delete;
};
