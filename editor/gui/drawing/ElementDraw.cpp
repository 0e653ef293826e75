// Drawing of a ladder cell: wires, the element body through the display
// style's primitives, its operand, symbol and value texts, and the edit marks.
#include <algorithm>

#include <wx/dc.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/EditorShellValues.h"
#include "editor/style/LadderColours.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"

namespace {

constexpr int kRightRailNet = 25442;

// The decorations use the application's style when there is one.
CLadderViewStyle& DecorationStyle(CLadderViewStyle& given)
{
    CLadderViewStyle* app = GetLadderViewStyle();
    return app ? *app : given;
}

// An operand with a local name is looked up only in the network list that owns the element's rung,
// with no fallback to the program's tables. The result is null when the element has no rung, the
// rung has no owner or nothing matches.
const CSymbol* OperandSymbol(const CElement& e, const CElementParam& p)
{
    const wxString local = p.GetLocalName();
    if (!local.empty()) {
        const CRung* rung = e.GetRung();
        const CNetworkList* list = rung ? rung->GetOwner() : nullptr;
        return list ? list->FindLocalSymbol(local) : nullptr;
    }
    const CSymbolTables* tables = LadderContext().SymbolTables();
    return tables ? tables->FindByName(p.GetText()) : nullptr;
}

// Symbols are found by their key (the operand text) and shown by their display text.
wxString SymbolText(const CSymbol* s)
{
    return s ? s->GetAddress() : wxString();
}

// Without a memory image the text stays empty.
wxString ValueText(const CElementParam& p)
{
    wxString text;
    if (const IPlcMemImage* image = CurrentMemImage())
        image->GetValueText(text, p);
    return text;
}

wxColour OperandColour(CElementParam& p, const CLadderViewStyle& style, const wxColour& current)
{
    // Invalid is asked first, so an operand that is both invalid and constant appears in the error
    // colour.
    if (p.IsInvalid())
        return style.elemColour[COLOR_ID_Error];
    if (p.IsConstant())
        return style.elemColour[COLOR_ID_ConstData];
    return current;
}

// Draws a text in a colour and sets black again afterwards when it was coloured.
void DrawColoured(wxDC& dc, const wxString& text, int x, int y, const wxColour& colour)
{
    const wxColour before = dc.GetTextForeground();
    dc.SetTextForeground(colour);
    dc.DrawText(text, x, y);
    if (colour != before)
        dc.SetTextForeground(*wxBLACK);
}

// Leaves its pen and brush selected, so whatever is drawn next has to choose its own.
void HighlightBand(wxDC& dc, const CLadderViewStyle& style, int x, int y, int w, int h)
{
    dc.SetPen(style.powerPen);
    dc.SetBrush(style.powerBrush);
    dc.DrawRectangle(x, y, w, h);
}

// The edge band of a part code (hover and drop hints); false for none.
bool PartBand(int part, int x, int y, int w, int H, int a, int b, wxRect& band)
{
    switch (part) {
    case HitPart::Left:
        band = wxRect(x + a - b / 2, y + 3 * a, b, H - 6 * a);
        return true;
    case HitPart::Right:
        band = wxRect(x + w - b / 2 - a, y + 3 * a, b, H - 6 * a);
        return true;
    case HitPart::Above:
        band = wxRect(x + a, y + a - b / 2, w - 2 * a, b);
        return true;
    case HitPart::Below:
        band = wxRect(x + a, y + H - 2 * a, w - 2 * a, b);
        return true;
    default:
        return false;
    }
}

const wxString& PartLabel(int part)
{
    // Indexed by the part code: place here, then insert left, right, above and below. The order
    // must follow the codes; a code outside 0 to 5 falls back to the first entry.
    static const wxString kLabels[] = {
        "elm_Hittest_None",
        wxString::FromUTF8("当前位置放置"),
        wxString::FromUTF8("左侧位置插入"),
        wxString::FromUTF8("右侧位置插入"),
        wxString::FromUTF8("上方位置插入"),
        wxString::FromUTF8("下方位置插入"),
    };
    return kLabels[part >= 0 && part <= 5 ? part : 0];
}

} // namespace

