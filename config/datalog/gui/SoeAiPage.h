// The analogue-input event recording page: two channel ranges mapped onto the
// model's data areas, and the high and low limits with their enables, in a
// grid of its own table.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/grid.h>

#include "config/datalog/SoeBlocks.h"
#include "config/gui/WidgetsPage.h"

class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBox;
class wxStaticText;

namespace SoeAiId {
// The column titles and both range labels share the id Label, so a search by that id cannot tell
// them apart.
enum : int { Label = 5105, Count1 = 10005, Area1 = 10024, Offset1 = 10008, Count2 = 10006, Area2 = 10004,
             Offset2 = 10002, Grid = 10145 };
}

// Holds the working copy of the channels between a load and an apply. Edits stay here until the
// page collects them with GetChannel.
class SOEAiGridTable : public wxGridTableBase
{
public:
    // The order matters: the three enables must stay next to each other, since the check columns
    // are found by a range test, and the titles in GetColLabelValue follow the same order.
    enum : int { ColName, ColEnable, ColHighEnable, ColLowEnable, ColHigh, ColLow, ColCount };

    SOEAiGridTable();
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return ColCount; }
    // Counting each cell as filled keeps a long text from spilling over into its neighbour.
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    long GetValueAsLong(int row, int col) override;
    void SetValueAsLong(int row, int col, long value) override;
    bool GetValueAsBool(int row, int col) override;
    void SetValueAsBool(int row, int col, bool value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    virtual bool IsCheckColumn(int col) const { return col >= ColEnable && col <= ColLowEnable; }

    // Call before SetRanges, and before the table is given to a grid, which takes its row count at
    // that moment.
    void SetRowCount(int rows);
    void SetRanges(const SoeAiRanges& ranges);
    // A row's channel; both enables read 0 on a row named "<None>".
    SoeAiChannel GetChannel(int row) const;
    void SetChannel(int row, const SoeAiChannel& channel);

private:
    int m_rows = 0;
    SoeAiRanges m_ranges;
    std::vector<wxString> m_names;
    // Sized for the maximum, while m_rows says how many are shown.
    SoeAiChannel m_channels[SoeAi_Channels];
};

// Built in two steps: the constructor only records the block, and CreateControls makes the
// controls. Until then the accessors below return null and the channel count is 0.
class soeai : public _WidgetsPage
{
public:
    soeai(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool _Copy() override;
    bool _Paste() override;
    bool CanPaste() override;

    // Call after changing a range control from code, and only once CreateControls has run.
    void RefreshRanges();
    int ChannelCount() const { return m_channels; }
    wxGrid* Grid() const { return m_grid; }
    SOEAiGridTable* Table() const { return m_table; }
    wxSpinCtrl* Count1() const { return m_count1; }
    wxSpinCtrl* Count2() const { return m_count2; }
    wxChoice* Area1() const { return m_area1; }
    wxChoice* Area2() const { return m_area2; }
    wxSpinCtrl* Offset1() const { return m_offset1; }
    wxSpinCtrl* Offset2() const { return m_offset2; }
    wxStaticText* Range1Label() const { return m_label1; }
    wxStaticText* Range2Label() const { return m_label2; }
    wxStaticBox* ChannelBox() const { return m_box; }

    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnSpinCtrl(wxSpinEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);

private:
    void CreateGrid();
    int OffsetMax(const wxChoice* area, int count) const;

    // Taken from the machine model when the controls are created and not updated afterwards.
    int m_channels = 0;
    wxButton* m_apply = nullptr;
    wxStaticBox* m_box = nullptr;
    wxStaticText* m_label1 = nullptr;
    wxStaticText* m_label2 = nullptr;
    wxSpinCtrl* m_count1 = nullptr;
    wxSpinCtrl* m_count2 = nullptr;
    wxChoice* m_area1 = nullptr;
    wxChoice* m_area2 = nullptr;
    wxSpinCtrl* m_offset1 = nullptr;
    wxSpinCtrl* m_offset2 = nullptr;
    wxGrid* m_grid = nullptr;
    // Owned by m_grid and valid only as long as the grid is.
    SOEAiGridTable* m_table = nullptr;

    wxDECLARE_EVENT_TABLE();
};
