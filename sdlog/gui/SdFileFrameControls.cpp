// The controls of the viewer frame, built in one place.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sdlog/gui/SdFileFields.h"
#include "sdlog/gui/SdFileFrame.h"

// Builds the frame's widget tree in one pass and keeps the pointers that the rest of the class
// needs. Under an empty menu bar, one panel stacks the check group, the paging row, the record
// list and the record text in a vertical sizer. Parent windows own the controls and sizers only
// place them, so each control is made with its parent and then added to a sizer.
void sdfilefram::CreateControls()
{
    SetMenuBar(new wxMenuBar);
    wxPanel* panel = new wxPanel(this, SdFrame_IdPanel, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    wxStaticBoxSizer* check = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("sd file check "));
    top->Add(check, 0, wxGROW | wxALL, 5);
    // Controls inside the group take the static box as their parent, not the panel; the sizer that
    // places them belongs to the same box.
    wxStaticBox* box = check->GetStaticBox();
    m_headList = new wxListCtrl(box, SdFrame_IdHeadList, wxDefaultPosition, FromDIP(wxSize(400, 150)), wxLC_REPORT);
    check->Add(m_headList, 0, wxALL, 5);
    m_report = new wxTextCtrl(box, SdFrame_IdReport, wxString(), wxDefaultPosition, FromDIP(wxSize(550, 150)),
                              wxTE_MULTILINE | wxTE_READONLY);
    check->Add(m_report, 1, wxGROW | wxALL, 5);

    wxBoxSizer* paging = new wxBoxSizer(wxHORIZONTAL);
    top->Add(paging, 0, wxGROW | wxALL, 5);
    // Labels are added in call order, so each call must stand where its text belongs in the row.
    auto label = [&](const wxString& text) {
        paging->Add(new wxStaticText(panel, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    label(_("total:"));
    m_count = new wxTextCtrl(panel, SdFrame_IdCount, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    paging->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("offset:"));
    m_offset = new wxTextCtrl(panel, SdFrame_IdOffset);
    paging->Add(m_offset, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_read = new wxButton(panel, SdFrame_IdRead, _("read"));
    paging->Add(m_read, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("records pre page:"));
    // The range 1 to 100 keeps a page at one record or more, so a paging step cannot be zero.
    m_perPage = new wxSpinCtrl(panel, SdFrame_IdPerPage, "20", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                               1, 100, 20);
    paging->Add(m_perPage, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("pre<<"));
    m_pageSpin = new SdPageSpinButton(panel, SdFrame_IdPageSpin);
    paging->Add(m_pageSpin, 0, wxALIGN_CENTER_VERTICAL, 0);
    label(_(">>Next"));

    m_recordList = new wxListCtrl(panel, SdFrame_IdRecordList, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    // Proportion 1 gives this list the spare height; the other rows keep theirs.
    top->Add(m_recordList, 1, wxGROW | wxALL, 5);
    m_recordText = new wxTextCtrl(panel, SdFrame_IdRecordText, wxString(), wxDefaultPosition,
                                  FromDIP(wxSize(760, 100)), wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_recordText, 0, wxGROW | wxALL, 5);

    SdFile_InitHeadList(m_headList);
}
