/*
 * Gives the register range of each calibration block and turns the words read from it into texts.
 * The functions share no state; the block passed to AiAdj_Texts alone decides the decoding, so it
 * must be the one whose range was read.
 */
#include "config/io/AiAdjRegisters.h"

#include <algorithm>
#include <cstring>
#include <wx/string.h>

AiAdjRange AiAdj_Range(AiAdjBlock block)
{
    switch (block) {
    case AiAdjBlock::Raw: return {0, 16};
    case AiAdjBlock::FloatMv: return {400, 32};
    case AiAdjBlock::FloatT: return {450, 32};
    case AiAdjBlock::RefMv: return {550, 2};
    case AiAdjBlock::PgaOffset: return {590, 16};
    }
    return {0, 0};
}

AiAdjRange AiAdj_CjcMvRange(int channel)
{
    // Two registers per channel: channel 3 starts at 406. A number outside 0 to 17 is clamped, so
    // 20 reads channel 17 at 434.
    return {static_cast<uint16_t>(400 + 2 * std::clamp(channel, 0, 17)), 2};
}

AiAdjRange AiAdj_CjcTRange(int channel)
{
    return {static_cast<uint16_t>(450 + 2 * std::clamp(channel, 0, 17)), 2};
}

float AiAdj_Float(uint16_t low, uint16_t high)
{
    const uint32_t bits = uint32_t(high) << 16 | low;
    float f;
    // Copies the bit pattern without converting the number: low 0 and high 0x3F80 give 1.0.
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

int32_t AiAdj_Int32(uint16_t low, uint16_t high)
{
    return static_cast<int32_t>(uint32_t(high) << 16 | low);
}

wxArrayString AiAdj_Texts(AiAdjBlock block, const std::vector<uint16_t>& r)
{
    wxArrayString texts;
    if (block == AiAdjBlock::Raw) {
        for (uint16_t w : r)
            texts.push_back(wxString::Format("%d", static_cast<int16_t>(w)));
        return texts;
    }
    // Takes registers in pairs; an odd one at the end is left out.
    for (size_t i = 0; i + 1 < r.size(); i += 2) {
        if (block == AiAdjBlock::PgaOffset)
            texts.push_back(wxString::Format("%d", AiAdj_Int32(r[i], r[i + 1])));
        else
            texts.push_back(wxString::Format("%g", static_cast<double>(AiAdj_Float(r[i], r[i + 1]))));
    }
    return texts;
}
