// The tool bar pictures on light and dark bars: a light bar keeps a picture as
// it is; on a dark bar every pixel stands out from the bar, those that did
// already and the transparent ones unchanged, a coloured stroke keeps its hue.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "support/gui/CanvasColours.h"
#include "support/gui/ToolBarPictures.h"

namespace {

// The order matters: the dark-bar test picks dark blue and dark green by their places, 1 and 3.
// The set mixes dark, middle and light values.
const wxColour kPixels[] = {
    wxColour(0, 0, 0),       wxColour(0, 0, 128),     wxColour(128, 128, 128), wxColour(0, 128, 0),
    wxColour(255, 255, 255), wxColour(255, 255, 128), wxColour(255, 0, 0),     wxColour(40, 40, 40),
};
constexpr int kCount = sizeof kPixels / sizeof kPixels[0];
constexpr int kClear = kCount; // the last column: transparent

wxImage SamplePicture()
{
    // One column per colour plus the transparent one: 8 + 1 = 9 columns, in two equal rows.
    wxImage img(kCount + 1, 2);
    // SetAlpha needs an alpha channel to write to, so it is created first.
    img.InitAlpha();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x <= kCount; ++x) {
            // The clear column has no entry in kPixels; black is put there instead of reading past
            // the end of the array.
            const wxColour c = x < kCount ? kPixels[x] : wxColour(0, 0, 0);
            img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            img.SetAlpha(x, y, x == kClear ? 0 : 255);
        }
    return img;
}

// Reads row 0 and drops the alpha value, so transparency has to be checked apart from this.
wxColour RowPixel(const wxImage& img, int x)
{
    return wxColour(img.GetRed(x, 0), img.GetGreen(x, 0), img.GetBlue(x, 0));
}

} // namespace

TEST(ToolBarPictures, LightBarsKeepThePictureDarkBarsGetEveryPixelStandingOut)
{
    const wxBitmap picture(SamplePicture());
    const wxImage onLight = ToolBarPicture(picture, wxColour(246, 245, 244)).ConvertToImage();
    // The loop stops before kClear: the colour behind a transparent pixel does not matter.
    for (int x = 0; x < kCount; ++x)
        EXPECT_EQ(RowPixel(onLight, x), kPixels[x]) << x;

    for (const wxColour& bar : {wxColour(53, 53, 53), wxColour(30, 30, 30), wxColour(0, 0, 0)}) {
        SCOPED_TRACE(bar.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        // The checks below hold for the dark treatment, so they stop here if the bar does not
        // count as dark.
        ASSERT_TRUE(ToolBarIsDark(bar));
        const wxImage onDark = ToolBarPicture(picture, bar).ConvertToImage();
        // GetAlpha may be called just on an image that has alpha data.
        ASSERT_TRUE(onDark.HasAlpha());
        EXPECT_EQ(onDark.GetAlpha(kClear, 0), 0) << "a transparent pixel stays transparent";
        for (int x = 0; x < kCount; ++x) {
            const wxColour now = RowPixel(onDark, x);
            EXPECT_GE(ColourContrast(now, bar), 3.0) << x << ": " << now.GetAsString(wxC2S_HTML_SYNTAX);
            // The original pixel is measured against the same 3.0 limit, separately for each bar,
            // so a colour may have to stay on one bar and change on another.
            if (ColourContrast(kPixels[x], bar) >= 3.0)
                EXPECT_EQ(now, kPixels[x]) << x << " stood out already";
        }
        const wxColour blue = RowPixel(onDark, 1), green = RowPixel(onDark, 3);
        // Hue is judged by the strongest channel, which leaves the art free to lighten the stroke.
        EXPECT_TRUE(blue.Blue() > blue.Red() && blue.Blue() > blue.Green()) << "dark blue stays blue";
        EXPECT_TRUE(green.Green() > green.Red() && green.Green() > green.Blue()) << "dark green stays green";
    }
}

TEST(ToolBarPictures, AMaskedPictureKeepsItsMask)
{
    wxImage img(3, 1);
    img.SetRGB(0, 0, 255, 0, 255);
    img.SetRGB(1, 0, 0, 0, 0);
    img.SetRGB(2, 0, 255, 0, 255);
    // This picture has no alpha channel; the two outer pixels are see-through by colour alone, and
    // the black one between them is the drawing.
    img.SetMaskColour(255, 0, 255);
    const wxImage onDark = ToolBarPicture(wxBitmap(img), wxColour(53, 53, 53)).ConvertToImage();
    ASSERT_TRUE(onDark.HasMask());
    // The mask colour is read back from the result, so it may differ from the one set above as
    // long as pixel 0 still carries it.
    const wxColour mask(onDark.GetMaskRed(), onDark.GetMaskGreen(), onDark.GetMaskBlue());
    EXPECT_EQ(RowPixel(onDark, 0), mask);
    // If the recoloured stroke came out equal to the mask colour it would vanish from the bar.
    EXPECT_NE(RowPixel(onDark, 1), mask);
    EXPECT_GE(ColourContrast(RowPixel(onDark, 1), wxColour(53, 53, 53)), 3.0);
}
