// The editor's placing: wires by key and by mouse, element drag and drop,
// and instructions put into cells.
#include "editor/editing/LadderEditor.h"

#include <iterator>

#include "editor/editing/LadderCommands.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace {

// Groups of types whose operands are alike.
struct TypeRange {
    // Both ends belong to the range, and OperandGroup returns the entry's index, so entries must
    // not overlap: the first match wins.
    int first;
    int last;
};
constexpr TypeRange kOperandGroups[] = {
    {20, 25}, // "||" .. "|DF|"
    {29, 34}, // byte compares
    {35, 40}, // word compares
    {41, 46}, // double-word compares
    {47, 52}, // real compares
    {53, 54}, // string compares
    {55, 62}, // "OUT" .. "SC" (without "NOP")
};

// Returns the index of the group holding the type, or -1 when it is in none. Types 20 and 25 both
// give 0, 29 gives 1, and 26 falls between the ranges and gives -1.
int OperandGroup(int type)
{
    // NOP has to be turned away before the scan, since the table holds plain number ranges and
    // cannot leave out a single type.
    if (type == ElemId::NOP)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kOperandGroups)); ++i)
        if (type >= kOperandGroups[i].first && type <= kOperandGroups[i].last)
            return i;
    return -1;
}

// The position in this list is the command's distance from QuickFirst, so the order must follow
// the command ids and there must be a name for each id up to QuickLast.
constexpr const char* kQuickNames[] = {"||", "|/|", "|=B|", "|<>B|", "|<B|", "|>=B|", "|DP|", "|DF|"};

bool IsOutputType(int type)
{
    return ElemType_IsOutput(static_cast<uint32_t>(type));
}

// Horizontal wire cells: a FREE cell becomes HLINE, an HLINE cell FREE.
bool WireWouldChange(const CElement* cell, bool remove)
{
    // Any type other than HLINE or FREE answers false in both directions, so drawing or removing a
    // wire across an instruction leaves that instruction alone.
    return remove ? cell->GetType() == ElemId::HLINE : cell->GetType() == ElemId::FREE;
}

void ConvertWire(CElement* cell, bool remove)
{
    if (!WireWouldChange(cell, remove))
        return;
    // Clearing comes first in both cases: for a removal it is the whole job and leaves the cell
    // FREE, for drawing it empties the cell before the type becomes HLINE.
    cell->Clear();
    if (!remove)
        cell->SetType(ElemId::HLINE);
}

// Changes one bit on one cell only. A vertical connection is stored twice, as Down on the upper
// cell and Up on the lower one, so callers must set or clear both sides.
void SetLink(CElement* cell, int bit, bool on)
{
    cell->SetFlags(on ? (cell->GetFlags() | bit) : (cell->GetFlags() & ~bit));
}

bool HasLink(const CElement* cell, int bit)
{
    return (cell->GetFlags() & bit) != 0;
}

} // namespace

bool LadderEdit_KeepsOperands(int from, int to)
{
    if (from == to)
        return true;
    const int a = OperandGroup(from);
    // The test for a >= 0 matters because ungrouped types all yield -1. Without it 26 and 27 would
    // compare equal and count as sharing operands.
    return a >= 0 && a == OperandGroup(to);
}

int LadderEdit_QuickInstructionType(int commandId)
{
    if (commandId < LadderCommand::QuickFirst || commandId > LadderCommand::QuickLast)
        return 0;
    return ElemType_FromName(kQuickNames[commandId - LadderCommand::QuickFirst]);
}

// Wires by key.

void CLadderEditor::WireByKey(int key, bool remove)
{
    switch (key) {
    case CursorKey::Left: WireLeft(remove); break;
    case CursorKey::Right: WireRight(remove); break;
    case CursorKey::Up: WireUp(remove); break;
    case CursorKey::Down: WireDown(remove); break;
    default: break;
    }
}

