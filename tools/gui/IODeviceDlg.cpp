/*
 * Moves one device between the dialog's own copy and its controls. ShowDevice fills the controls
 * and records what they then display; OnOk compares against that record and writes only changed
 * values into the copy, which the caller reads after the dialog returns wxID_OK. The controls must
 * exist before anything is shown, so the constructor creates them first and sizes the window last.
 */
#include "tools/gui/IODeviceDlg.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "support/gui/FitToSizer.h"
#include "tools/gui/IOConfigIds.h"

// clang-format off
wxBEGIN_EVENT_TABLE(CIODeviceDlg, DialogBase)
    EVT_CHOICE(IOConfigId::TypeChoice, CIODeviceDlg::OnTypeChosen)
    EVT_BUTTON(wxID_OK, CIODeviceDlg::OnOk)
wxEND_EVENT_TABLE()
// clang-format on

CIODeviceDlg::CIODeviceDlg(wxWindow* parent)
    : DialogBase(parent, wxID_ANY, _("Device Configuration"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    CreateControls();
    ShowDevice();
    FitToSizerAndCentre(this);
}

void CIODeviceDlg::SetDevice(const CIODevice& device)
{
    device_.CopyFrom(device);
    ShowDevice();
}

void CIODeviceDlg::ShowDevice()
{
    const auto& ip = device_.GetIp();
    // Types count from 1 and choice rows from 0: type 1 selects row 0. OnTypeChosen and OnOk add
    // the 1 back.
    type_->SetSelection(device_.GetType() - 1);
    type_->SetFocus();
    controller_->SetValue(device_.GetControllerNumber());
    controller_->Disable();
    scan_->SetValue(device_.GetScanInterval());
    for (int i = 0; i < 4; ++i)
        octets_[i]->ChangeValue(wxString::Format("%d", ip[i]));
    // The start addresses are unsigned 32-bit, so they are capped before the cast; 4294967295
    // becomes 2147483647 instead of a negative number. The spin control has its own, lower limit
    // of 8000.
    startInput_->SetValue(static_cast<int>(std::min<uint32_t>(device_.GetStartInput(), INT32_MAX)));
    startOutput_->SetValue(static_cast<int>(std::min<uint32_t>(device_.GetStartOutput(), INT32_MAX)));
    inputs_->SetValue(device_.GetInputCount());
    outputs_->SetValue(device_.GetOutputCount());
    ShowAddressLabels(device_.GetType());

    // Read back from the controls, not from the device, because a control may limit what it is
    // given. If a start of 9000 is displayed as 8000, 8000 is recorded, and an untouched control
    // leaves 9000 in the device.
    shown_.type = type_->GetSelection();
    shown_.scan = scan_->GetValue();
    for (int i = 0; i < 4; ++i)
        shown_.octets[i] = octets_[i]->GetValue();
    shown_.startInput = startInput_->GetValue();
    shown_.inputs = inputs_->GetValue();
    shown_.startOutput = startOutput_->GetValue();
    shown_.outputs = outputs_->GetValue();
}

void CIODeviceDlg::ShowAddressLabels(int type)
{
    const bool analogue = type == IODEVICE_AB_IF2XOF2I;
    startInputLabel_->SetLabel(analogue ? _("Starting Logical Input: AI?") : _("Starting Logical Input: X?"));
    startOutputLabel_->SetLabel(analogue ? _("Starting Logical Output: AO?") : _("Starting Logical Output: Y?"));
}

void CIODeviceDlg::OnTypeChosen(wxCommandEvent&)
{
    const int type = type_->GetSelection() + 1;
    ShowAddressLabels(type);
    // Choosing a type replaces both counts, also ones the user typed: 2 for the analogue type, 8
    // for the others. The device copy changes only on OK.
    const int count = type == IODEVICE_AB_IF2XOF2I ? 2 : 8;
    inputs_->SetValue(count);
    outputs_->SetValue(count);
}

void CIODeviceDlg::OnOk(wxCommandEvent&)
{
    // A control the user left as it was shown keeps the device's own value,
    // also one outside the control's range; the controller number is not
    // editable here and is never read back.
    if (type_->GetSelection() != shown_.type)
        device_.SetType(type_->GetSelection() + 1);
    if (scan_->GetValue() != shown_.scan)
        device_.SetScanInterval(static_cast<unsigned>(scan_->GetValue()));
    for (int i = 0; i < 4; ++i)
        if (octets_[i]->GetValue() != shown_.octets[i])
            device_.SetIpOctet(i, octets_[i]->GetValue());
    if (startInput_->GetValue() != shown_.startInput)
        device_.SetStartInput(static_cast<uint32_t>(startInput_->GetValue()));
    if (inputs_->GetValue() != shown_.inputs)
        device_.SetInputCount(inputs_->GetValue());
    if (startOutput_->GetValue() != shown_.startOutput)
        device_.SetStartOutput(static_cast<uint32_t>(startOutput_->GetValue()));
    if (outputs_->GetValue() != shown_.outputs)
        device_.SetOutputCount(outputs_->GetValue());
    EndDialog(wxID_OK);
}
