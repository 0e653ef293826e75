// The controls of the tag-name expression dialog.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/gui/tagedit/DlgTagRegex.h"

// Stacks the two expression boxes, the row of choices, the help text and the OK and Cancel
// buttons. The box of the set in force is disabled, being for display, while the chosen set stays
// a normal field that the update handler enables or greys.
void dlg_tag_regex::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* pairs = new wxFlexGridSizer(2, 2, 0, 0);
    pairs->Add(new wxStaticText(this, wxID_STATIC, _("RegEX Now:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_Now = new wxTextCtrl(this, ID_NOW, wxString(), wxDefaultPosition, FromDIP(wxSize(500, -1)));
    m_Now->Enable(false);
    pairs->Add(m_Now, 1, wxEXPAND | wxALL, 5);
    pairs->Add(new wxStaticText(this, wxID_STATIC, _("Tags RegEX:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_Set = new wxTextCtrl(this, ID_SET, wxString());
    pairs->Add(m_Set, 1, wxEXPAND | wxALL, 5);
    // The second column takes extra width, so long expressions gain room when the dialog is
    // widened.
    pairs->AddGrowableCol(1);
    top->Add(pairs, 0, wxEXPAND | wxALL, 5);

    // The order matters: the selected index is used directly as the rules' choice and compared
    // with TagRegex_User, so "User" is index 3.
    const wxString choices[] = {_("Default"), _("Lite"), _("CN"), _("User"), _("No Regular")};
    // One row is specified, so the five choices stand side by side.
    m_Choice = new wxRadioBox(this, ID_CHOICE, _("Radiobox"), wxDefaultPosition, wxDefaultSize, 5, choices, 1,
                              wxRA_SPECIFY_ROWS);
    top->Add(m_Choice, 0, wxALIGN_LEFT | wxALL, 5);

    const wxString help = wxString(_("Regular Expression Character:")) + "\n$:   [.$.]\n#:  [.#.]\n@:  [.@.]\n&:  [.&.]\n" +
                          "Unicode:\\u4e00 - \\u9fa5\n......\n" + _("Note: ',' is retention character.");
    m_Help = new wxTextCtrl(this, ID_HELP, help, wxDefaultPosition, FromDIP(wxSize(-1, 180)),
                            wxTE_MULTILINE | wxTE_READONLY);
    m_Help->Enable(false);
    top->Add(m_Help, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(buttons, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
}
