/*
 * Carries out the edits of the ladder block shown by the view: cursor moves, rung selection,
 * insertion, deletion, clipboard and undo. Cursor, anchor, selected rungs and undo steps live in
 * the block, and the methods fetch it through Block() and give up when it is null. An edit usually
 * checks its cell, pushes an undo step, changes the model, marks the block changed and then tells
 * the view to lay out, forget its cells and repaint. Steps that store a rung must be pushed before
 * the change, because they record the rung as it stands.
 */
#include "editor/editing/LadderEditor.h"

#include <algorithm>

#include "editor/editing/LadderClipData.h"
#include "editor/editing/LadderCommands.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"

// Access.

CNetworkList* CLadderEditor::Networks() const
{
    CProgramBlock* block = Block();
    return block ? block->GetNetworks() : nullptr;
}

CElement* CLadderEditor::Current() const
{
    CProgramBlock* block = Block();
    return block ? block->GetSelectedElement() : nullptr;
}

CLadderDoc* CLadderEditor::Document() const
{
    CProgramBlock* block = Block();
    CProgramBlocks* blocks = block ? block->GetOwner() : nullptr;
    return blocks ? blocks->GetDocument() : nullptr;
}

bool CLadderEditor::IsAlive(const CElement* element) const
{
    CNetworkList* networks = Networks();
    // A cell counts as alive while the block's networks contain it; a free-standing copy, such as
    // the one the element dialog edits, does not.
    return element && networks && networks->ContainsElement(element);
}

bool CLadderEditor::IsLabel(const CElement* element) const
{
    // A cell without a row counts as a label too. Callers that go on to use GetParentRow() rely on
    // this test, but must check for null first, since null is not a label.
    return element && (element->GetType() == ElemId::RUNLABLE || !element->GetParentRow());
}

void CLadderEditor::Renumber()
{
    if (CNetworkList* networks = Networks())
        networks->Renumber();
}

void CLadderEditor::ResolveAll()
{
    if (CLadderDoc* doc = Document())
        doc->ResolveAll();
}

void CLadderEditor::MarkChanged()
{
    // The analysis describes the block before the edit, so it must not outlive a change.
    if (CNetworkList* networks = Networks())
        networks->DropAnalysis();
    if (CProgramBlock* block = Block())
        block->SetModified(true);
}

// Closes an edit within one rung. The undo step must already be pushed, since nothing here records
// the old state. A null rung skips just the symbol rows; the block is still marked changed and
// repainted.
void CLadderEditor::Commit(CRung* rung)
{
    MarkChanged();
    view_.MarkLayoutDirty();
    if (rung)
        rung->UpdateSymbolRows(false);
    view_.CellsChanged();
    view_.Repaint();
}

// Cursor.

void CLadderEditor::SetCurrentElement(CElement* element)
{
    CProgramBlock* block = Block();
    if (!block || !block->GetNetworks())
        return;
    CElement* old = block->GetSelectedElement();
    // Setting the same cell again does not scroll or repaint, and keeps the previous element from
    // being overwritten with the current one.
    if (element == old)
        return;
    if (old) {
        old->SetShowHoverPart(false);
        view_.RepaintCursorCell(*old);
    }
    // Null is a valid new cursor: the old cell loses its mark and becomes the previous element,
    // and nothing is scrolled.
    block->SetPreviousElement(old);
    block->SetSelectedElement(element);
    if (element) {
        element->SetShowHoverPart(true);
        view_.RepaintCursorCell(*element);
        view_.EnsureElementVisible(element);
    }
}

// Takes the cursor off without a repaint and without touching the previous element, unlike
// SetCurrentElement(nullptr). It is meant for the moment before cells are deleted or replaced,
// when the old cell can still be reached to clear its mark.
void CLadderEditor::DropCursor()
{
    CProgramBlock* block = Block();
    if (!block)
        return;
    if (CElement* old = block->GetSelectedElement())
        old->SetShowHoverPart(false);
    block->SetSelectedElement(nullptr);
}

void CLadderEditor::MakeCurrentOrOwner(CElement* cell)
{
    if (!cell)
        return;
    // The cursor stands on a box as a whole, not on one of its inner cells. A cell without an
    // owner is taken as it is.
    CElement* owner = CElement::FindBoxOwner(cell);
    SetCurrentElement(owner ? owner : cell);
}

