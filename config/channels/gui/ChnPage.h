// What the TCP and serial channel pages share: the protocol choicebook, the
// references to the protocol pages' controls, modified tracking, a load that
// leaves the page as clean as it was, an all-or-nothing apply, the gateway
// table veto and the clipboard of a whole channel.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <wx/string.h>

#include <vector>

#include "config/channels/ChnBlockSet.h"
#include "config/channels/MbmCmd.h"
#include "config/gui/WidgetsPage.h"

class HostChoice;
class ProtocolPanel;
class RouteChoice;
class MbmCmdList;
class PxmCmdList;
class IpGroupList;
struct IpGroupAddress;
class CtextCtrl;
class MqttCmdList;
class wxButton;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
struct _PxmCmdStd;
class wxBookCtrlEvent;
class wxCheckBox;
class wxChoice;
class wxChoicebook;
class wxSpinCtrl;
class wxStaticBox;
class wxTextCtrl;
class wxUpdateUIEvent;

// The controls of one protocol page that the channel page reads and fills;
// null where the page has no such control.
struct ChnPageControls {
    wxCheckBox* ignoreUid = nullptr;
    wxSpinCtrl* uid = nullptr;
    wxTextCtrl* port = nullptr;
    wxCheckBox* ignoreIp = nullptr;
    wxTextCtrl* ip = nullptr;
    HostChoice* host = nullptr;
    std::array<RouteChoice*, 4> routes{};
    wxChoice* portChoice = nullptr;
    // The Modbus master pages: timers and the command list over its vector.
    wxSpinCtrl* connectTimeout = nullptr;
    wxSpinCtrl* delay = nullptr;
    wxSpinCtrl* responseTimeout = nullptr;
    MbmCmdList* commandList = nullptr;
    std::vector<_mbmcmdShortStd>* commands = nullptr;
    // The serial pages: framing mode, the bridge's electrical mode and idle
    // time, the PXM4100 base with its list, the GPRS text with its label.
    wxChoice* mode = nullptr;
    wxChoice* electrical = nullptr;
    wxSpinCtrl* idle = nullptr;
    wxTextCtrl* base = nullptr;
    PxmCmdList* pxmList = nullptr;
    std::vector<_PxmCmdStd>* pxmCommands = nullptr;
    CtextCtrl* text = nullptr;
    wxStaticText* textLabel = nullptr;
    // The upload pages: the eight system-event boxes, the data-log boxes with
    // their numbers, the three option choices and the data-centre list.
    std::array<wxCheckBox*, 8> sysEvents{};
    std::array<wxCheckBox*, 16> dlogs{};
    std::array<wxStaticText*, 16> dlogNumbers{};
    wxChoice* upxProtocol = nullptr;
    wxChoice* upxUid = nullptr;
    wxChoice* upxFormat = nullptr;
    IpGroupList* centreList = nullptr;
    std::vector<IpGroupAddress>* centres = nullptr;
    wxStaticBox* dlogGroup = nullptr;
    // The MQTT page: the platform choice, its logo, the summary field in the
    // box that "Hide Info" hides from the page's main box, the toggle button
    // and the command list.
    wxChoice* mqttPlatform = nullptr;
    wxStaticBitmap* mqttLogo = nullptr;
    wxSizer* mqttMain = nullptr;
    wxSizer* mqttInfoBox = nullptr;
    wxTextCtrl* mqttInfo = nullptr;
    wxButton* mqttInfoToggle = nullptr;
    MqttCmdList* mqttList = nullptr;
    // Groups whose titles the page sets from the channel's tables.
    wxStaticBox* hostGroup = nullptr;
    wxStaticBox* tableGroup = nullptr;
};

constexpr int ChnPage_TcpBookId = 10046;
constexpr int ChnPage_UartBookId = 10040;

class ChnPage : public _WidgetsPage
{
public:
    ChnPage(wxWindow* parent, int id, ChnKind kind);

    // The controls of the page of `code`, created on first use.
    ChnPageControls& Controls(uint8_t code);
    const ChnPageControls* FindControls(uint8_t code) const;

    // The image the page reads and writes (the live parameter image unless
    // a test gives another).
    void SetBlockImage(ChnBlockImage* image) { image_ = image; }
    ChnBlockImage& Image();

    const ChnPlaces& Places() const { return places_; }
    wxChoicebook* Book() const { return book_; }
    ProtocolPanel* SelectedPanel() const;
    bool IsModified() const { return (m_Flags & WidgetsPage_Modified) != 0; }
    void SetModified(bool on);

    // Remembers the state word, reads the blocks, selects and fills the
    // stored protocol's page; the state word and the refusal counter are put
    // back on every way out.
    void LoadFromDoc() override;
    // Validates the selected page into a block set and writes it whole.
    bool Apply() override;

    // The clipboard format of a whole channel of this kind.
    wxString ClipFormatName() const;
    int BookId() const { return places_.kind == ChnKind::Tcp ? ChnPage_TcpBookId : ChnPage_UartBookId; }

protected:
    // Builds the choicebook's protocol pages from the model's list (one page
    // per name, a name given twice is logged) into `book_`.
    void AddProtocolPages(const wxArrayString& names);
    // Fills the stored protocol's page from the blocks read.
    virtual void LoadChannel(const ChnBlockSet& set) = 0;
    // The selected page's controls into `set`; false when a field fails.
    virtual bool SaveChannel(ProtocolPanel* page, ChnBlockSet& set) = 0;
    // Before Apply validates the selected page.
    virtual void PrepareApply() {}
    // After a text of the page changed, before the page is marked modified.
    virtual void TextEdited() {}

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnBookChanging(wxBookCtrlEvent& event);
    void OnEdited(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);

    // Whole-channel copy and paste through the clipboard record; whether the
    // clipboard offers one is answered as last heard (for update handlers).
    bool CopyChannel();
    bool PasteChannel();
    bool ClipboardOffersChannel();

    ChnPlaces places_;
    wxChoicebook* book_ = nullptr;

private:
    ChnBlockImage live_;
    ChnBlockImage* image_ = nullptr;
    std::map<uint8_t, ChnPageControls> controls_;
};

// The channel page of this window's choicebook (the protocol pages' owner), or null.
ChnPage* ChnPage_Of(wxWindow* protocolPanel);
