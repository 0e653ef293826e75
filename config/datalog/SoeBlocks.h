// The event-recording blocks: soe.ai (two channel ranges on the model's data
// areas, high and low limits with their enables) and soe.di (the recorded
// bits of each digital channel byte), with the channel names and labels the
// pages show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

struct SoeCfg;

constexpr size_t SoeAi_Bytes = 144;
constexpr size_t SoeDi_Bytes = 12;
constexpr int SoeAi_Channels = 32;
constexpr int SoeDi_Channels = 12;

struct SoeAiChannel {
    bool highEnable = false;
    bool lowEnable = false;
    int32_t high = 0;
    int32_t low = 0;
};

// count 1, count 2, area 1, area 2, offset 1, offset 2.
struct SoeAiRanges {
    int count1 = 0, count2 = 0, area1 = 0, area2 = 0, offset1 = 0, offset2 = 0;
};

struct SoeAiBlock {
    SoeAiRanges ranges;
    SoeAiChannel channels[SoeAi_Channels];
};

SoeAiBlock SoeAi_Decode(const uint8_t* bytes);
// All 144 bytes; channels from `channelCount` on are zero, limits keep their
// low 16 bits.
void SoeAi_Encode(const SoeAiBlock& block, int channelCount, uint8_t* bytes);

// The channels the analogue page shows: the model's count within 0..32.
int SoeAi_ChannelCount(const SoeCfg& model);
// A stored area index the model lists, else entry 0.
int SoeAi_Area(const SoeCfg& model, int stored);
// The highest start offset of a range: size - step x count, never below 0.
int SoeAi_OffsetMax(const SoeCfg& model, int area, int count);
// Row names: "%s" for area 0, "%s%d" with step x j + offset otherwise; `rows`
// names at most (the rows beyond the two ranges keep `initial`'s names).
std::vector<wxString> SoeAi_RowNames(const SoeCfg& model, const SoeAiRanges& ranges, int rows);
// The names of a new table: "AI0 " to "AI9 ", then "AI10" to "AI31".
std::vector<wxString> SoeAi_InitialNames();
// "chn0 - chn<count1 - 1>:" and "chn<count1> - chn<channels - 1>:" or
// "chn<None>:" (translated formats).
wxString SoeAi_Range1Label(int count1);
wxString SoeAi_Range2Label(int count1, int count2, int channels);

// The digital channels: the model's count within 0..12, named through the
// model's groups; rows no group reaches keep IB0, IB1, QB0, QB1, MB0..MB7.
int SoeDi_ChannelCount(const SoeCfg& model);
std::vector<wxString> SoeDi_ChannelNames(const SoeCfg& model, int count);
// "1010-0101".
wxString SoeDi_BitsText(uint8_t bits);
// 12 bytes: the channels' bytes, zeros from `count` on.
void SoeDi_Encode(const std::vector<uint8_t>& bits, int count, uint8_t* bytes);
