// The serial link panel of the communication settings dialog: port, line
// settings, framing (the link type), station, response time-out and delay of
// the working copy, and the button that runs the auto-detection.
#pragma once

#include "comm/gui/LinkPanel.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

class CComRS232Panel : public CLinkPanel
{
    wxDECLARE_DYNAMIC_CLASS(CComRS232Panel);
    wxDECLARE_EVENT_TABLE();

public:
    CComRS232Panel();
    CComRS232Panel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void ShowSettings() override;
    // Writes the controls into the working copy; false (with a message) when
    // a field cannot be stored.
    bool ApplySettings() override;
    // Takes the serial fields of the link's settings into the working copy and
    // shows them (after a successful auto-detection).
    void ReloadFromLink();

    void OnAdvanceClick(wxCommandEvent& event);
    void OnDetectClick(wxCommandEvent& event);

private:
    // Builds the controls (ComRS232PanelControls.cpp).
    void CreateControls();
    // Fills the port list: the machine's ports and the working copy's path.
    void FillPortList();

    wxChoice* m_port = nullptr;
    wxChoice* m_baud = nullptr;
    wxChoice* m_dataBits = nullptr;
    wxChoice* m_parity = nullptr;
    wxChoice* m_stopBits = nullptr;
    wxRadioButton* m_rtu = nullptr;
    wxRadioButton* m_ascii = nullptr;
    wxSpinCtrl* m_station = nullptr;
    wxTextCtrl* m_timeout = nullptr;
    wxTextCtrl* m_delay = nullptr;
    wxCheckBox* m_automaticAddress = nullptr;
    wxButton* m_advance = nullptr;
    wxButton* m_detect = nullptr;
};
