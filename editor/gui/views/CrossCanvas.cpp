/*
 * Shows a cross-reference table as an index, byte or bit page and draws the same grid for
 * printing. CCrossPanel creates the grid and gives it a table adapter for its kind; the adapters
 * answer wxGrid from the CCrossRefTable through the CrossGrid functions, so cell text is fetched
 * on demand. A double click goes back through the adapter to CCrossRefTable::GoToEntry, and a grid
 * whose table is not valid paints a message in place of its cells. For printing, PrintPage sets
 * the row range, measures the columns and then draws the frame and the rows.
 */
#include "editor/gui/views/CrossCanvas.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/style/LadderColours.h"
#include "editor/views/CrossGridText.h"
#include "editor/views/CrossRefTable.h"
#include "editor/views/PrintLayout.h"
#include "ladder/doc/LadderDocHost.h"

namespace {

// The message says that the resource index table can be shown properly only after everything has
// been compiled.
const wxString& NotCompiledText()
{
    static const wxString text = wxString::FromUTF8("全部编译后才可正常显示资源索引表");
    return text;
}

} // namespace

// Grid tables.

int CCrossGridTableBase::GetNumberRows()
{
    return CrossGrid_RowCount(table_, kind_);
}

int CCrossGridTableBase::GetNumberCols()
{
    return CrossGrid_ColCount(kind_);
}

wxString CCrossGridTableBase::GetValue(int row, int col)
{
    return CrossGrid_Value(table_, kind_, row, col);
}

wxString CCrossGridTableBase::GetColLabelValue(int col)
{
    return CrossGrid_ColLabel(kind_, col);
}

wxString CCrossGridTableBase::GetRowLabelValue(int row)
{
    return CrossGrid_RowLabel(table_, kind_, row);
}

CCrossIndexTable::CCrossIndexTable(CCrossRefTable* table) : CCrossGridTableBase(table, CrossPage::Index) {}

// Reading a cell as a bool is an action here: it goes to the row's entry and tells whether that
// worked. CCrossCanvas::DoGoTo calls it through the base table class and so needs no knowledge of
// this one. It must not be called just to read a value.
bool CCrossIndexTable::GetValueAsBool(int row, int)
{
    return GoToEntry(row);
}

bool CCrossIndexTable::GoToEntry(int row)
{
    return table_ && table_->GoToEntry(row);
}

CCrossByteTable::CCrossByteTable(CCrossRefTable* table) : CCrossGridTableBase(table, CrossPage::Bytes) {}

CCrossBitTable::CCrossBitTable(CCrossRefTable* table) : CCrossGridTableBase(table, CrossPage::Bits) {}

// The grid.

wxBEGIN_EVENT_TABLE(CCrossCanvas, wxGrid)
    EVT_GRID_CELL_LEFT_DCLICK(CCrossCanvas::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_DCLICK(CCrossCanvas::OnLabelLeftDClick)
    EVT_GRID_CELL_RIGHT_CLICK(CCrossCanvas::OnCellRightClick)
    EVT_GRID_LABEL_LEFT_CLICK(CCrossCanvas::OnLabelLeftClick)
    EVT_GRID_LABEL_RIGHT_CLICK(CCrossCanvas::OnLabelRightClick)
wxEND_EVENT_TABLE()

CCrossCanvas::CCrossCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, wxID_ANY, pos, size, wxWANTS_CHARS | wxBORDER_RAISED, "grid"), style_(GetLadderViewStyle())
{
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    DisableDragRowSize();
    // The cells are painted by this child window, not by the wxGrid itself, so the handler has to
    // be bound to it.
    GetGridWindow()->Bind(wxEVT_PAINT, &CCrossCanvas::OnGridWindowPaint, this);
}

CCrossCanvas::~CCrossCanvas() = default;

