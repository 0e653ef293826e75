/*
 * Keeps the cells of one rung row in column order and owns them, deleting them on removal,
 * clearing or destruction. Searches compare pointers, not contents. A fresh row is shaped by the
 * rung around it: column count, column records and vertical links are taken from the other rows.
 */
#include "ladder/model/RungRow.h"

#include <algorithm>

#include "ladder/model/ElemTypes.h"
#include "ladder/model/Element.h"
#include "ladder/model/Rung.h"

CRungRow::CRungRow(CRung* rung) : rung_(rung) {}

CRungRow::~CRungRow()
{
    Clear();
}

CElement* CRungRow::GetAt(int j) const
{
    return j >= 0 && j < GetCount() ? elements_[j] : nullptr;
}

CElement* CRungRow::First() const
{
    return elements_.empty() ? nullptr : elements_.front();
}

CElement* CRungRow::Last() const
{
    return elements_.empty() ? nullptr : elements_.back();
}

int CRungRow::IndexOf(const CElement* e) const
{
    if (!e)
        return -1;
    auto it = std::find(elements_.begin(), elements_.end(), e);
    return it == elements_.end() ? -1 : static_cast<int>(it - elements_.begin());
}

CElement* CRungRow::Next(const CElement* e) const
{
    const int j = IndexOf(e);
    return j < 0 ? nullptr : GetAt(j + 1);
}

CElement* CRungRow::Prev(const CElement* e) const
{
    const int j = IndexOf(e);
    return j <= 0 ? nullptr : GetAt(j - 1);
}

// The row takes ownership. Positions outside the row are clamped: with 4 cells, 9 appends and -1
// inserts at the front.
void CRungRow::InsertAt(int j, CElement* e)
{
    if (!e)
        return;
    j = std::clamp(j, 0, GetCount());
    elements_.insert(elements_.begin() + j, e);
}

void CRungRow::DeleteAt(int j)
{
    if (j < 0 || j >= GetCount())
        return;
    delete elements_[j];
    elements_.erase(elements_.begin() + j);
}

void CRungRow::Clear()
{
    for (CElement* e : elements_)
        delete e;
    elements_.clear();
}

// An empty row gives true.
bool CRungRow::IsFreeOrBodyOnly() const
{
    for (const CElement* e : elements_)
        if (!ElemType_IsFreeOrBody(e->GetType()))
            return false;
    return true;
}

bool CRungRow::HasLinkOrBoxCell() const
{
    // Starts at 1: column 0 is the rail side, which FillFree marks with Rail and no vertical link.
    for (int j = 1; j < GetCount(); ++j) {
        const CElement* e = elements_[j];
        if ((e->GetFlags() & ElemLink::Up) || IsBoxCellType(e->GetType()))
            return true;
    }
    return false;
}

void CRungRow::FillFree()
{
    // Cleared first, so the column count below comes from the other rows; if there are none, the
    // row stays empty.
    Clear();
    const int columns = rung_ ? rung_->GetColumnCount() : 0;
    const CRungRow* above = rung_ ? rung_->PrevRow(this) : nullptr;
    const CRungRow* below = rung_ ? rung_->NextRow(this) : nullptr;
    for (int j = 0; j < columns; ++j) {
        int flags = 0;
        if (j == 0) {
            flags = ElemLink::Rail;
        } else {
            const CElement* a = above ? above->GetAt(j) : nullptr;
            const CElement* b = below ? below->GetAt(j) : nullptr;
            // Links continue through the new row: Down above and Up below give this cell both
            // flags, so the vertical line is not broken.
            if (a && (a->GetFlags() & ElemLink::Down))
                flags |= ElemLink::Up;
            if (b && (b->GetFlags() & ElemLink::Up))
                flags |= ElemLink::Down;
        }
        CElement* e = new CElement;
        // This row has no cell j yet, so GetColumnCell finds the record in another row.
        e->Init(ElemId::FREE, this, rung_ ? rung_->GetColumnCell(j) : nullptr, flags);
        elements_.push_back(e);
    }
}
