/*
 * Lets a grid read and edit the symbols in a network list's symbol hash by row and column. Reads
 * go through At and Text, and an edit goes through SetValue, which may first append symbols to
 * reach the row. The editing methods change the hash and then finish with MarkModified, which
 * flags the block, rebuilds the hash and notifies the view. Nothing is cached here, so counts and
 * texts come from the hash on each call.
 */
#include "editor/symbols/LadderSymbolTableModel.h"

#include <algorithm>

#include "ladder/doc/BlockPages.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolHash.h"

// Columns and the symbol's texts: operands find a symbol by its key text (the
// address column) and show its display text (the symbol column).
namespace {

// The accessors run crosswise to the column names: the symbol column is the object's address text
// and the address column its name. SetText must keep the same pairing, or an edit would land in
// the other column.
wxString Text(const CSymbol& s, int col)
{
    switch (col) {
    case CLadderSymbolTableModel::SymbolColumn:
        return s.GetAddress();
    case CLadderSymbolTableModel::AddressColumn:
        return s.GetName();
    case CLadderSymbolTableModel::CommentColumn:
        return s.GetComment();
    default:
        return {};
    }
}

void SetText(CSymbol& s, int col, const wxString& text)
{
    switch (col) {
    case CLadderSymbolTableModel::SymbolColumn:
        s.SetAddress(text);
        break;
    case CLadderSymbolTableModel::AddressColumn:
        s.SetName(text);
        break;
    case CLadderSymbolTableModel::CommentColumn:
        s.SetComment(text);
        break;
    default:
        break;
    }
}

} // namespace

wxString CLadderSymbolTableModel::ColumnTitle(int col)
{
    static const char* const kTitles[] = {"符号", "地址", "注释"};
    return col >= 0 && col < ColumnCount ? wxString::FromUTF8(kTitles[col]) : wxString();
}

int CLadderSymbolTableModel::GetCount() const
{
    return networks_ ? networks_->SymbolHash().GetCount() : 0;
}

int CLadderSymbolTableModel::GetNumberRows() const
{
    return networks_ ? GetCount() + 2 : 0;
}

CSymbol* CLadderSymbolTableModel::At(int row) const
{
    // Only the lower bound is tested here; for the blank rows after the last symbol this counts on
    // Get to give null.
    return networks_ && row >= 0 ? networks_->SymbolHash().Get(row) : nullptr;
}

wxString CLadderSymbolTableModel::GetValue(int row, int col) const
{
    const CSymbol* s = At(row);
    return s ? Text(*s, col) : wxString();
}

int CLadderSymbolTableModel::SetValue(int row, int col, const wxString& text)
{
    if (!networks_ || row < 0 || col < 0 || col >= ColumnCount)
        return 0;
    CSymbolHash& hash = networks_->SymbolHash();
    int appended = 0;
    // A blank row has no symbol yet. With 3 symbols, an edit in row 5 appends 5 - 3 + 1 = 3, so
    // that row 5 becomes the last one.
    if (row >= hash.GetCount()) {
        appended = row - hash.GetCount() + 1;
        for (int i = 0; i < appended; ++i)
            hash.Append(new CSymbol);
    }
    CSymbol& symbol = *hash.Get(row);
    wxString value = text;
    value.Trim(true).Trim(false);
    bool stored = false;
    if (value != Text(symbol, col)) {
        if (col == AddressColumn)
            value.MakeUpper();
        SetText(symbol, col, value);
        stored = true;
    }
    // Text that equals the stored one leaves the block unmodified, unless rows had to be appended
    // to reach the cell.
    if (stored || appended > 0)
        MarkModified();
    return appended;
}

void CLadderSymbolTableModel::AppendRows(int n)
{
    if (!networks_ || n <= 0)
        return;
    for (int i = 0; i < n; ++i)
        networks_->SymbolHash().Append(new CSymbol);
    MarkModified();
}

bool CLadderSymbolTableModel::InsertRows(int pos, int n)
{
    // The two blank rows count as positions: with 3 symbols, 0 to 4 are accepted, and 3 and 4
    // append.
    if (!networks_ || pos < 0 || pos > GetCount() + 1)
        return false;
    CSymbolHash& hash = networks_->SymbolHash();
    for (int i = 0; i < n; ++i) {
        if (pos + i >= hash.GetCount())
            hash.Append(new CSymbol);
        else
            hash.Insert(pos + i, new CSymbol);
    }
    MarkModified();
    return true;
}

int CLadderSymbolTableModel::DeleteRows(int pos, int n)
{
    if (!networks_ || pos < 0 || pos >= GetCount())
        return -1;
    CSymbolHash& hash = networks_->SymbolHash();
    // pos is already known to be below the count, so the upper limit is at least 1 and the clamp's
    // bounds are in order. A negative n becomes 0.
    n = std::clamp(n, 0, hash.GetCount() - pos);
    // Removes at the same index each time, because the following symbols move down into it.
    for (int i = 0; i < n; ++i)
        hash.Remove(pos);
    MarkModified();
    return n;
}

int CLadderSymbolTableModel::ClearAll()
{
    if (!networks_)
        return 0;
    const int count = GetCount();
    networks_->SymbolHash().Clear();
    MarkModified();
    return count;
}

void CLadderSymbolTableModel::MarkModified()
{
    if (!networks_)
        return;
    CProgramBlock* block = networks_->GetBlock();
    if (block)
        block->SetModified(true);
    // Comes before the notification, so that the view lays out against the rebuilt index. It also
    // runs when the list has no block.
    networks_->SymbolHash().Rebuild();
    if (block)
        block->NotifyView(ViewCode::SymbolsChanged);
}