void CCrossCanvas::OnGridWindowPaint(wxPaintEvent& event)
{
    // Skip passes the event to the grid window's own paint handler. No wxPaintDC may be made
    // before this point, since creating one uses up the area to be repainted.
    if (valid_) {
        event.Skip();
        return;
    }
    // The table is out of date and has no rows: the space beyond the cells
    // as the grid paints it, with the message over it.
    wxWindow* area = GetGridWindow();
    wxPaintDC dc(area);
    PrepareDCFor(dc, m_gridWin);
    DrawGridSpace(dc, m_gridWin);
    int w = 0, h = 0;
    area->GetClientSize(&w, &h);
    const int labels = GetGridRowLabelWindow() ? GetGridRowLabelWindow()->GetSize().x : 0;
    // PrepareDCFor shifts the DC by the scroll position. Taking the visible corner in unscrolled
    // coordinates cancels that shift, so the message stays in view.
    const wxPoint origin = CalcGridWindowUnscrolledPosition(wxPoint(0, 0), m_gridWin);
    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_TOP;
    GetDefaultCellAlignment(&hAlign, &vAlign);
    dc.SetFont(GetDefaultCellFont());
    dc.SetTextForeground(GetDefaultCellTextColour());
    // The text is inset by 2 pixels on each side, and the label width is taken off as well: an
    // area 500 wide with labels of 60 leaves 436.
    dc.DrawLabel(NotCompiledText(), wxRect(origin.x + 2, origin.y + 2, w - labels - 4, h - 4), hAlign | vAlign);
}

bool CCrossCanvas::DoGoTo(int row)
{
    if (!m_created || !GetTable()) {
        wxFAIL_MSG("Called wxGrid::DoGoTo() before calling CreateGrid()");
        return false;
    }
    if (IsCellEditControlEnabled())
        DisableCellEditControl();
    // Column 0 is only a filler, as CCrossIndexTable ignores the column. False tells the
    // double-click handlers to skip the event.
    return GetTable()->GetValueAsBool(row, 0);
}

// Label clicks pass row or column 0 without asking whether the grid has cells. With no rows or
// columns the range test fails and the cursor stays where it is.
void CCrossCanvas::MakeCurrent(int row, int col)
{
    if (row >= 0 && col >= 0 && row < GetNumberRows() && col < GetNumberCols())
        SetGridCursor(row, col);
}

void CCrossCanvas::OnCellLeftDClick(wxGridEvent& event)
{
    if (!DoGoTo(event.GetRow()))
        event.Skip();
}

void CCrossCanvas::OnLabelLeftDClick(wxGridEvent& event)
{
    // wxGrid gives -1 for the missing coordinate of a label: a row label has column -1, a column
    // label has row -1, and the corner has both.
    if (event.GetRow() >= 0 && event.GetCol() < 0) {
        if (!DoGoTo(event.GetRow()))
            event.Skip();
        return;
    }
    event.Skip();
}

void CCrossCanvas::OnCellRightClick(wxGridEvent& event)
{
    MakeCurrent(event.GetRow(), event.GetCol());
}

void CCrossCanvas::OnLabelLeftClick(wxGridEvent& event)
{
    // A click on a column label moves the cursor to the first row and is not skipped, so wxGrid
    // does not select the column. Row label clicks are skipped below and still select their row.
    if (event.GetCol() >= 0 && event.GetRow() < 0) {
        ClearSelection();
        MakeCurrent(0, event.GetCol());
        return;
    }
    if (event.GetRow() >= 0)
        MakeCurrent(event.GetRow(), 0);
    event.Skip();
}

void CCrossCanvas::OnLabelRightClick(wxGridEvent& event)
{
    // wxGrid does not select on a right click by itself, so the old selection is dropped and the
    // clicked row is selected here.
    ClearSelection();
    if (event.GetCol() >= 0 && event.GetRow() < 0) {
        MakeCurrent(0, event.GetCol());
        return;
    }
    if (event.GetRow() >= 0) {
        MakeCurrent(event.GetRow(), 0);
        if (event.GetRow() < GetNumberRows())
            SelectRow(event.GetRow(), event.ControlDown() || event.ShiftDown());
    }
}

// Printing.

int CCrossCanvas::PrintTextHeight() const
{
    return ViewTextHeight();
}

// Adds up the sizes on the screen. MeasuredPrintWidth gives the width on a print DC instead, which
// is what PrintPage draws with.
int CCrossCanvas::GetPrintWidth()
{
    int w = GetRowLabelSize();
    for (int c = 0; c < GetNumberCols(); ++c)
        w += GetColSize(c);
    return w;
}

