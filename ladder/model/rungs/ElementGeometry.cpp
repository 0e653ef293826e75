// Widths, symbol widening and hit tests of a ladder element.
#include <algorithm>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"

namespace {

// The symbol an operand names: a block-local one for the local areas, else one
// of the project's symbol tables.
const CSymbol* OperandSymbol(const CElement& e, const CElementParam& p)
{
    // A text that names a local area is looked up only in the rung's own list. When that fails the
    // result is null, even if the project tables hold a symbol of the same name.
    const wxString local = p.GetLocalName();
    if (!local.empty()) {
        const CRung* rung = e.GetRung();
        const CNetworkList* list = rung ? rung->GetOwner() : nullptr;
        return list ? list->FindLocalSymbol(local) : nullptr;
    }
    const CSymbolTables* tables = LadderContext().SymbolTables();
    return tables ? tables->FindByName(p.GetText()) : nullptr;
}

// Symbols are displayed by their address text and found by their name.
int DisplayWidth(const CSymbol* s)
{
    return s ? s->GetAddressWidth() : 0;
}

// A row that shows symbol names gets a band of one text line above its bodies.
void OpenSymbolBand(CElement& e, const ILadderTextMeasure& measure)
{
    // A height other than 0 means another element of the row already opened the band, so several
    // symbols in one row still share a single line.
    if (CRungRow* row = e.GetParentRow(); row && row->GetBandHeight() == 0)
        row->SetBandHeight(measure.LineHeight());
}

} // namespace

bool CElement::UpdateWidth()
{
    return UpdateWidth(LadderLayoutMetrics(), LadderTextMeasure());
}

// Each kind starts from its basic width and widens only while symbols are shown. useOwnWidth has
// to be set before SetWidth, because SetWidth stores the own width only when that flag is on, and
// the fitting methods read the width back through GetWidth.
bool CElement::UpdateWidth(const ILadderMetrics& m, const ILadderTextMeasure& measure)
{
    const uint32_t type = static_cast<uint32_t>(type_);
    const bool symbols = m.ShowSymbols();
    if (IsBox()) {
        position_.useOwnWidth = true;
        position_.SetWidth(m.CoilWidth());
        if (symbols)
            FitMultiRowWidth(m, measure);
    } else if (ElemType_IsContact(type)) {
        // A contact takes its width from the column, which other rows share, so it only raises a
        // width that is too small and leaves a wider column as it is.
        const int width = ElemType_IsCmpContact(type) ? m.CompContactWidth() : m.ContactWidth();
        if (position_.GetWidth() < width)
            position_.SetWidth(width);
        if (symbols)
            FitOperandWidth(m, measure);
    } else if (ElemType_IsCoil(type)) {
        position_.useOwnWidth = true;
        position_.SetWidth(m.CoilWidth());
        if (symbols)
            FitOperandWidth(m, measure);
    } else if (ElemType_IsBox(type)) {
        position_.useOwnWidth = true;
        // Half a box width per operand plus four margins. FitBoxOperandWidth starts from the same
        // sum, so both must change together.
        position_.SetWidth(m.BoxWidth() / 2 * GetParamCount() + 4 * m.CellMargin());
        if (symbols)
            FitBoxOperandWidth(m, measure);
    }
    return false;
}

// Divides the width evenly among the operands and widens it when the widest symbol would have less
// than three margins to spare. With a margin of 5, one operand and a width of 100, a symbol of 90
// leaves 10, less than 15, so the width becomes 105.
void CElement::FitOperandWidth(const ILadderMetrics& m, const ILadderTextMeasure& measure)
{
    int widest = 0;
    for (const CElementParam* p : params_)
        widest = std::max(widest, DisplayWidth(OperandSymbol(*this, *p)));
    // Leaving here also protects the division below: a positive width means there is at least one
    // operand.
    if (widest <= 0)
        return;
    OpenSymbolBand(*this, measure);
    const int count = GetParamCount();
    const int m3 = 3 * m.CellMargin();
    const int perOperand = position_.GetWidth() / count;
    if (widest >= perOperand || perOperand - widest < m3)
        position_.SetWidth(count * (widest + m3));
}

// Sums the operands one by one instead of giving each the widest slot. With a slot of 40, a margin
// of 5 and three operands, one symbol of 60 gives 20 + 40 + 65 + 40 = 165 against the basic 140.
void CElement::FitBoxOperandWidth(const ILadderMetrics& m, const ILadderTextMeasure& measure)
{
    const int slot = m.BoxWidth() / 2;
    const int margin = m.CellMargin();
    int needed = 4 * margin;
    bool anySymbol = false;
    for (const CElementParam* p : params_) {
        const CSymbol* s = OperandSymbol(*this, *p);
        anySymbol = anySymbol || s;
        const int width = DisplayWidth(s);
        needed += width > slot ? width + margin : slot;
    }
    if (anySymbol)
        OpenSymbolBand(*this, measure);
    if (position_.GetWidth() < needed)
        position_.SetWidth(needed);
}

