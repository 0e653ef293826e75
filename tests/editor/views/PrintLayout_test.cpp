// Printout arithmetic: printable rectangle, scale, rows per page, page ranges,
// column widths and page lookup across tables.
#include <gtest/gtest.h>

#include "editor/views/PrintLayout.h"

TEST(PrintLayout, PrintableRectangleInsetsTheMargins)
{
    // A4 at 600 dpi: 4960 x 7016 pixels for 210 x 297 mm; 15 mm is 354 pixels.
    const PrintRect p = Print_PrintableRect({0, 0, 4960, 7016}, 210, 297, PrintMargins());
    EXPECT_EQ(p.x, 354);
    EXPECT_EQ(p.y, 354);
    EXPECT_EQ(p.width, 4960 - 2 * 354);
    EXPECT_EQ(p.height, 7016 - 2 * 354);
    // Margins wider than the paper leave a rectangle of at least one pixel.
    PrintMargins wide;
    wide.left = wide.right = 200;
    EXPECT_EQ(Print_PrintableRect({0, 0, 100, 100}, 100, 100, wide).width, 1);
}

// A page laid out in the printer's pixels is drawn on the device in use: a
// preview's bitmap at its zoom, the printer's page itself at 1.
TEST(PrintLayout, PagePixelsOnTheDeviceInUse)
{
    struct Case {
        int pageWidth, deviceWidth;
        double factor;
    };
    // A4 at 600 dpi is 4961 pixels wide; at 70 % on a 96 dpi screen 555.
    for (const Case& c : std::vector<Case>{{4961, 4961, 1.0},
                                           {4961, 555, 555.0 / 4961},
                                           {4961, 1588, 1588.0 / 4961},
                                           {4961, 0, 1.0},
                                           {0, 555, 1.0}})
        EXPECT_DOUBLE_EQ(Print_DeviceFactor(c.pageWidth, c.deviceWidth), c.factor)
            << c.pageWidth << " on " << c.deviceWidth;

    // The printable area of that page at 15 mm, half size: both edges scale.
    const PrintRect area = Print_PrintableRect({0, 0, 4961, 7016}, 210, 297, PrintMargins());
    const PrintRect half = Print_OnDevice(area, 0.5);
    EXPECT_EQ(half.x, area.x / 2);
    EXPECT_EQ(half.y, area.y / 2);
    EXPECT_EQ(half.x + half.width, (area.x + area.width) / 2);
    EXPECT_EQ(half.y + half.height, (area.y + area.height) / 2);
    const PrintRect same = Print_OnDevice(area, 1.0);
    EXPECT_EQ(same.x, area.x);
    EXPECT_EQ(same.width, area.width);
    EXPECT_EQ(same.height, area.height);
    // However small the device, the area keeps a pixel.
    EXPECT_EQ(Print_OnDevice(area, 1e-6).width, 1);
}

TEST(PrintLayout, RowsPerPageAndRanges)
{
    // 740 screen pixels over 4252 device pixels; rows of 19 pixels.
    const double scale = 4252.0 / 740;
    const int r = Print_RowsPerPage(6308, scale, 19);
    EXPECT_EQ(r, static_cast<int>(6308 / scale) / 19 - 1);
    struct Case {
        int rows;
        std::vector<PrintRowRange> ranges;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {{0, 1}}},
        {r, {{0, r}}},
        {r + 1, {{0, r}, {r, 1}}},
        {2 * r + 3, {{0, r}, {r, r}, {2 * r, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print_RowRanges(c.rows, r), c.ranges) << c.rows;
    // A page that holds fewer than two rows still prints one per page.
    EXPECT_EQ(Print_RowsPerPage(30, scale, 19), 1);
    EXPECT_EQ(Print_RowsPerPage(0, scale, 19), 1);
    EXPECT_EQ(Print_RowsPerPage(6308, 0, 19), 1);
    EXPECT_EQ(Print_RowRanges(3, 0), (std::vector<PrintRowRange>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST(PrintLayout, ScaleSpansTheWiderOfReferenceAndTable)
{
    // A table narrower than the reference: the reference decides.
    EXPECT_DOUBLE_EQ(Print_FitScale(4000, 740, [](double) { return 600; }), 4000.0 / 740);
    // A table wider than the reference, whose text (2000 device pixels) grows
    // in screen pixels as the scale falls: 400 + span / 2 fits at a span of 800.
    const double s = Print_FitScale(4000, 740, [](double scale) { return 400 + static_cast<int>(2000 / scale); });
    EXPECT_NEAR(4000 / s, 800, 2);
    EXPECT_DOUBLE_EQ(Print_FitScale(4000, 740, nullptr), 4000.0 / 740);
}

TEST(PrintLayout, ColumnWidthsWidenOnlyForWiderText)
{
    // Screen widths 100 and 50; widest texts 80 (95 < 100) and 40 (55 > 50).
    EXPECT_EQ(Print_ColumnWidths(60, {100, 50}, {80, 40}), (std::vector<int>{60, 100, 55}));
    EXPECT_EQ(Print_ColumnWidths(60, {100, 50}, {85, 35}), (std::vector<int>{60, 100, 50}));
    EXPECT_EQ(Print_ColumnWidths(60, {100, 50}, {86, 35}), (std::vector<int>{60, 101, 50}));
}

TEST(PrintLayout, PagesRunOnAcrossTables)
{
    PrintPageMap map;
    map.AddTable(Print_RowRanges(5, 2)); // pages 1-3
    map.AddTable({});                    // no page
    map.AddTable(Print_RowRanges(3, 2)); // pages 4-5
    map.EnsureOnePage();
    EXPECT_EQ(map.PageCount(), 5);
    struct Case {
        int page, table;
        PrintRowRange range;
    };
    for (const Case& c : std::vector<Case>{{1, 0, {0, 2}}, {3, 0, {4, 1}}, {4, 2, {0, 2}}, {5, 2, {2, 1}}}) {
        int table = -1;
        PrintRowRange range;
        ASSERT_TRUE(map.FindPage(c.page, table, range)) << c.page;
        EXPECT_EQ(table, c.table) << c.page;
        EXPECT_EQ(range, c.range) << c.page;
    }
    int table = 0;
    PrintRowRange range;
    EXPECT_FALSE(map.FindPage(6, table, range));
    EXPECT_FALSE(map.FindPage(0, table, range));

    // Nothing to print: one page of the first table, without rows.
    PrintPageMap empty;
    empty.AddTable({});
    empty.AddTable({});
    empty.EnsureOnePage();
    EXPECT_EQ(empty.PageCount(), 1);
    ASSERT_TRUE(empty.FindPage(1, table, range));
    EXPECT_EQ(table, 0);
    EXPECT_EQ(range, (PrintRowRange{0, 0}));
}
