/*
 * Connects page factories with the keys they are looked up by. Constructing a registry object is
 * what registers a page, so the objects are function-local statics that live until the program
 * ends. Configuration tree pages are keyed by a ConfigPage value, protocol pages by a short name.
 * ChannelPages_Register has to run before a channel page builds its choicebook, because
 * ChnPage::AddProtocolPages finds the factories by those names.
 */
#include "config/channels/gui/ChannelPageRegistrations.h"

#include <iterator>
#include <vector>
#include <wx/intl.h>

#include "config/channels/gui/CmdTablePages.h"
#include "config/channels/gui/CommStatePage.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/channels/gui/UartChannelPage.h"
#include "config/channels/gui/UartPanels.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"

void ChannelPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    // Communication pages of the configuration tree ("TCP" stays untranslated).
    static PageRegistry com(chnuart::CreatePage, ConfigPage::Com);
    static PageRegistry tcp(chntcp::CreatePage, ConfigPage::Tcp);
    static PageRegistry gateways(GateWayTable::CreatePage, ConfigPage::GatewayTable);
    static PageRegistry masterCmds(MasterCmdsTable::CreatePage, ConfigPage::MasterCmdsTable);
    static PageRegistry commState(CommunicationState::CreatePage, ConfigPage::CommunicationState);

    // Protocol pages by short name.
    struct Entry {
        ProtocolPanelFactory factory;
        const wchar_t* name;
    };
    // The spelling must match the protocol name given to ProtocolPanelRegistry_Find; a channel
    // that lists "mbsTcp" gets its page from the first entry.
    static const Entry entries[] = {
        {Panel_mbsTcp::CreatePanel, L"mbsTcp"},       {Panel_mbsZTcp::CreatePanel, L"mbsZTcp"},
        {Panel_mbsTcpPXM4100::CreatePanel, L"mbsTcpPXM4100"},
        {Panel_mbsrTcp::CreatePanel, L"mbsrTcp"},     {Panel_mbsrZTcp::CreatePanel, L"mbsrZTcp"},
        {Panel_mbsrNtTcp::CreatePanel, L"mbsrNtTcp"}, {Panel_mbsrZNtTcp::CreatePanel, L"mbsrZNtTcp"},
        {Panel_mbmTcp::CreatePanel, L"mbmTcp"},
        {Panel_tcp2Uart_Client::CreatePanel, L"tcp2Uart_Client"}, {Panel_tcp2Uart_Server::CreatePanel, L"tcp2Uart_Server"},
        {Panel_mbs::CreatePanel, L"mbs"},             {Panel_mbsr::CreatePanel, L"mbsr"},
        {Panel_mbsrNt::CreatePanel, L"mbsrNt"},       {Panel_mbsPXM4100::CreatePanel, L"mbsPXM4100"},
        {Panel_Uart2Tcp::CreatePanel, L"Uart2Tcp"},   {Panel_mUart_GPRS::CreatePanel, L"mUart_GPRS"},
        {Panel_mbm::CreatePanel, L"mbm"},             {Panel_mPXM4100::CreatePanel, L"mPXM4100"},
        {Panel_Tcp_Upx1::CreatePanel, L"Tcp_Upx1"},   {Panel_Tcp_Upxn::CreatePanel, L"Tcp_Upxn"},
        {Panel_MqttTcp::CreatePanel, L"MqttTcp"},
    };
    static std::vector<ProtocolPanelRegistry> nodes;
    // Room for every entry up front keeps emplace_back from reallocating, so a node's address
    // stays valid once it is constructed; lookups hand out pointers to nodes.
    nodes.reserve(std::size(entries));
    for (const Entry& e : entries)
        nodes.emplace_back(e.factory, e.name);
}
