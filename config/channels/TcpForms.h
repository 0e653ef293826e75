// What the TCP protocol pages show, as plain values, and the rules that move
// them into a channel's record and companion blocks and back. The pages only
// copy their controls into and out of a form.
#pragma once

#include <array>
#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

#include "config/channels/ChnBlockSet.h"
#include "config/channels/MbmCmd.h"

// A host choice: its selection (0 "<None>", 1 the address, 2 the name, -1
// none) and the text of the selected item.
namespace HostItem {
enum : int { None = 0, Address = 1, Name = 2 };
}
struct HostForm {
    int selection = HostItem::None;
    wxString text;
};

struct TcpChnForm {
    bool ignoreUid = true;
    int uid = 1;
    wxString port;
    bool ignoreIp = true;
    wxString ip = "0.0.0.0";
    HostForm host;
    std::array<RouteRow, Route_Rows> routes{};
    // The chosen serial or forwarding channel's id; -1 none chosen.
    int portId = -1;
    // The Modbus TCP master: its timers (connect and response in 0.1 s,
    // delay in ms) and commands. The serial bridges use the delay (after a
    // message sent on the serial port) and the client the connect time-out.
    int connectTimeout = 30;
    int delay = 0;
    int responseTimeout = 10;
    std::vector<_mbmcmdShortStd> commands;
    // The data-centre uploads: the selections of the protocol, event UID and
    // event format choices (-1 none), the event bits and the addresses.
    int upxProtocol = 0;
    int upxUid = 0;
    int upxFormat = 0;
    uint32_t events = 0;
    std::vector<Ipv4Address> centres;
};

// Event bits of the upload pages: system slots 0-7, data logs 1-16 in bits 8-23.
constexpr uint32_t Upx_EventBits = 0x00FFFFFF;

// The controls a page of that code shows when it is built.
TcpChnForm TcpForm_Fresh(uint8_t code);
// True for the codes whose pages this codec knows.
bool TcpForm_Knows(uint8_t code);

// The field of a form that did not validate.
enum class TcpField { None, Port, Address, Host, PortChoice, Protocol, Commands };

struct TcpSaveResult {
    bool ok = false;
    TcpField failed = TcpField::None;
    // What the channel cannot keep although the save goes on (user texts).
    wxArrayString notKept;
};

// Validates the form of the page of `code` into `set` (record, route entry,
// DNS/IP entry, an empty command group); `set` is left as it was when a field
// fails.
TcpSaveResult TcpForm_Save(uint8_t code, const TcpChnForm& form, const ChnPlaces& places, ChnBlockSet& set);
// The form the stored blocks give for the page of the record's protocol. Only
// the fields that page has are set; the rest keep what `form` held. A stored
// forwarding port of 0 gives portId -1.
void TcpForm_Load(const ChnBlockSet& set, TcpChnForm& form);
// The commands of the stored group into the form, for a master page on a
// channel that has a command group; false (form unchanged) otherwise.
bool TcpForm_LoadCommands(const ChnBlockSet& set, const ChnPlaces& places, TcpChnForm& form);
