/*
 * Shows a block's local symbols as a live grid in a strip panel, and paints the same table with
 * plain lines and text for printing. Print stores the origin, style and column widths in the grid,
 * and the header and body then draw from that shared state. The panel makes its grid in
 * CreateControls and receives the symbols later through BindTable. When the panel is resized, the
 * grid follows its height while the width stays tied to the ladder page.
 */
#include "editor/gui/LocalVarGrid.h"

#include <wx/dc.h>
#include <wx/sizer.h>

#include "editor/gui/LadderSymbolGridTable.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/EditorShellValues.h"
#include "editor/style/LadderMetrics.h"
#include "support/gui/FitToSizer.h"

namespace {
// A positive global text height wins, then the style's line height, then 16. Measuring and
// printing both ask here, so their row heights agree.
int TextHeight(const CLadderViewStyle* style)
{
    if (guiTextHeight > 0)
        return guiTextHeight;
    return style ? style->LineHeight() : 16;
}
} // namespace

CLocalVarGrid::CLocalVarGrid(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : TagGrid(parent, pos, size), style(GetLadderViewStyle())
{
}

void CLocalVarGrid::DrawColLabel(wxDC& dc, int col)
{
    wxGrid::DrawColLabel(dc, col);
}

wxSize CLocalVarGrid::GetPrintSize()
{
    int width = 0;
    for (int c = 0; c < GetNumberCols(); ++c)
        width += GetColSize(c);
    width += GetNumberCols();
    // The additional row is the header: 3 rows with a text height of 16 give 4 * 19 + 9 = 85.
    return wxSize(width, (GetNumberRows() + 1) * (TextHeight(style) + 3) + 9);
}

void CLocalVarGrid::CacheColWidths()
{
    printColWidths.clear();
    for (int c = 0; c < GetNumberCols(); ++c)
        printColWidths.push_back(GetColSize(c));
}

void CLocalVarGrid::Print(wxDC& dc, CLadderViewStyle* printStyle, const wxPoint& origin)
{
    printX = origin.x;
    printY = origin.y;
    // A null print style keeps the one already held; with neither, nothing is drawn.
    if (printStyle)
        style = printStyle;
    if (!style)
        return;
    CacheColWidths();
    PrintHeader(dc);
    PrintBody(dc);
}

void CLocalVarGrid::PrintHeader(wxDC& dc)
{
    style->SaveDC(dc);
    // With a text height of 16, h is 18 and the row pitch p is 19, the same text height + 3 as in
    // GetPrintSize.
    const int h = TextHeight(style) + 2, p = h + 1;
    const int n = static_cast<int>(printColWidths.size());
    const int rows = GetNumberRows();
    // Holds the n + 1 column edges: widths 120, 80 and 250 from printX 10 give 10, 130, 210 and
    // 460.
    std::vector<int> x(n + 1, printX);
    for (int i = 0; i < n; ++i)
        x[i + 1] = x[i] + printColWidths[i];
    // The face colour covers at most three columns; the minimum keeps the index valid when there
    // are fewer.
    const int x3 = x[std::min(3, n)];

    dc.SetPen(wxPen(style->faceColour3));
    dc.SetBrush(wxBrush(style->faceColour3));
    dc.DrawRectangle(x[0], printY, x3 - x[0], h);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int i = 0; i < n; ++i)
        dc.DrawText(GetColLabelValue(i), x[i] + 5, printY + 1);

    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(x[0] + 1, printY + 1, x[n] - 1, printY + 1);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x[0] + 1, printY + h, x[n], printY + h);

    dc.SetPen(wxPen(style->greyColour, 1));
    dc.DrawLine(x[0], printY, x[n], printY);
    // The first of these lines closes the header, and each later one closes a row.
    for (int k = 1; k <= rows + 1; ++k)
        dc.DrawLine(x[0], printY + k * p, x[n], printY + k * p);
    const int last = printY + (rows + 1) * p;
    for (int i = 0; i <= n; ++i)
        dc.DrawLine(x[i], last, x[i], printY);

    // A dark line inside each right edge and a light one inside each left edge make the labels
    // look raised.
    dc.SetPen(*wxBLACK_PEN);
    for (int i = 1; i <= n; ++i)
        dc.DrawLine(x[i] - 1, printY + h, x[i] - 1, printY + 1);
    dc.SetPen(*wxWHITE_PEN);
    for (int i = 0; i < n; ++i)
        dc.DrawLine(x[i] + 1, printY + h, x[i] + 1, printY + 1);
    style->RestoreDC(dc);
}

