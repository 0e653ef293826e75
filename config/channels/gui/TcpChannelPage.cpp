/*
 * Builds and runs the settings page of one TCP channel, a choicebook whose pages each belong to a
 * protocol code. For most protocols a form struct carries the values between the controls and the
 * stored blocks: loading overlays the stored values on the form, saving reads the form and hands
 * it on. MQTT goes round the form and keeps its broker records and commands in the page object. A
 * protocol page has only some of the controls, so a null control pointer means that the setting
 * does not exist there.
 */
#include "config/channels/gui/TcpChannelPage.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/gui/ChannelPanel.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/HostChoice.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/TextFields.h"
#include "config/gui/ChnChoiceFill.h"
#include "config/gui/mqtt/MqttCmdList.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/gui/menu/ItemUpDownMenu.h"
#include "support/text/Cp936.h"

namespace {

// The enable rules: the control and the code of the page whose box rules it.
struct IgnoreRule {
    int id;
    uint8_t code;
    bool uidBox; // the "Ignore uid" box, else the "Ignore" box
};
// A protocol with both a uid and an address has two rows, so each control follows its own box. The
// constructor binds from this table and OnUpdateIgnored looks up in it, so a row added here takes
// effect in both.
constexpr IgnoreRule kIgnoreRules[] = {
    {TcpPageId::MbsTcpUid, ChnProto::mbsTcp, true},      {TcpPageId::MbsTcpIp, ChnProto::mbsTcp, false},
    {TcpPageId::MbsrTcpIp, ChnProto::mbsrTcp, false},    {TcpPageId::MbsZTcpUid, ChnProto::mbsZTcp, true},
    {TcpPageId::PxmUid, ChnProto::mbsTcpPXM4100, true},  {TcpPageId::PxmIp, ChnProto::mbsTcpPXM4100, false},
    {TcpPageId::MbsrNtTcpIp, ChnProto::mbsrNtTcp, false},
};

} // namespace

chntcp::chntcp(wxWindow* parent, int id, int32_t blockId, int32_t param) : ChnPage(parent, id, ChnKind::Tcp)
{
    InitPage(blockId, param, wxTRANSLATE("TCP"));
    // Without a channel description only the index is set here, and CreateControls adds no
    // protocol pages.
    places_.index = m_Index;
    if (const ChnDesc* d = ChnDesc_Of(ChnKind::Tcp, m_Index)) {
        places_ = ChnPlaces::Of(ChnKind::Tcp, m_Index, *d);
        if (!d->name.empty())
            m_Title = d->name;
    }
    CheckLocked();
    for (const IgnoreRule& r : kIgnoreRules)
        Bind(wxEVT_UPDATE_UI, &chntcp::OnUpdateIgnored, this, r.id);
    Bind(wxEVT_BUTTON, &chntcp::OnBrokerSet, this, TcpPageId::MqttBrokerSet);
    Bind(wxEVT_BUTTON, &chntcp::OnBrokerInfoToggle, this, TcpPageId::MqttInfoToggle);
    // Bound without an id, so it receives choice events from all the controls below this page; the
    // handler picks out the platform choice itself.
    Bind(wxEVT_CHOICE, &chntcp::OnPlatformChoice, this);
    // Comes last because the header text uses m_Title and the host set-up uses places_.
    CreateControls();
}

chntcp::~chntcp()
{
    MqttCmd_Clear(mqttCommands_);
}

_WidgetsPage* chntcp::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new chntcp(parent, id, blockId, param);
}

wxString chntcp::HeaderText() const
{
    return wxString::Format("%s: %s", m_Title, _("tcp set, select protecal."));
}

