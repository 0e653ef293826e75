// The pages of the cross view: a panel holding one read-only grid over the
// cross index, the byte usage or the bit usage of the project's cross
// reference, with go-to-element on the index, the "not compiled" message over
// an out-of-date table, and the drawing of the grid's rows on a printer.
#pragma once

#include <vector>

#include <wx/grid.h>
#include <wx/panel.h>

#include "editor/gui/views/GridPrintout.h"

class CCrossChildFrame;
class CCrossRefTable;
class CLadderViewStyle;

// The grid tables: every answer is read from the table at the moment of the call.
class CCrossGridTableBase : public wxGridTableBase
{
public:
    CCrossGridTableBase(CCrossRefTable* table, int kind) : table_(table), kind_(kind) {}
    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetColLabelValue(int col) override;
    wxString GetRowLabelValue(int row) override;
    long GetValueAsLong(int, int) override { return -1; }
    void SetValueAsLong(int, int, long) override {}
    bool GetValueAsBool(int, int) override { return false; }
    void SetValueAsBool(int, int, bool) override {}
    // The base table keeps no corner label: the grid's own setter stores it here.
    wxString GetCornerLabelValue() const override { return corner_; }
    void SetCornerLabelValue(const wxString& value) override { corner_ = value; }
    CCrossRefTable* GetCrossTable() const { return table_; }

protected:
    CCrossRefTable* table_;
    int kind_;
    wxString corner_;
};

class CCrossIndexTable : public CCrossGridTableBase
{
public:
    explicit CCrossIndexTable(CCrossRefTable* table);
    // The go-to of the cross index: true when the row was handled.
    bool GetValueAsBool(int row, int col) override;
    bool GoToEntry(int row);
};

class CCrossByteTable : public CCrossGridTableBase
{
public:
    explicit CCrossByteTable(CCrossRefTable* table);
};

class CCrossBitTable : public CCrossGridTableBase
{
public:
    explicit CCrossBitTable(CCrossRefTable* table);
};

class CCrossCanvas : public wxGrid, public IPrintGrid
{
public:
    CCrossCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size);
    ~CCrossCanvas() override;

    void SetTableValid(bool valid) { valid_ = valid; }
    bool IsTableValid() const { return valid_; }
    void SetKind(int kind) { kind_ = kind; }
    int GetKind() const { return kind_; }
    void SetTitle(const wxString& title) { title_ = title; }
    const wxString& GetTitle() const { return title_; }
    bool DoGoTo(int row);

    // Printing: widths in screen pixels, rows at the program's text height + 3.
    int GetPrintWidth() override;
    int GetPrintRowHeight() override;
    int GetPrintRowCount() override;
    // Draws the column titles and rows [firstRow, firstRow + rowCount) at the
    // DC's origin.
    void PrintPage(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount) override;
    // The printed widths (row labels first): each column as wide as its widest
    // text of all rows plus 15, or its screen width when that is wider.
    void MeasurePrintColumns(wxDC& dc);
    const std::vector<int>& PrintColumnWidths() const { return printWidths_; }
    int MeasuredPrintWidth(wxDC& dc) override;

private:
    void OnGridWindowPaint(wxPaintEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelLeftDClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelRightClick(wxGridEvent& event);
    void MakeCurrent(int row, int col);

    void DrawPrintFrame(wxDC& dc);
    // The page's rows: the cross index with the style's cross colours in its
    // printed columns 2 to 4, the usage table all in the DC's text colour.
    void DrawPrintIndexRows(wxDC& dc) { DrawPrintCells(dc, true); }
    void DrawPrintUsageRows(wxDC& dc) { DrawPrintCells(dc, false); }
    void DrawPrintCells(wxDC& dc, bool colours);
    int PrintTextHeight() const;

    bool valid_ = false;
    int kind_ = 0;
    wxString title_;
    // Print state.
    int printFirst_ = 0;
    int printCount_ = 0;
    std::vector<int> printWidths_;
    int originX_ = 0;
    int originY_ = 0;
    CLadderViewStyle* style_;

    wxDECLARE_EVENT_TABLE();
};

class CCrossPanel : public wxPanel
{
public:
    CCrossPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CCrossPanel() override;

    // Kinds 0 (index), 1 (bytes), 2 (bits); any other does nothing.
    void SetupPage(int kind);
    void SetupIndexPage();
    void SetupBytePage();
    void SetupBitPage();
    CCrossRefTable* GetCrossRefTable() const;
    void SetOwner(CCrossChildFrame* owner) { owner_ = owner; }
    CCrossChildFrame* GetOwner() const { return owner_; }
    CCrossCanvas* GetGrid() const { return grid_; }

private:
    void SetupCommon(int kind, wxGridTableBase* table);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnSize(wxSizeEvent& event);

    CCrossCanvas* grid_ = nullptr;
    CCrossChildFrame* owner_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
