// The analogue input page: one row per input channel with its sensor type,
// range, custom value, offset and disable flag, and the live readings while
// monitoring; Apply writes the channel and NTC records.
#pragma once

#include <vector>
#include <wx/grid.h>

#include "config/io/AiPageRules.h"
#include "config/io/gui/DamPage.h"
#include "support/gui/grid/MonitorGridTable.h"

class wxComboBox;
class wxGrid_;
class wxStaticText;

class DamAiTable : public wxGridTableBase_
{
public:
    int GetNumberRows() override;
    int GetNumberCols() override { return DamAiCol_Count; }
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
    bool IsCheckColumn(int col) override { return col == DamAiCol_Disable; }
    bool IsBoolCell(int, int) override { return true; }

    // The range text of the row before its type was last changed.
    wxString previousRange;
};

class DamAi : public DamPage
{
public:
    DamAi(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~DamAi() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    wxGrid_* Grid() const { return m_grid; }
    wxComboBox* FormatChoice() const { return m_format; }
    // What a click on a cell does (the click handler).
    void ClickCell(int row, int col, bool twice);

protected:
    const char* PageName() const override { return wxTRANSLATE("analog input"); }
    bool ParamComp() override;
    void BuildDebugReqs(DamRequestList& list) override;
    void OnMonitorStart() override;
    void OnMonitorStopping() override;
    void OnMonitorStopped() override;
    void Repaint() override;

    void OnFormatSelected(wxCommandEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelLeftDClick(wxGridEvent& event);
    void OnGridKey(wxKeyEvent& event);
    void OnUpdateModeSelect(wxUpdateUIEvent& event);

private:
    void CreateGrid();
    // The choice editors of columns 0 and 1 of a row and its range item.
    void SetRowEditors(int row);
    void SetRangeEditor(int row);
    void SelectFormat(int format);

    wxStaticText* m_heading = nullptr;
    wxComboBox* m_format = nullptr;
    wxGrid_* m_grid = nullptr;
    DamAiTable* m_table = nullptr;
    // Range choices each row's editor was made with.
    std::vector<wxArrayString> m_rangeLists;
    // Read-only states of the cells before monitoring made them all read-only.
    std::vector<bool> m_readOnly;

    wxDECLARE_EVENT_TABLE();
};
