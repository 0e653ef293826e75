/*
 * Keeps the units of an undo step in the order they are applied, taking ownership of each pointer
 * and ignoring null ones.
 */
#include "ladder/doc/UndoObj.h"

void CUndoObj::AddUnit(CUndoObjUnit* unit)
{
    if (unit)
        units_.insert(units_.begin(), std::unique_ptr<CUndoObjUnit>(unit));
}

void CUndoObj::AppendUnit(CUndoObjUnit* unit)
{
    if (unit)
        units_.push_back(std::unique_ptr<CUndoObjUnit>(unit));
}

CUndoObjUnit* CUndoObj::GetUnit(int index) const
{
    return index >= 0 && index < GetUnitCount() ? units_[index].get() : nullptr;
}
