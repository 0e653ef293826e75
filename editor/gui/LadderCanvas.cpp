#include "editor/gui/LadderCanvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>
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
    explicit CLadderCanvasEditView(CLadderCanvas& canvas) : c_(canvas) {}

    CProgramBlock* GetProgramBlock() const override { return c_.GetProgramBlock(); }
    void Repaint() override { c_.Refresh(); }
    void RepaintCursorCell(CElement& e) override
    {
        const wxRect r = c_.CellRect(e);
        const wxPoint at = c_.CalcScrolledPosition(r.GetTopLeft());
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
        wxClientDC dc(&c_);
        c_.LayoutAll(dc);
    }
    void LayoutRung(CRung& rung) override { c_.LayoutRung(rung); }
    void CellsChanged() override { c_.ForgetCells(); }
    void Beep() override { wxBell(); }
    void TakeFocus() override
    {
        if (wxWindow::FindFocus() != &c_)
            c_.SetFocusIgnoringChildren();
    }
    void SetBusy(bool busy) override
    {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    }

    ElementEditResult EditElement(CElement& element, int x, int y) override
    {
        const wxPoint screen = c_.ClientToScreen(c_.CalcScrolledPosition(wxPoint(x, y)));
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->EditElement(&c_, element, screen);
        CElementPropDlg dlg(&element, &c_, screen);
        ElementEditResult result;
        result.confirmed = dlg.ShowModal() == wxID_OK;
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
        return dlg.ShowModal() == wxID_OK ? dlg.GetResult() : -1;
    }
    bool AskInsert(InsertChoice& choice) override
    {
        if (ILadderCanvasDialogs* d = c_.GetDialogs())
            return d->AskInsert(&c_, choice);
        CInsertDlg dlg(&c_);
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
    if (HasCapture())
        ReleaseMouse();
    ForgetCells();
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
        layoutDirty_ = false;
        LayoutAll(dc);
        UpdateVirtualSize(false);
    }
    int vx = 0, vy = 0, ux = 0, uy = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    const int viewTop = vy * uy;
    const int viewBottom = viewTop + GetClientSize().y;
    // In a paint only the rungs across the damaged band are drawn.
    int drawTop = viewTop, drawBottom = viewBottom;
    if (!paintBand_.IsEmpty()) {
        drawTop = std::max(drawTop, paintBand_.GetTop());
        drawBottom = std::min(drawBottom, paintBand_.GetBottom() + 1);
    }
    for (int i = 0, n = 1; i < networks->GetRungCount(); ++i, ++n) {
        CRung* rung = networks->GetRung(i);
        rung->SetNumber(n);
        if (rung->GetTop() > viewBottom)
            break;
        if (rung->GetTop() < drawBottom && rung->GetTop() + rung->GetHeight() > drawTop)
            DrawRung(dc, *rung, n, false);
    }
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
        x0 = std::max(vx * ux, s.LeftMargin());
    }
    const int width = std::max(GetVirtualSize().x, GetClientSize().x);
    // True: an element widened its column or row; lay out again and repaint.
    if (LadderRung_Draw(dc, s, rung, number, print, width, x0)) {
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
    if (LadderCanvas_VirtualSize(*networks, *style_, units)) {
        int vx = 0, vy = 0;
        GetViewStart(&vx, &vy);
        SetScrollbars(CanvasScrollUnit, CanvasScrollUnit, units.x, units.y, vx, vy, true);
    }
    if (refresh)
        Refresh();
}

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
    if (s.firstX >= 0)
        Scroll(s.firstX, -1);
    if (s.secondX >= 0)
        Scroll(s.secondX, -1);
    if (s.y >= 0)
        Scroll(-1, s.y);
}

void CLadderCanvas::Repaint(const wxRect& rect)
{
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
    Repaint(wxRect(c.x - 25, c.y - 25, r.width + 150, r.height + 25));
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
    Repaint(wxRect(c.x - 25, c.y - 100, r.width + 300, r.height + 200));
}

void CLadderCanvas::RefreshRung(CElement* element)
{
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
    if (CElement* old = block->GetSelectedElement())
        old->SetShowHoverPart(false);
    block->SetSelectedElement(element);
    if (element)
        element->SetShowHoverPart(true);
    Scroll(xUnits, yUnits);
}

