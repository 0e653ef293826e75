/*
 * Prints a list of grids as one document with running page numbers and one common scale.
 * GetPageInfo runs Paginate, which measures the grids, picks the scale and cuts the rows into
 * pages; HasPage, FindPage and OnPrintPage only read that result, so pagination has to come first.
 * records_ and pages_ are filled in step: the table number found in pages_ is the index into
 * records_. A derived class supplies the grids, and the two free functions at the end help a grid
 * measure its columns and draw its frame.
 */
#include "editor/gui/views/GridPrintout.h"

#include <algorithm>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/settings.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/services/ViewFrameServices.h"

CGridPrintout::~CGridPrintout()
{
    ClearPages();
}

void CGridPrintout::ClearPages()
{
    // Both are cleared together because the table numbers in pages_ index records_.
    records_.clear();
    pages_.Clear();
}

void CGridPrintout::Paginate()
{
    style_ = GetLadderViewStyle();
    ClearPages();
    wxDC* dc = GetDC();
    const wxRect paper = GetPaperRectPixels();
    paper_ = {paper.x, paper.y, paper.width, paper.height};
    int wMm = 0, hMm = 0;
    GetPageSizeMM(&wMm, &hMm);
    printable_ = Print_PrintableRect(paper_, wMm, hMm, ViewPrintMargins());

    // The font is set before any measuring, since the text widths depend on it.
    if (style_) {
        style_->SetPrintMode(true);
        if (dc)
            dc->SetFont(style_->GetTextFont());
    }
    const std::vector<PrintedGrid> grids = PrintedGrids();
    const int reference = style_ ? style_->Metrics().pageWidth + style_->Metrics().leftMargin : 740;
    // Texts are measured at the scale they are drawn at on this device.
    const double f = PrintoutDeviceFactor(*this);
    // Gives the widest grid's width at a trial scale. The scale is set on the DC first because
    // text extents do not grow exactly in proportion to it; without a DC the answer is 0.
    auto measure = [&](double scale) {
        int widest = 0;
        if (!dc)
            return widest;
        dc->SetUserScale(scale * f, scale * f);
        for (const PrintedGrid& g : grids)
            if (g.grid)
                widest = std::max(widest, g.grid->MeasuredPrintWidth(*dc));
        return widest;
    };
    printScale_ = Print_FitScale(printable_.width, reference, measure);
    // Text height + 3 is the distance between row lines in Print_DrawTableFrame; the two must
    // agree or the rows run past the page.
    rowsPerPage_ = Print_RowsPerPage(printable_.height, printScale_, ViewTextHeight() + 3);

    // A null grid gets a record too, with 0 rows, which keeps records_ and pages_ in step.
    for (const PrintedGrid& g : grids) {
        auto rec = std::make_unique<GridPrintOjb>();
        rec->grid = g.grid;
        rec->header = g.header;
        if (g.grid) {
            rec->gridWidth = g.grid->GetPrintWidth();
            rec->rowHeight = g.grid->GetPrintRowHeight();
            rec->rows = g.grid->GetPrintRowCount();
        }
        rec->scale = printScale_;
        rec->ranges = Print_RowRanges(rec->rows, rowsPerPage_);
        pages_.AddTable(rec->ranges);
        records_.push_back(std::move(rec));
    }
    // A printout without rows still prints its first header.
    pages_.EnsureOnePage();
    if (!records_.empty() && records_.front()->ranges.empty())
        records_.front()->ranges = pages_.Tables().front();
    // Measuring left the last trial scale on the DC, so the chosen one is set again.
    if (dc)
        dc->SetUserScale(printScale_ * f, printScale_ * f);
    pageCount_ = std::max(1, pages_.PageCount());
}

void CGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo)
{
    // The framework asks for the page range before it asks for pages, which makes this the place
    // to paginate.
    Paginate();
    *minPage = 1;
    *maxPage = pageCount_;
    *selFrom = 1;
    *selTo = pageCount_;
}

bool CGridPrintout::HasPage(int page)
{
    return page <= pageCount_;
}

CGridPrintout::GridPrintOjb* CGridPrintout::FindPage(int page)
{
    // The row range is written into the grid's shared record, so it holds only until the next
    // call: two pages of one grid return the same pointer. The record stays owned by records_.
    int table = 0;
    PrintRowRange range;
    if (!pages_.FindPage(page, table, range) || table >= static_cast<int>(records_.size()))
        return nullptr;
    GridPrintOjb* rec = records_[static_cast<size_t>(table)].get();
    rec->firstRow = range.firstRow;
    rec->rowCount = range.rowCount;
    return rec;
}

