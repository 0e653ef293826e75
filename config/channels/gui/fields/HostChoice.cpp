/*
 * Keeps a drop-down whose items are found by index: none at 0, the address at 1 and, if names are
 * allowed, the name at 2. Setup builds the items, SetIp and SetDns overwrite theirs, and OnChoice
 * asks for a new text when the user picks one. A text entered that way goes into the item only;
 * ip_ and dns_ keep what the setters stored, and Setup rebuilds from those.
 */
#include "config/channels/gui/fields/HostChoice.h"

#include <wx/intl.h>
#include <wx/textdlg.h>

#include "config/doc/model/TextFields.h"
#include "support/gui/EnterPressesOk.h"

namespace {

// The entry dialog; Enter in the field is OK.
class HostEntryDialog : public wxTextEntryDialog
{
public:
    HostEntryDialog(wxWindow* parent, const wxString& prompt, const wxString& value)
        : wxTextEntryDialog(parent, prompt, _("Please enter a string"), value, wxOK | wxCANCEL)
    {
        SetMaxLength(HostChoice::EntryMax);
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (!PressOkOnEnter(this, event))
                event.Skip();
        });
    }
};

// Shows the entry dialog until `accept` takes the entered text or the user cancels.
template <class Accept>
bool AskUntilAccepted(wxWindow* parent, const wxString& prompt, wxString& text, Accept accept)
{
    // Each round opens a new dialog filled with the last entry, so a rejected text can be
    // corrected instead of retyped. The caller's text is written only on acceptance and survives a
    // cancel.
    wxString entered = text;
    for (;;) {
        HostEntryDialog dlg(parent, prompt, entered);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        entered = dlg.GetValue();
        wxString accepted;
        if (accept(entered, accepted)) {
            text = accepted;
            return true;
        }
    }
}

} // namespace

// Picks are not handled until Setup binds OnChoice, and Setup also discards the items given in
// `choices`.
HostChoice::HostChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       const wxArrayString& choices, long style, const wxValidator& validator,
                       const wxString& name)
    : wxChoice(parent, id, pos, size, choices, style, validator, name), dns_(DefaultName())
{
}

wxString HostChoice::DefaultName()
{
    return "host.example.com";
}

wxString HostChoice::AddressPrompt()
{
    return _("enter the static ip") + "\n" + "192.0.2.10";
}

wxString HostChoice::NamePrompt()
{
    return _("enter the dns name") + "\n" + "server.example.com";
}

// The flag allows one binding at most, so a single UnbindChoice removes it even after Setup has
// run several times.
void HostChoice::BindChoice()
{
    if (!bound_)
        Bind(wxEVT_CHOICE, &HostChoice::OnChoice, this);
    bound_ = true;
}

void HostChoice::UnbindChoice()
{
    if (bound_)
        Unbind(wxEVT_CHOICE, &HostChoice::OnChoice, this);
    bound_ = false;
}

void HostChoice::Setup(bool dnsAllowed)
{
    dnsAllowed_ = dnsAllowed;
    // The order of the appends fixes the indexes used everywhere else. The optional name comes
    // last, so the address stays at 1 either way.
    Clear();
    Append(_("<None>"));
    Append(Ipv4ToStr(ip_.data()));
    if (dnsAllowed_)
        Append(dns_);
    SetSelection(FindString(_("<None>")));
    BindChoice();
}

void HostChoice::SetIp(const std::array<uint8_t, 4>& address)
{
    ip_ = address;
    // The handler is restored only if it was bound before, so calling this ahead of Setup does not
    // bind it early.
    const bool was = bound_;
    UnbindChoice();
    // Without an address item the value is only stored, and the next Setup lists it.
    if (GetCount() > 1) {
        SetString(1, Ipv4ToStr(ip_.data()));
        SetSelection(1);
    }
    if (was)
        BindChoice();
}

void HostChoice::SetIp(uint32_t address)
{
    // For example, 0x0A0200C0 yields the bytes 192, 0, 2, 10 and is shown as 192.0.2.10.
    SetIp(std::array<uint8_t, 4>{static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                                 static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24)});
}

void HostChoice::SetDns(const wxString& name)
{
    dns_ = name;
    // The name is already stored at this point, so a later Setup(true) lists it even if there is
    // no item for it now.
    if (!dnsAllowed_ || GetCount() < 3)
        return;
    const bool was = bound_;
    UnbindChoice();
    SetString(2, name);
    SetSelection(2);
    if (was)
        BindChoice();
}

bool HostChoice::AskAddress(wxString& text)
{
    return AskUntilAccepted(this, AddressPrompt(), text, [](const wxString& entered, wxString& accepted) {
        uint8_t address[4];
        // Trim changes its string in place, hence the copy of the const entry. Blanks around the
        // address are tolerated, and the accepted text is formatted anew from the four bytes.
        if (!StrToIpv4(wxString(entered).Trim(true).Trim(false), address))
            return false;
        accepted = Ipv4ToStr(address);
        return true;
    });
}

bool HostChoice::AskName(wxString& text)
{
    return AskUntilAccepted(this, NamePrompt(), text, [](const wxString& entered, wxString& accepted) {
        char name[100] = {};
        if (!StrCheckHostName(entered, name, sizeof name))
            return false;
        // The item gets the name as StrCheckHostName wrote it to the buffer, not the text as
        // typed.
        accepted = wxString::FromAscii(name);
        return true;
    });
}

// The original event is not skipped, so the parent gets only the queued one. That event carries no
// selection, so the parent must read it from the control; it arrives after this handler has
// finished, with the item text already updated.
void HostChoice::OnChoice(wxCommandEvent& event)
{
    const int n = event.GetInt();
    if (n == 1 && GetCount() > 1) {
        wxString text = GetString(1);
        if (AskAddress(text))
            SetString(1, text);
        // Runs after a cancel too: the item is then selected with its old text.
        SetSelection(1);
    } else if (n == 2 && dnsAllowed_ && GetCount() > 2) {
        wxString text = GetString(2);
        if (AskName(text))
            SetString(2, text);
        SetSelection(2);
    }
    // Handled here; the page hears of every pick through one event of its own.
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}
