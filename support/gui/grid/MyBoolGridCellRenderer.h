// Draws a picture centred in cells whose value is true, only the background
// in the others.
#pragma once

#include <wx/grid.h>

class MyBoolGridCellRenderer : public wxGridCellStringRenderer
{
public:
    // `bitmap` is not owned and must outlive the renderer.
    explicit MyBoolGridCellRenderer(const wxBitmap* bitmap);
    ~MyBoolGridCellRenderer() override;

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;

private:
    const wxBitmap* m_bitmap;
};

// True when the cell's value is true: the table's bool value where it gives
// one, else the cell text equal to the bool editor's true text ("1").
bool GridCell_IsTrue(wxGrid& grid, int row, int col);
