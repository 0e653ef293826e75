// The text and JSON preview dialog: a JSON text indented or compact, with the
// tags it came from and the device parser's verdict.
#pragma once

#include "support/gui/DialogBase.h"

class wxRadioBox;
class wxTextCtrl;

class dlgtxtview : public DialogBase
{
public:
    enum { ID_VIEW = 10001, ID_COPY = 10002, ID_FORMAT = 10003 };

    dlgtxtview(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    void SetText(const wxString& text);
    void UpdateView();

    wxString m_Tags;
    wxTextCtrl* m_View = nullptr;
    wxRadioBox* m_Format = nullptr;

private:
    // Builds the controls (DlgTxtViewControls.cpp).
    void CreateControls();
    void OnFormat(wxCommandEvent& event);
    void OnUpdateFormat(wxUpdateUIEvent& event);

    wxString m_Text;
    wxString m_Formatted;
};