// Rung selection.

void CLadderEditor::SelectRung(CRung* rung)
{
    CProgramBlock* block = Block();
    if (!block || !rung)
        return;
    rung->SetSelected(true);
    // The flag on the rung and the block's list must agree. A rung listed twice would also be
    // written twice by CopyRungsToClipboard.
    auto& list = block->SelectedRungs();
    if (std::find(list.begin(), list.end(), rung) == list.end())
        list.push_back(rung);
}

void CLadderEditor::DeselectRung(CRung* rung)
{
    CProgramBlock* block = Block();
    if (!block || !rung)
        return;
    rung->SetSelected(false);
    auto& list = block->SelectedRungs();
    list.erase(std::remove(list.begin(), list.end(), rung), list.end());
}

void CLadderEditor::ClearRungSelection(bool repaint)
{
    CProgramBlock* block = Block();
    if (!block)
        return;
    LadderBusy busy(view_);
    // The list is the way to the flagged rungs, so the flags are cleared before the list is
    // emptied; the other order would leave rungs marked as selected.
    for (CRung* rung : block->SelectedRungs())
        rung->SetSelected(false);
    block->SelectedRungs().clear();
    if (repaint)
        view_.Repaint();
}

bool CLadderEditor::HasRungSelection() const
{
    CProgramBlock* block = Block();
    return block && !block->SelectedRungs().empty();
}

void CLadderEditor::SelectRungRange(CRung* rung)
{
    CProgramBlock* block = Block();
    CNetworkList* networks = Networks();
    if (!block || !networks || !rung)
        return;
    LadderBusy busy(view_);
    CRung* anchor = block->GetAnchorRung();
    // An anchor no longer in the networks counts as none, so the range never starts from a rung
    // that has left the block.
    if (anchor && networks->IndexOfRung(anchor) < 0)
        anchor = nullptr;
    if (block->SelectedRungs().empty() || !anchor) {
        if (!block->SelectedRungs().empty())
            ClearRungSelection(false);
        SelectRung(rung);
        return;
    }
    // The range is rebuilt from the anchor, so it can shrink or change sides. If the rung is not
    // in the networks, the selection ends up empty.
    ClearRungSelection(false);
    const int a = networks->IndexOfRung(anchor);
    const int b = networks->IndexOfRung(rung);
    if (b < 0)
        return;
    const int step = b >= a ? 1 : -1;
    // The test for the end comes after the selection, so both ends are included. Anchor index 4
    // and rung index 2 select 4, 3 and 2, in that order.
    for (int i = a;; i += step) {
        SelectRung(networks->GetRung(i));
        if (i == b)
            break;
    }
}

void CLadderEditor::ExtendRungSelection(int key)
{
    CProgramBlock* block = Block();
    CNetworkList* networks = Networks();
    if (!block || !networks)
        return;
    const bool back = key == CursorKey::Left || key == CursorKey::Up;
    CRung* anchor = block->GetAnchorRung();
    if (anchor && networks->IndexOfRung(anchor) < 0)
        anchor = nullptr;
    CElement* current = Current();
    CRung* currentRung = current ? current->GetRung() : nullptr;
    if (currentRung && networks->IndexOfRung(currentRung) < 0)
        currentRung = nullptr;
    // Going back takes the first row and going on the last, so moving the cursor there scrolls to
    // the far end of the rung in the direction of travel.
    auto firstOf = [back](CRung* r) -> CElement* {
        CRungRow* row = back ? r->GetFirstRow() : r->GetLastRow();
        return row ? row->First() : nullptr;
    };
    if (anchor) {
        // The step starts at the cursor's rung while the anchor stays. With the anchor at index 3
        // and the cursor at 5, Up moves to 4 and selects 3 to 4; a further Up leaves 3 alone, and
        // the next selects 2 to 3.
        CRung* from = currentRung ? currentRung : anchor;
        CRung* to = back ? networks->PrevRung(from) : networks->NextRung(from);
        // At the first or last rung the selection stays as it was.
        if (!to)
            return;
        SetCurrentElement(firstOf(to));
        ClearRungSelection(false);
        const int a = networks->IndexOfRung(anchor);
        const int b = networks->IndexOfRung(to);
        for (int i = std::min(a, b); i <= std::max(a, b); ++i)
            SelectRung(networks->GetRung(i));
    } else {
        // Without an anchor, the first key press does not move on: it makes the cursor's rung the
        // anchor and selects it. The next press extends from there.
        if (!currentRung)
            return;
        block->SetAnchorRung(currentRung);
        SelectRung(currentRung);
        SetCurrentElement(firstOf(currentRung));
    }
    view_.Repaint();
}

