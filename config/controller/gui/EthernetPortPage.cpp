/*
 * Edits one TCP/IP parameter block through text fields and a DHCP box, and starts the firmware
 * workbench from the same page. LoadFromDoc unpacks the block from the live image into the
 * controls, and Apply packs the controls back into it. Copy and paste work on the block in the
 * image rather than on the controls, so edits not yet applied are not copied. CreateControls has
 * to run before loading or applying has any effect, because both give up while the controls are
 * null.
 */
#include "config/controller/gui/EthernetPortPage.h"

#include <new>
#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"
#include "config/controller/ControllerBlocks.h"
#include "config/controller/FirmwareBench.h"
#include "config/controller/gui/FirmwareBenchLink.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/OpenFileDialogs.h"

namespace {

// Borrowed, not owned: whoever installs a bench keeps it alive until it is replaced. Null means
// that the upgrade button uses the program's own link.
IFirmwareBench* g_bench = nullptr;
EthernetFileQuestion g_fileQuestion;

} // namespace

// ControllerPage declares no event table, so its Apply handlers are connected here. The address
// range runs from 10030 to 10038 and so leaves out the DHCP box (10028) and the two names (10029),
// which stay editable whatever the DHCP setting.
wxBEGIN_EVENT_TABLE(ethNethw, ControllerPage)
    EVT_BUTTON(wxID_APPLY, ethNethw::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, ethNethw::OnUpdateApply)
    EVT_UPDATE_UI_RANGE(EthPageId::Ip, EthPageId::Dns2, ethNethw::OnUpdateAddress)
    EVT_CHECKBOX(wxID_ANY, ethNethw::OnCheckChanged)
    EVT_TEXT(wxID_ANY, ethNethw::OnTextChanged)
wxEND_EVENT_TABLE()

ethNethw::ethNethw(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("ethNethwPort"))
{
}

_WidgetsPage* ethNethw::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) ethNethw(parent, id, blockId, param);
}

// Hands back the previous bench so that the caller can put it back later.
IFirmwareBench* InstallEthernetFirmwareBench(IFirmwareBench* bench)
{
    return std::exchange(g_bench, bench);
}

// Works like the bench above; installing an empty function brings the normal file dialog back.
EthernetFileQuestion InstallEthernetFileQuestion(EthernetFileQuestion question)
{
    return std::exchange(g_fileQuestion, std::move(question));
}

// Gives null for an id that is not an address field, and for the address ids too until
// CreateControls has run.
wxTextCtrl* ethNethw::Address(int id) const
{
    switch (id) {
    case EthPageId::Ip: return m_ip;
    case EthPageId::Mask: return m_mask;
    case EthPageId::Gateway: return m_gateway;
    case EthPageId::Dns1: return m_dns1;
    case EthPageId::Dns2: return m_dns2;
    default: return nullptr;
    }
}

