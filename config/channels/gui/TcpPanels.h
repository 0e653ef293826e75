// The TCP protocol pages of the Modbus slave, gateway and router modes.
#pragma once

#include <memory>
#include <vector>

#include "config/channels/CmdLists.h"
#include "config/channels/gui/ChannelPanel.h"
#include "config/mqtt/MqttBlock.h"

class wxChoicebook;
class wxSizer;
class wxStaticText;

// What every TCP protocol page keeps: its channel page and channel index.
class TcpProtocolPanel : public ChannelPanel
{
public:
    TcpProtocolPanel(wxChoicebook* parent, uint8_t code, int channelIndex);

protected:
    // The "Safe Protect" group titled `title`: the Ignore box and the one IP
    // address allowed to connect (kept in the references).
    wxSizer* SafeProtectGroup(const wxString& title, int ignoreId, int ipId);
};

#define KAVEL_TCP_PANEL(Name) KAVEL_CHANNEL_PANEL(Name, TcpProtocolPanel)

KAVEL_TCP_PANEL(mbsTcp);
KAVEL_TCP_PANEL(mbsZTcp);
KAVEL_TCP_PANEL(mbsTcpPXM4100);
KAVEL_TCP_PANEL(mbsrTcp);
KAVEL_TCP_PANEL(mbsrZTcp);
KAVEL_TCP_PANEL(mbsrNtTcp);
KAVEL_TCP_PANEL(mbsrZNtTcp);
KAVEL_TCP_PANEL(tcp2Uart_Client);
KAVEL_TCP_PANEL(tcp2Uart_Server);

#undef KAVEL_TCP_PANEL

class Panel_mbmTcp : public TcpProtocolPanel
{
public:
    Panel_mbmTcp(wxChoicebook* parent, uint8_t code, int channelIndex);
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;

    wxStaticText* addressLabel = nullptr;

private:
    std::vector<_mbmcmdShortStd> commands_;
};

class Panel_Tcp_Upx1 : public TcpProtocolPanel
{
public:
    Panel_Tcp_Upx1(wxChoicebook* parent, uint8_t code, int channelIndex);
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;
};

class Panel_Tcp_Upxn : public TcpProtocolPanel
{
public:
    Panel_Tcp_Upxn(wxChoicebook* parent, uint8_t code, int channelIndex);
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;

private:
    std::vector<IpGroupAddress> centres_;
};

class Panel_MqttTcp : public TcpProtocolPanel
{
public:
    Panel_MqttTcp(wxChoicebook* parent, uint8_t code, int channelIndex);
    ~Panel_MqttTcp() override;
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;

private:
    // The commands when the page has no TCP channel page above it.
    MqttCmdVector own_;
};

// The event bits of an upload page's boxes, and the reverse: boxes ticked
// from the bits, the system-event boxes relabelled from the model (a slot
// without a name reads "REV" and is disabled), the data logs above the
// model's count disabled with their ticks kept.
uint32_t UpxEvents_Get(const ChnPageControls& controls);
void UpxEvents_Set(ChnPageControls& controls, uint32_t bits);
// The address list's height (screen pixels) for a display of that height.
int UpxCentreList_Height(int displayHeight);

// The command list's height for a display of that height.
int MbmCmdList_Height(int displayHeight);

// Window ids of the pages' controls.
namespace TcpPanelId {
enum : int {
    MbsTcpIgnoreUid = 10052, MbsTcpUid = 10053, MbsTcpPort = 10056, MbsTcpIgnore = 10055, MbsTcpIp = 10054,
    MbsZTcpIgnoreUid = 10028, MbsZTcpUid = 10029, MbsZTcpHost = 10026, MbsZTcpPort = 10027,
    PxmIgnoreUid = 10083, PxmUid = 10085, PxmPort = 10086, PxmIgnore = 10087, PxmIp = 10088, PxmSerial = 10089,
    MbsrTcpIp = 10012, MbsrNtTcpIp = 10203,
    MbmTcpIp = 10020, MbmTcpPort = 10014, MbmTcpResponse = 10165, MbmTcpDelay = 10166, MbmTcpConnect = 10025,
    MbmTcpList = 10022,
    ClientSerial = 10081, ClientDelay = 10074, ClientHost = 10075, ClientPort = 10076, ClientConnect = 10084,
    ServerSerial = 10078, ServerDelay = 10079, ServerPort = 10082,
    MqttPlatformChoice = 10104, MqttInfo = 10171, MqttList = 10096,
};
} // namespace TcpPanelId
