/*
 * Turns an operand's text into an area, a value and an invalid mark by checking it against the
 * current controller model. Construction and copying both end in Parse, while SetText leaves the
 * old result standing until Parse is called. A CALL operand also depends on the project's
 * subroutines, so IsInvalid tests it afresh on each call.
 */
#include "ladder/model/rungs/ElementParam.h"

#include "ladder/model/rungs/Element.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"

CElementParam::CElementParam(int kind, CElement* owner)
    : kind_(kind), dataType_(OperandKind_DataType(kind)), owner_(owner)
{
    int type = OperandType::None;
    OperandKind_Placeholder(text_, kind, 0, type);
    Parse();
}

CElementParam::CElementParam(const CElementParam& other, CElement* owner)
{
    CopyConstruct(other, owner);
}

void CElementParam::CopyConstruct(const CElementParam& other, CElement* owner)
{
    value_ = other.value_;
    invalid_ = other.invalid_;
    area_ = other.area_;
    text_ = other.text_;
    kind_ = other.kind_;
    dataType_ = OperandKind_DataType(kind_);
    // The old rectangle belongs to the place of the source operand, and HitTestParam would find
    // the copy there.
    textRect_ = ModelRect();
    owner_ = owner;
    // Must come after owner_ is set, since Parse asks the owner whether this is a CALL operand.
    Parse();
}

bool CElementParam::IsCallOperand() const
{
    return owner_ && owner_->GetType() == ElemId::CALL;
}

bool CElementParam::Parse()
{
    const ILadderContext& project = LadderContext();
    uint32_t value = 0;
    // Checked on a local copy, so a failed check leaves area_ as it was.
    int area = area_;
    if (Operand_Check(text_, project.CurPlcType(), kind_, value, area) == Operand_CheckOk()) {
        invalid_ = false;
        value_ = value;
        area_ = area;
        // A missing subroutine sets the mark but keeps the value, so IsInvalid can clear it once
        // the subroutine exists.
        if (IsCallOperand())
            invalid_ = !project.HasSubroutine(value_);
    } else {
        invalid_ = true;
        value_ = 0xFFFFFFFFu;
    }
    return invalid_;
}

bool CElementParam::IsInvalid()
{
    // An unparsable CALL text has value -1, which names no subroutine.
    if (IsCallOperand())
        invalid_ = value_ == 0xFFFFFFFFu || !LadderContext().HasSubroutine(value_);
    return invalid_;
}

bool CElementParam::IsConstant() const
{
    return OperandType_IsConst(area_);
}

wxString CElementParam::GetLocalName() const
{
    return OperandType_IsLocal(area_) ? text_ : wxString();
}

wxString CElementParam::GetRangeText() const
{
    return DataType_RangeText(dataType_);
}
