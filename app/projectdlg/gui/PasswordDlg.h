// The project password dialog: the password twice, each entry marked with a
// tick or a cross, or once in clear text with "Show Password". Only a confirmed
// entry closes it with OK. The password is a view lock: the project file itself
// is not encrypted.
#pragma once

#include "support/gui/DialogBase.h"

class PasswordTextCtrl;
class wxBoxSizer;
class wxCheckBox;
class wxFlexGridSizer;
class wxStaticBitmap;
class wxStaticText;

class CPasswordDlg : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(CPasswordDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_FirstPassword = 10009, ID_RepeatPassword = 10010, ID_ShowPassword = 10011 };

    CPasswordDlg();
    CPasswordDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    // Writes the text into both fields and takes both as confirmed.
    void SetPassword(const wxString& text);
    wxString GetPassword() const;
    // Clear text with the repeat row hidden, or masked with the repeat row.
    void ShowPassword(bool show);

    PasswordTextCtrl* FirstField() const { return m_first; }
    PasswordTextCtrl* RepeatField() const { return m_repeat; }
    wxStaticBitmap* FirstMark() const { return m_firstMark; }
    wxStaticBitmap* RepeatMark() const { return m_repeatMark; }
    wxCheckBox* ShowBox() const { return m_show; }
    bool FirstAccepted() const { return m_firstAccepted; }
    bool RepeatAccepted() const { return m_repeatAccepted; }

private:
    void Init();
    void CreateControls();
    void CheckFirst();
    void CheckRepeat();
    void OnShowPasswordClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);

    PasswordTextCtrl* m_first;
    wxStaticBitmap* m_firstMark;
    wxStaticText* m_repeatLabel;
    PasswordTextCtrl* m_repeat;
    wxStaticBitmap* m_repeatMark;
    wxCheckBox* m_show;
    bool m_firstAccepted;
    bool m_repeatAccepted;
};

// The mark of an entry: 0 the tick, 1 the cross, anything else none.
wxBitmap PasswordStateBitmap(int state);
