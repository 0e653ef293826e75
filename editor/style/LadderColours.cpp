/*
 * Holds the default ladder colours and lightens or darkens a colour channel by channel. An id
 * outside the table gives an empty name and a stored value of 0.
 */
#include "editor/style/LadderColours.h"

#include <algorithm>

namespace {

struct ColourEntry {
    const char* name;
    uint32_t stored;
};

// Indexed directly by colour id, so the rows must keep the order of the COLOR_ID values; one row
// too few would leave a null name at the end.
const ColourEntry kColours[COLOR_ID_Count] = {
    {"COLOR_ID_Default", 0x000000},        {"COLOR_ID_PouComment", 0x008000},
    {"COLOR_ID_InstructionText", 0x000000}, {"COLOR_ID_Symbols", 0xFF8080},
    {"COLOR_ID_Adress", 0x000000},         {"COLOR_ID_ConstData", 0x408080},
    {"COLOR_ID_Error", 0x0000FF},          {"COLOR_ID_Block_Cross", 0xC08000},
    {"COLOR_ID_Location_Cross", 0x0080FF}, {"COLOR_ID_Context_Cross", 0x008000},
    {"COLOR_ID_Value_Debug", 0xFF00FF},    {"COLOR_ID_Flow_Debug", 0x00FF00},
    {"COLOR_ID_OnText_Debug", 0x0000FF},
};

bool InRange(int id)
{
    return id >= 0 && id < COLOR_ID_Count;
}

} // namespace

const char* LadderColour_Name(int id)
{
    return InRange(id) ? kColours[id].name : "";
}

uint32_t LadderColour_DefaultStored(int id)
{
    return InRange(id) ? kColours[id].stored : 0;
}

LadderRgb LadderColour_Default(int id)
{
    return LadderRgb_FromStored(static_cast<long>(LadderColour_DefaultStored(id)));
}

unsigned char LadderChannel_ChangeLightness(unsigned char c, int lightness)
{
    if (lightness == 100)
        return c;
    lightness = std::clamp(lightness, 0, 200);
    double alpha = (lightness - 100.0) / 100.0;
    double background;
    // Above 100 the channel is blended towards 255, below it towards 0: a channel of 100 becomes
    // 177 at lightness 150 (177.5, cut by the cast) and 50 at lightness 50, while 200 gives 255
    // and 0 gives 0.
    if (lightness > 100) {
        background = 255;
        alpha = 1.0 - alpha;
    } else {
        background = 0;
        alpha = 1.0 + alpha;
    }
    const double result = std::clamp(background + alpha * (c - background), 0.0, 255.0);
    return static_cast<unsigned char>(result);
}

LadderRgb LadderRgb_ChangeLightness(LadderRgb c, int lightness)
{
    return {LadderChannel_ChangeLightness(c.r, lightness), LadderChannel_ChangeLightness(c.g, lightness),
            LadderChannel_ChangeLightness(c.b, lightness)};
}