// Paints the wires first, the body over them and the edit marks last. True means that a contact
// changed its width or its row's band height and left its body undrawn, so the cell needs a new
// layout and another draw. With plain set, the hover, drop and selection marks and the dotted
// frames are left out.
bool CElement::Draw(wxDC& dc, CLadderViewStyle& style, bool plain)
{
    const bool online = style.monitorMode;
    if (!online) {
        // Clears what the last monitoring left behind, so that nothing looks powered while
        // editing.
        state_.leftPowered = state_.rightPowered = state_.operandOn = state_.bodyPowered = false;
    }
    // A label element without a row stands for the head of the network and has no wires.
    if (type_ == ElemId::RUNLABLE && !row_) {
        DrawNetworkHead(dc, style);
    } else {
        const bool powered = online && rung_ && rung_->IsNetPowered(state_.leftNet);
        DrawWires(dc, style, powered);
        if (g_ladderDebugLevel > 5)
            DrawNetIds(dc, style);
    }

    const uint32_t type = static_cast<uint32_t>(type_);
    const int x = position_.GetX();
    const int T = position_.GetBodyTop();
    bool changed = false;
    // The two exact types come before the group tests. IsBox is asked before ElemType_IsBox, so an
    // element that meets both is drawn as a tall box.
    if (type_ == ElemId::PIN)
        style.DrawStub(dc, x, T, 2 * style.CellMargin(), style.RowHeight(), state_.leftPowered);
    else if (type_ == ElemId::HLINE)
        style.DrawHLine(dc, x, T, position_.GetWidth(), position_.GetBoxHeight(), online && state_.bodyPowered);
    else if (ElemType_IsContact(type))
        changed = DrawContact(dc, style);
    else if (ElemType_IsCoil(type))
        changed = DrawCoil(dc, style);
    else if (IsBox())
        changed = DrawMultiRowBox(dc, style);
    else if (ElemType_IsBox(type))
        changed = DrawBox(dc, style);

    CLadderViewStyle& deco = DecorationStyle(style);
    // Not limited to editing: in monitor mode DrawHoverPart leaves out the band but still draws
    // the frame.
    if (!plain && showHoverPart_)
        DrawHoverPart(dc, style);
    if (!online && !plain) {
        if (marked_)
            DrawDropHint(dc, style);
        if (hot_) {
            // Uses the text rectangles that the body drawing has just stored, so it must come
            // after it.
            DrawOperandFrames(dc, style);
            DrawCorners(dc, style);
            const wxPoint pin(x, T + deco.RowHeight() / 2);
            // While the element is hot, the left pin lies on the cell edge, replacing the inset
            // position that DrawContact stored.
            position_.leftPin = {pin.x, pin.y};
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(deco.wirePen);
            dc.DrawCircle(pin, 4);
            // The larger filled disc covers the first circle, so the small ring is drawn once more
            // on top.
            if (wireHit_ == HitPart::Wire) {
                dc.SetPen(deco.powerPen);
                dc.SetBrush(deco.powerBrush);
                dc.DrawCircle(pin, 8);
                dc.SetPen(deco.wirePen);
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawCircle(pin, 4);
            }
        }
    }
    if (!plain) {
        dc.SetPen(deco.wirePen);
        dc.DrawPoint(x, position_.GetY());
    }
    if (!online && !plain) {
        // Types below ElemType_First count as present without a lookup. The others are framed in
        // the error colour when the current PLC type lacks them.
        const bool present =
            type_ < ElemType_First || PlcModelLimits().InstEnabled(LadderContext().CurPlcType(), type);
        if (!present)
            DrawFrame(dc, style, true);
    }
    return changed;
}

void CElement::DrawNetworkHead(wxDC& dc, CLadderViewStyle& style)
{
    if (!rung_)
        return;
    // Covers the left margin beside the rung's body, with the pen and brush already selected in
    // the device.
    dc.DrawRectangle(0, rung_->GetFirstRowY(), style.LeftMargin(), rung_->GetBodyHeight());
}

