/*
 * Keeps one rung cell consistent while its type, operands and place in the grid change. The cell
 * owns its operand objects, and their number follows from the type through the descriptor table,
 * so the type must be set before the operands are rebuilt. Neighbours are looked up through the
 * row and rung on each call rather than stored. A box spanning several rows lives in its top cell
 * and turns the cells below it in the same column into PIN or BODY cells; placing, clearing,
 * finding the owner and highlighting all walk that column.
 */
#include "ladder/model/rungs/Element.h"

#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

CElement::CElement() : position_(this)
{
    state_.element = this;
    ResetStates();
}

// A head cell has a rung but no row, so GetColumn yields -1, GetRow yields 0 and the neighbour
// lookups yield null.
CElement::CElement(CRung* rung) : position_(this), type_(ElemId::RUNLABLE), rung_(rung)
{
    state_.element = this;
    ResetStates();
}

CElement::~CElement()
{
    DeleteParams();
}

// The cell owns its operands, so any pointer obtained from GetParam dangles once the operands are
// rebuilt, copied or cleared.
void CElement::DeleteParams()
{
    for (CElementParam* p : params_)
        delete p;
    params_.clear();
}

void CElement::Init(int type, CRungRow* row, CLadderRowLayout* column, int flags)
{
    ResetStates();
    wireHit_ = 0;
    extra_ = 0;
    boxOwner_ = nullptr;
    state_.Reset();
    type_ = type;
    row_ = row;
    position_.column = column;
    flags_ = flags;
    rung_ = row ? row->GetRung() : nullptr;
    // Must come after type_ is set, because the operand count and kinds are read from it.
    CreateParams();
}

void CElement::CopyConstruct(const CElement& other)
{
    // Copying onto itself would delete the source operands before they are read.
    if (&other == this)
        return;
    // Runs before the assignments below, since it would otherwise overwrite the copied
    // showHoverPart_ and own width.
    ResetStates();
    row_ = other.row_;
    position_.column = other.position_.column;
    showHoverPart_ = other.showHoverPart_;
    type_ = other.type_;
    extra_ = other.extra_;
    flags_ = other.flags_;
    position_.ownWidth = other.position_.ownWidth;
    rung_ = other.rung_;
    // The owner link is not carried over; a copied PIN or BODY cell has none until SetBoxOwner is
    // called.
    boxOwner_ = nullptr;
    instEnabled_ = true;
    DeleteParams();
    for (const CElementParam* p : other.params_)
        params_.push_back(new CElementParam(*p, this));
}

void CElement::ResetStates()
{
    hoverPart_ = 0;
    dropPart_ = 0;
    wireHit_ = 0;
    hot_ = false;
    marked_ = false;
    showHoverPart_ = false;
    position_.ownWidth = 50;
    position_.useOwnWidth = false;
}

void CElement::CreateParams()
{
    DeleteParams();
    // The count is 0 for types outside 20..202, which leaves such a cell without operands.
    const int count = static_cast<int>(ElemDesc_GetOperandCount(type_));
    for (int i = 0; i < count; ++i)
        params_.push_back(new CElementParam(ElemDesc_OperandKind(type_, i), this));
}

void CElement::CopyParams(const CElement* other)
{
    if (!other)
        return;
    // Take the texts first: `other` may be this element.
    std::vector<wxString> texts;
    for (const CElementParam* p : other->params_)
        texts.push_back(p->GetText());
    CreateParams();
    // Texts are matched by position: going from three operands to two drops the third, and going
    // from two to three leaves the third with its default text.
    for (size_t i = 0; i < params_.size() && i < texts.size(); ++i) {
        params_[i]->SetText(texts[i]);
        params_[i]->Parse();
    }
}

bool CElement::GetParamText(int index, wxString& text) const
{
    if (index < 0 || index >= GetParamCount())
        return false;
    text = params_[index]->GetText();
    return true;
}

void CElement::SetParamText(int index, const wxString& text)
{
    if (index < 0 || index >= GetParamCount())
        return;
    params_[index]->SetText(text);
    params_[index]->Parse();
}

CElementParam* CElement::GetParam(int index) const
{
    return index >= 0 && index < GetParamCount() ? params_[index] : nullptr;
}

