/*
 * Supplies the upload code with the Ethernet state of the loaded model and the host name held in
 * the live parameter image. Both are looked up at each call, so later configuration changes are
 * seen without installing again.
 */
#include "config/datalog/FsHostNames.h"

#include "comm/InstallPoints.h"
#include "comm/device/FsFetch.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/text/Cp936.h"

#include <cstring>

namespace {

class ConfigHostNames : public IFsHostNameSource
{
public:
    bool HasEthernet() override
    {
        const MachineComm& m = cfgMachine();
        return m.machine.COMM_EN > 0 && m.comm.eNetHw > 0;
    }
    wxString EthernetHostName() override
    {
        const DevBlockInfo* b = DevParam_FindBlock(DevBlk::ComTcpHw);
        if (!b)
            return wxString();
        const char* text = reinterpret_cast<const char*>(DevParam_LiveImage() + b->offset + DevOfs::TcpHwHostName);
        // The search is bounded by the field width because a full field need not end in a NUL.
        const size_t n = strnlen(text, DevOfs::TcpHwHostNameBytes);
        wxString out;
        if (!Cp936_Decode(text, n, out))
            out.clear();
        return out;
    }
};
// Static storage keeps the installed pointer valid after the install function returns.
ConfigHostNames g_source;

} // namespace

void FsHostNames_InstallFromConfig() { InstallFsHostNameSource(&g_source); }
