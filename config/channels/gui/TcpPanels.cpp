/*
 * Builds the protocol pages of a TCP channel's choicebook and converts the upload pages' event
 * boxes to and from a bit mask. Each CreateControls hangs a vertical sizer on its panel, fills it
 * with titled groups holding default values, and stores the control pointers in the record that
 * Refs() returns; that record is how code outside the builder reaches them. Titles, length limits
 * and option lists come from the channel's descriptor and from cfgMachine() at the moment of
 * building. Order matters inside a builder: a control must be in the record before a later step
 * retitles, fills or refreshes it.
 */
#include "config/channels/gui/TcpPanels.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/TcpForms.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/HostChoice.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "config/gui/ChnChoiceFill.h"
#include "config/gui/mqtt/MqttCmdList.h"
#include "support/gui/FitSize.h"

namespace {

// The box starts ticked, so a new page ignores the uid or address beside it until the user clears
// the box. Under the page's enable rules the guarded control is disabled while the box is ticked.
wxCheckBox* Box(PanelGroup& g, int id, const wxString& label)
{
    auto* box = new wxCheckBox(g.box(), id, label);
    box->SetValue(true);
    PanelGroup_Item(g, box);
    return box;
}

// The host group's title: the DNS/IP table index when the channel has one.
void RetitleHostGroup(wxStaticBox* group, const ChnDesc* d)
{
    // An index of -1 marks a channel without a table entry, and the descriptor itself may be null;
    // in both cases the group keeps the title it was built with.
    if (d && d->dsn_Idx != -1)
        group->SetLabel(wxString::Format(g_DnsIdxLabel(), d->dsn_Idx));
}

} // namespace

// No controls are created here, because a virtual call from this constructor would not reach the
// derived class's CreateControls. The derived constructors make that call themselves.
TcpProtocolPanel::TcpProtocolPanel(wxChoicebook* parent, uint8_t code_, int index)
    : ChannelPanel(parent, code_, index, ChnKind::Tcp)
{
}

// Fills the record's ignoreIp and ip and returns a sizer that is not yet in any layout, so the
// caller must add it. Callers give the address control a fixed id, which the page's enable rules
// need to find it; the box can do with wxID_ANY.
wxSizer* TcpProtocolPanel::SafeProtectGroup(const wxString& title, int ignoreId, int ipId)
{
    ChnPageControls& r = Refs();
    PanelGroup g = PanelGroup_Make(this, title);
    r.ignoreIp = Box(g, ignoreId, _("Ignore"));
    PanelGroup_Gap(g);
    PanelGroup_Label(g, _("IP Address"));
    r.ip = Text(g.box(), ipId, "0.0.0.0", 180);
    PanelGroup_Item(g, r.ip);
    return g.sizer;
}

// ---- Modbus TCP slaves --------------------------------------------------------

