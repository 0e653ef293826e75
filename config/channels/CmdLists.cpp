/*
 * Supplies the logic behind the command and address lists: row texts, remaining room, sorting,
 * clipboard blocks, and loading and saving of PXM4100 commands. The functions keep no state and
 * work on vectors or buffers the caller owns. Pasting takes two steps: MbmCmdClip_Decode turns the
 * block into commands, and MbmCmd_AppendPasted adds as many as a given limit allows. PXM4100 write
 * rows are fixed, so they are added on loading and left out on saving.
 */
#include "config/channels/CmdLists.h"

#include <algorithm>
#include <cstring>
#include <wx/intl.h>

#include "comm/codes/FunctionCodes.h"
#include "comm/link/CommNames.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/TextFields.h"
#include "support/bytes/ByteIO.h"

namespace {

int AsInt(uint16_t v) { return static_cast<int>(v); }

} // namespace

wxString MbmCmd_AreaName(unsigned area)
{
    // The position is the area code stored in a command word, so the order must stay; an unknown
    // code gives an empty name.
    static const char* const names[] = {"IB", "QB", "MB", "VB", "AIW", "AQW", "TIM", "CNT"};
    return area < sizeof names / sizeof names[0] ? wxString(names[area]) : wxString();
}

wxString MbmCmd_FunctionText(const _mbmcmdShortStd& command)
{
    return wxGetTranslation(ModbusFuncName(command.function));
}

wxString MbmCmd_Description(const _mbmcmdShortStd& c)
{
    // The meaning of the words depends on the function. With a quantity, w[0] holds it and the
    // area follows in w[1]; single writes have none, so their area is in w[0]. A coil read at
    // address 10 with words 8, 3, 100, 2 reads "Addr:10, Qty:8 ,save to:VB100.2" before
    // translation.
    const auto& w = c.word;
    switch (c.function) {
    case FC_READ_COILS:
    case FC_READ_DISCRETE_INPUTS:
        return wxString::Format(_("Addr:%d, Qty:%d ,save to:%s%d.%d"), AsInt(c.address), AsInt(w[0]),
                                MbmCmd_AreaName(w[1]), AsInt(w[2]), AsInt(w[3]));
    case FC_READ_HOLDING_REGISTERS:
    case FC_READ_INPUT_REGISTERS:
        return wxString::Format(_("Addr:%d, Qty:%d ,save to:%s%d"), AsInt(c.address), AsInt(w[0]),
                                MbmCmd_AreaName(w[1]), AsInt(w[2]));
    case FC_WRITE_SINGLE_COIL:
        return wxString::Format(_("Addr:%d, read form:%s%d.%d"), AsInt(c.address), MbmCmd_AreaName(w[0]), AsInt(w[1]),
                                AsInt(w[2]));
    case FC_WRITE_SINGLE_REGISTER:
        return wxString::Format(_("Addr:%d, read form:%s%d"), AsInt(c.address), MbmCmd_AreaName(w[0]), AsInt(w[1]));
    case FC_WRITE_MULTIPLE_COILS:
        return wxString::Format(_("Addr:%d, Qty:%d ,read form:%s%d.%d"), AsInt(c.address), AsInt(w[0]),
                                MbmCmd_AreaName(w[1]), AsInt(w[2]), AsInt(w[3]));
    case FC_WRITE_MULTIPLE_REGISTERS:
        return wxString::Format(_("Addr:%d, Qty:%d ,read form:%s%d"), AsInt(c.address), AsInt(w[0]),
                                MbmCmd_AreaName(w[1]), AsInt(w[2]));
    case FC_MASK_WRITE_REGISTER:
        // This function takes two operands, so the words form two pairs of area and offset: the
        // AND mask first, then the OR mask.
        return wxString::Format(_("Addr:%d, and form:%s%d, or form:%s%d"), AsInt(c.address), MbmCmd_AreaName(w[0]),
                                AsInt(w[1]), MbmCmd_AreaName(w[2]), AsInt(w[3]));
    default:
        return wxString();
    }
}

