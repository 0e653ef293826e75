/*
 * Converts the fixed-size channel blocks to structs and back, and builds and parses the texts
 * shown for them. TCP records pass through a per-protocol byte mask in both directions, while
 * serial records are copied field by field without one. A DNS/IP entry keeps either a name or
 * addresses in the same 32-byte body, with a count of 0 for a name. Route rows become text in
 * three layers, mask, route and row, and are read back by splitting at the bars.
 */
#include "config/channels/ChnRecords.h"

#include <cstdlib>
#include <cstring>
#include <wx/intl.h>

#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/TextFields.h"
#include "support/bytes/ByteIO.h"

namespace {

// The opt members are bit masks for bytes 1 to 3; port and ip switch their whole fields on or off.
struct TcpUse {
    uint8_t proto;
    uint8_t opt1, opt2, opt3;
    bool port, ip;
};

// What each protocol keeps in bytes 1-9 of its record.
constexpr TcpUse kTcpUse[] = {
    {ChnProto::mbsTcp, 0xFF, TcpChnFlag::IgnoreUid | TcpChnFlag::AnyClient, 0, true, true},
    {ChnProto::mbsrTcp, 0xFF, TcpChnFlag::AnyClient, 0, true, true},
    {ChnProto::mbsZTcp, 0xFF, TcpChnFlag::IgnoreUid | TcpChnFlag::DnsName, 0, true, true},
    {ChnProto::mbsrZTcp, 0xFF, TcpChnFlag::DnsName, 0, true, true},
    {ChnProto::tcp2Uart_Client, 0x0F | TcpChn_ClientDnsName, 0xFF, 0xFF, true, true},
    {ChnProto::tcp2Uart_Server, 0x0F, 0xFF, 0, true, false},
    {ChnProto::mbsTcpPXM4100, 0xFF, TcpChnFlag::IgnoreUid | TcpChnFlag::AnyClient, 0xFF, true, true},
    {ChnProto::mbsrNtTcp, 0xFF, TcpChnFlag::AnyClient, 0xFF, true, true},
    {ChnProto::mbsrZNtTcp, 0xFF, TcpChnFlag::DnsName, 0xFF, true, true},
    {ChnProto::mbmTcp, 0xFF, 0xFF, 0xFF, true, true},
    {ChnProto::Tcp_Upx1, 0xFF, 0xFF, 0xFF, true, true},
    {ChnProto::Tcp_Upxn, 0xFF, 0xFF, 0xFF, true, true},
    {ChnProto::MqttTcp, 0, 0, 0, false, false},
};

// The position in this list is the number stored in the low four bits of the line byte, so
// reordering it would change the rate of existing records.
constexpr int kBaudRates[UartChn_BaudRoom] = {4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 2400, 1200};

wxString NoneText() { return _("<None>"); }

} // namespace

std::array<uint8_t, TcpChn_RecordBytes> TcpChn_UsedBits(uint8_t proto)
{
    std::array<uint8_t, TcpChn_RecordBytes> used;
    // Starting with all ones lets an unlisted protocol keep its bytes. The match is on the full
    // protocol byte, so 0x07 does not find the entry for 0x06.
    used.fill(0xFF);
    for (const TcpUse& u : kTcpUse)
        if (u.proto == proto) {
            const uint8_t port = u.port ? 0xFF : 0, ip = u.ip ? 0xFF : 0;
            // For tcp2Uart_Server this gives FF 0F FF 00 FF FF 00 00 00 00: the address and opt3
            // are dropped, and opt1 keeps its low four bits. Byte 0 stays whole so the protocol
            // survives the mask.
            used = {0xFF, u.opt1, u.opt2, u.opt3, port, port, ip, ip, ip, ip};
        }
    return used;
}

_tcpChnStd TcpChn_Decode(const uint8_t* bytes)
{
    uint8_t b[TcpChn_RecordBytes];
    const auto used = TcpChn_UsedBits(bytes[0]);
    for (size_t i = 0; i < TcpChn_RecordBytes; ++i)
        b[i] = bytes[i] & used[i];
    _tcpChnStd r;
    r.proto = b[0];
    r.opt1 = b[1];
    r.opt2 = b[2];
    r.opt3 = b[3];
    r.port = Get16LE(b + 4);
    std::memcpy(r.ip.data(), b + 6, 4);
    return r;
}

void TcpChn_Encode(const _tcpChnStd& record, uint8_t* bytes)
{
    uint8_t b[TcpChn_RecordBytes] = {record.proto, record.opt1, record.opt2, record.opt3};
    Put16LE(b + 4, record.port);
    std::memcpy(b + 6, record.ip.data(), 4);
    // Masking again on the way out keeps values left over from another protocol out of the stored
    // bytes.
    const auto used = TcpChn_UsedBits(record.proto);
    for (size_t i = 0; i < TcpChn_RecordBytes; ++i)
        bytes[i] = b[i] & used[i];
}

