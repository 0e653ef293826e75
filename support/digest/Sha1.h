// SHA-1 (FIPS 180-1) over byte buffers. The caller owns the context (normally on its
// stack); nothing here allocates.
#pragma once

#include <cstdint>

struct sha1_context
{
    uint32_t total[2];       // bytes fed so far, low word first
    uint32_t state[5];
    unsigned char buffer[64];
};

// Zeroes the whole context.
void sha1_init(sha1_context* ctx);
// Overwrites every byte of the context with zero (null is allowed).
void sha1_free(sha1_context* ctx);
void sha1_clone(sha1_context* dst, const sha1_context* src);
// Zeroes the counters and loads the initial state.
void sha1_starts(sha1_context* ctx);
// Feeds `ilen` bytes; 0 does nothing.
void sha1_update(sha1_context* ctx, const unsigned char* input, uint32_t ilen);
// Pads, appends the bit length and writes the 20-byte digest. The context is not cleared.
void sha1_finish(sha1_context* ctx, unsigned char output[20]);
// One 64-byte block transform.
void sha1_process(sha1_context* ctx, const unsigned char data[64]);
// init, starts, update, finish and free on a local context.
void sha1(const unsigned char* input, uint32_t ilen, unsigned char output[20]);
