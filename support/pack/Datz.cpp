/*
 * Builds a version-4 container in one memory buffer and takes apart containers of versions 1 to 4.
 * Packing starts from a zeroed buffer, compresses straight into the stream's final place and then
 * fills in the header fields around it. Unpacking takes the layout from three per-version tables,
 * which must agree with each other, and runs the size, magic and checksum tests before it inflates
 * anything. Results reach the caller only after the last check, so a refused container leaves the
 * caller's data as it was.
 */
#include "support/pack/Datz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <zlib.h>

#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/pack/Crc32.h"
#include "support/pack/ZlibBuf.h"

namespace {

// These two must match StreamStart(4) and HeaderCrcOffset(4), which the reader uses: the four
// checksum bytes at 1228 end exactly where the stream begins, 1228 + 4 = 1232.
constexpr size_t kV4StreamStart = 1232;
constexpr size_t kV4HeaderCrcAt = 1228;

// Stores the reason and answers false, so a failed check can set the status and leave in one
// return statement. A null status is allowed.
bool Refuse(DatzStatus* status, DatzStatus why)
{
    if (status)
        *status = why;
    return false;
}

} // namespace

size_t DatzHeader::StreamStart(uint32_t version)
{
    switch (version) {
    case 1: return 28;
    case 2: return 1232;
    case 3: return 392;
    case 4: return 1232;
    default: return 0;
    }
}

// Counts the bytes from offset 28 up to the header checksum, or up to the stream where there is no
// checksum: 1204 for version 2, 360 for version 3, 1200 for version 4.
size_t DatzHeader::DescriptionSize(uint32_t version)
{
    switch (version) {
    case 2: return 1232 - 28;
    case 3: return 388 - 28;
    case 4: return 1228 - 28;
    default: return 0;
    }
}

// The offset is also the number of bytes the checksum covers, since it runs from byte 0 up to its
// own field. 0 tells Datz_Unpack to skip the test.
size_t DatzHeader::HeaderCrcOffset(uint32_t version)
{
    switch (version) {
    case 3: return 388;
    case 4: return 1228;
    default: return 0;
    }
}

// Only decodes; judging the values is left to Datz_Unpack. When it answers false the fields keep
// their earlier values.
bool DatzHeader::Read(const void* bytes, size_t size)
{
    if (!bytes || size < kFixedSize)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    version = Get32LE(p);
    packedCrc = Get32LE(p + 4);
    packedLength = Get32LE(p + 8);
    // Takes seven bytes, 12 to 18, so the terminating NUL is part of the later comparison; byte 19
    // is skipped.
    std::memcpy(magic, p + kMagicOffset, sizeof magic);
    plainCrc = Get32LE(p + 20);
    plainLength = Get32LE(p + 24);
    return true;
}

