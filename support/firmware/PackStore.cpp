/*
 * Keeps one process-wide package in a function-local static, with the operations that empty, fill,
 * search and list it. The adders check their limits before touching the store, so a refused call
 * leaves it as it was. Sections and sources fill fixed arrays from the front, and only slots below
 * the counts are in use. The text helpers at the end convert between CP936 bytes and wide strings.
 */
#include "support/firmware/PackStore.h"

#include <cstdio>

#include "support/firmware/PackKind.h"
#include "support/text/Cp936.h"

PackStore& PackStore_Get()
{
    static PackStore store;
    return store;
}

void PackStore_Reset()
{
    PackStore& s = PackStore_Get();
    // Assigning a fresh PackStore would clear the flags as well, so they are carried across; a
    // loader can set them before it resets.
    const uint8_t flags = s.flags;
    s = PackStore();
    s.flags = flags;
}

void PackStore_ResetType(uint8_t code)
{
    PackStore_Reset();
    PackStore_Get().type = code;
}

void PackStore_ResetTypeName(const char* name)
{
    PackStore_ResetType(PackKind_MainCode(name));
}

bool PackStore_SetName(const std::string& name)
{
    if (name.size() > kPackTextMax)
        return false;
    PackStore_Get().name = name;
    return true;
}

bool PackStore_AddSection(const void* data, size_t size, uint32_t address, uint8_t kind,
                          const std::string& description)
{
    PackStore& s = PackStore_Get();
    // The size limit keeps PackSection::size(), which narrows to 32 bits, equal to the real
    // length.
    if (s.count >= kPackMaxSections || description.size() > kPackTextMax || size > UINT32_MAX ||
        (!data && size))
        return false;
    PackSection& slot = s.sections[s.count];
    slot.kind = kind;
    slot.address = address;
    slot.description = description;
    slot.data.assign(static_cast<const char*>(data), size);
    ++s.count;
    return true;
}

bool PackStore_AddSource(const std::string& name)
{
    PackStore& s = PackStore_Get();
    if (s.sourceCount >= kPackMaxSources || name.size() > kPackTextMax)
        return false;
    s.sources[s.sourceCount++] = name;
    return true;
}

const PackSection* PackStore_FindSection(const char* mainName)
{
    const PackStore& s = PackStore_Get();
    const uint8_t code = PackKind_MainCode(mainName);
    for (uint8_t i = 0; i < s.count; ++i)
        if (s.sections[i].kind == code)
            return &s.sections[i];
    return nullptr;
}

std::string PackStore_PrintSections()
{
    const PackStore& s = PackStore_Get();
    std::string out;
    char line[160];
    for (uint8_t i = 0; i < s.count; ++i) {
        const PackSection& sec = s.sections[i];
        out += "//--------------------------------------------\r\n";
        out += "desc:" + sec.description + "\r\n";
        out += "type:" + PackKind_Text(sec.kind) + "\r\n";
        std::snprintf(line, sizeof line, "addrMcu:%.8X\r\nsize:%u\r\n", sec.address, sec.size());
        out += line;
        const size_t size = sec.data.size();
        // The <= gives an empty section one offset row, and a full last row is followed by an
        // empty one: 32 bytes print the rows 00, 10 and 20 (hex), the last without data.
        for (size_t off = 0; off <= size; off += 16) {
            std::snprintf(line, sizeof line, "%08zX: ", off);
            out += line;
            for (size_t j = off; j < off + 16 && j < size; ++j) {
                // The cast keeps a char such as 0xF0 from being sign-extended and printed as
                // FFFFFFF0.
                std::snprintf(line, sizeof line, "%02X ", static_cast<uint8_t>(sec.data[j]));
                out += line;
            }
            out += "\n";
        }
        out += "\n\n";
        out += "\r\n\r\n";
    }
    return out;
}

bool PackText_FromWide(const wxString& text, std::string& out)
{
    out.clear();
    return text.empty() || Cp936_Encode(text, out);
}

bool PackText_ToWide(const std::string& text, wxString& out)
{
    out.clear();
    return text.empty() || Cp936_Decode(text, out);
}
