#include "support/gui/CanvasColours.h"

bool CanvasOnDarkSystem()
{
    return wxSystemSettings::GetAppearance().IsUsingDarkBackground();
}

wxColour CanvasColour(wxSystemColour id)
{
    if (!CanvasOnDarkSystem())
        return wxSystemSettings::GetColour(id);
    switch (id) {
    case wxSYS_COLOUR_WINDOW:
    case wxSYS_COLOUR_BTNHIGHLIGHT:
        return *wxWHITE;
    case wxSYS_COLOUR_WINDOWTEXT:
    case wxSYS_COLOUR_BTNTEXT:
        return *wxBLACK;
    case wxSYS_COLOUR_BTNFACE:
        return wxColour(240, 240, 240);
    case wxSYS_COLOUR_BTNSHADOW:
        return wxColour(160, 160, 160);
    case wxSYS_COLOUR_MENUHILIGHT:
    case wxSYS_COLOUR_HIGHLIGHT:
        return wxColour(204, 232, 255);
    default:
        return wxSystemSettings::GetColour(id);
    }
}
