// The per-instruction source files as the user asks for them (the "c_inst"
// button of the RAM-resource dialog): the library file and the target folder
// chosen with the standard dialogs, then the split. The last file and folder
// are kept for the program run: the file dialog opens in the folder of the
// last file, a cancelled folder dialog keeps the last folder.
#pragma once

#include <wx/string.h>

class wxWindow;

void c_make_inst(wxWindow* parent = nullptr);

// The choices kept so far ("" before the first), and forgetting them (tests).
wxString c_make_inst_LastLibrary();
wxString c_make_inst_LastFolder();
void c_make_inst_Forget();
