// One data-log definition as the definition page edits it: the 104-byte
// dlog.dlogFs block, the value formats each memory type allows, the number
// scan of the object dialog, the trigger ranges of the device model, and the
// object list's operations with its clipboard record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

#include "comm/datalog/DlogCmdDef.h"

struct DlogDef;

constexpr size_t DlogBlock_Bytes = 104;
constexpr int DlogBlock_ObjectRoom = 16;

// Byte places of the block.
namespace DlogBlockOfs {
constexpr size_t Trigger = 0, Time = 1, Mark = 3, Mode = 4, Count = 6, Objects = 8;
}

struct DlogBlock {
    uint8_t trigger = 0;
    uint16_t time = 0;
    uint8_t mark = 0;
    uint8_t mode = 0;
    std::vector<dlogCmdDef> objects; // at most 16
};

// A stored count above 16 reads as 16.
DlogBlock DlogBlock_Decode(const uint8_t* bytes);
// All 104 bytes: the reserved bytes and the slots from the count on are zero;
// objects beyond 16 are not written.
void DlogBlock_Encode(const DlogBlock& block, uint8_t* bytes);

// Bit f set: value format f is allowed for the memory type; 0 for a type
// without a row.
unsigned DlogFormatsAllowed(int memType);

// The value format whose translated name is `text`, -1 when none.
int Dlg_userdef_FormatIndex(const wxString& text);

// A decimal number at the start of `text` (leading blanks skipped, an optional
// sign, digits, the rest ignored), kept to its low 16 bits. False when there is
// no number; `value` is then untouched.
bool DlogScanWord(const wxString& text, uint16_t& value);

// The time range of trigger `index` of a definition: 0..0 for an index the
// definition does not list.
void DlogTriggerRange(const DlogDef& def, int index, int& lowest, int& highest);
// Lowers every trigger maximum above 4095 to 4095 in the model record.
void DlogCapTriggers(DlogDef& def);
// The objects a definition takes: its maximum, within 0..16.
int DlogCapacity(const DlogDef& def);

// Object list operations over the page's objects. Rows are positions in it.
using DlogObjects = std::vector<dlogCmdDef>;
bool DlogObjects_Add(DlogObjects& objects, int capacity, const dlogCmdDef& object);
// False for a row outside the objects.
bool DlogObjects_Replace(DlogObjects& objects, long row, const dlogCmdDef& object);
bool DlogObjects_Delete(DlogObjects& objects, long row);
// By memory type alone; equal types keep their order.
void DlogObjects_SortByType(DlogObjects& objects, bool ascending);
// Removes the rows (each once, any order), working back from the last.
void DlogObjects_Remove(DlogObjects& objects, std::vector<long> rows);
// Appends `pasted` while below the capacity; answers the number appended.
int DlogObjects_Append(DlogObjects& objects, int capacity, const DlogObjects& pasted);

// The head of the object clipboard record (little-endian); the n objects and
// two zero bytes follow it.
struct DlogCmdClip {
    uint32_t format; // 1
    uint32_t size;   // of the whole record: 6n + 14
    uint32_t count;  // n
};
std::string DlogCmdClip_Build(const DlogObjects& objects, const std::vector<long>& rows);
// The objects of a record: it must carry format word 1 and its head; n is
// taken no further than the objects the data holds.
bool DlogCmdClip_Parse(const std::string& record, DlogObjects& objects);
