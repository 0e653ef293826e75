#include "editor/gui/monitor/LadderDebugCanvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "editor/canvas/LadderCanvasGeometry.h"
#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/monitor/WriteValueDlg.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/gui/RungTextPainter.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"
#include "editor/monitor/MonitorCursor.h"

namespace {

constexpr int kLastCellFillWidth = 1000;
// The comment box band counts as the block comment up to this x.
constexpr int kCommentHitRight = 660;

void AppendPlan(wxMenu& menu, const MonitorMenuPlan& plan)
{
    for (const MonitorMenuItem& item : plan) {
        switch (item.kind) {
        case MonitorMenuItem::Kind::Separator:
            menu.AppendSeparator();
            break;
        case MonitorMenuItem::Kind::Command:
            menu.Append(item.id == MonitorPopupId::Automatic ? wxID_ANY : item.id, item.label);
            break;
        case MonitorMenuItem::Kind::Submenu: {
            auto* sub = new wxMenu;
            AppendPlan(*sub, item.items);
            menu.AppendSubMenu(sub, item.label);
            break;
        }
        }
    }
}

// The value dialog "数字输入" over the canvas.
class DialogValueAsk : public IMonitorValueAsk
{
public:
    explicit DialogValueAsk(wxWindow* parent) : parent_(parent) {}
    bool AskValue(CElementParam& operand, uint32_t& value) override
    {
        CWriteValueDlg dlg(parent_, wxID_ANY, wxString::FromUTF8("数字输入"));
        dlg.SetOperand(&operand);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        value = dlg.GetValue();
        return true;
    }

private:
    wxWindow* parent_;
};

} // namespace

wxMenu* MonitorPopup_CreateMenu(const MonitorMenuPlan& plan)
{
    auto* menu = new wxMenu;
    AppendPlan(*menu, plan);
    return menu;
}

wxBEGIN_EVENT_TABLE(CLadderDebugCanvas, wxScrolledWindow)
    EVT_LEFT_DOWN(CLadderDebugCanvas::OnMouseDown)
    EVT_RIGHT_DOWN(CLadderDebugCanvas::OnMouseDown)
    EVT_LEFT_DCLICK(CLadderDebugCanvas::OnLeftDClick)
    EVT_KEY_DOWN(CLadderDebugCanvas::OnKeyDown)
    EVT_CONTEXT_MENU(CLadderDebugCanvas::OnContextMenu)
    EVT_MENU_RANGE(MonitorPopupId::First, MonitorPopupId::Last, CLadderDebugCanvas::OnPOP_Debug)
    EVT_TIMER(wxID_ANY, CLadderDebugCanvas::OnTimer)
wxEND_EVENT_TABLE()

CLadderDebugCanvas::CLadderDebugCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxBORDER_NONE, "panel"),
      style_(GetLadderViewStyle()),
      timer_(this)
{
    if (style_)
        SetBackgroundColour(style_->windowColour);
    layoutNeeded_ = true;
    if (GetNetworkList())
        ResetCursor();
    timer_.Start(kRefreshMs);
}

CLadderDebugCanvas::~CLadderDebugCanvas()
{
    if (timer_.IsRunning())
        timer_.Stop();
    if (GetNetworkList())
        ClearRungSelection(false);
}

CProgramBlock* CLadderDebugCanvas::GetProgramBlock() const
{
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* page = dynamic_cast<ILadderPage*>(w))
            return page->GetProgramBlock();
    return nullptr;
}

CNetworkList* CLadderDebugCanvas::GetNetworkList() const
{
    CProgramBlock* block = GetProgramBlock();
    return block ? block->GetNetworks() : nullptr;
}

CElement* CLadderDebugCanvas::GetCurrentElement()
{
    CProgramBlock* block = GetProgramBlock();
    return block ? block->GetSelectedElement() : nullptr;
}

void CLadderDebugCanvas::OnDraw(wxDC& dc)
{
    if (!style_)
        return;
    CLadderViewStyle& s = *style_;
    dc.SetFont(s.GetTextFont());
    s.Metrics();
    dc.SetPen(wxPen(s.windowColour, 1));
    dc.SetBrush(wxBrush(s.windowColour));
    CNetworkList* networks = GetNetworkList();
    if (!networks)
        return;
    // The one style is shared with the editor canvases: monitor mode holds
    // for this paint only.
    const bool monitorMode = s.monitorMode;
    const bool printMode = s.printMode;
    s.monitorMode = true;
    s.printMode = false;
    if (layoutNeeded_) {
        layoutNeeded_ = false;
        Relayout();
        UpdateVirtualSize(false);
    }
    int vx = 0, vy = 0, ux = 0, uy = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    const int top = vy * uy;
    const int bottom = top + GetClientSize().y;
    for (int i = 0; i < networks->GetRungCount(); ++i) {
        CRung* rung = networks->GetRung(i);
        rung->SetNumber(i + 1);
        if (rung->GetTop() > bottom)
            break;
        if (rung->GetTop() + rung->GetHeight() > top)
            DrawRung(dc, *rung, i + 1);
    }
    s.monitorMode = monitorMode;
    s.printMode = printMode;
}

