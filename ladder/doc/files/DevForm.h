// The .dev form of a project: a 22-byte header and a complete gzip file of the
// version-5 project stream (numbers little-endian):
//
//   0  u32 version 5     4  char[14] "Rungbench", NUL-terminated, rest zero
//  18  u32 gzip length  22  the gzip file
//
// It is the .dev export file and the data of the controller source image. The gzip
// file is made and read in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t DevForm_HeaderSize = 22;
constexpr uint32_t DevForm_Version = 5;
inline const char* const DevForm_Signature = "Rungbench";

// Header and gzip file of `size` stream bytes. False (and `dev` empty) on failure.
bool PackDevBuffer(const void* stream, size_t size, std::string& dev);
// The stream inside a .dev form. The gzip file runs from offset 22 to the end (the
// length field is not used; version and signature are not examined). False, and
// `stream` unchanged, for fewer than 22 bytes or a gzip file that does not inflate.
bool UnpackDevBuffer(const void* dev, size_t size, std::string& stream);
