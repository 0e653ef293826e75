/*
 * Shows the description of a command and lets the user change its scan time. Create stores both
 * values first, CreateControls copies them into the controls, and OnOkClick copies the spin value
 * back into scanTime_. The caller reads the outcome with GetScanTime, which after creation changes
 * only through OK.
 */
#include "config/channels/gui/commands/PxmCmdEditDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "support/gui/EnterPressesOk.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgpxmcmdedit, DialogBase);

wxBEGIN_EVENT_TABLE(dlgpxmcmdedit, DialogBase)
    EVT_BUTTON(wxID_OK, dlgpxmcmdedit::OnOkClick)
    EVT_CHAR_HOOK(dlgpxmcmdedit::OnCharHook)
wxEND_EVENT_TABLE()

dlgpxmcmdedit::dlgpxmcmdedit() = default;

dlgpxmcmdedit::dlgpxmcmdedit(const wxString& description, uint16_t scanTime, wxWindow* parent, wxWindowID id,
                             const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    Create(description, scanTime, parent, id, caption, pos, size, style);
}

bool dlgpxmcmdedit::Create(const wxString& description, uint16_t scanTime, wxWindow* parent, wxWindowID id,
                           const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // CreateControls loads the controls from these two members, so both must be set before
    // CreateFromSizer gets the callback that runs it.
    text_ = description;
    scanTime_ = scanTime;
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlgpxmcmdedit::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("cmd Description"));
    top->Add(group, 0, wxGROW | wxALL, 5);
    description_ = new wxTextCtrl(group->GetStaticBox(), PxmCmdEditId::Description, wxString(), wxDefaultPosition,
                                  FromDIP(wxSize(400, 120)), wxTE_MULTILINE | wxTE_READONLY | wxBORDER_THEME);
    // Disabling a field that is already read-only also keeps the keyboard focus out of it.
    description_->Enable(false);
    group->Add(description_, 1, wxGROW | wxALL, 5);

    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Scan time")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    spin_ = new wxSpinCtrl(this, PxmCmdEditId::ScanTime, "100", wxDefaultPosition, wxDefaultSize,
                           wxSP_ARROW_KEYS, 10, 10000, 100);
    grid->Add(spin_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty spacer fills the fourth cell of the first row, so that what AddOkCancel adds starts
    // on the second.
    grid->AddSpacer(0);
    AddOkCancel(grid, wxALIGN_CENTER_VERTICAL | wxALL, 5, {.okIsDefault = true});

    description_->SetValue(text_);
    spin_->SetValue(scanTime_);
}

void dlgpxmcmdedit::OnOkClick(wxCommandEvent& event)
{
    // The spin's range of 10 to 10000 fits in 16 bits, so the cast loses nothing.
    scanTime_ = static_cast<uint16_t>(spin_->GetValue());
    // Skipping passes the click on to the default OK handling, which ends the dialog; without it
    // the window would stay open.
    event.Skip();
}

void dlgpxmcmdedit::OnCharHook(wxKeyEvent& event)
{
    if (!PressOkOnEnter(this, event))
        event.Skip();
}
