/*
 * Keeps the state icons in a fixed array and offers a direct repaint of a single row. The icons
 * fill the slots without gaps, so the first empty slot marks the end of the list and no separate
 * count is stored.
 */
#include "support/gui/grid/MonitorGrid.h"

#include <wx/dcclient.h>

wxGrid_::wxGrid_(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : wxGrid(parent, id, pos, size, style, name)
{
}

wxGrid_::~wxGrid_() = default;

bool wxGrid_::AddStateIcon(const wxIcon& icon)
{
    const int n = GetStateIconCount();
    if (n >= ICON_SLOTS)
        return false;
    // The grid keeps its own copy, so the caller's icon may go away.
    m_icons[n] = std::make_unique<wxIcon>(icon);
    return true;
}

int wxGrid_::GetStateIconCount() const
{
    int n = 0;
    while (n < ICON_SLOTS && m_icons[n])
        ++n;
    return n;
}

const wxIcon* wxGrid_::GetStateIcon(int i) const
{
    // Checking against the count also turns -1, the table's value for no icon, into null.
    if (i < 0 || i >= GetStateIconCount())
        return nullptr;
    return m_icons[i].get();
}

void GridRedrawRow(wxGrid* grid, int row)
{
    if (!grid || row < 0 || row >= grid->GetNumberRows() || !grid->GetGridWindow())
        return;
    wxGridCellCoordsArray cells;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        cells.Add(wxGridCellCoords(row, c));
    // Paints at once instead of waiting for a paint event.
    wxClientDC dc(grid->GetGridWindow());
    // The scroll position, less the frozen panes left of and above the cell window.
    grid->PrepareDC(dc);
    wxPoint origin = dc.GetDeviceOrigin();
    if (wxWindow* frozen = grid->GetFrozenColGridWindow())
        origin.x -= frozen->GetSize().x;
    if (wxWindow* frozen = grid->GetFrozenRowGridWindow())
        origin.y -= frozen->GetSize().y;
    dc.SetDeviceOrigin(origin.x, origin.y);
    // The highlight is drawn after the cells, which would otherwise paint over it.
    grid->DrawGridCellArea(dc, cells);
    grid->DrawHighlight(dc, cells);
}
