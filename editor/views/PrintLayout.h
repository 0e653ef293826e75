// The arithmetic of the table printouts (cross reference, symbol tables): the
// printable rectangle, the scale from a reference width, rows per page, the
// row ranges of each table and the lookup of a page number. Every page gets at
// least one row, and a printout has at least one page.
#pragma once

#include <functional>
#include <vector>

struct PrintRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PrintMargins {
    double left = 15, top = 15, right = 15, bottom = 15; // millimetres
};

struct PrintRowRange {
    int firstRow = 0;
    int rowCount = 0;
    bool operator==(const PrintRowRange& o) const { return firstRow == o.firstRow && rowCount == o.rowCount; }
};

// The paper rectangle inset by the margins; millimetres become device pixels
// with the paper's pixels per millimetre, each margin truncated.
PrintRect Print_PrintableRect(const PrintRect& paper, double paperWidthMm, double paperHeightMm,
                              const PrintMargins& margins);

// Pixels of the device drawn on per pixel of the page laid out `pageWidth`
// pixels wide: 1 on the printer, less on a preview's bitmap at a small zoom.
// A device that tells no width is taken as the page.
double Print_DeviceFactor(int pageWidth, int deviceWidth);

// A rectangle of page pixels in the pixels of a device, `factor` to one.
PrintRect Print_OnDevice(const PrintRect& rect, double factor);

// The scale (device pixels per screen pixel) that fits `width` screen pixels
// into the printable width. `tableWidth` answers the measured width of the
// widest table at a scale; the printout spans the larger of the reference
// width and that width, so no column falls off the paper.
double Print_FitScale(int printableWidth, int referenceWidth, const std::function<int(double scale)>& tableWidth);

// Rows of `rowHeight` screen pixels on a page of `printableHeight` device
// pixels at `scale`, one row's height kept for the column titles; at least 1.
int Print_RowsPerPage(int printableHeight, double scale, int rowHeight);

// The pages of a table of `rows` rows: ranges of `rowsPerPage` rows, the last
// one shorter; none for an empty table.
std::vector<PrintRowRange> Print_RowRanges(int rows, int rowsPerPage);

// Printed column widths: the row-label width, then for every column the larger
// of its screen width and its widest text plus 15.
std::vector<int> Print_ColumnWidths(int rowLabelWidth, const std::vector<int>& screenWidths,
                                    const std::vector<int>& widestTexts);

// Pages of several tables printed one after the other, numbered from 1 across them.
class PrintPageMap
{
public:
    // One table's pages in print order.
    void AddTable(std::vector<PrintRowRange> ranges) { tables_.push_back(std::move(ranges)); }
    void Clear() { tables_.clear(); }
    // When no table has a page, the first one gets one empty page (its header
    // is printed).
    void EnsureOnePage();
    int PageCount() const;
    // The table and range of page `page` (from 1); false beyond the last page.
    bool FindPage(int page, int& table, PrintRowRange& range) const;
    const std::vector<std::vector<PrintRowRange>>& Tables() const { return tables_; }

private:
    std::vector<std::vector<PrintRowRange>> tables_;
};