// Keyboard.

void CLadderEditor::MoveCursor(int key)
{
    CElement* current = Current();
    CNetworkList* networks = Networks();
    if (!current || !networks || IsLabel(current))
        return;
    CRungRow* row = current->GetParentRow();
    CElement* target = nullptr;
    // Left and Right stay within the row. At its ends the target is null, and MakeCurrentOrOwner
    // then leaves the cursor where it is.
    switch (key) {
    case CursorKey::Left: target = row->Prev(current); break;
    case CursorKey::Right: target = row->Next(current); break;
    case CursorKey::Up: target = networks->PrevElement(current); break;
    case CursorKey::Down: {
        CElement* firstBoxCell = nullptr;
        // Cells inside boxes are passed over, because they would lead back to their owner,
        // possibly the very box the cursor is leaving. If nothing but such cells follows, the
        // first one is used and the cursor goes to its box.
        for (CElement* e = networks->NextElement(current); e; e = networks->NextElement(e)) {
            if (!IsBoxCellType(static_cast<uint32_t>(e->GetType()))) {
                target = e;
                break;
            }
            if (!firstBoxCell)
                firstBoxCell = e;
        }
        if (!target)
            target = firstBoxCell;
        break;
    }
    default: break;
    }
    MakeCurrentOrOwner(target);
}

// Dialog edits.

void CLadderEditor::EditElementProperties(CElement* e)
{
    if (!IsAlive(e) || IsLabel(e))
        return;
    const int type = e->GetType();
    // The dialog edits a copy, so cancelling leaves the block untouched. An empty cell or a wire
    // starts as an output in the last column and as a contact elsewhere.
    std::unique_ptr<CElement> q;
    if (type == ElemId::FREE || type == ElemId::HLINE)
        q = MakeTypedCopy(*e, e->IsLastInRow() ? ElemId::OUT : ElemId::CONTACT, false);
    else if (type == ElemId::NOP)
        q = MakeTypedCopy(*e, ElemId::OUT, false);
    else if (type >= ElemType_First && type < ElemType_End)
        q = MakeTypedCopy(*e, type, true);
    else
        return; // a cell of a box or another structure cell
    const CElementPostion& pos = e->GetPosition();
    // The dialog's top-left corner goes to the cell's bottom-left corner, so the cell stays in
    // sight.
    const ElementEditResult r = view_.EditElement(*q, pos.GetX(), pos.GetY() + pos.GetHeight());
    // Confirming without a change pushes no undo step. A new type counts as a change even with
    // untouched operands, so a contact confirmed on an empty cell is kept.
    if (!r.confirmed || (!r.modified && q->GetType() == e->GetType()))
        return;
    PushRungUndo(e);
    e->SetType(q->GetType());
    e->CopyParams(q.get());
    Commit(e->GetRung());
    // The cursor moves on to the next cell, ready for the next entry; at the end of the row it
    // stays.
    if (CElement* next = e->GetParentRow()->Next(e))
        MakeCurrentOrOwner(next);
    view_.Repaint();
}

void CLadderEditor::EditRungComment(CRung* rung)
{
    CNetworkList* networks = Networks();
    if (!rung || !networks || networks->IndexOfRung(rung) < 0)
        return;
    const wxString old = rung->GetTitleText().GetText();
    wxString text;
    if (!view_.AskRungComment(old, text) || text == old)
        return;
    // PushCurrentRungUndo records the rung under the cursor, so the cursor must first move into
    // this rung; otherwise the step would hold another rung and the old comment would be lost.
    SetCurrentElement(rung->GetElementAt(0, 0));
    PushCurrentRungUndo();
    rung->GetTitleText().SetText(text);
    MarkChanged();
    view_.MarkLayoutDirty();
    view_.Repaint();
}

