// The tag printout's arithmetic: rows per page, page slices, page numbers, title.
#include <gtest/gtest.h>

#include "config/tag/TagPrintLayout.h"

// Feeds the rows per page from TagPrint_RowsPerPage into TagPrint_Slices and compares the
// resulting pairs of first row and row count, one pair per page.
TEST(TagPrintLayout, PagesOfTheRows)
{
    struct Case {
        const char* what;
        int printableHeight;
        float scale;
        int pitch;
        int rowCount;
        std::vector<std::pair<int, int>> slices;
    };
    const Case cases[] = {
        // 41 pitches of height: 40 rows a page, one kept for the header band.
        {"5 tags at 40 rows a page", 41 * 20, 1.0f, 20, 15, {{0, 15}}},
        {"100 rows at 40 a page", 41 * 20, 1.0f, 20, 100, {{0, 40}, {40, 40}, {80, 20}}},
        {"the scale divides the height first", 2 * 41 * 20, 2.0f, 20, 41, {{0, 40}, {40, 1}}},
        {"smaller than two pitches: one row a page", 30, 1.0f, 20, 3, {{0, 1}, {1, 1}, {2, 1}}},
        {"exactly a page", 41 * 20, 1.0f, 20, 40, {{0, 40}}},
    };
    for (const Case& c : cases) {
        // With scale 2, 1640 / 2 / 20 gives 41 pitches, less one for the header: 40 rows. A height
        // of 30 would leave no row, so the result is held at one.
        const int rows = TagPrint_RowsPerPage(c.printableHeight, c.scale, c.pitch);
        std::vector<std::pair<int, int>> got;
        for (const TagPrintSlice& s : TagPrint_Slices(c.rowCount, rows))
            got.emplace_back(s.first, s.count);
        EXPECT_EQ(got, c.slices) << c.what;
    }
    // An empty list still prints one page. Page numbers run from 1 to the count.
    EXPECT_EQ(TagPrint_PageCount(TagPrint_Slices(0, 40)), 1);
    EXPECT_TRUE(TagPrint_HasPage(3, 3));
    EXPECT_FALSE(TagPrint_HasPage(4, 3));
    EXPECT_FALSE(TagPrint_HasPage(0, 3));
    EXPECT_EQ(TagPrint_Title("plant", "tagedit"), "plant / tagedit");
    EXPECT_EQ(TagPrint_Title("", "tagedit"), " / tagedit");
}
