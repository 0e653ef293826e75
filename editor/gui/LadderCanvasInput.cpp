// The canvas's input: hit tests, the mouse's clicks, drags and wires, the
// keys and the popup menu.
#include "editor/gui/LadderCanvas.h"

#include <cstdlib>
#include <memory>

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "editor/canvas/LadderStatusBar.h"
#include "editor/editing/LadderCommands.h"
#include "editor/editing/LadderEditor.h"
#include "editor/gui/LadderInPlaceEdit.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace {

// Gives -1 for a key that is not an arrow, and OnKeyDown tests for a negative result, so the
// CursorKey values must stay at zero or above.
int KeyDirection(int key)
{
    switch (key) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return CursorKey::Left;
    case WXK_UP:
    case WXK_NUMPAD_UP: return CursorKey::Up;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return CursorKey::Right;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return CursorKey::Down;
    default: return -1;
    }
}

} // namespace

// Takes logical coordinates, with the scroll offset already added, and either out pointer may be
// null. Without a network list or a style, the default CanvasHit supplies the region and the
// cells, so callers still get defined values.
int CLadderCanvas::HitTest(int x, int y, CRung** rung, CElement** element)
{
    CNetworkList* networks = GetNetworkList();
    CanvasHit hit;
    if (networks && style_)
        hit = LadderCanvas_HitTest(*networks, *style_, x, y);
    if (rung)
        *rung = hit.rung;
    if (element)
        *element = hit.element;
    // The status bar is updated on every call, so each caller, ElementAtPoint included, also moves
    // the displayed rung, row and column.
    if (ILadderStatusBar* bar = GetLadderStatusBar())
        bar->SetStatusPosition(hit.statusRung, hit.statusRow, hit.statusColumn);
    return hit.region;
}

// Screen coordinates go to client ones first and then gain the scroll offset. Mouse events already
// carry client coordinates, so their handlers call CalcUnscrolledPosition directly.
wxPoint CLadderCanvas::ToLogical(int screenX, int screenY) const
{
    return CalcUnscrolledPosition(ScreenToClient(wxPoint(screenX, screenY)));
}

// Expects screen coordinates, unlike HitTest. The element is passed on only when the region says
// the point is in one; otherwise the result is null.
CElement* CLadderCanvas::ElementAtPoint(int screenX, int screenY)
{
    const wxPoint p = ToLogical(screenX, screenY);
    CElement* element = nullptr;
    return HitTest(p.x, p.y, nullptr, &element) == CanvasRegion::Element ? element : nullptr;
}

// Edits can delete cells while the canvas still holds pointers to them. Handlers that use those
// pointers call this first, and nothing here may dereference a kept pointer before it is known to
// be in the block.
void CLadderCanvas::DropDeadCells()
{
    // These are addresses of the members, so that a dead one can be nulled in place. Two may hold
    // the same cell, as dragSource_ and dragTarget_ do when a drag begins, so each slot is matched
    // separately.
    CElement** kept[] = {&hovered_, &hotSpot_, &dragSource_, &dragTarget_, &wireStartCell_, &wireEndCell_};
    bool alive[6] = {};
    CNetworkList* networks = GetNetworkList();
    // One walk over the block; the kept pointers are only compared.
    for (int i = 0; networks && i < networks->GetRungCount(); ++i) {
        const CRung* rung = networks->GetRung(i);
        for (int r = 0; r < rung->GetRowCount(); ++r) {
            const CRungRow* row = rung->GetRow(r);
            for (int j = 0; j < row->GetCount(); ++j)
                for (int k = 0; k < 6; ++k)
                    if (*kept[k] == row->GetAt(j))
                        alive[k] = true;
        }
    }
    // Without a network list the walk never ran, no slot is alive, and every kept pointer is
    // dropped here.
    for (int k = 0; k < 6; ++k)
        if (*kept[k] && !alive[k])
            *kept[k] = nullptr;
    // A wire cannot go on without its start cell. Losing only the end cell does not stop it.
    if (wireMode_ != 0 && !wireStartCell_)
        EndWire();
    // A drag ends with its source. If only the target has gone, the drag goes on with a null
    // target and TrackDropTarget finds the next one.
    if (dragMode_ != 0 && !dragSource_) {
        dragMode_ = 0;
        SetCursor(wxNullCursor);
    }
}

