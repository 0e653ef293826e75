// The cloud platforms' endpoints that the broker dialogs fill in (host names,
// host suffixes and server addresses). They are settings: the file
// "CloudEndpoints.ini" in the program's data folder (shipped with empty
// values) and the same file in the per-user data folder, whose keys override
// the shipped ones.
#pragma once

#include <wx/string.h>

enum class MqttEndpoint {
    AliyunServiceLabel, // between the product key and the region id
    AliyunDomain,       // after the region id
    BaiduHostSuffix,    // after the endpoint name
    OnenetMqttHost,     // the plain MQTT access host
    OnenetMqttsAddress, // the MQTTS access address
    TencentHostSuffix   // after the product id
};

constexpr const char* MqttEndpoints_FileName = "CloudEndpoints.ini";

// The setting's name as the file writes it ("aliyun/ServiceLabel").
wxString MqttEndpoint_Name(MqttEndpoint which);
// Its value, blanks trimmed; empty when neither file sets it.
wxString MqttEndpoint_Value(MqttEndpoint which);
// The warning an update step logs for an empty setting.
wxString MqttEndpoint_EmptyWarning(MqttEndpoint which);
