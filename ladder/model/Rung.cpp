/*
 * Holds a rung's rows in order and owns them together with the head element. Neighbour lookups go
 * through IndexOfRow and the range-checked GetRow, so a foreign row or a step past either end
 * gives null. Inserting rows works hand in hand with CRungRow::FillFree, which asks the rung for
 * the new row's neighbours and columns.
 */
#include "ladder/model/Rung.h"

#include <algorithm>

#include "ladder/model/ElemTypes.h"
#include "ladder/model/Element.h"
#include "ladder/model/RungRow.h"

CRung::CRung(CNetworkList* owner) : owner_(owner), head_(new CElement(this)) {}

CRung::~CRung()
{
    for (CRungRow* r : rows_)
        delete r;
    delete head_;
}

CRungRow* CRung::GetRow(int i) const
{
    return i >= 0 && i < GetRowCount() ? rows_[i] : nullptr;
}

CRungRow* CRung::GetFirstRow() const
{
    return rows_.empty() ? nullptr : rows_.front();
}

CRungRow* CRung::GetLastRow() const
{
    return rows_.empty() ? nullptr : rows_.back();
}

int CRung::IndexOfRow(const CRungRow* row) const
{
    if (!row)
        return -1;
    auto it = std::find(rows_.begin(), rows_.end(), row);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

CRungRow* CRung::NextRow(const CRungRow* row) const
{
    const int i = IndexOfRow(row);
    return i < 0 ? nullptr : GetRow(i + 1);
}

CRungRow* CRung::PrevRow(const CRungRow* row) const
{
    const int i = IndexOfRow(row);
    return i <= 0 ? nullptr : GetRow(i - 1);
}

CElement* CRung::GetElementAt(int i, int j) const
{
    const CRungRow* row = GetRow(i);
    return row ? row->GetAt(j) : nullptr;
}

bool CRung::ContainsElement(const CElement* e) const
{
    for (const CRungRow* r : rows_)
        if (r->Contains(e))
            return true;
    return false;
}

// The largest count is taken because a row just inserted is still empty when FillFree asks for the
// width.
int CRung::GetColumnCount() const
{
    int columns = 0;
    for (const CRungRow* r : rows_)
        columns = std::max(columns, r->GetCount());
    return columns;
}

CLadderRowLayout* CRung::GetColumnCell(int j) const
{
    for (const CRungRow* r : rows_)
        if (const CElement* e = r->GetAt(j))
            return e->GetPosition().column;
    return nullptr;
}

// A row must be appended just once; the destructor would delete a second entry again.
void CRung::AppendRow(CRungRow* row)
{
    if (row)
        rows_.push_back(row);
}

bool CRung::InsertRows(CElement* element, int where, int count)
{
    if (!element)
        return false;
    const int b = IndexOfRow(element->GetParentRow());
    if (b < 0)
        return false;
    // The position is fixed for the whole loop: below row 2 with count 2, both rows go in at index
    // 3 and the old row 3 ends at 5.
    const int at = where == 1 ? b + 1 : b;
    for (int n = 0; n < count; ++n) {
        CRungRow* row = new CRungRow(this);
        // Has to come before FillFree, which finds the rows above and below by this row's place in
        // the rung.
        rows_.insert(rows_.begin() + at, row);
        row->FillFree();
        // A box that spans the insertion point grows by one BODY row.
        const CElement* last = row->Last();
        const CRungRow* below = NextRow(row);
        const CElement* under = below && last ? below->GetAt(row->IndexOf(last)) : nullptr;
        // Just the last column is checked. The next pass sees the BODY cell made here in its row
        // below, so the box continues through all inserted rows.
        if (under && IsBoxCellType(under->GetType())) {
            row->Last()->SetType(ElemId::BODY);
            row->Last()->SetBoxOwner(under->GetBoxOwner());
        }
    }
    return true;
}
