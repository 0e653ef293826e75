/*
 * Packs a buffer behind a 38-byte checked header and unpacks it again. Both packers go through
 * PackLadderBlock and differ only in signature and version; both unpackers share one routine. The
 * header carries its own checksum, so its lengths are verified before they steer the inflating.
 * The caller's output is replaced only when everything has succeeded.
 */
#include "support/pack/LadderBlock.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "support/bytes/ByteIO.h"
#include "support/pack/Crc32.h"
#include "support/pack/ZlibBuf.h"

namespace {

constexpr size_t kHead = LadderBlockHeader::kSize;
// Room for the packed stream beyond the plain length.
constexpr uint64_t kPackRoom = 200;
// Room for the inflated data beyond the plain length.
constexpr uint64_t kUnpackRoom = 100;

bool Refuse(LadderBlockStatus* status, LadderBlockStatus why)
{
    if (status)
        *status = why;
    return false;
}

} // namespace

// The fields from offset 18 on are not aligned to four bytes, so each is read through Get32LE and
// not through a cast. More than 38 bytes may be given.
bool LadderBlockHeader::Read(const void* bytes, size_t size)
{
    if (!bytes || size < kSize)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    version = Get32LE(p);
    std::memcpy(signature, p + 4, sizeof signature);
    packedLength = Get32LE(p + 18);
    packedCrc = Get32LE(p + 22);
    plainLength = Get32LE(p + 26);
    plainCrc = Get32LE(p + 30);
    headerCrc = Get32LE(p + 34);
    return true;
}

bool PackLadderBlock(const void* data, size_t length, const char* signature, uint32_t version,
                     std::string& block)
{
    // Cleared before the input is read, so neither `data` nor `signature` may point into `block`.
    block.clear();
    if ((!data && length) || !signature || length > kPackMaxPlain)
        return false;
    std::string buf;
    try {
        buf.assign(kHead + length + kPackRoom, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* p = reinterpret_cast<uint8_t*>(buf.data());
    Put32LE(p, version);
    // At most 13 characters are copied, so byte 17 stays zero and the signature is always
    // terminated. "Rungbench6" fills bytes 4 to 13 and leaves 14 to 17 zero.
    std::memcpy(p + 4, signature, strnlen(signature, sizeof LadderBlockHeader::signature - 1));
    Put32LE(p + 26, static_cast<uint32_t>(length));
    Put32LE(p + 30, Crc32_Update(data, length));

    // Gives compress2 a valid address when the length is 0 and `data` may be null; the byte itself
    // is not read.
    static const Bytef kNothing = 0;
    // On entry the room for the stream, after compress2 the stream's real size.
    uLongf packed = static_cast<uLongf>(length + kPackRoom);
    if (compress2(p + kHead, &packed, length ? static_cast<const Bytef*>(data) : &kNothing,
                  static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    Put32LE(p + 18, static_cast<uint32_t>(packed));
    Put32LE(p + 22, Crc32_Update(p + kHead, packed));
    // Must follow every other header write, as it covers bytes 0 to 33, including both lengths and
    // both other checksums. Its own field at 34 lies just outside.
    Put32LE(p + 34, Crc32_Update(p, LadderBlockHeader::kCrcCovers));

    buf.resize(kHead + packed);
    block.swap(buf);
    return true;
}

bool PackBlockV6(const void* data, size_t length, std::string& block)
{
    return PackLadderBlock(data, length, LadderBlockHeader::kLadderSignature,
                           LadderBlockHeader::kLadderVersion, block);
}

bool PackCfgBlock(const void* data, size_t length, uint32_t version, std::string& block)
{
    return PackLadderBlock(data, length, LadderBlockHeader::kCfgSignature, version, block);
}

bool UnpackLadderBlock(const void* block, size_t available, std::string& plain,
                       LadderBlockStatus* status)
{
    if (!block)
        return Refuse(status, LadderBlockStatus::NoData);
    LadderBlockHeader h;
    // Read comes first, so the packed length is used only when the header was complete. The sum is
    // 64-bit and cannot wrap: a packed length of 100 needs at least 138 bytes. More is accepted,
    // which lets a block be read in place from a larger buffer.
    if (!h.Read(block, available) || uint64_t(kHead) + h.packedLength > available)
        return Refuse(status, LadderBlockStatus::BadLength);
    const uint8_t* p = static_cast<const uint8_t*>(block);
    if (Crc32_Update(p, LadderBlockHeader::kCrcCovers) != h.headerCrc)
        return Refuse(status, LadderBlockStatus::BadHeaderCrc);
    if (Crc32_Update(p + kHead, h.packedLength) != h.packedCrc)
        return Refuse(status, LadderBlockStatus::BadPackedCrc);
    // Tested before inflating, because the plain length sets both the size hint and the output
    // limit.
    if (h.plainLength > kPackMaxPlain)
        return Refuse(status, LadderBlockStatus::TooLarge);

    std::string out;
    // The extra room lets a slightly longer stream finish and be caught by the size test below.
    // With a plain length of 50 the limit is 150: a stream giving 120 bytes inflates and then
    // fails that test, one giving 200 stops as TooLarge. Both are reported as BadPlainLength.
    switch (Zlib_Inflate(p + kHead, h.packedLength, uint64_t(h.plainLength) + kUnpackRoom, out,
                         InflateFormat::Zlib, h.plainLength)) {
    case InflateResult::Ok: break;
    case InflateResult::TooLarge: return Refuse(status, LadderBlockStatus::BadPlainLength);
    case InflateResult::NoMemory: return Refuse(status, LadderBlockStatus::NoMemory);
    case InflateResult::Corrupt: return Refuse(status, LadderBlockStatus::BadStream);
    }
    if (out.size() != h.plainLength)
        return Refuse(status, LadderBlockStatus::BadPlainLength);
    plain.swap(out);
    if (status)
        *status = LadderBlockStatus::Ok;
    return true;
}

bool UnpackCfgBlock(const void* block, size_t available, std::string& plain,
                    LadderBlockStatus* status)
{
    return UnpackLadderBlock(block, available, plain, status);
}