void CLadderEditor::WireLeft(bool remove)
{
    CElement* c = Current();
    if (!c || IsLabel(c) || !Networks())
        return;
    // The cell at the row's end is never turned into a wire; from there the key only moves the
    // cursor.
    if (!c->IsLastInRow() && WireWouldChange(c, remove)) {
        PushCurrentRungUndo();
        ConvertWire(c, remove);
    }
    if (CElement* prev = c->GetParentRow()->Prev(c)) {
        SetCurrentElement(prev);
    } else {
        SetCurrentElement(nullptr);
        SetCurrentElement(c);
    }
    MarkChanged();
    view_.MarkLayoutDirty();
}

void CLadderEditor::WireRight(bool remove)
{
    CElement* c = Current();
    if (!c || IsLabel(c) || !Networks())
        return;
    CElement* next = c->GetParentRow()->Next(c);
    // Leaving here at the row's end also keeps the last cell from being converted, so no separate
    // test for it is needed as in WireLeft.
    if (!next)
        return;
    // The undo step is pushed only when the cell will really change, so running the cursor along
    // an existing wire adds no empty steps.
    if (WireWouldChange(c, remove)) {
        PushCurrentRungUndo();
        ConvertWire(c, remove);
    }
    MakeCurrentOrOwner(next);
    MarkChanged();
    view_.MarkLayoutDirty();
}

void CLadderEditor::WireUp(bool remove)
{
    CElement* c = Current();
    if (!c || IsLabel(c) || !Networks())
        return;
    CElement* above = c->NeighbourInColumn(true);
    if (!above)
        return;
    // Cells in the first column get no vertical links; there the key only moves the cursor.
    // CompleteWire treats column 0 the same way.
    if (!c->IsFirstInRow()) {
        const bool set = HasLink(c, ElemLink::Up) && HasLink(above, ElemLink::Down);
        const bool any = HasLink(c, ElemLink::Up) || HasLink(above, ElemLink::Down);
        // A link may be stored on one side only. Drawing acts unless both bits are set, removing
        // acts if either is. With Up on this cell but no Down above, set is false and any is true,
        // so drawing completes the link and removing clears the leftover half.
        if (remove ? any : !set) {
            PushCurrentRungUndo();
            SetLink(c, ElemLink::Up, !remove);
            SetLink(above, ElemLink::Down, !remove);
        }
    }
    MakeCurrentOrOwner(above);
    MarkChanged();
    view_.MarkLayoutDirty();
}

void CLadderEditor::WireDown(bool remove)
{
    CElement* c = Current();
    if (!c || IsLabel(c) || !Networks())
        return;
    CElement* below = c->NeighbourInColumn(false);
    bool inserted = false;
    if (!below) {
        CRung* rung = c->GetRung();
        // The size limit is checked before the undo step is pushed, so a rung already at its limit
        // is left with neither a new row nor a useless step.
        if (!rung || !CRung::IsSizeAllowed(rung->GetRowCount() + 1, rung->GetColumnCount()))
            return;
        PushCurrentRungUndo();
        if (!rung->InsertRows(c, 1, 1))
            return;
        // Remembers that the step pushed before the row was inserted also covers the links set
        // below, so a single undo takes back both.
        inserted = true;
        view_.MarkLayoutDirty();
        view_.UpdateVirtualSize(true);
        below = c->NeighbourInColumn(false);
        if (!below)
            return;
    }
    if (!c->IsFirstInRow()) {
        const bool set = HasLink(c, ElemLink::Down) && HasLink(below, ElemLink::Up);
        const bool any = HasLink(c, ElemLink::Down) || HasLink(below, ElemLink::Up);
        if (remove ? any : !set) {
            if (!inserted)
                PushCurrentRungUndo();
            SetLink(c, ElemLink::Down, !remove);
            SetLink(below, ElemLink::Up, !remove);
        }
    }
    MakeCurrentOrOwner(below);
    MarkChanged();
    view_.MarkLayoutDirty();
}

// Mouse wires.