void CLadderEditor::InsertDialog()
{
    CElement* current = Current();
    if (!current || IsLabel(current))
        return;
    InsertChoice choice;
    if (view_.AskInsert(choice))
        InsertRowsColumnsRungs(choice.object, choice.position, choice.count);
}

// Insertion and deletion.

bool CLadderEditor::InsertAt(CElement*& cell, int what, int after, int count)
{
    CNetworkList* networks = Networks();
    if (!networks || !cell || IsLabel(cell) || count < 0)
        return false;
    CRung* rung = cell->GetRung();
    if (!rung)
        return false;
    if (what == InsertObject::Rungs) {
        // Rungs are added beside the existing ones, so the step needs no copy of a rung, just the
        // number and count to delete again.
        PushRungInsertUndo(cell, after, count);
        // The cell is passed by address and may be replaced by the insertion; the cursor, and
        // through the reference the caller, follow the new value.
        if (count > 0 && networks->InsertRungs(&cell, after, count)) {
            Renumber();
            SetCurrentElement(cell);
        }
    } else {
        if (count == 0)
            return false;
        const bool rows = what == InsertObject::Rows;
        // The size is checked before the undo step is pushed, so a refused insertion leaves no
        // step behind. Two rows added to a rung of 5 rows and 8 columns ask for 7 by 8.
        const int r = rung->GetRowCount() + (rows ? count : 0);
        const int c = rung->GetColumnCount() + (rows ? 0 : count);
        if (!CRung::IsSizeAllowed(r, c))
            return false;
        PushRungUndo(cell);
        if (!(rows ? rung->InsertRows(cell, after, count) : rung->InsertColumns(cell, after, count)))
            return false;
        rung->UpdateSymbolRows(false);
    }
    MarkChanged();
    view_.MarkLayoutDirty();
    view_.CellsChanged();
    view_.EnsureElementVisible(cell);
    view_.UpdateVirtualSize(true);
    return true;
}

void CLadderEditor::InsertRowsColumnsRungs(int what, int after, int count)
{
    CElement* e = Current();
    InsertAt(e, what, after, count);
}

void CLadderEditor::DeleteAtCursor()
{
    if (!Networks())
        return;
    // Selected rungs take precedence over the cursor's cell. DeleteSelectedRungs makes its own
    // undo step.
    if (HasRungSelection()) {
        DeleteSelectedRungs();
        MarkChanged();
        view_.MarkLayoutDirty();
        view_.UpdateVirtualSize(true);
        return;
    }
    CElement* e = Current();
    // An empty cell has nothing to clear, so it gets no undo step either.
    if (!e || IsLabel(e) || e->GetType() == ElemId::FREE)
        return;
    PushCurrentRungUndo();
    e->Clear();
    e->GetRung()->UpdateSymbolRows(false);
    MarkChanged();
    view_.MarkLayoutDirty();
    view_.CellsChanged();
    view_.UpdateVirtualSize(true);
}

