/*
 * Inflates and compresses whole buffers for the package formats. Zlib_Inflate does the decoding:
 * it feeds input in pieces, grows its output as needed and stops once a limit is passed, while
 * Zlib_UncompressBuf only derives that limit from an expected size. Inflated output is built in a
 * local string and swapped out on success.
 */
#include "support/pack/ZlibBuf.h"

#include <algorithm>
#include <climits>
#include <new>
#include <zlib.h>

namespace {

// zlib counts in uInt; feed and drain it in pieces well below that.
constexpr size_t kZlibStep = size_t(1) << 30;
// First allocation when the caller's hint is large or missing; growth doubles from there.
constexpr uint64_t kFirstChunkMax = uint64_t(16) << 20;
constexpr uint64_t kFirstChunkMin = uint64_t(64) << 10;

} // namespace

InflateResult Zlib_Inflate(const void* data, size_t length, uint64_t limit, std::string& out,
                           InflateFormat format, uint64_t sizeHint, size_t* consumed)
{
    if (!data && length)
        return InflateResult::Corrupt;
    z_stream zs{};
    // The extra 16 makes inflate expect a gzip header and check the gzip trailer; without it a
    // zlib stream is expected.
    const int bits = format == InflateFormat::Gzip ? MAX_WBITS + 16 : MAX_WBITS;
    if (inflateInit2(&zs, bits) != Z_OK)
        return InflateResult::NoMemory;

    // One byte more than allowed shows that the stream is longer than the limit.
    const uint64_t want = limit + 1;
    // The hint only chooses the first allocation and does not limit the result. With a hint of
    // 1000 and a limit of 2000, 1001 is raised to 65536 and then cut to 2001. The limit must be
    // below the largest uint64_t, or `want` would wrap to 0.
    uint64_t first = sizeHint ? std::min(sizeHint + 1, kFirstChunkMax)
                              : std::min(uint64_t(length) * 4 + 64, kFirstChunkMax);
    first = std::min(std::max(first, kFirstChunkMin), want);

    const Bytef* in = static_cast<const Bytef*>(data);
    size_t inLeft = length;
    std::string buf;
    size_t produced = 0;
    InflateResult result = InflateResult::Corrupt;
    try {
        buf.resize(static_cast<size_t>(first));
        for (;;) {
            if (zs.avail_in == 0 && inLeft > 0) {
                const size_t step = std::min(inLeft, kZlibStep);
                zs.next_in = const_cast<Bytef*>(in);
                zs.avail_in = static_cast<uInt>(step);
                in += step;
                inLeft -= step;
            }
            // The buffer is full but still within the limit here, so its size is below `want` and
            // growing adds at least one byte. inflate is therefore always given output room.
            if (produced == buf.size()) {
                const uint64_t grown = std::min<uint64_t>(want, uint64_t(buf.size()) * 2);
                buf.resize(static_cast<size_t>(grown));
            }
            zs.next_out = reinterpret_cast<Bytef*>(&buf[produced]);
            zs.avail_out = static_cast<uInt>(std::min(buf.size() - produced, kZlibStep));
            const int rc = inflate(&zs, Z_NO_FLUSH);
            produced = static_cast<size_t>(reinterpret_cast<char*>(zs.next_out) - buf.data());
            // Tested before the return code, so a stream that ends just past the limit is refused
            // as well.
            if (produced > limit) {
                result = InflateResult::TooLarge;
                break;
            }
            if (rc == Z_STREAM_END) {
                result = InflateResult::Ok;
                break;
            }
            if (rc == Z_OK)
                continue;
            // Z_BUF_ERROR means that no progress was possible. With input left, another round can
            // supply it; with none left, the stream was cut short and falls through to Corrupt.
            if (rc == Z_BUF_ERROR && (zs.avail_in > 0 || inLeft > 0))
                continue;
            // Truncated input, a damaged stream, a preset dictionary or no memory.
            result = rc == Z_MEM_ERROR ? InflateResult::NoMemory : InflateResult::Corrupt;
            break;
        }
    } catch (const std::bad_alloc&) {
        result = InflateResult::NoMemory;
    }
    // Leaves out both the input not yet fed and what zlib did not use. If all of 100 bytes were
    // fed and 8 are unused, 92 were consumed, and a following gzip member would start there.
    const size_t used = length - inLeft - zs.avail_in;
    inflateEnd(&zs);
    if (result != InflateResult::Ok)
        return result;
    buf.resize(produced);
    buf.shrink_to_fit();
    out.swap(buf);
    if (consumed)
        *consumed = used;
    return InflateResult::Ok;
}

bool Zlib_CompressBuf(const void* data, size_t length, std::string& out)
{
    out.clear();
    if (!data || length == 0 || length > kPackMaxPlain)
        return false;
    try {
        // The stream may be at most 200 bytes longer than the input; beyond that compress2 fails
        // and `out` stays empty.
        std::string buf(length + 200, '\0');
        uLongf room = static_cast<uLongf>(buf.size());
        if (compress2(reinterpret_cast<Bytef*>(buf.data()), &room, static_cast<const Bytef*>(data),
                      static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        buf.resize(room);
        out.swap(buf);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Zlib_UncompressBuf(const void* data, size_t length, size_t expected, std::string& out)
{
    if (!data || length == 0)
        return false;
    // `expected` is an upper bound, not an exact size: shorter content is accepted and its real
    // length is the size of `out`, while longer content fails.
    return Zlib_Inflate(data, length, std::min<uint64_t>(expected, kPackMaxPlain), out,
                        InflateFormat::Zlib, expected) == InflateResult::Ok;
}