void Panel_mbsTcp::CreateControls()
{
    // Refs() is taken by reference, so each assignment through r below publishes the control to
    // the code that loads and saves the page. A copy here would leave that code without the
    // controls.
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The panel owns the sizer from here on and frees it, with the nested sizers added later, when
    // the panel is destroyed.
    SetSizer(top);
    Explain(top, _("this is modbus tcp slave mode."));

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    r.ignoreUid = Box(uid, TcpPanelId::MbsTcpIgnoreUid, _("Ignore uid"));
    r.uid = UidSpin(uid.box(), TcpPanelId::MbsTcpUid, 1);
    PanelGroup_Item(uid, r.uid);
    PanelGroup_Label(uid, _("port"));
    // 502 is the standard Modbus TCP port, on which this slave page listens by default.
    r.port = Text(uid.box(), TcpPanelId::MbsTcpPort, "502", 120);
    PanelGroup_Item(uid, r.port);
    top->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    top->Add(SafeProtectGroup(_("Safe Protect, allowing only the following ip connections"),
                                TcpPanelId::MbsTcpIgnore, TcpPanelId::MbsTcpIp),
             0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// The device opens the connection itself on this page, so there is a remote host and port in place
// of the list of permitted callers. The record's ip and ignoreIp are not set by this builder.
void Panel_mbsZTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus tcp slave active connect data center."));

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    r.ignoreUid = Box(uid, TcpPanelId::MbsZTcpIgnoreUid, _("Ignore uid"));
    r.uid = UidSpin(uid.box(), TcpPanelId::MbsZTcpUid, 1);
    PanelGroup_Item(uid, r.uid);
    top->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup dc = PanelGroup_Make(this, _("Remotor Data Center"));
    PanelGroup_Label(dc, _("IP or dns name"));
    r.host = new HostChoice(dc.box(), TcpPanelId::MbsZTcpHost, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    PanelGroup_Item(dc, r.host);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), TcpPanelId::MbsZTcpPort, "13000", 120);
    PanelGroup_Item(dc, r.port);
    // The group is kept so that its title can be changed after building. The cast is unchecked and
    // holds only as long as PanelGroup_Make builds its group on a wxStaticBox.
    r.hostGroup = static_cast<wxStaticBox*>(dc.box());
    RetitleHostGroup(r.hostGroup, Desc());
    top->Add(dc.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// Combines the slave page's uid, port and address groups, side by side in one row, with a choice
// of the serial port behind the gateway. The record's portChoice is therefore set here, unlike on
// the plain slave page.
void Panel_mbsTcpPXM4100::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is Modbus Tcp Slave Gatway to PXM4100."));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);
    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    r.ignoreUid = Box(uid, TcpPanelId::PxmIgnoreUid, _("Ignore uid"));
    r.uid = UidSpin(uid.box(), TcpPanelId::PxmUid, 1);
    PanelGroup_Item(uid, r.uid);
    PanelGroup_Label(uid, _("port"));
    r.port = Text(uid.box(), TcpPanelId::PxmPort, "508", 120);
    PanelGroup_Item(uid, r.port);
    row->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    row->Add(SafeProtectGroup(_("Safe Protect, allowing only the following ip connections"),
                                TcpPanelId::PxmIgnore, TcpPanelId::PxmIp),
             0, wxGROW | wxALL, 5);

    PanelGroup serial = PanelGroup_Make(this, _("Port Connected PXM4100 (usart)"), 5);
    PanelGroup_Label(serial, _("port"));
    r.portChoice = new wxChoice(serial.box(), TcpPanelId::PxmSerial, wxDefaultPosition, FromDIP(wxSize(180, -1)));
    UartChn_FillChoiceOther(*r.portChoice, OwnChannelId());
    // The filler may find no port to offer. Selecting item 0 of an empty choice is invalid in
    // wxWidgets, so the selection then stays at wxNOT_FOUND, and code reading it has to allow for
    // that.
    if (r.portChoice->GetCount() > 0)
        r.portChoice->SetSelection(0);
    PanelGroup_Item(serial, r.portChoice);
    top->Add(serial.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// ---- gateways and routers --------------------------------------------------


void Panel_mbsrTcp::CreateControls()
{
    // The uid has no ignore box on the gateway and router pages, so ignoreUid is left unset in the
    // record and the spin control stands alone.
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus tcp slave gateway mode."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    PanelGroup_Label(uid, _("uid"));
    r.uid = UidSpin(uid.box(), wxID_ANY, 1);
    PanelGroup_Item(uid, r.uid);
    PanelGroup_Label(uid, _("port"));
    r.port = Text(uid.box(), wxID_ANY, "502", 120);
    PanelGroup_Item(uid, r.port);
    row->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    row->Add(SafeProtectGroup(_("Safe Protect, allowing following ip connections"),
                                wxID_ANY, TcpPanelId::MbsrTcpIp),
             0, wxGROW | wxALL, 5);

    // The route table goes into the vertical sizer, below the row with the two groups, and gets
    // the record by which the page's controls are shared.
    PanelGroup_RouteTable(this, top, r);
    LabelWithChannelName();
}

// Joins the outgoing connection of the active slave page with the route table of the gateway page.
// The port in the record is the data centre's, not one the device listens on.
void Panel_mbsrZTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus tcp gateway, active connect data center."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);

    PanelGroup dc = PanelGroup_Make(this, _("Remotor Data Center"));
    PanelGroup_Label(dc, _("IP/DNS"));
    r.host = new HostChoice(dc.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    PanelGroup_Item(dc, r.host);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), wxID_ANY, "13000", 120);
    PanelGroup_Item(dc, r.port);
    r.hostGroup = static_cast<wxStaticBox*>(dc.box());
    RetitleHostGroup(r.hostGroup, Desc());
    row->Add(dc.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    PanelGroup_Label(uid, _("uid"));
    r.uid = UidSpin(uid.box(), wxID_ANY, 1);
    PanelGroup_Item(uid, r.uid);
    row->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup_RouteTable(this, top, r);
    LabelWithChannelName();
}

// Without a route table there is one forwarding port for the whole page, chosen from a list. The
// defaults also differ from the table gateway: uid 200 instead of 1 and port 508 instead of 502.
void Panel_mbsrNtTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is Modbus Tcp Slave Router(No Table)."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    PanelGroup_Label(uid, _("uid"));
    r.uid = UidSpin(uid.box(), wxID_ANY, 200);
    PanelGroup_Item(uid, r.uid);
    PanelGroup_Label(uid, _("port"));
    r.port = Text(uid.box(), wxID_ANY, "508", 120);
    PanelGroup_Item(uid, r.port);
    row->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    row->Add(SafeProtectGroup(_("Safe Protect, allowing only the following ip connections"),
                                wxID_ANY, TcpPanelId::MbsrNtTcpIp),
             0, wxGROW | wxALL, 5);

    PanelGroup fwd = PanelGroup_Make(this, _("Port Connected Modbus Slave Device"), 5);
    PanelGroup_Label(fwd, _("port"));
    r.portChoice = new wxChoice(fwd.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, -1)));
    Chn_FillRouteChoice(*r.portChoice, OwnChannelId());
    // The first route is preselected only if the filler added one; otherwise the choice stays
    // without a selection.
    if (r.portChoice->GetCount() > 0)
        r.portChoice->SetSelection(0);
    PanelGroup_Item(fwd, r.portChoice);
    top->Add(fwd.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// The outgoing variant of the router without a table: the host group replaces the permitted
// address, while the single forwarding port is chosen in the same way.
void Panel_mbsrZNtTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is Modbus Tcp Slave Router(No Table) Active connect DataCenter."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);

    PanelGroup uid = PanelGroup_Make(this, _("uid and port"));
    PanelGroup_Label(uid, _("uid"));
    r.uid = UidSpin(uid.box(), wxID_ANY, 200);
    PanelGroup_Item(uid, r.uid);
    row->Add(uid.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup dc = PanelGroup_Make(this, _("Remotor Data Center"));
    PanelGroup_Label(dc, _("IP or dns name"));
    r.host = new HostChoice(dc.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    PanelGroup_Item(dc, r.host);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), wxID_ANY, "13000", 120);
    PanelGroup_Item(dc, r.port);
    r.hostGroup = static_cast<wxStaticBox*>(dc.box());
    RetitleHostGroup(r.hostGroup, Desc());
    row->Add(dc.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup fwd = PanelGroup_Make(this, _("Port Connected Modbus Slave Device"), 5);
    PanelGroup_Label(fwd, _("port"));
    r.portChoice = new wxChoice(fwd.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, -1)));
    Chn_FillRouteChoice(*r.portChoice, OwnChannelId());
    // Guards against an empty list, for which index 0 would be out of range.
    if (r.portChoice->GetCount() > 0)
        r.portChoice->SetSelection(0);
    PanelGroup_Item(fwd, r.portChoice);
    top->Add(fwd.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// ---- Modbus TCP master ----------------------------------------------------------

int MbmCmdList_Height(int displayHeight)
{
    // Picks the list height in steps so that the groups above still fit on low screens: a height
    // of 720 gives 180, 768 gives 240 and 1080 gives 310. The caller passes the result through
    // FromDIP.
    if (displayHeight <= 720)
        return 180;
    return displayHeight <= 780 ? 240 : 310;
}

// The virtual call resolves to this class's own CreateControls during construction, after the
// members the builder points to already exist. An override in a further derived class would not be
// run from here.
Panel_mbmTcp::Panel_mbmTcp(wxChoicebook* parent, uint8_t code, int channelIndex)
    : TcpProtocolPanel(parent, code, channelIndex)
{
    CreateControls();
}

// The new panel is a child window of the choicebook, which destroys it along with its other
// children, so the caller does not delete it.
ProtocolPanel* Panel_mbmTcp::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_mbmTcp(parent, code, channelIndex);
}

