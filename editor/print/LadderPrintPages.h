// The page table of the ladder printout: pages cut between rungs, the first
// page of a block shortened by its local variable table, and the scale that
// fits the widest rung into the printable width.
#pragma once

#include <vector>

// One rung as the page table sees it (logical pixels of the ladder layout).
struct LadderPrintRung {
    int top = 0;
    int height = 0;
};

// The index of the first rung of each of a block's pages. A rung always goes
// on the page it starts; a rung taller than a page, or one that with the table
// above it passes the page, ends its page.
std::vector<int> LadderPrint_PageStarts(const std::vector<LadderPrintRung>& rungs, int gridHeight, int pageHeight);

// Device pixels per logical pixel: the printable width over the content width
// (at least 1).
double LadderPrint_Scale(int printableWidth, int contentWidth);

// The page height in logical pixels at a scale (at least 1).
int LadderPrint_PageHeight(int printableHeight, double scale);

// Where page `page` (from 1) is: the block (index into the page counts) and
// its page within the block (from 0); false past the last page.
bool LadderPrint_FindPage(const std::vector<int>& pagesPerBlock, int page, int& block, int& pageInBlock);