void CLocalVarGrid::PrintBody(wxDC& dc)
{
    style->SaveDC(dc);
    const int h = TextHeight(style) + 2, p = h + 1;
    const int n = static_cast<int>(printColWidths.size());
    wxGridTableBase* table = GetTable();
    for (int r = 0; r < GetNumberRows(); ++r) {
        int x = printX;
        for (int c = 0; c < n; ++c) {
            // The colour is set again for each cell because the previous column left its own
            // behind.
            if (c == 0)
                dc.SetTextForeground(style->symbolColour);
            else if (c == 1)
                dc.SetTextForeground(*wxBLACK);
            else if (c == 2)
                dc.SetTextForeground(style->commentColour);
            const wxString text = table ? table->GetValue(r, c) : wxString();
            // With h 18 and p 19 the rows start at 20, 39 and so on below printY, one pixel under
            // the line above them.
            dc.DrawText(text, x + 5, printY + h + 2 + r * p);
            x += printColWidths[c];
        }
    }
    style->RestoreDC(dc);
}

wxIMPLEMENT_DYNAMIC_CLASS(local_val_view, wxPanel);

wxBEGIN_EVENT_TABLE(local_val_view, wxPanel)
    EVT_SIZE(local_val_view::OnSize)
wxEND_EVENT_TABLE()

local_val_view::local_val_view(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

local_val_view::~local_val_view()
{
    // The grid is a child window and is destroyed later, by the panel's base class, so its table
    // is dropped while both still exist.
    if (grid)
        grid->SetTable(nullptr, false);
}

bool local_val_view::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The window has to exist before the grid can be made its child.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    FitToSizerAndCentre(this);
    return true;
}

void local_val_view::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    const LadderMetrics& m = CurrentLadderMetrics();
    // A spacer as wide as the ladder's left margin, so that the grid starts where the margin ends.
    sizer->Add(m.leftMargin, 5);
    grid = new CLocalVarGrid(this, wxDefaultPosition, wxSize(m.pageWidth + 5, FromDIP(2)));
    grid->SetSize(wxSize(m.pageWidth + 5, FromDIP(80)));
    grid->SetColLabelSize(FromDIP(22));
    grid->SetRowLabelSize(FromDIP(50));
    grid->DisableDragRowSize();
    sizer->Add(grid, 0, wxALIGN_CENTER_VERTICAL);
}

void local_val_view::BindTable(CNetworkList* networks)
{
    networkList = networks;
    if (!grid)
        return;
    grid->SetTable(new CLadderSymbolGridTable(networks), true, wxGrid::wxGridSelectCells);
    LadderSymbolGrid_Setup(grid);
    grid->ForceRefresh();
}

void local_val_view::OnSize(wxSizeEvent& event)
{
    // A size event can arrive before CreateControls has made the grid.
    if (grid) {
        grid->SetSize(wxSize(CurrentLadderMetrics().pageWidth + 5, event.GetSize().y));
        // The sizer item gets the new size as its minimum, so that the next layout does not go
        // back to the old one.
        if (wxSizerItem* item = GetSizer() ? GetSizer()->GetItem(grid) : nullptr)
            item->SetMinSize(grid->GetSize());
    }
    event.Skip();
}
