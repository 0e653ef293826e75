/*
 * Paints the rungs of a program block in a scrolled window and turns cell positions and view codes
 * into scrolling and partial repaints. Edits go to the editor object, which calls back through the
 * view adapter defined here for repainting, layout, dialogs and the clipboard. Both sides share
 * layoutDirty_: a change or a draw that alters sizes sets it, and the next OnDraw lays out before
 * it paints. Rungs and elements hold logical coordinates, so a rectangle must pass through
 * CalcScrolledPosition before it is refreshed.
 */
#include "editor/gui/LadderCanvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "editor/canvas/LadderStatusBar.h"
#include "editor/editing/LadderCommands.h"
#include "editor/editing/LadderEditor.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/InsertDlg.h"
#include "editor/gui/LadderClipboard.h"
#include "editor/gui/LadderCursors.h"
#include "editor/gui/LadderInPlaceEdit.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/drawing/LadderRungDraw.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/gui/RungTextPainter.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"
#include "support/gui/CanvasColours.h"

// One handler receives the whole popup id range, so a new popup command must have an id between
// ElementProperties and PopupLast to arrive there.
wxBEGIN_EVENT_TABLE(CLadderCanvas, wxScrolledWindow)
    EVT_SCROLLWIN(CLadderCanvas::OnScrollWin)
    EVT_PAINT(CLadderCanvas::OnPaint)
    EVT_MOTION(CLadderCanvas::OnMouseMove)
    EVT_LEAVE_WINDOW(CLadderCanvas::OnMouseLeave)
    EVT_ENTER_WINDOW(CLadderCanvas::OnEnterWindow)
    EVT_LEFT_DOWN(CLadderCanvas::OnLeftDown)
    EVT_LEFT_UP(CLadderCanvas::OnLeftUp)
    EVT_LEFT_DCLICK(CLadderCanvas::OnLeftDClick)
    EVT_RIGHT_DOWN(CLadderCanvas::OnRightDown)
    EVT_KEY_DOWN(CLadderCanvas::OnKeyDown)
    EVT_CONTEXT_MENU(CLadderCanvas::OnContextMenu)
    EVT_MENU_RANGE(LadderCommand::ElementProperties, LadderCommand::PopupLast, CLadderCanvas::OnPopupCommand)
    EVT_UPDATE_UI(LadderCommand::StatusChart, CLadderCanvas::OnPopupUpdate)
wxEND_EVENT_TABLE()

// What the editing rules ask of the window, answered by the canvas.
class CLadderCanvasEditView : public ILadderEditView
{
public:
    // Keeps a plain reference: the canvas owns this adapter through view_, so the adapter goes
    // first.
    explicit CLadderCanvasEditView(CLadderCanvas& canvas) : c_(canvas) {}

    CProgramBlock* GetProgramBlock() const override { return c_.GetProgramBlock(); }
    void Repaint() override { c_.Refresh(); }
    void RepaintCursorCell(CElement& e) override
    {
        const wxRect r = c_.CellRect(e);
        const wxPoint at = c_.CalcScrolledPosition(r.GetTopLeft());
        // Pads the cell by 10 pixels on every side: an unscrolled cell at 100,50 of 60 by 40
        // repaints 90,40 with 80 by 60.
        c_.Repaint(wxRect(at.x - 10, at.y - 10, r.width + 20, r.height + 20));
    }
    void RefreshElementCell(CElement* e) override { c_.RefreshElementCell(e); }
    void RefreshRung(CElement* e) override { c_.RefreshRung(e); }
    void EnsureElementVisible(CElement* e) override { c_.EnsureElementVisible(e); }
    void EnsureRectVisible(int x, int y, int w, int h) override { c_.EnsureRectVisible(wxRect(x, y, w, h)); }
    void MarkLayoutDirty() override { c_.MarkLayoutDirty(); }
    void UpdateVirtualSize(bool refresh) override { c_.UpdateVirtualSize(refresh); }
    void LayoutAll() override
    {
        // The device context only satisfies the signature; LayoutAll does not use it.
        wxClientDC dc(&c_);
        c_.LayoutAll(dc);
    }
    void LayoutRung(CRung& rung) override { c_.LayoutRung(rung); }
    void CellsChanged() override { c_.ForgetCells(); }
    void Beep() override { wxBell(); }
    void TakeFocus() override
    {
        // Plain SetFocus could hand the keyboard on to a child window such as the in-place editor.
        if (wxWindow::FindFocus() != &c_)
            c_.SetFocusIgnoringChildren();
    }
    void SetBusy(bool busy) override
    {
        // wxWidgets counts nested busy cursors, so each call with true needs a matching call with
        // false.
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    }

