// The TCP link panel of the communication settings dialog: host, port,
// station, time-outs and delay of the working copy, and the cloud relay's
// options with the query of the user's device list.
#pragma once

#include "comm/gui/LinkPanel.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSpinCtrl;
class wxTextCtrl;
class wxUpdateUIEvent;

class CComTCPPanel : public CLinkPanel
{
    wxDECLARE_DYNAMIC_CLASS(CComTCPPanel);
    wxDECLARE_EVENT_TABLE();

public:
    CComTCPPanel();
    CComTCPPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    // Clears the control pointers.
    void Init();

    // Writes the controls into the working copy and the cloud options; false
    // (with a message naming the field) when a field is refused.
    bool ApplySettings() override;
    // Shows the working copy and the cloud options.
    void ShowSettings() override;

    void OnCloudCheckUpdate(wxUpdateUIEvent& event);
    void OnUpdataListUpdate(wxUpdateUIEvent& event);
    void OnBTNUpdataListClick(wxCommandEvent& event);

private:
    // Builds the controls (ComTCPPanelControls.cpp).
    void CreateControls();
    void Refuse(const wxString& field, const wxString& why);

    wxComboBox* m_host = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxSpinCtrl* m_station = nullptr;
    wxCheckBox* m_toCloud = nullptr;
    wxButton* m_updateList = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxComboBox* m_device = nullptr;
    wxTextCtrl* m_connectTimeout = nullptr;
    wxTextCtrl* m_responseTimeout = nullptr;
    wxTextCtrl* m_delay = nullptr;
};