wxString MbmCmd_ScanText(uint16_t scan, int32_t vbBase)
{
    if (scan & ScanWord_Trigger) {
        const int vw = scan & 0x7FFF;
        // vw counts bytes and a register holds two, hence the halving: base 1000 and vw 100 give
        // register 1050. The cast wraps the sum at 16 bits, so base 65530 with vw 20 gives 4.
        const int reg = static_cast<uint16_t>(vbBase + vw / 2);
        return wxString::Format(wxString::FromUTF8("触发:modbus地址4x%.5d (VW%.5d)"), reg, vw);
    }
    // Without the trigger bit the whole word is the interval in milliseconds.
    return wxString::Format(wxString::FromUTF8("轮询:%d ms"), AsInt(scan));
}

unsigned MbmCmd_RemainCmds(int64_t areaBytes, int64_t usedByOthers, size_t count)
{
    // The division drops a partial record, and usage at or above the area size gives 0 rather than
    // a negative capacity.
    const int64_t capacity = usedByOthers < areaBytes ? (areaBytes - usedByOthers) / int64_t(MbmCmd_RecordBytes) : 0;
    // The arithmetic is signed because the list may already be longer than the limit: a limit of
    // 10 with 12 commands gives -2, which is returned as 0.
    const int64_t room = std::min<int64_t>(capacity, MbmCmd_MaxCommands) - static_cast<int64_t>(count);
    return room > 0 ? static_cast<unsigned>(room) : 0;
}

unsigned MbmCmd_RemainCmdsInDoc(int group, size_t count)
{
    return MbmCmd_RemainCmds(ModelCount::CmdRomSize(), Comm_Mcmd_Area_used(group), count);
}