void CLadderCanvas::OnScrollWin(wxScrollWinEvent& event)
{
    // A vertical scroll moves the drawn content and paints the band it
    // exposes; a horizontal one repaints all, as the symbol rows stay at the
    // left edge of the view.
    if (event.GetOrientation() == wxHORIZONTAL)
        Refresh();
    event.Skip();
}

void CLadderCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    const wxRect damaged = GetUpdateClientRect();
    paintBand_ = wxRect(CalcUnscrolledPosition(damaged.GetTopLeft()), damaged.GetSize());
    if (paintBand_.IsEmpty())
        paintBand_ = wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    OnDraw(dc);
    paintBand_ = wxRect();
}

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
    if (ILadderStatusBar* bar = GetLadderStatusBar())
        bar->SetStatusPosition(hit.statusRung, hit.statusRow, hit.statusColumn);
    return hit.region;
}

wxPoint CLadderCanvas::ToLogical(int screenX, int screenY) const
{
    return CalcUnscrolledPosition(ScreenToClient(wxPoint(screenX, screenY)));
}

CElement* CLadderCanvas::ElementAtPoint(int screenX, int screenY)
{
    const wxPoint p = ToLogical(screenX, screenY);
    CElement* element = nullptr;
    return HitTest(p.x, p.y, nullptr, &element) == CanvasRegion::Element ? element : nullptr;
}

void CLadderCanvas::ClearRungSelection(bool repaint)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return;
    editor_->ClearRungSelection(repaint);
    block->SetAnchorRung(nullptr);
}

bool CLadderCanvas::HasRungSelection() const
{
    return editor_->HasRungSelection();
}

void CLadderCanvas::ResetCursor()
{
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
        if (style_)
            style_->UpdateMetrics();
        break;
    case 8:
        if (style_)
            style_->UpdateShowFlags();
        [[fallthrough]];
    case 9:
        layoutDirty_ = true;
        Refresh();
        EnsureElementVisible(GetCurrentElement());
        break;
    case 13:
        if (CElement* previous = block->GetPreviousElement(); previous && networks->ContainsElement(previous)) {
            block->SetSelectedElement(previous);
            previous->SetShowHoverPart(true);
        }
        break;
    default:
        break;
    }
}

// Input.