    ElementEditResult EditElement(CElement& element, int x, int y) override
    {
        // The point arrives in logical coordinates: the scroll offset is taken off first, then the
        // window's place on the screen is added.
        const wxPoint screen = c_.ClientToScreen(c_.CalcScrolledPosition(wxPoint(x, y)));
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->EditElement(&c_, element, screen);
        CElementPropDlg dlg(&element, &c_, screen);
        ElementEditResult result;
        result.confirmed = dlg.ShowModal() == wxID_OK;
        // The modified flag is read whichever way the dialog closed, so the caller must look at
        // both flags.
        result.modified = dlg.IsModified();
        return result;
    }
    int PickInstruction(int page, int currentType) override
    {
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->PickInstruction(&c_, page, currentType);
        CInsNavigateDlg dlg(&c_);
        dlg.SelectPage(page);
        dlg.ShowInstruction(currentType);
        dlg.Centre(wxBOTH);
        // Cancel gives -1, which stays distinct from 0, the value the dialog's result has before
        // anything is chosen.
        return dlg.ShowModal() == wxID_OK ? dlg.GetResult() : -1;
    }
    bool AskInsert(InsertChoice& choice) override
    {
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->AskInsert(&c_, choice);
        CInsertDlg dlg(&c_);
        // On cancel the choice is left untouched.
        if (dlg.ShowModal() != wxID_OK)
            return false;
        choice.object = dlg.object;
        choice.position = dlg.position;
        choice.count = dlg.count;
        return true;
    }
    bool AskRungComment(const wxString& text, wxString& result) override
    {
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->AskRungComment(&c_, text, result);
        wxTextEntryDialog dlg(&c_, wxGetTranslation(wxString::FromUTF8("更新块注释，长度不限，自动换行")),
                              wxGetTranslation(wxString::FromUTF8("输入新的内容")), text,
                              wxOK | wxCANCEL | wxCENTRE | wxTE_MULTILINE);
        dlg.SetSize(c_.FromDIP(wxSize(700, 400)));
        dlg.Centre(wxBOTH);
        // Cancel returns false and leaves the result alone, while OK on an emptied field returns
        // true with an empty string, so clearing a comment can be told from giving up.
        if (dlg.ShowModal() != wxID_OK)
            return false;
        result = dlg.GetValue();
        return true;
    }
    bool ClipboardPut(int format, const std::string& data) override { return LadderClipboard_Put(format, data); }
    int ClipboardGet(std::string& data) override { return LadderClipboard_Get(data); }

private:
    CLadderCanvas& c_;
};

CLadderCanvas::CLadderCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN | wxBORDER_NONE,
                       "CLadderCanvas"),
      style_(GetLadderViewStyle())
{
    // The adapter must exist before the editor, which is built on it. The members are declared in
    // the same order, so the editor is also destroyed first.
    view_ = std::make_unique<CLadderCanvasEditView>(*this);
    editor_ = std::make_unique<CLadderEditor>(*view_);
    dragCursor_ = LadderCursor_Load("CURSOR_Drag");
    noDropCursor_ = LadderCursor_Load("CURSOR_DragNot");
    lineCursor_ = LadderCursor_Load("CURSOR_Line");
    lineDeleteCursor_ = LadderCursor_Load("CURSOR_LineDel");
    SetLabel("ldview");
    SetBackgroundColour(CanvasColour(wxSYS_COLOUR_WINDOW));
    EnsureElementVisible(GetCurrentElement());
}