void CElement::Reparse()
{
    instEnabled_ = PlcModelLimits().InstEnabled(LadderContext().CurPlcType(), static_cast<uint32_t>(type_));
    for (CElementParam* p : params_)
        p->Parse();
}

int CElement::GetRow() const
{
    // 0 also stands for a missing row or rung, so the result alone does not tell such a cell from
    // one in the first row.
    if (!row_ || !rung_)
        return 0;
    const int index = rung_->IndexOfRow(row_);
    return index < 0 ? 0 : index;
}

int CElement::GetColumn() const
{
    return row_ ? row_->IndexOf(this) : -1;
}

bool CElement::IsFirstInRow() const
{
    return row_ && row_->First() == this;
}

bool CElement::IsLastInRow() const
{
    return row_ && row_->Last() == this;
}

CElement* CElement::LastInRow() const
{
    return row_ ? row_->Last() : nullptr;
}

CElement* CElement::NextInRow(const CElement* current, bool* atEnd, bool backwards) const
{
    if (!row_)
        return nullptr;
    if (backwards)
        return row_->Prev(current);
    CElement* next = row_->Next(current);
    // atEnd is only ever set to true, never reset, so the caller must initialise it; it is ignored
    // when going backwards.
    if (next && atEnd && next == row_->Last())
        *atEnd = true;
    return next;
}

CElement* CElement::NeighbourInColumn(bool up) const
{
    if (!row_ || !rung_)
        return nullptr;
    const int column = GetColumn();
    CRungRow* other = up ? rung_->PrevRow(row_) : rung_->NextRow(row_);
    return other ? other->GetAt(column) : nullptr;
}

bool CElement::IsBox() const
{
    return ElemType_IsMultiInput(type_);
}

// Leaves flags_, extra_ and boxOwner_ alone; PlaceBox sets the last two itself after the call.
void CElement::BecomeCell(int type)
{
    type_ = type;
    DeleteParams();
}

void CElement::PlaceBox(CElement* dst, const CElement* src)
{
    if (!dst || !src)
        return;
    const int newType = src->type_;
    // Only a cell that ends its row releases or claims cells below; elsewhere just the type and
    // operands change.
    if (dst->IsLastInRow()) {
        // The old box must let go of its cells while type_ still names it, because ReleaseBoxCells
        // does nothing for other types.
        if (dst->IsBox())
            dst->ReleaseBoxCells();
        if (ElemType_IsMultiInput(newType)) {
            const uint32_t inputs = ElemDesc_GetInputs(newType);
            CElement* cur = dst;
            uint32_t pins = 0;
            // The box's own row serves the first input, so a box with 3 inputs needs 2 PIN cells.
            // BODY cells extend the box without counting, so it may span more rows than it has
            // inputs.
            while (pins + 1 < inputs) {
                CElement* below = cur->NeighbourInColumn(false);
                if (below && below->type_ == ElemId::FREE) {
                    CRungRow* row = below->row_;
                    bool pin;
                    if (row->HasLinkOrBoxCell()) {
                        // A branch that joins the row above: the box only passes it.
                        pin = false;
                    } else if (row->IsFreeOrBodyOnly()) {
                        pin = true;
                        // An unused row becomes a PIN only if all rows beneath it are unused too;
                        // otherwise the box passes through as BODY and looks for its input further
                        // down.
                        for (CRungRow* r = below->rung_->NextRow(row); r; r = below->rung_->NextRow(r))
                            if (!r->IsFreeOrBodyOnly()) {
                                pin = false;
                                break;
                            }
                    } else {
                        pin = true;
                    }
                    below->BecomeCell(pin ? ElemId::PIN : ElemId::BODY);
                    if (pin)
                        ++pins;
                } else {
                    // The cell below is missing or occupied, so a new row is inserted to hold the
                    // pin. If that fails the loop ends early, yet the box is still placed with the
                    // pins found so far.
                    CRung* rung = cur->rung_;
                    if (!rung || !rung->InsertRows(cur, 1, 1))
                        break;
                    below = cur->NeighbourInColumn(false);
                    if (!below)
                        break;
                    below->BecomeCell(ElemId::PIN);
                    ++pins;
                }
                below->extra_ = 0;
                below->boxOwner_ = dst;
                cur = below;
            }
        }
    }
    dst->type_ = newType;
    dst->CopyParams(src);
}

