// Drawing of one rung with the display style, for the canvas and the printout:
// the background (the selection colour on screen), the comment box, the head
// cell, the rows with the rung number in the margin, and the symbol rows. It
// starts from the drawing's text colour (SetDrawingTextColour), whatever the
// context held.
#pragma once

class CLadderViewStyle;
class CRung;
class wxDC;

// fillWidth: width of the background band; symbolX0: where the symbol rows
// start. True when an element widened its column (the block needs a layout).
bool LadderRung_Draw(wxDC& dc, CLadderViewStyle& style, CRung& rung, int number, bool print, int fillWidth,
                     int symbolX0);
