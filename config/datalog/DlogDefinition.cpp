/*
 * Converts a data-log definition between its stored block and DlogBlock, and keeps the limits that
 * editing must respect. The block and the clipboard record share the per-object DlogCmdDef codec,
 * so an object has the same bytes in both. Additions and pastes go through one capacity test, and
 * deletions through one row test, so the list rules sit in a single place. Parsers cap a stored
 * count before reading by it. The functions hold no state: the caller owns the object list and the
 * model record passed in.
 */
#include "config/datalog/DlogDefinition.h"

#include "config/datalog/LeBytes.h"

#include <algorithm>
#include <cstring>
#include <wx/translation.h>

#include "config/doc/model/MachineComm.h"

namespace {

constexpr int kTimeCap = 4095;
constexpr uint32_t kClipFormatWord = 1;
constexpr size_t kClipHead = sizeof(DlogCmdClip);
// The struct's size is used as the byte length of the head, so padding or an added field would
// shift the objects in the record.
static_assert(kClipHead == 12, "the record's head is three u32");
constexpr size_t kClipSpare = 2;

// One bit for each format from 0 up to the count: a count of 3 would give (1 << 3) - 1 = 7, bits 0
// to 2.
const unsigned kAllFormats = (1u << DlogVal_Count) - 1;
const unsigned kWordFormats = 1u << DlogVal_Uint16 | 1u << DlogVal_Int16;



} // namespace

DlogBlock DlogBlock_Decode(const uint8_t* b)
{
    DlogBlock block;
    block.trigger = b[DlogBlockOfs::Trigger];
    block.time = static_cast<uint16_t>(b[DlogBlockOfs::Time] | b[DlogBlockOfs::Time + 1] << 8);
    block.mark = b[DlogBlockOfs::Mark];
    block.mode = b[DlogBlockOfs::Mode];
    // Capping the count keeps the reads inside the block: a count byte of 200 becomes 16, and 8 +
    // 16 * 6 ends exactly at byte 104.
    const int n = std::min<int>(b[DlogBlockOfs::Count], DlogBlock_ObjectRoom);
    for (int i = 0; i < n; ++i)
        block.objects.push_back(DlogCmdDef_Decode(b + DlogBlockOfs::Objects + DlogCmdDef_Size * i));
    return block;
}

void DlogBlock_Encode(const DlogBlock& block, uint8_t* b)
{
    // Clearing first gives bytes 5 and 7, which no field covers, and the unused object slots a
    // fixed value.
    std::memset(b, 0, DlogBlock_Bytes);
    b[DlogBlockOfs::Trigger] = block.trigger;
    b[DlogBlockOfs::Time] = static_cast<uint8_t>(block.time & 0xFF);
    b[DlogBlockOfs::Time + 1] = static_cast<uint8_t>(block.time >> 8);
    b[DlogBlockOfs::Mark] = block.mark;
    b[DlogBlockOfs::Mode] = block.mode;
    const size_t n = std::min<size_t>(block.objects.size(), DlogBlock_ObjectRoom);
    b[DlogBlockOfs::Count] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i)
        DlogCmdDef_Encode(block.objects[i], b + DlogBlockOfs::Objects + DlogCmdDef_Size * i);
}

unsigned DlogFormatsAllowed(int memType)
{
    // Both tests rely on the order of the memory type constants, so a type inserted between the
    // end points takes on that range's formats.
    if (memType >= DlogMem_IB && memType <= DlogMem_VB)
        return kAllFormats;
    if (memType >= DlogMem_AIW && memType <= DlogMem_CNT)
        return kWordFormats;
    return 0;
}

int Dlg_userdef_FormatIndex(const wxString& text)
{
    // The match is against translated names, so the text must come from the same interface
    // language that is active now.
    for (int f = 0; f < DlogVal_Count; ++f)
        if (DlogVal_DisplayName(f) == text)
            return f;
    return -1;
}

