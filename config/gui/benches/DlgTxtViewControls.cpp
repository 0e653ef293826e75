// The controls of the text and JSON preview dialog.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/gui/benches/DlgTxtView.h"

void dlgtxtview::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_View = new wxTextCtrl(this, ID_VIEW, wxString(), wxDefaultPosition, FromDIP(wxSize(600, 350)), wxTE_MULTILINE);
    // Proportion 1 gives the view all extra height; the row below keeps its own.
    top->Add(m_View, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // OnFormat shifts 1 by the position chosen here, so these entries cannot be reordered without
    // changing it.
    const wxString choices[] = {_("format"), _("delete space")};
    m_Format = new wxRadioBox(this, ID_FORMAT, _("Json Format"), wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                              wxRA_SPECIFY_ROWS);
    row->Add(m_Format, 0, wxALL, 5);
    // A fixed gap that sets the buttons apart from the radio box.
    row->Add(FromDIP(250), FromDIP(5));
    // "Copy" has no action: it is shown disabled.
    auto* copy = new wxButton(this, ID_COPY, _("Copy"));
    copy->Enable(false);
    row->Add(copy, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Cancel and OK use standard ids, which wxDialog handles itself, so no handler is bound for
    // them.
    row->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALL, 5);
    SetSizer(top);
}
