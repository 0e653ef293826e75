/*
 * Moves the element widths, colours and show flags between the settings file and the style
 * structs. Loading and saving build their width and colour keys with the same two helpers, so both
 * directions meet at the same entries. Widths pass through the bounds in kWidths on the way in,
 * and colours travel as one packed number.
 */
#include "editor/style/LadderStyleSettings.h"

#include <algorithm>

#include <wx/confbase.h>

namespace {

struct WidthEntry {
    const char* name;
    int min;
    int max;
};

// Indexed directly by LadderWidthId, so the rows must stay in the order of that enum.
const WidthEntry kWidths[LADDER_WIDTH_Count] = {
    {"CONTACT_WIDTH", 50, 90},
    {"COMP_CONTACT_WIDTH", 120, 170},
    {"COIL_WIDTH", 100, 130},
    {"BOX_WIDTH", 140, 200},
};

bool WidthInRange(int id)
{
    return id >= 0 && id < LADDER_WIDTH_Count;
}

// Indexes the table unchecked: id must be in range, as it is in the two loops that call this.
wxString WidthKey(int id)
{
    return wxString("/ElemWidth/") + kWidths[id].name;
}

wxString ColourKey(int id)
{
    return wxString("/ElemColor/") + LadderColour_Name(id);
}

} // namespace

const char* LadderWidth_Name(int id)
{
    return WidthInRange(id) ? kWidths[id].name : "";
}

int LadderWidth_Min(int id)
{
    return WidthInRange(id) ? kWidths[id].min : 0;
}

int LadderWidth_Max(int id)
{
    return WidthInRange(id) ? kWidths[id].max : 0;
}

int LadderWidth_Clamp(int id, long value)
{
    if (!WidthInRange(id))
        return 0;
    return static_cast<int>(std::clamp<long>(value, kWidths[id].min, kWidths[id].max));
}

LadderStyleSettings::LadderStyleSettings()
{
    // Gives a usable style before any settings file is read.
    for (int i = 0; i < COLOR_ID_Count; ++i)
        colours[i] = LadderColour_Default(i);
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        widths[i] = kWidths[i].min;
}

void LadderStyle_LoadSettings(wxConfigBase& config, LadderStyleSettings& style, LadderShowFlags& show)
{
    // An absent key reads as 0, which the clamp lifts to the lower bound: CONTACT_WIDTH missing
    // gives 50, while a stored 95 gives 90.
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        style.widths[i] = LadderWidth_Clamp(i, config.ReadLong(WidthKey(i), 0));
    // The fallback is given in stored form because it goes through the same decoding as a value
    // from the file.
    for (int i = 0; i < COLOR_ID_Count; ++i)
        style.colours[i] =
            LadderRgb_FromStored(config.ReadLong(ColourKey(i), static_cast<long>(LadderColour_DefaultStored(i))));
    show.showDescription = config.ReadBool("/LadderShow/Show_Description", false);
    show.showWiring = config.ReadBool("/LadderShow/Show_Wiring", false);
    show.showNickname = config.ReadBool("/LadderShow/Show_Nickname", false);
    style.showSymbol = config.ReadBool("/LadderShow/Show_Symbol", true);
    show.showNickname = style.showSymbol;
}

void LadderStyle_SaveSettings(wxConfigBase& config, const LadderStyleSettings& style, const LadderShowFlags& show)
{
    // Written as they stand, without a clamp; a width outside its bounds is only brought back by
    // the next load.
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        config.Write(WidthKey(i), static_cast<long>(style.widths[i]));
    for (int i = 0; i < COLOR_ID_Count; ++i)
        config.Write(ColourKey(i), static_cast<long>(LadderRgb_ToStored(style.colours[i])));
    config.Write("/LadderShow/Show_Description", show.showDescription);
    config.Write("/LadderShow/Show_Wiring", show.showWiring);
    config.Write("/LadderShow/Show_Nickname", show.showNickname);
    config.Write("/LadderShow/Show_Symbol", style.showSymbol);
}