// The remote address is a plain text field stored in the record's ip, where the other outgoing
// pages use a HostChoice stored in host. Code that reads the pages must therefore look in a
// different member for this one.
void Panel_mbmTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus tcp master mode."));

    PanelGroup dc = PanelGroup_Make(this, _("Remotor Data Center and Timer"), 4);
    const ChnDesc* d = Desc();
    // The label follows the descriptor: a channel with a table index accepts a name or an address,
    // while one with index -1, or without a descriptor, is labelled for an address alone.
    addressLabel = new wxStaticText(dc.box(), wxID_STATIC,
                                    d && d->dsn_Idx != -1 ? wxString("IP or dns name") : _("IP Address"));
    PanelGroup_Item(dc, addressLabel);
    r.ip = Text(dc.box(), TcpPanelId::MbmTcpIp, wxString(), 180);
    const int lenDns = cfgMachine().comm.lenDns;
    // The text is capped one character short of the configured length, so a length of 32 permits
    // 31 characters. At 1 or below no cap is set; a length of 0 would otherwise turn into a huge
    // number in the unsigned cast.
    if (lenDns > 1)
        r.ip->SetMaxLength(static_cast<unsigned long>(lenDns - 1));
    PanelGroup_Item(dc, r.ip);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), TcpPanelId::MbmTcpPort, "502", 120);
    PanelGroup_Item(dc, r.port);
    // Creates the spin control and also places it in the group's grid, so each call has to follow
    // directly after the label it belongs to. The grid has four columns, which makes two label and
    // control pairs to a row.
    auto spin = [&](int id, int low, int high, int initial) {
        auto* s = Grown(new wxSpinCtrl(dc.box(), id, wxString::Format("%d", initial), wxDefaultPosition,
                                       FromDIP(wxSize(80, -1)), wxSP_ARROW_KEYS, low, high, initial));
        PanelGroup_Item(dc, s);
        return s;
    };
    PanelGroup_Label(dc, _("Response Timeout(0.1s)"));
    // The unit is a tenth of a second: the default of 10 means 1 s, and the range of 1 to 100
    // covers 0.1 s to 10 s.
    r.responseTimeout = spin(TcpPanelId::MbmTcpResponse, 1, 100, 10);
    PanelGroup_Label(dc, _("Delay Between two cmds(ms)"));
    r.delay = spin(TcpPanelId::MbmTcpDelay, 0, 250, 0);
    PanelGroup_Label(dc, _("Connect Timeout(0.1s)"));
    // Counted in tenths of a second as well, so the default of 30 is 3 s.
    r.connectTimeout = spin(TcpPanelId::MbmTcpConnect, 1, 100, 30);
    top->Add(dc.sizer, 0, wxGROW | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, 5);
    Explain(top, _("modbus master cmds, click [ Edit ] add, delete cmds."));
    // The list height is based on display 0, whichever display the window is actually on.
    wxDisplay display(0u);
    // The record and the list control both point to the panel's own commands_, so edits made in
    // the list are seen by code that goes through the record. Neither pointer may be used after
    // the panel is gone.
    r.commands = &commands_;
    r.commandList = new MbmCmdList(&commands_, this, TcpPanelId::MbmTcpList, wxDefaultPosition,
                                   FromDIP(wxSize(-1, MbmCmdList_Height(display.GetGeometry().height))));
    // A channel without a descriptor gets group -1, the same no-index value the descriptors use
    // for the host entry.
    r.commandList->SetCmdGroup(d ? d->mcmd_Idx : -1);
    top->Add(r.commandList, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// ---- TCP-to-serial bridges --------------------------------------------------------

namespace {

// Shared by the two bridge pages, which differ in their ids and in the lowest and initial delay.
// The port choice is left empty here, and the caller fills it once its other controls are built.
wxSizer* BridgeSerialGroup(wxWindow* page, ChnPageControls& r, int choiceId, int delayId, int low, int initial)
{
    PanelGroup g = PanelGroup_Make(page, _("uart port and time delay(ms) after uart sent message"), 5);
    PanelGroup_Label(g, _("uart port"));
    r.portChoice = new wxChoice(g.box(), choiceId, wxDefaultPosition, page->FromDIP(wxSize(180, -1)));
    PanelGroup_Item(g, r.portChoice);
    // The spacer takes up a grid cell of its own: label, choice, spacer, label and spin control
    // make up the five columns. Without it the controls would no longer match the column count.
    g.grid->Add(30, 5);
    PanelGroup_Label(g, _("Delay after uart sent (ms)"));
    // With wxSP_WRAP, stepping up from 100 goes back to the lowest delay, and stepping down from
    // the lowest goes to 100.
    r.delay = Grown(new wxSpinCtrl(g.box(), delayId, wxString::Format("%d", initial), wxDefaultPosition,
                                   page->FromDIP(wxSize(80, -1)), wxSP_ARROW_KEYS | wxSP_WRAP, low, 100, initial));
    PanelGroup_Item(g, r.delay);
    return g.sizer;
}

} // namespace

void Panel_tcp2Uart_Client::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("Tcp-to-serial port client mode, that is, tcp connects to the designated ip remote device, "
                   "forwards the data sent by the remote ip device to the serial port, and forwards the data "
                   "received by the serial port to the remote ip device."));
    // A delay of 0 is permitted and is the default on the client page; the server page starts at
    // 1.
    top->Add(BridgeSerialGroup(this, r, TcpPanelId::ClientSerial, TcpPanelId::ClientDelay, 0, 0), 0,
             wxGROW | wxALL, 5);

    PanelGroup dc = PanelGroup_Make(this, _("Remotor device"), 4);
    const ChnDesc* d = Desc();
    // A table index is shown in the field's label on this page, not in the group's title, so
    // hostGroup is not set in the record.
    PanelGroup_Item(dc, new wxStaticText(dc.box(), wxID_STATIC,
                                 d && d->dsn_Idx != -1 ? wxString::Format(g_DnsIdxLabel(), d->dsn_Idx)
                                                       : _("IP or dns name")));
    r.host = new HostChoice(dc.box(), TcpPanelId::ClientHost, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    PanelGroup_Item(dc, r.host);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), TcpPanelId::ClientPort, "9999", 120);
    PanelGroup_Item(dc, r.port);
    // The timeout has a grid of its own below the host line, so its long label does not widen the
    // host's columns. Its controls are still children of the group's box, as wxWidgets expects for
    // contents of a static box sizer.
    auto* timer = new wxFlexGridSizer(0, 4, 0, 0);
    dc.sizer->Add(timer, 0, wxALL, 5);
    timer->Add(new wxStaticText(dc.box(), wxID_STATIC, _("Connect Timeout(0.1s)")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // In tenths of a second the range is 1 s to 10 s with 3 s as default; the lower end is higher
    // than on the master page, which goes down to 0.1 s.
    r.connectTimeout = Grown(new wxSpinCtrl(dc.box(), TcpPanelId::ClientConnect, "30", wxDefaultPosition,
                                            FromDIP(wxSize(80, -1)), wxSP_ARROW_KEYS, 10, 100, 30));
    timer->Add(r.connectTimeout, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(dc.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
    // The names are filled in last, and no entry is preselected here, unlike on the router pages.
    UartChn_FillNames(*r.portChoice);
}

// This page only listens, so the record gets a port but no host and no connect timeout.
void Panel_tcp2Uart_Server::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("This is the server mode of tcp to serial port. Tcp listens to the remote tcp client connection, "
                   "forwards the information sent by the tcp client to the serial port when it is successfully "
                   "established, and forwards the information received by the serial port to the tcp client."));
    top->Add(BridgeSerialGroup(this, r, TcpPanelId::ServerSerial, TcpPanelId::ServerDelay, 1, 1), 0,
             wxGROW | wxALL, 5);
    PanelGroup port = PanelGroup_Make(this, _("TCP Port"), 4);
    PanelGroup_Label(port, _("port"));
    r.port = Text(port.box(), TcpPanelId::ServerPort, "9999", 120);
    PanelGroup_Item(port, r.port);
    top->Add(port.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
    UartChn_FillNames(*r.portChoice);
}

// ---- data-centre uploads ----------------------------------------------------------

namespace {

// The choice's items from a model list, the first 16 where the field holds 4 bits.
wxChoice* OptionChoice(wxWindow* parent, wxSizer* row, const wxString& label, const wxArrayString& names, int width,
                       bool nibble, const wxString& preferred)
{
    // The controls are children of the static box, while row is the sizer belonging to that box;
    // the two arguments have to come from the same group.
    row->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(width, -1)));
    for (size_t i = 0; i < names.size(); ++i) {
        // Four bits hold 0 to 15, so item 16 could not be stored. From a list of 20 names, items 0
        // to 15 are added, one debug line is logged and the loop ends. Items are appended in list
        // order, so the position in the choice equals the index in the model's list.
        if (nibble && i >= 16) {
            wxLogDebug("upload option list \"%s\": %d names, the first 16 are offered", label,
                       static_cast<int>(names.size()));
            break;
        }
        choice->Append(names[i]);
    }
    // The match is case sensitive. If the model's list has no such name, the choice is left
    // without a selection instead of falling back to the first item.
    const int at = choice->FindString(preferred, true);
    if (at != wxNOT_FOUND)
        choice->SetSelection(at);
    row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(10, 5);
    return choice;
}

// The system events, the data-log events and the three option choices.
void UploadGroups(TcpProtocolPanel* page, wxSizer* top, ChnPageControls& r)
{
    // Eight boxes with seven gaps between them fill the 15 columns, which keeps the system events
    // on one line.
    PanelGroup sys = PanelGroup_Make(page, _("system event..."), 15);
    // These labels are provisional: UpxEvents_Set replaces them with the machine's own event
    // names, or with REV where a name is empty.
    const char* labels[8] = {"syslog", "controller log", "SOE Record", "REV", "REV", "REV", "REV", "REV"};
    for (int i = 0; i < 8; ++i) {
        if (i > 0)
            PanelGroup_Gap(sys);
        r.sysEvents[i] = new wxCheckBox(sys.box(), wxID_ANY, wxGetTranslation(labels[i]), wxDefaultPosition,
                                        wxDefaultSize, wxALIGN_RIGHT);
        PanelGroup_Item(sys, r.sysEvents[i]);
    }
    top->Add(sys.sizer, 0, wxGROW | wxALL, 5);

    PanelGroup dlog = PanelGroup_Make(page, _("event of dlog..."), 19);
    // The grid fills from left to right, so the first pass places the 16 numbers and the second
    // places the boxes beneath them. Both passes put gaps before positions 4, 8 and 12, which
    // gives 16 + 3 = 19 columns; a gap in only one pass would shift the boxes away from their
    // numbers.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 16; ++k) {
            if (k == 4 || k == 8 || k == 12)
                PanelGroup_Gap(dlog);
            if (row == 0) {
                r.dlogNumbers[k] = new wxStaticText(dlog.box(), wxID_STATIC, wxString::Format("%d", k + 1));
                dlog.grid->Add(r.dlogNumbers[k], 0, wxALIGN_CENTER | wxALL, 3);
            } else {
                r.dlogs[k] = new wxCheckBox(dlog.box(), wxID_ANY, wxString());
                dlog.grid->Add(r.dlogs[k], 0, wxALIGN_CENTER | wxALL, 3);
            }
        }
    // Kept because FinishUpload sets the title with the number of logs later.
    r.dlogGroup = static_cast<wxStaticBox*>(dlog.box());
    top->Add(dlog.sizer, 0, wxGROW | wxALL, 5);

    const CommSection& comm = cfgMachine().comm;
    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, page, _("protocol and upx Event format"));
    wxWindow* box = options->GetStaticBox();
    // The protocol list is offered in full, while the uid and format lists are cut to 16 names
    // because their fields hold 4 bits.
    r.upxProtocol = OptionChoice(box, options, _("protocol"), comm.upxNProtocol, 160, false, "<None>");
    r.upxUid = OptionChoice(box, options, _("upx Event UID"), comm.upxNUid, 120, true, "<None>");
    r.upxFormat = OptionChoice(box, options, _("upx Event format"), comm.upxNfmt, 120, true, _("Debug"));
    top->Add(options, 0, wxGROW | wxALL, 5);
}

