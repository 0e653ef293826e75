/*
 * Sets up the tag grid on screen and draws its rows on paper. AttachTable gives the four columns
 * their widths, colours and editors. For printing, DrawPrintPage stores the style and the slice of
 * rows, measures the columns, then draws the header with the ruled lines and after it the cells.
 * Both drawing steps read the measured widths and share one row pitch, the text height plus 3, so
 * a change of spacing in one has to be made in the other.
 */
#include "config/gui/tagedit/TagEditGrid.h"

#include <algorithm>
#include <numeric>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "config/gui/tagedit/TagGridTable.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/style/LadderColours.h"
#include "support/gui/grid/MyBMPGridCellAttr.h"
#include "support/gui/grid/MyGridCellTextEditor.h"

namespace {

// Starting widths before DPI scaling; AttachTable passes them through FromDIP.
const int kWidths[4] = {30, 100, 120, 380};
const wxColour kNameColour(128, 128, 255);
const wxColour kDescriptionColour(0, 128, 0);

// The bitmap drawn over a background colour.
wxBitmap Over(const wxBitmap& image, const wxColour& background)
{
    // A missing image gives an invalid bitmap, which the drawing code tests with IsOk before use.
    if (!image.IsOk())
        return wxBitmap();
    wxBitmap out(image.GetWidth(), image.GetHeight());
    wxMemoryDC dc(out);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.DrawBitmap(image, 0, 0, true);
    // The bitmap has to be released from the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return out;
}

} // namespace

int TagPrint_TextHeight()
{
    return ViewTextHeight();
}

CTagEditGrid::CTagEditGrid(wxWindow* parent, const wxString& name) : TagGrid(parent)
{
    SetName(name);
    const wxBitmap& mark = GetColLabelBitmap(0);
    const CLadderViewStyle* style = GetLadderViewStyle();
    // The mark is flattened once per background: the face colour for the header band, white for
    // the cells. Only index 0 is filled, so column 1 fails the IsOk test in the header and gets
    // its text label.
    m_HeaderBitmaps[0] = Over(mark, style ? style->faceColour : wxColour(236, 233, 216));
    m_CellBitmaps[0] = Over(mark, *wxWHITE);
}

void CTagEditGrid::AttachTable(CTagGridTable* table)
{
    // The columns exist only once a table is attached, so this precedes the sizes and attributes.
    SetTable(table, true, wxGrid::wxGridSelectCells);
    SetRowLabelSize(FromDIP(50));
    for (int c = 0; c < 4; ++c) {
        SetColSize(c, FromDIP(kWidths[c]));
        // The starting width is also the minimum: a column can be dragged wider but not narrower.
        SetColMinimalWidth(c, FromDIP(kWidths[c]));
    }
    SetColMinimalAcceptableWidth(FromDIP(30));
    SetColAttr(0, new MyBMPGridCellAttr(GetColLabelBitmap(0)));
    for (int c = 1; c < 4; ++c) {
        auto* attr = new wxGridCellAttr;
        attr->SetBackgroundColour(*wxWHITE);
        if (c == 1)
            attr->SetTextColour(kNameColour);
        if (c == 3)
            attr->SetTextColour(kDescriptionColour);
        // Each column gets its own attribute and editor; SetColAttr takes over the attribute, so
        // nothing is deleted here.
        attr->SetEditor(new MyGridCellTextEditor);
        if (c != 3)
            attr->SetRenderer(new wxGridCellStringRenderer);
        SetColAttr(c, attr);
    }
}

CTagGridTable* CTagEditGrid::Table() const
{
    return dynamic_cast<CTagGridTable*>(GetTable());
}

int CTagEditGrid::PrintRowPitch() const
{
    // Must equal the step between lines and cells in the two drawing methods. A text height of 16
    // gives a pitch of 19.
    return TagPrint_TextHeight() + 3;
}

int CTagEditGrid::PrintRowCount()
{
    return GetNumberRows();
}

// Sums the widths on screen; MeasuredPrintWidth gives the sum grown to fit the texts.
int CTagEditGrid::PrintContentWidth() const
{
    int w = 0;
    for (int c = 0; c < GetNumberCols(); ++c)
        w += GetColSize(c);
    return w;
}

void CTagEditGrid::DrawPrintPage(wxDC& dc, CLadderViewStyle* style, const TagPrintSlice& slice)
{
    // The style may be null, in which case fixed colours are used. The pointer is kept, not owned,
    // and stays set after the page is drawn.
    m_Style = style;
    m_Slice = slice;
    m_X0 = m_Y0 = 0;
    MeasurePrintColumns(dc);
    DrawPrintHeader(dc);
    DrawPrintCells(dc);
}

// Measures afresh and so also replaces the widths that PrintColumnWidths returns.
int CTagEditGrid::MeasuredPrintWidth(wxDC& dc)
{
    MeasurePrintColumns(dc);
    return std::accumulate(m_PrintWidths.begin(), m_PrintWidths.end(), 0);
}

void CTagEditGrid::MeasurePrintColumns(wxDC& dc)
{
    m_PrintWidths.assign(static_cast<size_t>(GetNumberCols()), 0);
    wxGridTableBase* table = GetTable();
    for (int c = 0; c < GetNumberCols(); ++c) {
        int widest = 0;
        // Scans every row and not just the slice, so the columns keep the same widths from page to
        // page. Without a table the screen widths remain.
        for (int r = 0; table && r < GetNumberRows(); ++r)
            widest = std::max(widest, dc.GetTextExtent(table->GetValue(r, c)).GetWidth());
        // The 15 extra units leave room for the 5 unit indent and a right margin. A column 100
        // wide whose widest text is 120 prints 135 wide.
        m_PrintWidths[static_cast<size_t>(c)] = std::max(GetColSize(c), widest + 15);
    }
}

