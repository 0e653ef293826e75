/*
 * Turns clipboard text into lines, cells and target columns, and cells back into text. The
 * functions keep no state: each splitting step feeds the next.
 */
#include "support/grid/GridClipText.h"

std::vector<wxString> GridClip_SplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString cur;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r' || c == '\n') {
            // In "a\r\n\r\nb" only the first CR finds text in `cur`, so the result is "a", "b".
            if (!cur.empty())
                lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

std::vector<wxString> GridClip_SplitCells(const wxString& line)
{
    std::vector<wxString> cells;
    wxString cur;
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it) {
        if (*it == '\t') {
            cells.push_back(cur);
            cur.clear();
        } else {
            cur += *it;
        }
    }
    // Unconditional, so an empty line still yields one empty cell.
    cells.push_back(cur);
    return cells;
}

wxString GridClip_JoinRow(const std::vector<wxString>& cells)
{
    wxString row;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += '\t';
        row += cells[i];
    }
    row += "\r\n";
    return row;
}

std::vector<GridClipCell> GridClip_PlaceCells(const std::vector<wxString>& cells, int startCol,
                                              int colCount,
                                              const std::function<bool(int)>& isClipboardColumn)
{
    std::vector<GridClipCell> placed;
    size_t next = 0;
    // A negative start counts as column 0; cells left over at `colCount` are dropped.
    for (int col = startCol < 0 ? 0 : startCol; next < cells.size() && col < colCount; ++col) {
        // `next` advances only here: from column 1, with column 2 refused, two cells land in
        // columns 1 and 3.
        if (isClipboardColumn(col))
            placed.push_back({col, cells[next++]});
    }
    return placed;
}
