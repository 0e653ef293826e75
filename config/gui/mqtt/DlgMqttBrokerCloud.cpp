/*
 * Describes the broker dialogs of several MQTT cloud services as data over one common base. Each
 * class returns a Layout of rows and cells from DialogLayout, tying its own control ids and labels
 * to the shared field names such as DeviceName and DeviceKey, and AddConnectionRows completes it
 * with the rows common to them. Event tables send each dialog's ids to the same base handlers. The
 * two OneNet dialogs go one step further and share a single layout that differs in its labels.
 */
#include "config/gui/mqtt/DlgMqttBrokerCloud.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "config/mqtt/MqttEndpoints.h"

// Each dialog binds its own ids to the common handlers.
#define MQTT_CLOUD_BINDINGS(cls)                                   \
    EVT_BUTTON(cls::ID_UPDATE, MqttCloudDialog::OnUpdateClick)     \
    EVT_UPDATE_UI(cls::ID_UPDATE, MqttCloudDialog::OnUpdateIdentity) \
    EVT_CHECKBOX(cls::ID_SSL, MqttCloudDialog::OnSslClick)

// Create is called in the body of each class's own constructor, where virtual calls already reach
// that class's overrides. From a base constructor they would resolve to the base's versions. A
// class built by its default constructor still needs its Create call.
#define MQTT_CLOUD_CONSTRUCTOR(cls)                                                                   \
    cls::cls(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,           \
             const wxSize& size, long style)                                                          \
    {                                                                                                 \
        Create(parent, id, caption, pos, size, style);                                                \
    }

wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_aliyun, MqttCloudDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_baidu, MqttCloudDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_tencent, MqttCloudDialog);
// Registered as abstract: it takes part in wxWidgets' run-time type information, but cannot be
// created by name. It only carries what the two OneNet dialogs share.
wxIMPLEMENT_ABSTRACT_CLASS(MqttOnenetDialog, MqttCloudDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_onenet, MqttOnenetDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlg_mqtt_broker_onenet_mqtts, MqttOnenetDialog);

wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_aliyun, MqttCloudDialog)
    MQTT_CLOUD_BINDINGS(dlg_mqtt_broker_aliyun)
wxEND_EVENT_TABLE()
wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_baidu, MqttCloudDialog)
    MQTT_CLOUD_BINDINGS(dlg_mqtt_broker_baidu)
wxEND_EVENT_TABLE()
// The two "Load From File" buttons have no action.
wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_tencent, MqttCloudDialog)
    MQTT_CLOUD_BINDINGS(dlg_mqtt_broker_tencent)
wxEND_EVENT_TABLE()
wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_onenet, MqttOnenetDialog)
    MQTT_CLOUD_BINDINGS(dlg_mqtt_broker_onenet)
wxEND_EVENT_TABLE()
wxBEGIN_EVENT_TABLE(dlg_mqtt_broker_onenet_mqtts, MqttOnenetDialog)
    MQTT_CLOUD_BINDINGS(dlg_mqtt_broker_onenet_mqtts)
wxEND_EVENT_TABLE()

MQTT_CLOUD_CONSTRUCTOR(dlg_mqtt_broker_aliyun)
MQTT_CLOUD_CONSTRUCTOR(dlg_mqtt_broker_baidu)
MQTT_CLOUD_CONSTRUCTOR(dlg_mqtt_broker_tencent)
MQTT_CLOUD_CONSTRUCTOR(dlg_mqtt_broker_onenet)
MQTT_CLOUD_CONSTRUCTOR(dlg_mqtt_broker_onenet_mqtts)

#undef MQTT_CLOUD_BINDINGS
#undef MQTT_CLOUD_CONSTRUCTOR

bool aliyun_token_Updata(dlg_mqtt_broker_aliyun* dialog)
{
    // Called from this dialog's UpdateStep, so RunUpdate must not call UpdateStep in turn, or the
    // two would recurse without end. The same holds for the two functions below.
    return dialog->RunUpdate();
}

bool baidu_token_Updata(dlg_mqtt_broker_baidu* dialog)
{
    return dialog->RunUpdate();
}

bool tencent_token_Updata(dlg_mqtt_broker_tencent* dialog)
{
    return dialog->RunUpdate();
}

bool dlg_mqtt_broker_aliyun::UpdateStep()
{
    return aliyun_token_Updata(this);
}

bool dlg_mqtt_broker_baidu::UpdateStep()
{
    return baidu_token_Updata(this);
}

bool dlg_mqtt_broker_tencent::UpdateStep()
{
    return tencent_token_Updata(this);
}

