/*
 * Reads, checks, prints and writes ROM packages, with the section store as the working copy.
 * Loading unpacks the container, puts its description into the summary buffer, restores the
 * carried text, checks payload and summary against each other and only then refills the sections.
 * Saving turns the store into a summary and a payload and appends the carried text to the summary.
 * romx_Load has to come first, since adding images, saving and finding sections depend on the flag
 * it sets.
 */
#include "support/firmware/RomPackage.h"

#include <cstring>

#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/firmware/FirmwareImage.h"
#include "support/firmware/PackKind.h"
#include "support/firmware/PackPath.h"
#include "support/firmware/PackSummary.h"
#include "support/pack/Datz.h"

namespace {

bool g_loaded = false;
// Plain form of the carried text. Reading a .romx container replaces or clears it, while other
// extensions leave it alone, so images can be added between load and save without losing it.
std::string g_carried;

bool IsRomxPath(const wxString& path)
{
    // Path_Extension lowercases its argument in place, hence the copy; "A.ROMX" matches too.
    wxString copy = path;
    const std::optional<wxString> ext = Path_Extension(copy);
    return ext && *ext == "romx";
}

// The file name of `path` as store text equals the parsed summary's name.
bool NameMatches(const wxString& path)
{
    std::string name;
    // The comparison is exact, case included, so a renamed file fails. The summary must have been
    // parsed beforehand.
    return PackText_FromWide(Path_FileName(path), name) && name == PackSummary_Name();
}

const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A section of `size` bytes at `offset` lies inside `room` bytes.
bool Inside(uint64_t offset, uint64_t size, uint64_t room)
{
    // Subtracting instead of adding leaves nothing to overflow: offset 100 and size 50 in 140
    // bytes fail because 50 > 40.
    return offset <= room && size <= room - offset;
}

// The head of a ROM package payload: room for it, a count of at most 8 with its
// complement, every section inside the payload.
bool RomxPayloadValid(const uint8_t* p, size_t size)
{
    // A count of 3 needs 0xFC behind it. The count is limited here because it decides how many
    // entries the loop reads.
    if (!p || size < kRomxHeaderSize || p[0] > kPackMaxSections || p[1] != uint8_t(~p[0]))
        return false;
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t* e = p + kRomxEntriesAt + kRomxEntrySize * i;
        if (!Inside(Get32LE(e + 8), Get32LE(e + 12), size))
            return false;
    }
    return true;
}

// The same for a firmware image payload, whose offsets count from byte 132.
bool ImagePayloadValid(const uint8_t* p, size_t size)
{
    if (!p || size < kImageHeaderSize || p[0] > kPackMaxSections)
        return false;
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t* e = p + 4 + kImageEntrySize * i;
        if (!Inside(Get32LE(e + 8), Get32LE(e + 12), size - kImageHeaderSize))
            return false;
    }
    return true;
}

// Ends an operation that has already begun to change the store, so that no half-filled package
// stays; the flags survive.
bool FailEmpty()
{
    PackStore_Reset();
    return false;
}

