// Cutting named sections out of the template libraries of the generated
// controller cores, and the rows of the byte arrays they carry.
//
// A C library marks a section with the lines "////@Begin NAME" and
// "////@End NAME", an assembly library with ";;;;@Begin NAME@" and
// ";;;;@End NAME@". A C marker counts only as a whole name (followed by CR, LF
// or the end of the text), and the end marker is looked for after the begin
// marker, so "PLC_LDN" never answers for "PLC_LD".
#pragma once

#include <cstddef>

#include <wx/string.h>

// The body of section `name` of a C library: from the line after the begin
// marker up to the end marker (its last line end and any blanks before the end
// marker included). False and empty text when either marker is missing.
bool c_plc_GetSection(wxString& out, const wxString& name, const wxString& templ);
// The same for an assembly library; the body gets a CR LF appended.
bool c_plc_GetAsmSection(wxString& out, const wxString& name, const wxString& templ);
// Appends one initialiser row: two blanks, "0xHHU," per byte, CR LF.
void c_plc_AppendByteRow(wxString& text, const unsigned char* bytes, size_t count);
