// The controller parameter blocks the MCU, input filter and Ethernet port pages
// edit, as page values and bytes: mcu.mcu (6 bytes), mcu.InFillter (8) and
// com.TcpHw (54), and the clipboard record a page's block travels in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/arrstr.h>
#include <wx/string.h>

struct McuCfg;

// mcu.mcu: scan time, watchdog, low-power level; bytes 3-5 spare, written 0.
constexpr size_t McuBlockBytes = 6;
struct McuValues {
    int scanTime = 5;
    int watchDog = 200;
    int lowPower = 12;
};
McuValues McuBlock_Read(const uint8_t* block);
// Each value stored in one byte, the spare bytes zero.
void McuBlock_Write(const McuValues& values, uint8_t* block);

// The low-power range the page offers: the model's minimum and maximum, each
// held to a byte, the maximum never below the minimum; 12 to 21 before a model
// is loaded.
struct McuLowPowerRange {
    int min = 12;
    int max = 21;
    bool tenths = false;  // the model counts in tenths of a volt
};
McuLowPowerRange McuBlock_LowPowerRange(const McuCfg& model);

// mcu.InFillter: one FilterCode per group of four inputs, in the order of
// InputFilter_Labels().
constexpr size_t InputFilterBytes = 8;
// A group's byte: the index of its filter time in FilterCode_Texts(); code 0
// filters nothing, as a new parameter image holds.
using FilterCode = uint8_t;
constexpr int FilterCode_Count = 8;
constexpr FilterCode FilterCode_None = 0;
using InputFilterBlock = std::array<FilterCode, InputFilterBytes>;
// The filter times of the codes, "0.0" to "12.8" (ms), as the choices show them.
const wxArrayString& FilterCode_Texts();
// The choice's selection that shows a stored code: the code, or -1 (none) for
// a code the list does not have.
int FilterCode_Selection(FilterCode code);
// The code a choice's selection stands for; no selection (-1) keeps `shown`,
// the code the choice was set from.
FilterCode FilterCode_OfSelection(int selection, FilterCode shown);
// The group labels "I0.0 - 3" to "I3.4 - 7" in block order.
const wxArrayString& InputFilter_Labels();

// com.TcpHw.
constexpr size_t TcpHwBytes = 54;
// Its fields' offsets.
enum : size_t {
    TcpHwDhcp = 0,
    TcpHwIp = 2,
    TcpHwGateway = 6,
    TcpHwMask = 10,
    TcpHwDns1 = 14,
    TcpHwDns2 = 18,
    TcpHwHostName = 22,
    TcpHwUserName = 38,
};
namespace TcpHwAt {
constexpr size_t NameBytes = 16;
constexpr size_t NameChars = 15;
}
extern const char* const TcpHw_DefaultHostName;  // "_blank_name"
extern const char* const TcpHw_DefaultUserName;  // "Dolmar"

// The page's texts in page order: address, mask, gateway, the two DNS servers.
struct TcpHwValues {
    bool dhcp = true;
    wxString hostName;
    wxString userName;
    wxString ip, mask, gateway, dns1, dns2;
};
// The names are read as at most 15 bytes; an empty user name reads "Dolmar".
TcpHwValues TcpHw_Read(const uint8_t* block);
// Trims every text, puts the defaults into empty names and cuts a name to 15
// bytes on a character boundary, all in `values` (the page shows them again),
// then builds the block: the addresses only with DHCP off, parsed in page order.
// False, with `block` untouched, at the first address that does not parse or a
// name that has no 8-bit form.
bool TcpHw_Write(TcpHwValues& values, uint8_t* block);

// The clipboard record of a page's block: this head (little-endian), the
// block, spare bytes up to the total size.
struct ClipRecord {
    uint32_t kind;       // ClipRecord_Kind
    uint32_t totalBytes; // of the whole record
};
constexpr uint32_t ClipRecord_Kind = 1;
constexpr size_t ClipRecord_HeadBytes = sizeof(ClipRecord);
static_assert(ClipRecord_HeadBytes == 8, "the record's head is two u32");
std::string ClipRecord_Pack(const uint8_t* block, size_t blockBytes, size_t totalBytes);
// The block of a record, checked before anything is taken: kind 1, the total
// size the page uses, and at least that many bytes.
bool ClipRecord_Unpack(const std::string& record, size_t blockBytes, size_t totalBytes, uint8_t* block);
// The Ethernet block's record: 64 bytes, the name terminators forced to zero.
constexpr size_t TcpHwClipBytes = 64;
void TcpHw_ForceTerminators(uint8_t* block);