// Drops the hover, drag and wire-end pointers whatever their state, while a wire whose start cell
// is still alive stays in progress.
void CLadderCanvas::ForgetCells()
{
    // Only cells still in the block have their marks cleared.
    auto clear = [this](CElement*& cell, auto&& reset) {
        // The reset callback writes into the cell, so it may run only after the editor has
        // confirmed that the cell exists.
        if (cell && editor_ && editor_->IsAlive(cell))
            reset(cell);
        cell = nullptr;
    };
    clear(hovered_, [](CElement* e) { e->SetCellState(false); });
    clear(hotSpot_, [](CElement* e) { e->SetWireHit(0); });
    clear(dragTarget_, [](CElement* e) { e->SetMarked(false); });
    dragSource_ = nullptr;
    if (dragMode_) {
        dragMode_ = 0;
        SetCursor(wxNullCursor);
    }
    // Reached with a live start cell, the wire keeps its mode and start point, and only its end
    // cell is forgotten below.
    if (wireStartCell_ && !(editor_ && editor_->IsAlive(wireStartCell_)))
        CancelWire();
    wireEndCell_ = nullptr;
}

// Abandons the wire and repaints what it covered.
void CLadderCanvas::CancelWire()
{
    // The start cell is saved before the members are cleared: it is still needed to choose what to
    // repaint, and the repaint must find no wire in progress.
    CElement* start = wireStartCell_;
    SetCursor(wxNullCursor);
    wireMode_ = 0;
    wireStartCell_ = nullptr;
    wireEndCell_ = nullptr;
    // A dead start cell cannot tell which rung it was in, so the whole canvas is repainted
    // instead.
    if (start && editor_->IsAlive(start))
        RefreshRung(start);
    else
        Refresh();
}

// Resets the same state as CancelWire but asks for no repaint, so a caller that needs one must
// request it, as OnLeftDown does.
void CLadderCanvas::EndWire()
{
    SetCursor(wxNullCursor);
    wireMode_ = 0;
    wireStartCell_ = nullptr;
    wireEndCell_ = nullptr;
}

// Mode 1 is a wire that follows the mouse and ends at the next click on a wire spot. Mode 2 is one
// begun by a right press, which OnContextMenu turns into mode 1 when that press's menu event
// arrives.
void CLadderCanvas::StartWire(CElement* cell, bool remove, int mode)
{
    wireDelete_ = remove;
    SetCursor(remove ? lineDeleteCursor_ : lineCursor_);
    wireStartCell_ = cell;
    wireMode_ = mode;
    // The wire starts at the cell's left edge, half a row below the top of its body: with a body
    // top of 100 and a row height of 40, y is 120. The point is logical, so scrolling does not
    // invalidate it.
    const int y = cell->GetPosition().GetBodyTop() + (style_ ? style_->RowHeight() : 0) / 2;
    wireStart_ = wxPoint(cell->GetPosition().GetX(), y);
    // Start and current point coincide until the mouse moves, so the wire has no length at first.
    wireCurrent_ = wireStart_;
}

// The rectangle begins at x 0 and is 60 wide, so it is the left end of the rung that is asked for,
// over the rung's full height.
void CLadderCanvas::ScrollRungIntoView(CRung* rung)
{
    if (rung)
        EnsureRectVisible(wxRect(0, rung->GetTop(), 60, rung->GetHeight()));
}

void CLadderCanvas::ScrollSymbolRowsIntoView(CRung* rung)
{
    if (!rung)
        return;
    // The symbol rows are the bottom part of the rung. For a top of 200, a height of 300 and
    // symbol rows of 80, the rectangle starts at 200 + 300 - 80 = 420 and ends at the rung's
    // bottom, 500.
    const int h = rung->GetSymbolRowsHeight();
    EnsureRectVisible(wxRect(0, rung->GetTop() + rung->GetHeight() - h, 60, h));
}

