// One use of an operand text in the program, as the cross reference and the
// find dialog collect them.
#pragma once

#include <wx/string.h>

class CElement;
class CProgramBlock;
class CRung;

struct CCrossRefEntry {
    wxString text;                  // the operand text
    CProgramBlock* block = nullptr; // the program block
    int row = -1;                   // row of the element in its rung
    int column = -1;                // column of the element in its row
    CRung* rung = nullptr;
    CElement* element = nullptr;
    int operandIndex = -1;          // index of the operand in its element (-1 not recorded)
};

// Where elements register their operand uses (the cross-reference table).
class ICrossRefSink
{
public:
    virtual ~ICrossRefSink() = default;
    virtual void AddEntry(const CCrossRefEntry& entry) = 0;
};
