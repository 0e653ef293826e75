/*
 * Edits the TCP fields of the working copy together with the cloud options, which are globals of
 * their own. ShowSettings fills the controls from both, and ApplySettings checks the refusable
 * fields first and then writes all of them. The device list query applies the panel before it asks
 * the cloud, since it takes host, port and time-out from the working copy. Update events keep the
 * cloud controls in step with the check box.
 */
#include "comm/gui/ComTCPPanel.h"

#include "comm/gui/ComSelDlg.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/link/CloudRelay.h"
#include "comm/settings/CommSettings.h"
#include "comm/settings/LinkPanelRules.h"
#include "support/gui/FitToSizer.h"
#include "support/host/Host.h"

#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(CComTCPPanel, CLinkPanel);

wxBEGIN_EVENT_TABLE(CComTCPPanel, CLinkPanel)
    EVT_UPDATE_UI(TcpPanelId::ToCloud, CComTCPPanel::OnCloudCheckUpdate)
    EVT_BUTTON(TcpPanelId::UpdateList, CComTCPPanel::OnBTNUpdataListClick)
    EVT_UPDATE_UI(TcpPanelId::UpdateList, CComTCPPanel::OnUpdataListUpdate)
wxEND_EVENT_TABLE()

namespace {

// The busy notice of the device list query, for the object's life.
class BusyNotice
{
public:
    // The destructor ends the notice however the scope is left, also by an exception.
    explicit BusyNotice(const wxString& text) { Host().Busy(true, text); }
    ~BusyNotice() { Host().Busy(false, wxString()); }
    // A copy would end the notice a second time, hence no copying.
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;
};

} // namespace

CComTCPPanel::CComTCPPanel() { Init(); }

CComTCPPanel::CComTCPPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // Nulls the pointers before Create assigns them, so they hold no stray values if the window
    // cannot be made.
    Init();
    Create(parent, id, pos, size, style);
}

void CComTCPPanel::Init()
{
    m_host = nullptr;
    m_port = nullptr;
    m_station = nullptr;
    m_toCloud = nullptr;
    m_updateList = nullptr;
    m_user = nullptr;
    m_device = nullptr;
    m_connectTimeout = nullptr;
    m_responseTimeout = nullptr;
    m_delay = nullptr;
}

bool CComTCPPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    ShowSettings();
    FitToSizerAndCentre(this);
    return true;
}

void CComTCPPanel::ShowSettings()
{
    const LinkSettings& s = g_ComSelSettings;
    const wxString host = CharFieldToWxStr(s.m_sHost);
    m_host->SetValue(host);
    RecentHostList_Add(m_host->GetValue());
    if (!RecentHostList().items.empty()) {
        // Clearing a combo box drops its text along with its entries, which is why the host is set
        // again after the loop.
        m_host->Clear();
        for (const wxString& h : RecentHostList().items)
            m_host->Append(h);
    }
    m_host->SetValue(host);
    m_port->ChangeValue(wxString::Format("%u", s.m_wPort));
    m_responseTimeout->ChangeValue(wxString::Format("%u", s.TimerOutRec));
    m_delay->ChangeValue(wxString::Format("%u", s.Timer2Frame));
    m_connectTimeout->ChangeValue(wxString::Format("%u", s.m_dwTimeOut));
    m_station->SetValue(s.nSlaveUid);
    m_toCloud->SetValue(g_cloud_enable);
    m_user->Enable(g_cloud_enable);
    m_device->Enable(g_cloud_enable);
    m_updateList->Enable(g_cloud_enable);
    m_user->ChangeValue(g_cloud_username);
    for (const wxString& d : CloudDeviceList)
        m_device->Append(d);
    // Set after the entries are added; the box is editable, so the name need not be one of them.
    m_device->SetValue(g_cloud_devname);
    SetLabel(_("CComTCPPanel"));
}

void CComTCPPanel::Refuse(const wxString& field, const wxString& why)
{
    Host().Message(field + ": " + why, _("communication settings"), IHost::StyleOk | IHost::IconWarning);
}