// Draws the vertical link on the cell's left edge and the short horizontal pieces that join it to
// the cells on both sides. With y = 0, T = 20 and a row height of 40 the middle is 40: a full rail
// runs from 0 to 60, Up from 0 to 40, Down from 40 to 60, and no link leaves a single point.
void CElement::DrawWires(wxDC& dc, CLadderViewStyle& style, bool highlighted)
{
    const int x = position_.GetX();
    const int y = position_.GetY();
    const int T = position_.GetBodyTop();
    const int BH = style.RowHeight();
    const int m = style.CellMargin();
    const int a = m / 2;
    const int mid = T + BH / 2;
    int y0 = mid, y1 = mid;
    // The highlight reaches half a margin past the middle, so a cell without a vertical link still
    // gets a visible square: with a margin of 8 and the middle at 40, it runs from 36 to 44.
    int h0 = mid - a, h1 = mid + a;
    switch (flags_ & ElemLink::Rail) {
    case ElemLink::Rail:
        y0 = y;
        y1 = T + BH;
        h0 = y;
        h1 = T + BH;
        break;
    case ElemLink::Up:
        y0 = y;
        h0 = y;
        break;
    case ElemLink::Down:
        y1 = T + BH;
        h1 = T + BH;
        break;
    default:
        break;
    }
    // The band goes first so that the wire lies on top of it.
    if (highlighted)
        HighlightBand(dc, style, x - m / 2, h0, m, h1 - h0);
    dc.SetPen(style.wirePen);
    if (y0 == y1)
        dc.DrawPoint(x, mid);
    else
        dc.DrawLine(x, y0, x, y1);

    const CElement* previous = row_ ? row_->Prev(this) : nullptr;
    // The left piece is drawn only after a neighbour that is not free, and the right piece is left
    // out for free and body cells. If both are missing, the ends are equal and no line is drawn.
    const int left = previous && previous->GetType() != ElemId::FREE ? x - a : x;
    const int right = type_ == ElemId::FREE || type_ == ElemId::BODY ? x : x + a;
    if (left != right)
        dc.DrawLine(left, mid, right, mid);
}

void CElement::DrawNetIds(wxDC& dc, CLadderViewStyle& /*style*/)
{
    if (type_ == ElemId::FREE)
        return;
    // Net 0 is written as V and the right rail as G, and the left side carries the colon: nets 0
    // and 12 read "V:12", nets 12 and 25442 read "12:G".
    auto side = [](int net, bool left) {
        if (net == 0)
            return wxString(left ? "V:" : "V");
        if (net == kRightRailNet)
            return wxString(left ? "G:" : "G");
        return left ? wxString::Format("%d:", net) : wxString::Format("%d", net);
    };
    const wxString text = side(state_.leftNet, true) + side(state_.rightNet, false);
    const wxSize size = dc.GetTextExtent(text);
    const int x = position_.GetX() + (position_.GetWidth() - size.x) / 2;
    dc.DrawText(text, x, position_.GetBodyTop() + position_.GetBoxHeight() - size.y);
}

// The texts come before the symbol because they may change the cell's size; the leads and the body
// are drawn only when it has settled.
bool CElement::DrawContact(wxDC& dc, CLadderViewStyle& style)
{
    const uint32_t type = static_cast<uint32_t>(type_);
    bool changed = false;
    if (ElemType_IsBitContact(type)) {
        DrawSingleOperand(dc, style, state_.operandOn);
        if (style.showSymbol)
            changed = DrawSymbolNames(dc, style);
    } else {
        // A contact that is not a bit contact needs room for its operands. The new width already
        // applies to the texts below, and the change is still reported.
        if (position_.GetWidth() < style.CompContactWidth()) {
            position_.SetWidth(style.CompContactWidth());
            changed = true;
        }
        DrawOperands(dc, style);
        // The call stands on the left of the "or" so that it runs even when the width has already
        // changed.
        if (style.showSymbol)
            changed = DrawSymbolNames(dc, style) || changed;
    }
    if (changed)
        return true;
    const int x = position_.GetX();
    const int T = position_.GetBodyTop();
    const int w = position_.GetWidth();
    const int B = position_.GetBoxHeight();
    style.DrawLeftLead(dc, type_, x, T, w, B, state_.leftPowered);
    style.DrawContact(dc, type_, x, T, w, B, state_.bodyPowered);
    style.DrawRightLead(dc, type_, x, T, w, B, state_.rightPowered);
    const int a = style.CellMargin() / 2;
    // The pins sit half a margin inside the cell, at mid-height of the body.
    position_.leftPin = {x + a, T + B / 2};
    position_.rightPin = {x + w - a, T + B / 2};
    return false;
}

