/*
 * Paints a cell's text, lets text too wide for its column run on over the empty cells to the
 * right, and turns it red where the table flags the cell. Draw measures first, then paints the
 * covered neighbours one by one, and its own cell last. SetColours runs before each text output,
 * so the flag always comes from the cell that owns the text, while the selection colours follow
 * the cell being painted over.
 */
#include "support/gui/grid/TagGridStringRenderer.h"

#include <wx/dc.h>

#include "support/gui/grid/TagGridTableBase.h"

TagGridStringRenderer::TagGridStringRenderer() = default;

TagGridStringRenderer::~TagGridStringRenderer() = default;

void TagGridStringRenderer::SetColours(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                       int col, bool selected)
{
    SetTextColoursAndFont(grid, attr, dc, selected);
    TagGridTableBase* table = dynamic_cast<TagGridTableBase*>(grid.GetTable());
    // Red goes on after the inherited colours, which would otherwise replace it; a table of
    // another class leaves them unchanged.
    if (table && table->IsCellFlagged(row, col))
        dc.SetTextForeground(wxColour(255, 0, 0));
}

void TagGridStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell,
                                 int row, int col, bool isSelected)
{
    wxRect rect = rectCell;
    rect.Inflate(-1);
    // Names the root renderer because it paints only the background; the string renderer's Draw
    // would also write the text.
    wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);

    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_TOP;
    attr.GetAlignment(&hAlign, &vAlign);
    const wxString value = grid.GetCellValue(row, col);

    const int cols = grid.GetNumberCols();
    if (attr.GetOverflow() && grid.GetTable() && col < cols - 1) {
        const int best = GetBestSize(grid, attr, dc, row, col).GetWidth();
        if (best > rectCell.width) {
            // Widen over the empty cells that follow until the text fits.
            int last = col;
            int width = rect.width;
            // With a 50-pixel cell, a best width of 120 and empty neighbours of 40, width goes 48,
            // 88, 128 and last becomes col + 2. A filled neighbour ends the run and the text is
            // cut there.
            for (int c = col + 1; c < cols && width < best; ++c) {
                if (!grid.GetTable()->IsEmptyCell(row, c))
                    break;
                width += grid.GetColSize(c);
                last = c;
            }
            if (last > col) {
                hAlign = wxALIGN_LEFT;
                rect.width = width;
                wxRect clip = rect;
                clip.x += rectCell.width;
                for (int c = col + 1; c <= last; ++c) {
                    // The clip of the previous column must go first, or DrawCell could not repaint
                    // this one. The whole text is then drawn from its original start, with only
                    // this column's slice showing.
                    dc.DestroyClippingRegion();
                    grid.DrawCell(dc, wxGridCellCoords(row, c));
                    clip.width = grid.GetColSize(c) - 1;
                    dc.SetClippingRegion(clip);
                    SetColours(grid, attr, dc, row, col, grid.IsInSelection(row, c));
                    grid.DrawTextRectangle(dc, value, rect, hAlign, vAlign);
                    clip.x += grid.GetColSize(c) - 1;
                }
                // Back to the cell's own area, so the final draw below does not paint over the
                // neighbours again.
                rect = rectCell;
                rect.Inflate(-1);
                rect.width++;
                dc.DestroyClippingRegion();
            }
        }
    }
    SetColours(grid, attr, dc, row, col, isSelected);
    grid.DrawTextRectangle(dc, value, rect, hAlign, vAlign);
}
