// Rows of a report list under a point, and where its popup opens.
#pragma once

#include <wx/gdicmn.h>

class wxContextMenuEvent;
class wxListCtrl;

// The row under a point of the list's client area, -1 when none.
long ListRows_At(wxListCtrl& list, const wxPoint& point);
// The client point of a context menu event: the mouse position, or the centre
// of the list when the menu was asked for from the keyboard.
wxPoint ListRows_MenuPoint(wxListCtrl& list, const wxContextMenuEvent& event);
