// The digital output page: one row per output card (eight bit cells, the
// current byte and the power-on byte), the power-on edit mode and the forcing
// of single outputs while monitoring.
#pragma once

#include <wx/grid.h>

#include "config/io/gui/DamPage.h"
#include "support/gui/grid/MonitorGridTable.h"

class wxGrid_;
class wxStaticText;

enum : int { DamDoMode_Monitor = 0, DamDoMode_PowerOn = 2 };
// Kinds of the bytes of an output card.
enum : int { DamDoBit_Current = 0, DamDoBit_Present, DamDoBit_PowerOn, DamDoBit_PowerOnMask };

class DamDoGridTable : public wxGridTableBase_
{
public:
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

    // The card bits behind the cells: columns 0 to 7 are bits 7 to 0 of the
    // byte of `kind` (DamDoBit_*).
    static bool IsBitCol(int col) { return col >= 0 && col < 8; }
    bool IsBitPresent(int row, int col);
    // The power-on icon (0 or 1) of a bit the card can set at power-on, else -1.
    int GetBitImage(int row, int col);
    bool GetBit(int row, int col, int kind);
    // Changes a present current bit or a settable power-on bit and redraws the
    // row; a power-on change also marks the page modified.
    void SetBit(int row, int col, bool value, int kind);
    // The change without drawing: not used by this page, nothing to refresh.
    int SetBitQuiet(int, int, bool, int) { return 0; }

    // The monitor grid's operations are the card bits'.
    bool IsCheckColumn(int col) override { return IsBitCol(col); }
    bool IsBoolCell(int row, int col) override { return IsBitPresent(row, col); }
    int GetCellIcon(int row, int col) override { return GetBitImage(row, col); }
    bool GetCellFlag(int row, int col, int kind) override { return GetBit(row, col, kind); }
    void SetCellFlag(int row, int col, bool value, int kind) override { SetBit(row, col, value, kind); }
    int ApplyCellFlag(int row, int col, bool value, int kind) override { return SetBitQuiet(row, col, value, kind); }
};

class DamDo : public DamPage
{
public:
    DamDo(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~DamDo() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    wxGrid_* Grid() const { return m_grid; }
    wxStaticText* Heading() const { return m_heading; }
    int Mode() const { return m_DebugStep; }
    void NextMode();
    // A click on a cell (`twice`: the double click that follows a click).
    void ClickCell(int row, int col, bool twice);

protected:
    const char* PageName() const override { return wxTRANSLATE("digital output"); }
    bool ParamComp() override;
    void BuildDebugReqs(DamRequestList& list) override;
    void OnMonitorStart() override;
    void OnMonitorStopped() override;
    void Repaint() override;

    void OnCellLeftClick(wxGridEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnModeSelect(wxCommandEvent& event);
    void OnUpdateModeSelect(wxUpdateUIEvent& event);
    void OnGridKey(wxKeyEvent& event);

private:
    void Force(int row, int col);

    wxStaticText* m_heading = nullptr;
    wxGrid_* m_grid = nullptr;
    DamDoGridTable* m_table = nullptr;

    wxDECLARE_EVENT_TABLE();
};
