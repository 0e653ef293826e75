/*
 * Converts master commands between structs, 14-byte little-endian records and a channel's group
 * buffer, and the scan word between its number and its text. Packing writes the head and then the
 * records through MbmCmd_Encode; unpacking reads the head first and trusts neither its count nor
 * its length beyond the bytes at hand. ScanWord_Format and ScanWord_Parse must keep to the same
 * fixed column layout, because the parser finds the trigger address by position.
 */
#include "config/channels/MbmCmd.h"

#include <cstring>
#include <wx/intl.h>

#include "config/channels/ChnRecords.h"
#include "support/host/Host.h"
#include "support/bytes/ByteIO.h"

namespace {

bool IsDigits(const wxString& s, size_t from)
{
    if (from >= s.length())
        return false;
    for (size_t i = from; i < s.length(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

_mbmcmdShortStd MbmCmd_Decode(const uint8_t* bytes)
{
    // Reads bytes 0 to 13 without a length check, so the caller must have a full record at hand.
    _mbmcmdShortStd c;
    c.slave = bytes[0];
    c.function = bytes[1];
    c.address = Get16LE(bytes + 2);
    for (int i = 0; i < 4; ++i)
        c.word[i] = Get16LE(bytes + 4 + 2 * i);
    c.scan = Get16LE(bytes + 12);
    return c;
}

void MbmCmd_Encode(const _mbmcmdShortStd& command, uint8_t* bytes)
{
    bytes[0] = command.slave;
    bytes[1] = command.function;
    Put16LE(bytes + 2, command.address);
    for (int i = 0; i < 4; ++i)
        Put16LE(bytes + 4 + 2 * i, command.word[i]);
    Put16LE(bytes + 12, command.scan);
}

bool ScanWord_Format(uint16_t word, wxString& text, int vbBase)
{
    if (!(word & ScanWord_Trigger)) {
        text = wxString::Format("%d", word);
        return false;
    }
    // Two V bytes make one register, hence the halving. Word 0x8064 is trigger VW100; with base
    // 1000 it gives register 1050 and the text "4x01050(VW00100)".
    const int reg = (vbBase + ((word >> 1) & 0x3FFF)) & 0xFFFF;
    text = wxString::Format("4x%.5d(VW%.5d)", reg, word & 0x7FFF);
    return true;
}

bool ScanWord_Parse(const wxString& text, uint16_t& word)
{
    const size_t from = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (IsDigits(text, from)) {
        // Long digit runs are out of range whatever they hold.
        if (text.length() - from > 6)
            return false;
        long v = 0;
        text.Mid(from).ToLong(&v);
        if (text[0] == '-')
            v = -v;
        // This refuses zero and negative numbers, and 32767 is the largest period that leaves the
        // trigger bit clear.
        if (v < 1 || v > 32767)
            return false;
        word = static_cast<uint16_t>(v);
        return true;
    }
    if (text.length() != 16)
        return false;
    // Indexes 10 to 14 are the five digits after "(VW". The register part is not read, so the
    // result does not depend on the base used for display.
    long n = 0;
    for (size_t i = 10; i < 15 && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + (text[i] - '0');
    if (n % 2 || n > 32767)
        return false;
    word = static_cast<uint16_t>(ScanWord_Trigger + n);
    return true;
}

ChnGroupHead ChnGroup_Head(const uint8_t* group)
{
    ChnGroupHead h;
    h.owner = group[0];
    h.count = group[1];
    h.length = Get16LE(group + 2);
    return h;
}

bool MbmCmdBlock_Pack(uint8_t* group, int channelId, uint8_t protocol,
                      const std::vector<_mbmcmdShortStd>& commands)
{
    const bool master = protocol == ChnProto::mbm || protocol == ChnProto::mbmTcp;
    if (master && commands.size() > MbmCmd_MaxCommands) {
        Host().Message(wxString::Format(_("A channel keeps at most %d Modbus commands; this list has %d."),
                                        static_cast<int>(MbmCmd_MaxCommands), static_cast<int>(commands.size())),
                       _("Modbus master commands"), IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    // Clears the full group, so the buffer must hold ChnGroup_Bytes and no old records stay behind
    // the new ones.
    std::memset(group, 0, ChnGroup_Bytes);
    group[0] = ChnGroup_Free;
    if (!master)
        return true;
    // The mask keeps the two top bits clear, so the owner byte can be neither ChnGroup_Free nor
    // carry ChnGroup_Packed.
    group[0] = static_cast<uint8_t>(channelId & ChnGroup_IdMask);
    group[1] = static_cast<uint8_t>(commands.size());
    Put16LE(group + 2, static_cast<uint16_t>(commands.size() * MbmCmd_RecordBytes));
    for (size_t i = 0; i < commands.size(); ++i)
        MbmCmd_Encode(commands[i], group + ChnGroup_HeadBytes + MbmCmd_RecordBytes * i);
    return true;
}

std::vector<_mbmcmdShortStd> MbmCmdBlock_Unpack(const uint8_t* group, size_t groupBytes)
{
    std::vector<_mbmcmdShortStd> out;
    if (groupBytes < ChnGroup_HeadBytes)
        return out;
    const ChnGroupHead h = ChnGroup_Head(group);
    // The smallest of three limits wins: a count of 5 with length 28 gives 2 records, and a
    // 20-byte group has room for only 1.
    size_t n = h.count;
    if (n > h.length / MbmCmd_RecordBytes)
        n = h.length / MbmCmd_RecordBytes;
    const size_t room = (groupBytes - ChnGroup_HeadBytes) / MbmCmd_RecordBytes;
    if (n > room)
        n = room;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(MbmCmd_Decode(group + ChnGroup_HeadBytes + MbmCmd_RecordBytes * i));
    return out;
}