bool CElement::DrawCoil(wxDC& dc, CLadderViewStyle& style)
{
    const int x = position_.GetX();
    const int T = position_.GetBodyTop();
    const int w = position_.GetWidth();
    const int B = position_.GetBoxHeight();
    style.DrawCoilLead(dc, type_, x, T, w, B, state_.leftPowered);
    style.DrawCoilSymbol(dc, type_, x, T, w, B, state_.bodyPowered);
    // A single operand is centred above the coil and turns bold when it is on in monitor mode;
    // several operands share the width and show their values below.
    if (GetParamCount() == 1) {
        if (!style.monitorMode)
            state_.operandOn = false;
        DrawSingleOperand(dc, style, style.monitorMode && state_.operandOn);
    } else {
        DrawOperands(dc, style);
    }
    if (style.showSymbol)
        DrawSymbolNames(dc, style);
    return false;
}

bool CElement::DrawBox(wxDC& dc, CLadderViewStyle& style)
{
    const int m = style.CellMargin();
    const int a = m / 2;
    const int slotWidth = style.BoxWidth() / 2;
    // The narrowest box holds one slot and four margins: a box width of 120 and a margin of 8 give
    // 60 + 32 = 92. The width is raised before it is read below, so this draw already uses it.
    if (position_.GetWidth() < slotWidth + 4 * m)
        position_.SetWidth(slotWidth + 4 * m);
    const int x = position_.GetX();
    const int T = position_.GetBodyTop();
    const int w = position_.GetWidth();
    const int B = position_.GetBoxHeight();
    style.DrawBox(dc, type_, x, T, w, B, position_.GetBandHeight(), state_.bodyPowered);

    const int th = dc.GetTextExtent("WWWW").y;
    // Operands stand on one line near the bottom: with B = 60, a margin of 8 and a text height of
    // 16, the line starts at T + 32.
    const int top = T + B - a - m - th;
    bool anySymbol = false;
    // All symbols are looked up before anything is written, because one symbol moves the values of
    // all operands up a line. With the operands at 100 and a text height of 16, symbols go to 84
    // and values to 68, or to 84 when there is no symbol.
    std::vector<const CSymbol*> symbols;
    for (const CElementParam* p : params_) {
        symbols.push_back(style.showSymbol ? OperandSymbol(*this, *p) : nullptr);
        anySymbol = anySymbol || symbols.back();
    }
    int slotX = x + 3 * m;
    for (size_t i = 0; i < params_.size(); ++i) {
        CElementParam& p = *params_[i];
        int slot = slotWidth;
        // A long symbol widens only its own slot and pushes the following ones right: a text of 90
        // with a margin of 8 makes a slot of 98 instead of 60.
        if (symbols[i])
            slot = std::max(slotWidth, dc.GetTextExtent(SymbolText(symbols[i])).x + m);
        p.SetTextRect({slotX, top, slot - m, th});
        DrawColoured(dc, p.GetText(), slotX, top, OperandColour(p, style, dc.GetTextForeground()));
        if (style.monitorMode)
            DrawColoured(dc, ValueText(p), slotX, top - (anySymbol ? 2 : 1) * th,
                         style.elemColour[COLOR_ID_Value_Debug]);
        if (symbols[i])
            DrawColoured(dc, SymbolText(symbols[i]), slotX, top - th, style.elemColour[COLOR_ID_Symbols]);
        slotX += slot;
    }
    return false;
}

