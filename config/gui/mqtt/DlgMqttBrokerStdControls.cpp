// The controls of the standard MQTT broker dialog.
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/gui/mqtt/DlgMqttBrokerStd.h"
#include "config/gui/mqtt/MqttBrokerControls.h"

// Builds the rows from top to bottom; the order in which the controls are created is also their
// Tab order. Ranges and length limits are fixed here, while the starting values last only until
// LoadRecord.
void dlg_mqtt_broker_std::CreateControls()
{
    using namespace mqttctl;
    wxSizer* box = nullptr;
    // Also sets `box`, which takes the rows; `top` is kept for the button row below it.
    wxSizer* top = CreateFrameTop(box, _("MQTT broker and Topic"));
    wxWindow* in = this;

    auto* row1 = new wxFlexGridSizer(4, 0, 0);
    box->Add(row1, 0, wxALIGN_LEFT | wxALL, 5);
    Label(in, _("Server Url"), row1);
    m_ServerUrl = Field(in, ID_SERVER_URL, 450, 0, row1);
    Label(in, _("port"), row1);
    m_Port = Field(in, ID_PORT, 0, 0, row1);
    m_Port->ChangeValue("1883");
    box->Add(new wxStaticLine(in, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    // A plain line instead of a grid, so the labels pass 0 for the alignment: a horizontal box
    // sizer cannot align its items to the right.
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    box->Add(row2, 0, wxALIGN_LEFT | wxALL, 5);
    Label(in, _("Mqtt ClientId"), row2, 0);
    m_ClientId = Field(in, ID_CLIENT_ID, 250, 65, row2);
    Label(in, _("Keep Alive(s)"), row2, 0);
    m_KeepAlive = Spin(in, ID_KEEP_ALIVE, 90, 10, 32767, 10, row2);

    auto* row3 = new wxFlexGridSizer(2, 0, 0);
    box->Add(row3, 0, wxALIGN_LEFT | wxALL, 5);
    m_Auth = new wxCheckBox(in, ID_AUTH, _("Auth Enable"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_Auth->SetValue(true);
    row3->Add(m_Auth, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Fills the cell beside the check box; without it the user name label would move up into that
    // cell and shift the pairs after it.
    row3->Add(5, 5, 0);
    m_UserLabel = Label(in, _("Mqtt UserName"), row3);
    m_User = Field(in, ID_USER, 250, 65, row3);
    m_PasswordLabel = Label(in, _("Mqtt Password"), row3);
    m_Password = Field(in, ID_PASSWORD, 250, 65, row3, wxTE_PASSWORD);
    box->Add(new wxStaticLine(in, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    // Cells fill from left to right, so each topic shares a line with a spin control, and the
    // response topic stands alone on the third.
    auto* row4 = new wxFlexGridSizer(4, 0, 0);
    box->Add(row4, 0, wxALIGN_LEFT | wxALL, 5);
    Label(in, _("publish Topic"), row4);
    m_PublishTopic = Field(in, ID_PUBLISH_TOPIC, 420, 63, row4);
    Label(in, _("Publish Interval(s)"), row4);
    m_PublishInterval = Spin(in, ID_PUBLISH_INTERVAL, 0, 1, 32767, 10, row4);
    Label(in, _("Command Topic"), row4);
    m_CommandTopic = Field(in, ID_COMMAND_TOPIC, 0, 63, row4);
    Label(in, _("Response Delay(0.1s)"), row4);
    // Counted in tenths of a second: the initial 2 means 0.2 s.
    m_ResponseDelay = Spin(in, ID_RESPONSE_DELAY, 0, 1, 32767, 2, row4);
    Label(in, _("Response Topic"), row4);
    m_ResponseTopic = Field(in, ID_RESPONSE_TOPIC, 0, 63, row4);

    CreateButtonRow(top);
}