// Ctrl toggles one rung, Shift selects a range and a plain click replaces the selection; Ctrl wins
// when both are held. The anchor is set by the first rung selected and dropped when Ctrl removes
// the last one.
void CLadderCanvas::SelectRungByClick(CRung* rung, bool ctrl, bool shift)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block || !rung)
        return;
    if (ctrl) {
        if (rung->IsSelected()) {
            editor_->DeselectRung(rung);
            if (block->SelectedRungs().empty())
                block->SetAnchorRung(nullptr);
        } else {
            if (block->SelectedRungs().empty())
                block->SetAnchorRung(rung);
            editor_->SelectRung(rung);
        }
    } else if (shift) {
        // With nothing selected there is no earlier rung to start from, so the clicked rung
        // becomes the anchor before the range is asked for.
        if (block->SelectedRungs().empty())
            block->SetAnchorRung(rung);
        editor_->SelectRungRange(rung);
    } else {
        block->SetAnchorRung(rung);
        editor_->ClearRungSelection(false);
        editor_->SelectRung(rung);
    }
    Refresh();
}

// A press selects, starts or finishes a wire, or opens an operand for editing. It never starts a
// drag itself: it records the press, and OnMouseMove decides once the mouse has moved far enough.
void CLadderCanvas::OnLeftDown(wxMouseEvent& event)
{
    DropDeadCells();
    CNetworkList* networks = GetNetworkList();
    if (!networks) {
        event.Skip();
        return;
    }
    // Kept in client coordinates, because OnMouseMove subtracts it from another client position.
    // The hit tests below use the unscrolled point instead.
    pressPoint_ = event.GetPosition();
    pressed_ = true;
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    CRung* rung = nullptr;
    CElement* e = nullptr;
    const int region = HitTest(p.x, p.y, &rung, &e);
    CProgramBlock* block = GetProgramBlock();
    switch (region) {
    case CanvasRegion::RungHead:
    case CanvasRegion::RungMargin:
        editor_->SetCurrentElement(nullptr);
        ScrollRungIntoView(rung);
        SelectRungByClick(rung, event.ControlDown(), event.ShiftDown());
        break;
    case CanvasRegion::Element: {
        // A wire spot counts only if an earlier mouse move has already hovered this cell and
        // marked the spot. The last argument tells HitTestWire whether a wire is in progress.
        CElement* spot = e && e == hovered_ ? CElement::HitTestWire({p.x, p.y}, e, wireMode_ == 1) : nullptr;
        if (spot && spot == hotSpot_ && spot->GetWireHit() == HitPart::Wire) {
            editor_->SetCurrentElement(nullptr);
            if (wireMode_ == 1) {
                wireEndCell_ = spot;
                // If the editor refuses the end cell, the mode and start cell stay as they are, so
                // the user can try another spot.
                if (editor_->CompleteWire(wireStartCell_, wireEndCell_, wireDelete_)) {
                    RefreshRung(spot);
                    EndWire();
                    Refresh();
                }
            } else {
                // Holding Ctrl at the first click makes this a deleting wire. The choice is stored
                // in wireDelete_ and is not read from the keyboard again at the end.
                StartWire(spot, event.ControlDown(), 1);
            }
            break;
        }
        if (CElementParam* operand = e->HitTestParam({p.x, p.y})) {
            editor_->SetCurrentElement(nullptr);
            // The edit control is created at the first operand click and reused afterwards. Its
            // Commit runs before the next BeginEdit so that the previous operand's text is dealt
            // with first.
            if (!inPlaceEdit_)
                inPlaceEdit_ = new CLadderInPlaceEdit(this);
            inPlaceEdit_->Commit();
            // The commit may have rebuilt the element's operands.
            if (!IsOperandAlive(operand))
                break;
            inPlaceEdit_->BeginEdit(operand);
            inPlaceEdit_->SetFocus();
            // Clearing the flag keeps a mouse movement during the edit from turning into a drag.
            // Returning here also skips the focus call at the end, which would take the focus from
            // the edit control.
            pressed_ = false;
            return; // consumed
        }
        // The current element and a rung selection exclude each other: choosing an element clears
        // the anchor and the selected rungs.
        editor_->SetCurrentElement(e);
        if (block)
            block->SetAnchorRung(nullptr);
        ClearRungSelection(true);
        break;
    }
    case CanvasRegion::SymbolRows:
        ScrollSymbolRowsIntoView(rung);
        [[fallthrough]];
    case CanvasRegion::Comment:
        editor_->SetCurrentElement(nullptr);
        if (HasRungSelection())
            ClearRungSelection(true);
        break;
    // A press elsewhere drops the current element but leaves any rung selection alone.
    default:
        editor_->SetCurrentElement(nullptr);
        break;
    }
    // Focus goes to the canvas itself even when it has child windows, so that OnKeyDown receives
    // the arrow keys.
    SetFocusIgnoringChildren();
    event.Skip();
}

