/*
 * Runs deflate and inflate with zlib's gzip wrapper on memory buffers. Both directions work on a
 * local string and swap it into the caller's only on success. Packing writes one member, while
 * unpacking walks through joined members with a position that Zlib_Inflate's consumed count moves
 * forward.
 */
#include "support/pack/GzipBuf.h"

#include <algorithm>
#include <new>
#include <zlib.h>

namespace {

constexpr size_t kGzipStep = size_t(1) << 30;

// The length is tested first because the position may already be at the end of the data.
bool IsMemberStart(const uint8_t* p, size_t left)
{
    return left >= 2 && p[0] == 0x1F && p[1] == 0x8B;
}

} // namespace

bool Gzip_Pack(const void* data, size_t length, std::string& gz)
{
    gz.clear();
    if ((!data && length) || length > kPackMaxPlain)
        return false;
    z_stream zs{};
    // Adding 16 to the window bits selects the gzip header and trailer instead of zlib's.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::string buf;
    bool ok = false;
    try {
        // deflateBound is asked after deflateInit2, so its answer takes the gzip wrapper into
        // account.
        buf.resize(deflateBound(&zs, static_cast<uLong>(length)) + 64);
        const Bytef* in = static_cast<const Bytef*>(data);
        size_t inLeft = length;
        zs.next_out = reinterpret_cast<Bytef*>(buf.data());
        for (;;) {
            if (zs.avail_in == 0 && inLeft > 0) {
                const size_t step = std::min(inLeft, kGzipStep);
                zs.next_in = const_cast<Bytef*>(in);
                zs.avail_in = static_cast<uInt>(step);
                in += step;
                inLeft -= step;
            }
            const size_t used = reinterpret_cast<char*>(zs.next_out) - buf.data();
            zs.avail_out = static_cast<uInt>(std::min(buf.size() - used, kGzipStep));
            if (zs.avail_out == 0)
                break;
            // Z_FINISH is given once the last piece has been handed over. Empty input gets it on
            // the first round and still yields a complete gzip stream.
            const int rc = deflate(&zs, inLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
            if (rc == Z_STREAM_END) {
                ok = true;
                break;
            }
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                break;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    const size_t total = zs.total_out;
    // Success, zlib errors and bad_alloc all come through here, so the deflate state is released
    // in each case.
    deflateEnd(&zs);
    if (!ok)
        return false;
    buf.resize(total);
    gz.swap(buf);
    return true;
}

bool Gzip_Unpack(const void* gz, size_t size, std::string& out, uint64_t limit)
{
    if (!gz || size == 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(gz);
    std::string all;
    size_t pos = 0;
    try {
        do {
            std::string member;
            size_t used = 0;
            // The members share one limit: with 100 allowed and 60 bytes from the first, the
            // second may hold 40. Each result stays within what was left, so the subtraction
            // cannot wrap. Once a follower looks like a member, damage in it fails the whole call.
            if (Zlib_Inflate(p + pos, size - pos, limit - all.size(), member, InflateFormat::Gzip,
                             0, &used) != InflateResult::Ok)
                return false;
            all += member;
            pos += used;
        } while (IsMemberStart(p + pos, size - pos));
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.swap(all);
    return true;
}
