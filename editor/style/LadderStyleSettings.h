// What the ladder display keeps in the edit settings file: the element colours
// and widths (groups "/ElemColor/" and "/ElemWidth/") and the show flags
// ("/LadderShow/"). Values from the file are masked and clamped on load.
#pragma once

#include "editor/style/LadderColours.h"

class wxConfigBase;

enum LadderWidthId : int {
    LADDER_WIDTH_Contact = 0,
    LADDER_WIDTH_CompContact = 1,
    LADDER_WIDTH_Coil = 2,
    LADDER_WIDTH_Box = 3,
    LADDER_WIDTH_Count = 4,
};

// Key name ("CONTACT_WIDTH" ...) and bounds of a width; the lower bound is the
// value of an absent key.
const char* LadderWidth_Name(int id);
int LadderWidth_Min(int id);
int LadderWidth_Max(int id);
int LadderWidth_Clamp(int id, long value);

// The show flags the application object holds (Show_Symbol lives in the style).
struct LadderShowFlags {
    bool showDescription = false;
    bool showWiring = false;
    bool showNickname = false;
};

struct LadderStyleSettings {
    LadderRgb colours[COLOR_ID_Count];
    int widths[LADDER_WIDTH_Count];
    bool showSymbol = true;

    // The default table and the lower bounds.
    LadderStyleSettings();
};

// Reads the widths (clamped), the 13 colours (24 bits) and the four flags; the
// nickname flag then follows the symbol flag.
void LadderStyle_LoadSettings(wxConfigBase& config, LadderStyleSettings& style, LadderShowFlags& show);
// Writes them in the same order; colours as red + 256 green + 65536 blue.
void LadderStyle_SaveSettings(wxConfigBase& config, const LadderStyleSettings& style, const LadderShowFlags& show);
