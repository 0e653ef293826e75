/*
 * Turns the two event-recording blocks into structures and bytes, and makes the texts the pages
 * show beside them. Words are read and written byte by byte at fixed offsets, low byte first, so
 * neither alignment nor the host's byte order matters. Counts and area indexes that come from the
 * device model or a stored block are brought into range before they index a table. The functions
 * keep no state between calls.
 */
#include "config/datalog/SoeBlocks.h"

#include <algorithm>
#include <cstring>
#include <wx/translation.h>

#include "config/doc/model/MachineComm.h"

namespace {

namespace Ofs {
// Byte offsets in soe.ai: 32 enable bits fill 8-11, 32 high limits 12-75, the low enables 76-79
// and the low limits 80-143, which ends the block at 144 bytes.
constexpr size_t Count1 = 0, Area1 = 1, Offset1 = 2, Count2 = 4, Area2 = 5, Offset2 = 6, HighEnables = 8, Highs = 12,
                 LowEnables = 76, Lows = 80;
}

uint16_t U16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

// Keeps the low 16 bits: 70000 is stored as 4464, bytes 70 11 in hex.
void PutU16(uint8_t* b, int32_t v)
{
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}

// Bounds the model's count so that indexes into aiAreas stay within 0..2.
int AreaCount(const SoeCfg& model) { return std::clamp(model.aiAreaCount, 0, 3); }

} // namespace

// Reads all 32 channels whatever the model's count, so `b` must hold the full 144 bytes. Words
// come out unsigned, 0..65535.
SoeAiBlock SoeAi_Decode(const uint8_t* b)
{
    SoeAiBlock block;
    block.ranges.count1 = b[Ofs::Count1];
    block.ranges.area1 = b[Ofs::Area1];
    block.ranges.offset1 = U16(b + Ofs::Offset1);
    block.ranges.count2 = b[Ofs::Count2];
    block.ranges.area2 = b[Ofs::Area2];
    block.ranges.offset2 = U16(b + Ofs::Offset2);
    for (int i = 0; i < SoeAi_Channels; ++i) {
        SoeAiChannel& c = block.channels[i];
        // Channel 10 has its high enable in byte 9, bit 2, its low enable in byte 77, bit 2, and
        // its limits at bytes 32 and 100.
        c.highEnable = (b[Ofs::HighEnables + i / 8] >> (i % 8)) & 1;
        c.lowEnable = (b[Ofs::LowEnables + i / 8] >> (i % 8)) & 1;
        c.high = U16(b + Ofs::Highs + 2 * i);
        c.low = U16(b + Ofs::Lows + 2 * i);
    }
    return block;
}

