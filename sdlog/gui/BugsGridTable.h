// The grid table of the format editor: the shared format rows, six fixed columns
// (title, value name and format read-only; enable, alias and script editable).
#pragma once

#include "support/gui/grid/MonitorGridTable.h"

enum : int {
    BugsGrid_ColTitle = 0,
    BugsGrid_ColValName = 1,
    BugsGrid_ColFormat = 2,
    BugsGrid_ColEnable = 3,
    BugsGrid_ColAlias = 4,
    BugsGrid_ColScript = 5,
    BugsGrid_Cols = 6
};

class BugsGridTable : public wxGridTableBase_
{
public:
    int GetNumberRows() override;
    int GetNumberCols() override { return BugsGrid_Cols; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    bool GetValueAsBool(int row, int col) override;
    long GetValueAsLong(int row, int col) override;
    void SetValueAsBool(int row, int col, bool value) override;
    void SetValueAsLong(int row, int col, long value) override;
    wxString GetColLabelValue(int col) override;

    // The Enable column toggles on a click; every cell is drawn as active.
    bool IsCheckColumn(int col) override { return col == BugsGrid_ColEnable; }
    bool IsBoolCell(int, int) override { return true; }

    // True once any value was accepted (also an unchanged one); never cleared.
    bool IsModified() const { return m_modified; }

    // The rows the grid was last told of.
    int KnownRows() const { return m_knownRows; }
    void SetKnownRows(int rows) { m_knownRows = rows; }

private:
    bool m_modified = false;
    int m_knownRows = 0;
};
