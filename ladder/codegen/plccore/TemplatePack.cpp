/*
 * Reads and builds the template packages that hold a chip family's source templates. Loading
 * unpacks the container and passes the payload to c_plc_PackFromPayload, which checks every used
 * slot before a package object exists. c_plc_PackFindFile relies on those checks and follows
 * stored offsets without testing them again. The build functions write the same layout in memory,
 * the stricter one adding what the reader demands.
 */
#include "ladder/codegen/plccore/TemplatePack.h"

#include <cstring>

#include "support/bytes/ByteIO.h"
#include "support/pack/Datz.h"

namespace {

constexpr char kCorePackTag[] = "Dolmar.";
constexpr char kCorePackKind[] = "c_plc.";

// The NUL-terminated text at `at` equals `text` (its NUL included).
bool TextAt(const std::string& payload, size_t at, const char* text)
{
    // Counting the NUL makes the match exact: a longer text that merely begins with the tag is
    // refused.
    const size_t n = std::strlen(text) + 1;
    return payload.size() >= at + n && std::memcmp(payload.data() + at, text, n) == 0;
}

bool HasNul(const char* field, size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

// Folds ASCII letters only, so comparison does not depend on the locale.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameNoCase(const char* slot, const char* name)
{
    size_t i = 0;
    for (; i < CorePack_NameSize && slot[i] && name[i]; ++i)
        if (Fold(slot[i]) != Fold(name[i]))
            return false;
    // Both texts must end together, so "plc.h" does not match "plc.hh". A slot filled without a
    // NUL matches nothing.
    return i < CorePack_NameSize && slot[i] == '\0' && name[i] == '\0';
}

} // namespace

std::unique_ptr<c_plc_Pack> c_plc_PackFromPayload(std::string payload)
{
    // The length test must come first: it puts the whole fixed header inside the payload, which
    // the reads below need, and keeps the subtraction of CorePack_DataStart from wrapping.
    if (payload.size() < CorePack_MinPayload || !TextAt(payload, CorePack_TagAt, kCorePackTag) ||
        !TextAt(payload, CorePack_KindAt, kCorePackKind))
        return nullptr;
    const char* p = payload.data();
    const uint32_t count = Get32LE(p + CorePack_CountAt);
    if (count == 0 || count > CorePack_MaxFiles)
        return nullptr;
    const uint64_t total = Get32LE(p + CorePack_TotalAt);
    if (total > payload.size() - CorePack_DataStart)
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (!HasNul(p + CorePack_NamesAt + i * CorePack_NameSize, CorePack_NameSize))
            return nullptr;
        // Both values are widened to 64 bits so that their sum cannot wrap past the bound check.
        const uint64_t offset = Get32LE(p + CorePack_OffsetsAt + 4 * i);
        const uint64_t size = Get32LE(p + CorePack_SizesAt + 4 * i);
        // The text and the NUL behind it lie inside the data area.
        if (offset + size >= total || p[CorePack_DataStart + offset + size] != '\0')
            return nullptr;
    }
    auto pack = std::make_unique<c_plc_Pack>();
    pack->payload = std::move(payload);
    pack->count = count;
    return pack;
}

std::unique_ptr<c_plc_Pack> c_plc_PackLoad(const wxString& path)
{
    std::string payload;
    if (!Datz_LoadFile(path, payload))
        return nullptr;
    return c_plc_PackFromPayload(std::move(payload));
}

const char* c_plc_PackFindFile(const c_plc_Pack* pack, const char* name)
{
    if (!pack || !name)
        return nullptr;
    // The returned pointer lies inside the payload and is valid only while the package lives.
    const char* p = pack->payload.data();
    for (uint32_t i = 0; i < pack->count; ++i)
        if (SameNameNoCase(p + CorePack_NamesAt + i * CorePack_NameSize, name))
            return p + CorePack_DataStart + Get32LE(p + CorePack_OffsetsAt + 4 * i);
    return nullptr;
}

void c_plc_PackFree(std::unique_ptr<c_plc_Pack>& pack)
{
    pack.reset();
}

bool c_plc_PackBuildImage(const std::vector<std::pair<std::string, std::string>>& files,
                          const std::string& family, std::string& payload)
{
    payload.clear();
    if (files.empty() || files.size() > CorePack_MaxFiles || family.size() >= CorePack_NameSize ||
        family.find('\0') != std::string::npos)
        return false;
    uint64_t total = 0;
    for (const auto& [name, bytes] : files) {
        if (name.size() >= CorePack_NameSize || name.find('\0') != std::string::npos)
            return false;
        // The extra byte is the NUL stored behind each file. The 64-bit sum is checked before
        // offsets are narrowed to 32 bits.
        total += bytes.size() + 1;
    }
    if (total > 0xFFFFFFFFu - CorePack_DataStart)
        return false;

    // Zero filling gives unused slots their zeros and ends each shorter name with a NUL, so the
    // copies below need not write one.
    std::string out(CorePack_DataStart, '\0');
    char* p = out.data();
    Put32LE(p, 1);
    std::memcpy(p + CorePack_TagAt, kCorePackTag, sizeof kCorePackTag);
    std::memcpy(p + CorePack_KindAt, kCorePackKind, sizeof kCorePackKind);
    std::memcpy(p + CorePack_FamilyAt, family.data(), family.size());
    Put32LE(p + CorePack_CountAt, static_cast<uint32_t>(files.size()));
    uint32_t offset = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [name, bytes] = files[i];
        std::memcpy(p + CorePack_NamesAt + i * CorePack_NameSize, name.data(), name.size());
        Put32LE(p + CorePack_SizesAt + 4 * i, static_cast<uint32_t>(bytes.size()));
        Put32LE(p + CorePack_OffsetsAt + 4 * i, offset);
        // Files "ab" and "c" get sizes 2 and 1 and offsets 0 and 3; the data area is then 5 bytes
        // and the payload 1345.
        offset += static_cast<uint32_t>(bytes.size() + 1);
    }
    Put32LE(p + CorePack_TotalAt, offset);
    // Reserving may move the buffer, so `p` must not be used from here on. The files are appended
    // in slot order because the offsets were computed in that order.
    out.reserve(out.size() + offset);
    for (const auto& file : files) {
        out += file.second;
        out += '\0';
    }
    payload.swap(out);
    return true;
}

bool c_plc_PackBuild(const std::vector<std::pair<std::string, std::string>>& files, const std::string& family,
                     std::string& payload)
{
    payload.clear();
    // Readers take a template as text up to its first NUL, so anything behind an inner one would
    // be lost.
    for (const auto& file : files)
        if (file.second.find('\0') != std::string::npos)
            return false;
    if (!c_plc_PackBuildImage(files, family, payload))
        return false;
    // A package of short files still reaches the shortest payload.
    if (payload.size() < CorePack_MinPayload)
        payload.resize(CorePack_MinPayload, '\0');
    return true;
}
