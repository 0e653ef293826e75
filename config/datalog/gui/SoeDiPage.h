// The digital-input event recording page: the recorded bits of each digital
// channel byte, in a grid of its own table.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/grid.h>

#include "config/gui/WidgetsPage.h"

class wxButton;
class wxStaticText;

namespace SoeDiId {
enum : int { Caption = 5105, Grid = 10143 };
}

class SOEDiGridTable : public wxGridTableBase
{
public:
    // ColBit7 is 3 and ColBit0 is pinned to 10, which leaves one column for each of eight bits;
    // ColCount then becomes 11. A column inserted before ColBit7 needs ColBit0 moved by the same
    // amount.
    enum : int { ColName, ColAll, ColBits, ColBit7, ColBit0 = 10, ColCount };

    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return ColCount; }
    // wxGrid lets long text run over into empty neighbours; answering false for each cell keeps
    // text inside its own column.
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    bool GetValueAsBool(int row, int col) override;
    void SetValueAsBool(int row, int col, bool value) override;
    wxString GetColLabelValue(int col) override;
    // ColBits (2) lies between ColAll (1) and the bit columns (3 to 10), so a single range test
    // starting at ColAll would take it in by mistake.
    virtual bool IsCheckColumn(int col) const { return col == ColAll || (col >= ColBit7 && col <= ColBit0); }

    // Names the rows of `count` channels from the loaded model.
    void SetChannels(int count);
    // Hands out a reference into the table, so an assignment changes the stored byte at once. The
    // row is not checked here and must lie in 0 to 11.
    uint8_t& Bits(int row) { return m_bits[static_cast<size_t>(row)]; }

private:
    int m_rows = 0;
    std::vector<wxString> m_names;
    // Fixed at twelve bytes whatever m_rows holds, so the row count must not go above 12.
    uint8_t m_bits[12] = {};
};

class soedi : public _WidgetsPage
{
public:
    soedi(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool _Copy() override;
    bool _Paste() override;
    bool CanPaste() override;

    wxGrid* Grid() const { return m_grid; }
    SOEDiGridTable* Table() const { return m_table; }
    wxStaticText* Caption() const { return m_caption; }
    int ChannelCount() const { return m_channels; }

    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);

private:
    int m_channels = 0;
    wxStaticText* m_caption = nullptr;
    wxButton* m_apply = nullptr;
    wxGrid* m_grid = nullptr;
    SOEDiGridTable* m_table = nullptr;

    wxDECLARE_EVENT_TABLE();
};