void CLadderDebugCanvas::Relayout()
{
    if (CNetworkList* networks = GetNetworkList(); networks && style_)
        LadderCanvas_LayoutAll(*networks, *style_);
}

void CLadderDebugCanvas::DrawRung(wxDC& dc, CRung& rung, int number)
{
    if (!style_)
        return;
    CLadderViewStyle& s = *style_;
    s.SetDrawingTextColour(dc);
    if (CElement* head = rung.GetHeadElement())
        head->Draw(dc, s, false);
    for (int r = 0; r < rung.GetRowCount(); ++r) {
        CRungRow* row = rung.GetRow(r);
        if (r == 0) {
            const wxString label = wxString::Format("%.3d", number);
            const wxSize size = dc.GetTextExtent(label);
            dc.DrawText(label, s.LeftMargin() - s.bandHeight - size.x,
                        row->GetY() + (row->GetHeight() + row->GetBandHeight() - size.y) / 2);
        }
        DrawRow(dc, *row);
    }
    RungTextStyle text = RungTextStyle::Default();
    text.font = s.GetTextFont();
    RungText_Draw(dc, rung.GetTitleText(), text, false);
    int vx = 0, vy = 0, ux = 0, uy = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    rung.GetSymbolRows().Draw(dc, style_, std::max(vx * ux, s.LeftMargin()));
    // The fills and texts leave the style's pen and brush for the next rung.
    dc.SetPen(wxPen(s.windowColour, 1));
    dc.SetBrush(wxBrush(s.windowColour));
}

void CLadderDebugCanvas::DrawRow(wxDC& dc, CRungRow& row)
{
    for (int j = 0; j < row.GetCount(); ++j)
        DrawElement(dc, *row.GetAt(j));
}

void CLadderDebugCanvas::DrawElement(wxDC& dc, CElement& element)
{
    if (!GetNetworkList() || !style_)
        return;
    if (style_->monitorMode && !IsBoxCellType(static_cast<uint32_t>(element.GetType()))) {
        // The periodic paint does not erase: each cell clears its old values,
        // the last one of a row everything to its right.
        const CElementPostion& p = element.GetPosition();
        const int width = element.IsLastInRow() ? kLastCellFillWidth : p.GetWidth();
        const wxPen pen = dc.GetPen();
        const wxBrush brush = dc.GetBrush();
        dc.SetPen(wxPen(style_->windowColour, 1));
        dc.SetBrush(wxBrush(style_->windowColour));
        dc.DrawRectangle(p.GetX(), p.GetY(), width, p.GetHeight());
        dc.SetPen(pen);
        dc.SetBrush(brush);
    }
    if (element.Draw(dc, *style_, false)) {
        // The element widened its column: lay out again at the next paint.
        layoutNeeded_ = true;
        Refresh(false);
    }
}

void CLadderDebugCanvas::UpdateVirtualSize(bool repaint)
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
    if (repaint)
        Refresh();
}

wxRect CLadderDebugCanvas::CellRect(const CElement& e) const
{
    const CElementPostion& p = e.GetPosition();
    return wxRect(p.GetX(), p.GetY(), p.GetWidth(), p.GetHeight());
}

void CLadderDebugCanvas::RepaintCell(CElement* element)
{
    if (!element || !GetNetworkList())
        return;
    const wxRect r = CellRect(*element);
    RefreshRect(wxRect(CalcScrolledPosition(r.GetTopLeft()), wxSize(r.width + 3, r.height)), false);
}

CElement* CLadderDebugCanvas::SetCurrentElement(CElement* element, bool alignTop)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block || !block->GetNetworks())
        return nullptr;
    CElement* old = block->GetSelectedElement();
    if (old) {
        old->SetCellState(false);
        RepaintCell(old);
    }
    block->SetPreviousElement(old);
    block->SetSelectedElement(element);
    if (element) {
        element->SetCellState(true);
        RepaintCell(element);
        ScrollToElement(element, alignTop);
    }
    return old;
}

CElement* CLadderDebugCanvas::SetView(int x, int y, CElement* element)
{
    Scroll(x, y);
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return nullptr;
    CElement* old = block->GetSelectedElement();
    if (old)
        old->SetCellState(false);
    block->SetSelectedElement(element);
    if (element) {
        element->SetCellState(true);
        RepaintCell(element);
    }
    return old;
}