bool CLadderEditor::CompleteWire(CElement* start, CElement* end, bool remove)
{
    // The cells are looked up with IsAlive before anything is read from them, because a pointer to
    // a cell that has since been deleted must not be followed.
    if (!start || !end || start == end || !IsAlive(start) || !IsAlive(end))
        return false;
    if (start->GetRung() != end->GetRung())
        return false;
    const int rs = start->GetRow(), re = end->GetRow();
    const int cs = start->GetColumn(), ce = end->GetColumn();
    if (rs == re) {
        // The drawing functions walk only to the right and downwards, so the ends are put in order
        // first and the user may drag either way.
        if (cs < ce)
            DrawHorizontalWire(start, end, remove);
        else
            DrawHorizontalWire(end, start, remove);
        return true;
    }
    if (cs != ce)
        return false;
    if (cs != 0) {
        if (rs < re)
            DrawVerticalWire(start, end, remove);
        else
            DrawVerticalWire(end, start, remove);
    }
    return true;
}

void CLadderEditor::DrawHorizontalWire(CElement* first, CElement* last, bool remove)
{
    if (!first || !last || first->GetParentRow() != last->GetParentRow())
        return;
    PushRungUndo(first);
    CRungRow* row = first->GetParentRow();
    // The end cell itself is not converted: a wire from column 2 to column 5 changes columns 2, 3
    // and 4. Instructions on the way are skipped by ConvertWire.
    for (CElement* e = first; e && e != last; e = row->Next(e))
        ConvertWire(e, remove);
    MarkChanged();
    view_.MarkLayoutDirty();
}

void CLadderEditor::DrawVerticalWire(CElement* top, CElement* bottom, bool remove)
{
    if (!top || !bottom || top->GetRung() != bottom->GetRung())
        return;
    PushRungUndo(top);
    CElement* e = top;
    for (; e && e != bottom; e = e->NeighbourInColumn(false))
        SetLink(e, ElemLink::Down, !remove);
    if (!e)
        return; // bottom is not below top in its column
    // The second pass starts one cell lower and includes the bottom cell. From row 1 to row 4,
    // Down goes on rows 1 to 3 and Up on rows 2 to 4, so each joint is marked on both sides.
    for (e = top->NeighbourInColumn(false); e; e = e->NeighbourInColumn(false)) {
        SetLink(e, ElemLink::Up, !remove);
        if (e == bottom)
            break;
    }
    MarkChanged();
    view_.MarkLayoutDirty();
}

// Drag and drop.

bool CLadderEditor::IsDraggable(const CElement* element)
{
    return element && element->GetType() >= ElemType_First && element->GetType() < ElemType_End;
}

bool CLadderEditor::CanDrop(CElement* source, CElement* target) const
{
    if (!source || !target || !IsAlive(source) || !IsAlive(target))
        return false;
    const int part = target->GetDropPart();
    if (part == HitPart::None)
        return false;
    // True when both cells are at a row's end or neither is, which keeps outputs and other
    // instructions in their own places.
    const bool sameEnd = source->IsLastInRow() == target->IsLastInRow();
    if (part == HitPart::Cell) {
        if (target == source)
            return false;
        if (target->GetRung() == source->GetRung()) {
            // Within one rung the two cells are exchanged, so the target must hold nothing but a
            // wire, a NOP or nothing. In another rung the target is simply overwritten, so its
            // type does not matter.
            const int t = target->GetType();
            return sameEnd && (t == ElemId::FREE || t == ElemId::HLINE || t == ElemId::NOP);
        }
        return sameEnd;
    }
    // Relies on the four side parts being numbered without gaps from Left to Below. An output may
    // be dropped beside an inner cell because DropDragged then carries it to the end of the row.
    if (part >= HitPart::Left && part <= HitPart::Below)
        return sameEnd || IsOutputType(source->GetType());
    return false;
}

