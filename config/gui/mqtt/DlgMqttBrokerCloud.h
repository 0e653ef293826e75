// The five cloud broker dialogs: Alibaba Cloud, Baidu, Tencent, OneNET over
// MQTTS and OneNET over plain MQTT.
#pragma once

#include "config/gui/mqtt/MqttCloudDialog.h"

class dlg_mqtt_broker_aliyun : public MqttCloudDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_aliyun);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_PRODUCT_KEY = 10105, ID_DEVICE_NAME = 10106, ID_DEVICE_SECRET = 10107, ID_SSL = 10108, ID_UPDATE = 10109,
        ID_CLIENT_ID = 10111, ID_USER = 10113, ID_PASSWORD = 10114, ID_KEEP_ALIVE = 10115, ID_AUTH = 10116,
        ID_REGION = 10117, ID_SERVER_URL = 10118, ID_PORT = 10119, ID_PUBLISH_TOPIC = 10120,
        ID_PUBLISH_INTERVAL = 10121, ID_COMMAND_TOPIC = 10122, ID_RESPONSE_DELAY = 10123, ID_RESPONSE_TOPIC = 10124
    };
    dlg_mqtt_broker_aliyun() = default;
    dlg_mqtt_broker_aliyun(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = kStyle);
    int Platform() const override { return MqttPlatform::Aliyun; }

protected:
    Layout DialogLayout() const override;
    bool UpdateStep() override;
};
// Signs the identity and fills the client id, user name, password and host.
bool aliyun_token_Updata(dlg_mqtt_broker_aliyun* dialog);

class dlg_mqtt_broker_baidu : public MqttCloudDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_baidu);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_SHADOW_KEY = 10001, ID_SHADOW_NAME = 10125, ID_SERVER_URL = 10127, ID_PORT = 10128, ID_SSL = 10129,
        ID_AUTH = 10130, ID_USER = 10131, ID_PASSWORD = 10132, ID_KEEP_ALIVE = 10133, ID_CLIENT_ID = 10134,
        ID_PUBLISH_TOPIC = 10135, ID_PUBLISH_INTERVAL = 10136, ID_COMMAND_TOPIC = 10137, ID_RESPONSE_DELAY = 10138,
        ID_RESPONSE_TOPIC = 10139, ID_UPDATE = 10140
    };
    dlg_mqtt_broker_baidu() = default;
    dlg_mqtt_broker_baidu(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = kStyle);
    int Platform() const override { return MqttPlatform::Baidu; }

    // The help text of "Shadow Name" (`key` false) or "Shadow Key" (true).
    static wxString HelpText(bool key);

protected:
    Layout DialogLayout() const override;
    bool UpdateStep() override;
    void CreateControls() override;
};
// Derives the client id, user name, password, host, port and topics from the
// shadow name and key.
bool baidu_token_Updata(dlg_mqtt_broker_baidu* dialog);

class dlg_mqtt_broker_tencent : public MqttCloudDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_tencent);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_DEVICE_KEY = 10001, ID_DEVICE_NAME = 10125, ID_PRODUCT_ID = 10126, ID_SERVER_URL = 10127, ID_PORT = 10128,
        ID_SSL = 10129, ID_CLIENT_ID = 10146, ID_AUTH = 10147, ID_USER = 10148, ID_CLIENT_CERT = 10151,
        ID_LOAD_CERT = 10152, ID_CLIENT_KEY = 10153, ID_LOAD_KEY = 10154, ID_PASSWORD = 10155, ID_KEEP_ALIVE = 10156,
        ID_UPDATE = 10157, ID_PUBLISH_TOPIC = 10158, ID_PUBLISH_INTERVAL = 10159, ID_COMMAND_TOPIC = 10160,
        ID_RESPONSE_DELAY = 10161, ID_RESPONSE_TOPIC = 10162
    };
    dlg_mqtt_broker_tencent() = default;
    dlg_mqtt_broker_tencent(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = kStyle);
    int Platform() const override { return MqttPlatform::Tencent; }

protected:
    Layout DialogLayout() const override;
    bool UpdateStep() override;
};
// Signs the account values and fills the client id, user name, password, host
// and topics.
bool tencent_token_Updata(dlg_mqtt_broker_tencent* dialog);

// The two OneNET dialogs share their controls and ids.
class MqttOnenetDialog : public MqttCloudDialog
{
    wxDECLARE_ABSTRACT_CLASS(MqttOnenetDialog);

public:
    enum {
        ID_PRODUCT_ID = 10164, ID_DEVICE_ID = 10170, ID_CLIENT_ID = 10174, ID_AUTH = 10175, ID_USER = 10176,
        ID_PASSWORD = 10177, ID_KEEP_ALIVE = 10178, ID_UPDATE = 10179, ID_PUBLISH_TOPIC = 10180,
        ID_PUBLISH_INTERVAL = 10181, ID_COMMAND_TOPIC = 10182, ID_RESPONSE_DELAY = 10183, ID_RESPONSE_TOPIC = 10184,
        ID_DEVICE_KEY = 10185, ID_SERVER_URL = 10189, ID_PORT = 10190, ID_SSL = 10191
    };
    int LogoKind() const override { return 5; }

protected:
    static Layout OnenetLayout(const char* boxTitle, const char* deviceLabel, const char* keyLabel);
};

class dlg_mqtt_broker_onenet : public MqttOnenetDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_onenet);
    wxDECLARE_EVENT_TABLE();

public:
    dlg_mqtt_broker_onenet() = default;
    dlg_mqtt_broker_onenet(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = kStyle);
    int Platform() const override { return MqttPlatform::Onenet; }
    // Client id, user name and password from the account fields as typed, the
    // platform's host and port 6002.
    bool onenet_Updata() { return RunUpdate(); }

protected:
    Layout DialogLayout() const override;
    bool UpdateStep() override { return onenet_Updata(); }
};

class dlg_mqtt_broker_onenet_mqtts : public MqttOnenetDialog
{
    wxDECLARE_DYNAMIC_CLASS(dlg_mqtt_broker_onenet_mqtts);
    wxDECLARE_EVENT_TABLE();

public:
    dlg_mqtt_broker_onenet_mqtts() = default;
    dlg_mqtt_broker_onenet_mqtts(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                 long style = kStyle);
    int Platform() const override { return MqttPlatform::OnenetMqtts; }
    // The access token as password, the MQTTS address and the port of the TLS box.
    bool onenet_token_Updata() { return RunUpdate(); }

protected:
    Layout DialogLayout() const override;
    bool UpdateStep() override { return onenet_token_Updata(); }
};
