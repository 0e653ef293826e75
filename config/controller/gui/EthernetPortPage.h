// The Ethernet port page (com.TcpHw): DHCP, addresses, host and user name, copy
// and paste of the block, and the firmware workbench's rows and buttons.
#pragma once

#include <functional>

#include "config/controller/gui/ControllerPage.h"

class IFirmwareBench;
struct TcpHwValues;
class wxCheckBox;
class wxTextCtrl;

namespace EthPageId {
enum : int {
    Dhcp = 10028,
    Name = 10029,  // host and user name share it
    Ip = 10030,
    Mask = 10033,
    Gateway = 10034,
    Dns1 = 10036,
    Dns2 = 10038,
    FirmwareUpgrade = 6399,
    FirmwareConfig = 6400,
    // Window ids stay below 32767: the firmware rows use 10600 to 10604.
    FirmwareFile = 10600,
    FirmwareBrowse = 10601,
    WebFile = 10602,
    WebBrowse = 10604,
};
// The page's private clipboard format.
constexpr int ClipFormat = 135;
}

class ethNethw : public ControllerPage
{
public:
    ethNethw(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool _Copy() override;
    bool _Paste() override;
    bool CanPaste() override;

    // Applies, then lets the click go on to the parent.
    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateAddress(wxUpdateUIEvent& event);
    void OnCheckChanged(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void On_BTN_FirmwareUpgrad(wxCommandEvent& event);
    void On_BTN_FirmwareCfg(wxCommandEvent& event);
    void OnFirmwareFileClick(wxCommandEvent& event);
    void OnWebFileClick(wxCommandEvent& event);

    // The upgrade button runs the workbench installed with InstallEthernetFirmwareBench
    // and the two "..." buttons ask through InstallEthernetFileQuestion
    // (config/InstallPoints.h).

    wxTextCtrl* HostName() const { return m_hostName; }
    wxTextCtrl* UserName() const { return m_userName; }
    wxCheckBox* DhcpBox() const { return m_dhcp; }
    wxTextCtrl* Address(int id) const;
    wxTextCtrl* FirmwareField() const { return m_firmware; }
    wxTextCtrl* WebField() const { return m_web; }

private:
    // The seven text fields show the texts as Apply took them: trimmed at both
    // ends, with the defaults put into empty names.
    void TrimFields(const TcpHwValues& taken);
    void Browse(wxTextCtrl* field, const wxString& wildcard);

    wxTextCtrl* m_hostName = nullptr;
    wxTextCtrl* m_userName = nullptr;
    wxButton* m_apply = nullptr;
    wxCheckBox* m_dhcp = nullptr;
    wxTextCtrl* m_ip = nullptr;
    wxTextCtrl* m_mask = nullptr;
    wxTextCtrl* m_gateway = nullptr;
    wxTextCtrl* m_dns1 = nullptr;
    wxTextCtrl* m_dns2 = nullptr;
    wxButton* m_upgrade = nullptr;
    wxButton* m_config = nullptr;
    wxTextCtrl* m_firmware = nullptr;
    wxTextCtrl* m_web = nullptr;

    wxDECLARE_EVENT_TABLE();
};
