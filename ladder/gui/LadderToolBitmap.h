// The built-in images of the ladder tools (16 x 15 pixels, transparent
// background): 0 copy, 1 open, 2 save, 3 cut, 4 copy (second drawing),
// 5 paste, 6 properties, 7 print, 8 help, 9 ladder, 10 list, 11 wiring with a gear.
#pragma once

#include <wx/bitmap.h>

constexpr int LadderToolBitmap_Count = 12;

// The image of `index`; an invalid bitmap for any other index.
wxBitmap GetLadderToolBitmap(int index);