bool CElement::DrawMultiRowBox(wxDC& dc, CLadderViewStyle& style)
{
    const int m = style.CellMargin();
    if (position_.GetWidth() < style.CoilWidth())
        position_.SetWidth(style.CoilWidth());
    const int x = position_.GetX();
    const int T = position_.GetBodyTop();
    const int w = position_.GetWidth();
    const int B = position_.GetBoxHeight();
    style.DrawTallBox(dc, type_, x, T, w, B, state_.bodyPowered);

    const int th = dc.GetTextExtent("XXX").y;
    // Each operand takes two and a half text lines, 40 for a height of 16: its text, its value and
    // a gap. The value line is kept free outside monitoring too, so operands do not move when the
    // mode changes.
    const int step = th / 2 + 2 * th;
    int top = T + th + 2 * m;
    for (CElementParam* p : params_) {
        p->SetTextRect({x + 3 * m, top, w - 5 * m, th});
        DrawColoured(dc, p->GetText(), x + 3 * m, top, OperandColour(*p, style, dc.GetTextForeground()));
        if (style.showSymbol) {
            // The symbol follows the operand on the same line, so its start depends on the
            // operand's measured width.
            if (const CSymbol* s = OperandSymbol(*this, *p))
                DrawColoured(dc, wxString::Format(" :%s", SymbolText(s)),
                             x + 3 * m + dc.GetTextExtent(p->GetText()).x, top, style.elemColour[COLOR_ID_Symbols]);
        }
        if (style.monitorMode)
            DrawColoured(dc, ValueText(*p), x + 3 * m, top + th, style.elemColour[COLOR_ID_Value_Debug]);
        top += step;
    }
    return false;
}

// Puts the first operand's text just above the middle of the body. At scale 1, with the middle at
// 100 and a text height of 16, its top is 76. The stored rectangle spans the cell between its
// margins, not just the text.
bool CElement::DrawSingleOperand(wxDC& dc, CLadderViewStyle& style, bool highlight)
{
    if (params_.empty())
        return false;
    CElementParam& p = *params_[0];
    const int m = style.CellMargin();
    const int x = position_.GetX();
    const int w = position_.GetWidth();
    const int middle = position_.GetBodyTop() + position_.GetBoxHeight() / 2;
    const wxSize size = dc.GetTextExtent(p.GetText());
    const int top = middle - static_cast<int>(8 * style.ContentScale()) - size.y;
    p.SetTextRect({x + m, top, w - 2 * m, size.y});
    if (highlight) {
        const wxFont before = dc.GetFont();
        // A device without a valid font borrows the style's text font, both as the base for bold
        // and when restoring.
        wxFont bold = before.IsOk() ? before : style.GetTextFont();
        bold.SetNumericWeight(700);
        dc.SetFont(bold);
        // Measured again because bold text is wider, and centring on the normal width would shift
        // it.
        const int boldWidth = dc.GetTextExtent(p.GetText()).x;
        dc.SetTextForeground(style.elemColour[COLOR_ID_OnText_Debug]);
        dc.DrawText(p.GetText(), x + (w - boldWidth) / 2, top);
        dc.SetFont(before.IsOk() ? before : style.GetTextFont());
        dc.SetTextForeground(*wxBLACK);
    } else {
        // Passing the current foreground makes DrawColoured leave the device's colour as it was.
        DrawColoured(dc, p.GetText(), x + (w - size.x) / 2, top,
                     p.IsInvalid() ? style.elemColour[COLOR_ID_Error] : dc.GetTextForeground());
    }
    return false;
}

