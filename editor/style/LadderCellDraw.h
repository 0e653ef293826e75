// What a preview painter fills to have one cell drawn by the display style.
#pragma once

#include <wx/arrstr.h>

// Wire bits of LadderCellDraw::wireFlags.
namespace CellWire {
enum : int {
    Down = 1,       // wire continues down from the cell's left edge
    FromAbove = 2,  // wire comes in from above
    StubRight = 4,  // horizontal stub to the right
    StubLeft = 8,   // horizontal stub to the left
};
}

struct LadderCellDraw {
    int x = 0;
    int y = 0;
    int w = 0;
    int yOffset = 0; // added to y for the body
    int h = 0;
    bool showSymbols = false;
    int type = 0;
    wxArrayString params;
    wxArrayString symbols;
    wxArrayString values;
    bool leftPowered = false;
    bool rightPowered = false;
    bool bodyPowered = false;
    int wireFlags = 0;
};