// Finishes a drag; a release without one is just passed on.
void CLadderCanvas::OnLeftUp(wxMouseEvent& event)
{
    DropDeadCells();
    pressed_ = false;
    if (dragMode_ != 0) {
        SetCursor(wxNullCursor);
        dragMode_ = 0;
        // Source and target are copied and the members cleared before the drop, which changes the
        // block. DropDeadCells above has already ended any drag whose source is gone.
        CElement* source = dragSource_;
        CElement* target = dragTarget_;
        dragSource_ = nullptr;
        dragTarget_ = nullptr;
        // A release outside any element leaves no target, and then the drag simply ends. CanDrop
        // only chose the cursor during the move; DropDragged is called for any live target.
        if (target && editor_->IsAlive(target)) {
            target->SetMarked(false);
            RefreshAroundElement(target);
            editor_->DropDragged(source, target);
            MarkLayoutDirty();
            Refresh();
        }
        return;
    }
    event.Skip();
}

void CLadderCanvas::OnLeftDClick(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    CRung* rung = nullptr;
    CElement* e = nullptr;
    const int region = GetNetworkList() ? HitTest(p.x, p.y, &rung, &e) : CanvasRegion::None;
    if (region == CanvasRegion::Element && e)
        editor_->EditElementProperties(e);
    else if (region == CanvasRegion::Comment && rung)
        editor_->EditRungComment(rung);
    event.Skip();
}

void CLadderCanvas::OnRightDown(wxMouseEvent& event)
{
    DropDeadCells();
    // The context-menu event follows only a right press that is let through.
    event.Skip();
    CNetworkList* networks = GetNetworkList();
    // While a wire is in progress the press does nothing here; the menu event that follows reaches
    // OnContextMenu, which cancels the wire.
    if (!networks || wireMode_ != 0)
        return;
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    CRung* rung = nullptr;
    CElement* e = nullptr;
    const int region = HitTest(p.x, p.y, &rung, &e);
    if (rung && rung->IsSelected())
        return; // the selection stays for the popup
    pressPoint_ = event.GetPosition();
    pressed_ = true;
    CProgramBlock* block = GetProgramBlock();
    switch (region) {
    case CanvasRegion::RungHead:
    case CanvasRegion::RungMargin:
        editor_->SetCurrentElement(nullptr);
        ScrollRungIntoView(rung);
        if (rung && !rung->IsSelected()) {
            ClearRungSelection(true);
            editor_->SelectRung(rung);
        }
        Refresh();
        break;
    case CanvasRegion::Element: {
        CElement* spot = e && e == hovered_ ? CElement::HitTestWire({p.x, p.y}, e, false) : nullptr;
        if (spot && spot == hotSpot_ && spot->GetWireHit() == HitPart::Wire) {
            editor_->SetCurrentElement(nullptr);
            // A right press on a wire spot starts a deleting wire without Ctrl. Mode 2 marks that
            // this press's own menu event is still to come and must not open the popup.
            StartWire(spot, true, 2);
            break;
        }
        editor_->SetCurrentElement(e);
        if (block)
            block->SetAnchorRung(nullptr);
        ClearRungSelection(true);
        break;
    }
    case CanvasRegion::SymbolRows:
        ScrollSymbolRowsIntoView(rung);
        [[fallthrough]];
    case CanvasRegion::Comment:
        editor_->SetCurrentElement(nullptr);
        if (HasRungSelection())
            ClearRungSelection(true);
        break;
    default:
        editor_->SetCurrentElement(nullptr);
        break;
    }
    SetFocusIgnoringChildren();
}