// Maps this service's terms to the shared fields: ProductKey is held as ProductId and DeviceSecret
// as DeviceKey. It has a RegionId cell that the other layouts lack, and its server address is
// read-only, while theirs can be edited.
MqttCloudDialog::Layout dlg_mqtt_broker_aliyun::DialogLayout() const
{
    // The labels are only marked by wxTRANSLATE, so the layout carries the untranslated texts.
    Layout l{wxTRANSLATE("iot.aliyun MQTT broker and Topic"),
             {{7,
               {{TextCell, ProductId, wxTRANSLATE("ProductKey"), ID_PRODUCT_KEY, 0, 0},
                {TextCell, DeviceName, wxTRANSLATE("Device Name"), ID_DEVICE_NAME, 150, 0},
                {TextCell, DeviceKey, wxTRANSLATE("DeviceSecret"), ID_DEVICE_SECRET, 300, Secret},
                {UpdateButton, 0, wxTRANSLATE("Updata"), ID_UPDATE, 0, 0}}},
              {7,
               {{TextCell, RegionId, wxTRANSLATE("RegionId"), ID_REGION, 100, 0},
                {TextCell, ServerUrl, wxTRANSLATE("Server Url"), ID_SERVER_URL, 350, ReadOnly},
                {TextCell, Port, wxTRANSLATE("port"), ID_PORT, 0, 0},
                {SslBox, 0, wxTRANSLATE("SSL/TLS"), ID_SSL, 0, 0}}}}};
    // The ids go in by position, from client id to response topic. Two of them swapped would still
    // compile but tie a control to the wrong id, so keep the order the same in all the layouts.
    AddConnectionRows(l, {ID_CLIENT_ID, ID_KEEP_ALIVE, ID_AUTH, ID_USER, ID_PASSWORD, ID_PUBLISH_TOPIC,
                          ID_PUBLISH_INTERVAL, ID_COMMAND_TOPIC, ID_RESPONSE_DELAY, ID_RESPONSE_TOPIC, 500, 0, 600,
                          600, 0});
    return l;
}

MqttCloudDialog::Layout dlg_mqtt_broker_baidu::DialogLayout() const
{
    // There is no product cell here: the shadow name takes the DeviceName field and the shadow key
    // the DeviceKey field. Code that reads ProductId cannot count on a control for it in this
    // dialog.
    Layout l{wxTRANSLATE("iiot.baidu MQTT broker and Topic"),
             {{9,
               {{TextCell, DeviceName, wxTRANSLATE("Shadow Name"), ID_SHADOW_NAME, 240, 0},
                {TextCell, DeviceKey, wxTRANSLATE("Shadow Key"), ID_SHADOW_KEY, 300, Secret},
                {UpdateButton, 0, wxTRANSLATE("Updata"), ID_UPDATE, 0, 0}}},
              {5,
               {{TextCell, ServerUrl, wxTRANSLATE("Server Url"), ID_SERVER_URL, 320, 0},
                {TextCell, Port, wxTRANSLATE("port"), ID_PORT, 0, 0},
                {SslBox, 0, wxTRANSLATE("SSL/TLS"), ID_SSL, 0, 0}}}}};
    AddConnectionRows(l, {ID_CLIENT_ID, ID_KEEP_ALIVE, ID_AUTH, ID_USER, ID_PASSWORD, ID_PUBLISH_TOPIC,
                          ID_PUBLISH_INTERVAL, ID_COMMAND_TOPIC, ID_RESPONSE_DELAY, ID_RESPONSE_TOPIC, 400, 0, 400,
                          120, 0});
    return l;
}

void dlg_mqtt_broker_baidu::CreateControls()
{
    // The base builds the controls from the layout first; before that, Text has no control to give
    // the tooltips to.
    MqttCloudDialog::CreateControls();
    Text(DeviceName)->SetToolTip(HelpText(false));
    Text(DeviceKey)->SetToolTip(HelpText(true));
}

// Builds the tooltip for the name field, or for the key field when `key` is true. Only the first
// line depends on it; the addresses, name and key that follow are the same in both.
wxString dlg_mqtt_broker_baidu::HelpText(bool key)
{
    // Our own example account; the host suffix is the setting's value.
    const wxString endpoint = "myendpoint", thing = "mything", exampleKey = "k3y8ex4mple5o6q7";
    // Read when the tooltips are made, so a setting changed later shows only in a newly built
    // dialog.
    wxString suffix = MqttEndpoint_Value(MqttEndpoint::BaiduHostSuffix);
    // Without a value, the setting's name in angle brackets takes its place, so the addresses keep
    // their form and show which setting is missing.
    if (suffix.empty())
        suffix = "<" + MqttEndpoint_Name(MqttEndpoint::BaiduHostSuffix) + ">";
    // The account joins endpoint and thing with a slash, giving "myendpoint/mything"; the host
    // puts the endpoint before the suffix with a dot.
    const wxString account = endpoint + "/" + thing, host = endpoint + "." + suffix;
    wxString text;
    text << (key ? _("example: Select key: ") + exampleKey : _("example: Select name: ") + account) << "\n";
    text << endpoint << "-" << thing << "-key\n";
    text << _("TCP Address: tcp://") << host << ":1883\n";
    text << _("SSL Address: ssl://") << host << ":1884\n";
    text << _("WSS Address: wss://") << host << ":443\n";
    text << _("name: ") << account << "\n";
    text << _("key: ") << exampleKey << "\n";
    return text;
}

