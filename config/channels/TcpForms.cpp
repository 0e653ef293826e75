/*
 * Moves values between a TCP page's form and the blocks stored for a channel: the record, route
 * entry, DNS/IP entry and command group. TcpForm_Save builds them in locals and writes them to the
 * set once the checks have passed; TcpForm_Load reverses this for all but the master's commands,
 * which TcpForm_LoadCommands reads. The option bytes and the ip field of the record change meaning
 * with the protocol code, so saving and loading must agree code by code.
 */
#include "config/channels/TcpForms.h"

#include <algorithm>
#include <cstring>
#include <wx/intl.h>

#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/TextFields.h"

namespace {

bool HasHost(uint8_t code)
{
    return code == ChnProto::mbsZTcp || code == ChnProto::mbsrZTcp || code == ChnProto::mbsrZNtTcp;
}
bool HasIpFilter(uint8_t code)
{
    return code == ChnProto::mbsTcp || code == ChnProto::mbsTcpPXM4100 || code == ChnProto::mbsrTcp ||
           code == ChnProto::mbsrNtTcp;
}
bool HasIgnoreUid(uint8_t code)
{
    return code == ChnProto::mbsTcp || code == ChnProto::mbsTcpPXM4100 || code == ChnProto::mbsZTcp;
}
bool HasForwarding(uint8_t code)
{
    return code == ChnProto::mbsrNtTcp || code == ChnProto::mbsrZNtTcp;
}

// Fills the host into the record and the DNS/IP entry; false when it fails.
bool SaveHost(const HostForm& host, _tcpChnStd& record, std::array<uint8_t, DnsIp_EntryBytes>& dns)
{
    // The dns entry is left alone here, so the caller's zeroed bytes are what gets stored with a
    // plain address.
    if (host.selection == HostItem::Address) {
        uint8_t address[4];
        if (!StrToIpv4(host.text, address))
            return false;
        std::memcpy(record.ip.data(), address, 4);
        return true;
    }
    if (host.selection == HostItem::Name) {
        _dnsIpTbl entry;
        if (!DnsIp_SetName(entry, host.text))
            return false;
        DnsIp_Encode(entry, dns.data());
        // This suits codes that keep flags in opt2. The tcp2Uart_Client path keeps its delay there
        // and has to move the flag afterwards.
        record.opt2 |= TcpChnFlag::DnsName;
        record.ip.fill(0);
        return true;
    }
    // With <None> or no selection, a page that needs a host cannot be saved.
    return false;
}

} // namespace

// Gate for both TcpForm_Save and TcpForm_Load. A code added here also needs its option bytes
// handled in both, or little more than its port and UID is stored.
bool TcpForm_Knows(uint8_t code)
{
    switch (code) {
    case ChnProto::mbsTcp:
    case ChnProto::mbsZTcp:
    case ChnProto::mbsTcpPXM4100:
    case ChnProto::mbsrTcp:
    case ChnProto::mbsrZTcp:
    case ChnProto::mbsrNtTcp:
    case ChnProto::mbsrZNtTcp:
    case ChnProto::mbmTcp:
    case ChnProto::tcp2Uart_Client:
    case ChnProto::tcp2Uart_Server:
    case ChnProto::Tcp_Upx1:
    case ChnProto::Tcp_Upxn:
        return true;
    default:
        return false;
    }
}

// Does not ask TcpForm_Knows: a code without a case of its own gets port 13000 and otherwise the
// struct's defaults.
TcpChnForm TcpForm_Fresh(uint8_t code)
{
    TcpChnForm f;
    switch (code) {
    case ChnProto::mbsTcp:
    case ChnProto::mbsrTcp:
        f.port = "502";
        break;
    case ChnProto::mbmTcp:
        f.port = "502";
        f.ip.clear();
        break;
    case ChnProto::tcp2Uart_Client:
        f.port = "9999";
        break;
    case ChnProto::tcp2Uart_Server:
        f.port = "9999";
        f.delay = 1;
        break;
    case ChnProto::mbsTcpPXM4100:
        f.port = "508";
        break;
    case ChnProto::mbsrNtTcp:
        f.port = "508";
        f.uid = 200;
        break;
    case ChnProto::mbsrZNtTcp:
        f.port = "13000";
        f.uid = 200;
        break;
    default:
        f.port = "13000";
        break;
    }
    return f;
}

