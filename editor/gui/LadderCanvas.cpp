#include "editor/gui/LadderCanvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/LadderViewStyle.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/gui/RungTextPainter.h"
#include "ladder/model/elements/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"

wxBEGIN_EVENT_TABLE(CLadderCanvas, wxScrolledWindow)
    EVT_SCROLLWIN(CLadderCanvas::OnScrollWin)
wxEND_EVENT_TABLE()

CLadderCanvas::CLadderCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN | wxBORDER_NONE,
                       "CLadderCanvas"),
      style_(GetLadderViewStyle())
{
    SetLabel("ldview");
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EnsureElementVisible(GetCurrentElement());
}

CLadderCanvas::~CLadderCanvas()
{
    if (GetProgramBlock())
        ClearRungSelection(false);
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
    style_->windowColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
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
    for (int i = 0, n = 1; i < networks->GetRungCount(); ++i, ++n) {
        CRung* rung = networks->GetRung(i);
        rung->SetNumber(n);
        if (rung->GetTop() > viewBottom)
            break;
        if (rung->GetTop() + rung->GetHeight() > viewTop)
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
    const wxColour fill = rung.IsSelected() && !print ? s.selectColour : s.windowColour;
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(fill, 1));
    dc.DrawRectangle(0, rung.GetTop(), GetSize().x, rung.GetHeight());

    RungTextStyle text = RungTextStyle::Default();
    text.font = s.GetTextFont();
    text.printMode = print;
    RungText_Draw(dc, rung.GetTitleText(), text, rung.IsSelected());
    if (CElement* head = rung.GetHeadElement())
        DrawElement(dc, *head, print);

    for (int r = 0; r < rung.GetRowCount(); ++r) {
        CRungRow* row = rung.GetRow(r);
        if (r == 0) {
            const wxString label = wxString::Format("%.3d", number);
            const wxSize size = dc.GetTextExtent(label);
            dc.DrawText(label, s.LeftMargin() - s.bandHeight - size.x,
                        row->GetY() + (row->GetHeight() + row->GetBandHeight() - size.y) / 2);
        }
        DrawRow(dc, *row, print);
    }
    int x0 = s.LeftMargin();
    if (!print) {
        int vx = 0, vy = 0, ux = 0, uy = 0;
        GetViewStart(&vx, &vy);
        GetScrollPixelsPerUnit(&ux, &uy);
        x0 = std::max(vx * ux, s.LeftMargin());
    }
    rung.GetSymbolRows().Draw(dc, style_, x0);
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
    CProgramBlock* block = GetProgramBlock();
    if (!block || !block->GetNetworks())
        return;
    CElement* old = block->GetSelectedElement();
    if (element == old)
        return;
    auto around = [this](CElement& e) {
        const wxRect r = CellRect(e);
        const wxPoint c = CalcScrolledPosition(r.GetTopLeft());
        Repaint(wxRect(c.x - 10, c.y - 10, r.width + 20, r.height + 20));
    };
    if (old) {
        old->SetCellState(false);
        around(*old);
    }
    block->SetPreviousElement(old);
    block->SetSelectedElement(element);
    if (element) {
        element->SetCellState(true);
        around(*element);
        EnsureElementVisible(element);
    }
}

void CLadderCanvas::SetView(int xUnits, int yUnits, CElement* element)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return;
    if (CElement* old = block->GetSelectedElement())
        old->SetCellState(false);
    block->SetSelectedElement(element);
    if (element)
        element->SetCellState(true);
    Scroll(xUnits, yUnits);
}

void CLadderCanvas::OnScrollWin(wxScrollWinEvent& event)
{
    Refresh();
    event.Skip();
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
    for (CRung* rung : block->SelectedRungs())
        rung->SetSelected(false);
    block->SelectedRungs().clear();
    block->SetAnchorRung(nullptr);
    if (repaint)
        Refresh();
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
        if (CElement* e = block->GetSelectedElement())
            e->SetCellState(false);
        block->SetSelectedElement(nullptr);
        break;
    case 4:
        SetCurrentElement(nullptr);
        break;
    case 5:
        if (CElement* e = networks->CompileMsg().GetElement(); e && networks->ContainsElement(e)) {
            ClearRungSelection(true);
            SetCurrentElement(e);
            UpdateVirtualSize(true);
            SetFocus();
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
            previous->SetCellState(true);
        }
        break;
    default:
        break;
    }
}
