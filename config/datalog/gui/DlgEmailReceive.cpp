/*
 * Edits one e-mail receiver through a modal dialog whose choices and limits come from the loaded
 * device model. Create builds the controls, then Load fills them from the receiver, and the
 * trigger choice adjusts the time range from then on. OnOK gathers the controls into a copy and
 * stores it in the receiver once the address is accepted. The index in m_events is the bit number
 * in eventMask throughout, and the position in the trigger choice is the stored mode number.
 */
#include "config/datalog/gui/DlgEmailReceive.h"

#include <algorithm>
#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/doc/model/MachineComm.h"
#include "config/doc/model/TextFields.h"

namespace {

constexpr int kSystemEvents = 8;
constexpr int kDataLogs = 16;
constexpr int kAddressWidth = 200;
// The top of the time range while the control is being created; Load replaces it with the range of
// the receiver's mode.
constexpr int kTimeCreatedMax = 4095;

// Bounded by the size of the triggers table, so a larger count in the model can't lead the loop
// past its end.
int TriggerModes(const EmailCfg& email)
{
    return std::clamp(email.triggerCount, 0, static_cast<int>(std::size(email.triggers)));
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlg_emailrecive, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_emailrecive, DialogBase)
    EVT_BUTTON(wxID_OK, dlg_emailrecive::OnOK)
wxEND_EVENT_TABLE()

bool dlg_emailrecive::Create(_str_eMailTox1* receiver, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the controls are made, because the setup code below tests it and Load reads
    // through it.
    m_receiver = receiver;
    return CreateFromSizer(parent, id, title, pos, size, style, [&] {
        CreateControls();
        if (m_receiver)
            Load();
        Bind(wxEVT_CHOICE, &dlg_emailrecive::OnTriggerChoice, this, DlgEmailReceiveId::Trigger);
    });
}

void dlg_emailrecive::CreateControls()
{
    const EmailCfg& email = cfgMachine().email;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* addressBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("email recive address"));
    wxWindow* in = addressBox->GetStaticBox();
    addressBox->Add(new wxStaticText(in, wxID_STATIC, _("to addres")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_address = new wxTextCtrl(in, DlgEmailReceiveId::Address, wxEmptyString, wxDefaultPosition,
                               wxSize(FromDIP(kAddressWidth), -1));
    addressBox->Add(m_address, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(addressBox, 0, wxEXPAND | wxALL, 5);

    auto* triggerBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("trigger mode"));
    in = triggerBox->GetStaticBox();
    triggerBox->Add(new wxStaticText(in, wxID_STATIC, _("trigger")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString modes;
    // Entries are added in mode order without gaps, which lets Load and OnOK use the selection
    // index as the mode.
    for (int m = 0; m < TriggerModes(email); ++m)
        modes.Add(wxGetTranslation(email.triggers[m].name));
    m_trigger = new wxChoice(in, DlgEmailReceiveId::Trigger, wxDefaultPosition, wxDefaultSize, modes);
    triggerBox->Add(m_trigger, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    triggerBox->Add(new wxStaticText(in, wxID_STATIC, _("time")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_time = new wxSpinCtrl(in, DlgEmailReceiveId::Time, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS, 0, kTimeCreatedMax, 0);
    triggerBox->Add(m_time, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(triggerBox, 0, wxEXPAND | wxALL, 5);

    auto* systemBox = new wxStaticBoxSizer(wxVERTICAL, this, _("system event..."));
    in = systemBox->GetStaticBox();
    auto* systemGrid = new wxGridSizer(4, wxSize(5, 5));
    // Labels for a dialog without a receiver; Load sets each of them again from the model.
    const wxString names[kSystemEvents] = {_("sys log"), _("controller log"), _("REV"), _("REV"),
                                           _("REV"),     _("REV"),            _("REV"), _("REV")};
    for (int i = 0; i < kSystemEvents; ++i) {
        m_events[i] = new wxCheckBox(in, DlgEmailReceiveId::SystemEvents[i], names[i]);
        systemGrid->Add(m_events[i], 0, wxALL, 2);
    }
    systemBox->Add(systemGrid, 0, wxEXPAND | wxALL, 5);
    top->Add(systemBox, 0, wxEXPAND | wxALL, 5);

    auto* dlogBox = new wxStaticBoxSizer(wxVERTICAL, this, _("event of dlog..."));
    // Kept because Load writes the number of data logs into the box's label.
    m_dlogBox = dlogBox->GetStaticBox();
    // Numbers in the first row, their boxes in the second.
    auto* dlogGrid = new wxFlexGridSizer(2, kDataLogs, wxSize(4, 2));
    for (int k = 0; k < kDataLogs; ++k) {
        m_dlogLabels[k] = new wxStaticText(m_dlogBox, wxID_STATIC, wxString::Format("%d", k + 1));
        dlogGrid->Add(m_dlogLabels[k], 0, wxALIGN_CENTER_HORIZONTAL);
    }
    for (int k = 0; k < kDataLogs; ++k) {
        // Data log k (0-based) takes index 8 + k, the same as its bit in eventMask. The ids do not
        // rise evenly, so they come from the table.
        m_events[kSystemEvents + k] = new wxCheckBox(m_dlogBox, DlgEmailReceiveId::DataLogs[k], wxEmptyString);
        dlogGrid->Add(m_events[kSystemEvents + k], 0, wxALIGN_CENTER_HORIZONTAL);
    }
    dlogBox->Add(dlogGrid, 0, wxALL, 5);
    top->Add(dlogBox, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(buttons, wxALL, 5, {.okIsDefault = true});
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
}

void dlg_emailrecive::Load()
{
    const EmailCfg& email = cfgMachine().email;
    _str_eMailTox1& r = *m_receiver;

    // One less than the model's length leaves room for the terminating zero, and the field's own
    // size is the upper bound. The lower bound of 1 matters because wxWidgets takes a maximum of 0
    // as no limit: a LenToAddr of 0 gives -1 and so 1.
    m_address->SetMaxLength(static_cast<unsigned long>(std::clamp(email.LenToAddr - 1, 1,
                                                                  static_cast<int>(sizeof r.toAddr) - 1)));
    m_address->ChangeValue(EmailTo_Address(r));

    for (int i = 0; i < kSystemEvents; ++i) {
        const bool reserved = EmailEvent_IsReserved(email, i);
        m_events[i]->SetLabel(reserved ? _("REV") : wxGetTranslation(email.eventSources[i]));
        // A reserved event can't be changed by the user, but its box still shows the stored bit
        // through the loop below.
        m_events[i]->Enable(!reserved);
    }
    // A mask of 0x101 ticks boxes 0 and 8, the first system event and data log 1.
    for (int i = 0; i < EventBoxes; ++i)
        m_events[i]->SetValue(((r.eventMask >> i) & 1) != 0);

    m_dlogCount = EmailDlog_Count(cfgMachine().dlogfs.count);
    m_dlogBox->SetLabel(wxString::Format(_("Number of data log ( dlog1 - %d)"), m_dlogCount));
    // Has to follow the mask loop, which would otherwise tick these boxes again. With 4 data logs,
    // boxes 12 to 23 are cleared and disabled.
    for (int k = m_dlogCount; k < kDataLogs; ++k) {
        m_events[kSystemEvents + k]->SetValue(false);
        m_events[kSystemEvents + k]->Disable();
        m_dlogLabels[k]->Disable();
    }

    // Corrected in the receiver itself, so this change stays even when the dialog is cancelled.
    r.triggerMode = EmailTrigger_Mode(email, r.triggerMode);
    // Guards against a model that lists no trigger modes; the choice then has no selection.
    if (r.triggerMode < m_trigger->GetCount())
        m_trigger->SetSelection(r.triggerMode);
    // The range goes before the value, since the spin control would hold the time to the range it
    // was created with.
    SetTimeRange(r.triggerMode);
    m_time->SetValue(r.triggerTime);
}

void dlg_emailrecive::SetTimeRange(int mode)
{
    int lowest = 0, highest = 0;
    EmailTrigger_Range(cfgMachine().email, mode, lowest, highest);
    // A highest below the lowest collapses to one value: 5 and 0 give the range 5 to 5.
    m_time->SetRange(lowest, std::max(lowest, highest));
}

void dlg_emailrecive::OnTriggerChoice(wxCommandEvent&)
{
    const int mode = m_trigger->GetSelection();
    if (m_receiver && mode != wxNOT_FOUND)
        SetTimeRange(mode);
}

void dlg_emailrecive::OnOK(wxCommandEvent& event)
{
    if (!m_receiver)
        return;
    bool boxes[EventBoxes];
    for (int i = 0; i < EventBoxes; ++i)
        boxes[i] = m_events[i]->GetValue();
    // A copy, so a refused address leaves the caller's receiver as it was.
    _str_eMailTox1 r = *m_receiver;
    r.eventMask = EmailReceiver_Mask(cfgMachine().email, m_receiver->eventMask, boxes, m_dlogCount);
    const int mode = m_trigger->GetSelection();
    // With nothing selected the receiver gets mode 0, and the time below is fitted to that mode's
    // range.
    r.triggerMode = static_cast<uint8_t>(mode == wxNOT_FOUND ? 0 : mode);
    int lowest = 0, highest = 0;
    EmailTrigger_Range(cfgMachine().email, r.triggerMode, lowest, highest);
    // std::clamp needs its upper bound no lower than its lower one, hence the max.
    r.triggerTime = static_cast<uint16_t>(std::clamp(m_time->GetValue(), lowest, std::max(lowest, highest)));
    // Clears the old address first, so that no end of a longer one stays behind a shorter new one.
    std::memset(r.toAddr, 0, sizeof r.toAddr);
    if (!StrCheckEmail(m_address->GetValue(), r.toAddr, sizeof r.toAddr)) {
        // The dialog stays open on the address to mend.
        m_address->SetFocus();
        m_address->SelectAll();
        return;
    }
    *m_receiver = r;
    // Lets the default OK handling close the dialog; the returns above leave it open.
    event.Skip();
}

// Also answers false when the dialog can't be created, and the receiver is then not touched.
bool dlg_emailrecive_Edit(wxWindow* parent, _str_eMailTox1& receiver)
{
    dlg_emailrecive dialog;
    if (!dialog.Create(&receiver, parent, DlgEmailReceiveId::Dialog, _("email receive")))
        return false;
    return dialog.ShowModal() == wxID_OK;
}
