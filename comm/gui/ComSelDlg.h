// The communication settings dialog: the user chooses the serial, TCP or USB
// link and edits its settings in the panel of that link. It works on a working
// copy of the link's settings and copies it into the link only on OK.
#pragma once

#include "comm/modbus/ModbusTypes.h"
#include "support/gui/DialogBase.h"

class CLinkPanel;
class wxBoxSizer;
class wxRadioButton;
class wxPanel;

// The working copy shared by the dialog and its three panels.
extern LinkSettings g_ComSelSettings;

class CComSelDlg : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(CComSelDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum { PanelSerial = 0, PanelTcp = 1, PanelUsb = 2 };

    CComSelDlg();
    // Copies the link's settings into the working copy, then creates the window.
    CComSelDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Replaces the panel in the slot by the panel of index 0 serial, 1 TCP, 2 USB.
    void ShowLinkPanel(int index);
    wxPanel* CurrentPanel() const { return m_panel; }

    void OnSerialSelected(wxCommandEvent& event);
    void OnTcpSelected(wxCommandEvent& event);
    void OnUsbSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    // Builds the radios, the slot and the buttons (ComSelDlgControls.cpp).
    void CreateControls();
    // Panel index of a link type; a type outside 0..3 becomes 2 in the working copy.
    static int PanelOfWorkingType();

    // The panel in the slot; the link's panel once one is shown.
    wxPanel* m_panel = nullptr;
    CLinkPanel* m_linkPanel = nullptr;
    wxBoxSizer* m_slot = nullptr;
    wxRadioButton* m_serial = nullptr;
    wxRadioButton* m_tcp = nullptr;
    wxRadioButton* m_usb = nullptr;
};
