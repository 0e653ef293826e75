// The controls of the publish command edit dialog.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/gui/mqtt/MqttCmdEditDlog.h"
#include "support/gui/FitSize.h"

// Stacks four rows: fields and buttons, tag text, tag list, message with OK and Cancel. Create
// uses these controls as soon as this returns, so each member must be set here.
void MqttCmdEditDlog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxEXPAND | wxALL, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("Name")), 0, flags, 5);
    m_Name = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, FromDIP(wxSize(150, -1)));
    row1->Add(m_Name, 0, flags, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("pool time")), 0, flags, 5);
    // The range of 1 to 10000 seconds also keeps the value inside the 16-bit field that OnOk
    // stores it in.
    m_PollTime = new wxSpinCtrl(this, ID_NAME, wxString(), wxDefaultPosition, FromDIP(wxSize(120, -1)),
                                wxSP_ARROW_KEYS, 1, 10000, 10);
    GrowToBestSize(m_PollTime);
    row1->Add(m_PollTime, 0, flags, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("(s)")), 0, flags, 5);
    row1->Add(FromDIP(120), 5, 0, flags, 5);
    row1->Add(new wxButton(this, ID_CLEAR_NO_DEFINE, _("Clear NoDefine Tags")), 0, flags, 5);
    row1->Add(new wxButton(this, ID_CLEAR_ALL, _("Clear All")), 0, flags, 5);
    row1->Add(new wxButton(this, ID_JSON_VIEW, _("json view")), 0, flags, 5);

    // The id routes each edit to OnTagsChanged, which re-marks the list.
    m_Tags = new wxTextCtrl(this, ID_TAGS, wxString(), wxDefaultPosition, FromDIP(wxSize(400, -1)), wxTE_MULTILINE);
    top->Add(m_Tags, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    m_List = new wxListCtrl(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(575, -1)), wxLC_REPORT);
    // The only item with a proportion above 0, so extra height from resizing the dialog goes to
    // the list.
    top->Add(m_List, 1, wxEXPAND | wxALL, 5);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row4, 0, wxEXPAND | wxALL, 5);
    // The label is empty while the dialog is laid out, so the width is given explicitly to leave
    // room for a later message.
    m_Message = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, FromDIP(wxSize(575, -1)));
    row4->Add(m_Message, 0, flags, 5);
    AddOkCancel(row4, flags, 5);
}
