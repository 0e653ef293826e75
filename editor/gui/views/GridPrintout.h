// The printouts of the table views (cross reference, symbol tables): grids
// printed one after the other as bordered tables, each from a new page, under
// a header line in the top margin and "Page: %d" in the bottom one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/print.h>

#include "editor/views/PrintLayout.h"

class CLadderViewStyle;
class wxDC;
class wxGrid;

// A grid that prints its rows as a bordered table at the DC's origin.
class IPrintGrid
{
public:
    virtual ~IPrintGrid() = default;
    // The screen width of the printed columns.
    virtual int GetPrintWidth() = 0;
    virtual int GetPrintRowHeight() = 0;
    virtual int GetPrintRowCount() = 0;
    // The width of the printed columns as measured on `dc`.
    virtual int MeasuredPrintWidth(wxDC& dc) = 0;
    // Draws the column titles and rows [firstRow, firstRow + rowCount).
    virtual void PrintPage(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount) = 0;
};

class CGridPrintout : public wxPrintout
{
public:
    explicit CGridPrintout(const wxString& title) : wxPrintout(title) {}
    ~CGridPrintout() override;

    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    // One grid's share of the printout.
    struct GridPrintOjb {
        int firstRow = 0;
        int rowCount = 0;
        wxString header;
        IPrintGrid* grid = nullptr;
        int gridWidth = 0;
        int rowHeight = 0;
        int rows = 0;
        double scale = 1.0;
        std::vector<PrintRowRange> ranges;
    };
    // The record of page `page` (from 1) with its first row and row count
    // filled in; null beyond the last page.
    GridPrintOjb* FindPage(int page);
    void ClearPages();

    int GetPageCount() const { return pageCount_; }
    double GetPrintScale() const { return printScale_; }
    int GetRowsPerPage() const { return rowsPerPage_; }
    const PrintRect& GetPrintableRect() const { return printable_; }
    // A page was asked for that could not be drawn.
    bool PageFailed() const { return pageFailed_; }

protected:
    struct PrintedGrid {
        IPrintGrid* grid; // null: a record without rows
        wxString header;
    };
    // The grids in print order, asked at every pagination.
    virtual std::vector<PrintedGrid> PrintedGrids() = 0;

private:
    void Paginate();

    CLadderViewStyle* style_ = nullptr;
    PrintRect printable_;
    PrintRect paper_;
    double printScale_ = 1.0;
    int rowsPerPage_ = 1;
    std::vector<std::unique_ptr<GridPrintOjb>> records_;
    PrintPageMap pages_;
    int pageCount_ = 1;
    bool pageFailed_ = false;
};

// The lines and header band of a printed table at the DC's origin: `edges`
// are the column edges from x = 0, the header band is the text height + 2
// high, rows are the text height + 3 apart; `headerCell(column, x, y)` draws
// each column's title.
void Print_DrawTableFrame(wxDC& dc, CLadderViewStyle* style, const std::vector<int>& edges, int rowCount,
                          const std::function<void(size_t column, int x, int y)>& headerCell);

// The printed widths of a grid's columns: `rowLabelWidth` first, then every
// column as wide as its widest cell text on `dc` plus 15, or its screen width
// when that is wider.
std::vector<int> Print_GridColumnWidths(wxGrid& grid, wxDC& dc, int rowLabelWidth);