void CLadderEditor::DeleteRowColumnOrRung(int what)
{
    CNetworkList* networks = Networks();
    CElement* e = Current();
    if (!networks || !e || IsLabel(e))
        return;
    CRung* rung = e->GetRung();
    switch (what) {
    case DeleteObject::Row: {
        PushCurrentRungUndo();
        // The row's last cell is cleared before the row goes. If it belongs to a box, the clearing
        // is applied to the box itself.
        if (CElement* last = e->LastInRow()) {
            CElement* owner = CElement::FindBoxOwner(last);
            (owner ? owner : last)->Clear();
        }
        // The cursor's cell goes with its row: the cursor is dropped first.
        DropCursor();
        rung->DeleteRow(&e);
        rung->UpdateSymbolRows(false);
        networks->LayoutRungs();
        view_.MarkLayoutDirty();
        view_.CellsChanged();
        view_.UpdateVirtualSize(true);
        // DeleteRow received the address of e, so the cursor is set from the value it left there,
        // not from the cell that was current before.
        SetCurrentElement(e);
        MarkChanged();
        break;
    }
    case DeleteObject::Column: {
        PushCurrentRungUndo();
        DropCursor();
        if (rung->DeleteColumn(&e) == ColumnDelete::OutputCleared)
            view_.Beep();
        rung->UpdateSymbolRows(false);
        // The rung is laid out at once, before LayoutRungs places the rungs from their sizes.
        view_.LayoutRung(*rung);
        networks->LayoutRungs();
        view_.MarkLayoutDirty();
        view_.CellsChanged();
        view_.UpdateVirtualSize(true);
        SetCurrentElement(e);
        MarkChanged();
        break;
    }
    case DeleteObject::Rung:
        // The cursor's rung is deleted by selecting it. Rungs already selected would be deleted
        // along with it, so the command does nothing then.
        if (HasRungSelection())
            return;
        SelectRung(rung);
        DeleteSelectedRungs();
        view_.UpdateVirtualSize(true);
        MarkChanged();
        break;
    default: break;
    }
}

// Clears the block's anchor, previous element and cursor where they point into the given rungs, as
// they would dangle after the deletion. Call it while the rungs still exist, because the cells are
// asked for their rung, and with a block present, because it is not checked here.
void CLadderEditor::ForgetRungs(const std::vector<CRung*>& rungs)
{
    CProgramBlock* block = Block();
    auto gone = [&rungs](const CRung* r) { return std::find(rungs.begin(), rungs.end(), r) != rungs.end(); };
    if (block->GetAnchorRung() && gone(block->GetAnchorRung()))
        block->SetAnchorRung(nullptr);
    if (CElement* p = block->GetPreviousElement(); p && gone(p->GetRung()))
        block->SetPreviousElement(nullptr);
    if (CElement* c = block->GetSelectedElement(); c && gone(c->GetRung()))
        block->SetSelectedElement(nullptr);
}

void CLadderEditor::DeleteSelectedRungs()
{
    CProgramBlock* block = Block();
    CNetworkList* networks = Networks();
    if (!block || !networks || block->SelectedRungs().empty())
        return;
    LadderBusy busy(view_);
    // The numbers must match the positions before the undo step is made from them.
    Renumber();
    block->MakeUndoStep();
    // A copy, because the block's own list is emptied before the rungs are deleted.
    std::vector<CRung*> selected = block->SelectedRungs();
    // This makes the old cursor cell the previous element. ForgetRungs has to come after it, to
    // drop that pointer when the cell is in a rung being deleted.
    SetCurrentElement(nullptr);
    ForgetRungs(selected);
    if (static_cast<int>(selected.size()) < networks->GetRungCount()) {
        int first = networks->GetRungCount();
        for (CRung* r : selected)
            first = std::min(first, networks->IndexOfRung(r));
        block->SelectedRungs().clear();
        networks->DeleteRungs(selected);
        Renumber();
        // The cursor goes to the rung that moved up into the first gap, or to the last rung when
        // there is none. With 10 rungs and indexes 8 and 9 deleted, first is 8 and 8 rungs remain,
        // so index 7 is taken.
        CRung* at = networks->GetRung(std::min(first, networks->GetRungCount() - 1));
        view_.CellsChanged();
        SetCurrentElement(at ? at->GetElementAt(0, 0) : nullptr);
    } else {
        block->SelectedRungs().clear();
        block->SetAnchorRung(nullptr);
        // The rungs go; the block's local symbols stay.
        networks->DeleteRungs(1, networks->GetRungCount());
        // Deleting every rung would leave the block without any, so a new one is appended. The
        // cursor stays off.
        networks->AppendRungs(1);
        Renumber();
        view_.CellsChanged();
    }
    ResolveAll();
}

