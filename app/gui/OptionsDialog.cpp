/*
 * Lets the user pick one language name from a fixed list and stores it for the next start.
 * ShowOptionsDialog drives it: the constructor builds the controls through Create, ReadLanguage
 * then selects the stored name, and the box's text goes to the language file only after OK.
 */
#include "app/gui/OptionsDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/shell/AppLanguage.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlg_Options, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_Options, DialogBase)
    EVT_BUTTON(wxID_OK, dlg_Options::OnOkClick)
    EVT_BUTTON(wxID_CANCEL, dlg_Options::OnCancelClick)
wxEND_EVENT_TABLE()

dlg_Options::dlg_Options() = default;

dlg_Options::dlg_Options(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool dlg_Options::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // The controls are built in this callback, so an object made with the default constructor has
    // a null m_language until Create has run; ReadLanguage must not be called before that.
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_Options::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_language = new wxComboBox(this, ID_Language, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY, wxDefaultValidator, "comboBox");
    row1->Add(m_language, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("Restart the software then it takes effect"),
                               wxDefaultPosition, wxDefaultSize, 0, "staticText"),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row2, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancel(row2, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Entries go in unsorted, in the order of g_LanguageNames, so a row number in the box is also
    // an index into that array; ReadLanguage relies on this.
    for (const char* name : g_LanguageNames)
        m_language->Append(wxString::FromUTF8(name));
    m_language->SetValue(wxString::FromUTF8(g_LanguageNames[0]));
}

void dlg_Options::ReadLanguage()
{
    // A read-only box takes only one of its entries; the names are compared
    // without regard to case, and no match keeps "System Default".
    const wxString stored = LanguageFile_ReadLanguage();
    int row = 0;
    // The loop runs to the end without a break, so the last match would win; an empty stored name
    // matches nothing.
    for (int i = 0; i < LanguageCount; ++i)
        if (!stored.empty() && stored.CmpNoCase(wxString::FromUTF8(g_LanguageNames[i])) == 0)
            row = i;
    m_language->SetSelection(row);
}

void dlg_Options::OnOkClick(wxCommandEvent& event)
{
    // Skipping passes the click on to the base class's handling of the button, which ends the
    // modal loop.
    event.Skip();
}

void dlg_Options::OnCancelClick(wxCommandEvent& event)
{
    event.Skip();
}

void ShowOptionsDialog(wxWindow* parent)
{
    dlg_Options dlg(parent, wxID_ANY, _("Option"), wxDefaultPosition, wxSize(400, 300),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dlg.ReadLanguage();
    if (dlg.ShowModal() == wxID_OK)
        LanguageFile_StoreLanguage(dlg.LanguageBox()->GetValue());
}