bool MbmCmd_SortByColumn(std::vector<_mbmcmdShortStd>& commands, int column, bool ascending)
{
    if (column != 0 && column != 1)
        return false;
    auto key = [column](const _mbmcmdShortStd& c) { return column == 0 ? c.slave : c.function; };
    // The stable sort keeps commands with equal keys in their present order. Descending order
    // swaps the operands instead of reversing the result, so ties keep that order there too.
    std::stable_sort(commands.begin(), commands.end(), [&](const _mbmcmdShortStd& a, const _mbmcmdShortStd& b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
    return true;
}

bool ListSort_Click(ListSortState& state, int column, int firstSortable, int lastSortable)
{
    if (column < firstSortable || column > lastSortable)
        return false;
    // A click on the current column flips the direction; a click on another column takes it over
    // and keeps the direction.
    if (column == state.column)
        state.ascending = !state.ascending;
    else
        state.column = column;
    return true;
}

std::string MbmCmdClip_Encode(const std::vector<_mbmcmdShortStd>& commands)
{
    const size_t n = commands.size();
    std::string block(MbmCmdClip_HeadBytes + n * MbmCmd_RecordBytes + MbmCmdClip_TailBytes, '\0');
    auto* p = reinterpret_cast<uint8_t*>(block.data());
    Put32LE(p, MbmCmdClip_Kind);
    // This field is counted in records, one more than the commands held: two commands give three
    // times the record size. MbmCmdClip_Decode does not read it.
    Put32LE(p + 4, static_cast<uint32_t>((n + 1) * MbmCmd_RecordBytes));
    Put32LE(p + 8, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i)
        MbmCmd_Encode(commands[i], p + MbmCmdClip_HeadBytes + i * MbmCmd_RecordBytes);
    return block;
}

std::vector<_mbmcmdShortStd> MbmCmdClip_Decode(const void* data, size_t size)
{
    std::vector<_mbmcmdShortStd> out;
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size < MbmCmdClip_HeadBytes || Get32LE(p) != MbmCmdClip_Kind)
        return out;
    // The stored count is limited by the records that fit in the given size, so an overlarge count
    // cannot make the loop read past the data.
    const size_t held = (size - MbmCmdClip_HeadBytes) / MbmCmd_RecordBytes;
    const size_t n = std::min<size_t>(Get32LE(p + 8), held);
    for (size_t i = 0; i < n; ++i)
        out.push_back(MbmCmd_Decode(p + MbmCmdClip_HeadBytes + i * MbmCmd_RecordBytes));
    return out;
}

size_t MbmCmd_AppendPasted(std::vector<_mbmcmdShortStd>& commands, const std::vector<_mbmcmdShortStd>& pasted,
                           unsigned remain)
{
    // When not everything fits, the first commands are taken; the return value lets the caller see
    // how many were left out.
    const size_t n = std::min<size_t>(pasted.size(), remain);
    commands.insert(commands.end(), pasted.begin(), pasted.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

// ---- PXM4100 ----------------------------------------------------------------

PxmRowTexts PxmCmd_RowTexts(const _PxmCmdStd& command, const uint16_t* base)
{
    static const PxmCmdRow unknown = {"--", "--", false, 0};
    const bool poll = command.kind == PxmKind::Poll;
    const PxmCmdRow* row = poll ? PxmCmd_PollRow(command.index) : PxmCmd_WriteRow(command.index);
    // An index outside the table is shown with dashes, so the row still appears in the list.
    if (!row)
        row = &unknown;
    PxmRowTexts t;
    t.instruction = row->command;
    t.opType = poll ? wxString::Format(_("poll read %d(ms)"), AsInt(command.period)) : wxString(_("router write"));
    // Without a base address the row shows "?". The sum is cut to 16 bits, so base 65535 with
    // index 2 shows register 1.
    t.address = base ? wxString::Format("4x%.5u", static_cast<unsigned>(static_cast<uint16_t>(*base + command.index)))
                     : wxString("?");
    t.function = poll ? "0x03" : "0x06,0x10";
    t.description = row->description;
    return t;
}

namespace {
void AppendWrites(std::vector<_PxmCmdStd>& out)
{
    for (int i = 0; i < PxmCmd_WriteRows; ++i)
        out.push_back({PxmKind::Write, static_cast<uint8_t>(i), 0});
}
} // namespace

std::vector<_PxmCmdStd> PxmCmd_AddAll()
{
    std::vector<_PxmCmdStd> out;
    for (int i = 0; i < PxmCmd_PollRows; ++i) {
        const PxmCmdRow* row = PxmCmd_PollRow(i);
        // Rows that are not offered are skipped, but i stays the table row, so the indexes in the
        // result may have gaps.
        if (row->offered)
            out.push_back({PxmKind::Poll, static_cast<uint8_t>(i), row->defaultPeriod});
    }
    AppendWrites(out);
    return out;
}

std::vector<_PxmCmdStd> PxmCmdList_Load(const uint8_t* records, size_t n)
{
    std::vector<_PxmCmdStd> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(PxmCmd_Decode(records + i * PxmCmd_RecordBytes));
    // Records written by PxmCmdList_Save hold no write rows, so they are put back here after the
    // loaded ones.
    AppendWrites(out);
    return out;
}

size_t PxmCmdList_Save(uint8_t* destination, size_t capacity, const std::vector<_PxmCmdStd>& commands)
{
    size_t n = 0;
    // The capacity counts records, not bytes. Poll commands beyond it are dropped, and the write
    // rows take up no room.
    for (const _PxmCmdStd& c : commands)
        if (c.kind == PxmKind::Poll && n < capacity)
            PxmCmd_Encode(c, destination + PxmCmd_RecordBytes * n++);
    return n;
}

// ---- addresses --------------------------------------------------------------

bool IpGroup_ParseEntry(const wxString& text, IpGroupAddress& address)
{
    wxString s = text;
    s.Trim(true).Trim(false);
    // Parsing into a local buffer leaves the caller's address unchanged when the text is refused.
    uint8_t bytes[4];
    if (!StrToIpv4(s, bytes))
        return false;
    std::memcpy(address.bytes, bytes, 4);
    return true;
}

void IpGroup_Sort(std::vector<IpGroupAddress>& addresses, bool ascending)
{
    auto key = [](const IpGroupAddress& a) {
        return static_cast<uint32_t>(a.bytes[0]) << 24 | a.bytes[1] << 16 | a.bytes[2] << 8 | a.bytes[3];
    };
    std::stable_sort(addresses.begin(), addresses.end(), [&](const IpGroupAddress& a, const IpGroupAddress& b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}