// DrawPrintCells steps its rows by the same text height plus 3, so the two must change together.
int CCrossCanvas::GetPrintRowHeight()
{
    return PrintTextHeight() + 3;
}

int CCrossCanvas::GetPrintRowCount()
{
    return GetNumberRows();
}

void CCrossCanvas::MeasurePrintColumns(wxDC& dc)
{
    // Entry 0 is the row-label column, so entry i belongs to grid column i - 1. The drawing
    // methods count on this.
    printWidths_ = Print_GridColumnWidths(*this, dc, GetRowLabelSize());
}

int CCrossCanvas::MeasuredPrintWidth(wxDC& dc)
{
    MeasurePrintColumns(dc);
    int w = 0;
    for (int x : printWidths_)
        w += x;
    return w;
}

// The row range, origin and style are passed to the drawing methods in members, so they are set
// first, and the columns must be measured before the frame is drawn. The given style stays in
// style_ after the call.
void CCrossCanvas::PrintPage(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount)
{
    printFirst_ = firstRow;
    printCount_ = rowCount;
    originX_ = 0;
    originY_ = 0;
    style_ = style;
    MeasurePrintColumns(dc);
    DrawPrintFrame(dc);
    if (kind_ == CrossPage::Index)
        DrawPrintIndexRows(dc);
    else
        DrawPrintUsageRows(dc);
}

void CCrossCanvas::DrawPrintFrame(wxDC& dc)
{
    // Turns the widths into edges, one more than there are columns: widths 60, 100 and 110 give 0,
    // 60, 160 and 270.
    std::vector<int> x{originX_};
    for (int w : printWidths_)
        x.push_back(x.back() + w);
    wxGridTableBase* table = GetTable();
    // The row-label column has no title.
    Print_DrawTableFrame(dc, style_, x, printCount_, [&](size_t column, int cx, int cy) {
        if (column == 0)
            return;
        const int c = static_cast<int>(column) - 1;
        dc.DrawText(table ? table->GetColLabelValue(c) : GetColLabelValue(c), cx, cy);
    });
}

void CCrossCanvas::DrawPrintCells(wxDC& dc, bool colours)
{
    if (style_)
        style_->SaveDC(dc);
    std::vector<int> x{originX_};
    for (int w : printWidths_)
        x.push_back(x.back() + w);
    const int th = PrintTextHeight();
    wxGridTableBase* table = GetTable();
    for (int r = 0; r < printCount_; ++r) {
        // The heading takes the text height plus 4, each row the text height plus 3. With a text
        // height of 16, row 2 of the page starts at 0 + 16 + 4 + 2 * 19 = 58.
        const int y = originY_ + th + 4 + r * (th + 3);
        const int row = printFirst_ + r;
        for (size_t i = 0; i < printWidths_.size(); ++i) {
            if (colours) {
                wxColour c = *wxBLACK;
                // Printed columns 2 to 4 are grid columns 1 to 3 and take the colours
                // SetupIndexPage gives them: i = 3 is grid column 2, with COLOR_ID_Block_Cross + 1
                // in both places.
                if (style_ && i >= 2 && i <= 4)
                    c = style_->GetColour(static_cast<int>(COLOR_ID_Block_Cross + (i - 2)));
                dc.SetTextForeground(c);
            }
            wxString text;
            if (i == 0)
                text = table ? table->GetRowLabelValue(row) : wxString();
            else if (table)
                text = table->GetValue(row, static_cast<int>(i) - 1);
            dc.DrawText(text, x[i] + 5, y);
        }
    }
    if (style_)
        style_->RestoreDC(dc);
}

// The panel.

wxBEGIN_EVENT_TABLE(CCrossPanel, wxPanel)
    EVT_CHILD_FOCUS(CCrossPanel::OnChildFocus)
    EVT_SIZE(CCrossPanel::OnSize)
wxEND_EVENT_TABLE()