void chntcp::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    main->Add(head, 0, wxALL, 5);
    head->Add(new wxStaticText(this, wxID_STATIC, HeaderText()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(16, 5, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxBitmapButton(this, ID_ITEM_COPY, myXpm_GetBitmap16(61)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new wxBitmapButton(this, ID_ITEM_PASTE, myXpm_GetBitmap16(72)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    book_ = new wxChoicebook(this, ChnPage_TcpBookId, wxDefaultPosition, FromDIP(wxSize(600, -1)), 0);
    if (const ChnDesc* d = ChnDesc_Of(ChnKind::Tcp, places_.index))
        AddProtocolPages(d->protocols);

    // The host choices are told whether the channel has DNS before any stored host is written to
    // them.
    const bool dns = places_.HasDns();
    for (const uint8_t code : {ChnProto::mbsZTcp, ChnProto::mbsrZTcp, ChnProto::Tcp_Upx1, ChnProto::tcp2Uart_Client,
                               ChnProto::mbsrZNtTcp})
        if (const ChnPageControls* c = FindControls(code); c && c->host)
            c->host->Setup(dns);

    main->Add(book_, 0, wxGROW | wxLEFT | wxRIGHT | wxTOP, 5);
    // The protocol pages have to exist by now, because LoadChannel drops a protocol that has no
    // controls.
    LoadFromDoc();
    book_->Enable(!m_Locked);
    Layout();
}

TcpChnForm chntcp::ReadForm(uint8_t code) const
{
    // Starting from a fresh form gives each setting without a control the default for this code.
    TcpChnForm f = TcpForm_Fresh(code);
    const ChnPageControls* c = FindControls(code);
    if (!c)
        return f;
    if (c->ignoreUid)
        f.ignoreUid = c->ignoreUid->GetValue();
    if (c->uid)
        f.uid = c->uid->GetValue();
    if (c->port)
        f.port = c->port->GetValue();
    if (c->ignoreIp)
        f.ignoreIp = c->ignoreIp->GetValue();
    if (c->ip)
        f.ip = c->ip->GetValue();
    if (c->host) {
        f.host.selection = c->host->GetSelection();
        f.host.text = f.host.selection == wxNOT_FOUND ? wxString() : c->host->GetString(f.host.selection);
    }
    // Each route keeps its index: a missing choice leaves a default in its slot and does not move
    // later routes up. The master id fits a byte, as 255 stands for none.
    for (size_t k = 0; k < c->routes.size(); ++k)
        if (c->routes[k])
            f.routes[k] = {static_cast<uint8_t>(c->routes[k]->GetMasterChannel()), c->routes[k]->GetUidMask()};
    if (c->portChoice) {
        // A port id of -1 means that nothing is selected. The two bridge protocols go from the
        // entry's text to the id, the others from its position.
        const int sel = c->portChoice->GetSelection();
        if (code == ChnProto::tcp2Uart_Client || code == ChnProto::tcp2Uart_Server) // listed by name
            f.portId = sel == wxNOT_FOUND ? -1 : Chn_IdByName(c->portChoice->GetString(static_cast<unsigned>(sel)));
        else
            f.portId = sel == wxNOT_FOUND ? -1 : ChnChoice_IdAt(*c->portChoice, sel);
    }
    if (c->connectTimeout)
        f.connectTimeout = c->connectTimeout->GetValue();
    if (c->delay)
        f.delay = c->delay->GetValue();
    if (c->responseTimeout)
        f.responseTimeout = c->responseTimeout->GetValue();
    if (c->commands)
        f.commands = *c->commands;
    if (c->upxProtocol)
        f.upxProtocol = c->upxProtocol->GetSelection();
    if (c->upxUid)
        f.upxUid = c->upxUid->GetSelection();
    if (c->upxFormat)
        f.upxFormat = c->upxFormat->GetSelection();
    // The first event box stands for the whole set: if it is missing, the page has no event boxes
    // to read.
    if (c->sysEvents[0])
        f.events = UpxEvents_Get(*c);
    if (c->centres)
        for (const IpGroupAddress& a : *c->centres)
            f.centres.push_back({a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]});
    return f;
}

void chntcp::WriteForm(uint8_t code, const TcpChnForm& f)
{
    // LoadChannel makes sure that the page exists before it calls this.
    ChnPageControls* c = &Controls(code);
    if (c->ignoreUid)
        c->ignoreUid->SetValue(f.ignoreUid);
    if (c->uid)
        c->uid->SetValue(f.uid);
    if (c->port)
        c->port->SetValue(f.port);
    if (c->ignoreIp)
        c->ignoreIp->SetValue(f.ignoreIp);
    if (c->ip)
        c->ip->SetValue(f.ip);
    if (c->host) {
        // Any selection other than a name is taken as a numeric address. The bytes start at zero,
        // so those the parser does not write stay 0.
        if (f.host.selection == HostItem::Name) {
            c->host->SetDns(f.host.text);
        } else {
            uint8_t address[4] = {};
            StrToIpv4(f.host.text, address);
            c->host->SetIp(std::array<uint8_t, 4>{address[0], address[1], address[2], address[3]});
        }
    }
    // On a channel without a route table the route choices are left untouched.
    if (places_.HasRoute())
        for (size_t k = 0; k < c->routes.size(); ++k)
            if (c->routes[k])
                c->routes[k]->SetRoute(f.routes[k].master, f.routes[k].uidMask);
    if (c->portChoice) {
        // A port id of -1 has three outcomes: the forwarding protocols clear the choice, the
        // bridges leave it alone, and the others pass -1 to ChnChoice_SelectChannel.
        const bool forwarding = code == ChnProto::mbsrNtTcp || code == ChnProto::mbsrZNtTcp;
        const bool bridge = code == ChnProto::tcp2Uart_Client || code == ChnProto::tcp2Uart_Server;
        // A bridge without a stored port keeps the choice as it was.
        if (forwarding && f.portId < 0)
            c->portChoice->SetSelection(wxNOT_FOUND);
        else if (!bridge || f.portId >= 0)
            ChnChoice_SelectChannel(c->portChoice, f.portId);
    }
    if (c->connectTimeout)
        c->connectTimeout->SetValue(f.connectTimeout);
    if (c->delay)
        c->delay->SetValue(f.delay);
    if (c->responseTimeout)
        c->responseTimeout->SetValue(f.responseTimeout);
    ChnChoice_SelectIndex(c->upxProtocol, f.upxProtocol);
    ChnChoice_SelectIndex(c->upxUid, f.upxUid);
    ChnChoice_SelectIndex(c->upxFormat, f.upxFormat);
    if (c->sysEvents[0])
        UpxEvents_Set(*c, f.events);
    if (c->centres && c->centreList) {
        // Cleared first so that a reload replaces the addresses instead of adding to them; the
        // list is refreshed once the vector is complete.
        c->centres->clear();
        for (const Ipv4Address& a : f.centres) {
            IpGroupAddress g;
            std::copy(a.begin(), a.end(), g.bytes);
            c->centres->push_back(g);
        }
        c->centreList->ListRefresh();
    }
}

uint32_t chntcp::GetUpx1EventMask() const
{
    const ChnPageControls* c = FindControls(ChnProto::Tcp_Upx1);
    // A channel without this protocol page reports no events at all.
    return c ? UpxEvents_Get(*c) : 0;
}

uint32_t chntcp::GetUpxnEventMask() const
{
    const ChnPageControls* c = FindControls(ChnProto::Tcp_Upxn);
    return c ? UpxEvents_Get(*c) : 0;
}

void chntcp::SetUpx1EventMask(uint32_t bits)
{
    if (FindControls(ChnProto::Tcp_Upx1))
        UpxEvents_Set(Controls(ChnProto::Tcp_Upx1), bits);
}

void chntcp::SetUpxnEventMask(uint32_t bits)
{
    if (FindControls(ChnProto::Tcp_Upxn))
        UpxEvents_Set(Controls(ChnProto::Tcp_Upxn), bits);
}

void chntcp::TrimAddressTexts()
{
    for (const uint8_t code : {ChnProto::mbsTcp, ChnProto::mbsrTcp, ChnProto::mbsZTcp, ChnProto::mbsrZTcp,
                               ChnProto::mbmTcp, ChnProto::Tcp_Upx1, ChnProto::Tcp_Upxn}) {
        const ChnPageControls* c = FindControls(code);
        if (!c)
            continue;
        // ChangeValue sends no text event, so trimming " 502 " to "502" during a save does not
        // look like an edit by the user.
        for (wxTextCtrl* t : {c->port, c->ip})
            if (t)
                t->ChangeValue(wxString(t->GetValue()).Trim(true).Trim(false));
    }
}

void chntcp::LoadChannel(const ChnBlockSet& set)
{
    // The first byte of the record is the protocol code, which decides the page that receives the
    // data.
    const uint8_t proto = set.record[0];
    if (proto == ChnProto::MqttTcp && FindControls(proto)) {
        MqttSettings_Unpack(set);
        return;
    }
    // An unknown protocol, or one without a page on this channel, leaves the controls as they are.
    if (!TcpForm_Knows(proto) || !FindControls(proto))
        return;
    // The form starts from what the controls show now, so a setting that TcpForm_Load does not
    // fill keeps its present value when the form is written back.
    TcpChnForm f = ReadForm(proto);
    TcpForm_Load(set, f);
    WriteForm(proto, f);
    ChnPageControls& c = Controls(proto);
    // Commands are loaded apart from the other settings, and the list is replaced only when the
    // load succeeds; otherwise the present commands stay.
    if (c.commands && c.commandList && TcpForm_LoadCommands(set, places_, f)) {
        *c.commands = f.commands;
        c.commandList->ListRefresh();
    }
}

bool chntcp::SaveChannel(ProtocolPanel* page, ChnBlockSet& set)
{
    // Trimming has to come before ReadForm, which copies the texts as they stand.
    TrimAddressTexts();
    if (page->code == ChnProto::MqttTcp)
        return MqttSettings_Pack(set);
    const TcpSaveResult r = TcpForm_Save(page->code, ReadForm(page->code), places_, set);
    if (!r.ok)
        return false;
    // These are only warnings: the save still counts as done, unlike the failure above.
    for (const wxString& text : r.notKept)
        wxLogWarning("%s", text);
    return true;
}

void chntcp::OnUpdateIgnored(wxUpdateUIEvent& event)
{
    // The control is disabled while its box is ticked. If the page or the box is missing, the
    // event is left alone and the control keeps its state.
    for (const IgnoreRule& r : kIgnoreRules) {
        if (r.id != event.GetId())
            continue;
        const ChnPageControls* c = FindControls(r.code);
        wxCheckBox* box = c ? (r.uidBox ? c->ignoreUid : c->ignoreIp) : nullptr;
        if (box)
            event.Enable(!box->GetValue());
    }
}

// ---- MQTT ----------------------------------------------------------------------

namespace {

wxString Secret(const char* field)
{
    // Tells whether a key is set without showing it; the fixed number of stars hides its length as
    // well.
    return field[0] ? wxString("********") : wxString("Empty");
}

} // namespace

_MqttBrokerStd* chntcp::MqttBrokerRecord(int platform)
{
    return platform >= 0 && platform < MqttPlatform::Count ? &mqttRecords_[platform] : nullptr;
}

int chntcp::MqttPlatformSelected() const
{
    const ChnPageControls* c = FindControls(ChnProto::MqttTcp);
    const int p = c && c->mqttPlatform ? c->mqttPlatform->GetSelection() : wxNOT_FOUND;
    // No selection and a position past the last record both become -1, so callers need only test
    // for a negative value before they index mqttRecords_.
    return p >= 0 && p < MqttPlatform::Count ? p : -1;
}

wxString chntcp::BrokerInfoText() const
{
    const int p = MqttPlatformSelected();
    if (p < 0)
        return wxString();
    const _MqttBrokerStd& r = mqttRecords_[p];
// The size is taken from the field itself, so this works only on array members; a pointer would
// give the wrong length.
#define KAVEL_FIELD(f) Cp936_FieldText(r.f, sizeof r.f)
    wxString text;
    // The first line depends on the platform: four show a product id, Baidu shows its device
    // fields under shadow names, and the others start directly with the client id.
    switch (p) {
    case MqttPlatform::Aliyun:
    case MqttPlatform::Tencent:
    case MqttPlatform::OnenetMqtts:
    case MqttPlatform::Onenet:
        text += wxString::Format("Product Id = %s; Device Name = %s; Device Key= %s ;\n", KAVEL_FIELD(ProductId),
                                 KAVEL_FIELD(DeviceName), Secret(r.DeviceKey));
        break;
    case MqttPlatform::Baidu:
        text += wxString::Format("Device Shadow Name = %s; Device Shadow Key = %s; \n", KAVEL_FIELD(DeviceName),
                                 Secret(r.DeviceKey));
        break;
    default: break;
    }
    text += wxString::Format("MqttClientId = %s; MqttUserName = %s; MqttPassword= %s ;\n", KAVEL_FIELD(ClientId),
                             KAVEL_FIELD(UserName), Secret(r.Password));
    // Any TLS value but 0 stores the TLS section, so it shows as TLS.
    text += wxString::Format("MqttUrl = %s %s:%d ; keep alive=%ds\n", r.SslTls ? "tls://" : "tcp://",
                             KAVEL_FIELD(ServerUrl), r.Port, r.KeepAlive);
    text += wxString::Format("publish topic url = %s; interval =%ds\n", KAVEL_FIELD(PublishTopic), r.PublishInterval);
    // The delay is held in steps of 100 ms, so a stored 5 is shown as 500ms.
    text += wxString::Format("cmd topic url = %s; cmd_response_delay =%dms\n", KAVEL_FIELD(CommandTopic),
                             100 * r.ResponseDelay);
    text += wxString::Format("respone topic url = %s\n", KAVEL_FIELD(ResponseTopic));
#undef KAVEL_FIELD
    return text;
}

void chntcp::RefreshBroker()
{
    const ChnPageControls* c = FindControls(ChnProto::MqttTcp);
    if (!c || !c->mqttPlatform)
        return;
    const int p = MqttPlatformSelected();
    // With no platform selected the logo and the info text stay as they were, but the panel is
    // still laid out.
    if (p >= 0) {
        MqttIspLogo_Show(p, c->mqttPlatform->GetSize().GetHeight(), c->mqttLogo);
        if (c->mqttInfo)
            c->mqttInfo->ChangeValue(BrokerInfoText());
    }
    if (wxWindow* panel = c->mqttPlatform->GetParent())
        panel->Layout();
}

void chntcp::OnBrokerSet(wxCommandEvent&)
{
    const int p = MqttPlatformSelected();
    if (p < 0)
        return;
    // Leaving the dialog in any way but OK neither refreshes the page nor marks it as changed.
    if (MqttBroker_OpenDialog(this, p) != wxID_OK)
        return;
    RefreshBroker();
    // The record changed: the page must be applied to keep it.
    SetModified(true);
}

void chntcp::OnBrokerInfoToggle(wxCommandEvent&)
{
    const ChnPageControls* c = FindControls(ChnProto::MqttTcp);
    if (!c || !c->mqttMain || !c->mqttInfoBox || !c->mqttInfoToggle)
        return;
    // The sizer itself remembers whether the box is shown, so no separate flag can get out of
    // step. The button names the next action: "Hide Info" while the box is visible.
    const bool shown = c->mqttMain->IsShown(c->mqttInfoBox);
    c->mqttMain->Show(c->mqttInfoBox, !shown);
    c->mqttInfoToggle->SetLabel(shown ? _("Show Info") : _("Hide Info"));
    c->mqttMain->Layout();
}

void chntcp::OnPlatformChoice(wxCommandEvent& event)
{
    const ChnPageControls* c = FindControls(ChnProto::MqttTcp);
    // The source is compared because route and port choices send the same event type; the one
    // RouteChoice queues carries no source object and so never matches.
    if (c && c->mqttPlatform && event.GetEventObject() == c->mqttPlatform)
        RefreshBroker();
    event.Skip();
}

void chntcp::MqttSettings_Unpack(const ChnBlockSet& set)
{
    ChnPageControls& c = Controls(ChnProto::MqttTcp);
    if (!places_.HasGroup())
        return;
    // After the container head, byte 1 of the block is the platform and bytes 2 to 5 spell "mqtt".
    // They are looked at here only for the log message; MqttBlock_Decode does the loading.
    const uint8_t* block = set.group.data() + MqttContainer_HeadBytes;
    if (std::equal(block + 2, block + 6, "mqtt") && block[1] >= MqttPlatform::Count)
        wxLogDebug("channel %d: stored MQTT platform %d is unknown; nothing loaded", places_.index, block[1]);
    int platform = -1;
    bool cut = false;
    const MqttLoad load =
        MqttBlock_Decode(set.group.data(), set.group.size(), mqttRecords_, platform, mqttCommands_, &cut);
    // Nothing usable was stored, so the controls keep what they show.
    if (load == MqttLoad::Nothing)
        return;
    // Only a full load moves the platform choice; another result still refreshes the command list
    // and the broker text below.
    if (load == MqttLoad::Loaded && c.mqttPlatform)
        c.mqttPlatform->SetSelection(platform);
    if (cut)
        wxLogDebug("channel %d: a stored MQTT text was longer than its field and was cut", places_.index);
    if (c.mqttList)
        c.mqttList->ListRefresh();
    RefreshBroker();
}

bool chntcp::MqttSettings_Pack(ChnBlockSet& set)
{
    // Encoding goes to a separate buffer, so a refused encode returns before the caller's blocks
    // are touched.
    std::vector<uint8_t> container(MqttContainer_Bytes, 0);
    wxString why;
    if (!MqttBlock_Encode(container.data(), places_.id, MqttPlatformSelected(), mqttRecords_, mqttCommands_,
                          &why)) {
        wxLogWarning("%s", why);
        return false;
    }
    // The record keeps only the protocol code, as the settings themselves go into the group block.
    // Clearing has to come first or it would wipe the code.
    set.record.fill(0);
    set.record[0] = ChnProto::MqttTcp;
    // Without a group block the save still succeeds: the channel is stored as MQTT and a warning
    // says that the settings are lost.
    if (places_.HasGroup())
        std::copy(container.begin(), container.end(), set.group.begin());
    else
        wxLogWarning("%s", _("This channel has no command group: the MQTT settings are not kept."));
    return true;
}