void CLadderEditor::PopupCommand(int commandId, bool ctrl)
{
    CElement* current = Current();
    if (!current || IsLabel(current))
        return;
    // Insertions go after the cursor, and before it with Ctrl.
    const int after = ctrl ? 0 : 1;
    switch (commandId) {
    case LadderCommand::ElementProperties: EditElementProperties(current); break;
    case LadderCommand::InsertRow: InsertRowsColumnsRungs(InsertObject::Rows, after, 1); break;
    case LadderCommand::InsertColumn: InsertRowsColumnsRungs(InsertObject::Columns, after, 1); break;
    case LadderCommand::InsertRung: {
        CNetworkList* networks = Networks();
        // In a block with a single rung the new one goes after it, with or without Ctrl.
        InsertRowsColumnsRungs(InsertObject::Rungs, networks && networks->GetRungCount() == 1 ? 1 : after, 1);
        break;
    }
    case LadderCommand::DeleteRow: DeleteRowColumnOrRung(DeleteObject::Row); break;
    case LadderCommand::DeleteColumn: DeleteRowColumnOrRung(DeleteObject::Column); break;
    case LadderCommand::DeleteRung: DeleteRowColumnOrRung(DeleteObject::Rung); break;
    default: break; // the status chart is not built
    }
}

// Clipboard.

bool CLadderEditor::CopyElementToClipboard(CElement* element)
{
    std::string bytes;
    if (!element || !LadderClip_EncodeElement(*element, bytes))
        return false;
    return view_.ClipboardPut(ElementClipFormat, bytes);
}

bool CLadderEditor::CopyRungsToClipboard()
{
    CProgramBlock* block = Block();
    if (!block || block->SelectedRungs().empty())
        return false;
    // The selection is kept in the order the rungs were picked, for example 4, 3, 2 for a range
    // drawn upwards. It is renumbered and sorted before its rungs are written.
    Renumber();
    block->SortSelection();
    std::string bytes;
    if (!LadderClip_EncodeRungs(block->SelectedRungs(), bytes))
        return false;
    return view_.ClipboardPut(RungClipFormat, bytes);
}

bool CLadderEditor::Copy()
{
    if (!Block())
        return false;
    LadderBusy busy(view_);
    // With both a cursor and selected rungs, the cursor's element is what gets copied. Cut depends
    // on this order.
    if (CElement* current = Current())
        return CopyElementToClipboard(current);
    if (HasRungSelection())
        return CopyRungsToClipboard();
    return false;
}

void CLadderEditor::Cut()
{
    if (!Block())
        return;
    LadderBusy busy(view_);
    CElement* current = Current();
    // Nothing is deleted unless the copy reached the clipboard.
    if (!Copy())
        return;
    // What was copied is what goes: the element when there is a cursor.
    if (current && HasRungSelection()) {
        // DeleteAtCursor would take the selected rungs first, so the element is cleared here with
        // the same steps. A label or an empty cell is copied but left in place.
        if (!IsLabel(current) && current->GetType() != ElemId::FREE) {
            PushCurrentRungUndo();
            current->Clear();
            current->GetRung()->UpdateSymbolRows(false);
            MarkChanged();
            view_.MarkLayoutDirty();
            view_.CellsChanged();
            view_.UpdateVirtualSize(true);
        }
        return;
    }
    DeleteAtCursor();
}

void CLadderEditor::Paste()
{
    CNetworkList* networks = Networks();
    CElement* current = Current();
    // A paste needs a cursor, for the target cell or the insertion point, and is refused while
    // rungs are selected.
    if (!networks || !current || HasRungSelection())
        return;
    LadderBusy busy(view_);
    std::string bytes;
    const int format = view_.ClipboardGet(bytes);
    if (format == ElementClipFormat) {
        if (IsLabel(current))
            return;
        // The bytes are read into a temporary cell that just refers to the cursor's row and
        // column. Data that fails to decode is dropped with it and leaves the block unchanged.
        CElement pasted;
        pasted.Init(ElemId::FREE, current->GetParentRow(), current->GetPosition().column, 0);
        if (!LadderClip_DecodeElement(bytes, pasted)) {
            view_.Beep();
            return;
        }
        // Flags that came with the clipboard bytes are not taken over into the block.
        pasted.SetFlags(0);
        if (PasteElement(&pasted)) {
            ResolveAll();
            view_.Repaint();
        }
    } else if (format == RungClipFormat) {
        std::vector<std::unique_ptr<CRung>> rungs;
        // The decoded rungs belong to the local list until they are inserted, so they are freed
        // when decoding or insertion fails.
        if (!LadderClip_DecodeRungs(bytes, networks, rungs)) {
            view_.Beep();
            return;
        }
        PasteRungs(rungs);
    }
}