void CLadderEditor::DropDragged(CElement* source, CElement* target)
{
    if (!CanDrop(source, target))
        return;
    const int part = target->GetDropPart();
    // Must come after CanDrop, which reads the same drop part, and after the copy taken above.
    target->SetDropPart(HitPart::None);
    CElement* t = target;
    const bool output = IsOutputType(source->GetType());
    switch (part) {
    case HitPart::Above:
        // InsertAt takes the cell by reference and may change it, so the new cell is found from t
        // afterwards, not from target. The 0 inserts before the cell, a 1 behind it.
        if (!InsertAt(t, InsertObject::Rows, 0, 1))
            return;
        t = t->NeighbourInColumn(true);
        break;
    case HitPart::Below:
        if (!InsertAt(t, InsertObject::Rows, 1, 1))
            return;
        t = t->NeighbourInColumn(false);
        break;
    case HitPart::Right:
        if (t->IsLastInRow() || !InsertAt(t, InsertObject::Columns, 1, 1))
            return;
        t = t->GetParentRow()->Next(t);
        break;
    case HitPart::Left:
        if ((t->IsLastInRow() && output) || !InsertAt(t, InsertObject::Columns, 0, 1))
            return;
        t = t->GetParentRow()->Prev(t);
        break;
    default: break;
    }
    if (!t)
        return;
    if (part != HitPart::Cell) {
        // An inner source goes into the newly inserted cell. A source from a row's end goes to the
        // last cell of the new cell's row, provided the row is free up to there.
        if (!source->IsLastInRow()) {
            AssignElement(t, source);
        } else if (t->IsRowFreeAfter(true)) {
            AssignElement(t->LastInRow(), source);
        }
    } else {
        // The target's rung is enough for one step: in an exchange it is also the source's rung,
        // and otherwise the source is only read.
        PushRungsUndo(UndoKind::ReplaceRung, {t->GetRung()});
        if (t->GetRung() == source->GetRung()) {
            // The target's old content is saved before it is overwritten; otherwise the source
            // would get its own instruction back.
            CElement former;
            former.CopyConstruct(*t);
            AssignElement(t, source);
            AssignElement(source, &former);
        } else {
            AssignElement(t, source);
        }
    }
    MarkChanged();
    if (CRung* rung = t->GetRung())
        rung->UpdateSymbolRows(false);
    if (CRung* rung = source->GetRung(); rung && rung != t->GetRung())
        rung->UpdateSymbolRows(false);
    view_.CellsChanged();
}

void CLadderEditor::AssignElement(CElement* target, const CElement* source)
{
    CElement::PlaceBox(target, source);
}

// Placing instructions.

std::unique_ptr<CElement> CLadderEditor::MakeTypedCopy(const CElement& cell, int type, bool keepOperands)
{
    // The result is a loose draft outside the grid. The dialog edits it, and the cell stays
    // untouched until the draft is assigned.
    auto copy = std::make_unique<CElement>();
    copy->CopyConstruct(cell);
    copy->SetType(type);
    if (keepOperands)
        copy->CopyParams(copy.get());
    else
        copy->CreateParams();
    return copy;
}

void CLadderEditor::PlaceInstructionChecked(int type)
{
    CElement* current = Current();
    if (!current || IsLabel(current))
        return;
    PlaceInstruction(type, current);
}

