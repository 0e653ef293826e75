// Whole-buffer zlib helpers shared by the package code: bare zlib buffers for callers
// that keep their own lengths, and the bounded inflation every unpacker uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Largest plain payload the package code packs or unpacks (1 GiB). Lengths read from
// files above it are refused, so a damaged length cannot make us allocate gigabytes.
constexpr uint64_t kPackMaxPlain = uint64_t(1) << 30;

// Compresses `length` bytes with zlib's one-call compress at the default level into
// room for length + 200 bytes. False (and `out` emptied) for null data, a zero length,
// or a stream that does not fit.
bool Zlib_CompressBuf(const void* data, size_t length, std::string& out);

// Uncompresses a bare zlib stream whose plain length the caller expects to be at most
// `expected` bytes. On success `out` holds the bytes produced (followed by a NUL, as
// every std::string). False for null data, a zero length, a damaged stream or more than
// `expected` bytes; `out` is then left as it was.
bool Zlib_UncompressBuf(const void* data, size_t length, size_t expected, std::string& out);

enum class InflateResult { Ok, Corrupt, TooLarge, NoMemory };

// Stream formats for Zlib_Inflate.
enum class InflateFormat { Zlib, Gzip };

// Inflates one complete stream into `out` without trusting any length field: the output
// grows as data comes and more than `limit` bytes give TooLarge. `sizeHint` (the length
// the caller expects, 0 when unknown) only sizes the first allocation. Bytes after the
// end of the stream are ignored; `consumed` (when given) receives the bytes the stream
// used. `out` changes only on Ok.
InflateResult Zlib_Inflate(const void* data, size_t length, uint64_t limit, std::string& out,
                           InflateFormat format = InflateFormat::Zlib, uint64_t sizeHint = 0,
                           size_t* consumed = nullptr);
