// The built-in tool images: twelve 16 x 15 pictures with a transparent
// background, different from each other; other indexes give no image.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "ladder/gui/LadderToolBitmap.h"

// Fetches each built-in picture, checks its size, and counts transparent and drawn pixels.
TEST(LadderToolBitmap, TwelvePicturesAndNothingElse)
{
    std::set<std::string> seen;
    for (int i = 0; i < LadderToolBitmap_Count; ++i) {
        SCOPED_TRACE(i);
        const wxBitmap bmp = GetLadderToolBitmap(i);
        ASSERT_TRUE(bmp.IsOk());
        EXPECT_EQ(bmp.GetWidth(), 16);
        EXPECT_EQ(bmp.GetHeight(), 15);
        const wxImage img = bmp.ConvertToImage();
        // Without a mask or alpha IsTransparent is false everywhere, and the counts below would
        // mean nothing.
        ASSERT_TRUE(img.HasMask() || img.HasAlpha());
        int transparent = 0, ink = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                (img.IsTransparent(x, y) ? transparent : ink)++;
        EXPECT_GT(transparent, 0);
        EXPECT_GT(ink, 20);
        // The length is explicit because colour bytes may be zero. A repeated picture would leave
        // the set smaller than the count.
        seen.insert(std::string(reinterpret_cast<const char*>(img.GetData()), 16 * 15 * 3));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(LadderToolBitmap_Count));
    // 12 is the first index past the last picture.
    for (int index : {-1, 12, 1000})
        EXPECT_FALSE(GetLadderToolBitmap(index).IsOk()) << index;
}
