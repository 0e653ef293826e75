// What the command lists of the channel pages show and how they change their
// vectors, without windows: the Modbus master list's row texts, capacity,
// sorting and clipboard block; the PXM4100 list's rows, "Add All", load and
// save; the data-centre address list's entry and sort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

#include "config/channels/MbmCmd.h"
#include "config/channels/PxmCmd.h"

// ---- Modbus master command list ---------------------------------------------

// Name of a local memory area; empty for the constant and any index above it.
wxString MbmCmd_AreaName(unsigned area);
// Column texts of one record (the function name and the description translated).
wxString MbmCmd_FunctionText(const _mbmcmdShortStd& command);
wxString MbmCmd_Description(const _mbmcmdShortStd& command);
// "轮询:%d ms", or "触发:modbus地址4x%.5d (VW%.5d)" with the register of the
// trigger word counted from `vbBase` (kept to 16 bits).
wxString MbmCmd_ScanText(uint16_t scan, int32_t vbBase);

// Commands that may still be added to a list holding `count` of them, when the
// command area has `areaBytes` and the other groups use `usedByOthers`. A list
// never holds more than 255 commands (its count is one byte).
unsigned MbmCmd_RemainCmds(int64_t areaBytes, int64_t usedByOthers, size_t count);
// The same on the live document for command group `group`.
unsigned MbmCmd_RemainCmdsInDoc(int group, size_t count);

// Header sort: column 0 by slave id, 1 by function code; other columns leave
// the vector alone and answer false.
bool MbmCmd_SortByColumn(std::vector<_mbmcmdShortStd>& commands, int column, bool ascending);
// The header-click rule: the same column reverses the direction, another one
// becomes the sort column with the direction kept. False for a column that
// does not sort (state unchanged).
struct ListSortState {
    int column = -1;
    bool ascending = true;
};
bool ListSort_Click(ListSortState& state, int column, int firstSortable, int lastSortable);

// The clipboard block of copied commands: 1, (n + 1) x 14, n, the records, two
// zero bytes.
constexpr uint32_t MbmCmdClip_Kind = 1;
constexpr size_t MbmCmdClip_HeadBytes = 12;
constexpr size_t MbmCmdClip_TailBytes = 2;
constexpr const char* MbmCmdClip_FormatName = "KavelStudio.Format72";
std::string MbmCmdClip_Encode(const std::vector<_mbmcmdShortStd>& commands);
// The records of a block: none when it is shorter than its head or its first
// word is not 1; never more than its bytes hold.
std::vector<_mbmcmdShortStd> MbmCmdClip_Decode(const void* data, size_t size);
// Pasting: records appended at the end while `remain` allows; the number added.
size_t MbmCmd_AppendPasted(std::vector<_mbmcmdShortStd>& commands, const std::vector<_mbmcmdShortStd>& pasted,
                           unsigned remain);

// ---- PXM4100 command list ---------------------------------------------------

struct PxmRowTexts {
    wxString instruction, opType, address, function, description;
};
// The five column texts; `base` is the hold-register base, or null when the
// base field holds no number (the register then reads "?").
PxmRowTexts PxmCmd_RowTexts(const _PxmCmdStd& command, const uint16_t* base);
// The thirteen poll commands with their default periods, then the thirteen
// write commands.
std::vector<_PxmCmdStd> PxmCmd_AddAll();
// Stored poll records (8 bytes each) followed by the thirteen write commands.
std::vector<_PxmCmdStd> PxmCmdList_Load(const uint8_t* records, size_t n);
// The poll commands, in vector order, into `destination` (room for
// `capacity` records); the number written.
size_t PxmCmdList_Save(uint8_t* destination, size_t capacity, const std::vector<_PxmCmdStd>& commands);

// ---- data-centre address list -----------------------------------------------

struct IpGroupAddress {
    uint8_t bytes[4] = {0, 0, 0, 0};

    bool operator==(const IpGroupAddress&) const = default;
};
// The entry dialog's text: blanks trimmed, then a dotted address.
bool IpGroup_ParseEntry(const wxString& text, IpGroupAddress& address);
// Sort by the address, the first number weighing most.
void IpGroup_Sort(std::vector<IpGroupAddress>& addresses, bool ascending);
