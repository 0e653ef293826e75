// A throw-away measuring grid: built over the column titles of a page and a
// TestGridTable, it sizes itself to its content and answers the widths and
// heights the page then gives its own grid. Delete it right after measuring.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxGrid;
class wxWindow;
class TestGridTable;

class CGridPanel_my
{
public:
    // `firstTitle` (may be null) titles a first column before `titles`; without
    // it the grid's row labels stand for the title column.
    CGridPanel_my(wxWindow* parent, const wxArrayString& titles, const wxChar* firstTitle = nullptr);
    ~CGridPanel_my();
    CGridPanel_my(const CGridPanel_my&) = delete;
    CGridPanel_my& operator=(const CGridPanel_my&) = delete;

    int GetTitleWidth() const;
    int GetFirstColWidth() const;
    // Width of data column `index` (after the title column when there is one).
    int GetColWidth(int index) const;
    int GetDataWidth() const;
    int GetRowHeight() const;
    int GetFreeHeight() const;

    wxGrid* GetGrid() const { return m_grid; }

private:
    bool m_noTitleColumn;
    wxGrid* m_grid;
    TestGridTable* m_table;
};
