// Pictures of the built-in sets as bitmaps and icons on the test display:
// every picture decodes to its nominal size, and the 16-pixel conversions.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"
#include "tests/common/gui/GuiTestUtil.h"

// Decodes the pictures of five sets straight from their XPM text and compares the result with the
// size the text declares. Both range ends are included, and the main set starts at 1 while the
// others start at 0.
TEST(ImageBitmaps, EveryPictureDecodes)
{
    const struct {
        const char* const* (*get)(int);
        int lo, hi;
    } sets[] = {{myXpm_Main, 1, 110},       {myXpm_ButtonBar, 0, 4}, {myXpm_TwoState, 0, 1},
                {myXpm_ConfigPages, 0, 18}, {myXpm_Monitor, 0, 16}};
    for (const auto& s : sets)
        for (int n = s.lo; n <= s.hi; ++n) {
            const wxImage img(s.get(n));
            ASSERT_TRUE(img.IsOk()) << n;
            int w = 0, h = 0;
            // The first string of an XPM begins with width and height, so "16 16 ..." gives w = 16
            // and h = 16. sscanf returns the number of fields read, which must be 2.
            ASSERT_EQ(sscanf(s.get(n)[0], "%d %d", &w, &h), 2);
            EXPECT_EQ(img.GetSize(), wxSize(w, h)) << n;
        }
}

TEST(ImageBitmaps, SixteenPixelBitmapsAndIcons)
{
    for (int n = 1; n <= 110; ++n) {
        SCOPED_TRACE(n);
        const wxBitmap bmp = myXpm_GetBitmap16(n);
        ASSERT_TRUE(bmp.IsOk());
        EXPECT_EQ(bmp.GetLogicalSize(), wxSize(16, 16)) << "also pictures of other nominal sizes";
        const wxIcon icon = myXpm_GetIcon16(n);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetLogicalSize(), wxSize(16, 16));
    }
    // Numbers just outside 1 to 110, and a negative one, give an invalid bitmap or icon.
    for (int n : {0, 111, -1}) {
        EXPECT_FALSE(myXpm_GetBitmap16(n).IsOk()) << n;
        EXPECT_FALSE(myXpm_GetIcon16(n).IsOk()) << n;
    }
    EXPECT_FALSE(ImageXpm_ToBitmap(nullptr, 16).IsOk());
    EXPECT_EQ(ImageXpm_ToBitmap(myXpm_ConfigPages(18), 20).GetLogicalSize(), wxSize(20, 20));
    // Transparent surroundings come through as a mask.
    EXPECT_TRUE(myXpm_GetBitmap16(97).GetMask() || myXpm_GetBitmap16(97).HasAlpha());
}

TEST(ImageBitmaps, SheetOfThePicturesForReview)
{
    // Every picture at 16 pixels, ten to a row: main set, then the large sets.
    std::vector<wxBitmap> all;
    for (int n = 1; n <= 110; ++n)
        all.push_back(myXpm_GetBitmap16(n));
    // These sets are walked until the getter returns null, so a getter must do that past its last
    // picture or the loop would not end.
    for (auto get : {myXpm_ButtonBar, myXpm_TwoState, myXpm_ConfigPages, myXpm_Monitor})
        for (int n = 0; get(n); ++n)
            all.push_back(ImageXpm_ToBitmap(get(n), 16));
    // Rounds up to whole rows: 153 pictures give (153 + 9) / 10 = 16.
    const int rows = (static_cast<int>(all.size()) + 9) / 10;
    wxBitmap sheet(10 * 24, rows * 24, 24);
    {
        // The block ends the DC's life, which releases the bitmap before it is saved.
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Squares are 24 pixels with a 4-pixel margin: index 13 lands at x = 3 * 24 + 4 = 76, y =
        // 1 * 24 + 4 = 28.
        for (size_t i = 0; i < all.size(); ++i)
            dc.DrawBitmap(all[i], static_cast<int>(i % 10) * 24 + 4, static_cast<int>(i / 10) * 24 + 4, true);
    }
    EXPECT_FALSE(guitest::SaveScreenshot(sheet, "picture_sets").empty());
}
