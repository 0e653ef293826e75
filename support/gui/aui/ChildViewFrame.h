// The base of the program's child views in the main frame's tabbed client
// area. A tabbed child frame is a frame class made as a child window: the
// frame-only handling the toolkit does when its window is realized (window
// decorations, icons, the resize grip) does not apply to it, and under GTK it
// would cast the child's widget to a top-level window. This base leaves that
// handling out; it makes the window in its own constructor so that the
// realization, which may come at once, already reaches the override.
#pragma once

#include <wx/aui/tabmdi.h>

class ChildViewFrame : public wxAuiMDIChildFrame
{
public:
    ChildViewFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif
};
