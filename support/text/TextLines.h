// The lines of a text, whatever their ends.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The lines of `text`: "\r\n", "\r" and "\n" each end one. A last line without
// an end is kept when it is not empty; empty lines between ends are kept.
wxArrayString TextLines_Split(const wxString& text);
