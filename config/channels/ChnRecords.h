// Byte forms of the channel blocks of the parameter image: the TCP and serial
// channel records, the DNS/IP table entry and the route-table entry with the
// text of one route row. Every byte here is a file and wire format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// Protocol codes the record codecs and the block set tell apart.
namespace ChnProto {
enum : uint8_t {
    mbs = 0x02,
    mbsr = 0x04,
    mbsTcp = 0x06,
    mbsrTcp = 0x08,
    mbsZTcp = 0x0A,
    mbsrZTcp = 0x0C,
    Uart2Tcp = 0x0E,
    tcp2Uart_Client = 0x10,
    tcp2Uart_Server = 0x12,
    mbsPXM4100 = 0x14,
    mbsTcpPXM4100 = 0x16,
    mbsrNt = 0x18,
    mbsrNtTcp = 0x1A,
    mbsrZNtTcp = 0x1C,
    mUart_GPRS = 0x64,
    mbm = 0x80,
    mbmTcp = 0x82,
    Tcp_Upx1 = 0x84,
    Tcp_Upxn = 0x86,
    mPXM4100 = 0x88,
    MqttTcp = 0x8A
};
}

// ---- TCP channel record (com.tcp, 10 bytes) --------------------------------

constexpr size_t TcpChn_RecordBytes = 10;

// Flag bits of opt2 in the slave and gateway modes.
namespace TcpChnFlag {
constexpr uint8_t IgnoreUid = 0x01;
constexpr uint8_t AnyClient = 0x02;
constexpr uint8_t DnsName = 0x10;
} // namespace TcpChnFlag
// tcp2Uart_Client: opt1 bits 0-3 the serial channel id, bit 4 a DNS name.
constexpr uint8_t TcpChn_ClientDnsName = 0x10;

struct _tcpChnStd {
    uint8_t proto = 0;
    uint8_t opt1 = 0;
    uint8_t opt2 = 0;
    uint8_t opt3 = 0;
    uint16_t port = 0;
    std::array<uint8_t, 4> ip{}; // first octet first (or 32 event bits, little-endian)

    bool operator==(const _tcpChnStd&) const = default;
};

// Bytes 1-9 a protocol uses, as a mask over the ten bytes: a protocol the
// table does not know keeps every byte.
std::array<uint8_t, TcpChn_RecordBytes> TcpChn_UsedBits(uint8_t proto);
// The fields of ten bytes; bytes the record's protocol does not name read 0.
_tcpChnStd TcpChn_Decode(const uint8_t* bytes);
// Ten bytes of a record; bytes its protocol does not name are written 0.
void TcpChn_Encode(const _tcpChnStd& record, uint8_t* bytes);

// ---- serial channel record (com.uart, 6 bytes) -----------------------------

constexpr size_t UartChn_RecordBytes = 6;
constexpr int UartChn_BaudRoom = 10;

struct _uartChnStd {
    uint8_t proto = 0; // code | mode (bit 0: ASCII framing)
    uint8_t line = 0;
    uint8_t opt2 = 0;
    uint8_t opt3 = 0;
    uint16_t opt4 = 0;

    uint8_t Code() const { return proto & 0xFE; }
    bool operator==(const _uartChnStd&) const = default;
};

_uartChnStd UartChn_Decode(const uint8_t* bytes);
void UartChn_Encode(const _uartChnStd& record, uint8_t* bytes);

// The line byte as the selections of its four choices; -1 = no selection.
struct UartLine {
    int baud = 0;     // index into the baud list
    int parity = 0;   // 0 none, 1 odd, 2 even
    int dataBits = 0; // 0 = 7 bits, 1 = 8 bits
    int stopBits = 0; // 0 = 1 stop bit, 1 = 2 stop bits

    bool operator==(const UartLine&) const = default;
};

// stopBits << 7 | dataBits << 6 | parity << 4 | baud, each masked to its field.
uint8_t UartLine_Pack(const UartLine& line);
// A baud index at or above `baudCount`, or parity 3, is no selection (-1).
UartLine UartLine_Unpack(uint8_t line, int baudCount);

// Bit rate of a baud index (2400 and 1200 last), 0 outside the list.
int UartBaud_Rate(int index);
// The texts the page shows: "bps4800" ... (not translated); the parity,
// data-bit and stop-bit texts (translated).
wxArrayString UartBaud_Texts(int count);
wxArrayString UartParity_Texts();
wxArrayString UartDataBits_Texts();
wxArrayString UartStopBits_Texts();

// ---- DNS/IP table entry (com.DnsIpTbl, 34 bytes) ---------------------------

constexpr size_t DnsIp_EntryBytes = 34;
constexpr size_t DnsIp_BodyBytes = 32;
constexpr size_t DnsIp_NameMax = 31;
constexpr size_t DnsIp_AddressRoom = 8;

struct _dnsIpTbl {
    std::array<uint8_t, DnsIp_BodyBytes> dnsIpBody{};
    uint8_t dnsIpCount = 0;

    bool operator==(const _dnsIpTbl&) const = default;
};
using Ipv4Address = std::array<uint8_t, 4>;

_dnsIpTbl DnsIp_Decode(const uint8_t* bytes);
void DnsIp_Encode(const _dnsIpTbl& entry, uint8_t* bytes);
// A host name of at most 31 characters (not an address), count 0; a refused
// name leaves the entry unchanged.
bool DnsIp_SetName(_dnsIpTbl& entry, const wxString& name);
// The name up to its NUL, never more than the 32 body bytes.
wxString DnsIp_Name(const _dnsIpTbl& entry);
// Up to eight addresses; more are refused, leaving the entry unchanged.
bool DnsIp_SetAddresses(_dnsIpTbl& entry, const std::vector<Ipv4Address>& addresses);
// The stored addresses, the count clamped to eight.
std::vector<Ipv4Address> DnsIp_Addresses(const _dnsIpTbl& entry);

// ---- route-table entry (com.routerTbl, 24 bytes) ---------------------------

constexpr size_t Route_EntryBytes = 24;
constexpr int Route_Rows = 4;
constexpr int Route_UidsPerRow = 32;

struct RouteRow {
    uint8_t master = 0xFF; // channel id, 0xFF none
    uint32_t uidMask = 0;  // bit i: uid 32 * row + 1 + i

    bool operator==(const RouteRow&) const = default;
};
struct RouteEntry {
    std::array<RouteRow, Route_Rows> rows{};

    bool operator==(const RouteEntry&) const = default;
};

RouteEntry Route_Decode(const uint8_t* bytes);
void Route_Encode(const RouteEntry& entry, uint8_t* bytes);

// "gggg-gggg gggg-gggg gggg-gggg gggg-gggg|0x%.8X|name", the name of the
// channel with that id or "<None>".
wxString routerEdit_RowText(uint32_t uidMask, int master);
// The 39-character uid field: bits 0 to 31 as "1"/"0", "-" after every fourth
// and a space after every eighth.
wxString routerEdit_MaskText(uint32_t uidMask);
// A route text with the master given by name.
wxString routerEdit_RouteText(uint32_t uidMask, const wxString& masterName);
// What the route edit dialog loads from a route text: the mask of the second
// field (0 without one) and the name of the third ("<None>" without one).
void routerEdit_ParseRoute(const wxString& text, uint32_t& uidMask, wxString& masterName);
// The placeholder row: no uid, no master.
wxString RouteRow_Placeholder();
// Reading a row text back: the master's channel id (255 when the name is
// missing or names no channel) and the mask (0 when the second field holds no
// hexadecimal number).
int RouteRowText_Master(const wxString& text);
uint32_t RouteRowText_UidMask(const wxString& text);
