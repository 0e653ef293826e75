/*
 * Works out how many rows a page holds and cuts the grid's rows into pages, using numbers alone
 * and no printer or window.
 */
#include "config/tag/TagPrintLayout.h"

int TagPrint_RowsPerPage(int printableHeight, float scale, int rowPitch)
{
    if (scale <= 0 || rowPitch <= 0)
        return 1;
    // Height 1000 at scale 0.5 is 2000 logical units; with a pitch of 20 that makes 100 rows, less
    // one for the header, so 99.
    const int logical = static_cast<int>(static_cast<float>(printableHeight) / scale);
    const int rows = logical / rowPitch - 1;
    return rows < 1 ? 1 : rows;
}

std::vector<TagPrintSlice> TagPrint_Slices(int rowCount, int rowsPerPage)
{
    std::vector<TagPrintSlice> slices;
    if (rowsPerPage < 1)
        rowsPerPage = 1;
    // Rounds up: 25 rows at 10 per page give 3 pages, the last slice being {20, 5}.
    const int pages = (rowCount + rowsPerPage - 1) / rowsPerPage;
    for (int k = 0; k < pages; ++k) {
        TagPrintSlice s;
        s.first = k * rowsPerPage;
        s.count = k == pages - 1 ? rowCount - s.first : rowsPerPage;
        slices.push_back(s);
    }
    return slices;
}

wxString TagPrint_Title(const wxString& projectTitle, const wxString& gridName)
{
    return wxString::Format("%s / %s", projectTitle, gridName);
}

int TagPrint_PageCount(const std::vector<TagPrintSlice>& slices)
{
    return slices.empty() ? 1 : static_cast<int>(slices.size());
}

bool TagPrint_HasPage(int page, int pageCount)
{
    return page >= 1 && page <= pageCount;
}