// With a button down this handles only dragging; otherwise it moves the wire's loose end and then
// the hover marks. Those marks must be kept current, since the presses recognise a wire spot by
// them.
void CLadderCanvas::OnMouseMove(wxMouseEvent& event)
{
    DropDeadCells();
    CNetworkList* networks = GetNetworkList();
    if (!networks)
        return;
    if (event.Dragging() || event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        if (dragMode_ == 0) {
            // A drag starts past the system threshold, so a click cannot move an element.
            int tx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
            int ty = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
            // GetMetric gives -1 for a metric the platform lacks, so 4 pixels is used then. From a
            // press at x 100, x 103 is still a click and x 104 starts the drag.
            tx = tx > 0 ? tx : 4;
            ty = ty > 0 ? ty : 4;
            const wxPoint d = event.GetPosition() - pressPoint_;
            CElement* current = GetCurrentElement();
            // The current element may be null here, so IsDraggable must answer false for null
            // before the pointer is used below.
            if (pressed_ && (std::abs(d.x) >= tx || std::abs(d.y) >= ty) && CLadderEditor::IsDraggable(current) &&
                wireMode_ == 0) {
                dragMode_ = 1;
                dragSource_ = current;
                dragTarget_ = current;
                current->SetCellState(false);
                SetCursor(dragCursor_);
            }
        } else {
            const wxPoint screen = ClientToScreen(event.GetPosition());
            dragTarget_ = TrackDropTarget(dragTarget_, screen.x, screen.y);
            SetCursor(dragTarget_ && editor_->CanDrop(dragSource_, dragTarget_) ? dragCursor_ : noDropCursor_);
        }
        return;
    }
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    if (wireMode_ != 0) {
        const wxPoint old = wireCurrent_;
        wireCurrent_ = p;
        // The union covers the old line, to erase it, and the new one. With the start at (100,50),
        // the old end at (200,50) and the new at (150,90), it spans x 100 to 200 and y 50 to 90,
        // then grows by 15 on each side.
        wxRect band = wxRect(wireStart_, old).Union(wxRect(wireStart_, p));
        band.Inflate(15, 15);
        // The band was built from logical points, while repainting works in client coordinates.
        band.SetPosition(CalcScrolledPosition(band.GetPosition()));
        Repaint(band);
    }
    const wxPoint screen = ClientToScreen(event.GetPosition());
    CElement* e = ElementAtPoint(screen.x, screen.y);
    CElement* current = GetCurrentElement();
    // The hover part belongs to the current element only. It is repainted only when the part
    // changes, not at every mouse event.
    if (e && e == current) {
        const int before = e->GetHoverPart();
        if (e->TrackHover(p.x, p.y) != before)
            RefreshElementCell(e);
    } else if (current && current->GetHoverPart() != 0) {
        current->SetHoverPart(0);
        RefreshElementCell(current);
    }
    if (e != hovered_) {
        if (hovered_) {
            hovered_->SetCellState(false);
            RefreshElementCell(hovered_);
        }
        hovered_ = e;
        if (hovered_) {
            hovered_->SetCellState(true);
            RefreshElementCell(hovered_);
        }
    }
    // The wire spot is looked up through the hovered cell, so it can change only while there is
    // one. The presses therefore check hovered_ as well as hotSpot_.
    if (hovered_) {
        CElement* spot = CElement::HitTestWire({p.x, p.y}, hovered_, wireMode_ == 1);
        if (spot != hotSpot_) {
            if (hotSpot_) {
                hotSpot_->SetWireHit(0);
                RefreshElementCell(hotSpot_);
            }
            hotSpot_ = spot;
            if (hotSpot_) {
                hotSpot_->SetWireHit(HitPart::Wire);
                RefreshElementCell(hotSpot_);
            }
        }
    }
}

