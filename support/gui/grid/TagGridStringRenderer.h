// The string renderer of the tag grids: the text as the library's string
// renderer draws it (overflowing into empty neighbours, no ellipsis), in pure
// red where the table flags the cell.
#pragma once

#include <wx/grid.h>

class TagGridStringRenderer : public wxGridCellStringRenderer
{
public:
    TagGridStringRenderer();
    ~TagGridStringRenderer() override;

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;

private:
    void SetColours(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col, bool selected);
};
