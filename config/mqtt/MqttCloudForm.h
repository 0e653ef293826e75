// The rules of the cloud broker dialogs without windows: each platform's
// defaults, what its dialog shows of a record, when "Updata" and "OK" may be
// pressed, the update step that derives the sign-in texts, the host, the port
// and the topics, and the record that "OK" stores.
#pragma once

#include <vector>
#include <wx/string.h>

#include "config/mqtt/MqttBlock.h"

// The texts and values of a cloud dialog's controls. Baidu's "Shadow Name" and
// "Shadow Key" are deviceName and deviceKey; regionId is Alibaba Cloud's only.
struct MqttCloudForm {
    wxString productId, deviceName, deviceKey, regionId;
    wxString serverUrl, port, clientId, userName, password;
    wxString publishTopic, commandTopic, responseTopic;
    bool ssl = false;
    int keepAlive = 0, publishInterval = 0, responseDelay = 0;
};

// The labels of a platform's account fields ("" where it has none).
struct MqttCloudLabels {
    const char* productId;
    const char* deviceName;
    const char* deviceKey;
    const char* regionId;
};
MqttCloudLabels MqttCloud_Labels(int platform);

// True for the five cloud platforms (1 to 5).
bool MqttCloud_IsCloud(int platform);

// The platform's defaults, each only where the record holds zero or an empty
// text; AuthEnable 1. OneNET's default host is taken from the settings (none
// while the setting is empty).
void MqttCloud_Defaults(int platform, _MqttBrokerStd& record);
// What the dialog shows of a record (after its defaults).
MqttCloudForm MqttCloud_FormOf(int platform, const _MqttBrokerStd& record);
// The account fields the update step needs are all non-empty.
bool MqttCloud_HasIdentity(int platform, const MqttCloudForm& form);
// Every field the platform stores non-empty (Baidu's response topic may be
// empty). Blanks count as characters.
bool MqttCloud_CanAccept(int platform, const MqttCloudForm& form);
// The update step: false with the lines to log (the platform's warning first)
// and the form untouched when the identity is incomplete, an account text has
// no CP936 form, the signing fails or an endpoint setting is empty.
bool MqttCloud_Update(int platform, MqttCloudForm& form, std::vector<wxString>* warnings);
// The record rebuilt from the form: every byte zero first, AuthEnable 1, the
// platform's account fields and SslTls. False with the reason naming the field
// (the record untouched) when a text has no CP936 form or does not fit.
bool MqttCloud_Store(int platform, _MqttBrokerStd& record, const MqttCloudForm& form, wxString* why);
