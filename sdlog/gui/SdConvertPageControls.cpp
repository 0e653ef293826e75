// The controls of the converter page, built in one place.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFields.h"
#include "support/gui/FitSize.h"

// Stacks four rows: file check, out path, paging and the record list. Only the list has proportion
// 1, so it takes the spare height. The window must exist before this runs, and each pointer that
// Init cleared must be set here, because the handlers use them without a test.
void SysSdFileConvert::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticBoxSizer* check = new wxStaticBoxSizer(wxHORIZONTAL, this, _("sd file check "));
    top->Add(check, 0, wxGROW | wxALL, 5);
    // Controls inside a static box sizer are made children of its box, as wxWidgets recommends,
    // and not of the panel.
    wxStaticBox* box = check->GetStaticBox();
    m_headList = new wxListCtrl(box, SdConvert_IdHeadList, wxDefaultPosition, FromDIP(wxSize(400, 150)),
                                wxLC_REPORT);
    check->Add(m_headList, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_report = new wxTextCtrl(box, SdConvert_IdReport, wxString(), wxDefaultPosition, FromDIP(wxSize(550, 150)),
                              wxTE_MULTILINE | wxTE_READONLY);
    // Proportion 1 gives the report the spare width, while the head list keeps its own.
    check->Add(m_report, 1, wxGROW | wxALL, 5);

    auto label = [this](wxSizer* row, const wxString& text) {
        row->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };

    wxBoxSizer* out = new wxBoxSizer(wxHORIZONTAL);
    top->Add(out, 0, wxALL, 5);
    label(out, _("out path"));
    m_outPath = new wxTextCtrl(this, SdConvert_IdOutPath, wxString(), wxDefaultPosition, wxSize(550, -1),
                               wxTE_READONLY);
    // The field only displays the export folder; OnChooseOutPath and the controller's callback
    // write it with SetValue.
    m_outPath->Disable();
    out->Add(m_outPath, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_outPathChoose =
        Grown(new wxButton(this, SdConvert_IdOutPathChoose, "...", wxDefaultPosition, FromDIP(wxSize(30, -1))));
    out->Add(m_outPathChoose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    out->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_convert = new wxButton(this, SdConvert_IdConvert, _("convert"));
    out->Add(m_convert, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* paging = new wxBoxSizer(wxHORIZONTAL);
    top->Add(paging, 0, wxGROW | wxALL, 5);
    label(paging, _("total:"));
    m_count = new wxTextCtrl(this, SdConvert_IdCount, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    paging->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(paging, _("offset:"));
    m_offset = new wxTextCtrl(this, SdConvert_IdOffset);
    paging->Add(m_offset, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_read = new wxButton(this, SdConvert_IdRead, _("read"));
    paging->Add(m_read, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(paging, _("step:"));
    // The range 1 to 100 keeps StepValue from being 0, so a page has at least one record. The text
    // and the initial value both say 20 and should change together.
    m_step = new wxSpinCtrl(this, SdConvert_IdStep, "20", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100,
                            20);
    paging->Add(m_step, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(paging, _("pre<<"));
    m_pageSpin = new SdPageSpinButton(this, SdConvert_IdPageSpin, FromDIP(wxSize(64, 20)));
    GrowToBestSize(m_pageSpin);
    // Matches m_spinAllowed, which starts false; SetSpinAllowed enables the button after a check
    // allows it.
    m_pageSpin->Disable();
    paging->Add(m_pageSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(paging, _(">>Next"));

    m_recordList = new wxListCtrl(this, SdConvert_IdRecordList, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    top->Add(m_recordList, 1, wxGROW | wxALL, 5);

    // Needs the list control created above, and comes before a file can be opened into it.
    SdFile_InitHeadList(m_headList);
}