void CLadderDebugCanvas::ScrollToElement(CElement* element, bool alignTop)
{
    if (!element || !GetNetworkList())
        return;
    const wxRect r = CellRect(*element);
    int vx = 0, vy = 0, ux = 0, uy = 0, cw = 0, ch = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    GetClientSize(&cw, &ch);
    if (ux <= 0 || uy <= 0)
        return;
    const int sx = vx * ux, sy = vy * uy;
    int nx = vx, ny = vy;
    if (r.GetRight() + 1 > sx + cw)
        nx = (r.x + r.width - cw + ux - 1) / ux;
    else if (r.x < sx)
        nx = r.x / ux;
    if (r.y + r.height > sy + ch)
        ny = alignTop ? r.y / uy : (r.y + r.height - ch + uy - 1) / uy;
    else if (r.y < sy)
        ny = r.y / uy;
    if (nx != vx || ny != vy)
        Scroll(std::max(nx, 0), std::max(ny, 0));
}

void CLadderDebugCanvas::ScrollToRect(const wxRect& rect)
{
    int vx = 0, vy = 0, ux = 0, uy = 0, cw = 0, ch = 0;
    GetViewStart(&vx, &vy);
    GetScrollPixelsPerUnit(&ux, &uy);
    GetClientSize(&cw, &ch);
    if (ux <= 0 || uy <= 0)
        return;
    const int sx = vx * ux, sy = vy * uy;
    int nx = vx, ny = vy;
    if (rect.x + rect.width > sx + cw)
        nx = (rect.x + rect.width - cw + ux - 1) / ux;
    else if (rect.x < sx)
        nx = rect.x / ux;
    if (rect.y + rect.height > sy + ch)
        ny = (rect.y + rect.height - ch + uy - 1) / uy;
    else if (rect.y < sy)
        ny = rect.y / uy;
    if (nx != vx || ny != vy)
        Scroll(std::max(nx, 0), std::max(ny, 0));
}

int CLadderDebugCanvas::HitTest(int x, int y, CRung** rung, CElement** element)
{
    CNetworkList* networks = GetNetworkList();
    CanvasHit hit;
    if (networks && style_) {
        hit = LadderCanvas_HitTest(*networks, *style_, x, y);
        // Right of the head in the comment box band the edge is fixed.
        for (int i = 0; i < networks->GetRungCount(); ++i) {
            CRung* r = networks->GetRung(i);
            if (r->GetTop() + r->GetHeight() < y)
                continue;
            if (y < r->GetTop() + r->GetTitleText().GetHeight() && x >= style_->LeftMargin()) {
                const bool comment = x <= kCommentHitRight;
                hit = CanvasHit {};
                hit.statusRung = r->GetNumber();
                hit.region = comment ? CanvasRegion::Comment : CanvasRegion::None;
                hit.rung = comment ? r : nullptr;
                hit.statusColumn = comment ? StatusColumn::Comment : StatusColumn::Nothing;
            }
            break;
        }
    }
    if (rung)
        *rung = hit.rung;
    if (element)
        *element = hit.element;
    if (ILadderStatusBar* bar = GetLadderStatusBar())
        bar->SetStatusPosition(hit.statusRung, hit.statusRow, hit.statusColumn);
    return hit.region;
}

void CLadderDebugCanvas::ClearRungSelection(bool repaint)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block)
        return;
    for (CRung* rung : block->SelectedRungs())
        rung->SetSelected(false);
    const bool had = !block->SelectedRungs().empty();
    block->SelectedRungs().clear();
    if (repaint && had)
        Refresh();
}

void CLadderDebugCanvas::ResetCursor()
{
    CNetworkList* networks = GetNetworkList();
    if (!networks)
        return;
    ClearRungSelection(true);
    CRung* first = networks->GetRung(0);
    if (CElement* e = first ? first->GetElementAt(0, 0) : nullptr)
        SetCurrentElement(e, false);
    UpdateVirtualSize(true);
}

void CLadderDebugCanvas::MouseDown(int x, int y)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block || !block->GetNetworks())
        return;
    CRung* rung = nullptr;
    CElement* element = nullptr;
    const int kind = HitTest(x, y, &rung, &element);
    auto clearCurrent = [&] {
        if (block->GetSelectedElement())
            SetCurrentElement(nullptr, false);
    };
    auto asComment = [&] {
        clearCurrent();
        if (!block->SelectedRungs().empty()) {
            ClearRungSelection(true);
            Refresh();
        }
    };
    switch (kind) {
    case CanvasRegion::Element:
        SetCurrentElement(element, false);
        block->SetAnchorRung(nullptr);
        ClearRungSelection(true);
        break;
    case CanvasRegion::Comment:
        asComment();
        break;
    case CanvasRegion::SymbolRows:
        if (rung) {
            const int rows = rung->GetSymbolRowsHeight();
            ScrollToRect(wxRect(0, rung->GetTop() + rung->GetHeight() - rows, 60, rows));
        }
        asComment();
        break;
    default:
        clearCurrent();
        break;
    }
}

