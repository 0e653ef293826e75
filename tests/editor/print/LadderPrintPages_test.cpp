// The ladder printout's page table: pages cut between rungs, the table above
// a block's first rung, rungs taller than a page, the scale and page look-up.
#include <gtest/gtest.h>

#include "editor/print/LadderPrintPages.h"

namespace {

// Rungs of the given heights one below the other from y = 0.
std::vector<LadderPrintRung> Stack(const std::vector<int>& heights)
{
    std::vector<LadderPrintRung> rungs;
    int y = 0;
    for (int h : heights) {
        rungs.push_back({y, h});
        y += h;
    }
    return rungs;
}

TEST(LadderPrintPages, PageStarts)
{
    struct Case {
        const char* what;
        std::vector<int> heights;
        int grid;
        int page;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"no rungs", {}, 0, 500, {}},
        {"all on one page", {100, 100, 100}, 0, 500, {0}},
        {"exactly one page", {100, 100, 100, 100, 100}, 0, 500, {0}},
        {"one pixel more", {100, 100, 100, 100, 101}, 0, 500, {0, 4}},
        {"the table shortens the first page only", {100, 100, 100, 100, 100, 100, 100}, 150, 500, {0, 3}},
        {"a rung taller than a page sits alone", {100, 700, 100}, 0, 500, {0, 1, 2}},
        {"a tall first rung ends its page", {700, 100, 100}, 0, 500, {0, 1}},
        {"table and first rung taller than a page", {400, 100, 100}, 150, 500, {0, 1}},
        {"a rung exactly a page high", {500, 500}, 0, 500, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LadderPrint_PageStarts(Stack(c.heights), c.grid, c.page), c.starts) << c.what;
    // Rung tops need not start at 0: the cut follows each page's first rung.
    EXPECT_EQ(LadderPrint_PageStarts({{40, 300}, {340, 300}, {640, 100}}, 0, 500), (std::vector<int>{0, 1}));
}

TEST(LadderPrintPages, ScalePageHeightAndLookUp)
{
    // The widest rung fills the printable width.
    EXPECT_DOUBLE_EQ(LadderPrint_Scale(2480, 740), 2480.0 / 740);
    EXPECT_DOUBLE_EQ(LadderPrint_Scale(2480, 0), 2480.0);
    EXPECT_EQ(LadderPrint_PageHeight(3508, 2480.0 / 740), static_cast<int>(3508 / (2480.0 / 740)));
    EXPECT_EQ(LadderPrint_PageHeight(0, 2.0), 1);

    const std::vector<int> pages{2, 1, 3};
    struct Case {
        int page;
        bool found;
        int block, inBlock;
    };
    for (const Case& c : {Case{1, true, 0, 0}, {2, true, 0, 1}, {3, true, 1, 0}, {4, true, 2, 0}, {6, true, 2, 2},
                          {7, false, 0, 0}, {0, false, 0, 0}}) {
        int block = 0, inBlock = 0;
        ASSERT_EQ(LadderPrint_FindPage(pages, c.page, block, inBlock), c.found) << c.page;
        if (c.found) {
            EXPECT_EQ(block, c.block) << c.page;
            EXPECT_EQ(inBlock, c.inBlock) << c.page;
        }
    }
}

} // namespace