CLadderCanvas::~CLadderCanvas()
{
    // The in-place editor goes with the canvas and must not call back into it.
    if (inPlaceEdit_) {
        inPlaceEdit_->Detach();
        inPlaceEdit_ = nullptr;
    }
    // wxWidgets requires a window to give up the mouse capture before it is destroyed.
    if (HasCapture())
        ReleaseMouse();
    ForgetCells();
    // Done in the destructor body, while editor_ still exists, because the clearing goes through
    // it. No repaint is asked for, as the window is going away.
    if (GetProgramBlock())
        ClearRungSelection(false);
}

void CLadderCanvas::SetCanFocus(bool /*canFocus*/)
{
    // A window with a focusable child gives the focus away; this one keeps it.
    wxScrolledWindow::SetCanFocus(true);
}

CProgramBlock* CLadderCanvas::GetProgramBlock() const
{
    // Climbs to the nearest enclosing ladder panel, so other windows may sit in between. Without
    // such a panel the result is null, and callers have to expect that.
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* panel = dynamic_cast<CLadderPanel*>(w))
            return panel->GetProgramBlock();
    return nullptr;
}

CNetworkList* CLadderCanvas::GetNetworkList() const
{
    CProgramBlock* block = GetProgramBlock();
    return block ? block->GetNetworks() : nullptr;
}

CElement* CLadderCanvas::GetCurrentElement() const
{
    CProgramBlock* block = GetProgramBlock();
    return block ? block->GetSelectedElement() : nullptr;
}

void CLadderCanvas::OnDraw(wxDC& dc)
{
    if (!style_)
        return;
    dc.SetFont(style_->GetTextFont());
    style_->windowColour = CanvasColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(style_->windowColour));
    dc.SetPen(wxPen(style_->windowColour, 1));
    dc.SetBrush(wxBrush(dc.GetBackground().GetColour()));
    style_->Metrics(); // the scale is kept; metrics change only with view code 7
    CNetworkList* networks = GetNetworkList();
    if (!networks)
        return;
    style_->SetPrintMode(false);
    if (layoutDirty_) {
        // Cleared before the layout and the drawing, so that a DrawRung below that sets it again
        // leaves it set for the next paint.
        layoutDirty_ = false;
        LayoutAll(dc);
        UpdateVirtualSize(false);
    }
    int vx = 0, vy = 0, ux = 0, uy = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    // The view start is counted in scroll units: a start of 12 with units of 10 pixels would give
    // a top of 120.
    const int viewTop = vy * uy;
    const int viewBottom = viewTop + GetClientSize().y;
    // In a paint only the rungs across the damaged band are drawn.
    int drawTop = viewTop, drawBottom = viewBottom;
    if (!paintBand_.IsEmpty()) {
        drawTop = std::max(drawTop, paintBand_.GetTop());
        // GetBottom names the last row inside the rectangle, hence the 1: a band from 100 with
        // height 50 has bottom 149 and the limit becomes 150.
        drawBottom = std::min(drawBottom, paintBand_.GetBottom() + 1);
    }
    for (int i = 0, n = 1; i < networks->GetRungCount(); ++i, ++n) {
        CRung* rung = networks->GetRung(i);
        // Numbers start at 1 and are set on rungs outside the damaged band too, up to the first
        // one below the view, where the loop stops. The stop relies on the rungs being stored from
        // top to bottom.
        rung->SetNumber(n);
        if (rung->GetTop() > viewBottom)
            break;
        // Touching edges do not count as overlap: a rung from 100 to 150 is skipped when the band
        // starts at 150.
        if (rung->GetTop() < drawBottom && rung->GetTop() + rung->GetHeight() > drawTop)
            DrawRung(dc, *rung, n, false);
    }
    // Drawn last so that the line being dragged lies over the rungs.
    if (wireMode_ != 0) {
        dc.SetPen(style_->wirePen);
        dc.DrawLine(wireStart_, wireCurrent_);
    }
}

