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