bool CLadderEditor::PasteElement(CElement* p)
{
    CElement* c = Current();
    if (!c || !p || IsLabel(c))
        return false;
    const bool last = c->IsLastInRow();
    const bool output = ElemType_IsOutput(static_cast<uint32_t>(p->GetType()));
    CElement* target = nullptr;
    // Outputs belong in the last column and everything else before it. When cursor and element
    // agree, the element goes into the cursor's cell. Another element on the last column is
    // refused with a beep. An output further left goes to the end of the row if the cells between
    // are free: in a row of 4 with the cursor in column 1, it lands in column 3.
    if (last == output) {
        PushCurrentRungUndo();
        AssignElement(c, p);
        Commit(c->GetRung());
        target = c;
        if (CElement* next = c->GetParentRow()->Next(c))
            MakeCurrentOrOwner(next);
    } else if (last) {
        view_.Beep();
        return false;
    } else {
        if (!c->IsRowFreeAfter(false)) {
            view_.Beep();
            return false;
        }
        PushCurrentRungUndo();
        // The call with false above asks whether the row is free; this one follows the undo step,
        // so that what it changes in the row can be undone.
        c->IsRowFreeAfter(true);
        target = c->LastInRow();
        AssignElement(target, p);
        Commit(target->GetRung());
        SetCurrentElement(target);
    }
    view_.EnsureElementVisible(target);
    view_.Repaint();
    return true;
}

bool CLadderEditor::PasteRungs(std::vector<std::unique_ptr<CRung>>& rungs)
{
    CProgramBlock* block = Block();
    CNetworkList* networks = Networks();
    CElement* c = Current();
    if (!block || !networks || !c || rungs.empty())
        return false;
    // Plain pointers are kept because the owning ones are given up below, while the undo units
    // still need the rungs.
    std::vector<CRung*> raw;
    for (auto& r : rungs)
        raw.push_back(r.get());
    if (!networks->InsertRungList(c, raw))
        return false;
    // After a successful insertion the networks own the rungs. Releasing them earlier would leak
    // them on failure; not releasing them would delete them twice.
    for (auto& r : rungs)
        r.release();
    rungs.clear();
    Renumber();
    ResolveAll();
    // Undone from the highest number down, so every number still names its rung.
    auto step = std::make_unique<CUndoObj>();
    // This step is built after the change, unlike those that store a rung, because the new rungs
    // have their numbers only after Renumber. Pasted rungs 3 and 4 are taken out as 4, then 3; the
    // other way round, the old 4 would have become 3.
    for (CRung* r : raw) {
        auto* unit = new CUndoObjUnit(UndoKind::DeleteRung);
        unit->SetIndex(r->GetNumber());
        step->AddUnit(unit);
    }
    block->PushUndo(std::move(step));
    MarkChanged();
    view_.MarkLayoutDirty();
    view_.CellsChanged();
    view_.UpdateVirtualSize(false);
    view_.Repaint();
    return true;
}

bool CLadderEditor::Undo()
{
    CProgramBlock* block = Block();
    if (!block)
        return false;
    LadderBusy busy(view_);
    // Selection and cursor are dropped first, since undoing may replace the rungs and cells they
    // point to.
    ClearRungSelection(false);
    DropCursor();
    // Undo units name their rungs by number, so the numbers must be right before the step runs.
    // They are set again afterwards, because rungs may have come or gone.
    Renumber();
    block->Undo();
    Renumber();
    ResolveAll();
    view_.CellsChanged();
    // The layout has to precede the scrolling below, which needs the new cell positions. The
    // cursor is asked for again there, because the one from before the undo was dropped.
    view_.LayoutAll();
    view_.MarkLayoutDirty();
    view_.Repaint();
    view_.EnsureElementVisible(Current());
    return true;
}

// In-place operand edits.

