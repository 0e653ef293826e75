// Per-instruction source files: a C section library (such as a family's
// "plcCore.c") split into one file per instruction routine, "PLC_<name>.c",
// from the section between "////@Begin PLC_<name>" and "////@End PLC_<name>".
#pragma once

#include <cstddef>

#include <wx/string.h>

// The largest library read: one byte below 256 KB.
constexpr size_t InstFiles_MaxLibraryBytes = 262143;

// Reads the library (CP936 text) and writes every instruction's section into
// `folder` (the current folder when empty) as a UTF-8 file. Every instruction
// without a section gives its name as one output line, a file that cannot be
// written a line with the reason; then "c_make_inst N" with N the files that
// could not be written. False, with one line saying why and nothing written,
// when the library cannot be read, is 262,144 bytes or more, or is not CP936.
bool c_make_inst_Split(const wxString& library, const wxString& folder);
