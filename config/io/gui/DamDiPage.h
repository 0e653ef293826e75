// The digital input page: one row per input card (eight bit cells, the live
// byte, the invert and count settings), a counter grid for the countable
// inputs, the edit modes of tool 6101 and counter values typed while
// monitoring.
#pragma once

#include <vector>
#include <wx/grid.h>

#include "config/io/gui/DamPage.h"
#include "support/gui/grid/MonitorGridTable.h"

class wxBoxSizer;
class wxGrid_;
class wxStaticText;

enum : int { DamDiGrid_Inputs = 10143, DamDiGrid_Counters = 10144 };
// Edit modes: the kind of byte a click on a bit cell changes.
enum : int { DamDiMode_Monitor = 0, DamDiMode_PinInvert = 2, DamDiMode_CountEnable = 4 };

class DamDiGridTable : public wxGridTableBase_
{
public:
    DamDiGridTable();
    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& type) override;
    bool CanSetValueAs(int row, int col, const wxString& type) override;
    bool GetValueAsBool(int row, int col) override;
    void SetValueAsBool(int row, int col, bool value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    bool IsCheckColumn(int col) override { return col >= 0 && col < 8; }
    bool IsBoolCell(int row, int col) override;
    int GetCellIcon(int row, int col) override;
    bool GetCellFlag(int row, int col, int kind) override;
    int ApplyCellFlag(int row, int col, bool value, int kind) override;

private:
    bool reversible_;
};

class DamDiCntGridTable : public wxGridTableBase_
{
public:
    int GetNumberRows() override;
    int GetNumberCols() override { return 2; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& type) override;
    bool CanSetValueAs(int row, int col, const wxString& type) override;
    bool GetValueAsBool(int row, int col) override;
    void SetValueAsBool(int row, int col, bool value) override;
    long GetValueAsLong(int row, int col) override;
    void SetValueAsLong(int row, int col, long value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    bool IsCheckColumn(int col) override { return col == 0; }
    bool IsBoolCell(int row, int col) override;
    int GetCellIcon(int row, int col) override;
    bool GetCellFlag(int row, int col, int kind) override;
    int ApplyCellFlag(int row, int col, bool value, int kind) override;

    // The value typed into each counter row: what its write sends, even when a
    // reply of the debug thread has changed the counter since.
    std::vector<int32_t> typed;
};

class DamDi : public DamPage
{
public:
    DamDi(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~DamDi() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    wxGrid_* Grid() const { return m_grid; }
    wxGrid_* CounterGrid() const { return m_cntGrid; }
    wxStaticText* Heading() const { return m_heading; }
    int Mode() const { return m_DebugStep; }
    // Tool 6101: the next edit mode.
    void NextMode();
    bool ModeSelectable() const;
    // One click on a cell of one of the grids (the click handler, and Space).
    void ClickCell(wxGrid* grid, int row, int col);
    // The typed value of counter `row` goes to the device.
    void WriteCounter(int row);

protected:
    const char* PageName() const override { return wxTRANSLATE("digital input"); }
    bool ParamComp() override;
    void BuildDebugReqs(DamRequestList& list) override;
    void OnMonitorStart() override;
    void OnMonitorStopped() override;
    void Repaint() override;

    void OnCellClick(wxGridEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnModeSelect(wxCommandEvent& event);
    void OnUpdateModeSelect(wxUpdateUIEvent& event);
    void OnGridKey(wxKeyEvent& event);

private:
    wxGrid_* MakeGrid(int id, const wxSize& size, wxGridTableBase* table);
    void SetCellsReadOnly();
    void SetCountersWritable(bool writable);

    wxStaticText* m_heading = nullptr;
    wxGrid_* m_grid = nullptr;
    wxGrid_* m_cntGrid = nullptr;
    wxBoxSizer* m_cntSizer = nullptr;

    wxDECLARE_EVENT_TABLE();
};