void CLadderEditor::PlaceInstruction(int type, CElement* cell)
{
    if (!Networks() || !cell || IsLabel(cell))
        return;
    int n;
    // Numbers from ElemType_End + 200 upwards all place a CALL; those between ElemType_End and
    // that bound are refused.
    if (type >= ElemType_First && type < ElemType_End)
        n = type;
    else if (type >= ElemType_End + 200)
        n = ElemId::CALL;
    else
        return;
    const bool output = IsOutputType(n);

    // The drop part is used once: a later placement on the cell inserts nothing.
    const int part = cell->GetDropPart();
    cell->SetDropPart(HitPart::None);
    bool inserted = false;
    CElement* c = cell;
    switch (part) {
    case HitPart::Above:
        // Unlike in DropDragged, a failed insertion does not end the placement: c stays on the
        // original cell and the instruction goes there.
        if (InsertAt(c, InsertObject::Rows, 0, 1)) {
            inserted = true;
            c = c->NeighbourInColumn(true);
        }
        break;
    case HitPart::Below:
        if (InsertAt(c, InsertObject::Rows, 1, 1)) {
            inserted = true;
            c = c->NeighbourInColumn(false);
        }
        break;
    case HitPart::Right:
        if (c->IsLastInRow())
            return;
        if (InsertAt(c, InsertObject::Columns, 1, 1)) {
            inserted = true;
            c = c->GetParentRow()->Next(c);
        }
        break;
    case HitPart::Left:
        if (c->IsLastInRow() && output)
            return;
        if (InsertAt(c, InsertObject::Columns, 0, 1)) {
            inserted = true;
            c = c->GetParentRow()->Prev(c);
        }
        break;
    default: break;
    }
    if (!c)
        return;
    SetCurrentElement(c);
    const bool last = c->IsLastInRow();

    const CElementPostion& pos = c->GetPosition();
    // Three cases follow: the instruction suits the cell, a non-output is aimed at the row's end
    // and is refused with a beep, or an output is aimed at an inner cell and is sent to the row's
    // end if the row is free.
    if (last == output) {
        auto q = MakeTypedCopy(*c, n, LadderEdit_KeepsOperands(c->GetType(), n));
        const ElementEditResult r = view_.EditElement(*q, pos.GetX() + 2, pos.GetY() + pos.GetHeight());
        if (!r.confirmed) {
            // A cancelled dialog must also take back the row or column that was inserted just to
            // make room.
            if (inserted)
                Undo();
        } else if (n != c->GetType() || r.modified) {
            // After an insertion its own undo step already covers this rung, so a second one would
            // make the user undo twice.
            if (!inserted)
                PushCurrentRungUndo();
            AssignElement(c, q.get());
            Commit(c->GetRung());
            if (CElement* next = c->GetParentRow()->Next(c))
                MakeCurrentOrOwner(next);
            view_.EnsureElementVisible(c);
            view_.Repaint();
        }
    } else if (last) {
        view_.Beep();
    } else if (c->IsRowFreeAfter(false)) {
        auto q = MakeTypedCopy(*c, n, false);
        const ElementEditResult r = view_.EditElement(*q, pos.GetX() + 2, pos.GetY() + pos.GetHeight());
        if (!r.confirmed) {
            if (inserted)
                Undo();
        } else if (n != c->GetType() || r.modified) {
            if (!inserted)
                PushCurrentRungUndo();
            // The call with false above has already given the answer, so the result is dropped
            // here. The call with true waits until the dialog is confirmed and the undo step is in
            // place.
            c->IsRowFreeAfter(true);
            CElement* end = c->LastInRow();
            AssignElement(end, q.get());
            Commit(end->GetRung());
            SetCurrentElement(end);
            view_.EnsureElementVisible(end);
            view_.Repaint();
        }
    }
    view_.TakeFocus();
}

void CLadderEditor::QuickInstruction(int commandId)
{
    const int type = LadderEdit_QuickInstructionType(commandId);
    if (type)
        PlaceInstructionChecked(type);
}

void CLadderEditor::OpenPickerByCommand(int commandId)
{
    CElement* current = Current();
    if (!current) {
        view_.Beep();
        return;
    }
    if (IsLabel(current))
        return;
    int page = PickerPage::Contacts;
    if (commandId == LadderCommand::PickCoil)
        page = PickerPage::Coils;
    else if (commandId == LadderCommand::PickBox)
        page = PickerPage::Boxes;
    OpenPicker(page);
}

void CLadderEditor::OpenPicker(int page)
{
    CElement* current = Current();
    if (!current || IsLabel(current))
        return;
    const int type = view_.PickInstruction(page, current->GetType());
    if (type >= 0)
        PlaceInstructionChecked(type);
}

void CLadderEditor::WireCommand(int commandId)
{
    CElement* current = Current();
    if (!current || IsLabel(current) || commandId < LadderCommand::WireFirst || commandId > LadderCommand::WireLast)
        return;
    const int k = commandId - LadderCommand::WireFirst;
    static constexpr int kKeys[] = {CursorKey::Left, CursorKey::Right, CursorKey::Up, CursorKey::Down};
    // The first four commands draw and the next four remove, each in the order of kKeys. For k = 6
    // the key is kKeys[2], Up, with remove set.
    WireByKey(kKeys[k % 4], k >= 4);
    MarkChanged();
    view_.MarkLayoutDirty();
}
