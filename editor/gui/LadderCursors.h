// The canvas's own cursors (32 x 32, hot spot 10, 7) and the popup's small
// edit icons, drawn at run time.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>

class wxWindow;

// "CURSOR_Drag", "CURSOR_DragNot", "CURSOR_Line", "CURSOR_LineDel"; the
// standard arrow for another name.
wxCursor LadderCursor_Load(const wxString& name);

// "cut", "copy", "paste": 16 x 15 pictures scaled to 16 x 16 for the window.
wxBitmap LadderIcon_Edit(const wxString& name, const wxWindow* window);
