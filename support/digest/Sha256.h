// SHA-256 and HMAC-SHA256 through the system's libcrypto, in the form of the
// other digests: keys of at most one 64-byte block, longer keys refused.
#pragma once

#include <cstdint>

// SHA-256 of `length` bytes into `digest` (32 bytes). 0, or -1 for a null pointer.
int sha256(const unsigned char* data, uint32_t length, unsigned char* digest);
// HMAC-SHA256 into `digest` (32 bytes): 0 on success; -1 for a null message, key or
// digest pointer and -2 for a key longer than 64 bytes, with nothing written.
int hmac_sha256(const unsigned char* message, uint32_t messageLength, const unsigned char* key,
                uint32_t keyLength, unsigned char* digest);
