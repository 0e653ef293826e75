// The controls of the hash and JSON test dialog.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/shell/ConfigShell.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "support/gui/OwnLabelButton.h"

// Lays out the test bench in two halves: on the left the tag row, the value row, the developer
// buttons and the list, on the right the output text with two buttons under it. The controls that
// the dialog works with later are kept in its member pointers, so this has to run before anything
// reads or fills them. Developer mode is asked once and decides what can be used: without it the
// ext hash box is greyed and the developer buttons are hidden.
void dlghashtest::CreateControls()
{
    const bool developer = ConfigShell().DevMode();
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* tagRow = new wxBoxSizer(wxHORIZONTAL);
    m_Ext = new wxCheckBox(this, ID_EXT, _("ext hash"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_Ext->Enable(developer);
    tagRow->Add(m_Ext, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    tagRow->Add(new wxStaticText(this, wxID_STATIC, _("tag")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_TagField = new wxTextCtrl(this, ID_TAG, wxString(), wxDefaultPosition, FromDIP(wxSize(320, -1)));
    tagRow->Add(m_TagField, 0, wxALL, 5);
    tagRow->Add(new wxButton(this, ID_FIND, _("find")), 0, wxALL, 5);
    // "Json View" has no action: shown disabled.
    auto* view = new wxButton(this, ID_JSON_VIEW, _("Json View"));
    view->Enable(false);
    tagRow->Add(view, 0, wxALL, 5);
    left->Add(tagRow, 0);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(new wxStaticText(this, wxID_STATIC, _("val")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_Value = new wxTextCtrl(this, ID_VALUE, wxString(), wxDefaultPosition, FromDIP(wxSize(500, -1)), wxTE_READONLY);
    // Disabled on top of read-only, so the field takes no focus either and changes only from code.
    m_Value->Enable(false);
    valueRow->Add(m_Value, 0, wxALL, 5);
    left->Add(valueRow, 0);
    left->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, FromDIP(wxSize(600, -1))), 0, wxALL, 5);
    // Seven columns for eight buttons: the eighth, "Json Parse...", wraps to a second row.
    auto* devGrid = new wxFlexGridSizer(7, 0, 0);
    const struct {
        int id;
        const char* label;
    } buttons[] = {{ID_LOAD, "hash load"},   {ID_ANALYSE, "hash analyse"}, {ID_SAVE, "hash save"},
                   {ID_TO_TXT, "hash 2 txt"}, {ID_TO_C, "hash 2 c"},        {ID_FILES_TO_C, "hashFiles 2c"},
                   {ID_TEST_DATA, ">>"},      {ID_JSON_PARSE, "Json Parse..."}};
    for (const auto& b : buttons) {
        // The table holds plain literals, so each label is translated here at run time.
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label), wxDefaultPosition,
                                    b.id == ID_TEST_DATA ? FromDIP(wxSize(30, -1)) : wxDefaultSize);
        // The buttons are created in either mode and merely hidden. A sizer skips hidden windows,
        // so the grid then takes no room, while m_DevButtons still lists them.
        button->Show(developer);
        m_DevButtons.push_back(button);
        devGrid->Add(button, 0, wxALL, 2);
    }
    left->Add(devGrid, 0);
    m_List = new wxListCtrl(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(-1, 530)), wxLC_REPORT);
    // Proportion 1 gives the list the spare height of the left half.
    left->Add(m_List, 1, wxEXPAND | wxALL, 5);
    top->Add(left, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_Output = new wxTextCtrl(this, ID_OUTPUT, wxString(), wxDefaultPosition, FromDIP(wxSize(300, 620)),
                              wxTE_MULTILINE);
    right->Add(m_Output, 1, wxEXPAND | wxALL, 5);
    auto* buttonsRow = new wxBoxSizer(wxHORIZONTAL);
    // "&Clear" and "&Copy" have no action: shown disabled.
    auto* clear = new OwnLabelButton(this, wxID_CLEAR, wxTRANSLATE("&Clear"));
    clear->Enable(false);
    auto* copy = new OwnLabelButton(this, wxID_COPY, wxTRANSLATE("&Copy"));
    copy->Enable(false);
    buttonsRow->Add(clear, 0, wxALL, 5);
    buttonsRow->Add(copy, 0, wxALL, 5);
    right->Add(buttonsRow, 0);
    top->Add(right, 1, wxEXPAND);
    SetSizer(top);
}
