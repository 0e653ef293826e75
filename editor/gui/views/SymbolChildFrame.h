// The symbol view ("symbol"): one page per symbol table, each an editable grid
// of its symbols with the duplicate-name and unused marks; the first table is
// read-only.
#pragma once

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "editor/gui/views/GridPrintout.h"
#include "editor/views/SymbolTableGrid.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "support/gui/grid/TagGrid.h"
#include "support/gui/grid/TagGridTableBase.h"
#include "support/gui/aui/ChildViewFrame.h"

class CSymbolGridTable : public TagGridTableBase
{
public:
    explicit CSymbolGridTable(CSymbolTable* table) : model_(table) {}

    int GetNumberRows() override { return model_.Rows(); }
    int GetNumberCols() override { return CSymbolTableGridModel::Columns; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override { return model_.Value(row, col); }
    void SetValue(int row, int col, const wxString& text) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool GetValueAsBool(int row, int col) override { return model_.Mark(row, col); }
    wxString GetColLabelValue(int col) override { return CSymbolTableGridModel::ColumnLabel(col); }
    wxString GetRowLabelValue(int row) override { return CSymbolTableGridModel::RowLabel(row); }
    bool InsertRows(size_t pos = 0, size_t n = 1) override;
    bool AppendRows(size_t n = 1) override;
    bool DeleteRows(size_t pos = 0, size_t n = 1) override;

    bool IsCellFlagged(int, int) override { return false; }
    void ClearRecords() override;
    int GetRecordCount() override { return model_.SymbolCount(); }
    bool IsClipboardColumn(int col) override { return col >= CSymbolTableGridModel::Name; }
    bool IsReadOnly() override { return model_.ReadOnly(); }
    int LoadText(const char*) override { return -1; }
    int LoadFile(const char*) override { return -1; }

    CSymbolTableGridModel& Model() { return model_; }

private:
    CSymbolTableGridModel model_;
};

class CLadderDoc;
class CLadderViewStyle;

class CSymbolGrid : public TagGrid, public IPrintGrid
{
public:
    CSymbolGrid(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Inserts one row at the cursor's row (an empty symbol).
    void InsertRowAtCursor();

    // Printing: the five columns (no row labels), rows at the program's text height + 3.
    int GetPrintWidth() override;
    int GetPrintRowHeight() override;
    int GetPrintRowCount() override { return GetNumberRows(); }
    int MeasuredPrintWidth(wxDC& dc) override;
    void PrintPage(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount) override
    {
        PrintTo(dc, style, firstRow, rowCount);
    }
    // Draws the column titles and rows [firstRow, firstRow + rowCount) at the DC's origin.
    void PrintTo(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount);
    // Each column as wide as its widest text of all rows plus 15, or its screen width when wider.
    void CalcPrintColumnWidths(wxDC& dc);
    const std::vector<int>& PrintColumnWidths() const { return printWidths_; }

private:
    void PrintHeader(wxDC& dc);
    void PrintRows(wxDC& dc);

    int printFirst_ = 0;
    int printCount_ = 0;
    std::vector<int> printWidths_;
    CLadderViewStyle* printStyle_ = nullptr;
    // The mark pictures over the header colour and over white.
    wxBitmap headerMarks_[2];
    wxBitmap cellMarks_[2];
};

class CSymbolPanel : public wxPanel, public ISymbolTableView
{
public:
    CSymbolPanel(wxWindow* parent, wxWindowID id);
    ~CSymbolPanel() override;

    // Attaches a table (a new grid model) or detaches: the grid then shows
    // nothing of the table, which may be going.
    void SetTable(CSymbolTable* table) override;
    void OnViewHint(int hint) override;
    CSymbolTable* Table() const { return table_; }
    // The table the page was made for, compared only (it may be gone).
    const CSymbolTable* Owner() const { return owner_; }
    CSymbolGrid* Grid() const { return grid_; }
    bool ReadOnly() const { return !table_ || table_->GetKind() == SymbolTableKind::Blocks; }

private:
    void OnSize(wxSizeEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    // Insert a row at the cursor and delete the selected rows (not on the
    // read-only first table).
    void OnInsertRow(wxCommandEvent& event);
    void OnDeleteSelection(wxCommandEvent& event);
    // Accepted and without effect: tables are made and removed in the project tree.
    void OnNewTable(wxCommandEvent& event);
    void OnSystemTable(wxCommandEvent& event);
    void OnDeleteTable(wxCommandEvent& event);

    CSymbolGrid* grid_;
    CSymbolTable* table_ = nullptr;
    const CSymbolTable* owner_ = nullptr;
};

// The notebook of the symbol view's pages: tabs at the bottom, split, move,
// scroll and window-list buttons, no border, the work-tab art.
class SymbolwxAuiNotebook : public wxAuiNotebook
{
public:
    SymbolwxAuiNotebook(wxWindow* parent, wxWindowID id);

private:
    // A clicked tab selects its page.
    void OnPageChanging(wxAuiNotebookEvent& event);
    // Consumed: the main window's notebook never sees it.
    void OnPageChanged(wxAuiNotebookEvent& event);
};

class CSymbolChildFrame : public ChildViewFrame
{
public:
    CSymbolChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~CSymbolChildFrame() override;

    CSymbolPanel* AddTablePage(CSymbolTable& table, bool select);
    CSymbolPanel* PageOf(const CSymbolTable* table) const;
    // Deletes the page; the frame closes after its last page.
    void ClosePage(CSymbolPanel* panel);
    CSymbolPanel* GetCurrentPage() const;
    wxAuiNotebook* Notebook() const { return notebook_; }

    // The project of the pages' tables (null when no page shows one).
    CLadderDoc* Document() const;
    // "Ladder [path]" of the open project, else "".
    wxString PrintTitle() const;
    // Prints every table with a page (through the print dialog when `prompt`);
    // false when the print did not end well.
    bool Print(wxPrintDialogData& data, bool prompt);
    // The open preview, closed when a page goes (its records point at the pages).
    wxFrame* Preview() const { return preview_; }

private:
    void ClosePreview();
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnClosePage(wxCommandEvent& event);
    void OnEditCommand(wxCommandEvent& event);
    void OnTableCommand(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    SymbolwxAuiNotebook* notebook_ = nullptr;
    wxWeakRef<wxFrame> preview_;
};

// Every symbol table of the project in list order, each through the grid of
// its page in the symbol view (a table without a page prints nothing).
class CSymbolPrintout : public CGridPrintout
{
public:
    CSymbolPrintout(const wxString& title, CSymbolChildFrame* view) : CGridPrintout(title), view_(view) {}

protected:
    std::vector<PrintedGrid> PrintedGrids() override;

private:
    wxWeakRef<CSymbolChildFrame> view_;
};
