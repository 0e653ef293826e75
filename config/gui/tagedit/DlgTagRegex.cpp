/*
 * Connects the controls of the expression dialog with the rules object m_Rules. Opening reads the
 * rules into the boxes, a change of choice swaps the set shown, and OK hands the choice and the
 * text back; Cancel hands over nothing. Create must have built the controls before the handlers
 * can use them.
 */
#include "config/gui/tagedit/DlgTagRegex.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>


wxIMPLEMENT_DYNAMIC_CLASS(dlg_tag_regex, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_tag_regex, DialogBase)
    EVT_BUTTON(wxID_OK, dlg_tag_regex::OnOkClick)
    EVT_BUTTON(wxID_CANCEL, dlg_tag_regex::OnCancelClick)
    EVT_RADIOBOX(dlg_tag_regex::ID_CHOICE, dlg_tag_regex::OnChoiceChanged)
    EVT_UPDATE_UI(dlg_tag_regex::ID_SET, dlg_tag_regex::OnSetUpdateUI)
wxEND_EVENT_TABLE()

dlg_tag_regex::dlg_tag_regex(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void dlg_tag_regex::Init()
{
    m_Now = m_Set = m_Help = nullptr;
    m_Choice = nullptr;
}

bool dlg_tag_regex::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // CreateControls goes first, because ShowStart writes through the pointers it sets.
    return CreateFromSizer(parent, id, caption, pos, size, style, [&] {
        CreateControls();
        ShowStart();
    });
}

void dlg_tag_regex::ShowStart()
{
    m_Rules.Open();
    m_Now->ChangeValue(m_Rules.now);
    m_Set->ChangeValue(m_Rules.SetOf(m_Rules.choice));
    m_Choice->SetSelection(m_Rules.choice);
}

void dlg_tag_regex::OnChoiceChanged(wxCommandEvent&)
{
    // The box still shows the text of the previous choice here. Choose receives it with the new
    // selection and returns the text to show next.
    m_Set->ChangeValue(m_Rules.Choose(m_Choice->GetSelection(), m_Set->GetValue()));
}

void dlg_tag_regex::OnSetUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_Choice && m_Choice->GetSelection() == TagRegex_User);
}

void dlg_tag_regex::OnOkClick(wxCommandEvent&)
{
    m_Rules.Confirm(m_Choice->GetSelection(), m_Set->GetValue());
    Finish(wxID_OK);
}

void dlg_tag_regex::OnCancelClick(wxCommandEvent&)
{
    Finish(wxID_CANCEL);
}

void dlg_tag_regex::Finish(int code)
{
    // EndModal is valid only inside a modal loop; a modeless dialog is hidden with its return code
    // stored.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}
