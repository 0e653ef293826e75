// The arithmetic of the tag printout: rows per page, the pages' row slices and
// the title line.
#pragma once

#include <vector>
#include <wx/string.h>

struct TagPrintSlice {
    int first = 0;
    int count = 0;
};

// The page object of one printed grid: the slice of the page being drawn, the
// title line and one row slice per page.
struct TagPrintOjb {
    TagPrintSlice slice;
    wxString title;
    std::vector<TagPrintSlice> slices;
};

// Rows that fit a printable height at a scale, one row's height kept for the
// header band; at least 1.
int TagPrint_RowsPerPage(int printableHeight, float scale, int rowPitch);
// One slice per page: {k * rows, rows}, the last one with the rows that remain;
// none for no rows.
std::vector<TagPrintSlice> TagPrint_Slices(int rowCount, int rowsPerPage);
// "<project title> / <grid name>".
wxString TagPrint_Title(const wxString& projectTitle, const wxString& gridName);
// Pages of a printout: at least 1.
int TagPrint_PageCount(const std::vector<TagPrintSlice>& slices);
bool TagPrint_HasPage(int page, int pageCount);
