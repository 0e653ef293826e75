// Model tables for the model module tests: the shipped modules, packages written
// into a temp folder, and a recorder of the log lines the loader writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/log.h>

#include "ladder/InstallPoints.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcPack.h"
#include "support/file/AppPaths.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tests/common/LogRecorder.h"

namespace moduletest {

// The Module folder the build fills with our model modules.
inline wxString ShippedModules()
{
    return AppPaths_ShareDir() + "/Module/";
}

// Loads a folder into the model table; empties the table and the limits again at the end.
class ModuleTable
{
public:
    explicit ModuleTable(const wxString& folder) { plc_module_init(folder); }
    ModuleTable() : ModuleTable(ShippedModules()) {}
    ~ModuleTable()
    {
        plc_module_FreeAll();
        InstallPlcModelLimits(nullptr);
    }
    ModuleTable(const ModuleTable&) = delete;
    ModuleTable& operator=(const ModuleTable&) = delete;
};

using testutil::LogRecorder;

using Members = std::vector<std::pair<std::string, std::string>>;

// The six tables of a small model of `type`, with RAM values `ram` ("key,value" lines).
inline Members ModelMembers(const std::string& name, int type, const std::string& ram = "vb,100\n")
{
    return {{"hw.csv", "txtType," + name + "\ntxtSerial,Test\ntype," + std::to_string(type) + "\nmcu,mcu_Normal\n"},
            {"RomRes.csv", "ParamLen,256\n"},
            {"RamRes.csv", ram},
            {"ProTxt.csv", "VB,1\n"},
            {"ins.csv", "||,1\n"},
            {"api.csv", ""}};
}

// A container file of the members, packed by our own writer.
inline bool WritePackage(const std::string& path, const Members& members)
{
    std::string payload, container;
    return plc_PackBuild(members, payload) && Datz_PackBuf(payload.data(), payload.size(), container) &&
           testutil::WriteFile(path, container);
}

} // namespace moduletest
