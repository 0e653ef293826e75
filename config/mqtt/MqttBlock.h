// The MQTT settings of a TCP channel: the broker record of each platform, the
// publish commands, and the packed MQTT block that carries them in the
// channel's command block of the parameter image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>
#include <wx/vector.h>

// Platform indexes of the broker records.
namespace MqttPlatform {
enum : int { Std = 0, Aliyun = 1, Baidu = 2, Tencent = 3, OnenetMqtts = 4, Onenet = 5, Count = 6 };
}

// One broker or cloud platform. Texts are NUL-terminated CP936; a zeroed
// record is "not configured".
struct _MqttBrokerStd {
    uint32_t Platform;
    char ClientId[128];
    char UserName[128];
    char Password[256];
    char ServerUrl[128];
    uint16_t Port;
    uint16_t KeepAlive;
    uint8_t AuthEnable;
    uint8_t UrlIsIpv4;
    char PublishTopic[128];
    char CommandTopic[128];
    char ResponseTopic[128];
    uint16_t PublishInterval;
    uint16_t ResponseDelay;
    char ProductId[192];
    char DeviceName[64];
    char DeviceKey[512];
    char RegionId[128];
    uint8_t SslTls;
};

// One publish command; the command vector owns its objects.
struct _MqttCmdStd {
    uint16_t PollTime = 10;
    wxString Tags; // names joined by "," without spaces
    wxString Text2;
};
using MqttCmdVector = wxVector<_MqttCmdStd*>;

void MqttCmd_Remove(MqttCmdVector& commands, size_t index);
void MqttCmd_Clear(MqttCmdVector& commands);

// Container of the block: channel byte, kind, 16-bit size, then the block.
constexpr size_t MqttContainer_HeadBytes = 4;
constexpr size_t MqttBlock_MaxBytes = 8192;
constexpr size_t MqttContainer_Bytes = MqttContainer_HeadBytes + MqttBlock_MaxBytes;
constexpr size_t MqttBlock_HeadBytes = 32;
constexpr uint8_t MqttContainer_Kind = 1;
constexpr uint8_t MqttContainer_Packed = 0x80;
constexpr size_t MqttCmd_MaxNames = 255;
constexpr size_t MqttPassword_MaxBytes = 254;

// The packed MQTT settings of a channel, the MQTT block: the 32-byte head and
// the five sections after it, built in a buffer of the block's largest size.
struct MqttSettingsRec {
    uint8_t bytes[MqttBlock_MaxBytes];
};

// The working view over one block while it is written or read. `size` is the
// number of bytes of `block` that may be touched.
struct _MqttBlockView {
    uint8_t* block = nullptr;
    size_t size = 0;
    size_t pos = 0;
    uint8_t* head = nullptr;
    size_t section[5] = {};
};

// 32 plus the five section lengths of the head.
uint32_t MqttBroker_BlockSize(const _MqttBlockView& view);
// "mqtt" into the head and section 5 at its start; false with the reason when a
// command holds more than 255 names or the records run past the view.
bool MqttCmd_Pack(_MqttBlockView& view, const MqttCmdVector& commands, wxString* why = nullptr);
// Empties the vector and appends one command per record of section 5; a record
// whose names run past the section ends the reading.
void MqttCmd_Unpack(const _MqttBlockView& view, MqttCmdVector& commands);

// The container of one channel's MQTT block (8,196 bytes) from record
// `records[platform]` and the commands. False with the reason (and `container`
// untouched) for a host that is neither an IPv4 address nor a host name, a
// record text without its terminator, a password past 254 bytes, a command of
// more than 255 names or a block past 8,192 bytes.
bool MqttBlock_Encode(uint8_t* container, int channelNumber, int platform, const _MqttBrokerStd* records,
                      const MqttCmdVector& commands, wxString* why = nullptr);

// What a read tells the page.
enum class MqttLoad {
    Nothing, // the read failed or was short: leave the list as it is
    Refill,  // no usable MQTT block: records and commands kept, refill the list
    Loaded   // record `platform` refilled (and the commands when the block had some)
};
// Reads a container of `length` bytes. On Loaded `platform` is the stored one;
// `cut`, when given, tells whether a stored text was cut to its field.
MqttLoad MqttBlock_Decode(const uint8_t* container, size_t length, _MqttBrokerStd* records, int& platform,
                          MqttCmdVector& commands, bool* cut = nullptr);

// The same through the block entry of a parameter image, on the command block of
// `slot` (0..15). Nothing is written when the encoding fails.
bool MqttBlock_Write(uint8_t* image, int slot, int channelNumber, int platform, const _MqttBrokerStd* records,
                     const MqttCmdVector& commands, wxString* why = nullptr);
MqttLoad MqttBlock_Read(uint8_t* image, int slot, _MqttBrokerStd* records, int& platform, MqttCmdVector& commands);
