// MD5 (RFC 1321) over byte buffers. The caller owns the context (normally on its
// stack); nothing here allocates.
#pragma once

#include <cstdint>

struct md5_context
{
    uint32_t total[2];       // bytes fed so far, low word first
    uint32_t state[4];
    unsigned char buffer[64];
};

// Zeroes the whole context.
void md5_init(md5_context* ctx);
// Overwrites every byte of the context with zero (null is allowed).
void md5_free(md5_context* ctx);
void md5_clone(md5_context* dst, const md5_context* src);
// Zeroes the counters and loads the initial state.
void md5_starts(md5_context* ctx);
// Feeds `ilen` bytes; 0 does nothing.
void md5_update(md5_context* ctx, const unsigned char* input, uint32_t ilen);
// Pads, appends the bit length and writes the 16-byte digest. The context is not cleared.
void md5_finish(md5_context* ctx, unsigned char output[16]);
// One 64-byte block transform.
void md5_process(md5_context* ctx, const unsigned char data[64]);
// init, starts, update, finish and free on a local context.
void md5(const unsigned char* input, uint32_t ilen, unsigned char output[16]);
