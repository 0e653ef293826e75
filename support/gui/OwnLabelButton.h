// Buttons and message boxes that show the program's own labels. GTK draws a
// button whose label equals the library's stock label (wxID_APPLY with "应用(&A)")
// and a message box's buttons with its own stock texts, in the toolkit's
// language; these take their texts from the program's catalogue instead.
#pragma once

#include <wx/button.h>
#include <wx/string.h>

class wxWindow;

// The program's own text for `key` (English, the catalogue key) from its
// catalogue "lang": the library's catalogue, loaded after it, has the stock
// labels too, and wins the plain lookup.
wxString OwnText(const char* key);

// A button of a stock id with the label `key` looked up by OwnText. It is made
// under a plain id and takes its stock id after, so GTK keeps the label.
class OwnLabelButton : public wxButton
{
public:
    OwnLabelButton(wxWindow* parent, wxWindowID id, const char* key, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);
    void SetLabel(const wxString& label) override;
};

// wxMessageBox with the program's own "OK", "&Yes", "&No" and "Cancel":
// answers wxOK, wxYES, wxNO or wxCANCEL.
int OwnLabelMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
