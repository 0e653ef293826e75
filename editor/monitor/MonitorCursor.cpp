/*
 * Works out which element an arrow key makes current: the row answers for left and right, the
 * network list for up and down, and a box cell is then replaced by its owner.
 */
#include "editor/monitor/MonitorCursor.h"

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/RungRow.h"

CElement* MonitorCursor_Target(const CNetworkList& networks, CElement* current, int move)
{
    if (!current || !current->GetParentRow())
        return nullptr;
    CRungRow& row = *current->GetParentRow();
    CElement* target = nullptr;
    switch (move) {
    case MonitorCursorMove::Left:
        target = row.Prev(current);
        break;
    case MonitorCursorMove::Right:
        target = row.Next(current);
        break;
    case MonitorCursorMove::Up:
        target = networks.PrevElement(current);
        break;
    case MonitorCursorMove::Down: {
        target = networks.NextElement(current);
        CElement* first = target;
        // A cell of the current box lying below would resolve to that same box at the end and hold
        // the cursor there, so Down steps past box cells first.
        while (target && IsBoxCellType(static_cast<uint32_t>(target->GetType())))
            target = networks.NextElement(target);
        if (!target)
            target = first;
        break;
    }
    default:
        break;
    }
    if (!target)
        return nullptr;
    CElement* owner = CElement::FindBoxOwner(target);
    return owner ? owner : target;
}
