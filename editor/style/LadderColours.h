// The configurable colours of the ladder display: ids, settings names, the
// default table, the stored 0x00BBGGRR form and the lightness arithmetic.
#pragma once

#include <cstdint>

enum LadderColourId : int {
    COLOR_ID_Default = 0,
    COLOR_ID_PouComment = 1,
    COLOR_ID_InstructionText = 2,
    COLOR_ID_Symbols = 3,
    COLOR_ID_Adress = 4,
    COLOR_ID_ConstData = 5,
    COLOR_ID_Error = 6,
    COLOR_ID_Block_Cross = 7,
    COLOR_ID_Location_Cross = 8,
    COLOR_ID_Context_Cross = 9,
    COLOR_ID_Value_Debug = 10,
    COLOR_ID_Flow_Debug = 11,
    COLOR_ID_OnText_Debug = 12,
    COLOR_ID_Count = 13,
};

struct LadderRgb {
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const LadderRgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const LadderRgb& o) const { return !(*this == o); }
};

// The settings key name of a colour ("COLOR_ID_Symbols"); "" out of range.
const char* LadderColour_Name(int id);
// The default stored value of a colour (0x00BBGGRR); 0 out of range.
uint32_t LadderColour_DefaultStored(int id);
LadderRgb LadderColour_Default(int id);

// Stored form: red in the low byte, blue in the third; the high byte is ignored.
inline uint32_t LadderRgb_ToStored(LadderRgb c)
{
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
}
inline LadderRgb LadderRgb_FromStored(long value)
{
    const uint32_t v = static_cast<uint32_t>(value) & 0xFFFFFFu;
    return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
            static_cast<unsigned char>((v >> 16) & 0xFF)};
}

// The GUI library's change of lightness: 100 keeps the colour, 0 is black,
// 200 white; above 100 blends toward white (120: 0.8 c + 51, 160: 0.4 c + 153,
// truncated). Same arithmetic as wxColour::ChangeLightness.
LadderRgb LadderRgb_ChangeLightness(LadderRgb c, int lightness);
unsigned char LadderChannel_ChangeLightness(unsigned char c, int lightness);
