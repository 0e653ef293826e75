// gzip (RFC 1952) streams in memory: the same bytes CGZip writes to a file at zlib's
// default level, without a file. Formats that embed a gzip file (the .dev form) use
// these, so the stream never passes through a temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/pack/ZlibBuf.h"

// Compresses `length` bytes into a complete gzip file in `gz` (no name, time 0, the
// default level and strategy, as zlib's gz functions write it). False (and `gz` empty)
// on failure.
bool Gzip_Pack(const void* data, size_t length, std::string& gz);

// Inflates a gzip file whole, checking each member's CRC-32 and length. Members that
// follow one another are joined, as gzread does; bytes after the last member that do
// not start another member are ignored. An empty content is valid (true, `out` empty).
// False for data that is not gzip, a damaged or truncated stream, or more than `limit`
// bytes of content; `out` is then unchanged.
bool Gzip_Unpack(const void* gz, size_t size, std::string& out, uint64_t limit = kPackMaxPlain);