MqttCloudDialog::Layout dlg_mqtt_broker_tencent::DialogLayout() const
{
    // A third row adds the client certificate and its key, fields the other dialogs do not have.
    // Both keys are flagged Secret, the certificate is not.
    Layout l{wxTRANSLATE("iot.tencent MQTT broker and Topic"),
             {{0,
               {{TextCell, ProductId, wxTRANSLATE("ProductId"), ID_PRODUCT_ID, 100, 0},
                {TextCell, DeviceName, wxTRANSLATE("Device Name"), ID_DEVICE_NAME, 200, 0},
                {TextCell, DeviceKey, wxTRANSLATE("Device Key"), ID_DEVICE_KEY, 200, Secret},
                {UpdateButton, 0, wxTRANSLATE("Updata"), ID_UPDATE, 0, 0}}},
              {0,
               {{TextCell, ServerUrl, wxTRANSLATE("Server Url"), ID_SERVER_URL, 320, 0},
                {TextCell, Port, wxTRANSLATE("port"), ID_PORT, 0, 0},
                {SslBox, 0, wxTRANSLATE("SSL/TLS"), ID_SSL, 0, 0}}},
              {3,
               {{TextCell, ClientCert, wxTRANSLATE("Client Cert"), ID_CLIENT_CERT, 600, 0},
                {PlainButton, 0, wxTRANSLATE("Load From File"), ID_LOAD_CERT, 0, 0},
                {TextCell, ClientKey, wxTRANSLATE("Client Ky"), ID_CLIENT_KEY, 600, Secret},
                {PlainButton, 0, wxTRANSLATE("Load From File"), ID_LOAD_KEY, 0, 0}}}}};
    // The last argument is Grow here, where the other layouts pass 0.
    AddConnectionRows(l, {ID_CLIENT_ID, ID_KEEP_ALIVE, ID_AUTH, ID_USER, ID_PASSWORD, ID_PUBLISH_TOPIC,
                          ID_PUBLISH_INTERVAL, ID_COMMAND_TOPIC, ID_RESPONSE_DELAY, ID_RESPONSE_TOPIC, 350, 80, 550,
                          0, Grow});
    return l;
}

// Both OneNet dialogs get their rows from here, so a change reaches both. The title and labels
// arrive as parameters and must already be marked with wxTRANSLATE by the caller, since text
// extraction finds literals, not variables.
MqttCloudDialog::Layout MqttOnenetDialog::OnenetLayout(const char* boxTitle, const char* deviceLabel,
                                                       const char* keyLabel)
{
    Layout l{boxTitle,
             {{9,
               {{TextCell, ProductId, wxTRANSLATE("ProductId"), ID_PRODUCT_ID, 110, 0},
                {TextCell, DeviceName, deviceLabel, ID_DEVICE_ID, 180, 0},
                {TextCell, DeviceKey, keyLabel, ID_DEVICE_KEY, 320, Secret},
                {UpdateButton, 0, wxTRANSLATE("Updata"), ID_UPDATE, 0, 0}}},
              {9,
               {{TextCell, ServerUrl, wxTRANSLATE("Server Url"), ID_SERVER_URL, 320, 0},
                {TextCell, Port, wxTRANSLATE("port"), ID_PORT, 0, 0},
                {SslBox, 0, wxTRANSLATE("SSL/TLS"), ID_SSL, 0, 0}}}}};
    AddConnectionRows(l, {ID_CLIENT_ID, ID_KEEP_ALIVE, ID_AUTH, ID_USER, ID_PASSWORD, ID_PUBLISH_TOPIC,
                          ID_PUBLISH_INTERVAL, ID_COMMAND_TOPIC, ID_RESPONSE_DELAY, ID_RESPONSE_TOPIC, 300, 80, 500,
                          120, 0});
    return l;
}

MqttCloudDialog::Layout dlg_mqtt_broker_onenet::DialogLayout() const
{
    // This variant labels the device cell "DeviceId", the MQTTS one "Device Name". Both fill the
    // same DeviceName field through ID_DEVICE_ID, so code reading the field need not tell them
    // apart.
    return OnenetLayout(wxTRANSLATE("iot.OneNet broker and Topic"), wxTRANSLATE("DeviceId"),
                        wxTRANSLATE("Device Key/Api Key"));
}

MqttCloudDialog::Layout dlg_mqtt_broker_onenet_mqtts::DialogLayout() const
{
    // Differs from the plain variant only in the title and the two labels; ids, fields and
    // connection rows are identical.
    return OnenetLayout(wxTRANSLATE("iot.OneNet(MQTTS) broker and Topic"), wxTRANSLATE("Device Name"),
                        wxTRANSLATE("Device Key"));
}
