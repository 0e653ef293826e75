// The controls of the JSON parse test bench.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/gui/benches/DlgJsonParseTest.h"

// Puts the output on the left, with the list, the input and the button row on the right. The event
// table finds the controls by id, so the ids matter and the labels do not: "btn_xxx" saves and
// "add_tags" opens a file.
void dlg_json_parse_test::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 0 without wxEXPAND keeps the row at its minimum size, centred; a larger dialog
    // only gains empty space.
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 1, wxEXPAND);
    m_Output = new wxTextCtrl(this, ID_OUTPUT, wxString(), wxDefaultPosition, FromDIP(wxSize(400, 630)),
                              wxTE_MULTILINE);
    left->Add(m_Output, 1, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    row->Add(right, 0, wxEXPAND);
    // Report mode is needed for the column JsonTest_FillList inserts.
    m_List = new wxListCtrl(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(300, 450)), wxLC_REPORT);
    right->Add(m_List, 1, wxEXPAND | wxALL, 5);
    m_Input = new wxTextCtrl(this, ID_INPUT, wxString(), wxDefaultPosition, FromDIP(wxSize(300, 130)),
                             wxTE_MULTILINE);
    right->Add(m_Input, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxFlexGridSizer(5, 0, 0);
    right->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    m_Formatted = new wxCheckBox(this, ID_FORMATTED, _("json formated"));
    buttons->Add(m_Formatted, 0, wxALIGN_CENTER | wxALL, 5);
    m_SaveButton = new wxButton(this, ID_SAVE, _("btn_xxx"));
    buttons->Add(m_SaveButton, 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, ID_OPEN, _("add_tags")), 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, ID_DELETE, _("Del")), 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, ID_ADD, _("Add")), 0, wxALIGN_CENTER | wxALL, 5);
    // OnDelete picks its rows by these check boxes.
    m_List->EnableCheckBoxes(true);
    // The texts outlive the dialog, so entries from an earlier opening show up again.
    JsonTest_FillList(m_List);
}
