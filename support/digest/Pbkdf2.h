// PBKDF2 (RFC 8018) with HMAC-SHA1 as the pseudo-random function, for
// passwords of at most one 64-byte block.
#pragma once

#include <cstddef>
#include <cstdint>

// Derives `outLength` bytes into `output`. False for a null argument, a
// password longer than 64 bytes, no iterations or no output length.
bool pbkdf2_hmac_sha1(const unsigned char* password, uint32_t passwordLength, const unsigned char* salt,
                      uint32_t saltLength, uint32_t iterations, unsigned char* output, size_t outLength);
