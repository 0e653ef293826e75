/*
 * Reserve comes first, then one Add before each section's bytes are written, because Add records
 * the current length as the offset.
 */
#include "ladder/model/project/SectionDir.h"

#include "support/bytes/ByteIO.h"

void SectionDir_Reserve(ByteWriter& out)
{
    out.zeros(SectionDir_Size);
}

bool SectionDir_Add(ByteWriter& out, uint8_t type)
{
    if (out.size() < SectionDir_Size)
        return false;
    const uint32_t count = Get32LE(out.buffer().data());
    if (count >= SectionDir_MaxEntries)
        return false;
    // With two entries in use, the third starts at 4 + 16 = 20.
    char* entry = &out.buffer()[4 + 8 * count];
    entry[0] = static_cast<char>(type);
    Put32LE(entry + 4, static_cast<uint32_t>(out.size()));
    out.patch32le(0, count + 1);
    return true;
}

bool SectionDir_Read(ByteReader& in, ProjectSectionDir& dir)
{
    dir = ProjectSectionDir();
    if (!in.seek(0) || in.size() < SectionDir_Size)
        return in.fail();
    dir.count = in.u32le();
    if (dir.count > SectionDir_MaxEntries)
        return in.fail();
    // Reads unused entries too, so the reader ends at 132.
    for (uint32_t i = 0; i < SectionDir_MaxEntries; ++i) {
        dir.entries[i].type = in.u8();
        in.skip(3);
        dir.entries[i].offset = in.u32le();
    }
    return in.ok();
}
