// The open ladder project's link to the tool: the path of its active I/O
// configuration file, kept as CP936 text in the project header.
#pragma once

#include <wx/string.h>

class CLadderDoc;

// The stored path ("" when none, or when its bytes are not CP936 text).
wxString IOConfigProject_ActivePath(const CLadderDoc& project);

// Stores `path` as the active configuration and marks the project modified.
// A path without a CP936 form or longer than the field's 226 bytes would be
// stored cut and later name another file: it is refused with a message and the
// project keeps its old text.
bool IOConfigProject_SetActive(CLadderDoc& project, const wxString& path);
