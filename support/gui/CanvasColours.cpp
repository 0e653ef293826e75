/*
 * Chooses canvas colours for the system appearance, and a text colour by its contrast with a fill.
 * The contrast functions build on each other: luminance, then ratio, then choice.
 */
#include "support/gui/CanvasColours.h"

#include <algorithm>
#include <cmath>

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
    // An id without a case keeps its dark-theme colour even on the light canvas.
    default:
        return wxSystemSettings::GetColour(id);
    }
}

double RelativeLuminance(const wxColour& c)
{
    auto channel = [](unsigned char v) {
        const double s = v / 255.0;
        // Undoes the sRGB encoding, since the weights below apply to linear light.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

double ColourContrast(const wxColour& a, const wxColour& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Argument order does not matter; black with white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableTextColour(const wxColour& fill, const wxColour& preferred)
{
    // Validity is tested first because an invalid colour has no channels to measure.
    if (preferred.IsOk() && ColourContrast(preferred, fill) >= 4.5)
        return preferred;
    return ColourContrast(*wxBLACK, fill) >= ColourContrast(*wxWHITE, fill) ? *wxBLACK : *wxWHITE;
}