void CTagEditGrid::DrawPrintHeader(wxDC& dc)
{
    const int n = GetNumberCols();
    const int h = TagPrint_TextHeight();
    // Running edges, one more than there are columns: widths 30 and 100 give 0, 30, 130, so column
    // c lies between x[c] and x[c + 1].
    std::vector<int> x(static_cast<size_t>(n) + 1, m_X0);
    for (int c = 0; c < n; ++c)
        x[static_cast<size_t>(c) + 1] = x[static_cast<size_t>(c)] + m_PrintWidths[static_cast<size_t>(c)];
    if (m_Style)
        m_Style->SaveDC(dc);
    const wxColour face = m_Style ? m_Style->faceColour : wxColour(236, 233, 216);
    dc.SetBrush(wxBrush(face));
    // A preview's page DC has no background brush: the paper is white there.
    const wxBrush& paper = dc.GetBackground();
    dc.SetPen(wxPen(paper.IsOk() ? paper.GetColour() : *wxWHITE));
    dc.DrawRectangle(x[0], m_Y0, x[static_cast<size_t>(n)] - x[0], h + 2);
    for (int c = 0; c < n; ++c) {
        const int lx = x[static_cast<size_t>(c)] + 5, ly = m_Y0 + 1;
        if (c < 2 && m_HeaderBitmaps[c].IsOk())
            dc.DrawBitmap(m_HeaderBitmaps[c], lx, ly, true);
        else
            dc.DrawText(GetColLabelValue(c), lx, ly);
    }
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(x[0] + 1, m_Y0 + 1, x[static_cast<size_t>(n)] - 1, m_Y0 + 1);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x[0] + 1, m_Y0 + h + 2, x[static_cast<size_t>(n)], m_Y0 + h + 2);
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
    dc.DrawLine(x[0], m_Y0, x[static_cast<size_t>(n)], m_Y0);
    // One line closes the header and one each row. With a text height of 16 and two rows the lines
    // lie at 19, 38 and 57, and 57 is where the vertical lines end.
    const int last = m_Y0 + (m_Slice.count + 1) * (h + 3);
    for (int k = 1; k <= m_Slice.count + 1; ++k)
        dc.DrawLine(x[0], m_Y0 + k * (h + 3), x[static_cast<size_t>(n)], m_Y0 + k * (h + 3));
    for (int c = 0; c <= n; ++c)
        dc.DrawLine(x[static_cast<size_t>(c)], last, x[static_cast<size_t>(c)], m_Y0);
    // Black just left of each edge and white just right of it give the header cells a raised look.
    dc.SetPen(*wxBLACK_PEN);
    for (int c = 1; c <= n; ++c)
        dc.DrawLine(x[static_cast<size_t>(c)] - 1, m_Y0 + h + 2, x[static_cast<size_t>(c)] - 1, m_Y0 + 1);
    dc.SetPen(*wxWHITE_PEN);
    for (int c = 0; c < n; ++c)
        dc.DrawLine(x[static_cast<size_t>(c)] + 1, m_Y0 + h + 2, x[static_cast<size_t>(c)] + 1, m_Y0 + 1);
    if (m_Style)
        m_Style->RestoreDC(dc);
}

void CTagEditGrid::DrawPrintCells(wxDC& dc)
{
    wxGridTableBase* table = GetTable();
    if (!table)
        return;
    const int n = GetNumberCols();
    const int h = TagPrint_TextHeight();
    std::vector<int> x(static_cast<size_t>(n) + 1, m_X0);
    for (int c = 0; c < n; ++c)
        x[static_cast<size_t>(c) + 1] = x[static_cast<size_t>(c)] + m_PrintWidths[static_cast<size_t>(c)];
    if (m_Style)
        m_Style->SaveDC(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxColour symbols = m_Style ? m_Style->GetColour(COLOR_ID_Symbols) : kNameColour;
    const wxColour comments = m_Style ? m_Style->GetColour(COLOR_ID_PouComment) : kDescriptionColour;
    for (int k = 0; k < m_Slice.count; ++k) {
        // A slice reaching past the last row stops there, though the header has already ruled
        // lines for its full count.
        const int row = m_Slice.first + k;
        if (row >= GetNumberRows())
            break;
        // The first row starts one unit below the header's closing line: with a text height of 16
        // that line is at 19, the first text at 20 and the second at 39.
        const int y = m_Y0 + h + 4 + k * (h + 3);
        // Column 0 prints as the mark bitmap for "Y" and stays blank for other values.
        if (table->GetValue(row, 0) == "Y" && m_CellBitmaps[0].IsOk())
            dc.DrawBitmap(m_CellBitmaps[0], x[0] + 5, y, true);
        for (int c = 1; c < n && c < 4; ++c) {
            dc.SetTextForeground(c == 1 ? symbols : c == 2 ? *wxBLACK : comments);
            dc.DrawText(table->GetValue(row, c), x[static_cast<size_t>(c)] + 5, y);
        }
    }
    if (m_Style)
        m_Style->RestoreDC(dc);
}
