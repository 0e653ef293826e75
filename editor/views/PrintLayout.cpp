/*
 * Does the arithmetic that splits tables into printed pages, without drawing anything. The results
 * chain: the printable rectangle gives the width for Print_FitScale, its scale feeds
 * Print_RowsPerPage, and that count cuts a table into ranges which PrintPageMap numbers across
 * tables. Sizes are clamped to at least 1 so that later divisions and loops stay valid.
 */
#include "editor/views/PrintLayout.h"

#include <algorithm>

PrintRect Print_PrintableRect(const PrintRect& paper, double paperWidthMm, double paperHeightMm,
                              const PrintMargins& margins)
{
    // Paper without a size in millimetres gets no margins instead of a division by zero. 2100
    // pixels over 210 mm is 10 per mm, so 15 mm margins leave a width of 1800.
    const double sx = paperWidthMm > 0 ? paper.width / paperWidthMm : 0.0;
    const double sy = paperHeightMm > 0 ? paper.height / paperHeightMm : 0.0;
    const int l = static_cast<int>(margins.left * sx);
    const int t = static_cast<int>(margins.top * sy);
    const int r = static_cast<int>(margins.right * sx);
    const int b = static_cast<int>(margins.bottom * sy);
    PrintRect p{paper.x + l, paper.y + t, std::max(1, paper.width - l - r), std::max(1, paper.height - t - b)};
    return p;
}

double Print_DeviceFactor(int pageWidth, int deviceWidth)
{
    if (pageWidth <= 0 || deviceWidth <= 0)
        return 1.0;
    return static_cast<double>(deviceWidth) / pageWidth;
}

PrintRect Print_OnDevice(const PrintRect& rect, double factor)
{
    const int x = static_cast<int>(rect.x * factor);
    const int y = static_cast<int>(rect.y * factor);
    // The width comes from the two truncated edges, so adjoining rectangles still meet: x 3 and
    // width 3 at factor 0.5 cover 1 to 3, where the next one starts.
    return {x, y, std::max(1, static_cast<int>((rect.x + rect.width) * factor) - x),
            std::max(1, static_cast<int>((rect.y + rect.height) * factor) - y)};
}

double Print_FitScale(int printableWidth, int referenceWidth, const std::function<int(double scale)>& tableWidth)
{
    double span = std::max(1, referenceWidth);
    if (tableWidth) {
        // Texts measured on the printer grow with a smaller scale while the
        // screen widths do not, so widen until the table fits.
        for (int i = 0; i < 8; ++i) {
            // With 1000 printable pixels and a span of 500 the first try is scale 2; a measured
            // 600 widens the span to 600. The pass limit ends the loop if the width keeps growing.
            const int w = tableWidth(printableWidth / span);
            if (w <= span)
                break;
            span = w;
        }
    }
    return printableWidth / span;
}

int Print_RowsPerPage(int printableHeight, double scale, int rowHeight)
{
    if (scale <= 0 || rowHeight <= 0)
        return 1;
    const int logical = static_cast<int>(printableHeight / scale);
    // 1000 device pixels at scale 2 hold 500 logical ones; rows of 20 give 25, less one for the
    // titles.
    return std::max(1, logical / rowHeight - 1);
}

std::vector<PrintRowRange> Print_RowRanges(int rows, int rowsPerPage)
{
    std::vector<PrintRowRange> ranges;
    // A step of 0 would never end the loop below.
    rowsPerPage = std::max(1, rowsPerPage);
    for (int first = 0; first < rows; first += rowsPerPage)
        ranges.push_back({first, std::min(rowsPerPage, rows - first)});
    return ranges;
}

std::vector<int> Print_ColumnWidths(int rowLabelWidth, const std::vector<int>& screenWidths,
                                    const std::vector<int>& widestTexts)
{
    // Entry 0 is the row label, so column c ends up at index c + 1.
    std::vector<int> widths{rowLabelWidth};
    for (size_t c = 0; c < screenWidths.size(); ++c) {
        const int text = c < widestTexts.size() ? widestTexts[c] + 15 : 0;
        widths.push_back(std::max(screenWidths[c], text));
    }
    return widths;
}

void PrintPageMap::EnsureOnePage()
{
    // Call this after the tables are added; a blank page made earlier would stay in front of
    // theirs.
    if (PageCount() > 0)
        return;
    if (tables_.empty())
        tables_.emplace_back();
    tables_.front().push_back({0, 0});
}

int PrintPageMap::PageCount() const
{
    int n = 0;
    for (const auto& t : tables_)
        n += static_cast<int>(t.size());
    return n;
}

bool PrintPageMap::FindPage(int page, int& table, PrintRowRange& range) const
{
    if (page < 1)
        return false;
    int before = 0;
    for (size_t i = 0; i < tables_.size(); ++i) {
        const int n = static_cast<int>(tables_[i].size());
        // With tables of 2, 0 and 3 pages, page 3 skips the first two and is entry 0 of the third.
        // The outputs are untouched when nothing is found.
        if (before + n > page - 1) {
            table = static_cast<int>(i);
            range = tables_[i][static_cast<size_t>(page - 1 - before)];
            return true;
        }
        before += n;
    }
    return false;
}
