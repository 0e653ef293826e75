// The tree book of the system block frame: the library's tree book with the
// width of its tree given at creation (0 hides the tree).
#pragma once

#include <wx/treebook.h>

class CSysBlockTreebook : public wxTreebook
{
public:
    CSysBlockTreebook() = default;

    bool CreateSysBlockTree(wxWindow* parent, wxWindowID id, long style, int treeWidth);
    // The area beside the tree where the selected page is shown.
    wxSize PageArea() const { return GetPageRect().GetSize(); }
};