// Here address and name count side by side on one line, so their widths are added for each symbol
// and no band is opened above the row.
void CElement::FitMultiRowWidth(const ILadderMetrics& m, const ILadderTextMeasure& measure)
{
    int widest = 0;
    for (const CElementParam* p : params_)
        if (const CSymbol* s = OperandSymbol(*this, *p))
            widest = std::max(widest, s->GetAddressWidth() + s->GetNameWidth());
    if (widest <= 0)
        return;
    const int needed = widest + measure.TextWidth(" #") + 5 * m.CellMargin();
    if (position_.GetWidth() < needed)
        position_.SetWidth(needed);
}

int CElement::HitTestPart(ModelPoint p) const
{
    return HitTestPart(p, LadderLayoutMetrics());
}

// The bands above and below span the full width and are tested first, so they win the corners; the
// side bands cover only the height between them. With a 60 by 40 element at the origin and a band
// of 5, (2, 2) is Above and (2, 20) is Left. A point outside the element also yields Cell, so the
// result does not prove a hit.
int CElement::HitTestPart(ModelPoint p, const ILadderMetrics& m) const
{
    const int x = position_.GetX();
    const int y = position_.GetY();
    const int w = position_.GetWidth();
    const int h = position_.GetBoxHeight() + position_.GetBandHeight();
    const int b = m.HitBand();
    if (ModelRect{x, y, w, b}.Contains(p))
        return HitPart::Above;
    if (ModelRect{x, y + h - b, w, b}.Contains(p))
        return HitPart::Below;
    if (ModelRect{x, y + b, b, h - 2 * b}.Contains(p))
        return HitPart::Left;
    if (ModelRect{x + w - b, y + b, b, h - 2 * b}.Contains(p))
        return HitPart::Right;
    return HitPart::Cell;
}

int CElement::TrackHover(int x, int y)
{
    hoverPart_ = HitTestPart(ModelPoint{x, y});
    return hoverPart_;
}

int CElement::TrackHover2(int x, int y)
{
    // Kept apart from hoverPart_, so the two trackers do not overwrite each other's last part.
    dropPart_ = HitTestPart(ModelPoint{x, y});
    return dropPart_;
}

// Where text rectangles overlap, the first operand in list order wins.
CElementParam* CElement::HitTestParam(ModelPoint p) const
{
    for (CElementParam* param : params_)
        if (param->GetTextRect().Contains(p))
            return param;
    return nullptr;
}

CElement* CElement::HitTestWire(ModelPoint p, CElement* element, bool wholeBody)
{
    return HitTestWire(p, element, wholeBody, LadderLayoutMetrics());
}

CElement* CElement::HitTestWire(ModelPoint p, CElement* element, bool wholeBody, const ILadderMetrics& m)
{
    if (!element)
        return nullptr;
    const CElementPostion& pos = element->GetPosition();
    const int x = pos.GetX();
    const int w = pos.GetWidth();
    const int bodyHeight = m.RowHeight();
    CElement* target = element;
    // Outside the box's own body the point may belong to one of its PIN cells, which lie in the
    // same column index on the rows below.
    if (element->IsBox() && !ModelRect{x, pos.GetBodyTop(), w, bodyHeight}.Contains(p)) {
        const CRungRow* row = element->GetParentRow();
        const CRung* rung = row ? row->GetRung() : nullptr;
        const int j = row ? row->IndexOf(element) : -1;
        for (const CRungRow* below = rung ? rung->NextRow(row) : nullptr; below; below = rung->NextRow(below)) {
            CElement* cell = below->GetAt(j);
            // BODY cells are stepped over; any other cell that is not a PIN, or a gap, means the
            // box has ended and nothing is hit.
            if (cell && cell->GetType() == ElemId::BODY)
                continue;
            if (!cell || cell->GetType() != ElemId::PIN)
                return nullptr;
            if (ModelRect{x, cell->GetPosition().GetBodyTop(), w, bodyHeight}.Contains(p)) {
                target = cell;
                break;
            }
        }
    }
    const CElementPostion& t = target->GetPosition();
    // The narrow zone is the middle half of the body's left edge: with a row height of 40 it runs
    // from 10 to 30 below the body top.
    const ModelRect zone = wholeBody ? ModelRect{x, t.GetBodyTop(), t.GetWidth(), bodyHeight}
                                     : ModelRect{x, t.GetBodyTop() + bodyHeight / 4, m.HitBand(), bodyHeight / 2};
    if (!zone.Contains(p))
        return nullptr;
    // The mark goes on the cell that was hit, which for a lower input is the PIN cell and not the
    // box.
    target->SetWireHit(HitPart::Wire);
    return target;
}
