// The colours of the drawing canvases (the ladder editor, the monitor and the
// previews of their elements). They take the system's window colours, as the
// drawings assume a light window; under a dark system appearance they keep one:
// white, with black texts and wires. The rest of the interface follows the theme.
#pragma once

#include <wx/colour.h>
#include <wx/settings.h>

// True when the system's window colour is darker than its window text.
bool CanvasOnDarkSystem();

// The system colour `id` as the canvases take it: the system's own, or under a dark
// appearance a light one (window and highlights white, window text black, button
// face and shadow light and mid grey, the selection a pale blue).
wxColour CanvasColour(wxSystemColour id);

// A colour's relative luminance as the accessibility guidelines define it: 0
// for black to 1 for white.
double RelativeLuminance(const wxColour& c);

// The contrast ratio of two colours, 1 to 21, as the accessibility guidelines
// define it (relative luminance, with 0.05 added to each).
double ColourContrast(const wxColour& a, const wxColour& b);

// `preferred` where it reads on `fill` (4.5 : 1 or more), else black or white,
// whichever reads better: a caption on a fill the theme did not choose.
wxColour ReadableTextColour(const wxColour& fill, const wxColour& preferred);