// The last steps of both builders.
void FinishUpload(ChnPageControls& r)
{
    // Relies on UploadGroups having run, since that sets dlogGroup and the pointer is not tested
    // here.
    r.dlogGroup->SetLabel(wxString::Format(g_DlogCountLabel(), cfgMachine().dlogfs.count));
}

} // namespace

// System event i is bit i and data log k, counted from 0, is bit 8 + k. Ticking the third system
// event and the first log gives 0x04 + 0x100 = 0x104. A control that was never created counts as
// clear, so the function also works on pages without these boxes. Disabled boxes are read like
// enabled ones.
uint32_t UpxEvents_Get(const ChnPageControls& c)
{
    uint32_t bits = 0;
    for (int i = 0; i < 8; ++i)
        if (c.sysEvents[i] && c.sysEvents[i]->GetValue())
            bits |= 1u << i;
    for (int k = 0; k < 16; ++k)
        if (c.dlogs[k] && c.dlogs[k]->GetValue())
            bits |= 1u << (8 + k);
    // The loops can set bits 0 to 23; the mask then drops those that are not part of
    // Upx_EventBits.
    return bits & Upx_EventBits;
}

// The reverse of UpxEvents_Get, which also adapts the boxes to the machine. Values are set before
// a box is disabled and whether or not the machine has the event, so such a bit is still there
// when the mask is read back. Nothing here enables a box again.
void UpxEvents_Set(ChnPageControls& c, uint32_t bits)
{
    const CommSection& comm = cfgMachine().comm;
    for (int i = 0; i < 8; ++i) {
        wxCheckBox* box = c.sysEvents[i];
        if (!box)
            continue;
        box->SetValue((bits >> i) & 1);
        // An empty name means that the model has no event for this bit, so the box stays visible
        // as a greyed placeholder and the other boxes keep their places.
        if (comm.upxEs[i].empty()) {
            box->SetLabel(_("REV"));
            box->Disable();
        } else {
            box->SetLabel(wxGetTranslation(comm.upxEs[i]));
        }
    }
    const int logs = cfgMachine().dlogfs.count;
    for (int k = 0; k < 16; ++k) {
        if (c.dlogs[k])
            c.dlogs[k]->SetValue((bits >> (8 + k)) & 1);
        // k + 1 is the number shown above the box. With 3 logs, numbers 4 to 16 are greyed along
        // with their boxes; with none, the whole row is, and with 16 or more nothing is.
        if (k + 1 > logs) {
            if (c.dlogs[k])
                c.dlogs[k]->Disable();
            if (c.dlogNumbers[k])
                c.dlogNumbers[k]->Disable();
        }
    }
}

