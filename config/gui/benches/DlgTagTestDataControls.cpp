// The controls of the tag test-data dialog.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/gui/benches/DlgTagTestData.h"
#include "config/tagjson/TagJsonPreview.h"
#include "support/gui/OwnLabelButton.h"

void dlg_tag_test_data::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    // The order is part of the contract: the selected position, 0 for "byte" to 6 for "string",
    // goes to TagTestData_Apply, and the update handlers compare it with 6. A new type placed
    // before "string" would break them.
    const wxString types[] = {"byte", "u16", "u32", "u64", "float", "double", "string"};
    m_Type = new wxRadioBox(this, ID_TYPE, _("DataType"), wxDefaultPosition, wxDefaultSize, 7, types, 1,
                            wxRA_SPECIFY_ROWS);
    first->Add(m_Type, 0, wxALL, 5);
    // wxTRANSLATE only marks the label for extraction and passes it on untranslated.
    first->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(first, 0, wxALL, 5);
    // With two columns, three label and field pairs fill three rows and the two check boxes share
    // the fourth.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("String")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_String = new wxTextCtrl(this, ID_STRING, "mqtt json test0123456789", wxDefaultPosition, FromDIP(wxSize(350, -1)));
    grid->Add(m_String, 0, wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Number")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_Number = new wxTextCtrl(this, ID_NUMBER, "5");
    grid->Add(m_Number, 0, wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Tag")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_Tag = new wxTextCtrl(this, ID_TAG, wxString());
    grid->Add(m_Tag, 0, wxALL, 5);
    m_Mode = new wxCheckBox(this, ID_MODE, _("TagDataMode"));
    // Shows the mode in force when the dialog is built. SetValue on a check box sends no event, so
    // OnMode does not run.
    m_Mode->SetValue(g_TagDataMode != 0);
    grid->Add(m_Mode, 0, wxALL, 5);
    m_Acc = new wxCheckBox(this, ID_ACC, _("data acc"));
    m_Acc->SetValue(true);
    grid->Add(m_Acc, 0, wxALL, 5);
    top->Add(grid, 0, wxALL, 5);
    SetSizer(top);
}
