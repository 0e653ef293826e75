// The rows behind a block's local symbol grid: the block's local symbols as
// three editable columns (symbol, address, comment) and two empty rows for new
// entries. Every change marks the block modified, rebuilds the symbol index and
// asks the block's view to lay out again.
#pragma once

#include <wx/string.h>

class CNetworkList;
class CSymbol;

class CLadderSymbolTableModel
{
public:
    enum Column { SymbolColumn = 0, AddressColumn = 1, CommentColumn = 2, ColumnCount = 3 };

    explicit CLadderSymbolTableModel(CNetworkList* networks = nullptr) : networks_(networks) {}

    CNetworkList* GetNetworks() const { return networks_; }
    // Symbols + 2; 0 when nothing is bound.
    int GetNumberRows() const;
    int GetCount() const;
    // "" for a row at or after the last symbol and for other columns.
    wxString GetValue(int row, int col) const;
    // Stores the trimmed text (the address upper-cased); a row at or after the
    // end first appends symbols up to it. Returns the number of rows appended.
    int SetValue(int row, int col, const wxString& text);
    // Appends n empty symbols.
    void AppendRows(int n);
    // False when pos is beyond symbols + 1; appends when pos is at or after the end.
    bool InsertRows(int pos, int n);
    // Number of symbols removed from pos (cut to what is there); -1 when pos is
    // not below the number of symbols.
    int DeleteRows(int pos, int n);
    // Destroys every symbol; the former count.
    int ClearAll();
    void MarkModified();

    static wxString ColumnTitle(int col);

private:
    CSymbol* At(int row) const;

    CNetworkList* networks_;
};