int UpxCentreList_Height(int displayHeight)
{
    // The steps leave room for the event groups below the list: 720 gives 80, 768 gives 110 and
    // 1080 gives 150.
    if (displayHeight <= 720)
        return 80;
    return displayHeight <= 800 ? 110 : 150;
}

// Building happens here and not in the base class, so that this class's CreateControls is the one
// that runs.
Panel_Tcp_Upx1::Panel_Tcp_Upx1(wxChoicebook* parent, uint8_t code, int channelIndex)
    : TcpProtocolPanel(parent, code, channelIndex)
{
    CreateControls();
}

ProtocolPanel* Panel_Tcp_Upx1::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_Tcp_Upx1(parent, code, channelIndex);
}

// Builds the page for a single data centre. The host group is stored before UploadGroups runs, and
// the titles are set once both groups exist.
void Panel_Tcp_Upx1::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is active connect datacenter, then send data."));
    PanelGroup dc = PanelGroup_Make(this, _("Remotor Data Center"), 5);
    PanelGroup_Label(dc, _("IP/DNS"));
    r.host = new HostChoice(dc.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    PanelGroup_Item(dc, r.host);
    PanelGroup_Gap(dc);
    PanelGroup_Label(dc, _("port"));
    r.port = Text(dc.box(), wxID_ANY, "13000", 120);
    PanelGroup_Item(dc, r.port);
    r.hostGroup = static_cast<wxStaticBox*>(dc.box());
    top->Add(dc.sizer, 0, wxGROW | wxALL, 5);
    UploadGroups(this, top, r);

    RetitleHostGroup(r.hostGroup, Desc());
    FinishUpload(r);
    LabelWithChannelName();
    // Besides clearing the boxes, this call puts in the machine's event names and greys what the
    // machine lacks, so it is needed even though new boxes are already clear. It must come after
    // UploadGroups has created them.
    UpxEvents_Set(r, 0);
}

