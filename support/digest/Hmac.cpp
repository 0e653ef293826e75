/*
 * Computes keyed digests over MD5 and SHA-1 with one shared template, as raw bytes or hexadecimal
 * text. Each public function first runs CheckArgs, then a thin wrapper that binds the template to
 * one hash, and the hex forms convert a local digest afterwards. The template relies on that check
 * having limited the key to one block. Key pads, inner digest and local digests are wiped before
 * returning.
 */
#include "support/digest/Hmac.h"

#include <cstring>

#include "support/digest/Md5.h"
#include "support/digest/SecureZero.h"
#include "support/digest/Sha1.h"

namespace {

constexpr uint32_t kHmacBlock = 64;

// Null pointers are tested before the length, so a null key with an excessive length gives -1.
// Zero lengths do not excuse a null pointer.
int CheckArgs(const void* message, const void* output, const void* key, uint32_t keyLength)
{
    if (!message || !output || !key)
        return -1;
    if (keyLength > kHmacMaxKey)
        return -2;
    return 0;
}

// H(outer pad || H(inner pad || message)) with fresh contexts for both passes.
template <typename Ctx, size_t N, void (*Init)(Ctx*), void (*Starts)(Ctx*),
          void (*Update)(Ctx*, const unsigned char*, uint32_t),
          void (*Finish)(Ctx*, unsigned char*), void (*Free)(Ctx*)>
void Hmac(const unsigned char* message, uint32_t messageLength, unsigned char* digest,
          const unsigned char* key, uint32_t keyLength)
{
    unsigned char ipad[kHmacBlock];
    unsigned char opad[kHmacBlock];
    std::memset(ipad, 0, sizeof ipad);
    // The key must fit the 64-byte pad. A shorter key keeps the zeros set above as its filling,
    // and an empty key leaves the pad all zero.
    if (keyLength)
        std::memcpy(ipad, key, keyLength);
    for (uint32_t i = 0; i < kHmacBlock; ++i) {
        // opad must be derived first, because the next line overwrites the raw key byte in ipad. A
        // filling byte of 0 becomes 0x5C here and 0x36 there.
        opad[i] = static_cast<unsigned char>(ipad[i] ^ 0x5C);
        ipad[i] = static_cast<unsigned char>(ipad[i] ^ 0x36);
    }
    unsigned char inner[N];
    Ctx ctx;
    Init(&ctx);
    Starts(&ctx);
    Update(&ctx, ipad, kHmacBlock);
    Update(&ctx, message, messageLength);
    Finish(&ctx, inner);
    // The same context serves the outer pass. Without this restart, the outer hash would continue
    // from the finished inner state and its byte count.
    Init(&ctx);
    Starts(&ctx);
    Update(&ctx, opad, kHmacBlock);
    Update(&ctx, inner, N);
    Finish(&ctx, digest);
    Free(&ctx);
    SecureZero(ipad, sizeof ipad);
    SecureZero(opad, sizeof opad);
    SecureZero(inner, sizeof inner);
}

// Writes exactly 2 * n characters, high nibble first: 0xA7 becomes "a7". The caller must provide
// that room.
void ToHex(const unsigned char* bytes, size_t n, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
}

void HmacSha1(const unsigned char* m, uint32_t ml, unsigned char* d, const unsigned char* k,
              uint32_t kl)
{
    Hmac<sha1_context, 20, sha1_init, sha1_starts, sha1_update, sha1_finish, sha1_free>(m, ml, d,
                                                                                      k, kl);
}

void HmacMd5(const unsigned char* m, uint32_t ml, unsigned char* d, const unsigned char* k,
             uint32_t kl)
{
    Hmac<md5_context, 16, md5_init, md5_starts, md5_update, md5_finish, md5_free>(m, ml, d, k, kl);
}

} // namespace

int hmac_sha1(const unsigned char* message, uint32_t messageLength, unsigned char* output,
              const unsigned char* key, uint32_t keyLength)
{
    if (const int rc = CheckArgs(message, output, key, keyLength))
        return rc;
    HmacSha1(message, messageLength, output, key, keyLength);
    // Success is the digest length here, while the hex functions return 0, so callers must not
    // test all three in the same way.
    return 20;
}

int hmac_sha1_hex(const unsigned char* message, uint32_t messageLength, char* output,
                  const unsigned char* key, uint32_t keyLength)
{
    if (const int rc = CheckArgs(message, output, key, keyLength))
        return rc;
    // The raw digest stays in a local because output receives only text; it is wiped once
    // converted.
    unsigned char digest[20];
    HmacSha1(message, messageLength, digest, key, keyLength);
    ToHex(digest, sizeof digest, output);
    SecureZero(digest, sizeof digest);
    return 0;
}

int hmac_md5_hex(const unsigned char* message, uint32_t messageLength, char* output,
                 const unsigned char* key, uint32_t keyLength)
{
    if (const int rc = CheckArgs(message, output, key, keyLength))
        return rc;
    unsigned char digest[16];
    HmacMd5(message, messageLength, digest, key, keyLength);
    ToHex(digest, sizeof digest, output);
    SecureZero(digest, sizeof digest);
    return 0;
}
