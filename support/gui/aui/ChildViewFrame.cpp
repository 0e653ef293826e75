/*
 * Makes the child window inside the constructor body, where virtual calls already reach this
 * class, and under GTK routes the realize step directly to wxWindow's version.
 */
#include "support/gui/aui/ChildViewFrame.h"

ChildViewFrame::ChildViewFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, title, pos, size, style, name);
}

#ifdef __WXGTK__
void ChildViewFrame::GTKHandleRealized()
{
    // The window's own handling, without the top-level window's.
    wxWindow::GTKHandleRealized();
}
#endif
