// The tag-name expression dialog: the set in force, the set of the chosen
// character set (editable for "User"), the five choices, a help text, OK and
// Cancel. Its rules are CTagRegexChoice's.
#pragma once

#include "config/tag/TagRegexChoice.h"
#include "support/gui/DialogBase.h"

class wxRadioBox;
class wxTextCtrl;

class dlg_tag_regex : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlg_tag_regex);

public:
    enum { ID_SET = 10001, ID_HELP = 10002, ID_NOW = 10003, ID_CHOICE = 10004 };

    dlg_tag_regex() { Init(); }
    dlg_tag_regex(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    wxTextCtrl* SetBox() const { return m_Set; }
    wxTextCtrl* NowBox() const { return m_Now; }
    wxRadioBox* ChoiceBox() const { return m_Choice; }
    const CTagRegexChoice& Rules() const { return m_Rules; }

    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnChoiceChanged(wxCommandEvent& event);
    void OnSetUpdateUI(wxUpdateUIEvent& event);

private:
    void Init();
    // Builds the controls (DlgTagRegexControls.cpp).
    void CreateControls();
    void ShowStart();
    void Finish(int code);

    wxTextCtrl* m_Now = nullptr;
    wxTextCtrl* m_Set = nullptr;
    wxRadioBox* m_Choice = nullptr;
    wxTextCtrl* m_Help = nullptr;
    CTagRegexChoice m_Rules;

    wxDECLARE_EVENT_TABLE();
};