void ethNethw::CreateControls()
{
    const wxSize wide = FromDIP(wxSize(250, -1));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              _("Use the following information to identify the device,\n for example, \"Water "
                                "pump\". max 15 ascii chars for hostname.")),
             0, wxALL, 5);

    // Six columns: the label, field, spacer and three buttons fill the first row exactly, so the
    // user name starts the second. Adding or removing a cell here, the spacer included, shifts
    // everything after it.
    auto* names = new wxFlexGridSizer(6);
    names->Add(new wxStaticText(this, wxID_STATIC, _("Compute Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_hostName = new wxTextCtrl(this, EthPageId::Name, wxEmptyString, wxDefaultPosition, wide);
    names->Add(m_hostName, 0, wxALL, 5);
    names->AddSpacer(5);
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    names->Add(m_apply, 0, wxALL, 5);
    m_upgrade = new wxButton(this, EthPageId::FirmwareUpgrade, _("Firmware &Upgrad..."));
    names->Add(m_upgrade, 0, wxALL, 5);
    m_config = new wxButton(this, EthPageId::FirmwareConfig, _("Firmware Config..."));
    names->Add(m_config, 0, wxALL, 5);
    names->Add(new wxStaticText(this, wxID_STATIC, _("User Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_userName = new wxTextCtrl(this, EthPageId::Name, wxEmptyString, wxDefaultPosition, wide);
    names->Add(m_userName, 0, wxALL, 5);
    top->Add(names);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    top->Add(new wxStaticText(this, wxID_STATIC,
                              _(" If the network supports this function, then we can obtain\n the automatic "
                                "assignment of IP set. Otherwise, you need to get.\n the proper IP settings from "
                                "your network administrator.")),
             0, wxALL, 5);
    m_dhcp = new wxCheckBox(this, EthPageId::Dhcp, _("DHCP Client "));
    top->Add(m_dhcp, 0, wxALL, 5);

    // Adds two cells, label and field, which is one full row of the two-column grids it is used
    // with.
    auto field = [&](wxFlexGridSizer* grid, int id, const wxString& label) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wide);
        grid->Add(text, 0, wxALL, 5);
        return text;
    };
    auto* addresses = new wxFlexGridSizer(2);
    m_ip = field(addresses, EthPageId::Ip, _("IP Address"));
    m_mask = field(addresses, EthPageId::Mask, _("Subnet mask"));
    m_gateway = field(addresses, EthPageId::Gateway, _("Gateway IP Address"));
    top->Add(addresses);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    auto* dns = new wxFlexGridSizer(2);
    m_dns1 = field(dns, EthPageId::Dns1, _("Primary DNS Server IP"));
    m_dns2 = field(dns, EthPageId::Dns2, _("Secondary DNS Server IP"));
    top->Add(dns);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    auto* files = new wxFlexGridSizer(3);
    // Adds three cells for the three-column grid: label, path field and browse button.
    auto fileRow = [&](const wxString& label, int fieldId, int buttonId) {
        files->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* text = new wxTextCtrl(this, fieldId, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(400, -1)));
        files->Add(text, 0, wxALL, 5);
        files->Add(new wxButton(this, buttonId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 5);
        return text;
    };
    m_firmware = fileRow(_("Firmware"), EthPageId::FirmwareFile, EthPageId::FirmwareBrowse);
    m_web = fileRow(_("Web"), EthPageId::WebFile, EthPageId::WebBrowse);
    top->Add(files);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &ethNethw::OnFirmwareFileClick, this, EthPageId::FirmwareBrowse);
    Bind(wxEVT_BUTTON, &ethNethw::OnWebFileClick, this, EthPageId::WebBrowse);
    Bind(wxEVT_BUTTON, &ethNethw::On_BTN_FirmwareUpgrad, this, EthPageId::FirmwareUpgrade);
    Bind(wxEVT_BUTTON, &ethNethw::On_BTN_FirmwareCfg, this, EthPageId::FirmwareConfig);

    // The limit holds for what the user types, not for text set by the program.
    m_hostName->SetMaxLength(TcpHwAt::NameChars);
    m_userName->SetMaxLength(TcpHwAt::NameChars);
    // These defaults stay visible when the block cannot be read below. ChangeValue sends no text
    // event, so filling them in does not mark the page modified.
    m_hostName->ChangeValue(TcpHw_DefaultHostName);
    m_userName->ChangeValue(TcpHw_DefaultUserName);
    m_dhcp->SetValue(true);
    for (wxTextCtrl* t : {m_ip, m_mask, m_gateway, m_dns1, m_dns2})
        t->ChangeValue("0.0.0.0");
    LoadFromDoc();
}

void ethNethw::LoadFromDoc()
{
    uint8_t block[TcpHwBytes] = {};
    if (!m_hostName || !ReadBlock(block))
        return;
    // SetValue on a text field sends a text event at once, which runs OnTextChanged and sets the
    // modified flag. Reload restores the flags afterwards, so a loaded page looks unmodified and a
    // page with pending edits keeps its mark.
    Reload([&] {
        const TcpHwValues v = TcpHw_Read(block);
        m_hostName->SetValue(v.hostName);
        m_userName->SetValue(v.userName);
        m_dhcp->SetValue(v.dhcp);
        m_ip->SetValue(v.ip);
        m_mask->SetValue(v.mask);
        m_gateway->SetValue(v.gateway);
        m_dns1->SetValue(v.dns1);
        m_dns2->SetValue(v.dns2);
    });
}

bool ethNethw::Apply()
{
    if (!m_hostName)
        return false;
    // The addresses are taken even while DHCP is on and their fields are disabled, so they are not
    // lost from the block.
    TcpHwValues v;
    v.dhcp = m_dhcp->GetValue();
    v.hostName = m_hostName->GetValue();
    v.userName = m_userName->GetValue();
    v.ip = m_ip->GetValue();
    v.mask = m_mask->GetValue();
    v.gateway = m_gateway->GetValue();
    v.dns1 = m_dns1->GetValue();
    v.dns2 = m_dns2->GetValue();
    uint8_t block[TcpHwBytes];
    const bool built = TcpHw_Write(v, block);
    // Has to follow TcpHw_Write, which leaves the accepted texts in v. It runs even when the build
    // fails; in that case the block in the image is left as it was.
    TrimFields(v);
    return built && WriteBlock(block);
}

void ethNethw::TrimFields(const TcpHwValues& v)
{
    const std::pair<wxTextCtrl*, const wxString*> shown[] = {{m_hostName, &v.hostName}, {m_userName, &v.userName},
                                                            {m_ip, &v.ip},             {m_mask, &v.mask},
                                                            {m_gateway, &v.gateway},   {m_dns1, &v.dns1},
                                                            {m_dns2, &v.dns2}};
    // ChangeValue keeps this correction from counting as a new edit, and fields that already match
    // are not touched.
    for (const auto& [field, text] : shown)
        if (field->GetValue() != *text)
            field->ChangeValue(*text);
}

bool ethNethw::_Copy()
{
    uint8_t block[TcpHwBytes];
    if (!ReadBlock(block))
        return false;
    // Ends the text fields inside the block before it leaves the page; _Paste does the same to
    // what comes in.
    TcpHw_ForceTerminators(block);
    PageClipboard_PutBytes(EthPageId::ClipFormat, ClipRecord_Pack(block, TcpHwBytes, TcpHwClipBytes));
    return true;
}

bool ethNethw::_Paste()
{
    std::string record;
    switch (PageClipboard_GetBytes(EthPageId::ClipFormat, record)) {
    case PageClipRead::NoClipboard:
        wxLogWarning("%s", wxString::FromUTF8("无法打开剪贴板！"));
        return false;
    // Having nothing of this format on the clipboard is no error: the paste succeeds and changes
    // nothing.
    case PageClipRead::Missing:
        return true;
    case PageClipRead::Failed:
        wxLogWarning("%s", wxString::FromUTF8("剪贴板获取数据错误！"));
        return false;
    case PageClipRead::Ok:
        break;
    }
    uint8_t block[TcpHwBytes];
    // A record that does not unpack is refused before anything is written, so the block in the
    // image stays whole.
    if (!ClipRecord_Unpack(record, TcpHwBytes, TcpHwClipBytes, block)) {
        wxLogWarning("%s", wxString::FromUTF8("剪贴板获取数据错误！"));
        return false;
    }
    TcpHw_ForceTerminators(block);
    const bool written = WriteBlock(block);
    // Shows what the image now holds, even if the write failed. Reload puts the old flags back, so
    // the paste has to mark the page modified itself.
    LoadFromDoc();
    SetModified(true);
    // The queue takes ownership of the event and delivers it after this method has returned. This
    // page's table has no choice entry, so as a command event it can go up to the parent.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
    return written;
}

bool ethNethw::CanPaste()
{
    return PageClipboard_Has(EthPageId::ClipFormat);
}

void ethNethw::OnApplyClick(wxCommandEvent& event)
{
    ControllerPage::OnApplyClick(event);
    // The base handler does not skip the event, so without this the parent would not see the
    // click.
    event.Skip();
}

void ethNethw::OnUpdateAddress(wxUpdateUIEvent& event)
{
    // The fields can be edited only with DHCP off. The null check covers updates that arrive
    // before the controls exist.
    event.Enable(m_dhcp && !m_dhcp->GetValue());
}

void ethNethw::OnCheckChanged(wxCommandEvent& event)
{
    MarkModified(event, true);
}

void ethNethw::OnTextChanged(wxCommandEvent& event)
{
    MarkModified(event, true);
}

void ethNethw::On_BTN_FirmwareUpgrad(wxCommandEvent&)
{
    // Used only when no bench is installed, and gone when the handler returns, so the run must be
    // finished with it by then.
    CFirmwareBenchLink own;
    IFirmwareBench& bench = g_bench ? *g_bench : own;
    // Trim works on the copies that GetValue returns, right end first and then left; the fields
    // keep their text.
    FirmwareBench_Run(bench, m_firmware->GetValue().Trim(true).Trim(false), m_web->GetValue().Trim(true).Trim(false));
}

void ethNethw::On_BTN_FirmwareCfg(wxCommandEvent&)
{
    wxLogMessage("On_BTN_FirmwareCfg");
}

void ethNethw::Browse(wxTextCtrl* field, const wxString& wildcard)
{
    // An installed question replaces the dialog and gets only the wildcard.
    const wxString path = g_fileQuestion ? g_fileQuestion(wildcard)
                                         : OpenFileSelector(_("Open"), wxEmptyString, wxEmptyString, wxEmptyString,
                                                            wildcard, wxFD_OPEN, this);
    field->SetValue(path);
}

void ethNethw::OnFirmwareFileClick(wxCommandEvent&)
{
    Browse(m_firmware, "romx files (*.romx)|*.romx");
}

void ethNethw::OnWebFileClick(wxCommandEvent&)
{
    Browse(m_web, "romx files (*.cb)|*.cb");
}