void SoeAi_Encode(const SoeAiBlock& block, int channelCount, uint8_t* b)
{
    // Must come first: the enable bits are ORed in below, and channels past `n` are left as these
    // zeros.
    std::memset(b, 0, SoeAi_Bytes);
    const SoeAiRanges& r = block.ranges;
    b[Ofs::Count1] = static_cast<uint8_t>(r.count1);
    b[Ofs::Area1] = static_cast<uint8_t>(r.area1);
    PutU16(b + Ofs::Offset1, r.offset1);
    b[Ofs::Count2] = static_cast<uint8_t>(r.count2);
    b[Ofs::Area2] = static_cast<uint8_t>(r.area2);
    PutU16(b + Ofs::Offset2, r.offset2);
    const int n = std::clamp(channelCount, 0, SoeAi_Channels);
    for (int i = 0; i < n; ++i) {
        const SoeAiChannel& c = block.channels[i];
        if (c.highEnable)
            b[Ofs::HighEnables + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        if (c.lowEnable)
            b[Ofs::LowEnables + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        PutU16(b + Ofs::Highs + 2 * i, c.high);
        PutU16(b + Ofs::Lows + 2 * i, c.low);
    }
}

int SoeAi_ChannelCount(const SoeCfg& model)
{
    return std::clamp(model.aiChannelCount, 0, SoeAi_Channels);
}

int SoeAi_Area(const SoeCfg& model, int stored)
{
    // With no areas in the model this still answers 0, which is then no valid entry, so callers
    // test AreaCount before they index aiAreas.
    return stored >= 0 && stored < AreaCount(model) ? stored : 0;
}

int SoeAi_OffsetMax(const SoeCfg& model, int area, int count)
{
    if (AreaCount(model) == 0)
        return 0;
    const NamedStepLimit& a = model.aiAreas[SoeAi_Area(model, area)];
    // Limit 100, step 2 and count 8 give 84; a limit of 10 would give -6 and so 0.
    return std::max(0, a.limit - a.step * count);
}

std::vector<wxString> SoeAi_InitialNames()
{
    std::vector<wxString> names;
    for (int i = 0; i < SoeAi_Channels; ++i)
        names.push_back(wxString::Format(i < 10 ? "AI%d " : "AI%d", i));
    return names;
}

std::vector<wxString> SoeAi_RowNames(const SoeCfg& model, const SoeAiRanges& r, int rows)
{
    std::vector<wxString> names = SoeAi_InitialNames();
    names.resize(static_cast<size_t>(std::clamp(rows, 0, SoeAi_Channels)));
    // Shared by both calls of the lambda, so the second range goes on at the row where the first
    // stopped.
    int row = 0;
    auto name = [&](int area, int count, int offset) {
        const int a = SoeAi_Area(model, area);
        const wxString areaName = AreaCount(model) > 0 ? model.aiAreas[a].name : wxString();
        const int step = AreaCount(model) > 0 ? model.aiAreas[a].step : 0;
        // Step 2, offset 100 and count 3 number the rows 100, 102 and 104; area 0 repeats its bare
        // name.
        for (int j = 0; j < count && row < static_cast<int>(names.size()); ++j, ++row)
            names[static_cast<size_t>(row)] =
                a == 0 ? areaName : wxString::Format("%s%d", areaName, step * j + offset);
    };
    name(r.area1, r.count1, r.offset1);
    name(r.area2, r.count2, r.offset2);
    return names;
}

wxString SoeAi_Range1Label(int count1)
{
    return wxString::Format(_("chn%d - chn%d:"), 0, count1 - 1);
}

wxString SoeAi_Range2Label(int count1, int count2, int channels)
{
    if (count2 == 0)
        return _("chn<None>:");
    // The end comes from `channels`, not from `count2`: count1 4 of 8 channels gives "chn4 -
    // chn7:".
    return wxString::Format(_("chn%d - chn%d:"), count1, channels - 1);
}

int SoeDi_ChannelCount(const SoeCfg& model)
{
    return std::clamp(model.diChannelCount, 0, SoeDi_Channels);
}

std::vector<wxString> SoeDi_ChannelNames(const SoeCfg& model, int count)
{
    std::vector<wxString> names = {"IB0", "IB1", "QB0", "QB1", "MB0", "MB1", "MB2", "MB3", "MB4", "MB5", "MB6", "MB7"};
    names.resize(static_cast<size_t>(std::clamp(count, 0, SoeDi_Channels)));
    size_t row = 0;
    const int groups = std::clamp(model.diAreaCount, 0, 12);
    // Numbers restart in each group: groups A of 2 and B of 3 give A0, A1, B0, B1, B2, and row 5
    // keeps MB1.
    for (int g = 0; g < groups && row < names.size(); ++g)
        for (int i = 0; i < model.diAreas[g].value && row < names.size(); ++i)
            names[row++] = wxString::Format("%s%d", model.diAreas[g].name, i);
    return names;
}

wxString SoeDi_BitsText(uint8_t bits)
{
    wxString high, low;
    for (int b = 7; b >= 4; --b)
        high += (bits >> b) & 1 ? '1' : '0';
    for (int b = 3; b >= 0; --b)
        low += (bits >> b) & 1 ? '1' : '0';
    return wxString::Format("%s-%s", high, low);
}

void SoeDi_Encode(const std::vector<uint8_t>& bits, int count, uint8_t* b)
{
    std::memset(b, 0, SoeDi_Bytes);
    // The shorter of the two lengths, so a short vector is not read past its end.
    const size_t n = std::min<size_t>(static_cast<size_t>(std::clamp(count, 0, SoeDi_Channels)), bits.size());
    for (size_t i = 0; i < n; ++i)
        b[i] = bits[i];
}
