/*
 * Moves the values of the standard broker dialog between its controls and the record in m_pRecord.
 * LoadRecord fills the controls from the record by way of an MqttStdForm, and Form gathers them
 * into one again for both the accept check and the store step. The base class's Create runs
 * CreateControls before LoadRecord, so the control pointers are set by the time they are read.
 */
#include "config/gui/mqtt/DlgMqttBrokerStd.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_std, MqttBrokerDialog);

wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_std, MqttBrokerDialog)
    EVT_CHECKBOX(dlg_mqtt_broker_std::ID_AUTH, dlg_mqtt_broker_std::OnAuthEnableClick)
wxEND_EVENT_TABLE()

dlg_mqtt_broker_std::dlg_mqtt_broker_std(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    // Must come before Create: run afterwards, it would wipe the control and record pointers that
    // Create has just set.
    Init();
    Create(parent, id, caption, pos, size, style);
}

void dlg_mqtt_broker_std::Init()
{
    m_pRecord = nullptr;
    m_Logo = nullptr;
    m_ServerUrl = m_Port = m_ClientId = m_User = m_Password = nullptr;
    m_PublishTopic = m_CommandTopic = m_ResponseTopic = nullptr;
    m_KeepAlive = m_PublishInterval = m_ResponseDelay = nullptr;
    m_Auth = nullptr;
    m_UserLabel = m_PasswordLabel = nullptr;
}

MqttStdForm dlg_mqtt_broker_std::Form() const
{
    MqttStdForm f;
    f.serverUrl = m_ServerUrl->GetValue();
    f.port = m_Port->GetValue();
    f.clientId = m_ClientId->GetValue();
    f.auth = m_Auth->GetValue();
    // Read even with authentication off, since a disabled field keeps its text.
    f.userName = m_User->GetValue();
    f.password = m_Password->GetValue();
    f.keepAlive = m_KeepAlive->GetValue();
    f.publishTopic = m_PublishTopic->GetValue();
    f.commandTopic = m_CommandTopic->GetValue();
    f.responseTopic = m_ResponseTopic->GetValue();
    f.publishInterval = m_PublishInterval->GetValue();
    f.responseDelay = m_ResponseDelay->GetValue();
    return f;
}

bool dlg_mqtt_broker_std::CanAccept()
{
    // A null m_ServerUrl means that CreateControls has not run, and Form would then go through
    // null pointers. One test is enough because the controls are made together.
    return m_ServerUrl && MqttStd_CanAccept(Form());
}

void dlg_mqtt_broker_std::LoadRecord()
{
    MqttStd_Defaults(*m_pRecord);
    const MqttStdForm f = MqttStd_FormOf(*m_pRecord);
    m_ServerUrl->ChangeValue(f.serverUrl);
    m_Port->ChangeValue(f.port);
    m_ClientId->ChangeValue(f.clientId);
    m_Auth->SetValue(f.auth);
    m_User->ChangeValue(f.userName);
    m_Password->ChangeValue(f.password);
    // Setting the check box by code sends no click event, so OnAuthEnableClick does not run and
    // the user fields are matched to the box here.
    EnableUserFields(f.auth);
    m_KeepAlive->SetValue(f.keepAlive);
    m_PublishTopic->ChangeValue(f.publishTopic);
    m_CommandTopic->ChangeValue(f.commandTopic);
    m_ResponseTopic->ChangeValue(f.responseTopic);
    m_PublishInterval->SetValue(f.publishInterval);
    m_ResponseDelay->SetValue(f.responseDelay);
}

bool dlg_mqtt_broker_std::StoreRecord(wxString* why)
{
    return MqttStd_Store(*m_pRecord, Form(), why);
}

void dlg_mqtt_broker_std::EnableUserFields(bool on)
{
    for (wxWindow* w : {static_cast<wxWindow*>(m_UserLabel), static_cast<wxWindow*>(m_User),
                        static_cast<wxWindow*>(m_PasswordLabel), static_cast<wxWindow*>(m_Password)})
        w->Enable(on);
}

void dlg_mqtt_broker_std::OnAuthEnableClick(wxCommandEvent&)
{
    EnableUserFields(m_Auth->GetValue());
}
