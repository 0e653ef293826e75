/*
 * Hashes a byte stream of any chunking into a 16-byte MD5 digest. A context goes through init and
 * starts, then any number of updates, then finish; md5() runs that sequence for a single buffer.
 * Update hands full 64-byte blocks to md5_process and keeps the remainder in the context's buffer.
 * The byte count in total also tells how much of that buffer is filled, so the two must stay in
 * step. Finish feeds its padding through update as ordinary input.
 */
#include "support/digest/Md5.h"

#include <bit>
#include <cstring>

#include "support/digest/SecureZero.h"

namespace {

// Assembles the word from single bytes, which gives MD5's little-endian order on any host and
// places no alignment demand on the input.
inline uint32_t GetLE(const unsigned char* b)
{
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline void PutLE(unsigned char* b, uint32_t v)
{
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

// Per-step shift amounts and the sine constants of RFC 1321.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

} // namespace

void md5_init(md5_context* ctx)
{
    std::memset(ctx, 0, sizeof *ctx);
}

void md5_free(md5_context* ctx)
{
    if (ctx)
        SecureZero(ctx, sizeof *ctx);
}

// The context holds no pointers, so plain assignment gives an independent copy that can continue
// from the same point in the stream.
void md5_clone(md5_context* dst, const md5_context* src)
{
    *dst = *src;
}

// Must run before the first update: md5_init alone leaves the state zero, which is not MD5's
// starting value. The buffer needs no clearing, as a zero count marks it empty.
void md5_starts(md5_context* ctx)
{
    ctx->total[0] = 0;
    ctx->total[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
}

void md5_process(md5_context* ctx, const unsigned char data[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = GetLE(data + 4 * i);
    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round visits all sixteen words in its own order. Here steps 16, 17 and 18 take
            // words 1, 6 and 11; the next round starts at word 5 and the last at word 0.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // d is saved because the shifting of the four words overwrites it before it becomes the
        // new a. The sum for b still needs the old a, so a is assigned last.
        const uint32_t t = d;
        d = c;
        c = b;
        b = b + std::rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = t;
    }
    // The block's result is added to the previous state, modulo 2^32, which chains each block to
    // those before it.
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
    SecureZero(m, sizeof m);
}

void md5_update(md5_context* ctx, const unsigned char* input, uint32_t ilen)
{
    if (ilen == 0)
        return;
    // The low six bits of the count are the bytes waiting in buffer, from 0 to 63.
    uint32_t left = ctx->total[0] & 0x3F;
    const uint32_t fill = 64 - left;
    ctx->total[0] += ilen;
    // An unsigned sum smaller than what was added means the low word wrapped, so one is carried
    // into the high word.
    if (ctx->total[0] < ilen)
        ctx->total[1]++;
    // Completes a waiting partial block first. With 60 bytes held and 10 arriving, 4 fill the
    // block and the other 6 start the buffer anew. If the input cannot fill it, the code falls
    // through to the final copy.
    if (left && ilen >= fill) {
        std::memcpy(ctx->buffer + left, input, fill);
        md5_process(ctx, ctx->buffer);
        input += fill;
        ilen -= fill;
        left = 0;
    }
    while (ilen >= 64) {
        md5_process(ctx, input);
        input += 64;
        ilen -= 64;
    }
    if (ilen > 0)
        std::memcpy(ctx->buffer + left, input, ilen);
}

void md5_finish(md5_context* ctx, unsigned char output[16])
{
    // The bit length must be taken before padding, because the updates below also raise total.
    // Multiplying by 8 moves the top three bits of the low word into the high one.
    const uint32_t high = (ctx->total[0] >> 29) | (ctx->total[1] << 3);
    const uint32_t low = ctx->total[0] << 3;
    unsigned char length[8];
    PutLE(length, low);
    PutLE(length + 4, high);

    static const unsigned char kPad[64] = {0x80};
    const uint32_t used = ctx->total[0] & 0x3F;
    // Pads to 56 modulo 64, leaving 8 bytes for the length. 55 bytes used need 1 byte of padding;
    // 56 need 64, which spills into another block.
    const uint32_t padn = used < 56 ? 56 - used : 120 - used;
    md5_update(ctx, kPad, padn);
    md5_update(ctx, length, 8);
    for (int i = 0; i < 4; ++i)
        PutLE(output + 4 * i, ctx->state[i]);
}

void md5(const unsigned char* input, uint32_t ilen, unsigned char output[16])
{
    md5_context ctx;
    md5_init(&ctx);
    md5_starts(&ctx);
    md5_update(&ctx, input, ilen);
    md5_finish(&ctx, output);
    md5_free(&ctx);
}
