// The part of the display a top-level window may take. No window's least size
// is larger: a window manager would leave the window's far edge off the
// screen, and a Wayland compositor ends the program whose window cannot take
// the size it gives (maximised, tiled).
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The client area of the display the window is on (the primary display's for
// a window on none yet): its work area, without the panels. On Wayland, where
// the toolkit knows the whole output and not the panels on it, less
// DisplayArea_PanelRoom across and down for them.
wxRect DisplayArea_Client(const wxWindow* window);

// The room left on Wayland for panels and docks, in device-independent pixels,
// across and down.
constexpr int DisplayArea_PanelRoom = 64;

// The functions below fit top-level windows; they leave other windows' sizes
// as given.

// `least`, a whole window's size, no larger than that client area (a
// component left at wxDefaultCoord stays so).
wxSize DisplayArea_LeastSize(const wxWindow* window, const wxSize& least);

// The window's least size becomes `least`, a whole window's size, as far as
// the display's client area has room for it; a top-level window's stays so
// when the toolkit grows it later (by the window manager's frame).
void DisplayArea_SetLeastSize(wxWindow* window, const wxSize& least);

// The same for a least client size (the window's decorations, menu, tool and
// status bars around it).
void DisplayArea_SetLeastClientSize(wxWindow* window, const wxSize& leastClient);

// `client`, a client size of the window, no larger than the display's client
// area has room for with the window's decorations.
wxSize DisplayArea_ClientSizeWithin(const wxWindow* window, const wxSize& client);
