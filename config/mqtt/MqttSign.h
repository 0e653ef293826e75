// The MQTT sign-in texts of the cloud IoT platforms (client id, user name,
// password or token) from a device's account values. Pure functions over
// caller-owned buffers; 0 on success, -1 on failure.
#pragma once

#include <cstdint>

// Output buffer sizes.
constexpr int MqttSign_AliyunClientIdBytes = 150;
constexpr int MqttSign_UserNameBytes = 64;
constexpr int MqttSign_PasswordBytes = 65;
constexpr int MqttSign_EndpointBytes = 64;
constexpr int MqttSign_OnenetIdBytes = 64;
constexpr int MqttSign_TokenBytes = 256;
constexpr int MqttSign_TencentClientIdBytes = 80;
constexpr int MqttSign_TencentPasswordBytes = 80;

// The current time of the program's clock (support/time/Clock.h) in seconds, cut
// to 32 bits.
uint32_t MqttSign_Now();

// Two upper-case hex digits per byte, no terminator.
void MqttSign_HexUpper(const unsigned char* bytes, uint16_t count, char* text);
// The form-urlencoded bytes of `text`: the count written (no terminator), 0 for
// an empty text, -1 for a negative length or size, -2 when it does not fit.
int MqttSign_UrlEncode(const char* text, int length, char* out, int size);
// Five characters of [a-zA-Z0-9] and a terminator, drawn from a generator of its
// own seeded with the current second (two calls in one second agree). The
// process-wide C generator is not touched.
void MqttSign_RandConnId(char* out);
// The same from a given seed.
void MqttSign_ConnIdOfSeed(uint32_t seed, char* out);
// MqttSign_RandConnId answers the id of the source installed with
// InstallMqttConnIdSource (config/InstallPoints.h) when there is one.

int MqttSign_aliyun(const char* productKey, const char* deviceName, const char* deviceSecret, char* clientId,
                    char* userName, char* password, int tls);
int MqttSign_baidu(const char* userText, const char* key, char* clientId, char* userName, char* password,
                   char* endpoint);
int MqttSign_onenet(const char* productId, const char* deviceName, const char* accessKey, char* clientId,
                    char* userName, char* token);
int MqttSign_tencent(const char* productId, const char* deviceName, const char* devicePsk, char* clientId,
                     char* userName, char* password);
