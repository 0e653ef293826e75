/*
 * Asks which objects to download and carries the answer back in the caller's selection record. The
 * rules live in the DownloadObjSel functions; the dialog only moves the states of its four boxes
 * to and from a DownloadObjBoxes value. The record's inputs set the boxes once the controls exist,
 * a click on either of the two coupled boxes passes all four through the coupling rule, and OK
 * writes the outputs.
 */
#include "app/gui/download/DownloadObjSelDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>


// Creation by class name uses the default constructor. The dialog then has no record, so the boxes
// start unticked and OK writes nothing.
wxIMPLEMENT_DYNAMIC_CLASS(dlg_downloadObjSel, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_downloadObjSel, DialogBase)
    EVT_CHECKBOX(DownloadObjSelId::PlcParam, dlg_downloadObjSel::OnPlcCheck)
    EVT_CHECKBOX(DownloadObjSelId::PlcRunPrg, dlg_downloadObjSel::OnPlcCheck)
    EVT_BUTTON(wxID_OK, dlg_downloadObjSel::OnOkClick)
wxEND_EVENT_TABLE()

dlg_downloadObjSel::dlg_downloadObjSel()
{
    Init();
}

dlg_downloadObjSel::dlg_downloadObjSel(wxWindow* parent, DownloadObjSelRec* rec, const wxString& caption)
{
    // Set before Create, because CreateControls reads the record. It is borrowed and must live
    // until the dialog has closed.
    rec_ = rec;
    Init();
    Create(parent, DownloadObjSelId::Dialog, caption);
}

void dlg_downloadObjSel::Init()
{
    // Leaves rec_ alone, since the other constructor has already set it.
    sysParam_ = plcParam_ = plcRunPrg_ = plcSrc_ = nullptr;
    forcedWarning_ = nullptr;
}

bool dlg_downloadObjSel::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // The controls take this window as their parent, so their making is passed on as a callback
    // instead of being run before the window exists.
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_downloadObjSel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Both conditions have to hold; otherwise forcedWarning_ stays null.
    if (rec_ && rec_->forceDownload && rec_->plcAvail) {
        // The controller stays locked: say what the forced download destroys.
        forcedWarning_ = new wxStaticText(this, wxID_STATIC, DownloadObjSel_ForcedText());
        forcedWarning_->SetForegroundColour(wxColour(255, 0, 0));
        top->Add(forcedWarning_, 0, wxALL, 5);
    }
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Selet Download Objects");
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    // Controls within a static box sizer are made children of its box, not of the dialog.
    wxWindow* box = group->GetStaticBox();
    auto check = [&](int id, const char* label) {
        auto* c = new wxCheckBox(box, id, label);
        c->SetValue(false);
        group->Add(c, 0, wxALIGN_LEFT | wxALL, 5);
        return c;
    };
    sysParam_ = check(DownloadObjSelId::SysParam, "sys param");
    group->Add(new wxStaticLine(box, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    plcParam_ = check(DownloadObjSelId::PlcParam, "plc param");
    plcRunPrg_ = check(DownloadObjSelId::PlcRunPrg, "plc run prg");
    plcSrc_ = check(DownloadObjSelId::PlcSrc, "plc src(for upload edit)");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // OK is the default: Enter takes the choice, whichever box has the focus.
    AddOkCancel(buttons, wxALIGN_CENTER_VERTICAL | wxALL, 5, {"OK", "Cancel", true});

    // Comes last because ShowBoxes uses all four box pointers without a null check.
    if (rec_)
        ShowBoxes(DownloadObjSel_ApplyInputs(*rec_));
}

// Gives null for an unknown id, and for a known one while the controls are not made yet.
wxCheckBox* dlg_downloadObjSel::GetBox(int id) const
{
    switch (id) {
    case DownloadObjSelId::SysParam:
        return sysParam_;
    case DownloadObjSelId::PlcParam:
        return plcParam_;
    case DownloadObjSelId::PlcRunPrg:
        return plcRunPrg_;
    case DownloadObjSelId::PlcSrc:
        return plcSrc_;
    default:
        return nullptr;
    }
}

DownloadObjBoxes dlg_downloadObjSel::ReadBoxes() const
{
    DownloadObjBoxes boxes;
    auto read = [](const wxCheckBox* c, DownloadObjBox& b) {
        b.ticked = c->GetValue();
        b.enabled = c->IsEnabled();
    };
    read(sysParam_, boxes.sysParam);
    read(plcParam_, boxes.plcParam);
    read(plcRunPrg_, boxes.plcRunPrg);
    read(plcSrc_, boxes.plcSrc);
    return boxes;
}

void dlg_downloadObjSel::ShowBoxes(const DownloadObjBoxes& boxes)
{
    // SetValue sends no checkbox event, so showing the boxes from OnPlcCheck does not call it
    // again.
    auto show = [](wxCheckBox* c, const DownloadObjBox& b) {
        c->SetValue(b.ticked);
        c->Enable(b.enabled);
    };
    show(sysParam_, boxes.sysParam);
    show(plcParam_, boxes.plcParam);
    show(plcRunPrg_, boxes.plcRunPrg);
    show(plcSrc_, boxes.plcSrc);
}

void dlg_downloadObjSel::OnPlcCheck(wxCommandEvent& event)
{
    DownloadObjBoxes boxes = ReadBoxes();
    // The flag tells the rule which box was clicked: true for plc param, false for plc run prg.
    DownloadObjSel_Couple(boxes, event.GetId() == DownloadObjSelId::PlcParam);
    ShowBoxes(boxes);
    event.Skip();
}

void dlg_downloadObjSel::OnOkClick(wxCommandEvent& event)
{
    // The outputs are written on OK only; after Cancel the record is as the caller left it.
    if (rec_)
        DownloadObjSel_Ok(ReadBoxes(), *rec_);
    // Without Skip() the dialog's standard handling of wxID_OK, which ends the modal loop, would
    // not run.
    event.Skip();
}