// Steps shared by romx_LoadBuffer and romx_LoadForPrint.
bool LoadPackage(const void* bytes, size_t size, const wxString& path, bool needCarried)
{
    std::string payload;
    const char* description = nullptr;
    // The description points into the summary buffer, so it must be parsed before anything loads
    // or writes that buffer again.
    if (!bytes || !Package_ReadBuffer(bytes, size, path, payload, &description) || !description)
        return false;
    const uint8_t* p = Bytes(payload);
    if (!RomxPayloadValid(p, payload.size()))
        return false;
    PackStore& store = PackStore_Get();
    // One is added modulo 256: a stored 0 gives 1, 127 gives 128 (kPackFlagOther) and 255 gives 0.
    store.flags = static_cast<uint8_t>(p[2] + 1);
    if (!PackSummary_Parse(description, true))
        return false;
    // Only packages without the Other flag must still have the file name recorded in their
    // summary.
    if (!(store.flags & kPackFlagOther) && !NameMatches(path))
        return false;
    const uint8_t type = PackKind_MainCode(PackSummary_Type().c_str());
    // Equal counts guarantee that PackSummary_DataName below returns a name for each section.
    if (PackSummary_DataCount() != p[0] || type == kPackKindUnknown)
        return false;

    // Up to here a failure leaves the sections in place; from here on it empties the store. The
    // flags set above survive this reset.
    PackStore_ResetType(type);
    for (size_t i = 0; i < PackSummary_SourceCount() && i < kPackMaxSources; ++i)
        if (!PackStore_AddSource(*PackSummary_SourceName(i)))
            return FailEmpty();
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t* e = p + kRomxEntriesAt + kRomxEntrySize * i;
        if (!PackStore_AddSection(p + Get32LE(e + 8), Get32LE(e + 12), Get32LE(e + 4), e[1],
                                  *PackSummary_DataName(i)))
            return FailEmpty();
    }
    // Package_ReadBuffer has already restored the text; printing accepts a package without one.
    if (needCarried && g_carried.empty())
        return FailEmpty();
    return true;
}

} // namespace

bool romx_Load(const wxString& path)
{
    if (g_loaded)
        PackStore_Reset();
    g_loaded = romx_LoadFile(path);
    return g_loaded;
}

bool romx_IsLoaded()
{
    return g_loaded;
}

bool romx_AddImageFile(const wxString& path)
{
    return g_loaded && Image_AddToStore(path);
}

bool romx_Save(const wxString& path)
{
    if (!g_loaded)
        return false;
    PackStore& store = PackStore_Get();
    // Must precede PackSummary_Write, which picks the product text by these flags; the payload
    // stores them too.
    store.flags = 0;
    std::string name, block;
    // The summary must hold the new file name, or NameMatches would refuse the saved file on its
    // next load.
    if (!PackText_FromWide(Path_FileName(path), name) || !PackStore_SetName(name))
        return false;
    // The order matters: PackSummary_Write zeroes the buffer, and the block goes behind the NUL of
    // its text. Summary, marker, carried text and both NULs share the 1020 bytes.
    if (!PackSummary_Write() || !RomxCarried_Block(block) ||
        !PackSummary_AppendBlock(block.data(), block.size()))
        return false;
    return Romx_WriteFile(path, PackSummary_Buffer());
}

void romx_Clear()
{
    // g_loaded and the carried text stay, so after a load images can still be added and saved; the
    // type goes back to 0.
    PackStore_Reset();
}

const PackSection* romx_FindSection(const char* mainName)
{
    return g_loaded ? PackStore_FindSection(mainName) : nullptr;
}

bool romx_AddFile(const wxString& printPath, const wxString& packagePath)
{
    // Printing fills the shared store and empties it again at the end, so sections held before are
    // lost.
    if (!romx_LoadForPrint(packagePath))
        return false;
    std::string text, pathText;
    if (!PackText_FromWide(packagePath, pathText))
        return FailEmpty();
    text = pathText + "\r\n" + PackSummary_Text() + "\r\n" + g_carried + "\r\n" +
           PackStore_PrintSections();
    const wxString folder = Path_Folder(printPath);
    if ((!folder.empty() && !Path_MakeFolders(folder)) || !SafeFile_Write(Path_Native(printPath), text))
        return FailEmpty();
    PackStore_Reset();
    return true;
}

const std::string& romx_CarriedText()
{
    return g_carried;
}

bool Package_ReadFile(const wxString& path, std::string& payload, const char** description)
{
    std::string bytes;
    return File_ReadAll(Path_Native(path), bytes) &&
           Package_ReadBuffer(bytes.data(), bytes.size(), path, payload, description);
}

