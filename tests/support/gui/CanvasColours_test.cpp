// Relative luminance and contrast ratio at the values the accessibility
// guidelines publish, which the theme tests measure the screens with, and the
// text colour chosen for a fill.
#include <gtest/gtest.h>

#include <wx/colour.h>

#include "support/gui/CanvasColours.h"

// Two table-driven tests: the first pins the luminance and contrast figures, the second the text
// colour chosen for a fill. They share the greys 0x76 and 0x77, whose ratios on white lie just
// either side of 4.5.
TEST(CanvasColours, LuminanceAndContrastAtThePublishedValues)
{
    // The pure channels isolate the three weights, which add up to white: 0.2126 + 0.7152 + 0.0722
    // = 1.0.
    const struct {
        wxColour colour;
        double luminance;
    } luminances[] = {
        {*wxBLACK, 0.0}, {*wxWHITE, 1.0}, {wxColour(255, 0, 0), 0.2126},
        {wxColour(0, 255, 0), 0.7152}, {wxColour(0, 0, 255), 0.0722},
    };
    for (const auto& c : luminances)
        EXPECT_NEAR(RelativeLuminance(c.colour), c.luminance, 1e-9) << c.colour.GetAsString(wxC2S_HTML_SYNTAX);

    // The lighter colour is always the numerator, so swapping the pair keeps the ratio: (1.0 +
    // 0.05) / (0.0 + 0.05) = 21.
    const struct {
        wxColour a, b;
        double ratio;
    } contrasts[] = {
        {*wxBLACK, *wxWHITE, 21.0},
        {*wxWHITE, *wxBLACK, 21.0},
        {wxColour(0x76, 0x76, 0x76), *wxWHITE, 4.54},  // the lightest grey that reads on white
        {wxColour(0x77, 0x77, 0x77), *wxWHITE, 4.48},
        {wxColour(0x35, 0x35, 0x35), wxColour(0x35, 0x35, 0x35), 1.0},
    };
    // Half a unit of the second decimal, since the expected ratios are rounded.
    for (const auto& c : contrasts)
        EXPECT_NEAR(ColourContrast(c.a, c.b), c.ratio, 0.005)
            << c.a.GetAsString(wxC2S_HTML_SYNTAX) << " on " << c.b.GetAsString(wxC2S_HTML_SYNTAX);
}

TEST(CanvasColours, ReadableTextColourKeepsThePreferredColourWhereItReads)
{
    // An unreadable preference gives way to black or white, whichever suits the fill; the unset
    // colour in the last row does too.
    const struct {
        wxColour fill, preferred, chosen;
    } cases[] = {
        {*wxWHITE, wxColour(0x76, 0x76, 0x76), wxColour(0x76, 0x76, 0x76)},
        {*wxWHITE, wxColour(0x77, 0x77, 0x77), *wxBLACK},
        {*wxWHITE, *wxWHITE, *wxBLACK},
        {wxColour(0x35, 0x35, 0x35), *wxBLACK, *wxWHITE},
        {wxColour(0x35, 0x35, 0x35), wxColour(0xEE, 0xEE, 0xEC), wxColour(0xEE, 0xEE, 0xEC)},
        {wxColour(255, 255, 0), wxColour(), *wxBLACK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTextColour(c.fill, c.preferred), c.chosen)
            << c.preferred.GetAsString(wxC2S_HTML_SYNTAX) << " on " << c.fill.GetAsString(wxC2S_HTML_SYNTAX);
}
