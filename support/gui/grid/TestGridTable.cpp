/*
 * Serves a small in-memory table whose column number decides the type: 1 is a bool, 2 a number, 3
 * a choice, and other columns show text made from their coordinates. GetTypeName and CanGetValueAs
 * tell the grid which typed accessors to use, so their column numbers must stay in step with the
 * switch in GetValue and the checks in the accessors. Cell values live in fixed arrays, and RowOk
 * guards each access to them.
 */
#include "support/gui/grid/TestGridTable.h"

TestGridTable::TestGridTable(int rows, int cols, const wxArrayString& titles)
    : m_rows(rows < 0 ? 0 : (rows > ROWS ? ROWS : rows)), m_cols(cols), m_titles(titles)
{
}

TestGridTable::~TestGridTable() = default;

int TestGridTable::GetNumberRows()
{
    return m_rows;
}

int TestGridTable::GetNumberCols()
{
    return m_cols;
}

bool TestGridTable::IsEmptyCell(int, int)
{
    // No cell counts as empty, so a renderer that overflows into empty neighbours stops at the
    // column edge.
    return false;
}

wxString TestGridTable::GetValue(int row, int col)
{
    if (!RowOk(row))
        return wxString();
    switch (col) {
    case 1:
        return m_bools[row] ? "1" : "0";
    case 2:
        return wxString::Format("%d", m_longs[row]);
    case 3:
        return m_choices[row];
    default:
        return wxString::Format("(%d, %d)", row, col);
    }
}

void TestGridTable::SetValue(int row, int col, const wxString& value)
{
    // Bool and number cells are written through SetValueAsBool and SetValueAsLong; text sent to
    // them asserts and changes nothing.
    if (col == 1 || col == 2) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    if (col == 3 && RowOk(row))
        m_choices[row] = value;
}

wxString TestGridTable::GetTypeName(int, int col)
{
    switch (col) {
    case 1:
        return wxGRID_VALUE_BOOL;
    case 2:
        return wxGRID_VALUE_NUMBER;
    case 3:
        // What follows the colon is passed as parameters to the cell's renderer and editor, here
        // the four entries of the choice list.
        return wxString::Format("%s:all,MSW,GTK,other", wxGRID_VALUE_CHOICE);
    default:
        return wxString::Format("%s:80", wxGRID_VALUE_STRING);
    }
}

bool TestGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    // Text is offered for every column, since GetValue can format each of them.
    if (typeName == wxGRID_VALUE_STRING)
        return true;
    if (typeName == wxGRID_VALUE_BOOL)
        return col == 1;
    if (typeName == wxGRID_VALUE_NUMBER)
        return col == 2;
    return false;
}

bool TestGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

long TestGridTable::GetValueAsLong(int row, int col)
{
    if (col != 2) {
        wxFAIL_MSG("unexpected column");
        return -1;
    }
    // A row outside the arrays reads as -1, without the assert that a wrong column raises.
    return RowOk(row) ? m_longs[row] : -1;
}

bool TestGridTable::GetValueAsBool(int row, int col)
{
    if (col != 1) {
        wxFAIL_MSG("unexpected column");
        return false;
    }
    return RowOk(row) && m_bools[row] != 0;
}

void TestGridTable::SetValueAsLong(int row, int col, long value)
{
    if (col != 2) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    if (RowOk(row))
        m_longs[row] = static_cast<int>(value);
}

void TestGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (col != 1) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    if (RowOk(row))
        m_bools[row] = value ? 1 : 0;
}

wxString TestGridTable::GetColLabelValue(int col)
{
    // Columns beyond the given titles fall back to the library's default letters.
    if (col >= 0 && col < static_cast<int>(m_titles.size()))
        return m_titles[col];
    return wxGridTableBase::GetColLabelValue(col);
}
