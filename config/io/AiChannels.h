// The analogue input channel model: the channel type lists ("stype%d",
// "type%d"), the channel descriptors ("AICh%d"), the working channel records,
// the user NTC tables, and the conversion of a raw reading into engineering
// and per-cent values. Process-wide, rebuilt at every device-model load on the
// GUI thread; the debug thread converts readings (see DamAiData_convert).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "config/io/SensorTypes.h"

constexpr int AiList_Room = 16;     // sub-infos, type-infos, pairs per type-info
constexpr int AiList_KeyBytes = 64;
constexpr int DamAi_ChannelRoom = 129; // channels 0 to 128
constexpr int DamAi_NtcRoom = 2;
constexpr int DamAi_NtcSegmentRoom = 3;
constexpr int DamAi_LabelBytes = 32;
constexpr int32_t DamAi_DefaultAdcBits = -16;
constexpr uint16_t DamAi_AreaTag = 0x4941; // "AI"

// Result codes of the list and channel parsers.
enum : int32_t {
    AiList_Ok = 0,
    AiList_Full = -1,
    AiList_BadText = -2,
    AiList_UnknownSubKey = -3, // or no usable pair
};
enum : int32_t {
    DamAi_Ok = 0,
    DamAi_BadAtParts = -1,
    DamAi_BadAmpParts = -2,
    DamAi_UnknownList = -3,
    DamAi_BadChannel = -4, // channel number outside 0 to 128
};
enum : int32_t {
    DamAiNtc_Ok = 0,
    DamAiNtc_BadIndex = -1,
    DamAiNtc_BadParts = -2,
    DamAiNtc_BadCount = -3,
    DamAiNtc_SegmentCount = -4,
    DamAiNtc_BadSegment = -5,
};

// Value formats the module reports.
enum : int32_t { DamAiFormat_Adc = 0, DamAiFormat_Engineering = 1, DamAiFormat_PerCent = 2 };

struct AiTypeSubInfo {
    char key[AiList_KeyBytes];
    char def[AiList_KeyBytes];
    wxArrayString names; // translated, in text order
};

struct AiTypeInfo {
    char key[AiList_KeyBytes];
    AiTypeSubInfo* subInfo[AiList_Room];
    char defType[AiList_KeyBytes];
    char defSub[AiList_KeyBytes];
    wxArrayString typeNames; // translated, in text order
    int32_t positions[AiList_Room];

    // The sub-info linked to a type name of this list, or null.
    AiTypeSubInfo* FindSubInfo(const wxString& typeName) const;
};

class AIChnsLists
{
public:
    int32_t subCount = 0;
    int32_t typeCount = 0;
    AiTypeSubInfo sub[AiList_Room];
    AiTypeInfo type[AiList_Room];

    void init();
    // name,name,...[@default] (CP936) under `key`.
    int32_t AddTypeSubInfo(const std::string& text, const std::string& key);
    // typeName,subKey;...[@defaultType[,defaultSub]] (CP936) under `key`.
    int32_t AddTypeInfo(const std::string& text, const std::string& key);
    AiTypeSubInfo* FindTypeSubInfo(const std::string& key);
    AiTypeInfo* FindTypeInfo(const std::string& key);
};

AIChnsLists& AIChns();
inline int32_t dam_AIChns_AddTypeSubInfo(const std::string& text, const std::string& key)
{
    return AIChns().AddTypeSubInfo(text, key);
}
inline int32_t dam_AIChns_AddTypeInfo(const std::string& text, const std::string& key)
{
    return AIChns().AddTypeInfo(text, key);
}

struct AiChDesc {
    int32_t adcBits = DamAi_DefaultAdcBits;
    char typeName[SType_NameBytes] = {};
    char subName[SType_NameBytes] = {};
    AiTypeInfo* typeInfo = nullptr; // null: the channel's text was refused or absent
};

// The readings of one channel, published together.
struct DamAiReadings {
    int32_t raw = 0;
    int32_t asRead = 0;
    int32_t adc = 0;
    double engineering = 0;
    double perCent = 0;
    bool convertible = true; // false: the range cannot convert (shown as "--")
};

class DamAiTypeEditor;
class DamAiRangeEditor;

struct DamAiChannel {
    uint8_t used = 0;
    STypeItem* range = nullptr;
    DamAiTypeEditor* typeEditor = nullptr;
    DamAiRangeEditor* rangeEditor = nullptr;
    int32_t valueFormat = DamAiFormat_Adc;
    int32_t typeCode = 0;
    int32_t subCode = 0;
    uint8_t disabled = 0;
    double customValue = 100.0;
    double offsetMv = 0.0;
    int32_t adcBits = DamAi_DefaultAdcBits;
    char label[DamAi_LabelBytes] = {};
    uint32_t address = 0;
    uint16_t area = 0;

    // The readings as last converted (a consistent copy).
    DamAiReadings Readings() const;
    // Back to zero readings (monitoring stopped).
    void ClearReadings();
    // The range item of the type and sub-type codes (under DamAi_ConversionLock).
    void UpdateRange();
    wxString Label() const;

private:
    friend void DamAiData_convert(DamAiChannel& ch, int32_t rawWord);
    mutable std::mutex readingsLock_;
    DamAiReadings readings_;
};

struct NtcTable {
    uint32_t segments = 0;
    float values[DamAi_NtcSegmentRoom][4] = {};
};

struct DamAiModelRec {
    int32_t channelCount = 0;
    int32_t ntcCount = 0;
    DamAiChannel channels[DamAi_ChannelRoom];
    NtcTable ntc[DamAi_NtcRoom];
};

DamAiModelRec& DamAiModel();
AiChDesc& DamAi_Desc(int ch); // ch clamped to 0..128

// Clears every descriptor (start of a load).
void DamAi_DescClearAll();
// typeKey[&adcBits][@typeName,subName] (CP936).
int32_t DamAi_ChannelParse(int ch, const std::string& text);
void DamAi_ChannelCountSet(int n);
void DamAi_NtcCountSet(int n);
// count@comment@a,b,c,d|a,b,c,d|...
int32_t DamAi_NtcDataParse(int index, const wxString& text);
void DamAi_ChannelsBuild();

bool DamAi_IsChannelFree(int ch);
wxString DamAi_ChannelTypeName(int ch);
int32_t DamAi_ChannelTypeCode(int ch);
AiTypeSubInfo* DamAi_ChannelSubInfo(int ch, int32_t type);
int32_t DamAi_ChannelSubCode(int ch, int32_t type);
bool DamAi_ChannelSubOffered(int ch, int32_t type, const wxString& name);
// Choice lists of the grid editors: the channel's type names; the range names
// it offers under a type (`offered` false when it offers none).
wxArrayString DamAi_TypeChoices(int ch);
wxArrayString DamAi_RangeChoices(int ch, int32_t type, bool* offered = nullptr);

// Converts a raw word of the channel with its range, value format and ADC bits
// and publishes the readings; safe to call from the debug thread.
void DamAiData_convert(DamAiChannel& ch, int32_t rawWord);
// The same on the channel's last raw word.
inline void DamAiData_convert(DamAiChannel& ch) { DamAiData_convert(ch, ch.Readings().raw); }