// Leaving the window ends a drag, so a later release finds dragMode_ at 0 and drops nothing. A
// wire in progress is left running.
void CLadderCanvas::OnMouseLeave(wxMouseEvent& event)
{
    pressed_ = false;
    if (dragMode_ != 0) {
        SetCursor(wxNullCursor);
        dragMode_ = 0;
    }
    event.Skip();
}

void CLadderCanvas::OnEnterWindow(wxMouseEvent& event)
{
    event.Skip();
}

// Moves the drop highlight from the previous target to the one under the mouse and returns the new
// target, which the caller must store and pass in next time.
CElement* CLadderCanvas::TrackDropTarget(CElement* previous, int screenX, int screenY)
{
    if (previous && !editor_->IsAlive(previous))
        previous = nullptr;
    CElement* target = ElementAtPoint(screenX, screenY);
    const wxPoint p = ToLogical(screenX, screenY);
    if (!target) {
        if (previous)
            RefreshElement(previous, false);
        return nullptr;
    }
    if (target != previous) {
        if (previous)
            RefreshElement(previous, false);
        // The drop part is set before the new target is first drawn. The check below then finds it
        // unchanged, and only later movement inside the same cell causes another repaint.
        target->TrackHover2(p.x, p.y);
        RefreshElement(target, true);
    }
    const int before = target->GetDropPart();
    if (target->TrackHover2(p.x, p.y) != before)
        RefreshElementCell(target);
    return target;
}

void CLadderCanvas::OnKeyDown(wxKeyEvent& event)
{
    // Keys the canvas does not use go on, so the menus' shortcuts work while it has focus.
    if (!GetNetworkList()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // Escape is consumed even when there is no wire to cancel.
    if (key == WXK_ESCAPE) {
        if (wireMode_ == 1)
            CancelWire();
        return;
    }
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
        editor_->DeleteAtCursor();
        return;
    }
    const int direction = KeyDirection(key);
    if (direction < 0) {
        event.Skip();
        return;
    }
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    CProgramBlock* block = GetProgramBlock();
    // Shift alone extends the rung selection, so it returns before the anchor and selection are
    // cleared. Ctrl+Shift goes on and reaches WireByKey with the shift flag set.
    if (shift && !ctrl) {
        editor_->ExtendRungSelection(direction);
        return;
    }
    if (block)
        block->SetAnchorRung(nullptr);
    ClearRungSelection(true);
    if (ctrl)
        editor_->WireByKey(direction, shift);
    else
        editor_->MoveCursor(direction);
    if (ctrl)
        Refresh();
}

void CLadderCanvas::OnContextMenu(wxContextMenuEvent& event)
{
    DropDeadCells();
    // A right press on a wire spot sets mode 2, and its own menu event lands here and makes it
    // mode 1. A second right click is ignored by OnRightDown and arrives here in mode 1, which
    // cancels the wire.
    if (wireMode_ == 2) {
        wireMode_ = 1;
        return;
    }
    if (wireMode_ == 1) {
        CancelWire();
        return;
    }
    if (!GetNetworkList())
        return;
    wxPoint screen = event.GetPosition();
    // A menu opened from the keyboard carries no position, so the mouse's place is used.
    if (screen == wxDefaultPosition)
        screen = wxGetMousePosition();
    const wxPoint p = ToLogical(screen.x, screen.y);
    CRung* rung = nullptr;
    const int region = HitTest(p.x, p.y, &rung, nullptr);
    // A selected rung overrides the region that was hit: the menu is then for the rung selection,
    // wherever in the rung the click fell.
    const int kind = rung && rung->IsSelected() ? 129 : region;
    // PopupMenu does not take the menu over and returns only once it is closed, so the pointer can
    // free it at the end of the scope.
    std::unique_ptr<wxMenu> menu(BuildPopupMenu(kind, rung));
    if (menu)
        PopupMenu(menu.get(), ScreenToClient(screen));
}