CElement* CLadderEditor::FindOperandOwner(const CElementParam* operand) const
{
    CNetworkList* networks = Networks();
    if (!networks || !operand)
        return nullptr;
    // Compares addresses without looking into the operand, so a pointer whose element has left the
    // block gives null instead of being used. The search visits every cell, which is fine for a
    // single edit.
    for (int i = 0; i < networks->GetRungCount(); ++i) {
        const CRung* rung = networks->GetRung(i);
        for (int r = 0; r < rung->GetRowCount(); ++r) {
            const CRungRow* row = rung->GetRow(r);
            for (int j = 0; j < row->GetCount(); ++j) {
                CElement* e = row->GetAt(j);
                for (int k = 0; k < e->GetParamCount(); ++k)
                    if (e->GetParam(k) == operand)
                        return e;
            }
        }
    }
    return nullptr;
}

void CLadderEditor::SetElementText(CElementParam* operand, const wxString& text)
{
    CElement* element = FindOperandOwner(operand);
    if (!element)
        return;
    // The step is pushed while the operand still has its old text. Parse comes after SetText
    // because it works on the new text.
    PushRungUndo(element);
    operand->SetText(text);
    operand->Parse();
    MarkChanged();
    view_.MarkLayoutDirty();
    element->GetRung()->UpdateSymbolRows(false);
    view_.Repaint();
}

void CLadderEditor::CancelElementEdit(CElementParam* operand)
{
    if (CElement* element = FindOperandOwner(operand))
        view_.RefreshElementCell(element);
}

// Undo steps.

void CLadderEditor::PushRungUndo(CElement* element)
{
    CProgramBlock* block = Block();
    if (!block || !element || !element->GetRung() || !IsAlive(element))
        return;
    // The unit stores the rung by number, so the numbers are brought up to date first.
    Renumber();
    auto unit = std::make_unique<CUndoObjUnit>(UndoKind::ReplaceRung);
    if (!block->MakeUndoUnit(*unit, *element->GetRung()))
        return;
    unit->SetRung(element->GetRung()->GetNumber());
    // The cell's row and column go with the rung's old state, so the step also records where the
    // edit took place.
    unit->SetCell(element->GetRow(), element->GetColumn());
    auto step = std::make_unique<CUndoObj>();
    // AddUnit takes a plain pointer, so the unit is released to the step here.
    step->AddUnit(unit.release());
    block->PushUndo(std::move(step));
}

void CLadderEditor::PushCurrentRungUndo()
{
    PushRungUndo(Current());
}

// Records several rungs as one step, so a single undo covers them together. Null entries are
// skipped, and each unit names the rung's first cell.
void CLadderEditor::PushRungsUndo(int kind, const std::vector<CRung*>& rungs)
{
    CProgramBlock* block = Block();
    if (!block)
        return;
    Renumber();
    auto step = std::make_unique<CUndoObj>();
    for (CRung* rung : rungs) {
        if (!rung)
            continue;
        auto unit = std::make_unique<CUndoObjUnit>(kind);
        // If one rung cannot be recorded, the whole step is dropped, so a step covering part of
        // the rungs is never pushed.
        if (!block->MakeUndoUnit(*unit, *rung))
            return;
        unit->SetRung(rung->GetNumber());
        unit->SetCell(0, 0);
        step->AppendUnit(unit.release());
    }
    block->PushUndo(std::move(step));
}

void CLadderEditor::PushRungInsertUndo(CElement* element, int after, int count)
{
    CProgramBlock* block = Block();
    if (!block || !element || !element->GetRung())
        return;
    Renumber();
    const int n = element->GetRung()->GetNumber();
    auto step = std::make_unique<CUndoObj>();
    // The cursor is stored with the number from before the insertion, which is valid again once
    // the new rungs are deleted.
    step->SetCursor(n, element->GetRow(), element->GetColumn());
    auto* unit = new CUndoObjUnit(UndoKind::DeleteRungs);
    unit->SetIndex(count);
    // Must run before the insertion, as n is the number of the cursor's rung at that time. With n
    // 3 and a count of 2, inserting after it makes rungs 4 and 5, so deletion starts at 4;
    // inserting before it makes 3 and 4, so it starts at 3.
    unit->SetRung(after == 1 ? n + 1 : n);
    step->AddUnit(unit);
    block->PushUndo(std::move(step));
}
