// Draws the yes/no cells of the monitor grids as check boxes, optionally
// followed by the cell's state icon; cells that are not check boxes show a
// flat button-face area with a grey empty box.
#pragma once

#include <wx/grid.h>

class wxGridCellBoolRenderer_ : public wxGridCellRenderer
{
public:
    wxGridCellBoolRenderer_();

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    // Measured once from a check box (and the first state icon) and kept.
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new wxGridCellBoolRenderer_; }

private:
    int m_checkWidth = 0;
    int m_checkHeight = 0;
    int m_bestWidth = 0; // 0: not measured yet
    int m_bestHeight = 0;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};
