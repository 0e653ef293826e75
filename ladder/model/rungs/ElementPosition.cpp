/*
 * Works out an element's place each time it is asked, from the element's row for the vertical part
 * and from the column record for the horizontal part, so it stays current when either moves. Only
 * the own width is stored here. The rung head has no row and takes its place from the rung and the
 * layout metrics instead.
 */
#include "ladder/model/rungs/ElementPosition.h"

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace {
constexpr int NoRowHeight = 100;
}

CRungRow* CElementPostion::GetRow() const
{
    return element_ ? element_->GetParentRow() : nullptr;
}

CRung* CElementPostion::GetRung() const
{
    return element_ ? element_->GetRung() : nullptr;
}

// The type alone is not enough: the same type inside a row is treated as an ordinary cell.
bool CElementPostion::IsHead() const
{
    return element_ && element_->GetType() == ElemId::RUNLABLE && !GetRow();
}

int CElementPostion::GetX() const
{
    if (IsHead())
        return 0;
    return column ? column->GetX() : 0;
}

int CElementPostion::GetY() const
{
    if (const CRungRow* row = GetRow())
        return row->GetY();
    if (IsHead() && GetRung())
        return GetRung()->GetFirstRowY();
    return -1;
}

int CElementPostion::GetBandHeight() const
{
    const CRungRow* row = GetRow();
    return row ? row->GetBandHeight() : -1;
}

int CElementPostion::GetBodyTop() const
{
    const CRungRow* row = GetRow();
    return row ? row->GetY() + row->GetBandHeight() : -1;
}

// Leaves out the band of the element's own row but includes those of the rows below. A box in a
// row of 40 over two cells of 40 with bands of 12 gives 40 + 52 + 52 = 144; GetHeight then adds
// the own band.
int CElementPostion::GetBoxHeight() const
{
    const CRungRow* row = GetRow();
    if (!row)
        return NoRowHeight;
    int height = row->GetHeight();
    if (!element_->IsBox())
        return height;
    const CRung* rung = row->GetRung();
    const int j = row->IndexOf(element_);
    for (const CRungRow* below = rung ? rung->NextRow(row) : nullptr; below; below = rung->NextRow(below)) {
        const CElement* cell = below->GetAt(j);
        // The first gap or foreign cell ends the box.
        if (!cell || !IsBoxCellType(static_cast<uint32_t>(cell->GetType())))
            break;
        height += cell->GetPosition().GetHeight();
    }
    return height;
}

int CElementPostion::GetHeight() const
{
    if (IsHead())
        return GetRung() ? GetRung()->GetBodyHeight() : 0;
    const CRungRow* row = GetRow();
    if (!row)
        return NoRowHeight;
    return row->GetBandHeight() + GetBoxHeight();
}

int CElementPostion::GetWidth() const
{
    if (IsHead())
        return LadderLayoutMetrics().LeftMargin();
    if (useOwnWidth || !column)
        return ownWidth;
    return column->GetWidth();
}

// Returns the width asked for, which need not be what GetWidth reports afterwards.
int CElementPostion::SetWidth(int width)
{
    if (column)
        column->SetWidth(width);
    if (useOwnWidth)
        ownWidth = width;
    return width;
}
