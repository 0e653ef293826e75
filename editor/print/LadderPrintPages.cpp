/*
 * Cuts a block's rungs into pages, works out the print scale and page height, and finds the block
 * a page number falls in.
 */
#include "editor/print/LadderPrintPages.h"

#include <algorithm>

std::vector<int> LadderPrint_PageStarts(const std::vector<LadderPrintRung>& rungs, int gridHeight, int pageHeight)
{
    std::vector<int> starts;
    bool newPage = true;
    int y = 0, limit = 0;
    for (size_t i = 0; i < rungs.size();) {
        const LadderPrintRung& r = rungs[i];
        if (newPage) {
            newPage = false;
            starts.push_back(static_cast<int>(i));
            y = r.top + gridHeight;
            // Only the first page counts gridHeight against its limit: with gridHeight 100 and
            // pageHeight 500 it has room for 400, while on later pages the two offsets cancel and
            // 500 remain.
            limit = (i == 0 ? r.top : r.top + gridHeight) + pageHeight;
            y += r.height;
            ++i;
            if (r.height > pageHeight || y > limit)
                newPage = true;
            continue;
        }
        if (y + r.height > limit) {
            // The index is not advanced, so the same rung comes round again as the first of the
            // new page, where it is placed whatever its height.
            newPage = true;
            continue;
        }
        y += r.height;
        ++i;
    }
    return starts;
}

double LadderPrint_Scale(int printableWidth, int contentWidth)
{
    return static_cast<double>(std::max(1, printableWidth)) / std::max(1, contentWidth);
}

int LadderPrint_PageHeight(int printableHeight, double scale)
{
    return std::max(1, static_cast<int>(printableHeight / (scale > 0 ? scale : 1.0)));
}

bool LadderPrint_FindPage(const std::vector<int>& pagesPerBlock, int page, int& block, int& pageInBlock)
{
    int before = 0;
    for (size_t b = 0; b < pagesPerBlock.size(); ++b) {
        // With page counts {2, 0, 3}, page 3 passes over the first two blocks and gives block 2,
        // page 0 within it.
        if (page - 1 < before + pagesPerBlock[b] && page >= 1) {
            block = static_cast<int>(b);
            pageInBlock = page - before - 1;
            return true;
        }
        before += pagesPerBlock[b];
    }
    return false;
}
