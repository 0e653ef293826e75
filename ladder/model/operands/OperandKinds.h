// Operand kinds: what one operand slot of an instruction accepts, a data type and
// an ordered list of allowed operand types (the first gives a new operand's text).
#pragma once

#include <cstdint>

#include <wx/string.h>

namespace OperandKind {
enum : int {
    TAB_BOOLINPUT = 0,
    TAB_BOOLOUTPUT,
    TAB_BOOLPLUS,
    TAB_BYTEINPUT,
    TAB_BYTEOUTPUT,
    TAB_INTINPUT,
    TAB_INTOUTPUT,
    TAB_WORDINPUT,
    TAB_WORDOUTPUT,
    TAB_DINTINPUT,
    TAB_DINTOUTPUT,
    TAB_DWORDINPUT,
    TAB_DWORDOUTPUT,
    TAB_REALINPUT,
    TAB_REALOUTPUT,
    TAB_STRING_CMP,
    TAB_STATE_CONTROL,
    TAB_U8_CONST,
    TAB_INTOUTPUT1,
    TAB_BYTEOUTPUT1,
    TAB_CNTINDEX,
    TAB_TIMINDEX,
    TAB_VBONLY,
    TAB_IBIMMD,
    TAB_QBIMMD,
    TAB_QPLUS,
    TAB_U16_CONST,
    TAB_U32_CONST,
    TAB_Status,
    TAB_STRING_TO_INDEX,
};
} // namespace OperandKind

constexpr int OperandKind_Count = 30;

// Data type codes of the kinds: they select the range check of constants and
// the signedness of constant texts.
namespace DataType {
enum : int { Bit = 0, U8 = 1, I8 = 2, U16 = 3, I16 = 4, U32 = 5, I32 = 6, Real = 7 };
}
constexpr int DataType_Count = 8;

// "TAB_BOOLINPUT" ..; "" outside 0..29.
const char* OperandKind_Name(int kind);
// Data type code of a kind; -1 outside 0..29.
int OperandKind_DataType(int kind);
// Allowed operand types of a kind in their order, ended by 53; null outside 0..29.
const int8_t* OperandKind_Types(int kind);
// True when the list holds the type (a null list holds nothing).
bool OperandKind_HasType(const int8_t* list, int type);
// True when slot is an index into the list.
bool OperandKind_HasSlot(const int8_t* list, int slot);
// Default text of an operand of `kind` taking the list's entry `slot`: "0" for a
// constant, else the area name followed by "0.0" (bit kinds) or "0". False, with
// "?????" ("?.??" for bit kinds), when the kind or slot does not exist.
bool OperandKind_Placeholder(wxString& text, int kind, int slot, int& type);

// Value-range hint of a data type: two lines joined by a line feed; "" outside 0..7.
wxString DataType_RangeText(int dataType);
