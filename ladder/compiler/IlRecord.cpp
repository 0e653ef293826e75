/*
 * Turns ladder elements into instruction-list text and into records for the target. The text
 * functions only build strings, while the two emit functions overwrite the compiler's single
 * shared record and pass it on through CallRecord. Each emit fills the head first, then the
 * operands, and the target must take what it needs during that call, since the next instruction
 * reuses the same fields.
 */
#include "ladder/compiler/IlRecord.h"

#include <wx/translation.h>

#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/codes/IlTables.h"

namespace {

// The string compares have no row in the name tables; their lines read so.
const char* StringCompareName(int form, int elemId)
{
    // Everything but CMP_S_EQ reads as "<>", so the caller must first make sure that the id is one
    // of the two string compares.
    const bool eq = elemId == ElemId::CMP_S_EQ;
    switch (form) {
    case IlForm::Ld: return eq ? "LDS=" : "LDS<>";
    case IlForm::And: return eq ? "ANDS=" : "ANDS<>";
    case IlForm::Or: return eq ? "ORS=" : "ORS<>";
    default: return "";
    }
}

} // namespace

const char* IlName_ByForm(int form, int elemId)
{
    switch (form) {
    case IlForm::Ld: return IlName_LdForm(elemId);
    case IlForm::And: return IlName_AndForm(elemId);
    case IlForm::Or: return IlName_OrForm(elemId);
    default: return "";
    }
}

wxString IlText_Operands(const CElement* element)
{
    wxString text;
    if (!element)
        return text;
    for (int i = 0; i < element->GetParamCount(); ++i) {
        if (i)
            text << ", ";
        text << element->GetParam(i)->GetText();
    }
    text.Trim(true);
    return text;
}

wxString IlText_ElementLine(int form, int elemId, const wxString& operands)
{
    const auto id = static_cast<uint32_t>(elemId);
    wxString mnemonic;
    if (ElemType_IsContact(id)) {
        const bool stringCompare = elemId == ElemId::CMP_S_EQ || elemId == ElemId::CMP_S_NE;
        mnemonic = stringCompare ? StringCompareName(form, elemId) : IlName_ByForm(form, elemId);
    } else if (ElemType_IsCoil(id) || ElemType_IsBox(id)) {
        mnemonic = ElemType_NameOf(elemId);
    } else {
        return wxGetTranslation("Err,Unkow");
    }
    // The field pads but does not cut: "LDS=" is followed by 6 blanks before the operands, while a
    // mnemonic of 10 or more characters runs directly into them.
    wxString line = wxString::Format("%-10s%s", mnemonic, operands);
    if (ElemType_IsBitContact(id))
        line.Trim(true);
    return line;
}

wxString IlText_ElementLine(int form, const CElement* element)
{
    return element ? IlText_ElementLine(form, element->GetType(), IlText_Operands(element))
                   : wxGetTranslation("Err,Unkow");
}

wxString IlText_StackLine(int elemId)
{
    wxString line = ElemType_NameOf(elemId);
    return line.Trim(true);
}

namespace {

void FillHead(LDCopileUtilites& c, int kind, int elemId)
{
    // Layer and SCR state are read at this moment, so a push or pop belonging to the instruction
    // shows in the record only if it was done before the emit.
    IlInsRec& rec = c.Record();
    rec.modelIndex = c.modelIndex;
    rec.kind = kind;
    rec.elemId = elemId;
    rec.mcsLayer = c.MCS_Layer();
    rec.scrState = c.SCR_State();
}

} // namespace

int IlRec_EmitElement(LDCopileUtilites& c, int kind, int elemId, const CElement* element)
{
    if (!c.genOn)
        return Compile_Ok;
    FillHead(c, kind, elemId);
    IlInsRec& rec = c.Record();
    const int count = element ? element->GetParamCount() : 0;
    rec.opCount = static_cast<uint32_t>(count);
    // The arrays are not cleared between instructions; entries past this element's operands still
    // hold older values.
    for (int i = 0; i < count && i < IlInsRec_MaxOperands; ++i) {
        const CElementParam* p = element->GetParam(i);
        rec.opDataType[i] = static_cast<uint32_t>(p->GetDataType());
        rec.opType[i] = static_cast<uint32_t>(p->GetArea());
        rec.opValue[i] = p->GetValue();
    }
    if (!c.CallRecord()) {
        // The record still describes the refused element here, which is how the message can print
        // its name.
        c.CompileErrorGen(CompileMsgId::TargetRefused);
        return Compile_Failed;
    }
    return Compile_Ok;
}

void IlRec_EmitStack(LDCopileUtilites& c, int kind, int elemId)
{
    if (!c.genOn)
        return;
    FillHead(c, kind, elemId);
    // Leftover operands of the previous element stay in the arrays; a count of 0 keeps them from
    // belonging to this instruction.
    c.Record().opCount = 0;
    c.CallRecord();
}
