// Broker records the MQTT settings tests of the channel pages build on.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "config/mqtt/MqttBlock.h"

namespace mqttcase {

// A record text, cut to its field with room for the NUL.
template <size_t N>
void Set(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The standard broker at 10.20.30.40:1883 whose record is 81 bytes long.
inline void StandardBroker(_MqttBrokerStd& r)
{
    Set(r.ServerUrl, "10.20.30.40");
    r.Port = 1883;
    r.KeepAlive = 60;
    r.AuthEnable = 1;
    Set(r.ClientId, "c1");
    Set(r.UserName, "u");
    Set(r.Password, "p");
    Set(r.PublishTopic, "a/b");
    Set(r.CommandTopic, "c");
    Set(r.ResponseTopic, "d");
    r.PublishInterval = 5;
    r.ResponseDelay = 10;
}

// One standard-broker record per platform, all bytes zero.
struct BrokerRecords {
    _MqttBrokerStd r[MqttPlatform::Count] = {};
};

} // namespace mqttcase