TcpSaveResult TcpForm_Save(uint8_t code, const TcpChnForm& form, const ChnPlaces& places, ChnBlockSet& set)
{
    TcpSaveResult result;
    // Returns the result with ok still false; notes already collected in notKept go along with it.
    auto fail = [&](TcpField field) {
        result.failed = field;
        return result;
    };
    if (!TcpForm_Knows(code))
        return fail(TcpField::Protocol);

    _tcpChnStd r;
    r.proto = code;
    std::array<uint8_t, DnsIp_EntryBytes> dns{};
    RouteEntry routes;

    if (HasIgnoreUid(code)) {
        if (form.ignoreUid)
            r.opt2 |= TcpChnFlag::IgnoreUid;
        // An ignored UID is stored as 0, so the number on the page does not survive a save and
        // load.
        r.opt1 = form.ignoreUid ? 0 : static_cast<uint8_t>(form.uid);
    } else {
        // Provisional for the master, bridge and upload codes: their blocks further down overwrite
        // opt1 with a time-out, a port id or a protocol.
        r.opt1 = static_cast<uint8_t>(form.uid);
    }
    if (HasIpFilter(code) && form.ignoreIp)
        r.opt2 |= TcpChnFlag::AnyClient;

    wxString port = form.port;
    if (!StrToPort(port, r.port))
        return fail(TcpField::Port);

    // The address is parsed only when it is used as a filter, so a bad text behind the ignore
    // choice does not stop the save.
    if (HasIpFilter(code) && !form.ignoreIp) {
        uint8_t address[4];
        if (!StrToIpv4(form.ip, address))
            return fail(TcpField::Address);
        std::memcpy(r.ip.data(), address, 4);
    }
    if (HasHost(code) && !SaveHost(form.host, r, dns))
        return fail(TcpField::Host);

    if (code == ChnProto::mbsTcpPXM4100) {
        if (form.portId < 0 || form.portId > 0xFF)
            return fail(TcpField::PortChoice);
        r.opt3 = static_cast<uint8_t>(form.portId);
    }
    if (HasForwarding(code)) {
        // 255 is refused because the id is stored plus one: 254 becomes 255, while 255 would wrap
        // to 0, the value TcpForm_Load reads as no choice.
        if (form.portId < 0 || form.portId >= 0xFF)
            return fail(TcpField::PortChoice);
        r.opt3 = static_cast<uint8_t>(form.portId + 1);
    }

    if (code == ChnProto::mbmTcp) {
        uint8_t address[4];
        if (!StrToIpv4(form.ip, address))
            return fail(TcpField::Address);
        std::memcpy(r.ip.data(), address, 4);
        r.opt1 = static_cast<uint8_t>(form.connectTimeout);
        r.opt2 = static_cast<uint8_t>(form.delay);
        r.opt3 = static_cast<uint8_t>(form.responseTimeout);
    }

    // An unset portId of -1 becomes 0xFF & 0x0F = 15, which TcpForm_Load turns back into -1.
    if (code == ChnProto::tcp2Uart_Client || code == ChnProto::tcp2Uart_Server) {
        // The serial port's id in the low nibble; 15 for none.
        r.opt1 = static_cast<uint8_t>((form.portId < 0 ? 0xFF : form.portId) & 0x0F);
        r.opt2 = static_cast<uint8_t>(form.delay);
        if (code == ChnProto::tcp2Uart_Client) {
            r.opt3 = static_cast<uint8_t>(form.connectTimeout);
            if (!SaveHost(form.host, r, dns))
                return fail(TcpField::Host);
            // SaveHost has just set the name flag inside the delay byte, so the delay is written
            // again and the flag moves to opt1. The selection is tested as well because a delay
            // may have that same bit set while the host is a plain address.
            if (r.opt2 & TcpChnFlag::DnsName && form.host.selection == HostItem::Name) {
                r.opt2 = static_cast<uint8_t>(form.delay);
                r.opt1 |= TcpChn_ClientDnsName;
            }
            if (form.host.selection == HostItem::Name && !places.HasDns())
                result.notKept.push_back(_("This channel has no DNS/IP table: the host name is not kept."));
        }
    }

    if (code == ChnProto::Tcp_Upx1 || code == ChnProto::Tcp_Upxn) {
        // The protocol fills its byte; the UID and format each keep their own half.
        r.opt1 = static_cast<uint8_t>(form.upxProtocol < 0 ? 0xFF : form.upxProtocol);
        // Format in the low half, UID in the high half: format 1 with UID 2 gives 0x21. An unset
        // choice is stored as 0 and loads as 0, not as -1.
        r.opt2 = static_cast<uint8_t>((form.upxFormat < 0 ? 0 : form.upxFormat & 0x0F) |
                                      (form.upxUid < 0 ? 0 : (form.upxUid & 0x0F) << 4));
        // For the upload codes the ip field carries the event bits, lowest byte first, so
        // 0x00010203 becomes 03 02 01 00. The addresses go into the DNS/IP entry instead.
        const uint32_t events = form.events & Upx_EventBits;
        for (int i = 0; i < 4; ++i)
            r.ip[i] = static_cast<uint8_t>((events >> (8 * i)) & 0xFF);
        _dnsIpTbl entry;
        if (code == ChnProto::Tcp_Upx1) {
            if (form.host.selection == HostItem::Address) {
                uint8_t address[4];
                if (!StrToIpv4(form.host.text, address))
                    return fail(TcpField::Host);
                if (!DnsIp_SetAddresses(entry, {{address[0], address[1], address[2], address[3]}}))
                    return fail(TcpField::Host);
                // For Tcp_Upx1, opt3 tells how to read the entry: 1 for an address, 0 for a name.
                // For Tcp_Upxn it is the number of addresses.
                r.opt3 = 1;
            } else if (form.host.selection == HostItem::Name) {
                if (!DnsIp_SetName(entry, form.host.text))
                    return fail(TcpField::Host);
                r.opt3 = 0;
            } else {
                return fail(TcpField::Host);
            }
        } else {
            if (!DnsIp_SetAddresses(entry, form.centres))
                return fail(TcpField::Host);
            r.opt3 = static_cast<uint8_t>(form.centres.size());
        }
        DnsIp_Encode(entry, dns.data());
        // Tcp_Upx1 is sure to have a host by now. Tcp_Upxn may have an empty list, and then
        // nothing is lost and no note is due.
        if (!places.HasDns() && (code == ChnProto::Tcp_Upx1 || !form.centres.empty()))
            result.notKept.push_back(_("This channel has no DNS/IP table: the data centre's address is not kept."));
    }

    const bool table = ChnBlockSet::UsesRoute(ChnKind::Tcp, code);
    if (table) {
        routes.rows = form.routes;
        if (!places.HasRoute()) {
            bool any = false;
            // A row counts as used when its master is not 0xFF or its uidMask is not 0. A table of
            // unused rows loses nothing, so it raises no note.
            for (const RouteRow& row : form.routes)
                any = any || row.master != 0xFF || row.uidMask != 0;
            if (any)
                result.notKept.push_back(_("This channel has no gateway address table: the routes are not kept."));
        }
    }

    // Starts as a zeroed group marked free, and is stored that way unless the code is mbmTcp and
    // the channel has a command group.
    std::vector<uint8_t> group(ChnGroup_Bytes, 0);
    group[0] = ChnGroup_Free;
    if (code == ChnProto::mbmTcp) {
        if (places.HasGroup()) {
            if (!MbmCmdBlock_Pack(group.data(), places.id, code, form.commands))
                return fail(TcpField::Commands);
        } else if (!form.commands.empty()) {
            result.notKept.push_back(_("This channel has no command group: the Modbus commands are not kept."));
        }
    }

    // No check follows this point. All four blocks are replaced whatever the code, so routes, host
    // names or commands of a former protocol do not stay behind.
    TcpChn_Encode(r, set.record.data());
    Route_Encode(routes, set.route.data());
    set.dns = dns;
    set.group = std::move(group);
    result.ok = true;
    return result;
}

