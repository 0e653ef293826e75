/*
 * Recolours a picture pixel by pixel for a dark bar and hands it back untouched for a light one.
 * The window overload finds a background colour and passes it to the colour overload, which sends
 * each pixel of too little contrast through StandingOut. That helper goes to HSL, changes the
 * lightness alone and comes back to RGB. The alpha channel is not written, so soft edges keep
 * their shape.
 */
#include "support/gui/ToolBarPictures.h"

#include <algorithm>
#include <cmath>

#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "support/gui/CanvasColours.h"

namespace {

constexpr double kPictureContrast = 3.0;

// Each part runs from 0 to 1, the hue too: 1 is a full turn.
struct Hsl {
    double h, s, l;
};

// Dark blue (0, 0, 128) gives l = 0.251, s = 1 and h = 4 / 6. A grey returns early with hue and
// saturation 0, which also avoids dividing by a zero spread.
Hsl ToHsl(const wxColour& c)
{
    const double r = c.Red() / 255.0, g = c.Green() / 255.0, b = c.Blue() / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hsl out{0, 0, (hi + lo) / 2};
    const double d = hi - lo;
    if (d <= 0)
        return out;
    out.s = out.l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (hi == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h /= 6;
    return out;
}

// The mirrored dark blue (h = 0.667, s = 1, l = 0.749) gives q = 1 and p = 0.498, hence (127, 127,
// 255).
wxColour FromHsl(const Hsl& c)
{
    auto channel = [](double p, double q, double t) {
        // Red and blue ask for the hue a third of a turn away, which can leave 0..1, so it is
        // wrapped once.
        t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double r = c.l, g = c.l, b = c.l;
    if (c.s > 0) {
        const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
        const double p = 2 * c.l - q;
        r = channel(p, q, c.h + 1.0 / 3);
        g = channel(p, q, c.h);
        b = channel(p, q, c.h - 1.0 / 3);
    }
    auto byte = [](double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return wxColour(byte(r), byte(g), byte(b));
}

// A pixel lost on the dark bar, made to stand out from it.
wxColour StandingOut(const wxColour& pixel, const wxColour& back)
{
    Hsl c = ToHsl(pixel);
    // The larger of the two keeps an already light pixel from being darkened.
    c.l = std::max(c.l, 1 - c.l);
    wxColour out = FromHsl(c);
    // Lightness 1 is white, where the loop must end even if the contrast is still not reached.
    while (ColourContrast(out, back) < kPictureContrast && c.l < 1) {
        c.l = std::min(1.0, c.l + 0.05);
        out = FromHsl(c);
    }
    return out;
}

} // namespace

bool ToolBarIsDark(const wxColour& barBackground)
{
    // An invalid colour counts as light, so the picture stays as it is.
    return barBackground.IsOk() && ColourContrast(barBackground, *wxBLACK) < ColourContrast(barBackground, *wxWHITE);
}

wxBitmap ToolBarPicture(const wxBitmap& picture, const wxColour& barBackground)
{
    if (!picture.IsOk() || !ToolBarIsDark(barBackground))
        return picture;
    wxImage image = picture.ConvertToImage();
    const bool masked = image.HasMask();
    const wxColour mask = masked ? wxColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()) : wxColour();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0)
                continue;
            const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if ((masked && pixel == mask) || ColourContrast(pixel, barBackground) >= kPictureContrast)
                continue;
            wxColour out = StandingOut(pixel, barBackground);
            // A lightened pixel never turns into the mask colour.
            if (masked && out == mask)
                out = wxColour(out.Red(), out.Green() ^ 1, out.Blue());
            image.SetRGB(x, y, out.Red(), out.Green(), out.Blue());
        }
    // Passing the scale factor on keeps the logical size on high-resolution displays.
    return wxBitmap(image, -1, picture.GetScaleFactor());
}

wxBitmap ToolBarPicture(const wxBitmap& picture, const wxWindow& bar)
{
    wxColour back = bar.GetBackgroundColour();
    if (!back.IsOk())
        back = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return ToolBarPicture(picture, back);
}
