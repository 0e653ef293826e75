// A read-mostly text control for reports and logs. Its popup menu offers "Copy" (the
// selection, or the whole line at the insertion point when nothing is selected) and
// "Clear all".
#pragma once

#include <wx/textctrl.h>

class wxTextCtrl_MyMenu : public wxTextCtrl
{
public:
    enum { ID_CLEAR_ALL = 7889 };

    wxTextCtrl_MyMenu(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = wxASCII_STR(wxTextCtrlNameStr))
        : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, name)
    {
    }

    // Where the popup opens for a context-menu event at `screenPos` (client coordinates):
    // the centre of the control for the default position (the context-menu key).
    wxPoint PopupPosition(const wxPoint& screenPos) const;
    // The text Copy places: the selection, else the line at the insertion point.
    // False when the insertion point has no line (nothing is copied then).
    bool CopyText(wxString& text) const;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