const char* DatzStatus_Text(DatzStatus status)
{
    switch (status) {
    case DatzStatus::Ok: return "ok";
    case DatzStatus::NoData: return "no data";
    case DatzStatus::TooShort: return "too short for a package header";
    case DatzStatus::BadVersion: return "unknown package version";
    case DatzStatus::BadSize: return "package size does not match its header";
    case DatzStatus::BadMagic: return "not a package";
    case DatzStatus::BadHeaderCrc: return "package header checksum wrong";
    case DatzStatus::BadPackedCrc: return "packed data checksum wrong";
    case DatzStatus::BadStream: return "packed data damaged";
    case DatzStatus::TooLarge: return "packed data larger than its header allows";
    case DatzStatus::BadPlainCrc: return "payload checksum wrong";
    case DatzStatus::CannotOpen: return "file cannot be read";
    case DatzStatus::NoMemory: return "out of memory";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new status lacks a text.
    return "?";
}

bool Datz_Pack(const void* data, size_t length, std::string& container,
               const void* description, size_t descriptionLength)
{
    // The output is cleared before the input is read, so `data` must not point into `container`.
    container.clear();
    if (!data || length > kPackMaxPlain)
        return false;
    // The sum is taken in 64 bits and leaves at least length + 768 bytes for the stream. For 101
    // bytes: 2101 + 2101 % 4 = 2102 in total, of which 2102 - 1232 = 870 are for the stream.
    const uint64_t total = uint64_t(length) + 2000 + (uint64_t(length) + 2000) % 4;
    std::string buf;
    try {
        buf.assign(static_cast<size_t>(total), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* p = reinterpret_cast<uint8_t*>(buf.data());
    uLongf packed = static_cast<uLongf>(total - kV4StreamStart);
    // `packed` goes in as the room available and comes back as the stream's real size, which the
    // header fields and the final resize depend on. A stream that does not fit makes compress2
    // fail.
    if (compress2(p + kV4StreamStart, &packed, static_cast<const Bytef*>(data),
                  static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;

    Put32LE(p, DatzHeader::kWriteVersion);
    std::memcpy(p + DatzHeader::kMagicOffset, DatzHeader::kMagic, sizeof DatzHeader::kMagic);
    Put32LE(p + 8, static_cast<uint32_t>(packed));
    Put32LE(p + 24, static_cast<uint32_t>(length));
    Put32LE(p + 20, Crc32_Update(data, length));
    Put32LE(p + 4, Crc32_Update(p + kV4StreamStart, packed));
    // At most bytes 28 to 1047 are filled. The rest of the area up to 1227 stays zero from the
    // assign, so even a cut description is followed by a NUL.
    if (description && descriptionLength)
        std::memcpy(p + DatzHeader::kDescriptionOffset, description,
                    std::min(descriptionLength, DatzHeader::kMaxDescription));
    // Last, so the header checksum covers the description and every other field.
    Put32LE(p + kV4HeaderCrcAt, Crc32_Update(p, kV4HeaderCrcAt));

    // Cuts off the unused room: Datz_Unpack refuses a container with even one byte after its
    // stream.
    buf.resize(kV4StreamStart + packed);
    container.swap(buf);
    return true;
}

bool Datz_PackBuf(const void* data, size_t length, std::string& container)
{
    return Datz_Pack(data, length, container, nullptr, 0);
}

bool Datz_Unpack(const void* container, size_t size, std::string& plain,
                 std::string_view* description, DatzStatus* status)
{
    if (!container)
        return Refuse(status, DatzStatus::NoData);
    if (size < DatzHeader::kFixedSize)
        return Refuse(status, DatzStatus::TooShort);
    const uint8_t* p = static_cast<const uint8_t*>(container);
    DatzHeader h;
    h.Read(p, size);
    const size_t start = DatzHeader::StreamStart(h.version);
    if (start == 0)
        return Refuse(status, DatzStatus::BadVersion);
    // The sum is 64-bit so that a huge packed length cannot wrap. A version 3 container with a
    // packed length of 100 must be exactly 492 bytes. Once this holds, the header checksum field
    // and the whole stream are known to lie inside the buffer, which the reads below rely on.
    if (uint64_t(size) != uint64_t(start) + h.packedLength)
        return Refuse(status, DatzStatus::BadSize);
    if (std::memcmp(h.magic, DatzHeader::kMagic, sizeof DatzHeader::kMagic) != 0)
        return Refuse(status, DatzStatus::BadMagic);
    if (const size_t at = DatzHeader::HeaderCrcOffset(h.version))
        if (Get32LE(p + at) != Crc32_Update(p, at))
            return Refuse(status, DatzStatus::BadHeaderCrc);
    if (Crc32_Update(p + start, h.packedLength) != h.packedCrc)
        return Refuse(status, DatzStatus::BadPackedCrc);

    // The plain-length field only sizes the room for the payload: room for it + 1000 and
    // the 0 to 3 bytes that round it, never more than kPackMaxPlain.
    const uint64_t room = uint64_t(h.plainLength) + 1000 + (uint64_t(h.plainLength) + 1000) % 4;
    std::string out;
    switch (Zlib_Inflate(p + start, h.packedLength, std::min(room, kPackMaxPlain), out,
                         InflateFormat::Zlib, h.plainLength)) {
    case InflateResult::Ok: break;
    case InflateResult::TooLarge: return Refuse(status, DatzStatus::TooLarge);
    case InflateResult::NoMemory: return Refuse(status, DatzStatus::NoMemory);
    case InflateResult::Corrupt: return Refuse(status, DatzStatus::BadStream);
    }
    // The inflated size is not compared with the plain-length field; this checksum over what
    // really came out decides.
    if (Crc32_Update(out.data(), out.size()) != h.plainCrc)
        return Refuse(status, DatzStatus::BadPlainCrc);

    plain.swap(out);
    if (description) {
        const size_t n = DatzHeader::DescriptionSize(h.version);
        *description = n ? std::string_view(reinterpret_cast<const char*>(p) +
                                                 DatzHeader::kDescriptionOffset, n)
                         : std::string_view();
    }
    if (status)
        *status = DatzStatus::Ok;
    return true;
}

bool Datz_UnpackBuf(const void* container, size_t size, std::string& plain, DatzStatus* status)
{
    return Datz_Unpack(container, size, plain, nullptr, status);
}

bool File_ReadAll(const wxString& path, std::string& data)
{
    // Turns running out of memory into an ordinary false, and asks the string to give back what it
    // had already grown to.
    try {
        return SafeFile_Read(path, data);
    } catch (const std::bad_alloc&) {
        data.clear();
        data.shrink_to_fit();
        return false;
    }
}

bool Datz_LoadFile(const wxString& path, std::string& plain, DatzStatus* status)
{
    std::string raw;
    if (!File_ReadAll(path, raw))
        return Refuse(status, DatzStatus::CannotOpen);
    // A description view would point into `raw`, which ends with this call, so the variant without
    // one is used.
    return Datz_UnpackBuf(raw.data(), raw.size(), plain, status);
}
