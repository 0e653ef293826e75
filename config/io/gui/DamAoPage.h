// The analogue output page: one row per output channel with its DAC value,
// output value, value format, range and a new value typed while monitoring,
// written to the device at once.
#pragma once

#include <vector>
#include <wx/grid.h>

#include "config/io/gui/DamPage.h"

class wxGrid_;
class wxStaticText;

enum : int { DamAoCol_Dac = 0, DamAoCol_Real, DamAoCol_Format, DamAoCol_Range, DamAoCol_NewValue, DamAoCol_Count };

class DamAoTable : public wxGridTableBase
{
public:
    int GetNumberRows() override;
    int GetNumberCols() override { return DamAoCol_Count; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& type) override;
    bool CanSetValueAs(int row, int col, const wxString& type) override;
    double GetValueAsDouble(int row, int col) override;
    void SetValueAsDouble(int row, int col, double value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;

    // The DAC value a channel had before its new value was typed.
    std::vector<int32_t> lastRead;
    // Rows whose typed value could not be converted (empty range).
    std::vector<bool> unconverted;
    // The DAC value a typed value was converted to: what the write sends, even
    // when a reply of the debug thread has changed the channel since.
    std::vector<int32_t> typed;
};

class DamAo : public DamPage
{
public:
    DamAo(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~DamAo() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    wxGrid_* Grid() const { return m_grid; }
    // What a changed cell of column 4 sends (the cell-changed handler).
    void WriteNewValue(int row);

protected:
    const char* PageName() const override { return wxTRANSLATE("analog output"); }
    bool UploadsAndCompares() const override { return false; }
    void BuildDebugReqs(DamRequestList& list) override;
    void OnMonitorStart() override;
    void OnMonitorStopped() override;
    void Repaint() override;

    void OnCellChanged(wxGridEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelLeftDClick(wxGridEvent& event);
    void OnUpdateModeSelect(wxUpdateUIEvent& event);

private:
    void CreateGrid();
    void SetNewValueEditable(bool editable);

    wxStaticText* m_heading = nullptr;
    wxGrid_* m_grid = nullptr;
    DamAoTable* m_table = nullptr;

    wxDECLARE_EVENT_TABLE();
};
