// Re-indenting JSON text: parse it and write it again with the JSON writer (indent 0,
// step 3). Used by the previews of packages, tags and broker settings.
#pragma once

#include <string>
#include <wx/string.h>

// Empties `out`; parses `json` and, when it parses, writes it into `out` with `style`.
bool JsonText_Reformat(const wxString& json, wxString& out, int style);
// Parses a CP936 JSON text; when it parses, the shared text becomes its styled
// rewriting. False, with the shared text unchanged, otherwise.
bool JsonText_ReformatShared(const std::string& json);
// The shared text as CP936 text (empty when none or when it has no CP936 form).
std::string JsonText_GetShared();
