// The configuration page of one TCP channel: the protocol choicebook of the
// protocols the model offers on the channel, load, apply, the gateway-table
// veto and copy and paste of the whole channel.
#pragma once

#include "config/channels/TcpForms.h"
#include "config/channels/gui/ChnPage.h"
#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "config/mqtt/MqttBlock.h"

class _WidgetsPage;

namespace TcpPageId {
// Controls the enable rules follow: each is enabled while its "ignore" box is clear.
enum : int {
    MbsTcpUid = 10053,
    MbsTcpIp = 10054,
    MbsrTcpIp = 10012,
    MbsZTcpUid = 10029,
    PxmUid = 10085,
    PxmIp = 10088,
    MbsrNtTcpIp = 10203,
};
// The MQTT page's buttons, handled by the channel page.
enum : int { MqttBrokerSet = 10112, MqttInfoToggle = 10110 };
} // namespace TcpPageId

class chntcp : public ChnPage, public IMqttBrokerOwner
{
public:
    chntcp(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~chntcp() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    bool _Copy() override { return CopyChannel(); }
    bool _Paste() override { return PasteChannel(); }
    bool CanPaste() override { return ClipboardOffersChannel(); }

    // The form the controls of the page of `code` show, and the reverse.
    TcpChnForm ReadForm(uint8_t code) const;
    void WriteForm(uint8_t code, const TcpChnForm& form);
    // The event bits of the two upload pages' boxes, and the reverse.
    uint32_t GetUpx1EventMask() const;
    uint32_t GetUpxnEventMask() const;
    void SetUpx1EventMask(uint32_t bits);
    void SetUpxnEventMask(uint32_t bits);
    // Trims the port and address texts of the pages that have them.
    void TrimAddressTexts();
    // The header line.
    wxString HeaderText() const;

    // The MQTT settings the page keeps while it lives: one broker record per
    // platform (all zero when the page is built) and the publish commands.
    _MqttBrokerStd* MqttBrokerRecord(int platform) override;
    MqttCmdVector& MqttCommands() { return mqttCommands_; }
    // The selected platform (-1 none or no MQTT page).
    int MqttPlatformSelected() const;
    // The summary of the selected platform's record, secrets masked.
    wxString BrokerInfoText() const;
    // Logo and summary of the selected platform.
    void RefreshBroker();

protected:
    void LoadChannel(const ChnBlockSet& set) override;
    bool SaveChannel(ProtocolPanel* page, ChnBlockSet& set) override;

private:
    void OnUpdateIgnored(wxUpdateUIEvent& event);
    void OnBrokerSet(wxCommandEvent& event);
    void OnBrokerInfoToggle(wxCommandEvent& event);
    void OnPlatformChoice(wxCommandEvent& event);
    void MqttSettings_Unpack(const ChnBlockSet& set);
    bool MqttSettings_Pack(ChnBlockSet& set);

    _MqttBrokerStd mqttRecords_[MqttPlatform::Count] = {};
    MqttCmdVector mqttCommands_;
};
