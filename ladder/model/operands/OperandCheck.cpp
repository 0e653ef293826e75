#include "ladder/model/operands/OperandCheck.h"

#include <cmath>
#include <cstring>

#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/ParamProcess.h"
#include "ladder/model/catalogue/PlcModelLimits.h"

namespace {

// An address of `type` that the kind allows, the model has and that lies in the
// model's area. Values above the signed 32-bit range are no address of any area.
bool AddressFits(const int8_t* list, int model, int type, uint32_t value)
{
    const IPlcModelLimits& limits = PlcModelLimits();
    return OperandKind_HasType(list, type) && limits.TypeEnabled(model, type) && value <= 0x7FFFFFFFu &&
           limits.AddrInRange(model, type, value);
}

// A real constant from a plain number: finite in single precision.
bool MakeReal(double number, wxString& text, uint32_t& bits)
{
    if (!std::isfinite(number) || std::fabs(number) > 3.4028234663852886e38)
        return false;
    const float f = static_cast<float>(number);
    std::memcpy(&bits, &f, sizeof bits);
    text = FormatFloatOperand(f);
    return true;
}

// The range of a data type for a number typed in decimal.
bool DecimalInRange(double number, int dataType)
{
    switch (dataType) {
    case DataType::U8:
        return number >= 0 && number <= 255;
    case DataType::I8:
        return number >= -128 && number <= 127;
    case DataType::U16:
        return number >= 0 && number <= 65535;
    case DataType::I16:
        return number >= -32768 && number <= 32767;
    case DataType::U32:
        return number >= 0 && number <= 4294967295.0;
    case DataType::I32:
        return number >= -2147483648.0 && number <= 2147483647.0;
    default:
        return false;
    }
}

} // namespace

int Operand_Check(wxString& text, int model, int kind, uint32_t& value, int& type)
{
    using namespace OperandType;
    const int dataType = OperandKind_DataType(kind);
    const int8_t* list = OperandKind_Types(kind);
    if (dataType < 0 || !list)
        return Operand_CheckFailed;

    wxString normal = text;
    double number = 0;
    uint32_t v = 0;
    const int parsed = ParamProcess(normal, number, v, dataType);
    if (parsed < 0)
        return Operand_CheckFailed;
    const bool based = text.Find('#') != wxNOT_FOUND;

    if (parsed < CONST8) {
        int accepted = -1;
        if (AddressFits(list, model, parsed, v))
            accepted = parsed;
        // A timer or counter where a word is expected means its current value.
        else if (parsed == T && AddressFits(list, model, Tcur, v))
            accepted = Tcur;
        else if (parsed == C && AddressFits(list, model, Ccur, v))
            accepted = Ccur;
        if (accepted < 0)
            return Operand_CheckFailed;
        text = normal;
        value = v;
        type = accepted;
        return Operand_CheckOk();
    }

    if (parsed == CONSTREAL || (parsed == CONST32 && dataType == DataType::Real)) {
        uint32_t bits = 0;
        if (dataType != DataType::Real || !OperandKind_HasType(list, CONSTREAL) || based ||
            !MakeReal(number, normal, bits))
            return Operand_CheckFailed;
        text = normal;
        value = bits;
        type = CONSTREAL;
        return Operand_CheckOk();
    }

    if (parsed != CONST32)
        return Operand_CheckFailed;

    int width = CONST32;
    switch (dataType) {
    case DataType::U8:
        if (v > 255)
            return Operand_CheckFailed;
        width = CONST8;
        break;
    case DataType::I8:
        if (v + 128u > 255u)
            return Operand_CheckFailed;
        width = CONST8;
        break;
    case DataType::U16:
        if (v > 65535)
            return Operand_CheckFailed;
        width = CONST16;
        break;
    case DataType::I16:
        if (v + 32768u > 65535u)
            return Operand_CheckFailed;
        width = CONST16;
        break;
    case DataType::U32:
    case DataType::I32:
        if (!DecimalInRange(number, dataType))
            return Operand_CheckFailed;
        break;
    default:
        return Operand_CheckFailed;
    }
    // A decimal text is taken at its value: 4294967291 is no -5 in a 16-bit slot.
    if (!based && !DecimalInRange(number, dataType))
        return Operand_CheckFailed;

    // The narrowest constant type of the kind that holds the width.
    int constType;
    if (OperandKind_HasType(list, CONST32)) {
        constType = CONST32;
    } else if (OperandKind_HasType(list, CONST16)) {
        if (width == CONST32)
            return Operand_CheckFailed;
        constType = CONST16;
    } else if (OperandKind_HasType(list, CONST8)) {
        if (width != CONST8)
            return Operand_CheckFailed;
        constType = CONST8;
    } else {
        return Operand_CheckFailed;
    }

    text = normal;
    value = v;
    type = constType;
    return Operand_CheckOk();
}

int Operand_Check2(wxString& text, int model, int kind, uint32_t& value, int& type)
{
    return Operand_Check(text, model, kind, value, type);
}
