// Emission of a rung's LD object tree: which instruction each object gives in
// which form (LD, AND, OR), where blocks close with ANDB or ORB, where output
// branches push, read and pop the result, and the placement and nesting checks
// of the special instructions. Every instruction is one line of the rung's
// instruction list and one record handed to the target.
#pragma once

#include <wx/arrstr.h>

class CLDObject;
class CLDRung;
class LDCopileUtilites;

// Forms an object is asked to emit in: 0 the first object of a rung, 1 LD,
// 2 AND, 3 OR.
namespace LDForm {
enum : int { First = 0, Ld = 1, And = 2, Or = 3 };
}

// Emits one object of the tree; 0, or Compile_Failed after the message was
// reported. Jumps and labels go into the compiler's label table.
int LD_Emit(const CLDObject& object, int form, LDCopileUtilites& compiler);

// Points the compiler's step counter and line list at the given ones, empties
// the lines and emits the rung from its root.
int CLDRung_Compile(const CLDRung& rung, int& stepCounter, wxArrayString& lines, LDCopileUtilites& compiler);
