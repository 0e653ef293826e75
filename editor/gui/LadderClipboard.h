// The two ladder formats on the system clipboard, as named formats: one
// element and whole rungs. What is read is only handed on when it is not
// larger than any ladder data can be; its contents are checked by the reader.
#pragma once

#include <string>

#include <wx/dataobj.h>

// "KavelStudio.Format32" (one element) and "KavelStudio.Format33" (rungs).
wxDataFormat LadderClipboard_Format(int format);
// Names of the two formats, as other programs see them.
wxString LadderClipboard_FormatName(int format);

// Puts the bytes under one format; false when the clipboard cannot be opened.
bool LadderClipboard_Put(int format, const std::string& data);
// The offered ladder format (element first, then rungs) with its bytes; 0 when
// neither is offered or the data is too large, -1 when the clipboard cannot
// be opened.
int LadderClipboard_Get(std::string& data);
// Whether one of the two formats is offered, as last heard
// (Clipboard_OffersLastHeard): for update handlers.
bool LadderClipboard_Offered();

// Largest clipboard blob taken for the element and the rung format.
constexpr size_t LadderClipboard_MaxElementBytes = 64 * 1024;
constexpr size_t LadderClipboard_MaxRungBytes = 64 * 1024 * 1024;
