// A ten-row table with one column of each kind (string, bool, long, choice)
// whose content is typical of its type, so that a grid sized over it measures
// what real pages show.
#pragma once

#include <wx/arrstr.h>
#include <wx/grid.h>

class TestGridTable : public wxGridTableBase
{
public:
    enum { ROWS = 10 };

    TestGridTable(int rows, int cols, const wxArrayString& titles);
    ~TestGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    long GetValueAsLong(int row, int col) override;
    bool GetValueAsBool(int row, int col) override;
    void SetValueAsLong(int row, int col, long value) override;
    void SetValueAsBool(int row, int col, bool value) override;
    wxString GetColLabelValue(int col) override;

private:
    bool RowOk(int row) const { return row >= 0 && row < ROWS; }

    int m_rows;
    int m_cols;
    unsigned char m_bools[ROWS] = {};
    int m_longs[ROWS] = {};
    wxString m_choices[ROWS];
    wxArrayString m_titles;
};
