// How the expression test dialog reads a typed value as one of the value types.
#pragma once

#include <wx/string.h>

// `text` read as value type `type` (0 "uint_8" .. 6 "float"): integers are prefix
// readings ("3.9" reads 3, "12abc" 12, "" and "abc" 0) saturated to 32 bits
// (unsigned for "uint_32", where a leading '-' gives 0), then clamped to the type;
// "float" is a prefix reading of a double. Any other type gives 0.
double ParserTest_ConvertValue(const wxString& text, int type);
