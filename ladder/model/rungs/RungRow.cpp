/*
 * Holds the cells of one rung row and owns them; the lookups hand out borrowed pointers. InsertAt,
 * DeleteAt, Clear and the two fill methods end in Changed, which tells the rung that pointers into
 * its grid may be stale. FillFree and UnlinkNeighbours match vertical links with the rows above
 * and below, so both need the row to be in its rung when they run.
 */
#include "ladder/model/rungs/RungRow.h"

#include <algorithm>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/Rung.h"

CRungRow::CRungRow(CRung* rung) : rung_(rung)
{
    ResetSize();
}

CRungRow::~CRungRow()
{
    DropElements();
}

void CRungRow::ResetSize()
{
    const ILadderMetrics& m = LadderLayoutMetrics();
    gap_ = m.RowGap();
    height_ = m.RowHeight();
    band_ = 0;
}

void CRungRow::Changed()
{
    if (rung_)
        rung_->OnGridChanged();
}

void CRungRow::DropElements()
{
    // Neither releases box cells nor tells the rung; Clear does both around this call.
    for (CElement* e : elements_)
        delete e;
    elements_.clear();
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
    // The -1 has to be caught here: GetAt(-1 + 1) would answer the first element for an e that is
    // not in the row.
    return j < 0 ? nullptr : GetAt(j + 1);
}

CElement* CRungRow::Prev(const CElement* e) const
{
    const int j = IndexOf(e);
    return j <= 0 ? nullptr : GetAt(j - 1);
}

void CRungRow::InsertAt(int j, CElement* e)
{
    // Taking the same element twice would delete it twice later.
    if (!e || Contains(e))
        return;
    j = std::clamp(j, 0, GetCount());
    elements_.insert(elements_.begin() + j, e);
    // A row that is not yet in the rung is skipped; AppendRow binds its cells when it joins.
    if (rung_ && rung_->IndexOfRow(this) >= 0)
        rung_->OnRowCells(this);
    Changed();
}

void CRungRow::DeleteAt(int j)
{
    if (j < 0 || j >= GetCount())
        return;
    CElement* e = elements_[j];
    // The box lets go of its cells while it still has its place in the row.
    if (e->IsBox())
        e->ReleaseBoxCells();
    elements_.erase(elements_.begin() + j);
    delete e;
    Changed();
}

void CRungRow::Clear()
{
    // Every box releases its cells before the first delete, so no release meets an already deleted
    // cell of this row.
    for (CElement* e : elements_)
        if (e->IsBox())
            e->ReleaseBoxCells();
    DropElements();
    Changed();
}

bool CRungRow::IsFreeOrBodyOnly() const
{
    for (const CElement* e : elements_)
        if (!ElemType_IsFreeOrBody(e->GetType()))
            return false;
    return true;
}

bool CRungRow::HasLinkOrBoxCell() const
{
    // Column 0 is skipped because its rail flags would count as an up link.
    for (int j = 1; j < GetCount(); ++j) {
        const CElement* e = elements_[j];
        if ((e->GetFlags() & ElemLink::Up) || IsBoxCellType(e->GetType()))
            return true;
    }
    return false;
}

void CRungRow::FillEmpty()
{
    Clear();
    const int columns = rung_ ? rung_->GetColumnCount() : 0;
    // Four columns give HLINE, HLINE, HLINE, NOP; a single column gives one NOP that carries the
    // rail. Without a rung the count is 0, so rung_ is not used in the loop.
    for (int j = 0; j < columns; ++j) {
        const bool last = j == columns - 1;
        CElement* e = new CElement;
        e->Init(last ? ElemId::NOP : ElemId::HLINE, this, rung_->GetColumnCell(j), j == 0 ? ElemLink::Rail : 0);
        elements_.push_back(e);
    }
    if (columns > 0)
        if (CLadderRowLayout* out = rung_->GetColumnCell(columns - 1))
            out->SetWidth(LadderLayoutMetrics().CoilWidth());
    ResetSize();
    Changed();
}

void CRungRow::FillFree()
{
    Clear();
    const int columns = rung_ ? rung_->GetColumnCount() : 0;
    const CRungRow* above = rung_ ? rung_->PrevRow(this) : nullptr;
    const CRungRow* below = rung_ ? rung_->NextRow(this) : nullptr;
    for (int j = 0; j < columns; ++j) {
        int flags = 0;
        if (j == 0) {
            flags = ElemLink::Rail;
        } else {
            // Links are copied from the facing sides: if the cell above has Down and the cell
            // below has Up, the new cell gets both and the wire stays whole. A missing neighbour
            // row adds no link.
            const CElement* a = above ? above->GetAt(j) : nullptr;
            const CElement* b = below ? below->GetAt(j) : nullptr;
            if (a && (a->GetFlags() & ElemLink::Down))
                flags |= ElemLink::Up;
            if (b && (b->GetFlags() & ElemLink::Up))
                flags |= ElemLink::Down;
        }
        CElement* e = new CElement;
        e->Init(ElemId::FREE, this, rung_->GetColumnCell(j), flags);
        elements_.push_back(e);
    }
    ResetSize();
    Changed();
}

void CRungRow::UnlinkNeighbours()
{
    if (!rung_)
        return;
    CRungRow* above = rung_->PrevRow(this);
    CRungRow* below = rung_->NextRow(this);
    for (int j = 1; j < GetCount(); ++j) {
        // A cell with both links matches neither branch: the wire passes through, and the
        // neighbours' links meet once this row is gone. With one link the wire ends here, so the
        // neighbour's matching link would point at nothing.
        const int flags = elements_[j]->GetFlags() & ElemLink::Rail;
        if (flags == ElemLink::Up) {
            if (CElement* a = above ? above->GetAt(j) : nullptr)
                a->SetFlags(a->GetFlags() & ~ElemLink::Down);
        } else if (flags == ElemLink::Down) {
            if (CElement* b = below ? below->GetAt(j) : nullptr)
                b->SetFlags(b->GetFlags() & ~ElemLink::Up);
        }
    }
}

void CRungRow::Revalidate()
{
    for (CElement* e : elements_)
        e->Reparse();
}

void CRungRow::CollectSymbols(wxArrayString& names) const
{
    for (const CElement* e : elements_)
        e->CollectOperandTexts(names);
}

void CRungRow::VisitElements(std::vector<CCrossRefEntry>& results, const wxString& text, CProgramBlock* block,
                             int row) const
{
    for (int j = 0; j < GetCount(); ++j)
        elements_[j]->AddCrossRefEntries(results, text, block, row, j);
}