// Returns null for a region without a menu; otherwise the caller owns the result.
wxMenu* CLadderCanvas::BuildPopupMenu(int kind, CRung* rung)
{
    switch (kind) {
    case CanvasRegion::RungHead:
    case CanvasRegion::RungMargin:
    case CanvasRegion::Element:
    case CanvasRegion::Comment:
    case 64:
    case CanvasRegion::SymbolRows:
    case 129: break;
    default: return nullptr;
    }
    // On a rung's head or margin, Undo and the row, column and rung insertions are disabled. A
    // selected rung arrives as 129, so this is false for it even when its head was clicked.
    const bool head = kind == CanvasRegion::RungHead || kind == CanvasRegion::RungMargin;
    auto U = [](const char* text) { return wxString::FromUTF8(text); };
    auto* menu = new wxMenu;
    menu->Append(LadderCommand::Undo, U("&Undo      撤销\tCtrl+Z"))->Enable(!head);
    menu->AppendSeparator();
    auto withIcon = [&](int id, const char* text, const char* help, const char* icon) {
        auto* item = new wxMenuItem(menu, id, U(text), U(help));
        // The bitmap is set before the item is appended, because some platforms do not show one
        // added later.
        item->SetBitmap(LadderIcon_Edit(icon, this));
        menu->Append(item);
    };
    withIcon(LadderCommand::Cut, "Cu&t       (剪切)\tCtrl+X", "Cuts the selection and moves it to the Clipboard.",
             "cut");
    withIcon(LadderCommand::Copy, "&Copy      (拷贝)\tCtrl+C", "Copies the selection to the Clipboard.", "copy");
    withIcon(LadderCommand::Paste, "&Paste     (粘贴)\tCtrl+V",
             "Inserts the Clipboard contents at the selected insertion point.", "paste");
    menu->Append(LadderCommand::Consumed, U("&Select All(全选)\tCtrl+A"));
    menu->AppendSeparator();
    auto* insert = new wxMenu;
    insert->Append(LadderCommand::InsertRow, U("&Row     插入行"))->Enable(!head);
    insert->Append(LadderCommand::InsertColumn, U("&Column  插入列"))->Enable(!head);
    insert->Append(LadderCommand::InsertRung, U("NetWork 插入程序快"))->Enable(!head);
    insert->AppendSeparator();
    insert->Append(LadderCommand::CycleBlock, U("Cycle Block     循环程序"));
    insert->Append(LadderCommand::InterruptBlock, U("interrupt Block 中断程序"));
    insert->Append(LadderCommand::SubroutineBlock, U("subroutine Block子程序"));
    menu->AppendSubMenu(insert, U("insert 插入..."));
    auto* remove = new wxMenu;
    remove->Append(LadderCommand::DeleteAtCursor, U("&delSel  删除选定"));
    remove->Append(LadderCommand::DeleteRow, U("&Row     删除行"));
    remove->Append(LadderCommand::DeleteColumn, U("&Column  删除列"));
    remove->Append(LadderCommand::DeleteRung, U("NetWork 删除块"));
    menu->AppendSubMenu(remove, U("Delete 删除..."));
    // Without a program block both names stay empty and the label ends in a bare pair of brackets.
    wxString name, shortName;
    if (CProgramBlock* block = GetProgramBlock()) {
        name = block->GetName();
        shortName = block->GetShortName();
    }
    menu->Append(LadderCommand::DeleteBlock, U("Delete删除 ") + name + "(" + shortName + ")");
    menu->AppendSeparator();
    menu->Append(LadderCommand::ElementProperties, U("&Properties...属性..."));
    if (rung && rung->IsSelected()) {
        menu->AppendSeparator();
        menu->Append(LadderCommand::StatusChart, U("C&reat Status Chart 创建监控表"))->Enable(false);
    }
    return menu;
}

void CLadderCanvas::OnPopupCommand(wxCommandEvent& event)
{
    // A menu command event carries no modifier keys, so Ctrl is read from the keyboard at the
    // moment the command runs.
    editor_->PopupCommand(event.GetId(), wxGetKeyState(WXK_CONTROL));
}

void CLadderCanvas::OnPopupUpdate(wxUpdateUIEvent& event)
{
    event.Enable(false);
}
