// Clipboard text of the grids: cells separated by TAB, rows ended by CR LF.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

// The lines of a clipboard text: split at CR and LF; a run of line ends
// separates two lines and empty lines are dropped.
std::vector<wxString> GridClip_SplitLines(const wxString& text);

// The cells of one line, split at TAB. Empty cells are kept, also the empty
// last cell after a trailing TAB.
std::vector<wxString> GridClip_SplitCells(const wxString& line);

// One row of clipboard text: the cells with a TAB between two of them and
// CR LF after the last (a row without cells is a lone CR LF).
wxString GridClip_JoinRow(const std::vector<wxString>& cells);

// Where the cells of a pasted line go: from `startCol` on, while cells remain
// and the column is below `colCount`, each clipboard column takes the next
// cell; other columns are skipped and keep the cell for the next column.
struct GridClipCell {
    int col;
    wxString text;
};
std::vector<GridClipCell> GridClip_PlaceCells(const std::vector<wxString>& cells, int startCol,
                                              int colCount,
                                              const std::function<bool(int)>& isClipboardColumn);