void CElement::ReleaseBoxCells()
{
    if (!IsBox())
        return;
    // Stops at the first cell that is neither PIN nor BODY. Changing the type inside the loop is
    // harmless, as the step down depends on row and column only.
    for (CElement* cell = NeighbourInColumn(false); cell && IsBoxCellType(cell->type_);
         cell = cell->NeighbourInColumn(false)) {
        cell->type_ = ElemId::FREE;
        cell->extra_ = 0;
        cell->boxOwner_ = nullptr;
        cell->DeleteParams();
    }
}

void CElement::Clear()
{
    // Has to precede the change to FREE, after which the cell no longer counts as a box.
    if (IsBox())
        ReleaseBoxCells();
    extra_ = 0;
    type_ = ElemId::FREE;
    boxOwner_ = nullptr;
    DeleteParams();
}

CElement* CElement::FindBoxOwner(CElement* cell)
{
    if (!cell)
        return nullptr;
    if (!IsBoxCellType(cell->type_))
        return cell;
    // Searches the grid upwards instead of reading boxOwner_, and gives up at the first cell that
    // is neither a box nor part of one.
    for (CElement* up = cell->NeighbourInColumn(true); up; up = up->NeighbourInColumn(true)) {
        if (up->IsBox())
            return up;
        if (!IsBoxCellType(up->type_))
            break;
    }
    return nullptr;
}

void CElement::SetCellState(bool hot)
{
    hot_ = hot;
    if (!IsBox())
        return;
    for (CElement* cell = NeighbourInColumn(false); cell && IsBoxCellType(cell->type_);
         cell = cell->NeighbourInColumn(false))
        if (cell->type_ == ElemId::PIN)
            cell->hot_ = hot;
}

bool CElement::IsRowFreeAfter(bool fill)
{
    if (!row_)
        return false;
    CElement* last = row_->Last();
    if (!last || (last->type_ != ElemId::FREE && last->type_ != ElemId::NOP))
        return false;
    if (this != last) {
        const int from = GetColumn();
        const int to = row_->IndexOf(last);
        // The check includes this cell but not the last one. In a row of 5 cells, starting at
        // column 1, columns 1 to 3 must be FREE or HLINE and are filled; column 4 keeps its type.
        for (int j = from; j < to; ++j) {
            const int t = row_->GetAt(j)->type_;
            if (t != ElemId::FREE && t != ElemId::HLINE)
                return false;
        }
        if (fill)
            for (int j = from; j < to; ++j)
                row_->GetAt(j)->BecomeCell(ElemId::HLINE);
    } else if (fill) {
        BecomeCell(ElemId::HLINE);
    }
    return true;
}

void CElement::CollectOperandTexts(wxArrayString& texts) const
{
    for (const CElementParam* p : params_) {
        if (p->IsMarkedInvalid() || p->IsConstant() || p->GetText().empty())
            continue;
        // The comparison is case-sensitive, so texts differing only in case are both collected,
        // whereas AddCrossRefEntries treats them as equal.
        if (texts.Index(p->GetText(), true) == wxNOT_FOUND)
            texts.Add(p->GetText());
    }
}

void CElement::AddCrossRefEntries(std::vector<CCrossRefEntry>& list, const wxString& name, CProgramBlock* block,
                                  int row, int column)
{
    // An element that uses the name in two operands yields two entries, told apart by
    // operandIndex.
    for (int i = 0; i < GetParamCount(); ++i) {
        if (params_[i]->GetText().CmpNoCase(name) != 0)
            continue;
        CCrossRefEntry e;
        e.text = params_[i]->GetText();
        e.block = block;
        e.row = row;
        e.column = column;
        e.rung = rung_;
        e.element = this;
        e.operandIndex = i;
        list.push_back(e);
    }
}

void CElement::RegisterCrossRefs(ICrossRefSink& table, int row, int column, CProgramBlock* block)
{
    for (const CElementParam* p : params_) {
        if (p->IsConstant())
            continue;
        CCrossRefEntry e;
        e.text = p->GetText();
        e.block = block;
        e.row = row;
        e.column = column;
        e.rung = rung_;
        e.element = this;
        table.AddEntry(e);
    }
}
