// The controls of the TCP link panel.
#include "comm/gui/ComTCPPanel.h"

#include "comm/gui/LinkDialogIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Lays out two columns: the remote device with its cloud options on the left, the three times on
// the right. Values are filled in later by ShowSettings, and the windows and sizers belong to the
// panel.
void CComTCPPanel::CreateControls()
{
    wxBoxSizer* main = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(main);

    wxStaticBoxSizer* remote = new wxStaticBoxSizer(wxVERTICAL, this, _("Remote Slave/PLC"));
    main->Add(remote, 0, wxALL, 5);
    // Parent of all controls in the left column, as they are laid out inside this static box.
    wxWindow* box = remote->GetStaticBox();
    // Takes the grid as a parameter because the link rows and the cloud rows use separate grids.
    // It fills the left cell, so the matching control must be added right after it.
    auto label = [&](wxFlexGridSizer* grid, const wxString& text) {
        grid->Add(new wxStaticText(box, wxID_STATIC, text), 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };

    wxFlexGridSizer* link = new wxFlexGridSizer(2, 0, 0);
    remote->Add(link, 0, 0, 0);
    label(link, _("IP Address"));
    // wxCB_DROPDOWN without the read-only style lets the user type a host that is not among the
    // recent ones.
    m_host = new wxComboBox(box, TcpPanelId::Host, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(230), -1), 0,
                            nullptr, wxCB_DROPDOWN);
    link->Add(m_host, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(link, _("Port"));
    m_port = new wxTextCtrl(box, TcpPanelId::Port, wxEmptyString);
    link->Add(m_port, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(link, _("uid"));
    // The limits 0 to 255 are those of the byte in which the station is stored.
    m_station = new wxSpinCtrl(box, TcpPanelId::Station, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                               255, 1);
    link->Add(m_station, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    remote->Add(new wxStaticLine(box, wxID_STATIC), 0, wxGROW | wxALL, 5);

    wxBoxSizer* cloudRow = new wxBoxSizer(wxHORIZONTAL);
    remote->Add(cloudRow, 0, 0, 0);
    // wxALIGN_RIGHT in the style puts the box to the right of its text; it does not affect the
    // place in the row.
    m_toCloud = new wxCheckBox(box, TcpPanelId::ToCloud, _("to cloud"), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT);
    cloudRow->Add(m_toCloud, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cloudRow->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Enabled only by OnUpdataListUpdate and ShowSettings, so its state set here does not last.
    m_updateList = new wxButton(box, TcpPanelId::UpdateList, _("updata list"));
    cloudRow->Add(m_updateList, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxFlexGridSizer* cloud = new wxFlexGridSizer(2, 0, 0);
    remote->Add(cloud, 0, 0, 0);
    label(cloud, _("User Name"));
    m_user = new wxTextCtrl(box, TcpPanelId::UserName, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(230), -1));
    cloud->Add(m_user, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(cloud, _("Compute Name"));
    // Editable as well, so a device name can be entered before any list has been queried.
    m_device = new wxComboBox(box, TcpPanelId::Device, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_DROPDOWN);
    // wxGROW widens the box to the column, whose width comes from the user name field above.
    cloud->Add(m_device, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxStaticText* plain =
        new wxStaticText(box, wxID_STATIC, _("The cloud relay link is neither encrypted nor authenticated."));
    remote->Add(plain, 0, wxALL, 5);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    main->Add(column, 0, 0, 0);
    // The field is passed as a reference to the pointer, so the assignment inside sets the panel's
    // own member. Passed by value, the member would stay null and ShowSettings would fail on it.
    auto timeBox = [&](const wxString& title, int id, wxTextCtrl*& field) {
        wxStaticBoxSizer* group = new wxStaticBoxSizer(wxHORIZONTAL, this, title);
        column->Add(group, 0, wxALL, 5);
        // The parent is this group's own box, not the box of the left column.
        field = new wxTextCtrl(group->GetStaticBox(), id, wxEmptyString, wxDefaultPosition,
                               wxSize(FromDIP(160), -1));
        group->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        group->Add(new wxStaticText(group->GetStaticBox(), wxID_STATIC, _("(ms)")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // The calls stack the groups from top to bottom. All three fields take free text, which
    // ApplySettings converts to numbers.
    timeBox(_("Connect timeout"), TcpPanelId::ConnectTimeout, m_connectTimeout);
    timeBox(_("Response timeout"), TcpPanelId::ResponseTimeout, m_responseTimeout);
    timeBox(_("Delay Between two cmds(ms)"), TcpPanelId::Delay, m_delay);
}
