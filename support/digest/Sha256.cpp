#include "support/digest/Sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "support/digest/Hmac.h"

int sha256(const unsigned char* data, uint32_t length, unsigned char* digest)
{
    if ((!data && length) || !digest)
        return -1;
    unsigned int size = 0;
    static const unsigned char empty = 0;
    return EVP_Digest(data ? data : &empty, length, digest, &size, EVP_sha256(), nullptr) == 1 && size == 32 ? 0
                                                                                                           : -1;
}

int hmac_sha256(const unsigned char* message, uint32_t messageLength, const unsigned char* key,
                uint32_t keyLength, unsigned char* digest)
{
    if (!message || !key || !digest)
        return -1;
    if (keyLength > kHmacMaxKey)
        return -2;
    // A key within one block is zero-filled to it, as RFC 2104 says; libcrypto does
    // the same, so its HMAC is the one asked for.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const unsigned char empty = 0;
    if (!HMAC(EVP_sha256(), keyLength ? key : &empty, static_cast<int>(keyLength), message, messageLength, out,
              &size) ||
        size != 32)
        return -1;
    for (unsigned i = 0; i < 32; ++i)
        digest[i] = out[i];
    return 0;
}
