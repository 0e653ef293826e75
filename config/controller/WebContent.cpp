/*
 * Copies the data of a web content file into the slot a firmware application image reserves for
 * it. PatchWebFile goes from the vector table to the reset address, from a word just below that to
 * the slot table, and from there to the slot. Addresses found in the image become offsets through
 * OffsetOf before they are used to read or write. The file is opened after the slot is known, and
 * the copy is the last step.
 */
#include "config/controller/WebContent.h"

#include <cstring>
#include <wx/ffile.h>
#include <wx/intl.h>

#include "support/firmware/PackStore.h"
#include "support/host/Host.h"

namespace {

uint32_t U32(const uint8_t* p)
{
    // Assembled from single bytes, so neither the host's byte order nor the alignment of p
    // matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The word at `offset` when it lies within the image.
bool WordAt(const uint8_t* image, size_t size, uint64_t offset, uint32_t& word)
{
    // Comparing the offset first keeps the subtraction from wrapping. In an image of 100 bytes, 96
    // is the last offset accepted.
    if (offset > size || size - offset < 4)
        return false;
    word = U32(image + offset);
    return true;
}

// The image offset of an address, when the address lies within the image.
bool OffsetOf(uint32_t address, uint32_t load, size_t size, uint64_t& offset)
{
    if (address < load)
        return false;
    offset = uint64_t(address) - load;
    // Promises one byte within the image, no more; a caller that reads a word still needs WordAt.
    return offset < size;
}

bool StackPointerQualifies(uint32_t word)
{
    // The low 17 bits are ignored: 0x20001000 passes, while 0x20020000 keeps bit 17 and fails.
    return (word & 0x2FFE0000u) == 0x20000000u;
}

bool InFlash(uint32_t address)
{
    // The low 18 bits are ignored: 0x0803FFFF passes and 0x08040000 fails.
    return (address & 0x08FC0000u) == 0x08000000u;
}

// What is read of a web content file's header: where its data starts and how long it is.
struct WebFileHeader {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Opens the file and reads its header: 0 or a WebFileError code.
int ReadHeader(const wxString& path, wxFFile& file, WebFileHeader& header)
{
    if (!file.Open(path, "rb")) {
        Host().Message(_("Could not open this file for saving doc struct."), path,
                       IHost::StyleOk | IHost::IconWarning);
        return WebFileError::Open;
    }
    uint8_t h[WebFileHeaderBytes];
    if (file.Read(h, sizeof h) != sizeof h || U32(h) != WebFileKind)
        return WebFileError::Kind;
    // The compared length takes in the closing zero, so a longer text that merely begins the same
    // is refused; the next test works the same way.
    if (std::memcmp(h + 4, "Dolmar", 7) != 0)
        return WebFileError::Maker;
    if (std::memcmp(h + 12, "httpWeb", 8) != 0)
        return WebFileError::Type;
    header.offset = U32(h + 22);
    header.length = U32(h + 30);
    return 0;
}

} // namespace

int64_t WebFile_DataLength(const wxString& path)
{
    wxFFile file;
    WebFileHeader header;
    const int rc = ReadHeader(path, file, header);
    // The error codes are negative and a 32-bit length fits int64_t as a positive number, so the
    // two cannot be confused.
    return rc ? rc : int64_t(header.length);
}

bool WebFile_ReadData(const wxString& path, std::string& data)
{
    wxFFile file;
    WebFileHeader header;
    if (ReadHeader(path, file, header) != 0)
        return false;
    const wxFileOffset total = file.Length();
    // The stored offset counts from the end of the header: 10 means byte 48 of the file. The sum
    // is made in 64 bits so that a large offset cannot wrap.
    const uint64_t start = uint64_t(WebFileHeaderBytes) + header.offset;
    if (total < 0 || start > uint64_t(total) || uint64_t(total) - start < header.length)
        return false;
    // Read into a local string and swapped at the end, so the caller's data is unchanged on
    // failure.
    std::string bytes(header.length, '\0');
    if (!file.Seek(static_cast<wxFileOffset>(start)) ||
        (header.length && file.Read(bytes.data(), header.length) != header.length))
        return false;
    data.swap(bytes);
    return true;
}

uint32_t FindWebSlot(const uint8_t* image, size_t size, size_t tableOffset, uint32_t& capacity)
{
    capacity = 0;
    // An entry takes 12 bytes: tag, capacity, address. The loop ends when fewer than 12 remain.
    for (uint64_t at = tableOffset; at <= size && size - at >= 12; at += 12) {
        const uint32_t tag = U32(image + at);
        // A zero tag closes the table. Capacity is still 0 then, and that is what the caller
        // tests, not the returned address.
        if (tag == 0)
            return 0;
        if (tag == WebSlotTag) {
            capacity = U32(image + at + 4);
            return U32(image + at + 8);
        }
    }
    return 0;
}

int PatchWebFile(PackSection* appSection, const wxString& webFile)
{
    if (!appSection)
        return WebPatch::NoAppSection;
    const uint32_t load = appSection->address;
    if (!(load & 0x08000000u))
        return WebPatch::NotInFlash;
    auto* image = reinterpret_cast<uint8_t*>(appSection->data.data());
    const size_t size = appSection->data.size();

    uint64_t vectors = 0;
    uint32_t word = 0;
    // The table is looked for at the start of the image and then at 0x200; a stack pointer that
    // qualifies as its first word decides.
    if (!WordAt(image, size, 0, word) || !StackPointerQualifies(word)) {
        vectors = 0x200;
        if (!WordAt(image, size, vectors, word) || !StackPointerQualifies(word))
            return WebPatch::NoVectorTable;
    }
    uint32_t reset = 0;
    if (!WordAt(image, size, vectors + 4, reset))
        return WebPatch::NoVectorTable;
    // Bit 0 of a Cortex-M reset vector marks Thumb code and is not part of the address: 0x08000201
    // means 0x08000200.
    reset &= ~1u;
    if (!InFlash(reset - 4))
        return WebPatch::BadResetMinus4;
    if (!InFlash(reset - 8))
        return WebPatch::BadResetMinus8;

    uint64_t pointerAt = 0, tableAt = 0;
    uint32_t table = 0;
    // The word 8 bytes below the reset address holds the slot table's address. With a load address
    // of 0x08000000 and a reset of 0x08000200 it is read at offset 0x1F8.
    if (!OffsetOf(reset - 8, load, size, pointerAt) || !WordAt(image, size, pointerAt, table) ||
        !OffsetOf(table, load, size, tableAt))
        return WebPatch::NoWebSlot;
    uint32_t capacity = 0;
    const uint32_t slot = FindWebSlot(image, size, static_cast<size_t>(tableAt), capacity);
    uint64_t slotAt = 0;
    if (capacity == 0 || !OffsetOf(slot, load, size, slotAt))
        return WebPatch::NoWebSlot;

    const int64_t length = WebFile_DataLength(webFile);
    // The length is held to the room left in the section as well as to the capacity, since the
    // table entry could claim more. OffsetOf has shown slotAt to be below size, so the subtraction
    // cannot wrap.
    if (length <= 0 || uint64_t(length) > capacity || uint64_t(length) > size - slotAt)
        return WebPatch::BadWebFile;
    std::string data;
    // The file is opened a second time here, so its size is compared again with the length that
    // was checked.
    if (!WebFile_ReadData(webFile, data) || data.size() != uint64_t(length))
        return WebPatch::BadWebFile;
    std::memcpy(image + slotAt, data.data(), data.size());
    return WebPatch::Ok;
}
