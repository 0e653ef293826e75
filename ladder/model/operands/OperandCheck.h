// The operand check: is an operand text valid in an operand slot of a kind on a
// controller model? Every operand text set in the program passes through it.
#pragma once

#include <cstdint>

#include <wx/string.h>

constexpr int Operand_CheckOk() { return 0; }
constexpr int Operand_CheckFailed = 10;

// Checks `text` against operand kind `kind` (0..29) on `model`. Returns 0 when
// valid: the text is then normalised, `type` gets the operand type (0..52) and
// `value` the address, the integer constant or the bits of a real constant.
// Returns 10 for anything invalid and changes nothing.
int Operand_Check(wxString& text, int model, int kind, uint32_t& value, int& type);
int Operand_Check2(wxString& text, int model, int kind, uint32_t& value, int& type);
