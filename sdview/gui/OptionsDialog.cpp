#include "sdview/gui/OptionsDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "sdview/gui/SdViewApp.h"
#include "sdview/lang/SdViewLanguage.h"

wxIMPLEMENT_DYNAMIC_CLASS(vn5OptionsDialog, DialogBase);

wxBEGIN_EVENT_TABLE(vn5OptionsDialog, DialogBase)
    EVT_BUTTON(wxID_OK, vn5OptionsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, vn5OptionsDialog::OnCancel)
wxEND_EVENT_TABLE()

vn5OptionsDialog::vn5OptionsDialog() = default;

vn5OptionsDialog::vn5OptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    CreateFromSizer(parent, id, title, pos, size, style, [this] { CreateControls(); });
}

void vn5OptionsDialog::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_language = new wxComboBox(this, Options_IdLanguage, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
    row1->Add(m_language, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("Restart the software then it takes effect")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* row2 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row2, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancel(row2, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    for (const LanguageRow& row : LanguageTable)
        m_language->Append(wxString::FromUTF8(row.text));
    m_language->SetSelection(0);
}

void vn5OptionsDialog::ReadLanguage()
{
    const wxString stored = SdViewLanguage_Read(SdViewLanguage_File(MyApp::LanguageDir()));
    m_language->SetSelection(SdViewLanguage_Row(stored));
}

void vn5OptionsDialog::OnOK(wxCommandEvent& event)
{
    event.Skip();
}

void vn5OptionsDialog::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}
