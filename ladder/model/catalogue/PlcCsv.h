// The text tables of a model module: 8-bit (CP936) text, one entry a line, each
// line comma-separated fields with optional double quotes.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

// Decodes `text` (CP936, NUL-terminated), turns every line end (CR LF, LF or CR)
// into one break and calls `onLine` for every line without its line end; the rest
// after the last break only when it is not empty. Returns 0, or -1 when the text
// is null or not valid CP936 (then no line is handed on).
int plc_CsvForEachLine(const char* text, const std::function<void(const wxString&)>& onLine);

// Splits one line into its fields. Fields are separated by ','; a field may be
// enclosed in double quotes, inside which "" stands for one quote and ',' is part
// of the field. Blanks stay part of a field. An empty line and a ',' at the end
// give no field; a quoted field still open at the end is dropped (the fields
// before it remain); a quote inside an unquoted field, or a closing quote followed
// by anything but ',' or the end, gives no field at all for the whole line.
std::vector<wxString> plc_CsvSplitLine(const wxString& line);