bool CGridPrintout::OnPrintPage(int page)
{
    // Returning false ends the print job; pageFailed_ stays set so that the caller can tell a page
    // that failed.
    wxDC* dc = GetDC();
    if (!dc) {
        pageFailed_ = true;
        return false;
    }
    style_ = GetLadderViewStyle();
    if (style_) {
        style_->SetPrintMode(true);
        dc->SetFont(style_->GetTextFont());
    }
    // Laid out in the page's pixels, drawn in the device's (a preview's
    // bitmap is smaller than the printer's page).
    const double f = PrintoutDeviceFactor(*this);
    const PrintRect area = Print_OnDevice(printable_, f);
    dc->SetUserScale(printScale_ * f, printScale_ * f);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetBackground(*wxTRANSPARENT_BRUSH);
    // The height goes from pixels to the scaled units used for drawing: 3000 pixels at scale 2.5
    // are 1200 units.
    const int pageHeight = static_cast<int>(printable_.height / printScale_);
    GridPrintOjb* rec = FindPage(page);
    if (!rec) {
        pageFailed_ = true;
        return false;
    }
    // With the origin at the printable area's corner, the header's negative y falls in the top
    // margin. At text height 14 the header starts at -21 and the page number 7 below the area.
    dc->SetDeviceOrigin(area.x, area.y);
    const int g = ViewTextHeight();
    dc->DrawText(rec->header, 0, -(3 * g) / 2);
    dc->DrawText(wxString::Format("Page: %d", page), 0, pageHeight + g / 2);
    if (rec->grid)
        rec->grid->PrintPage(*dc, style_, rec->firstRow, rec->rowCount);
    return true;
}

void Print_DrawTableFrame(wxDC& dc, CLadderViewStyle* style, const std::vector<int>& edges, int rowCount,
                          const std::function<void(size_t column, int x, int y)>& headerCell)
{
    if (edges.empty())
        return;
    if (style)
        style->SaveDC(dc);
    const wxPen initialPen = *wxBLACK_PEN;
    const std::vector<int>& x = edges;
    const int last = x.back();
    const int y0 = 0;
    // The band plus its line is one row step. At text height 14, H is 16 and the step 17, so 3
    // rows and the band end at 68, where the last horizontal line is drawn too.
    const int H = ViewTextHeight() + 2;
    const int bottom = y0 + (rowCount + 1) * (H + 1);

    const wxColour face = style ? style->faceColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(dc.GetBackground().GetColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x[0], y0, last - x[0], H);
    // There is one edge more than there are columns: edges 0, 40, 100 give two titles, at x 5 and
    // 45.
    for (size_t i = 0; i + 1 < x.size(); ++i)
        headerCell(i, x[i] + 5, y0 + 1);

    // White under the top edge and black along the bottom make the band look raised.
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(x[0] + 1, y0 + 1, last - 1, y0 + 1);
    dc.SetPen(initialPen);
    dc.DrawLine(x[0] + 1, y0 + H, last, y0 + H);

    dc.SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(x[0], y0, last, y0);
    for (int k = 1; k <= rowCount + 1; ++k)
        dc.DrawLine(x[0], y0 + k * (H + 1), last, y0 + k * (H + 1));
    for (int xi : x)
        dc.DrawLine(xi, y0, xi, bottom);

    // Within the band, each inner edge gets black on its left and white on its right, beside the
    // grey line, so each title looks like a button. The outer edges get only the side facing
    // inwards.
    dc.SetPen(initialPen);
    for (size_t i = 1; i < x.size(); ++i)
        dc.DrawLine(x[i] - 1, y0 + 1, x[i] - 1, y0 + H);
    dc.SetPen(*wxWHITE_PEN);
    for (size_t i = 0; i + 1 < x.size(); ++i)
        dc.DrawLine(x[i] + 1, y0 + 1, x[i] + 1, y0 + H);
    if (style)
        style->RestoreDC(dc);
}

std::vector<int> Print_GridColumnWidths(wxGrid& grid, wxDC& dc, int rowLabelWidth)
{
    // All rows are measured, not just one page's, so the columns keep their widths from page to
    // page. The caller sets the DC's font and scale beforehand. A widest text of 90 against a
    // screen width of 80 gives 105; a text of 60 leaves 80.
    std::vector<int> screen, texts;
    wxGridTableBase* table = grid.GetTable();
    for (int c = 0; c < grid.GetNumberCols(); ++c) {
        screen.push_back(grid.GetColSize(c));
        int widest = 0;
        if (table)
            for (int r = 0; r < grid.GetNumberRows(); ++r)
                widest = std::max(widest, dc.GetTextExtent(table->GetValue(r, c)).x);
        texts.push_back(widest);
    }
    return Print_ColumnWidths(rowLabelWidth, screen, texts);
}