bool Package_ReadBuffer(const void* bytes, size_t size, const wxString& path,
                        std::string& payload, const char** description)
{
    std::string_view area;
    std::string plain;
    if (!Datz_Unpack(bytes, size, plain, &area))
        return false;
    const char* summary = PackSummary_Load(area);
    if (IsRomxPath(path)) {
        // With 300 text bytes the block starts at 301 and has the remaining 719 bytes. A
        // description that leaves no room for a block clears the carried text.
        const size_t behind = PackSummary_TextLength() + 1;
        if (area.data() && behind < kPackSummarySize)
            RomxCarried_Restore(summary + behind, kPackSummarySize - behind);
        else
            g_carried.clear();
    }
    payload.swap(plain);
    if (description)
        *description = area.data() ? summary : nullptr;
    return true;
}

bool romx_LoadFile(const wxString& path)
{
    std::string bytes;
    return File_ReadAll(Path_Native(path), bytes) && romx_LoadBuffer(bytes.data(), bytes.size(), path);
}

bool romx_LoadBuffer(const void* bytes, size_t size, const wxString& path)
{
    return LoadPackage(bytes, size, path, true);
}

bool romx_LoadForPrint(const wxString& path)
{
    std::string bytes;
    return File_ReadAll(Path_Native(path), bytes) && LoadPackage(bytes.data(), bytes.size(), path, false);
}

bool Image_AddToStore(const wxString& path)
{
    std::string payload;
    const char* description = nullptr;
    if (!Package_ReadFile(path, payload, &description) || !description ||
        !PackSummary_Parse(description, false) || !NameMatches(path))
        return false;
    const uint8_t* p = Bytes(payload);
    // An image whose summary names another number of sections than it holds is refused.
    if (!ImagePayloadValid(p, payload.size()) || PackSummary_DataCount() != p[0])
        return false;
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t* e = p + 4 + kImageEntrySize * i;
        // Image entries hold the kind in byte 0, ROM entries in byte 1. With six sections already
        // held, a three-section image fails at its third, and the whole store is emptied, not just
        // this image's part.
        if (!PackStore_AddSection(p + kImageHeaderSize + Get32LE(e + 8), Get32LE(e + 12),
                                  Get32LE(e + 4), e[0], *PackSummary_DataName(i)))
            return FailEmpty();
    }
    std::string name;
    return PackText_FromWide(Path_FileName(path), name) && PackStore_AddSource(name);
}

bool Image_LoadFile(const wxString& path, std::string& payload, std::optional<std::string>* carried)
{
    if (carried)
        carried->reset();
    std::string plain;
    const char* description = nullptr;
    if (!Package_ReadFile(path, plain, &description) || !description || plain.size() < 3)
        return false;
    // Byte 2 is why at least three bytes are required above. Of the store only the flags change
    // here, not the sections.
    PackStore_Get().flags = static_cast<uint8_t>(Bytes(plain)[2] + 1);
    if (!PackSummary_Parse(description, true) || !NameMatches(path))
        return false;
    if (IsRomxPath(path)) {
        if (g_carried.empty())
            return false;
        if (carried)
            *carried = g_carried;
    }
    payload.swap(plain);
    return true;
}

bool Image_ParseSections(const void* payload, size_t size, RomxSectionList& list)
{
    list = RomxSectionList();
    const uint8_t* p = static_cast<const uint8_t*>(payload);
    if (!RomxPayloadValid(p, size))
        return false;
    list.count = p[0];
    for (size_t i = 0; i < list.count; ++i) {
        const uint8_t* e = p + kRomxEntriesAt + kRomxEntrySize * i;
        RomxSectionInfo& info = list.sections[i];
        const uint8_t kind = e[1];
        info.kind = kind;
        info.mainKind = kind & kPackKindMainMask;
        info.subKind = kind & kPackKindSubMask;
        // Kind 33 splits into main 32 and sub 1 and counts as firmware; kind 42 has main 40 and
        // does not.
        info.firmware = (info.mainKind >= kPackKindS19Exe && info.mainKind <= kPackKindApp &&
                         info.subKind <= 1)
                            ? 1
                            : 0;
        info.address = Get32LE(e + 4);
        info.size = Get32LE(e + 12);
        // The list owns no data: this points into `payload`, which must outlive the list.
        info.data = p + Get32LE(e + 8);
        info.mainName = PackKind_MainName(static_cast<uint8_t>(info.mainKind));
        info.subName = PackKind_SubName(kind);
    }
    return true;
}

