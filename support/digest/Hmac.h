// HMAC (RFC 2104) over MD5 and SHA-1 with a key of at most one 64-byte block. Longer
// keys are refused (-2), not hashed first. Nothing here allocates; the pads live on the
// stack and are cleared after use.
#pragma once

#include <cstdint>

constexpr uint32_t kHmacMaxKey = 64;

// Raw HMAC-SHA1 into `output` (20 bytes). 20 on success; -1 for a null message, output
// or key (whatever the lengths); -2 for a key longer than 64 bytes.
int hmac_sha1(const unsigned char* message, uint32_t messageLength, unsigned char* output,
              const unsigned char* key, uint32_t keyLength);
// HMAC-SHA1 as 40 lower-case hexadecimal characters in `output` (no terminator is
// written). 0 on success; -1 and -2 as above.
int hmac_sha1_hex(const unsigned char* message, uint32_t messageLength, char* output,
                  const unsigned char* key, uint32_t keyLength);
// HMAC-MD5 as 32 lower-case hexadecimal characters in `output` (no terminator is
// written). 0 on success; -1 and -2 as above.
int hmac_md5_hex(const unsigned char* message, uint32_t messageLength, char* output,
                 const unsigned char* key, uint32_t keyLength);
