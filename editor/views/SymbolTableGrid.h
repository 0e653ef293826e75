// The rules of a symbol table's grid in the symbol view: one row per symbol
// and 10 spare rows, the duplicate-name and unused marks, edits that store
// trimmed texts (addresses in upper case) and append symbols for spare rows,
// and the row insertions and deletions. The first table is read-only.
#pragma once

#include <wx/string.h>

class CSymbol;
class CSymbolTable;

class CSymbolTableGridModel
{
public:
    static constexpr int SpareRows = 10;
    static constexpr int Columns = 5;
    enum Column { DuplicateMark = 0, UnusedMark = 1, Name = 2, Address = 3, Comment = 4 };

    explicit CSymbolTableGridModel(CSymbolTable* table) : table_(table) {}

    CSymbolTable* Table() const { return table_; }
    // Forgets the table: every query answers as for no table.
    void Detach() { table_ = nullptr; }

    int SymbolCount() const;
    int Rows() const;
    bool ReadOnly() const;
    static wxString ColumnLabel(int column);
    static wxString RowLabel(int row) { return wxString::Format("%d", row + 1); }

    // Column 0 and 1: "Y" when marked; 2..4 the symbol's texts.
    wxString Value(int row, int column) const;
    // The marks: another symbol of the table has the same name / no rung uses it.
    bool Mark(int row, int column) const;

    struct Edit {
        int appended = 0; // symbols appended for the row
        bool stored = false;
    };
    // Stores a text; nothing for the read-only table or the mark columns. The
    // change is reported to the table.
    Edit SetValue(int row, int column, const wxString& text);
    // False for a position at or beyond the last row; before the last symbol
    // empty symbols are inserted there, else appended.
    bool InsertRows(int position, int count);
    bool AppendRows(int count);
    // The symbols removed (only rows that hold symbols); -1 when refused.
    int DeleteRows(int position, int count);
    void DeleteAll();

private:
    CSymbol* SymbolAt(int row) const;
    void Report();

    CSymbolTable* table_;
};