void CLadderCanvas::DrawRung(wxDC& dc, CRung& rung, int number, bool print)
{
    if (!style_)
        return;
    CLadderViewStyle& s = *style_;
    int x0 = s.LeftMargin();
    if (!print) {
        int vx = 0, vy = 0, ux = 0, uy = 0;
        GetViewStart(&vx, &vy);
        GetScrollPixelsPerUnit(&ux, &uy);
        // On screen the left start follows the horizontal scroll but never drops below the margin:
        // with a margin of 40, a scroll of 200 gives 200 and a scroll of 0 gives 40. Printing uses
        // the margin alone.
        x0 = std::max(vx * ux, s.LeftMargin());
    }
    // The larger width is taken so that a rung still spans the window when the content is narrower
    // than it.
    const int width = std::max(GetVirtualSize().x, GetClientSize().x);
    // True: an element widened its column or row; lay out again and repaint.
    if (LadderRung_Draw(dc, s, rung, number, print, width, x0)) {
        // Only the flag is set here, because OnDraw may still be walking the rungs with their
        // present positions; the layout waits for the next paint.
        layoutDirty_ = true;
        if (!print)
            Refresh();
    }
}

void CLadderCanvas::DrawRow(wxDC& dc, CRungRow& row, bool print)
{
    for (int j = 0; j < row.GetCount(); ++j)
        DrawElement(dc, *row.GetAt(j), print);
}

void CLadderCanvas::DrawElement(wxDC& dc, CElement& element, bool print)
{
    // True: the element widened its column or row; lay out again and repaint.
    if (element.Draw(dc, *style_, print)) {
        layoutDirty_ = true;
        if (!print)
            Refresh();
    }
}

void CLadderCanvas::LayoutAll(wxDC& /*dc*/)
{
    if (CNetworkList* networks = GetNetworkList(); networks && style_)
        LadderCanvas_LayoutAll(*networks, *style_);
}

void CLadderCanvas::LayoutRung(CRung& rung)
{
    if (style_)
        LadderCanvas_LayoutRung(rung, *style_);
}

void CLadderCanvas::UpdateVirtualSize(bool refresh)
{
    CNetworkList* networks = GetNetworkList();
    if (!networks || !style_)
        return;
    CanvasUnits units;
    // The scrollbars are touched only when the geometry helper returns true. The current start is
    // passed back in to keep the scroll position, and the last argument suppresses the repaint,
    // which is left to the refresh parameter. OnDraw passes false there, as it is already
    // painting.
    if (LadderCanvas_VirtualSize(*networks, *style_, units)) {
        int vx = 0, vy = 0;
        GetViewStart(&vx, &vy);
        SetScrollbars(CanvasScrollUnit, CanvasScrollUnit, units.x, units.y, vx, vy, true);
    }
    if (refresh)
        Refresh();
}

// The rectangle is in logical coordinates, not in window pixels.
wxRect CLadderCanvas::CellRect(const CElement& e) const
{
    const CElementPostion& p = e.GetPosition();
    return wxRect(p.GetX(), p.GetY(), p.GetWidth(), p.GetHeight());
}

void CLadderCanvas::EnsureElementVisible(CElement* element)
{
    if (!element || !GetNetworkList())
        return;
    CanvasView view;
    GetViewStart(&view.sx, &view.sy);
    GetScrollPixelsPerUnit(&view.ux, &view.uy);
    // Turns the start from scroll units into pixels, the measure the client size uses; Scroll
    // below takes units again.
    view.sx *= view.ux;
    view.sy *= view.uy;
    GetClientSize(&view.cw, &view.ch);
    const wxRect r = CellRect(*element);
    CanvasUnits to;
    if (LadderCanvas_EnsureElementVisible(view, {r.x, r.y, r.width, r.height}, to))
        Scroll(to.x, to.y);
}

void CLadderCanvas::EnsureRectVisible(const wxRect& rect)
{
    CanvasView view;
    GetViewStart(&view.sx, &view.sy);
    GetScrollPixelsPerUnit(&view.ux, &view.uy);
    view.sx *= view.ux;
    view.sy *= view.uy;
    GetClientSize(&view.cw, &view.ch);
    const CanvasScrolls s = LadderCanvas_EnsureRectVisible(view, {rect.x, rect.y, rect.width, rect.height});
    // A negative value means that no scroll is needed, and the -1 given to Scroll leaves the other
    // axis alone. When both horizontal values are set, both scrolls run in order and the second
    // decides where the view ends.
    if (s.firstX >= 0)
        Scroll(s.firstX, -1);
    if (s.secondX >= 0)
        Scroll(s.secondX, -1);
    if (s.y >= 0)
        Scroll(-1, s.y);
}