void TcpForm_Load(const ChnBlockSet& set, TcpChnForm& form)
{
    const _tcpChnStd r = TcpChn_Decode(set.record.data());
    const uint8_t code = r.proto;
    if (!TcpForm_Knows(code))
        return;
    form.uid = r.opt1;
    form.port = wxString::Format("%d", r.port);
    if (HasIgnoreUid(code))
        form.ignoreUid = (r.opt2 & TcpChnFlag::IgnoreUid) != 0;
    if (HasIpFilter(code)) {
        form.ignoreIp = (r.opt2 & TcpChnFlag::AnyClient) != 0;
        form.ip = Ipv4ToStr(r.ip.data());
    }
    if (HasHost(code)) {
        if (r.opt2 & TcpChnFlag::DnsName) {
            form.host.selection = HostItem::Name;
            form.host.text = DnsIp_Name(DnsIp_Decode(set.dns.data()));
        } else {
            form.host.selection = HostItem::Address;
            form.host.text = Ipv4ToStr(r.ip.data());
        }
    }
    if (code == ChnProto::mbsTcpPXM4100)
        form.portId = r.opt3;
    // Undoes the plus one of saving: a stored 5 gives id 4.
    if (HasForwarding(code))
        form.portId = r.opt3 == 0 ? -1 : r.opt3 - 1;
    if (ChnBlockSet::UsesRoute(ChnKind::Tcp, code))
        form.routes = Route_Decode(set.route.data()).rows;
    if (code == ChnProto::tcp2Uart_Client || code == ChnProto::tcp2Uart_Server) {
        // Masked because opt1 of a client can also hold the name flag.
        const int port = r.opt1 & 0x0F;
        form.portId = port == 0x0F ? -1 : port;
        form.delay = r.opt2;
        if (code == ChnProto::tcp2Uart_Client) {
            form.connectTimeout = r.opt3;
            if (r.opt1 & TcpChn_ClientDnsName)
                form.host = {HostItem::Name, DnsIp_Name(DnsIp_Decode(set.dns.data()))};
            else
                form.host = {HostItem::Address, Ipv4ToStr(r.ip.data())};
        }
    }
    if (code == ChnProto::Tcp_Upx1 || code == ChnProto::Tcp_Upxn) {
        const _dnsIpTbl entry = DnsIp_Decode(set.dns.data());
        form.upxProtocol = r.opt1;
        form.upxFormat = r.opt2 & 0x0F;
        form.upxUid = r.opt2 >> 4;
        // Rebuilds the bits lowest byte first. The top byte is widened to uint32_t before the
        // shift, since a byte promoted to int and shifted by 24 could reach the sign bit.
        form.events = (r.ip[0] | r.ip[1] << 8 | r.ip[2] << 16 | uint32_t(r.ip[3]) << 24) & Upx_EventBits;
        if (code == ChnProto::Tcp_Upx1) {
            if (r.opt3 == 0)
                form.host = {HostItem::Name, DnsIp_Name(entry)};
            else
                form.host = {HostItem::Address, Ipv4ToStr(entry.dnsIpBody.data())};
        } else {
            // The record's count, never beyond the eight addresses the entry holds.
            const size_t n = std::min<size_t>(r.opt3, DnsIp_AddressRoom);
            // Cleared first because push_back would add to the addresses already in the form.
            // Address i takes bytes 4i to 4i + 3, so the third one is bytes 8 to 11.
            form.centres.clear();
            for (size_t i = 0; i < n; ++i)
                form.centres.push_back({entry.dnsIpBody[4 * i], entry.dnsIpBody[4 * i + 1], entry.dnsIpBody[4 * i + 2],
                                        entry.dnsIpBody[4 * i + 3]});
        }
    }
    if (code == ChnProto::mbmTcp) {
        form.ip = Ipv4ToStr(r.ip.data());
        form.connectTimeout = r.opt1;
        form.delay = r.opt2;
        form.responseTimeout = r.opt3;
    }
}

// TcpForm_Load does not touch the commands, so a master page needs both calls. The protocol is
// read straight from the record's first byte.
bool TcpForm_LoadCommands(const ChnBlockSet& set, const ChnPlaces& places, TcpChnForm& form)
{
    if (set.record[0] != ChnProto::mbmTcp || !places.HasGroup())
        return false;
    form.commands = MbmCmdBlock_Unpack(set.group.data(), set.group.size());
    return true;
}