void CLadderDebugCanvas::DoubleClick(int x, int y)
{
    CProgramBlock* block = GetProgramBlock();
    if (!block || !block->GetNetworks())
        return;
    CElement* element = nullptr;
    const int kind = HitTest(x, y, nullptr, &element);
    if (kind == CanvasRegion::Element && element) {
        element->GetState().ToggleBodyPowered();
        ScrollToElement(element, false);
    } else if (block->GetSelectedElement()) {
        SetCurrentElement(nullptr, false);
    }
    RepaintCell(block->GetSelectedElement());
}

bool CLadderDebugCanvas::MoveCursor(int keyCode)
{
    int move = -1;
    switch (keyCode) {
    case WXK_LEFT:
        move = MonitorCursorMove::Left;
        break;
    case WXK_RIGHT:
        move = MonitorCursorMove::Right;
        break;
    case WXK_UP:
        move = MonitorCursorMove::Up;
        break;
    case WXK_DOWN:
        move = MonitorCursorMove::Down;
        break;
    default:
        return true; // consumed without effect
    }
    CProgramBlock* block = GetProgramBlock();
    CNetworkList* networks = GetNetworkList();
    if (!block || !networks)
        return true;
    block->SetAnchorRung(nullptr);
    ClearRungSelection(true);
    CElement* current = block->GetSelectedElement();
    if (!current || !current->GetParentRow())
        return true;
    CElement* target = MonitorCursor_Target(*networks, current, move);
    if (!target)
        return false;
    SetCurrentElement(target, false);
    return true;
}

void CLadderDebugCanvas::OnMouseDown(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    MouseDown(p.x, p.y);
    event.Skip();
}

void CLadderDebugCanvas::OnLeftDClick(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    DoubleClick(p.x, p.y);
}

void CLadderDebugCanvas::OnKeyDown(wxKeyEvent& event)
{
    if (!MoveCursor(event.GetKeyCode()))
        event.Skip();
}

wxMenu* CLadderDebugCanvas::BuildPopupMenu(int kind)
{
    MonitorMenuPlan plan;
    if (!MonitorPopup_Build(kind, GetCurrentElement(), popupTable_, plan))
        return nullptr;
    return MonitorPopup_CreateMenu(plan);
}

void CLadderDebugCanvas::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint client = event.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(event.GetPosition());
    const wxPoint p = CalcUnscrolledPosition(client);
    CRung* rung = nullptr;
    int kind = HitTest(p.x, p.y, &rung, nullptr);
    if (CProgramBlock* block = GetProgramBlock(); block && rung) {
        const auto& selected = block->SelectedRungs();
        if (std::find(selected.begin(), selected.end(), rung) != selected.end())
            kind = 129;
    }
    if (wxMenu* menu = BuildPopupMenu(kind)) {
        PopupMenu(menu, client);
        delete menu;
    }
}

bool CLadderDebugCanvas::RunPopupCommand(int id)
{
    const MonitorPopupEntry* entry = popupTable_.Find(id);
    if (!entry || !entry->operand)
        return true;
    CProgramBlock* block = GetProgramBlock();
    CLadderDoc* doc = block && block->GetOwner() ? block->GetOwner()->GetDocument() : nullptr;
    const int model = doc ? static_cast<int>(doc->GetPlcType()) : -1;
    DialogValueAsk dialog(this);
    return MonitorCommand_Run(*entry, model, valueAsk_ ? *valueAsk_ : static_cast<IMonitorValueAsk&>(dialog));
}

void CLadderDebugCanvas::OnPOP_Debug(wxCommandEvent& event)
{
    RunPopupCommand(event.GetId());
}

void CLadderDebugCanvas::OnTimer(wxTimerEvent&)
{
    Refresh(false);
}

int CLadderDebugCanvas::OnViewHint(int code)
{
    CProgramBlock* block = GetProgramBlock();
    CNetworkList* networks = GetNetworkList();
    if (!block || !networks)
        return 0;
    switch (code) {
    case 1:
        Refresh();
        ScrollToElement(GetCurrentElement(), false);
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
        SetCurrentElement(nullptr, false);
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
        layoutNeeded_ = true;
        Refresh();
        ScrollToElement(GetCurrentElement(), false);
        break;
    case 10:
        Refresh(false);
        break;
    case 13:
        if (CElement* previous = block->GetPreviousElement(); previous && networks->ContainsElement(previous))
            SetCurrentElement(previous, false);
        break;
    default:
        break;
    }
    return 0;
}
