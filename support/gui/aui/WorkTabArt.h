// The tab painter of the work-tab notebooks: the simple tab art with
// trapezoid tabs hanging from the top of the tab area and centred captions,
// each in a colour that reads on its tab.
#pragma once

#include <wx/aui/tabart.h>

class wxAuiMyWorkTabArt : public wxAuiSimpleTabArt
{
public:
    wxAuiMyWorkTabArt();
    ~wxAuiMyWorkTabArt() override;

    wxAuiTabArt* Clone() override;

    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect,
                 int* xExtent) override;

    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                      bool active, int closeButtonState, int* xExtent) override;
};
