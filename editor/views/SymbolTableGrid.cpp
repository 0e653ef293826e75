/*
 * Presents a symbol table as an editable grid in which a row number is the symbol's position.
 * Value and Mark read through SymbolAt, which gives null for spare rows and for a detached model,
 * so those cells come out empty. Edits work directly on the table's symbols and call Report once
 * at the end, however many rows they touched. No copy of the texts is kept, and the table is not
 * owned, so Detach must be called before the table goes away.
 */
#include "editor/views/SymbolTableGrid.h"

#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"

int CSymbolTableGridModel::SymbolCount() const
{
    return table_ ? table_->Symbols().GetCount() : 0;
}

int CSymbolTableGridModel::Rows() const
{
    // Without a table there are no spare rows either.
    return table_ ? SymbolCount() + SpareRows : 0;
}

bool CSymbolTableGridModel::ReadOnly() const
{
    return !table_ || table_->GetKind() == SymbolTableKind::Blocks;
}

wxString CSymbolTableGridModel::ColumnLabel(int column)
{
    switch (column) {
    case Name:
        return wxString::FromUTF8("符号");
    case Address:
        return wxString::FromUTF8("地址");
    case Comment:
        return wxString::FromUTF8("注释");
    default:
        return wxString();
    }
}

CSymbol* CSymbolTableGridModel::SymbolAt(int row) const
{
    return table_ && row >= 0 && row < SymbolCount() ? table_->Symbols().Get(row) : nullptr;
}

bool CSymbolTableGridModel::Mark(int row, int column) const
{
    const CSymbol* s = SymbolAt(row);
    if (!s)
        return false;
    if (column == DuplicateMark) {
        // Unnamed symbols are not duplicates of each other.
        if (s->GetName().empty())
            return false;
        // Scans the whole table for one cell, so marking a full column costs the square of the
        // symbol count. The pointer test keeps a symbol from matching itself.
        for (const CSymbol* other : table_->Symbols().Symbols())
            if (other != s && other->GetName() == s->GetName())
                return true;
        return false;
    }
    if (column == UnusedMark) {
        // An entirely empty symbol counts as used.
        const bool empty = s->GetName().empty() && s->GetAddress().empty() && s->GetComment().empty();
        return !empty && s->IsNotUsed();
    }
    return false;
}

wxString CSymbolTableGridModel::Value(int row, int column) const
{
    const CSymbol* s = SymbolAt(row);
    if (!s)
        return wxString();
    switch (column) {
    case DuplicateMark:
    case UnusedMark:
        return Mark(row, column) ? "Y" : "";
    case Name:
        return s->GetName();
    case Address:
        return s->GetAddress();
    case Comment:
        return s->GetComment();
    default:
        return wxString();
    }
}

void CSymbolTableGridModel::Report()
{
    if (table_)
        table_->OnChanged(true);
}

CSymbolTableGridModel::Edit CSymbolTableGridModel::SetValue(int row, int column, const wxString& text)
{
    Edit edit;
    if (ReadOnly() || column < Name || column > Comment || row < 0)
        return edit;
    CSymbolHash& symbols = table_->Symbols();
    // Fills the gap up to the edited row so that Get has a symbol there: with 3 symbols, editing
    // row 5 appends 3, of which the last takes the text.
    while (symbols.GetCount() <= row) {
        symbols.Append(new CSymbol);
        ++edit.appended;
    }
    wxString value = text;
    // Trimming comes before the comparisons, so adding only outer blanks stores nothing and a text
    // of blanks clears the field.
    value.Trim(true).Trim(false);
    CSymbol* s = symbols.Get(row);
    switch (column) {
    case Name:
        if (value != s->GetName()) {
            s->SetName(value);
            edit.stored = true;
        }
        break;
    case Address:
        // Compared before the case change: retyping in lower case stores again.
        if (value != s->GetAddress()) {
            s->SetAddress(value.Upper());
            edit.stored = true;
        }
        break;
    default:
        if (value != s->GetComment()) {
            s->SetComment(value);
            edit.stored = true;
        }
        break;
    }
    // Appended symbols change the table even when no text was stored, as when blanks are entered
    // in a spare row.
    if (edit.stored || edit.appended)
        Report();
    return edit;
}

bool CSymbolTableGridModel::InsertRows(int position, int count)
{
    if (!table_ || position < 0 || position >= Rows() || count <= 0)
        return false;
    CSymbolHash& symbols = table_->Symbols();
    for (int i = 0; i < count; ++i) {
        // The count grows with each pass. For a spare row the new symbols follow directly after
        // the last symbol, not at the row asked for: with 3 symbols, position 8 and count 1 fill
        // row 3.
        if (position < symbols.GetCount())
            symbols.Insert(position, new CSymbol);
        else
            symbols.Append(new CSymbol);
    }
    Report();
    return true;
}

bool CSymbolTableGridModel::AppendRows(int count)
{
    if (!table_ || count <= 0)
        return false;
    for (int i = 0; i < count; ++i)
        table_->Symbols().Append(new CSymbol);
    Report();
    return true;
}

int CSymbolTableGridModel::DeleteRows(int position, int count)
{
    if (!table_ || position < 0 || position >= SymbolCount() || count <= 0)
        return -1;
    // Cuts the request to the rows that hold symbols: 5 symbols, position 3 and count 4 remove 2.
    // Subtracting avoids an overflow of position + count.
    const int removed = std::min(count, SymbolCount() - position);
    // The position stays put because each removal moves the next symbol into it.
    for (int i = 0; i < removed; ++i)
        table_->Symbols().Remove(position);
    Report();
    return removed;
}

void CSymbolTableGridModel::DeleteAll()
{
    if (!table_)
        return;
    table_->Clear();
    Report();
}
