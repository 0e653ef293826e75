/*
 * Decides whether an element's own condition holds, reading its operands from a memory image and
 * choosing the rule by element type. The result goes to operandOn, and the edge types also carry
 * lastState from one call to the next. They read leftPowered, so it must be up to date before
 * Evaluate runs, and a second call in the same pass would wipe out the edge.
 */
#include "ladder/model/rungs/ElementState.h"

#include <cstring>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/PlcMemImage.h"

namespace {

// The memory bit of operand `index`; an operand that is missing or does not
// parse names no bit and reads as off.
bool OperandBit(const CElement& e, int index, const IPlcMemImage* image)
{
    const CElementParam* p = e.GetParam(index);
    if (!image || !p || p->IsMarkedInvalid())
        return false;
    return image->GetBit(p->GetArea(), p->GetValue()) != 0;
}

uint32_t OperandValue(const CElement& e, int index, const IPlcMemImage* image)
{
    const CElementParam* p = e.GetParam(index);
    // With no usable operand both sides of a comparison read 0, so =, >= and <= hold while the
    // other three do not.
    if (!image || !p || p->IsMarkedInvalid())
        return 0;
    return image->GetValue(*p);
}

// The six relations in the order of each comparison group: =, <>, >=, <=, >, <.
// A comparison with a NaN is only "not equal", which the float operators give.
template <typename T>
bool Compare(int relation, T a, T b)
{
    switch (relation) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    default: return a < b;
    }
}

float AsFloat(uint32_t bits)
{
    float f;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

constexpr int RealFirst = 47; // "|=R|" .. "|<R|"

} // namespace

void CElementState::Evaluate()
{
    Evaluate(CurrentMemImage());
}

void CElementState::Evaluate(const IPlcMemImage* image)
{
    if (!element)
        return;
    const CElement& e = *element;
    const int type = e.GetType();
    if (type == ElemId::LSCR) {
        operandOn = OperandBit(e, 0, image);
    } else if (type == ElemId::HLINE || type == ElemId::NOT || type == ElemId::CMP_S_EQ ||
               type == ElemId::CMP_S_NE) {
        operandOn = true;
    } else if (type >= RealFirst && type < RealFirst + 6) {
        operandOn = Compare(type - RealFirst, AsFloat(OperandValue(e, 0, image)), AsFloat(OperandValue(e, 1, image)));
    } else if (type >= ElemId::CMP_FIRST && type < RealFirst) {
        // Each group holds six relations in the same order, so the remainder picks one: CMP_FIRST
        // + 8 gives 2, which is >=. Values compare as signed, so 0xFFFFFFFF counts as -1.
        operandOn = Compare((type - ElemId::CMP_FIRST) % 6, static_cast<int32_t>(OperandValue(e, 0, image)),
                            static_cast<int32_t>(OperandValue(e, 1, image)));
    } else if (type == ElemId::EDGE_P) {
        // On for the one call in which power arrives: leftPowered off, on, on, off gives off, on,
        // off, off. lastState must be updated after it is used.
        operandOn = leftPowered && !lastState;
        lastState = leftPowered;
    } else if (type == ElemId::EDGE_N) {
        operandOn = lastState && !leftPowered;
        lastState = leftPowered;
    } else if (type == ElemId::CONTACT_DP || type == ElemId::CONTACT_DF) {
        // Saved before the new bit is read, so the two fields hold the previous and the present
        // level of the operand.
        lastState = operandOn;
        operandOn = OperandBit(e, 0, image);
    } else if (type >= ElemId::CONTACT && type <= ElemId::CONTACT_NI) {
        operandOn = OperandBit(e, 0, image);
    } else if (ElemType_IsCoil(static_cast<uint32_t>(type))) {
        operandOn = type == ElemId::MCS || e.GetParamCount() == 0 || OperandBit(e, 0, image);
    }
}