CCrossPanel::CCrossPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    grid_ = new CCrossCanvas(this, wxDefaultPosition, GetClientSize());
    grid_->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    // Ten rows and eight columns headed +7 down to +0 stand in the grid until SetupCommon puts a
    // cross-reference table in their place.
    grid_->AppendRows(10);
    grid_->AppendCols(8);
    for (int i = 0; i < 8; ++i)
        grid_->SetColLabelValue(i, wxString::Format("+%d", 7 - i));
    grid_->SetDefaultColSize(FromDIP(65), true);
}

CCrossPanel::~CCrossPanel() = default;

CCrossRefTable* CCrossPanel::GetCrossRefTable() const
{
    // Null without an owner; SetupCommon then marks the grid's table as not valid.
    return owner_ ? owner_->GetTable() : nullptr;
}

void CCrossPanel::SetupPage(int kind)
{
    switch (kind) {
    case CrossPage::Index: SetupIndexPage(); break;
    case CrossPage::Bytes: SetupBytePage(); break;
    case CrossPage::Bits: SetupBitPage(); break;
    default: break;
    }
}

// Must run before a setup method sets column attributes, because wxGrid keeps these with the table
// and they would be lost in the swap. Passing true gives the grid ownership: it deletes the table
// it owned before, and later this one.
void CCrossPanel::SetupCommon(int kind, wxGridTableBase* table)
{
    grid_->SetKind(kind);
    grid_->SetTitle(CrossPage_Title(kind));
    grid_->SetTable(table, true, wxGrid::wxGridSelectCells);
    CCrossRefTable* cross = GetCrossRefTable();
    grid_->SetTableValid(cross && cross->IsValid());
}

void CCrossPanel::SetupIndexPage()
{
    if (!grid_)
        return;
    SetupCommon(CrossPage::Index, new CCrossIndexTable(GetCrossRefTable()));
    CLadderViewStyle* style = GetLadderViewStyle();
    static const int widths[] = {100, 100, 110, 300};
    // The column counts in the three setup methods have to agree with CrossGrid_ColCount for their
    // kind, since wxGrid rejects a size for a column it does not have.
    for (int c = 0; c < 4; ++c) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly();
        if (c >= 1 && style)
            attr->SetTextColour(style->GetColour(COLOR_ID_Block_Cross + (c - 1)));
        // The grid takes over the attribute's reference, so it is not released here.
        grid_->SetColAttr(c, attr);
        // The starting width is also the least one, so the user can widen a column but not make it
        // narrower.
        grid_->SetColMinimalWidth(c, FromDIP(widths[c]));
        grid_->SetColSize(c, FromDIP(widths[c]));
    }
    grid_->SetRowLabelSize(FromDIP(60));
    grid_->SetColMinimalAcceptableWidth(30);
    grid_->ForceRefresh();
}

void CCrossPanel::SetupBytePage()
{
    if (!grid_)
        return;
    SetupCommon(CrossPage::Bytes, new CCrossByteTable(GetCrossRefTable()));
    for (int c = 0; c < 10; ++c) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly();
        attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid_->SetColAttr(c, attr);
        grid_->SetColMinimalWidth(c, FromDIP(44));
        grid_->SetColSize(c, FromDIP(44));
    }
    grid_->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid_->SetCornerLabelValue("Byte");
    grid_->ForceRefresh();
}

void CCrossPanel::SetupBitPage()
{
    if (!grid_)
        return;
    SetupCommon(CrossPage::Bits, new CCrossBitTable(GetCrossRefTable()));
    for (int c = 0; c < 8; ++c) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly();
        attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid_->SetColAttr(c, attr);
        grid_->SetColMinimalWidth(c, FromDIP(55));
        grid_->SetColSize(c, FromDIP(55));
    }
    grid_->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid_->SetCornerLabelValue("Bit");
    grid_->ForceRefresh();
}

void CCrossPanel::OnChildFocus(wxChildFocusEvent& event)
{
    // Skipped so that the panel's own focus tracking still sees the event.
    event.Skip();
    ActivateViewFrameOf(this, ViewKey::Cross);
}

void CCrossPanel::OnSize(wxSizeEvent& event)
{
    if (grid_) {
        // There is no sizer; the grid is fitted to the panel here on every size change.
        grid_->SetSize(0, 0, event.GetSize().x, event.GetSize().y, wxSIZE_AUTO);
        grid_->Refresh(true);
    }
    event.Skip();
}
