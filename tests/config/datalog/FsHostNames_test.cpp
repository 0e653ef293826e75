// The default upload folder name from the model's enables and the Ethernet host
// name in the parameter image.
#include <cstring>
#include <gtest/gtest.h>

#include "comm/InstallPoints.h"
#include "comm/device/FsFetch.h"
#include "config/datalog/FsHostNames.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"

namespace {

void SetHostName(const char* name)
{
    uint8_t* field = DevParam_LiveImage() + DevParam_FindBlock(DevBlk::ComTcpHw)->offset + DevOfs::TcpHwHostName;
    std::memset(field, 0, DevOfs::TcpHwHostNameBytes + 1);
    std::memcpy(field, name, std::min(std::strlen(name), DevOfs::TcpHwHostNameBytes));
}

TEST(FsHostNames, EthernetModelsNameTheFolderAfterTheConfiguredHost)
{
    FsHostNames_InstallFromConfig();
    struct Case {
        int commEn;
        int eNetHw;
        const char* host;
        const char* folder;
    };
    const Case cases[] = {
        {1, 1, "plc01", "plc01"},
        {1, 1, "", "Demo"},
        {0, 1, "plc01", "Demo"},          // communication not enabled
        {1, 0, "plc01", "Demo"},          // no Ethernet port
        {1, 1, "../up", "up"},            // one folder name, never a way out
        {1, 1, "fifteen-chars-x", "fifteen-chars-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        cfgMachine_Reset();
        cfgMachine().machine.COMM_EN = c.commEn;
        cfgMachine().comm.eNetHw = c.eNetHw;
        SetHostName(c.host);
        EXPECT_EQ(fs_DefaultHostName(), c.folder);
    }
    cfgMachine_Reset();
    DevParamStore().Reset();
    InstallFsHostNameSource(nullptr);
}

} // namespace
