/*
 * Derives key bytes from a password and salt by repeated HMAC-SHA1. An HmacKey absorbs the
 * password once and stores the two resulting hash states; each Mac call copies those states
 * instead of hashing the pads again. The main function makes one 20-byte block per counter value,
 * folds all iterations into it and copies out as much as is still wanted. Intermediate values and
 * the key states are wiped at the end.
 */
#include "support/digest/Pbkdf2.h"

#include <cstring>

#include "support/digest/Hmac.h"
#include "support/digest/SecureZero.h"
#include "support/digest/Sha1.h"

namespace {

constexpr uint32_t kSha1Block = 64;
constexpr size_t kDigest = 20;

// The HMAC key schedule: both pad blocks already fed, so each further HMAC
// costs two compressions of its message.
struct HmacKey {
    sha1_context inner;
    sha1_context outer;

    // keyLength must not exceed 64, which the caller checks, since the key is copied straight into
    // a one-block pad.
    HmacKey(const unsigned char* key, uint32_t keyLength)
    {
        unsigned char ipad[kSha1Block] = {};
        unsigned char opad[kSha1Block];
        if (keyLength)
            std::memcpy(ipad, key, keyLength);
        for (uint32_t i = 0; i < kSha1Block; ++i) {
            opad[i] = static_cast<unsigned char>(ipad[i] ^ 0x5C);
            ipad[i] = static_cast<unsigned char>(ipad[i] ^ 0x36);
        }
        sha1_init(&inner);
        sha1_starts(&inner);
        sha1_update(&inner, ipad, kSha1Block);
        sha1_init(&outer);
        sha1_starts(&outer);
        sha1_update(&outer, opad, kSha1Block);
        SecureZero(ipad, sizeof ipad);
        SecureZero(opad, sizeof opad);
    }
    ~HmacKey()
    {
        sha1_free(&inner);
        sha1_free(&outer);
    }

    // HMAC of the concatenation of two parts.
    void Mac(const unsigned char* a, uint32_t aLength, const unsigned char* b, uint32_t bLength,
             unsigned char out[kDigest]) const
    {
        sha1_context ctx;
        // Works on a copy so the stored inner state stays reusable for the next call, which is
        // also what lets Mac be const.
        sha1_clone(&ctx, &inner);
        sha1_update(&ctx, a, aLength);
        sha1_update(&ctx, b, bLength);
        unsigned char h[kDigest];
        sha1_finish(&ctx, h);
        // Replaces the finished inner context completely with the prepared outer one, so no init
        // or starts is needed in between.
        sha1_clone(&ctx, &outer);
        sha1_update(&ctx, h, kDigest);
        sha1_finish(&ctx, out);
        sha1_free(&ctx);
        SecureZero(h, sizeof h);
    }
};

} // namespace

bool pbkdf2_hmac_sha1(const unsigned char* password, uint32_t passwordLength, const unsigned char* salt,
                      uint32_t saltLength, uint32_t iterations, unsigned char* output, size_t outLength)
{
    if (!password || !salt || !output || passwordLength > kHmacMaxKey || iterations == 0 || outLength == 0)
        return false;
    const HmacKey key(password, passwordLength);
    unsigned char u[kDigest];
    unsigned char t[kDigest];
    uint32_t block = 1;
    for (size_t done = 0; done < outLength; ++block) {
        // The block number enters the salt hash as four big-endian bytes and starts at 1, as
        // PBKDF2 defines it. It makes blocks with the same password and salt differ.
        const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                        static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        key.Mac(salt, saltLength, index, 4, u);
        std::memcpy(t, u, kDigest);
        // Starts at 1 because the salted Mac above was the first iteration; with iterations equal
        // to 1 the block is just that value.
        for (uint32_t i = 1; i < iterations; ++i) {
            // u is both input and output. That works because Mac has consumed its input before it
            // writes the result. The null second part has length 0, so sha1_update returns without
            // reading it.
            key.Mac(u, kDigest, nullptr, 0, u);
            for (size_t k = 0; k < kDigest; ++k)
                t[k] ^= u[k];
        }
        // The last block may be cut: for 50 bytes the three copies are 20, 20 and 10.
        const size_t n = outLength - done < kDigest ? outLength - done : kDigest;
        std::memcpy(output + done, t, n);
        done += n;
    }
    SecureZero(u, sizeof u);
    SecureZero(t, sizeof t);
    return true;
}
