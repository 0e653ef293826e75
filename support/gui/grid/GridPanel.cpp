/*
 * Builds a real grid with sample content, lets it size itself and reads the resulting widths and
 * heights back. Whether a first title was given decides if the title column is column 0 or the row
 * labels, and the width getters follow that choice.
 */
#include "support/gui/grid/GridPanel.h"

#include <algorithm>
#include <wx/grid.h>

#include "support/gui/grid/TestGridTable.h"

CGridPanel_my::CGridPanel_my(wxWindow* parent, const wxArrayString& titles, const wxChar* firstTitle)
    : m_noTitleColumn(firstTitle == nullptr)
{
    wxArrayString all;
    if (firstTitle)
        all.Add(firstTitle);
    for (const wxString& t : titles)
        all.Add(t);
    m_grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                        "grid");
    // There are at least four columns, even with fewer titles.
    m_table = new TestGridTable(TestGridTable::ROWS, std::max(4, static_cast<int>(all.size())), all);
    // The grid takes ownership of the table, so the destructor destroys just the grid.
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    m_grid->AutoSize();
}

CGridPanel_my::~CGridPanel_my()
{
    m_grid->Destroy();
}

int CGridPanel_my::GetTitleWidth() const
{
    return m_noTitleColumn ? m_grid->GetRowLabelSize() : m_grid->GetColSize(0);
}

int CGridPanel_my::GetFirstColWidth() const
{
    return GetTitleWidth();
}

int CGridPanel_my::GetColWidth(int index) const
{
    // With a title column, data column 0 is grid column 1. An index outside the grid yields width
    // 0.
    const int col = m_noTitleColumn ? index : index + 1;
    if (col < 0 || col >= m_grid->GetNumberCols())
        return 0;
    return m_grid->GetColSize(col);
}

int CGridPanel_my::GetDataWidth() const
{
    const int width = m_grid->GetClientSize().x;
    return m_noTitleColumn ? width : width - m_grid->GetRowLabelSize();
}

int CGridPanel_my::GetRowHeight() const
{
    return m_grid->GetNumberRows() > 0 ? m_grid->GetRowSize(0) : 0;
}

int CGridPanel_my::GetFreeHeight() const
{
    // Row 0 stands for the height of every row; the result is negative when the rows need more
    // than the grid's height.
    return m_grid->GetSize().y - GetRowHeight() * m_grid->GetNumberRows();
}
