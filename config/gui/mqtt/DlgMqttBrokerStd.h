// The standard MQTT broker dialog: every broker value typed directly.
#pragma once

#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "config/mqtt/MqttBrokerForm.h"

class wxCheckBox;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class dlg_mqtt_broker_std : public MqttBrokerDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_std);
    wxDECLARE_EVENT_TABLE();

public:
    // The base class finds its own handlers by id, so no control here may take ID_TEST (10002) or
    // wxID_OK.
    enum {
        ID_SERVER_URL = 10001, ID_AUTH = 10004, ID_USER = 10005, ID_PASSWORD = 10006, ID_CLIENT_ID = 10091,
        ID_PUBLISH_TOPIC = 10092, ID_KEEP_ALIVE = 10093, ID_RESPONSE_TOPIC = 10097, ID_PORT = 10099,
        ID_COMMAND_TOPIC = 10100, ID_RESPONSE_DELAY = 10102, ID_PUBLISH_INTERVAL = 10103
    };

    // Run-time class creation uses this constructor; there is no window until Create is called.
    dlg_mqtt_broker_std() { Init(); }
    dlg_mqtt_broker_std(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = kStyle);

    int Platform() const override { return MqttPlatform::Std; }
    bool CanAccept() override;
    // Reads the controls without null checks, so it may be called only once they have been
    // created.
    MqttStdForm Form() const;

    // Null until CreateControls runs. The dialog owns these controls as child windows and destroys
    // them with itself, so nothing here deletes them.
    wxTextCtrl* m_ServerUrl;
    wxTextCtrl* m_Port;
    wxTextCtrl* m_ClientId;
    wxSpinCtrl* m_KeepAlive;
    wxCheckBox* m_Auth;
    // Kept, unlike the other labels, because EnableUserFields greys it together with its field.
    wxStaticText* m_UserLabel;
    wxTextCtrl* m_User;
    wxStaticText* m_PasswordLabel;
    wxTextCtrl* m_Password;
    wxTextCtrl* m_PublishTopic;
    wxSpinCtrl* m_PublishInterval;
    wxTextCtrl* m_CommandTopic;
    wxSpinCtrl* m_ResponseDelay;
    wxTextCtrl* m_ResponseTopic;

protected:
    // DlgMqttBrokerStdControls.cpp
    void CreateControls() override;
    void LoadRecord() override;
    bool StoreRecord(wxString* why) override;

private:
    void Init();
    void OnAuthEnableClick(wxCommandEvent& event);
    void EnableUserFields(bool on);
};
