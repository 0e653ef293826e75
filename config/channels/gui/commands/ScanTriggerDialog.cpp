/*
 * Edits one 16-bit scan word that stands for either a poll time or a trigger address.
 * ScanTrig_Open decodes the word for the controls, the radio buttons choose which group is
 * enabled, and ScanTrig_OkEnabled decides from the active field whether OK can be pressed. On OK,
 * ScanTrig_Accept gets word_ to update, and the dialog closes only if it returns true. The caller
 * then takes the result from ScanWord.
 */
#include "config/channels/gui/commands/ScanTriggerDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/ScanTrigger.h"
#include "config/doc/model/RomMap.h"
#include "support/gui/EnterPressesOk.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlg_mbmcmdtrig, DialogBase);

// The radio entry uses wxID_ANY, so both mode buttons reach OnModeRadio, which tells them apart by
// id.
wxBEGIN_EVENT_TABLE(dlg_mbmcmdtrig, DialogBase)
    EVT_RADIOBUTTON(wxID_ANY, dlg_mbmcmdtrig::OnModeRadio)
    EVT_TEXT(ScanTriggerId::Address, dlg_mbmcmdtrig::OnAddressText)
    EVT_UPDATE_UI(wxID_OK, dlg_mbmcmdtrig::OnOkUpdateUI)
    EVT_BUTTON(wxID_OK, dlg_mbmcmdtrig::OnOkClick)
    EVT_CHAR_HOOK(dlg_mbmcmdtrig::OnCharHook)
wxEND_EVENT_TABLE()

dlg_mbmcmdtrig::dlg_mbmcmdtrig() = default;

// A negative vbBase is replaced by RomMap_GetVBHregBase(), while 0 counts as a real base. Both
// members are set in the initializer list because CreateControls, started from the body, already
// reads them.
dlg_mbmcmdtrig::dlg_mbmcmdtrig(wxWindow* parent, uint16_t scanWord, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style, int32_t vbBase)
    : word_(scanWord), vbBase_(vbBase < 0 ? RomMap_GetVBHregBase() : vbBase)
{
    CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_mbmcmdtrig::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* mode = new wxStaticBoxSizer(wxHORIZONTAL, this, _("mode"));
    top->Add(mode, 0, wxGROW | wxALL, 5);
    // wxRB_GROUP starts the group and the next button joins it by lacking the flag, which makes
    // the two exclude each other.
    scanRadio_ = new wxRadioButton(mode->GetStaticBox(), ScanTriggerId::ScanMode, _("Scan(ms)"), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    mode->Add(scanRadio_, 0, wxALL, 5);
    triggerRadio_ = new wxRadioButton(mode->GetStaticBox(), ScanTriggerId::TriggerMode, _("trigger mode"));
    mode->Add(triggerRadio_, 0, wxALL, 5);

    auto* scan = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Scan(ms)"));
    top->Add(scan, 0, wxGROW | wxALL, 5);
    scan->Add(new wxStaticText(scan->GetStaticBox(), wxID_STATIC, _("Scan(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    scanField_ = new wxTextCtrl(scan->GetStaticBox(), ScanTriggerId::ScanTime, "1000");
    scan->Add(scanField_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* trig = new wxStaticBoxSizer(wxVERTICAL, this, _("trigger mode"));
    top->Add(trig, 0, wxGROW | wxALL, 5);
    wxWindow* box = trig->GetStaticBox();
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    trig->Add(line, 0, wxGROW);
    line->Add(new wxStaticText(box, wxID_STATIC, _("trigger:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    area_ = new wxChoice(box, ScanTriggerId::Area);
    area_->Append("VW");
    area_->SetSelection(0);
    line->Add(area_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line->Add(new wxStaticText(box, wxID_STATIC, _("Address")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    addressField_ = new wxTextCtrl(box, ScanTriggerId::Address, "1000");
    line->Add(addressField_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label_ = new wxStaticText(box, wxID_STATIC, "Modubs HoldReg Addr: 4x02500 ( VW:01000 )");
    trig->Add(label_, 0, wxALL, 5);

    top->Add(CreateOkCancelRow({.okIsDefault = true}), 0, wxALIGN_RIGHT | wxALL, 5);

    // Only the controls of the word's own mode are filled from it. The other group keeps its
    // initial 1000, ready for the user who switches modes.
    const ScanTrigView view = ScanTrig_Open(word_, vbBase_);
    if (view.triggerMode) {
        triggerRadio_->SetValue(true);
        scanField_->Enable(false);
        // ChangeValue sends no text event, so OnAddressText does not run here and the label has to
        // be set separately.
        addressField_->ChangeValue(view.addressText);
        label_->SetLabel(view.label);
    } else {
        scanRadio_->SetValue(true);
        scanField_->ChangeValue(view.scanText);
        area_->Enable(false);
        addressField_->Enable(false);
    }
}

// Answers false while the radio buttons do not exist yet.
bool dlg_mbmcmdtrig::TriggerMode() const { return triggerRadio_ && triggerRadio_->GetValue(); }

// Returns a reference to read_, which the next call overwrites; copy the text if it must outlive
// that.
const wxString& dlg_mbmcmdtrig::ReadField() const
{
    read_ = TriggerMode() ? addressField_->GetValue() : scanField_->GetValue();
    return read_;
}

void dlg_mbmcmdtrig::OnModeRadio(wxCommandEvent& event)
{
    const bool trigger = event.GetId() == ScanTriggerId::TriggerMode;
    if (!trigger && event.GetId() != ScanTriggerId::ScanMode)
        return;
    // Switching modes only enables and disables; the texts of both groups stay, so switching back
    // restores the earlier entry.
    scanField_->Enable(!trigger);
    area_->Enable(trigger);
    addressField_->Enable(trigger);
}

void dlg_mbmcmdtrig::OnAddressText(wxCommandEvent&)
{
    // CreateControls makes the address field before the label, so a text event arriving between
    // the two would find label_ null.
    if (label_)
        label_->SetLabel(ScanTrig_AddressLabel(addressField_->GetValue(), vbBase_));
}

// Asked again at every UI update, so the OK button follows both the mode and the typed text
// without the other handlers touching it.
void dlg_mbmcmdtrig::OnOkUpdateUI(wxUpdateUIEvent& event) { event.Enable(ScanTrig_OkEnabled(TriggerMode(), ReadField())); }

void dlg_mbmcmdtrig::OnOkClick(wxCommandEvent& event)
{
    // A refused entry is not skipped, so the click ends here and the dialog stays open with the
    // text as typed.
    if (ScanTrig_Accept(TriggerMode(), ReadField(), word_))
        event.Skip();
}

void dlg_mbmcmdtrig::OnCharHook(wxKeyEvent& event)
{
    if (!PressOkOnEnter(this, event, EnterWithoutOk::Swallow))
        event.Skip();
}