namespace {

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

void CLadderCanvas::DropDeadCells()
{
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
    for (int k = 0; k < 6; ++k)
        if (*kept[k] && !alive[k])
            *kept[k] = nullptr;
    if (wireMode_ != 0 && !wireStartCell_)
        EndWire();
    if (dragMode_ != 0 && !dragSource_) {
        dragMode_ = 0;
        SetCursor(wxNullCursor);
    }
}

void CLadderCanvas::ForgetCells()
{
    // Only cells still in the block have their marks cleared.
    auto clear = [this](CElement*& cell, auto&& reset) {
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
    if (wireStartCell_ && !(editor_ && editor_->IsAlive(wireStartCell_)))
        CancelWire();
    wireEndCell_ = nullptr;
}

void CLadderCanvas::CancelWire()
{
    CElement* start = wireStartCell_;
    SetCursor(wxNullCursor);
    wireMode_ = 0;
    wireStartCell_ = nullptr;
    wireEndCell_ = nullptr;
    if (start && editor_->IsAlive(start))
        RefreshRung(start);
    else
        Refresh();
}

void CLadderCanvas::EndWire()
{
    SetCursor(wxNullCursor);
    wireMode_ = 0;
    wireStartCell_ = nullptr;
    wireEndCell_ = nullptr;
}

void CLadderCanvas::StartWire(CElement* cell, bool remove, int mode)
{
    wireDelete_ = remove;
    SetCursor(remove ? lineDeleteCursor_ : lineCursor_);
    wireStartCell_ = cell;
    wireMode_ = mode;
    const int y = cell->GetPosition().GetBodyTop() + (style_ ? style_->RowHeight() : 0) / 2;
    wireStart_ = wxPoint(cell->GetPosition().GetX(), y);
    wireCurrent_ = wireStart_;
}

void CLadderCanvas::ScrollRungIntoView(CRung* rung)
{
    if (rung)
        EnsureRectVisible(wxRect(0, rung->GetTop(), 60, rung->GetHeight()));
}

void CLadderCanvas::ScrollSymbolRowsIntoView(CRung* rung)
{
    if (!rung)
        return;
    const int h = rung->GetSymbolRowsHeight();
    EnsureRectVisible(wxRect(0, rung->GetTop() + rung->GetHeight() - h, 60, h));
}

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

void CLadderCanvas::OnLeftDown(wxMouseEvent& event)
{
    DropDeadCells();
    CNetworkList* networks = GetNetworkList();
    if (!networks) {
        event.Skip();
        return;
    }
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
        CElement* spot = e && e == hovered_ ? CElement::HitTestWire({p.x, p.y}, e, wireMode_ == 1) : nullptr;
        if (spot && spot == hotSpot_ && spot->GetWireHit() == HitPart::Wire) {
            editor_->SetCurrentElement(nullptr);
            if (wireMode_ == 1) {
                wireEndCell_ = spot;
                if (editor_->CompleteWire(wireStartCell_, wireEndCell_, wireDelete_)) {
                    RefreshRung(spot);
                    EndWire();
                    Refresh();
                }
            } else {
                StartWire(spot, event.ControlDown(), 1);
            }
            break;
        }
        if (CElementParam* operand = e->HitTestParam({p.x, p.y})) {
            editor_->SetCurrentElement(nullptr);
            if (!inPlaceEdit_)
                inPlaceEdit_ = new CLadderInPlaceEdit(this);
            inPlaceEdit_->Commit();
            // The commit may have rebuilt the element's operands.
            if (!IsOperandAlive(operand))
                break;
            inPlaceEdit_->BeginEdit(operand);
            inPlaceEdit_->SetFocus();
            pressed_ = false;
            return; // consumed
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
    event.Skip();
}

void CLadderCanvas::OnLeftUp(wxMouseEvent& event)
{
    DropDeadCells();
    pressed_ = false;
    if (dragMode_ != 0) {
        SetCursor(wxNullCursor);
        dragMode_ = 0;
        CElement* source = dragSource_;
        CElement* target = dragTarget_;
        dragSource_ = nullptr;
        dragTarget_ = nullptr;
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
            tx = tx > 0 ? tx : 4;
            ty = ty > 0 ? ty : 4;
            const wxPoint d = event.GetPosition() - pressPoint_;
            CElement* current = GetCurrentElement();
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
        wxRect band = wxRect(wireStart_, old).Union(wxRect(wireStart_, p));
        band.Inflate(15, 15);
        band.SetPosition(CalcScrolledPosition(band.GetPosition()));
        Repaint(band);
    }
    const wxPoint screen = ClientToScreen(event.GetPosition());
    CElement* e = ElementAtPoint(screen.x, screen.y);
    CElement* current = GetCurrentElement();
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
    if (screen == wxDefaultPosition)
        screen = wxGetMousePosition();
    const wxPoint p = ToLogical(screen.x, screen.y);
    CRung* rung = nullptr;
    const int region = HitTest(p.x, p.y, &rung, nullptr);
    const int kind = rung && rung->IsSelected() ? 129 : region;
    std::unique_ptr<wxMenu> menu(BuildPopupMenu(kind, rung));
    if (menu)
        PopupMenu(menu.get(), ScreenToClient(screen));
}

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
    const bool head = kind == CanvasRegion::RungHead || kind == CanvasRegion::RungMargin;
    auto U = [](const char* text) { return wxString::FromUTF8(text); };
    auto* menu = new wxMenu;
    menu->Append(LadderCommand::Undo, U("&Undo      撤销\tCtrl+Z"))->Enable(!head);
    menu->AppendSeparator();
    auto withIcon = [&](int id, const char* text, const char* help, const char* icon) {
        auto* item = new wxMenuItem(menu, id, U(text), U(help));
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
    editor_->PopupCommand(event.GetId(), wxGetKeyState(WXK_CONTROL));
}

void CLadderCanvas::OnPopupUpdate(wxUpdateUIEvent& event)
{
    event.Enable(false);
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
    return editor_->FindOperandOwner(operand) != nullptr;
}