Panel_Tcp_Upxn::Panel_Tcp_Upxn(wxChoicebook* parent, uint8_t code, int channelIndex)
    : TcpProtocolPanel(parent, code, channelIndex)
{
    CreateControls();
}

ProtocolPanel* Panel_Tcp_Upxn::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_Tcp_Upxn(parent, code, channelIndex);
}

// Holds a list of centres where the single upload page has one host field, so the record gets
// centres and centreList and no host. One port applies to the whole list.
void Panel_Tcp_Upxn::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("active connect mulity datacenter by list, then send data."));
    auto* dc = new wxStaticBoxSizer(wxVERTICAL, this, _("Remotor Data Center"));
    // The record and the list control share the panel's centres_, so the addresses live exactly as
    // long as the panel does.
    r.centres = &centres_;
    r.centreList = new IpGroupList(&centres_, dc->GetStaticBox(), wxID_ANY, wxDefaultPosition,
                                   wxSize(-1, UpxCentreList_Height(wxDisplay(0u).GetGeometry().height)));
    dc->Add(r.centreList, 0, wxGROW | wxALL, 5);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->Add(new wxStaticText(dc->GetStaticBox(), wxID_STATIC, _("port")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    r.port = Text(dc->GetStaticBox(), wxID_ANY, "13000", 120);
    grid->Add(r.port, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    dc->Add(grid, 0, wxALL, 0);
    r.hostGroup = static_cast<wxStaticBox*>(dc->GetStaticBox());
    top->Add(dc, 0, wxGROW | wxALL, 5);
    UploadGroups(this, top, r);

    FinishUpload(r);
    LabelWithChannelName();
    // The entry holds at most eight addresses.
    const int most = cfgMachine().comm.Tcp_Upxn_dcMax;
    // The title shows the model's limit here, not a table index as on the single upload page.
    r.hostGroup->SetLabel(wxString::Format(_("Remotor Data Center (max %d)"), most));
    // The smaller limit wins: a model maximum of 4 permits 4 addresses, while a maximum of 12 is
    // cut to the 8 that one entry can hold.
    r.centreList->SetMaximum(std::min(most, static_cast<int>(DnsIp_AddressRoom)));
    UpxEvents_Set(r, 0);
}

// ---- MQTT ----------------------------------------------------------------------

Panel_MqttTcp::Panel_MqttTcp(wxChoicebook* parent, uint8_t code, int channelIndex)
    : TcpProtocolPanel(parent, code, channelIndex)
{
    CreateControls();
}

Panel_MqttTcp::~Panel_MqttTcp()
{
    // Releases only the panel's own list, which is used when no channel page hosts the panel.
    // Commands that belong to the channel page are left alone and outlive this panel.
    MqttCmd_Clear(own_);
}

ProtocolPanel* Panel_MqttTcp::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_MqttTcp(parent, code, channelIndex);
}

void Panel_MqttTcp::CreateControls()
{
    ChnPageControls& r = Refs();
    // The result is null when the owner is not a channel page. The builder then works with its own
    // command list and shows a default logo, so page has to be tested before each use.
    auto* page = dynamic_cast<chntcp*>(owner);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    r.mqttMain = top;

    auto* row = new wxFlexGridSizer(1, 6, 0, 0);
    row->Add(new wxStaticText(this, wxID_STATIC, _("this is MQTT mode.")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Cloud ISP")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString platforms;
    for (const char* item : {"None", "iot.aliyun", "iot.baidu", "iot.tencent", "iot.OneNet(MQTTS)", "iot.OneNet"})
        platforms.Add(wxGetTranslation(item));
    r.mqttPlatform = new wxChoice(this, TcpPanelId::MqttPlatformChoice, wxDefaultPosition, FromDIP(wxSize(140, -1)),
                                  platforms);
    // The item was added through the same translation lookup, so the translated text is found in
    // any language.
    r.mqttPlatform->SetStringSelection(_("None"));
    row->Add(r.mqttPlatform, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Both buttons carry the page's ids: their command events travel up through the parent
    // windows, and the channel page handles them, not this panel.
    row->Add(new wxButton(this, TcpPageId::MqttBrokerSet, _("Broker Set")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    r.mqttInfoToggle = new wxButton(this, TcpPageId::MqttInfoToggle, _("Hide Info"));
    row->Add(r.mqttInfoToggle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    r.mqttLogo = new wxStaticBitmap(this, wxID_STATIC, wxBitmap());
    row->Add(r.mqttLogo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALL, 0);

    // The info group sits in a sizer of its own, kept in the record next to the main sizer, so the
    // group can be shown or hidden as one item and the page laid out again.
    auto* infoBox = new wxBoxSizer(wxVERTICAL);
    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, _("Broker Info"));
    r.mqttInfo = new wxTextCtrl(info->GetStaticBox(), TcpPanelId::MqttInfo, wxString(), wxDefaultPosition,
                                FromDIP(wxSize(-1, 120)), wxTE_MULTILINE | wxTE_READONLY);
    r.mqttInfo->Disable();
    info->Add(r.mqttInfo, 0, wxGROW | wxALL, 5);
    infoBox->Add(info, 0, wxGROW | wxALL, 5);
    top->Add(infoBox, 0, wxGROW | wxALL, 0);
    r.mqttInfoBox = infoBox;

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, 5);
    Explain(top, _("MQTT publish Topic, click [ Edit ] add, delete topics."));
    // Inside a channel page the list edits that page's commands directly, so they belong to the
    // page and not to this panel. Otherwise it edits own_, which the destructor clears.
    r.mqttList = new MqttCmdList(page ? &page->MqttCommands() : &own_, this, TcpPanelId::MqttList);
    top->Add(r.mqttList, 1, wxGROW | wxALL, 5);

    // The refresh has to wait until the platform choice, the logo and the info text are in the
    // record, because it works on those controls. Without a page there is no broker record to
    // summarise, so only the logo is set, using the height of the platform choice.
    if (page)
        page->RefreshBroker();
    else
        MqttIspLogo_Show(MqttPlatform::Std, r.mqttPlatform->GetSize().GetHeight(), r.mqttLogo);
    LabelWithChannelName();
}