bool DlogScanWord(const wxString& text, uint16_t& value)
{
    auto it = text.begin();
    while (it != text.end() && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\v' || *it == '\f'))
        ++it;
    bool negative = false;
    if (it != text.end() && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    // Unsigned arithmetic wraps, and the low 16 bits stay right however many digits follow:
    // "70000" gives 70000 - 65536 = 4464, and "-1" gives 65535.
    uint32_t v = 0;
    bool digits = false;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it) {
        v = v * 10 + static_cast<uint32_t>(*it - '0');
        digits = true;
    }
    if (!digits)
        return false;
    value = static_cast<uint16_t>(negative ? 0u - v : v);
    return true;
}

void DlogTriggerRange(const DlogDef& def, int index, int& lowest, int& highest)
{
    // The model's count is held to 0..4 before it bounds the index, so a larger count cannot lead
    // past the fourth trigger.
    const int listed = std::clamp(def.triggerCount, 0, 4);
    if (index < 0 || index >= listed) {
        lowest = highest = 0;
        return;
    }
    lowest = def.triggers[index].lowest;
    highest = def.triggers[index].highest;
}

void DlogCapTriggers(DlogDef& def)
{
    const int listed = std::clamp(def.triggerCount, 0, 4);
    for (int i = 0; i < listed; ++i)
        if (def.triggers[i].highest > kTimeCap)
            def.triggers[i].highest = kTimeCap;
}

int DlogCapacity(const DlogDef& def)
{
    return std::clamp(def.maxObjects, 0, DlogBlock_ObjectRoom);
}

bool DlogObjects_Add(DlogObjects& objects, int capacity, const dlogCmdDef& object)
{
    // The size is compared as a signed number, so a capacity of zero or below refuses the object
    // instead of turning into a huge unsigned limit.
    if (static_cast<int>(objects.size()) >= capacity)
        return false;
    objects.push_back(object);
    return true;
}

bool DlogObjects_Replace(DlogObjects& objects, long row, const dlogCmdDef& object)
{
    if (row < 0 || static_cast<size_t>(row) >= objects.size())
        return false;
    objects[static_cast<size_t>(row)] = object;
    return true;
}

bool DlogObjects_Delete(DlogObjects& objects, long row)
{
    if (row < 0 || static_cast<size_t>(row) >= objects.size())
        return false;
    objects.erase(objects.begin() + row);
    return true;
}

void DlogObjects_SortByType(DlogObjects& objects, bool ascending)
{
    std::stable_sort(objects.begin(), objects.end(), [ascending](const dlogCmdDef& a, const dlogCmdDef& b) {
        return ascending ? a.memType < b.memType : a.memType > b.memType;
    });
}

void DlogObjects_Remove(DlogObjects& objects, std::vector<long> rows)
{
    // Rows {3, 1, 3} become {1, 3}, and row 3 is erased before row 1. Going forward would move the
    // old row 3 to position 2 before its turn. Rows outside the list are passed over by
    // DlogObjects_Delete.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        DlogObjects_Delete(objects, *it);
}

int DlogObjects_Append(DlogObjects& objects, int capacity, const DlogObjects& pasted)
{
    int added = 0;
    for (const dlogCmdDef& d : pasted) {
        // Capacity does not change during the loop, so the first refusal ends it: with 14 objects,
        // a capacity of 16 and 5 pasted, 2 are added.
        if (!DlogObjects_Add(objects, capacity, d))
            break;
        ++added;
    }
    return added;
}

std::string DlogCmdClip_Build(const DlogObjects& objects, const std::vector<long>& rows)
{
    // The pointers go into the caller's list, which stays unchanged here. Objects follow the order
    // of the rows given, and a repeated row is copied again.
    std::vector<const dlogCmdDef*> taken;
    for (long r : rows)
        if (r >= 0 && static_cast<size_t>(r) < objects.size())
            taken.push_back(&objects[static_cast<size_t>(r)]);
    std::string record;
    LeBytes_PutU32(record, kClipFormatWord);
    LeBytes_PutU32(record, static_cast<uint32_t>(DlogCmdDef_Size * taken.size() + kClipHead + kClipSpare));
    LeBytes_PutU32(record, static_cast<uint32_t>(taken.size()));
    for (const dlogCmdDef* d : taken) {
        uint8_t bytes[DlogCmdDef_Size];
        DlogCmdDef_Encode(*d, bytes);
        record.append(reinterpret_cast<const char*>(bytes), DlogCmdDef_Size);
    }
    record.append(kClipSpare, '\0');
    return record;
}

bool DlogCmdClip_Parse(const std::string& record, DlogObjects& objects)
{
    // The length test must come first, because LeBytes_GetU32 does no bounds check of its own.
    if (record.size() < kClipHead || LeBytes_GetU32(record, offsetof(DlogCmdClip, format)) != kClipFormatWord)
        return false;
    // The division drops the spare bytes and a cut-off last object: a record of two objects has 26
    // bytes, and (26 - 12) / 6 gives 2.
    const size_t held = (record.size() - kClipHead) / DlogCmdDef_Size;
    const size_t n = std::min<size_t>(LeBytes_GetU32(record, offsetof(DlogCmdClip, count)), held);
    // The list is emptied after the head is accepted, so a refused record leaves the caller's
    // objects as they were.
    objects.clear();
    for (size_t i = 0; i < n; ++i)
        objects.push_back(DlogCmdDef_Decode(reinterpret_cast<const uint8_t*>(record.data()) + kClipHead +
                                            DlogCmdDef_Size * i));
    return true;
}
