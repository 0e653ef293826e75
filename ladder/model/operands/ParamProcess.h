// The parser of operand texts (I0.0, VW100, 16#FF, -5, 1.5 ..): turns a text
// into an operand type, an address or value, and a normalised text.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Parses `text` for an operand slot of data type `dataType` (0..7). Returns the
// operand type 0..48 of an address, 51 (CONST32) for an integer constant, 52
// (CONSTREAL) for a number that is not an integer, or -1 when the text is no
// operand. `value` gets byte x 8 + bit for the bit types 0..6, the number after
// the prefix for the other addresses, the integer value for constants; `number`
// the value of a constant as a double. On success `text` becomes the normalised
// form (a plain number only for data types 0..6); on failure it is left as it was.
int ParamProcess(wxString& text, double& number, uint32_t& value, int dataType);

// The text of a real operand value: "%g", with ".0" added when it holds no point
// (before the exponent: 1.0e+10).
wxString FormatFloatOperand(float value);

// True when `text` is an address of any form that the model has, inside the
// model's area; on true the text is normalised and value and type are set.
bool Operand_CheckAddress(wxString& text, int model, uint32_t& value, int& type);