_uartChnStd UartChn_Decode(const uint8_t* bytes)
{
    _uartChnStd r;
    r.proto = bytes[0];
    r.line = bytes[1];
    r.opt2 = bytes[2];
    r.opt3 = bytes[3];
    r.opt4 = Get16LE(bytes + 4);
    return r;
}

void UartChn_Encode(const _uartChnStd& record, uint8_t* bytes)
{
    bytes[0] = record.proto;
    bytes[1] = record.line;
    bytes[2] = record.opt2;
    bytes[3] = record.opt3;
    Put16LE(bytes + 4, record.opt4);
}

uint8_t UartLine_Pack(const UartLine& line)
{
    // Baud 1, parity 2, dataBits 1 and stopBits 0 give 0x40 + 0x20 + 0x01 = 0x61. A baud or parity
    // of -1 packs as 15 or 3, which unpacks as -1 again.
    return static_cast<uint8_t>((line.stopBits & 1) << 7 | (line.dataBits & 1) << 6 | (line.parity & 3) << 4 |
                                (line.baud & 0x0F));
}

UartLine UartLine_Unpack(uint8_t line, int baudCount)
{
    UartLine l;
    l.baud = line & 0x0F;
    l.parity = (line >> 4) & 3;
    l.dataBits = (line >> 6) & 1;
    l.stopBits = line >> 7;
    // Both limits matter: baudCount is what the caller offers, and the second keeps the index
    // inside the rate table.
    if (l.baud >= baudCount || l.baud >= UartChn_BaudRoom)
        l.baud = -1;
    if (l.parity == 3)
        l.parity = -1;
    return l;
}

int UartBaud_Rate(int index) { return index >= 0 && index < UartChn_BaudRoom ? kBaudRates[index] : 0; }

wxArrayString UartBaud_Texts(int count)
{
    wxArrayString out;
    // Texts are added in table order, so a position in the list is also the baud index; a count
    // above ten stops at ten.
    for (int i = 0; i < count && i < UartChn_BaudRoom; ++i)
        out.Add(wxString::Format("bps%d", kBaudRates[i]));
    return out;
}

wxArrayString UartParity_Texts()
{
    // The order follows the parity codes 0, 1 and 2, so a list position can be used as the code.
    wxArrayString out;
    out.Add(_("None Parity"));
    out.Add(_("Odd  Parity"));
    out.Add(_("Even Parity"));
    return out;
}

wxArrayString UartDataBits_Texts()
{
    wxArrayString out;
    out.Add(_("7 bits"));
    out.Add(_("8 bits"));
    return out;
}

wxArrayString UartStopBits_Texts()
{
    wxArrayString out;
    out.Add(_("1 bit"));
    out.Add(_("2 bits"));
    return out;
}

_dnsIpTbl DnsIp_Decode(const uint8_t* bytes)
{
    _dnsIpTbl e;
    std::memcpy(e.dnsIpBody.data(), bytes, DnsIp_BodyBytes);
    e.dnsIpCount = bytes[DnsIp_BodyBytes];
    return e;
}

void DnsIp_Encode(const _dnsIpTbl& entry, uint8_t* bytes)
{
    std::memcpy(bytes, entry.dnsIpBody.data(), DnsIp_BodyBytes);
    bytes[DnsIp_BodyBytes] = entry.dnsIpCount;
    // The last byte is not kept by DnsIp_Decode and is written as 0.
    bytes[DnsIp_BodyBytes + 1] = 0;
}

bool DnsIp_SetName(_dnsIpTbl& entry, const wxString& name)
{
    char field[DnsIp_BodyBytes] = {};
    // The field of 32 bytes takes at most 31 characters and the NUL.
    if (!StrCheckHostName(name, field, sizeof field))
        return false;
    // The reset comes after the check, so a refused name changes nothing; it also sets the count
    // to 0, which marks the body as a name.
    entry = _dnsIpTbl();
    std::memcpy(entry.dnsIpBody.data(), field, sizeof field);
    return true;
}

wxString DnsIp_Name(const _dnsIpTbl& entry)
{
    const char* body = reinterpret_cast<const char*>(entry.dnsIpBody.data());
    const void* nul = std::memchr(body, 0, DnsIp_BodyBytes);
    // A body without a NUL yields all 32 bytes instead of reading on into the count.
    const size_t n = nul ? static_cast<const char*>(nul) - body : DnsIp_BodyBytes;
    return wxString::From8BitData(body, n);
}