bool CComTCPPanel::ApplySettings()
{
    LinkSettings& s = g_ComSelSettings;
    // Every field is checked before anything is written.
    char host[sizeof s.m_sHost];
    wxString why;
    // Converts into a local buffer of the field's size, so a host that is refused leaves the
    // working copy untouched.
    if (!CopyWxStrToChar(host, m_host->GetValue(), &why)) {
        Refuse(_("IP Address"), _("The text ") + why + ".");
        return false;
    }
    uint16_t port = 0;
    if (!TcpPortOf(m_port->GetValue(), port, why)) {
        Refuse(_("Port"), why);
        return false;
    }
    const wxString user = m_user->GetValue();
    const wxString device = m_device->GetValue();
    // An empty name is accepted without the check, here and for the device, even when the cloud
    // option is on.
    if (!user.empty() && !Cloud_NameAllowed(user, &why)) {
        Refuse(_("User Name"), _("The name ") + why + ".");
        return false;
    }
    if (!device.empty() && !Cloud_NameAllowed(device, &why)) {
        Refuse(_("Compute Name"), _("The name ") + why + ".");
        return false;
    }
    // From here on nothing can be refused: the time-out and delay conversions return a value for
    // whatever text they get.
    s.eMode = MB_MODE_TCP;
    std::memcpy(s.m_sHost, host, sizeof s.m_sHost);
    s.m_wPort = port;
    s.m_dwTimeOut = TcpConnectTimeoutOf(m_connectTimeout->GetValue());
    s.Timer2Frame = TcpDelayOf(m_delay->GetValue());
    s.TimerOutRec = TcpResponseTimeoutOf(m_responseTimeout->GetValue());
    s.nSlaveUid = static_cast<uint8_t>(m_station->GetValue());
    RecentHostList_Add(CharFieldToWxStr(s.m_sHost));
    // The cloud options are not part of the working copy, so they change here at once and not when
    // the dialog is confirmed.
    g_cloud_username = user;
    g_cloud_devname = device;
    g_cloud_enable = m_toCloud->GetValue();
    return true;
}

// wxWidgets sends update events repeatedly while idle, so the two fields follow the check box
// without a click handler.
void CComTCPPanel::OnCloudCheckUpdate(wxUpdateUIEvent& event)
{
    const bool on = m_toCloud->GetValue();
    m_user->Enable(on);
    m_device->Enable(on);
    event.Skip();
}

void CComTCPPanel::OnUpdataListUpdate(wxUpdateUIEvent& event)
{
    // The query is made for a user name, so the button needs one besides the checked option.
    event.Enable(m_toCloud->GetValue() && !m_user->GetValue().empty());
}

void CComTCPPanel::OnBTNUpdataListClick(wxCommandEvent&)
{
    // Puts the controls into the working copy that the query reads; a refused field has already
    // been reported, and no query is sent.
    if (!ApplySettings())
        return;
    const LinkSettings& s = g_ComSelSettings;
    CloudQuery outcome;
    {
        // The query takes up to the connect time-out and 7 s: no input meanwhile.
        wxWindowDisabler noInput;
        // Declared after the input lock, so it is destroyed first: the notice goes, then input
        // returns, both before the outcome is handled.
        BusyNotice busy(_("Asking the cloud for the device list..."));
        // strnlen stops at the end of the field, so a host that fills it without a terminator is
        // still read within bounds.
        outcome = Cloud_QueryDevices(std::string(s.m_sHost, strnlen(s.m_sHost, sizeof s.m_sHost)), s.m_wPort,
                                     s.m_dwTimeOut, m_user->GetValue());
    }
    // Without an answer to use, the shown list and the chosen device stay as they are.
    if (outcome == CloudQuery::Unreachable || outcome == CloudQuery::Refused)
        return;
    m_device->Clear();
    // The former choice may not be in the new list, so the name starts out blank and has to be
    // picked or typed again.
    m_device->SetValue(wxString());
    for (const wxString& d : CloudDeviceList)
        m_device->Append(d);
}
