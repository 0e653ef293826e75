// The RAM-map text of a model module for the controller-core developers: area
// bases and sizes, enabled operand types, the RAM offset block as a C
// initialiser, enabled instructions and routine addresses.
#pragma once

#include <wx/string.h>

struct Str_PlcModule;

// The dump text of a model (CR LF line ends).
wxString plc_module_DumpText(const Str_PlcModule& m);
// The dump file name of a model: its name made one path component (separators
// and drive colons become '_'), followed by "_xRam.txt".
wxString plc_module_DumpFileName(const Str_PlcModule& m);
// Writes the dump of one model into `folder` as UTF-8. False when it cannot be written.
bool plc_module_DumpRamMap(const Str_PlcModule& m, const wxString& folder);
// Writes the dump of every loaded model, in id order, into `folder`. Returns the
// number of files written; a file that cannot be written is skipped.
int plc_module_forEach(const wxString& folder);
