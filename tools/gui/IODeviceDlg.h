// The modal dialog that shows and edits one remote I/O device.
#pragma once

#include <array>

#include "support/gui/DialogBase.h"
#include "tools/ioconfig/IODevice.h"

class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class CIODeviceDlg : public DialogBase
{
public:
    explicit CIODeviceDlg(wxWindow* parent);

    // Shows a device in the controls (a copy is kept).
    void SetDevice(const CIODevice& device);
    // The device as OK read it from the controls.
    const CIODevice& GetDevice() const { return device_; }

    // The controls, for the window's users and tests.
    wxChoice* TypeChoice() const { return type_; }
    wxSpinCtrl* ControllerSpin() const { return controller_; }
    wxSpinCtrl* ScanSpin() const { return scan_; }
    wxTextCtrl* OctetBox(int i) const { return octets_[i]; }
    wxStaticText* StartInputLabel() const { return startInputLabel_; }
    wxStaticText* StartOutputLabel() const { return startOutputLabel_; }
    wxSpinCtrl* StartInputSpin() const { return startInput_; }
    wxSpinCtrl* InputCountSpin() const { return inputs_; }
    wxSpinCtrl* StartOutputSpin() const { return startOutput_; }
    wxSpinCtrl* OutputCountSpin() const { return outputs_; }

private:
    // The control layout (IODeviceDlgLayout.cpp).
    void CreateControls();
    void ShowDevice();
    void ShowAddressLabels(int type);
    void OnTypeChosen(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    CIODevice device_;
    // What ShowDevice put in each control: a control still showing it was not
    // changed, and its value of the device stays.
    struct Shown {
        int type = 0;
        int scan = 0;
        std::array<wxString, 4> octets;
        int startInput = 0, inputs = 0, startOutput = 0, outputs = 0;
    } shown_;

    wxChoice* type_ = nullptr;
    wxSpinCtrl* controller_ = nullptr;
    wxSpinCtrl* scan_ = nullptr;
    std::array<wxTextCtrl*, 4> octets_{};
    wxStaticText* startInputLabel_ = nullptr;
    wxSpinCtrl* startInput_ = nullptr;
    wxSpinCtrl* inputs_ = nullptr;
    wxStaticText* startOutputLabel_ = nullptr;
    wxSpinCtrl* startOutput_ = nullptr;
    wxSpinCtrl* outputs_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