void CLadderCanvas::Repaint(const wxRect& rect)
{
    // Counts just the rectangles sent through here; full Refresh calls are not included.
    ++repaints_;
    RefreshRect(rect, true);
}

void CLadderCanvas::RefreshElement(CElement* element, bool mark)
{
    if (!element || !GetNetworkList())
        return;
    const bool changed = element->IsMarked() != mark;
    if (changed)
        element->SetMarked(mark);
    const wxRect r = CellRect(*element);
    const wxPoint c = CalcScrolledPosition(r.GetTopLeft());
    // Reaches 25 pixels to the left and above and 125 past the right edge, and ends at the cell's
    // bottom: an unscrolled cell at 100,100 of 60 by 40 repaints x 75 to 285 and y 75 to 140. This
    // happens even if the mark did not change.
    Repaint(wxRect(c.x - 25, c.y - 25, r.width + 150, r.height + 25));
    // Scrolls only for an element that has just become marked, so repeating the call or removing a
    // mark does not move the view.
    if (changed && mark)
        EnsureElementVisible(element);
}

void CLadderCanvas::RefreshElementCell(CElement* element)
{
    if (!element || !GetNetworkList())
        return;
    const wxRect r = CellRect(*element);
    const wxPoint c = CalcScrolledPosition(r.GetTopLeft());
    Repaint(wxRect(c.x - 25, c.y, r.width + 150, r.height));
}

void CLadderCanvas::RefreshAroundElement(CElement* element)
{
    if (!element || !GetNetworkList())
        return;
    const wxRect r = CellRect(*element);
    const wxPoint c = CalcScrolledPosition(r.GetTopLeft());
    // Covers 100 pixels above and below the cell and 275 to its right, for changes that reach into
    // neighbouring cells.
    Repaint(wxRect(c.x - 25, c.y - 100, r.width + 300, r.height + 200));
}

void CLadderCanvas::RefreshRung(CElement* element)
{
    // A null element or one without a rung ends the call without a repaint.
    CRung* rung = element ? element->GetRung() : nullptr;
    if (!rung || !GetNetworkList())
        return;
    const wxPoint c = CalcScrolledPosition(wxPoint(0, rung->GetTop()));
    Repaint(wxRect(c.x, c.y, rung->GetRightEdge() + 500, rung->GetHeight()));
}

void CLadderCanvas::SetCurrentElement(CElement* element)
{
    editor_->SetCurrentElement(element);
}

void CLadderCanvas::SetView(int xUnits, int yUnits, CElement* element)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return;
    // The old element is switched off before the new one is switched on, so passing the same
    // element again leaves its hover part shown. The selection is written straight to the block
    // here, without the editor's SetCurrentElement.
    if (CElement* old = block->GetSelectedElement())
        old->SetShowHoverPart(false);
    block->SetSelectedElement(element);
    if (element)
        element->SetShowHoverPart(true);
    // The position is in scroll units, not pixels.
    Scroll(xUnits, yUnits);
}

void CLadderCanvas::OnScrollWin(wxScrollWinEvent& event)
{
    // A vertical scroll moves the drawn content and paints the band it
    // exposes; a horizontal one repaints all, as the symbol rows stay at the
    // left edge of the view.
    if (event.GetOrientation() == wxHORIZONTAL)
        Refresh();
    // Skipping lets wxScrolledWindow carry out the scroll itself.
    event.Skip();
}

void CLadderCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    const wxRect damaged = GetUpdateClientRect();
    // The damaged area comes in window coordinates and is moved by the scroll offset to match the
    // rungs: with the view scrolled down by 300, damage at y 20 becomes 320.
    paintBand_ = wxRect(CalcUnscrolledPosition(damaged.GetTopLeft()), damaged.GetSize());
    // An empty update area falls back to the whole visible part.
    if (paintBand_.IsEmpty())
        paintBand_ = wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    OnDraw(dc);
    // Emptied again so that an OnDraw call from outside a paint covers the whole view and not the
    // last band.
    paintBand_ = wxRect();
}

