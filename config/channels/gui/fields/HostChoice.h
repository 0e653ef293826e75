// Drop-down choice of a remote host: "<None>", a static IPv4 address or a DNS
// name. Picking the address or the name asks for it in a text-entry dialog.
#pragma once

#include <array>
#include <cstdint>
#include <wx/choice.h>

class HostChoice : public wxChoice
{
public:
    // Longest text the entry dialogs take.
    static constexpr int EntryMax = 31;

    HostChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxArrayString& choices = wxArrayString(),
               long style = 0, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = "choice");

    // Rebuilds the items from the stored members and selects "<None>".
    void Setup(bool dnsAllowed);
    // The address, first octet in the low byte, as item 1, selected.
    void SetIp(uint32_t address);
    void SetIp(const std::array<uint8_t, 4>& address);
    // The name as item 2, selected; nothing changes when names are not allowed.
    void SetDns(const wxString& name);
    void OnChoice(wxCommandEvent& event);

    bool DnsAllowed() const { return dnsAllowed_; }
    const wxString& StoredDns() const { return dns_; }
    const std::array<uint8_t, 4>& StoredIp() const { return ip_; }

    // The default name of a new control and the example lines of the prompts.
    static wxString DefaultName();
    static wxString AddressPrompt();
    static wxString NamePrompt();

private:
    void BindChoice();
    void UnbindChoice();
    // Asks until the text is accepted (true, `text` the accepted form) or cancelled.
    bool AskAddress(wxString& text);
    bool AskName(wxString& text);

    wxString dns_;
    std::array<uint8_t, 4> ip_{};
    bool dnsAllowed_ = true;
    bool bound_ = false;
};
