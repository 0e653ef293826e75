// The compound file (version 3, 512-byte sectors) that carries one stream: the
// header, the allocation table with its extension sectors when the header's 109
// entries are not enough, the mini stream for a stream under 4096 bytes, and the
// directory with the root entry and the stream's entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum : size_t { CompoundFile_HeaderSize = 512 };

// Bytes of the compound file that holds one stream of `streamSize` bytes.
uint64_t CompoundFile_TotalSize(uint64_t streamSize);

// `file` holds CompoundFile_HeaderSize bytes to be filled followed by the stream;
// pads the stream, appends the tables and the directory, and fills the header.
// `streamName` is the stream's name (at most 31 characters).
void CompoundFile_Finish(std::string& file, const std::u16string& streamName);