std::string Romx_BuildPayload()
{
    const PackStore& s = PackStore_Get();
    ByteWriter w;
    w.u8(s.count);
    w.u8(static_cast<uint8_t>(~s.count));
    w.u8(s.flags);
    w.u8(0);
    for (size_t i = 0; i < kPackMaxSections; ++i)
        w.u8(i < s.count ? 0xFF : 0);
    // Offsets are written before the data, so this loop and the data loop must advance alike, by
    // the size plus 8 trailer bytes: sections of 10 and 20 bytes start at kRomxHeaderSize and
    // kRomxHeaderSize + 18. The bytes ahead of the data are 4 + 8 + 8 * 16 + 4, so that constant
    // must be 144.
    uint32_t offset = kRomxHeaderSize;
    for (size_t i = 0; i < kPackMaxSections; ++i) {
        if (i < s.count) {
            const PackSection& sec = s.sections[i];
            w.u8((sec.kind & kPackKindMainMask) == kPackKindApp ? 0 : 1);
            w.u8(sec.kind);
            w.zeros(2);
            w.u32le(sec.address);
            w.u32le(offset);
            w.u32le(sec.size());
            offset += sec.size() + 8;
        } else {
            // Unused entries are written as well, because the data has to start at a fixed place.
            w.zeros(kRomxEntrySize);
        }
    }
    w.u32le(kRomxMarker);
    offset = kRomxHeaderSize;
    for (size_t i = 0; i < s.count; ++i) {
        const PackSection& sec = s.sections[i];
        w.bytes(sec.data);
        // The trailer holds the complements of the offset and size given in the section's entry.
        w.u32le(~offset);
        w.u32le(~sec.size());
        offset += sec.size() + 8;
    }
    return std::move(w.buffer());
}

bool Romx_WriteFile(const wxString& path, const char* summary)
{
    return Package_WriteFile(path, Romx_BuildPayload(), summary);
}

void RomxCarried_Restore(const void* bytes, size_t available)
{
    // Cleared first, so each early return below leaves no carried text.
    g_carried.clear();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || available < sizeof kRomxCarriedMarker ||
        std::memcmp(p, kRomxCarriedMarker, sizeof kRomxCarriedMarker) != 0)
        return;
    p += sizeof kRomxCarriedMarker;
    available -= sizeof kRomxCarriedMarker;
    // The search stays within `available`, so a block without its NUL is refused instead of read
    // past the end.
    const void* nul = std::memchr(p, 0, available);
    if (!nul)
        return;
    const size_t length = static_cast<const uint8_t*>(nul) - p;
    if (length < 1 || length > kRomxCarriedMax)
        return;
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(p[i] + kRomxCarriedShift);
        if (text[i] == 0)  // no text byte comes from this stored byte
            return;
    }
    g_carried.swap(text);
}

bool RomxCarried_Block(std::string& block)
{
    block.clear();
    if (g_carried.size() > kRomxCarriedMax)
        return false;
    std::string out(reinterpret_cast<const char*>(kRomxCarriedMarker), sizeof kRomxCarriedMarker);
    for (unsigned char c : g_carried) {
        const uint8_t stored = static_cast<uint8_t>(c - kRomxCarriedShift);
        // A stored 0 would end the block early on reading, so a text with a byte that the shift
        // turns into 0 is refused.
        if (stored == 0)
            return false;
        out += static_cast<char>(stored);
    }
    // This NUL is the end RomxCarried_Restore looks for. An empty text gives just marker and NUL,
    // which reads back as no text.
    out += '\0';
    block.swap(out);
    return true;
}
