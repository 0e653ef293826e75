// Instruction-list text lines and the hand-over of instruction records to the
// target: every emitted instruction is one line and one record.
#pragma once

#include <wx/string.h>

class CElement;
class LDCopileUtilites;

// Forms in which an element is emitted.
namespace IlForm {
enum : int {
    Ld = 1,  // starts a logic block
    And = 2, // in series with the current result
    Or = 3,  // in parallel with the current result
};
}

// The mnemonic of a contact in a form (1 LD, 2 AND, 3 OR); "" for any other form
// and for ids without one.
const char* IlName_ByForm(int form, int elemId);

// The operand texts of an element joined by ", ", trailing blanks removed.
wxString IlText_Operands(const CElement* element);

// The text line of an element instruction: its mnemonic in a field of 10
// characters and the operands; bit contacts are trimmed, other lines stay
// padded; an id of no instruction class gives the "Err,Unkow" text.
wxString IlText_ElementLine(int form, int elemId, const wxString& operands);
wxString IlText_ElementLine(int form, const CElement* element);

// The text line of a stack instruction ("ANDB", "ORB", "MPS", "MPR", "MPP").
wxString IlText_StackLine(int elemId);

// Fills the compiler's record for one element instruction and hands it to the
// target; 0, or 99999 after message 70 when the target refuses it. Nothing
// happens (0) while generation is off.
int IlRec_EmitElement(LDCopileUtilites& compiler, int kind, int elemId, const CElement* element);

// The same for a stack instruction (kinds 4 to 8); the target's answer is not used.
void IlRec_EmitStack(LDCopileUtilites& compiler, int kind, int elemId);
