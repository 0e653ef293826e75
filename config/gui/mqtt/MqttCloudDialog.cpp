/*
 * Builds a cloud broker dialog from a table and moves its values. The derived class returns a
 * Layout, CreateControls turns its rows into sizers, and AddCell files each text field in m_Texts
 * under its role. Form and ShowTexts copy texts by that role and skip roles without a field.
 * RunUpdate passes the form through MqttCloud_Update and shows the result, and StoreRecord runs
 * the dialog's update step before it writes the record.
 */
#include "config/gui/mqtt/MqttCloudDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "config/gui/mqtt/MqttBrokerControls.h"

wxIMPLEMENT_ABSTRACT_CLASS(MqttCloudDialog, MqttBrokerDialog);

MqttCloudDialog::MqttCloudDialog() = default;

// Appends the rows that layouts have in common. A column count of -1 stands for a separator line,
// 0 for a plain horizontal line and a positive number for a grid.
void MqttCloudDialog::AddConnectionRows(Layout& layout, const ConnectionRows& c)
{
    layout.rows.push_back({-1, {}});
    // In a SpinCell the second value is not a text role but the index into the tables in AddCell:
    // 0 keep alive, 1 publish interval, 2 response delay.
    layout.rows.push_back({4,
                           {{TextCell, ClientId, wxTRANSLATE("Mqtt Client Id"), c.clientId, c.clientIdWidth, ReadOnly},
                            {SpinCell, 0, wxTRANSLATE("Keep Alive(s)"), c.keepAlive, c.keepAliveWidth, 0}}});
    // wxTRANSLATE only marks a text for the catalogue; the lookup happens in AddCell. `c.grow` is
    // combined into the flags, so the layout decides whether these fields stretch.
    layout.rows.push_back(
        {2,
         {{AuthBox, 0, wxTRANSLATE("Auth Enable"), c.auth, 0, 0},
          {GapCell, 0, "", 0, 0, 0},
          {TextCell, UserName, wxTRANSLATE("Mqtt UserName"), c.userName, c.userNameWidth, ReadOnly | c.grow},
          {TextCell, Password, wxTRANSLATE("Mqtt Password"), c.password, c.passwordWidth, Secret | ReadOnly | c.grow}}});
    layout.rows.push_back({-1, {}});
    layout.rows.push_back(
        {4,
         {{TextCell, PublishTopic, wxTRANSLATE("publish Topic"), c.publishTopic, 420, Topic},
          {SpinCell, 1, wxTRANSLATE("Publish Interval(s)"), c.publishInterval, 0, 0},
          {TextCell, CommandTopic, wxTRANSLATE("Command Topic"), c.commandTopic, 0, Topic | c.grow},
          {SpinCell, 2, wxTRANSLATE("Response Delay(0.1s)"), c.responseDelay, 0, 0},
          {TextCell, ResponseTopic, wxTRANSLATE("Response Topic"), c.responseTopic, 0, Topic | c.grow}}});
}

void MqttCloudDialog::CreateControls()
{
    const Layout layout = DialogLayout();
    wxSizer* box = nullptr;
    wxSizer* top = CreateFrameTop(box, wxGetTranslation(layout.boxTitle));
    for (const Row& row : layout.rows) {
        if (row.columns < 0) {
            box->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
            continue;
        }
        wxSizer* sizer = nullptr;
        if (row.columns == 0) {
            sizer = new wxBoxSizer(wxHORIZONTAL);
        } else {
            auto* grid = new wxFlexGridSizer(row.columns, 0, 0);
            // Column 1 holds the first control after its label and alone takes the spare width. A
            // grid row therefore needs at least two columns.
            grid->AddGrowableCol(1);
            sizer = grid;
        }
        box->Add(sizer, 0, wxEXPAND | wxALL, 5);
        for (const Cell& cell : row.cells)
            AddCell(sizer, cell, row.columns > 0);
    }
    CreateButtonRow(top);
}

