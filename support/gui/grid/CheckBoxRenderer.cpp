/*
 * Draws a grid cell in layers: background, check mark, state icon and last the box outline. The
 * table decides whether the cell is a check box and which icon it shows, while the grid holds the
 * icons. GetBestSize fills the cached measurements that Draw reads, so it has to run first. With
 * another grid or table class the casts give null and the cell falls back to no icon or an empty
 * grey box.
 */
#include "support/gui/grid/CheckBoxRenderer.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/settings.h>

#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/grid/MonitorGridTable.h"
#include "support/gui/grid/MyBoolGridCellRenderer.h"

wxGridCellBoolRenderer_::wxGridCellBoolRenderer_() = default;

wxSize wxGridCellBoolRenderer_::GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC&, int, int)
{
    // The first state icon is looked up during this one measurement, so icons added later do not
    // change the cached sizes.
    if (m_bestWidth == 0) {
        // A real check box is made for a moment to learn the platform's size, then destroyed.
        wxCheckBox* check = new wxCheckBox(&grid, wxID_ANY, wxString(), wxDefaultPosition,
                                           wxDefaultSize, 0, wxDefaultValidator, "check");
        const wxSize best = check->GetBestSize();
        check->Destroy();
        m_checkWidth = best.x - 4;
        m_checkHeight = best.y - 4;
        const wxGrid_* owner = dynamic_cast<const wxGrid_*>(&grid);
        const wxIcon* first = owner ? owner->GetStateIcon(0) : nullptr;
        if (first) {
            m_iconWidth = first->GetWidth();
            m_iconHeight = first->GetHeight();
            m_bestWidth = m_iconWidth + best.x + 1;
            m_bestHeight = std::max(best.y - 4, m_iconHeight);
        } else {
            m_bestWidth = best.x - 4;
            m_bestHeight = best.y - 4;
        }
    }
    return wxSize(m_bestWidth, m_bestHeight);
}

void wxGridCellBoolRenderer_::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                   int row, int col, bool isSelected)
{
    const wxGrid_* owner = dynamic_cast<const wxGrid_*>(&grid);
    const bool icons = owner && owner->GetStateIconCount() > 0;
    wxGridTableBase_* table = dynamic_cast<wxGridTableBase_*>(grid.GetTable());
    const bool isBool = table && table->IsBoolCell(row, col);

    if (isBool) {
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(rect);
    }

    // Besides the size, this call makes sure m_checkWidth, m_checkHeight and m_iconHeight are set.
    const wxSize best = GetBestSize(grid, attr, dc, row, col);
    const int m = std::min(rect.width, rect.height);
    const int b = std::min(best.x, best.y);
    // Keeps the extent inside the cell: b = 16 gives 18 in a cell whose smaller side is 20, but 14
    // where that side is 16.
    const int s = b < m ? b + 2 : m - 2;
    const int cw = m_checkWidth;
    const int ch = m_checkHeight;
    // With icons the box moves left by half its width to make room for the icon.
    const int x = icons ? rect.x + (rect.width - s) / 2 - cw / 2 : rect.x + rect.width / 2 - s / 2;
    const int y = rect.y + rect.height / 2 - s / 2;
    const wxRect box(x, y, cw, ch);

    if (isBool) {
        if (GridCell_IsTrue(grid, row, col)) {
            wxRect inner = box;
            inner.Deflate(1);
            dc.SetTextForeground(attr.GetTextColour());
            const int hw = inner.width / 2;
            const int hh = inner.height / 2;
            // The mark takes the middle half: a box of 16 deflates to 14, so the mark is 7 wide
            // and starts 3 in.
            dc.DrawCheckMark(wxRect(inner.x + hw / 2, inner.y + hh / 2, hw, hh));
        }
        if (icons) {
            // Both pointers are known to be set here: icons implies owner, and isBool implies
            // table. An index of -1 yields null and no icon.
            const wxIcon* icon = owner->GetStateIcon(table->GetCellIcon(row, col));
            if (icon)
                dc.DrawIcon(*icon, x + cw + 5, rect.y + rect.height / 2 - m_iconHeight / 2);
        }
    }

    // The transparent brush keeps the mark inside the outline visible.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(isBool ? attr.GetTextColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT),
                    1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(box);
}
