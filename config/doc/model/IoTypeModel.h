// The I/O module type model that the base I/O reader of a device model fills:
// sensor types, analogue input channels and NTC tables, analogue output value
// formats, digital input and output cards, and the questions the category
// pages ask of it. The I/O module configuration installs its own model; until
// it does, a recording stand-in answers (IoTypeModelStandIn.h).
//
// 8-bit texts are CP936 bytes; the NTC and card texts come as wide text.
#pragma once

#include <cstdint>
#include <string>
#include <wx/string.h>

// Room of the model's tables.
constexpr int IoAi_ChannelRoom = 129;
constexpr int IoAi_NtcRoom = 2;
constexpr int IoDi_CardRoom = 32;
constexpr int IoDo_CardRoom = 32;

class IIoTypeModel
{
public:
    virtual ~IIoTypeModel() = default;

    // Sensor types: empties the table and sets its end entry "Unkonw_Type".
    virtual void STypeInit() = 0;
    // Empties the analogue input type and sub-type lists.
    virtual void AIChns_init() = 0;
    virtual void STypeAdd(const std::string& text) = 0;
    virtual void STypeSubAdd(const std::string& text) = 0;
    virtual void AIChns_AddTypeSubInfo(const std::string& text, const std::string& keyName) = 0;
    virtual void AIChns_AddTypeInfo(const std::string& text, const std::string& keyName) = 0;

    // Analogue inputs: 0 when the channel text was accepted.
    virtual int DamAi_ChannelParse(int channel, const std::string& text) = 0;
    virtual void DamAi_ChannelCountSet(uint32_t count) = 0;
    virtual void DamAi_NtcCountSet(uint32_t count) = 0;
    // 0 when accepted; non-zero for a table above 1 or a malformed text.
    virtual int DamAi_NtcDataParse(int table, const wxString& text) = 0;
    virtual void DamAi_ChannelsBuild() = 0;
    // The default analogue-input and NTC blocks into the parameter image.
    virtual void DamAi_DefaultParamWrite() = 0;

    // Analogue outputs.
    virtual void DamAo_DacFormatClear() = 0;
    virtual void DamAo_DacFormatAdd(int code, const std::string& name, double lowest, double highest,
                                    const std::string& unit) = 0;
    // Builds the output channel table from the analogue-output description.
    virtual void DamAo_ChannelsBuild() = 0;

    // Digital cards: -2 for an empty text, 0 otherwise.
    virtual int DamDi_CardParse(int card, const wxString& text) = 0;
    virtual void DamDi_CardCountSet(uint32_t count) = 0;
    virtual void DamDi_ChannelsBuild() = 0;
    virtual int DamDo_CardParse(int card, const wxString& text) = 0;
    virtual void DamDo_CardCountSet(uint32_t count) = 0;
    virtual void DamDo_ChannelsBuild() = 0;

    // Questions of the category pages.
    virtual bool DamAi_IsChannelFree(int channel) = 0;
    virtual bool DamAo_IsChannelFree(int channel) = 0;
    virtual bool DamDi_IsCardFree(int card) = 0;
    virtual bool DamDo_IsCardFree(int card) = 0;
    // The counts the category pages read.
    virtual uint32_t DamAi_ChannelCount() = 0;
    virtual uint32_t DamAo_ChannelCount() = 0;
    virtual uint32_t DamDi_CardCount() = 0;
    virtual uint32_t DamDo_CardCount() = 0;
};

// The installed model; the stand-in until one is installed.
IIoTypeModel& IoTypeModel();
// Installed with InstallIoTypeModel (config/InstallPoints.h).