void MqttCloudDialog::AddCell(wxSizer* row, const Cell& c, bool grid)
{
    // Reads the first character, so a label may be empty, as for a gap, but not null.
    const wxString label = c.label[0] ? wxGetTranslation(c.label) : wxString();
    // Grid cells stand at the right of their column; a line of cells has no columns.
    const int right = grid ? wxALIGN_RIGHT : 0;
    switch (c.kind) {
    case TextCell: {
        mqttctl::Label(this, label, row, right);
        long style = 0;
        if (c.flags & Secret)
            style |= wxTE_PASSWORD;
        if (c.flags & ReadOnly)
            style |= wxTE_READONLY;
        wxTextCtrl* field = mqttctl::Field(this, c.id, c.width, (c.flags & Topic) ? 63 : 0, row, style,
                                           (c.flags & Grow) ? 1 : 0);
        // Disabled as well as read-only, so it cannot take the focus; ShowTexts can still change
        // its text.
        if (c.flags & ReadOnly)
            field->Disable();
        m_Texts[c.role] = field;
        break;
    }
    case SpinCell: {
        mqttctl::Label(this, label, row, right);
        // Indexed by the cell's role, as is `slots` below: keep alive starts at 10 with a minimum
        // of 10, the publish interval at 10 with a minimum of 1, the response delay at 2 (0.2 s)
        // with a minimum of 1.
        static const int lows[] = {10, 1, 1}, initials[] = {10, 10, 2};
        wxSpinCtrl* spin = mqttctl::Spin(this, c.id, c.width, lows[c.role], 32767, initials[c.role], row);
        wxSpinCtrl** slots[] = {&m_KeepAlive, &m_PublishInterval, &m_ResponseDelay};
        *slots[c.role] = spin;
        break;
    }
    case SslBox:
    case AuthBox: {
        auto* box = new wxCheckBox(this, c.id, label, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        row->Add(box, 0, right | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        if (c.kind == AuthBox) {
            // Authentication is fixed on here: the box is ticked and the user cannot clear it.
            box->SetValue(true);
            box->Disable();
            m_Auth = box;
        } else {
            m_Ssl = box;
        }
        break;
    }
    case UpdateButton:
    case PlainButton: {
        auto* button = new wxButton(this, c.id, label);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        if (c.kind == UpdateButton)
            m_Update = button;
        break;
    }
    case GapCell: row->Add(5, 5, 0); break;
    }
}

MqttCloudForm MqttCloudDialog::Form() const
{
    MqttCloudForm f;
    // Must stay in the order of the text roles, since the role is the index, and must match the
    // list in ShowTexts. The loop ends before ClientCert, so that role and later ones do not reach
    // the form.
    wxString* texts[] = {&f.productId, &f.deviceName, &f.deviceKey, &f.regionId, &f.serverUrl, &f.port,
                         &f.clientId, &f.userName, &f.password, &f.publishTopic, &f.commandTopic, &f.responseTopic};
    for (int role = 0; role < ClientCert; ++role)
        if (m_Texts[role])
            *texts[role] = m_Texts[role]->GetValue();
    f.ssl = m_Ssl && m_Ssl->GetValue();
    f.keepAlive = m_KeepAlive ? m_KeepAlive->GetValue() : 0;
    f.publishInterval = m_PublishInterval ? m_PublishInterval->GetValue() : 0;
    f.responseDelay = m_ResponseDelay ? m_ResponseDelay->GetValue() : 0;
    return f;
}

void MqttCloudDialog::ShowTexts(const MqttCloudForm& f)
{
    const wxString* texts[] = {&f.productId, &f.deviceName, &f.deviceKey, &f.regionId, &f.serverUrl, &f.port,
                               &f.clientId, &f.userName, &f.password, &f.publishTopic, &f.commandTopic,
                               &f.responseTopic};
    // Writes only texts that differ, which leaves the cursor and selection of the others alone.
    // ChangeValue sends no text event.
    for (int role = 0; role < ClientCert; ++role)
        if (m_Texts[role] && m_Texts[role]->GetValue() != *texts[role])
            m_Texts[role]->ChangeValue(*texts[role]);
}

bool MqttCloudDialog::HasIdentity()
{
    // The device name field shows that the controls exist. A layout without one would never have
    // an identity or be acceptable.
    return m_Texts[DeviceName] && MqttCloud_HasIdentity(Platform(), Form());
}

bool MqttCloudDialog::CanAccept()
{
    return m_Texts[DeviceName] && MqttCloud_CanAccept(Platform(), Form());
}

// Works on a copy of the values: warnings are logged in either case, but the controls change only
// on success, so a failed update leaves the typed texts in place.
bool MqttCloudDialog::RunUpdate()
{
    MqttCloudForm form = Form();
    std::vector<wxString> warnings;
    const bool done = MqttCloud_Update(Platform(), form, &warnings);
    // Goes through "%s" so that a percent sign in a warning is not read as a format.
    for (const wxString& line : warnings)
        wxLogWarning("%s", line);
    if (done)
        ShowTexts(form);
    return done;
}

void MqttCloudDialog::LoadRecord()
{
    MqttCloud_Defaults(Platform(), *m_pRecord);
    const MqttCloudForm f = MqttCloud_FormOf(Platform(), *m_pRecord);
    ShowTexts(f);
    // From here on the pointers are used unchecked, so a layout must contain both check boxes and
    // all three spin controls. Setting the boxes by code sends no click event, so loading starts
    // no update.
    m_Auth->SetValue(true);
    m_Ssl->SetValue(f.ssl);
    m_KeepAlive->SetValue(f.keepAlive);
    m_PublishInterval->SetValue(f.publishInterval);
    m_ResponseDelay->SetValue(f.responseDelay);
}

bool MqttCloudDialog::StoreRecord(wxString* why)
{
    // Refreshes the derived values first, so that the record matches the identity as typed even if
    // the update button was not pressed. The result is not tested: after a failed update,
    // MqttCloud_Store judges the controls as they stand.
    UpdateStep();
    return MqttCloud_Store(Platform(), *m_pRecord, Form(), why);
}

void MqttCloudDialog::OnUpdateClick(wxCommandEvent&)
{
    UpdateStep();
}

void MqttCloudDialog::OnSslClick(wxCommandEvent&)
{
    // Derived values can depend on this box, as the port does for OneNET over MQTTS.
    UpdateStep();
}

void MqttCloudDialog::OnUpdateIdentity(wxUpdateUIEvent& event)
{
    event.Enable(HasIdentity());
}
