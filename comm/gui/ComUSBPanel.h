// The USB link panel of the communication settings dialog: the USB device and
// time-out of the working copy. There is no USB device layer, so the device
// list stays empty.
#pragma once

#include "comm/gui/LinkPanel.h"

class wxComboBox;
class wxTextCtrl;

class CComUSBPanel : public CLinkPanel
{
    wxDECLARE_DYNAMIC_CLASS(CComUSBPanel);
    wxDECLARE_EVENT_TABLE();

public:
    CComUSBPanel();
    CComUSBPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Link type USB and the time-out into the working copy; true.
    bool ApplySettings() override;
    // Shows the time-out of the working copy.
    void ShowSettings() override;
    void OnUsbDeviceSelected(wxCommandEvent& event);

private:
    // Builds the controls (ComUSBPanelControls.cpp).
    void CreateControls();

    wxTextCtrl* m_timeout = nullptr;
    wxComboBox* m_device = nullptr;
};
