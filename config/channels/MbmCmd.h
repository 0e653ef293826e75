// The Modbus master command record, the text forms of its scan word and the
// command group that carries a master channel's commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "comm/codes/FunctionCodes.h"

constexpr size_t MbmCmd_RecordBytes = 14;
constexpr size_t MbmCmd_MaxCommands = 255; // the count is one byte
// A group: owner, count, 16-bit payload length, then up to 8,192 payload bytes.
constexpr size_t ChnGroup_HeadBytes = 4;
constexpr size_t ChnGroup_PayloadRoom = 8192;
constexpr size_t ChnGroup_Bytes = ChnGroup_HeadBytes + ChnGroup_PayloadRoom;
constexpr uint8_t ChnGroup_Free = 0xFF;   // owner of a group no channel uses
constexpr uint8_t ChnGroup_Packed = 0x80; // owner bit: the payload is one packed unit
constexpr uint8_t ChnGroup_IdMask = 0x3F;

// Memory areas of a command's operands.
namespace MbmArea {
enum : uint16_t { IB = 0, QB = 1, MB = 2, VB = 3, AIW = 4, AQW = 5, TIM = 6, CNT = 7, Const = 8 };
}
constexpr uint16_t ScanWord_Trigger = 0x8000;

struct _mbmcmdShortStd {
    uint8_t slave = 1;
    uint8_t function = FC_READ_HOLDING_REGISTERS;
    uint16_t address = 1;
    std::array<uint16_t, 4> word{1, MbmArea::VB, 0, 0}; // meaning by function code
    uint16_t scan = 1000; // bit 15 clear: poll period in ms; set: trigger word VWn

    bool operator==(const _mbmcmdShortStd&) const = default;
};

_mbmcmdShortStd MbmCmd_Decode(const uint8_t* bytes);
void MbmCmd_Encode(const _mbmcmdShortStd& command, uint8_t* bytes);

// "%d" of a poll period; "4x%.5d(VW%.5d)" of a trigger with the V-memory base
// register `vbBase` (true for a trigger).
bool ScanWord_Format(uint16_t word, wxString& text, int vbBase);
// A poll period 1..32,767 (digits, optional sign) or a 16-character trigger
// text whose characters 11-15 give an even V address; the word is unchanged
// when the text is refused.
bool ScanWord_Parse(const wxString& text, uint16_t& word);

// Header fields of a group buffer.
struct ChnGroupHead {
    uint8_t owner = ChnGroup_Free;
    uint8_t count = 0;
    uint16_t length = 0;
};
ChnGroupHead ChnGroup_Head(const uint8_t* group);

// The group of a channel with id `channelId` carrying `protocol` into an
// 8,196-byte buffer: the commands for mbm and mbmTcp, FF 00 00 00 for the
// protocols that keep no commands. More than 255 commands are refused with a
// message and the buffer is left as it was.
bool MbmCmdBlock_Pack(uint8_t* group, int channelId, uint8_t protocol,
                      const std::vector<_mbmcmdShortStd>& commands);
// The commands of a group of `groupBytes` readable bytes: min(count,
// length / 14) records, never more than the bytes hold.
std::vector<_mbmcmdShortStd> MbmCmdBlock_Unpack(const uint8_t* group, size_t groupBytes);
