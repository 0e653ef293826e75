// The section directory at the start of a version-6 project stream: a count
// and 16 entries of {type, 0, 0, offset}, 132 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

constexpr size_t SectionDir_Size = 132;
constexpr uint32_t SectionDir_MaxEntries = 16;

namespace StreamSection {
enum : uint8_t {
    Header = 1,
    Blocks = 2,
    PlcParam = 3,
    SymbolTables = 4,
    MemoryAreas = 5,
    StatusReset = 6,
};
}

struct ProjectSectionDir {
    struct Entry {
        uint8_t type = 0;
        uint32_t offset = 0;
    };
    uint32_t count = 0;
    Entry entries[SectionDir_MaxEntries];
};

// Writes the 132 zero bytes of the directory at the start of an empty buffer.
void SectionDir_Reserve(ByteWriter& out);
// Fills the next entry with `type` and the current buffer length; false when
// all 16 entries are in use.
bool SectionDir_Add(ByteWriter& out, uint8_t type);
// Reads the directory at the start of the stream and leaves the reader at
// offset 132; false for a stream shorter than the directory or a count above 16.
bool SectionDir_Read(ByteReader& in, ProjectSectionDir& dir);
