/*
 * Hashes a byte stream into a 20-byte SHA-1 digest, in one call or piece by piece. After init and
 * starts, update may be called repeatedly, and finish closes the message. Whole blocks are
 * transformed directly from the caller's memory, while leftovers wait in the context until later
 * input or the padding completes them. Cloning a context after some input lets several messages
 * share that prefix.
 */
#include "support/digest/Sha1.h"

#include <bit>
#include <cstring>

#include "support/digest/SecureZero.h"

namespace {

inline uint32_t GetBE(const unsigned char* b)
{
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

inline void PutBE(unsigned char* b, uint32_t v)
{
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

} // namespace

void sha1_init(sha1_context* ctx)
{
    std::memset(ctx, 0, sizeof *ctx);
}

void sha1_free(sha1_context* ctx)
{
    if (ctx)
        SecureZero(ctx, sizeof *ctx);
}

void sha1_clone(sha1_context* dst, const sha1_context* src)
{
    *dst = *src;
}

// Also needed before reusing a context after finish, whose padding has changed both the count and
// the state.
void sha1_starts(sha1_context* ctx)
{
    ctx->total[0] = 0;
    ctx->total[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
    ctx->state[4] = 0xC3D2E1F0;
}

void sha1_process(sha1_context* ctx, const unsigned char data[64])
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = GetBE(data + 4 * i);
    // Stretches the 16 message words to 80, each built from earlier ones: w[16] mixes w[13], w[8],
    // w[2] and w[0]. The loop must therefore run upwards.
    for (int i = 16; i < 80; ++i)
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3],
             e = ctx->state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Computed before the shifting below, as it needs the old a and e. The assignments then
        // run from e up to a, so each word is read before it is overwritten.
        const uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = t;
    }
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
    ctx->state[4] += e;
    // The schedule begins with the message words themselves, which may be key material, so it is
    // cleared from the stack.
    SecureZero(w, sizeof w);
}

void sha1_update(sha1_context* ctx, const unsigned char* input, uint32_t ilen)
{
    if (ilen == 0)
        return;
    uint32_t left = ctx->total[0] & 0x3F;
    const uint32_t fill = 64 - left;
    ctx->total[0] += ilen;
    if (ctx->total[0] < ilen)
        ctx->total[1]++;
    // Runs only when a partial block exists and can be completed; otherwise full blocks skip the
    // buffer. With 20 bytes held and 100 arriving, 44 complete the block and 56 remain to be
    // stored.
    if (left && ilen >= fill) {
        std::memcpy(ctx->buffer + left, input, fill);
        sha1_process(ctx, ctx->buffer);
        input += fill;
        ilen -= fill;
        left = 0;
    }
    while (ilen >= 64) {
        sha1_process(ctx, input);
        input += 64;
        ilen -= 64;
    }
    if (ilen > 0)
        std::memcpy(ctx->buffer + left, input, ilen);
}

void sha1_finish(sha1_context* ctx, unsigned char output[20])
{
    // Converts the byte count to bits across both words, before the padding adds to it. SHA-1
    // stores the high word first, the reverse of MD5.
    const uint32_t high = (ctx->total[0] >> 29) | (ctx->total[1] << 3);
    const uint32_t low = ctx->total[0] << 3;
    unsigned char length[8];
    PutBE(length, high);
    PutBE(length + 4, low);

    static const unsigned char kPad[64] = {0x80};
    const uint32_t used = ctx->total[0] & 0x3F;
    // With 60 bytes used there is no room for the length in this block, so 60 bytes of padding and
    // 8 of length bring the total to 128, two full blocks.
    const uint32_t padn = used < 56 ? 56 - used : 120 - used;
    sha1_update(ctx, kPad, padn);
    // These eight bytes complete the final block, so update transforms it at once and the state is
    // ready to be written out.
    sha1_update(ctx, length, 8);
    for (int i = 0; i < 5; ++i)
        PutBE(output + 4 * i, ctx->state[i]);
}

void sha1(const unsigned char* input, uint32_t ilen, unsigned char output[20])
{
    sha1_context ctx;
    sha1_init(&ctx);
    sha1_starts(&ctx);
    sha1_update(&ctx, input, ilen);
    sha1_finish(&ctx, output);
    sha1_free(&ctx);
}