// Splits the cell into equal slots, one for each operand: a width of 120 at x = 100 with two
// operands gives slots at 100 and 160. Without operands nothing is drawn, which also avoids a
// division by zero.
bool CElement::DrawOperands(wxDC& dc, CLadderViewStyle& style)
{
    const int n = GetParamCount();
    if (n == 0)
        return false;
    const int m = style.CellMargin();
    const int x = position_.GetX();
    const int slot = position_.GetWidth() / n;
    const int th = dc.GetTextExtent("XXX").y;
    const int eight = static_cast<int>(8 * style.ContentScale());
    const int middle = position_.GetBodyTop() + position_.GetBoxHeight() / 2;
    const int top = middle - eight - th;
    // Comes to the middle plus the scaled 8, so values lie as far below the middle as the operands
    // end above it.
    const int valueTop = middle - eight + 2 * eight;
    for (int i = 0; i < n; ++i) {
        CElementParam& p = *params_[i];
        const int left = x + i * slot;
        p.SetTextRect({left + m, top, slot - 2 * m, th});
        const int tw = dc.GetTextExtent(p.GetText()).x;
        DrawColoured(dc, p.GetText(), left + (slot - tw) / 2, top, OperandColour(p, style, dc.GetTextForeground()));
        if (style.monitorMode) {
            // A constant is its own value and needs no memory image.
            const wxString value = p.IsConstant() ? p.GetText() : ValueText(p);
            const int vw = dc.GetTextExtent(value).x;
            DrawColoured(dc, value, left + (slot - vw) / 2, valueTop, style.elemColour[COLOR_ID_Value_Debug]);
        }
    }
    return false;
}

// First makes room for the names and draws them only when nothing had to change. True means that
// the width or the band height was altered and no name was drawn; false also covers an element
// without operands or without symbols to show.
bool CElement::DrawSymbolNames(wxDC& dc, CLadderViewStyle& style)
{
    const int n = GetParamCount();
    if (n == 0)
        return false;
    std::vector<wxString> texts;
    int widest = 0;
    for (const CElementParam* p : params_) {
        texts.push_back(SymbolText(OperandSymbol(*this, *p)));
        if (!texts.back().empty())
            widest = std::max(widest, dc.GetTextExtent(texts.back()).x);
    }
    if (widest <= 0)
        return false;
    const int m = style.CellMargin();
    const int th = dc.GetTextExtent("XXXX").y;
    bool bandChanged = false;
    // Only a height of 0 is replaced, so the next draw finds the band set and does not ask for
    // another layout.
    if (row_ && row_->GetBandHeight() == 0) {
        row_->SetBandHeight(th);
        bandChanged = true;
    }
    const int slot = position_.GetWidth() / n;
    // Each slot needs the widest name and three margins. Two operands in a width of 120 with a
    // name of 50 and a margin of 8 leave 10 of the 24 needed, so the width becomes 2 * 74 = 148;
    // the next draw finds exactly 24 free and goes on.
    if (widest >= slot || slot - widest < 3 * m) {
        position_.SetWidth(n * (widest + 3 * m));
        return true;
    }
    if (bandChanged)
        return true;
    const int x = position_.GetX();
    // With a box height of 64 and a text height of 16 this is 24 - 32, so the names start 8 pixels
    // above the body's top.
    const int top = position_.GetBodyTop() + (position_.GetBoxHeight() - th) / 2 - 2 * th;
    for (int i = 0; i < n; ++i) {
        if (texts[i].empty())
            continue;
        const int tw = dc.GetTextExtent(texts[i]).x;
        DrawColoured(dc, texts[i], x + i * slot + (slot - tw) / 2, top, style.elemColour[COLOR_ID_Symbols]);
    }
    return false;
}

void CElement::DrawHoverPart(wxDC& dc, CLadderViewStyle& style)
{
    CLadderViewStyle& deco = DecorationStyle(style);
    // The edge band is an editing hint and stays out of monitoring and printing; the dotted frame
    // is drawn in either case.
    if (!style.monitorMode && !style.printMode) {
        const int m = deco.CellMargin();
        wxRect band;
        if (PartBand(hoverPart_, position_.GetX(), position_.GetY(), position_.GetWidth(), position_.GetHeight(),
                     m / 2, deco.HitBand(), band))
            HighlightBand(dc, deco, band.x, band.y, band.width, band.height);
    }
    DrawFrame(dc, style, false);
}

