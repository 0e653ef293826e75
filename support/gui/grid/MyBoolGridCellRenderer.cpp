/*
 * Decides whether a cell is true and, if so, draws the picture over the cell's background. The
 * truth test is a free function, so other renderers can share it.
 */
#include "support/gui/grid/MyBoolGridCellRenderer.h"

#include <wx/dc.h>

bool GridCell_IsTrue(wxGrid& grid, int row, int col)
{
    wxGridTableBase* table = grid.GetTable();
    // Asking the table first avoids going through text when it can give a bool directly.
    if (table && table->CanGetValueAs(row, col, wxGRID_VALUE_BOOL))
        return table->GetValueAsBool(row, col);
    return wxGridCellBoolEditor::IsTrueValue(grid.GetCellValue(row, col));
}

MyBoolGridCellRenderer::MyBoolGridCellRenderer(const wxBitmap* bitmap) : m_bitmap(bitmap)
{
}

MyBoolGridCellRenderer::~MyBoolGridCellRenderer() = default;

void MyBoolGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                  int row, int col, bool isSelected)
{
    // Calls the root renderer, not the string renderer it derives from, so the cell's text is not
    // drawn.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    if (!m_bitmap || !m_bitmap->IsOk())
        return;
    const int bw = wxRound(m_bitmap->GetLogicalWidth());
    const int bh = wxRound(m_bitmap->GetLogicalHeight());
    // A picture 16 wide in a cell 40 wide starts 12 - 1 = 11 in.
    const int x = rect.x + (rect.width - bw) / 2 - 1;
    const int y = rect.y + (rect.height - bh) / 2;
    if (GridCell_IsTrue(grid, row, col))
        dc.DrawBitmap(*m_bitmap, x, y, true);
}