bool DnsIp_SetAddresses(_dnsIpTbl& entry, const std::vector<Ipv4Address>& addresses)
{
    if (addresses.size() > DnsIp_AddressRoom)
        return false;
    // Clearing first leaves zeros in the unused slots, so no part of an earlier name or address
    // remains.
    entry = _dnsIpTbl();
    for (size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(entry.dnsIpBody.data() + 4 * i, addresses[i].data(), 4);
    entry.dnsIpCount = static_cast<uint8_t>(addresses.size());
    return true;
}

std::vector<Ipv4Address> DnsIp_Addresses(const _dnsIpTbl& entry)
{
    // The count byte can hold up to 255, but the body has room for 8 addresses of 4 bytes; the
    // clamp keeps the copy inside it.
    const size_t n = entry.dnsIpCount < DnsIp_AddressRoom ? entry.dnsIpCount : DnsIp_AddressRoom;
    std::vector<Ipv4Address> out(n);
    for (size_t i = 0; i < n; ++i)
        std::memcpy(out[i].data(), entry.dnsIpBody.data() + 4 * i, 4);
    return out;
}

RouteEntry Route_Decode(const uint8_t* bytes)
{
    RouteEntry e;
    // A row takes six bytes: the master, a little-endian mask of four bytes, and one byte that is
    // ignored. Row 2 starts at byte 12 with its mask at 13.
    for (int k = 0; k < Route_Rows; ++k) {
        e.rows[k].master = bytes[6 * k];
        e.rows[k].uidMask = Get32LE(bytes + 6 * k + 1);
    }
    return e;
}

void Route_Encode(const RouteEntry& entry, uint8_t* bytes)
{
    for (int k = 0; k < Route_Rows; ++k) {
        bytes[6 * k] = entry.rows[k].master;
        Put32LE(bytes + 6 * k + 1, entry.rows[k].uidMask);
        bytes[6 * k + 5] = 0;
    }
}

wxString routerEdit_MaskText(uint32_t uidMask)
{
    wxString bits;
    // Bit 0 comes first, the reverse of the hexadecimal field: mask 0x13 starts with "1100-1000".
    // A dash goes before odd groups and a space before even ones.
    for (int group = 0; group < 8; ++group) {
        if (group)
            bits += group % 2 ? "-" : " ";
        for (int j = 4 * group; j < 4 * group + 4; ++j)
            bits += (uidMask >> j) & 1 ? '1' : '0';
    }
    return bits;
}

wxString routerEdit_RouteText(uint32_t uidMask, const wxString& masterName)
{
    return routerEdit_MaskText(uidMask) + wxString::Format("|0x%.8X|", uidMask) + masterName;
}

wxString routerEdit_RowText(uint32_t uidMask, int master)
{
    // An id whose channel has no name is shown the same way as no master.
    wxString name = master == Chn_None ? wxString() : Chn_NameById(master);
    if (name.empty())
        name = NoneText();
    return routerEdit_RouteText(uidMask, name);
}

void routerEdit_ParseRoute(const wxString& text, uint32_t& uidMask, wxString& masterName)
{
    wxArrayString fields;
    StrSplitBar(fields, text);
    // The whole text is passed on because RouteRowText_UidMask splits it again itself.
    uidMask = fields.size() >= 2 ? RouteRowText_UidMask(text) : 0;
    masterName = fields.size() >= 3 ? fields[2] : wxString("<None>");
}

wxString RouteRow_Placeholder() { return routerEdit_RowText(0, Chn_None); }

int RouteRowText_Master(const wxString& text)
{
    // Both the plain and the translated form are accepted, since texts may hold either.
    if (text == "<None>" || text == NoneText())
        return Chn_None;
    wxArrayString fields;
    StrSplitBar(fields, text);
    const wxString name = fields.size() >= 3 ? fields[2] : NoneText();
    return Chn_IdByName(name);
}

uint32_t RouteRowText_UidMask(const wxString& text)
{
    if (text == "<None>" || text == NoneText())
        return 0;
    wxArrayString fields;
    StrSplitBar(fields, text);
    if (fields.size() < 2)
        return 0;
    const wxScopedCharBuffer field = fields[1].utf8_str();
    const char* s = field.data();
    // Blanks are skipped by hand so that the sign test below sees the first real character.
    while (*s == ' ' || *s == '\t')
        ++s;
    // strtoull accepts a sign and would turn "-1" into all ones, selecting every uid.
    if (*s == '-' || *s == '+')
        return 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 16);
    if (end == s)
        return 0;
    // Only the low 32 bits are kept, so "1FFFFFFFF" gives 0xFFFFFFFF. Base 16 also accepts the
    // "0x" prefix.
    return static_cast<uint32_t>(v);
}
