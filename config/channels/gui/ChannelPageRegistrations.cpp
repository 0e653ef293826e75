#include "config/channels/gui/ChannelPageRegistrations.h"

#include <wx/intl.h>

#include "config/channels/gui/CmdTablePages.h"
#include "config/channels/gui/MbmCmdDialog.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/RouteEditDialog.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/doc/PageRegistry.h"

void ChannelPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    // Communication pages of the configuration tree ("TCP" stays untranslated).
    static PageRegistry tcp(chntcp::CreatePage, "TCP", 0x30200, 2);
    static PageRegistry gateways(GateWayTable::CreatePage, "GateWayTable", 0x30500, 2);
    static PageRegistry masterCmds(MasterCmdsTable::CreatePage, "MasterCmdsTable", 0x30600, 2);
    RouteEditDialog_Install();
    MbmCmdDialog_Install();

    // Protocol pages by short name.
    struct Entry {
        ProtocolPanelFactory factory;
        const wchar_t* name;
    };
    static const Entry entries[] = {
        {Panel_mbsTcp::CreatePanel, L"mbsTcp"},       {Panel_mbsZTcp::CreatePanel, L"mbsZTcp"},
        {Panel_mbsTcpPXM4100::CreatePanel, L"mbsTcpPXM4100"},
        {Panel_mbsrTcp::CreatePanel, L"mbsrTcp"},     {Panel_mbsrZTcp::CreatePanel, L"mbsrZTcp"},
        {Panel_mbsrNtTcp::CreatePanel, L"mbsrNtTcp"}, {Panel_mbsrZNtTcp::CreatePanel, L"mbsrZNtTcp"},
        {Panel_mbmTcp::CreatePanel, L"mbmTcp"},
        {Panel_tcp2Uart_Client::CreatePanel, L"tcp2Uart_Client"}, {Panel_tcp2Uart_Server::CreatePanel, L"tcp2Uart_Server"},
    };
    static ProtocolPanelRegistry nodes[] = {
        {entries[0].factory, entries[0].name}, {entries[1].factory, entries[1].name},
        {entries[2].factory, entries[2].name}, {entries[3].factory, entries[3].name},
        {entries[4].factory, entries[4].name}, {entries[5].factory, entries[5].name},
        {entries[6].factory, entries[6].name}, {entries[7].factory, entries[7].name},
        {entries[8].factory, entries[8].name}, {entries[9].factory, entries[9].name},
    };
    (void)nodes;
}