void CLadderCanvas::ClearRungSelection(bool repaint)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return;
    editor_->ClearRungSelection(repaint);
    // The anchor is dropped along with the selection, whether or not any rung was selected.
    block->SetAnchorRung(nullptr);
}

bool CLadderCanvas::HasRungSelection() const
{
    return editor_->HasRungSelection();
}

void CLadderCanvas::ResetCursor()
{
    // The network list must exist when this is called; OnViewHint checks it beforehand. In a block
    // without a first rung or a first cell, the selection is cleared and the current element stays
    // as it is.
    CNetworkList* networks = GetNetworkList();
    ClearRungSelection(true);
    CRung* first = networks->GetRung(0);
    if (CElement* e = first ? first->GetElementAt(0, 0) : nullptr)
        SetCurrentElement(e);
    UpdateVirtualSize(true);
}

void CLadderCanvas::OnViewHint(int code)
{
    CProgramBlock* block = GetProgramBlock();
    CNetworkList* networks = GetNetworkList();
    if (!block || !networks)
        return;
    switch (code) {
    case 1:
        Refresh();
        EnsureElementVisible(GetCurrentElement());
        break;
    case 2:
        ResetCursor();
        break;
    case 3:
        ClearRungSelection(false);
        editor_->DropCursor();
        break;
    case 4:
        SetCurrentElement(nullptr);
        break;
    case 5:
        // The element kept with the compile message may have left the block since, so it is looked
        // up in the list before use. If it is gone, the cursor goes to the first cell instead.
        if (CElement* e = networks->CompileMsg().GetElement(); e && networks->ContainsElement(e)) {
            ClearRungSelection(true);
            SetCurrentElement(e);
            UpdateVirtualSize(true);
            SetFocusIgnoringChildren();
        } else {
            ResetCursor();
        }
        break;
    case 7:
        // Updates the metrics alone: unlike code 9, it neither marks the layout dirty nor asks for
        // a repaint.
        if (style_)
            style_->UpdateMetrics();
        break;
    case 8:
        if (style_)
            style_->UpdateShowFlags();
        // Code 8 is code 9 with the show flags read first, so that the new layout already follows
        // them.
        [[fallthrough]];
    case 9:
        layoutDirty_ = true;
        Refresh();
        EnsureElementVisible(GetCurrentElement());
        break;
    case 13:
        // The remembered element is restored only while the block still contains it, as it could
        // have been deleted in the meantime.
        if (CElement* previous = block->GetPreviousElement(); previous && networks->ContainsElement(previous)) {
            block->SetSelectedElement(previous);
            previous->SetShowHoverPart(true);
        }
        break;
    default:
        break;
    }
}

// Editing entry points.

void CLadderCanvas::PlaceInstructionChecked(int type)
{
    editor_->PlaceInstructionChecked(type);
}

bool CLadderCanvas::Copy()
{
    return editor_->Copy();
}

void CLadderCanvas::Cut()
{
    editor_->Cut();
}

void CLadderCanvas::Paste()
{
    editor_->Paste();
}

bool CLadderCanvas::Undo()
{
    // The in-place editor is moved off its operand first, because the undo may remove the element
    // that operand belongs to.
    if (inPlaceEdit_)
        inPlaceEdit_->BeginEdit(nullptr);
    return editor_->Undo();
}

void CLadderCanvas::SetElementText(CElementParam* operand, const wxString& text)
{
    editor_->SetElementText(operand, text);
}

void CLadderCanvas::CancelElementEdit(CElementParam* operand)
{
    editor_->CancelElementEdit(operand);
}

bool CLadderCanvas::IsOperandAlive(const CElementParam* operand) const
{
    // An operand counts as alive while the editor finds an owner for it, so a caller holding an
    // older pointer can ask here before using it.
    return editor_->FindOperandOwner(operand) != nullptr;
}