void CElement::DrawDropHint(wxDC& dc, CLadderViewStyle& style)
{
    CLadderViewStyle& deco = DecorationStyle(style);
    const int x = position_.GetX(), y = position_.GetY();
    const int w = position_.GetWidth(), H = position_.GetHeight();
    const int a = deco.CellMargin() / 2;
    wxRect band;
    // A part without an edge band still gets its label, the corner triangles and the frame.
    if (PartBand(dropPart_, x, y, w, H, a, deco.HitBand(), band))
        HighlightBand(dc, deco, band.x, band.y, band.width, band.height);
    if (dropPart_ >= 1 && dropPart_ <= 5) {
        const wxString& label = PartLabel(dropPart_);
        const wxSize size = dc.GetTextExtent(label);
        // The label needs a solid background to be readable over the drawing; mode and colour are
        // put back so that later texts do not get one too.
        const int mode = dc.GetBackgroundMode();
        const wxColour back = dc.GetTextBackground();
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetTextBackground(deco.powerPen.GetColour());
        dc.DrawText(label, x + a, y - a - size.y);
        dc.SetBackgroundMode(mode);
        dc.SetTextBackground(back);
    }
    dc.SetPen(deco.wirePen);
    dc.SetBrush(deco.powerBrush);
    const int left = x + a, right = x + w - a, top = y + a, bottom = y + H - a;
    // Each triangle has its right angle on an inset corner and two 6-pixel legs running into the
    // cell.
    const wxPoint corners[4][3] = {
        {{left, top}, {left + 6, top}, {left, top + 6}},
        {{right, top}, {right - 6, top}, {right, top + 6}},
        {{left, bottom}, {left + 6, bottom}, {left, bottom - 6}},
        {{right, bottom}, {right - 6, bottom}, {right, bottom - 6}},
    };
    for (const auto& triangle : corners)
        dc.DrawPolygon(3, triangle);
    DrawFrame(dc, style, false);
}

// Draws a dotted rectangle half a margin inside the cell: with a margin of 8, a cell 80 wide gets
// a frame 72 wide. The transparent brush keeps the element visible inside it.
void CElement::DrawFrame(wxDC& dc, CLadderViewStyle& style, bool error)
{
    CLadderViewStyle& deco = DecorationStyle(style);
    const int a = deco.CellMargin() / 2;
    const wxColour colour = error ? deco.elemColour[COLOR_ID_Error] : deco.wirePen.GetColour();
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(position_.GetX() + a, position_.GetY() + a, position_.GetWidth() - 2 * a,
                     position_.GetHeight() - 2 * a);
}

void CElement::DrawOperandFrames(wxDC& dc, CLadderViewStyle& style)
{
    CLadderViewStyle& deco = DecorationStyle(style);
    dc.SetPen(wxPen(deco.wirePen.GetColour(), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const CElementParam* p : params_) {
        const ModelRect& r = p->GetTextRect();
        dc.DrawRectangle(r.x, r.y, r.width, r.height);
    }
}

// Marks the four corners with right angles one margin long, set in by the line width. Box cell
// types get none.
void CElement::DrawCorners(wxDC& dc, CLadderViewStyle& style)
{
    if (IsBoxCellType(static_cast<uint32_t>(type_)))
        return;
    CLadderViewStyle& deco = DecorationStyle(style);
    const int m = deco.CellMargin();
    const int L = deco.LineWidth();
    const int left = position_.GetX() + L, top = position_.GetY() + L;
    const int right = position_.GetX() + position_.GetWidth() - L;
    const int bottom = position_.GetY() + position_.GetHeight() - L;
    dc.SetPen(deco.wirePen);
    dc.DrawLine(left, top, left + m, top);
    dc.DrawLine(left, top, left, top + m);
    dc.DrawLine(right, top, right - m, top);
    dc.DrawLine(right, top, right, top + m);
    dc.DrawLine(left, bottom, left + m, bottom);
    dc.DrawLine(left, bottom, left, bottom - m);
    dc.DrawLine(right, bottom, right - m, bottom);
    dc.DrawLine(right, bottom, right, bottom - m);
}
