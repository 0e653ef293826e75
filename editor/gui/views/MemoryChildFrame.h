// The memory view ("memory"): one page per memory table, each a grid of the
// table's range over the controller memory image with its own start, stop and
// set-range tools; started pages show the live values five times a second.
#pragma once

#include <functional>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "editor/views/MemoryGrid.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "support/gui/aui/ChildViewFrame.h"

class wxToolBar;

// The grid's table: the rules of CMemoryGridModel over the current image.
class CMemoryGridTable : public wxGridTableBase
{
public:
    CMemoryGridTable(int model, const MemoryRange& range);

    int GetNumberRows() override { return model_.Rows(); }
    int GetNumberCols() override { return model_.Columns(); }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}

    CMemoryGridModel& Model() { return model_; }

private:
    CMemoryGridModel model_;
};

class CMemoryPanel : public wxPanel, public ITablePage
{
public:
    CMemoryPanel(wxWindow* parent, wxWindowID id);
    ~CMemoryPanel() override;

    // Attaches a table (rebuilding the grid) or detaches (null); the table
    // points back at the page while it is attached.
    void SetTable(CMemoryTable* table);
    // ITablePage: the table let go of the page.
    void DetachTable() override;
    void PostClose() override;
    CMemoryTable* Table() const { return table_; }
    void RebuildGridTable();
    void OnViewHint(int code);

    wxGrid* Grid() const { return grid_; }
    CMemoryGridTable* GridTable() const { return gridTable_; }
    bool IsMonitoring() const { return monitoring_; }
    wxToolBar* ToolBar() const { return toolBar_; }
    // Asks the new range of the table; false when cancelled (tests answer it).
    std::function<bool(CMemoryTable& table, MemoryRange& range)> askRange;
    // Called after a refresh of the cell area while monitoring.
    std::function<void()> onRefresh;

    void OnMonitorCommand(wxCommandEvent& event);
    void OnUpdateMonitorCommand(wxUpdateUIEvent& event);

private:
    void ShowTable();
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);

    CMemoryGridTable* gridTable_ = nullptr;
    wxGrid* grid_ = nullptr;
    CMemoryTable* table_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    bool monitoring_ = false;
    wxTimer timer_;
};

class CMemoryChildFrame : public ChildViewFrame
{
public:
    CMemoryChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~CMemoryChildFrame() override;

    // The table's page, made when it has none; selected when asked.
    CMemoryPanel* AddTablePage(CMemoryTable& table, bool select);
    CMemoryPanel* PageOf(const CMemoryTable& table) const;
    void SetPageTitle(CMemoryTable& table);
    // Detaches and deletes the table's page; the frame closes after its last page.
    void ClosePage(CMemoryPanel* panel);
    CMemoryPanel* GetCurrentPage() const;
    wxAuiNotebook* Notebook() const { return notebook_; }

    // The model the grids address and the image they read: those of the sources
    // installed with InstallMemoryViewModelSource and InstallMemoryViewImageSource
    // (editor/InstallPoints.h), by default the current image's.
    static int CurrentModel();
    static MemoryImageAccess CurrentImage();

private:
    void CreateNotebook();
    void OnClosePage(wxCommandEvent& event);
    void OnRefreshPages(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    wxAuiNotebook* notebook_ = nullptr;
};
