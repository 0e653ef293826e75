/*
 * Reads, searches and builds model packages held in one string. Loading only unpacks the
 * container; the member table is checked by each lookup. A lookup returns a pointer into the
 * payload string, so that string must stay unchanged while the pointer is in use. Building
 * produces the bare payload, not the container around it.
 */
#include "ladder/model/catalogue/PlcPack.h"

#include <cstring>

#include "support/bytes/ByteIO.h"
#include "support/pack/Datz.h"
#include "support/text/Cp936.h"

namespace {

constexpr char kPlcPackTag[8] = "Dolmar.";

} // namespace

bool plc_PackLoad(const wxString& path, std::string& payload, wxString* why)
{
    payload.clear();
    DatzStatus status = DatzStatus::Ok;
    if (Datz_LoadFile(path, payload, &status))
        return true;
    // Drops whatever the loader may have left behind, so a failed load always ends with an empty
    // payload.
    payload.clear();
    if (why)
        *why = DatzStatus_Text(status);
    return false;
}

const char* plc_PackFindFile(const std::string& payload, const char* name)
{
    if (!name || payload.size() < PlcPack_DataStart)
        return nullptr;
    const char* p = payload.data();
    // Read as signed, so a count with the top bit set turns negative and fails the same test as 0.
    const int32_t count = static_cast<int32_t>(Get32LE(p + PlcPack_CountAt));
    if (count <= 0 || static_cast<size_t>(count) > PlcPack_MaxMembers)
        return nullptr;
    const wxString wanted = wxString::FromUTF8(name);
    const size_t dataLength = payload.size() - PlcPack_DataStart;
    for (int32_t i = 0; i < count; ++i) {
        const char* slot = p + PlcPack_NamesAt + i * PlcPack_NameSize;
        wxString member;
        // A name that cannot be decoded is skipped and the search goes on. The first match
        // decides: if its data is refused below, a later member of the same name is not tried.
        if (!Cp936_FromField(slot, PlcPack_NameSize, member) || member.CmpNoCase(wanted) != 0)
            continue;
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap. With 10 data bytes and
        // offset 4, size 5 passes (its NUL is byte 9) and size 6 is refused.
        const uint64_t offset = Get32LE(p + PlcPack_OffsetsAt + 4 * i);
        const uint64_t size = Get32LE(p + PlcPack_SizesAt + 4 * i);
        // The member and the NUL behind it lie inside the data.
        if (offset + size >= dataLength)
            return nullptr;
        const char* data = p + PlcPack_DataStart + offset;
        if (data[size] != '\0')
            return nullptr;
        return data;
    }
    return nullptr;
}

void plc_PackFree(std::string& payload)
{
    payload.clear();
    payload.shrink_to_fit();
}

bool plc_PackBuild(const std::vector<std::pair<std::string, std::string>>& members,
                   std::string& payload)
{
    payload.clear();
    if (members.size() > PlcPack_MaxMembers)
        return false;
    uint64_t total = 0;
    for (const auto& [name, data] : members) {
        // A NUL inside the name would end it early for a reader, so it is refused like an overlong
        // one.
        if (name.size() >= PlcPack_NameSize || name.find('\0') != std::string::npos)
            return false;
        total += data.size() + 1;
    }
    // With this bound every size and offset fits 32 bits, so the casts below lose nothing.
    if (total > 0xFFFFFFFFu - PlcPack_DataStart)
        return false;

    // The zero fill supplies the NUL behind each name and the empty unused slots.
    std::string out(PlcPack_DataStart, '\0');
    char* p = out.data();
    Put32LE(p, 1);
    std::memcpy(p + 4, kPlcPackTag, sizeof kPlcPackTag);
    Put32LE(p + PlcPack_CountAt, static_cast<uint32_t>(members.size()));
    uint32_t offset = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const auto& [name, data] = members[i];
        std::memcpy(p + PlcPack_NamesAt + i * PlcPack_NameSize, name.data(), name.size());
        Put32LE(p + PlcPack_SizesAt + 4 * i, static_cast<uint32_t>(data.size()));
        // Offsets step over each NUL: members of 3 and 5 bytes start at 0 and 4, and the total
        // becomes 10.
        Put32LE(p + PlcPack_OffsetsAt + 4 * i, offset);
        offset += static_cast<uint32_t>(data.size() + 1);
    }
    Put32LE(p + PlcPack_TotalAt, offset);
    // Appending may move the string's buffer and leave p dangling, so the header is finished
    // first.
    for (const auto& member : members) {
        out += member.second;
        out += '\0';
    }
    payload.swap(out);
    return true;
}
