// The serial protocol pages: the Modbus slave, gateway and router modes, the
// serial end of a TCP bridge, the Modbus and PXM4100 masters and the GPRS
// modem's text.
#pragma once

#include <vector>

#include "config/channels/MbmCmd.h"
#include "config/channels/PxmCmd.h"
#include "config/channels/gui/ChannelPanel.h"

class UartProtocolPanel : public ChannelPanel
{
public:
    UartProtocolPanel(wxChoicebook* parent, uint8_t code, int channelIndex);

protected:
    // The "mode" choice (RTU, ASCii) and the uid spin in one group row; the
    // mode items are translated where `translated`.
    void ModeAndUid(wxSizer* top, const wxString& title, int uid, bool translated);
};

#define KAVEL_UART_PANEL(Name) KAVEL_CHANNEL_PANEL(Name, UartProtocolPanel)

KAVEL_UART_PANEL(mbs);
KAVEL_UART_PANEL(mbsr);
KAVEL_UART_PANEL(mbsrNt);
KAVEL_UART_PANEL(mbsPXM4100);
KAVEL_UART_PANEL(Uart2Tcp);
KAVEL_UART_PANEL(mUart_GPRS);

#undef KAVEL_UART_PANEL

class Panel_mbm : public UartProtocolPanel
{
public:
    Panel_mbm(wxChoicebook* parent, uint8_t code, int channelIndex);
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;

private:
    std::vector<_mbmcmdShortStd> commands_;
};

class Panel_mPXM4100 : public UartProtocolPanel
{
public:
    Panel_mPXM4100(wxChoicebook* parent, uint8_t code, int channelIndex);
    static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex);
    void CreateControls() override;

private:
    std::vector<_PxmCmdStd> commands_;
};

// The list heights of the two master pages for a display of that height.
int UartMbmList_Height(int displayHeight);
int UartPxmList_Height(int displayHeight);

namespace UartPanelId {
enum : int { GprsText = 10215, GprsIsp = 10218, MbmList = 10209, PxmList = 10212 };
}
