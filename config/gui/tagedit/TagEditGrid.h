// The tag page's grid: the shared tag grid with the four tag columns, and the
// drawing of one printed page of its rows (column widths grown to the widest
// text of every row, the header band with its labels and lines, the cells).
#pragma once

#include <vector>
#include <wx/bitmap.h>

#include "config/tag/TagPrintLayout.h"
#include "support/gui/grid/TagGrid.h"

class CLadderViewStyle;
class CTagGridTable;
class wxDC;

class CTagEditGrid : public TagGrid
{
public:
    CTagEditGrid(wxWindow* parent, const wxString& name);

    // Attaches the table (the grid owns it) and sets the columns.
    void AttachTable(CTagGridTable* table);
    CTagGridTable* Table() const;

    // Printing, in the printout's drawing units.
    int PrintRowPitch() const;
    int PrintRowCount();
    int PrintContentWidth() const;
    void DrawPrintPage(wxDC& dc, CLadderViewStyle* style, const TagPrintSlice& slice);
    // The width of the printed columns as measured on the DC.
    int MeasuredPrintWidth(wxDC& dc);
    // The printed column widths of the last page drawn.
    const std::vector<int>& PrintColumnWidths() const { return m_PrintWidths; }

private:
    void MeasurePrintColumns(wxDC& dc);
    void DrawPrintHeader(wxDC& dc);
    void DrawPrintCells(wxDC& dc);

    CLadderViewStyle* m_Style = nullptr;
    wxBitmap m_HeaderBitmaps[2];
    wxBitmap m_CellBitmaps[2];
    std::vector<int> m_PrintWidths;
    int m_X0 = 0, m_Y0 = 0;
    TagPrintSlice m_Slice;
};

// The standard text height of printouts: the main frame's measured text
// height, in the printout's drawing units.
int TagPrint_TextHeight();
