/*
 * Wraps one finished stream in a compound file, working inside the string that already holds it.
 * The sectors follow in a fixed order: stream, mini table if the stream is small, directory,
 * allocation table, extension sectors. The header comes last, when all positions are known. The
 * vector fat grows along with the layout, so until it is padded its size is the number of the next
 * sector. CompoundFile_TotalSize works out the same layout without building it, so the two must
 * change together.
 */
#include "sdlog/xls/CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kSector = 512;
constexpr uint32_t kMiniSector = 64;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kIdsPerSector = kSector / 4;
constexpr uint32_t kHeaderDifat = 109;

uint64_t Ceil(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Overwrites two existing bytes, low byte first; the string must already reach that far.
void Put16(std::string& s, size_t at, uint16_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

void Append32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}

void PadTo(std::string& s, size_t multiple)
{
    // The header is left out of the count. A body of 100 bytes padded to 64 becomes 128, and one
    // that already fits, or is empty, stays as it is.
    const size_t body = s.size() - CompoundFile_HeaderSize;
    s.append(Ceil(body, multiple) * multiple - body, '\0');
}

// Sectors of the tables for `dataSectors` sectors of data and directory.
void TableSectors(uint64_t dataSectors, uint64_t& fat, uint64_t& difat)
{
    fat = 1;
    difat = 0;
    // The table also lists its own sectors, so a larger table may need yet another sector; the
    // loop repeats until the counts agree. For 128 data sectors the first pass needs 129 entries
    // and so 2 sectors, and the second pass needs 130 entries and confirms 2.
    for (;;) {
        const uint64_t needFat = Ceil(dataSectors + fat + difat, kIdsPerSector);
        // The last id of each extension sector links to the next one, which leaves 127 for table
        // sectors. 110 table sectors need one extension sector, 237 need two.
        const uint64_t needDifat = needFat > kHeaderDifat ? Ceil(needFat - kHeaderDifat, kIdsPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat)
            return;
        fat = needFat;
        difat = needDifat;
    }
}

// One 128-byte directory entry.
std::string DirEntry(const std::u16string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size)
{
    std::string e(128, '\0');
    if (type != 0) {
        for (size_t i = 0; i < name.size() && i < 31; ++i)
            Put16(e, 2 * i, name[i]);
        // The length is in bytes and includes the terminating zero: "Workbook" gives 2 * (8 + 1) =
        // 18.
        Put16(e, 64, static_cast<uint16_t>(2 * (std::min<size_t>(name.size(), 31) + 1)));
        e[66] = char(type);
        e[67] = 1;  // black
    }
    Put32(e, 68, kNoStream);
    Put32(e, 72, kNoStream);
    Put32(e, 76, child);
    Put32(e, 116, type != 0 ? start : 0);
    Put32(e, 120, type != 0 ? size : 0);
    return e;
}

} // namespace

uint64_t CompoundFile_TotalSize(uint64_t streamSize)
{
    if (streamSize < kMiniCutoff) {
        // The 3 extra sectors are the mini table, the directory and one allocation table sector,
        // which is enough for at most 11 entries. A stream of 4000 bytes takes 63 mini sectors, or
        // 4032 bytes, hence 8 sectors and 6144 bytes in all.
        const uint64_t sectors = Ceil(Ceil(streamSize, kMiniSector) * kMiniSector, kSector);
        return CompoundFile_HeaderSize + (sectors + 3) * kSector;
    }
    // The extra sector is the directory.
    const uint64_t data = Ceil(streamSize, kSector) + 1;
    uint64_t fat, difat;
    TableSectors(data, fat, difat);
    return CompoundFile_HeaderSize + (data + fat + difat) * kSector;
}

void CompoundFile_Finish(std::string& file, const std::u16string& streamName)
{
    // The string must hold at least the header's bytes, or this subtraction wraps around.
    const uint64_t streamSize = file.size() - CompoundFile_HeaderSize;
    const bool mini = streamSize < kMiniCutoff;
    std::vector<uint32_t> fat;
    uint32_t firstMiniFat = kEndOfChain, miniFatSectors = 0;
    uint32_t rootStart = kEndOfChain, rootSize = 0, streamStart = 0;

    // Data sectors: the stream, or the mini stream that holds it.
    PadTo(file, mini ? kMiniSector : kSector);
    const uint64_t streamBytes = file.size() - CompoundFile_HeaderSize;
    // The size is taken between the two paddings because the root entry records the mini stream in
    // whole mini sectors, not whole sectors. For a large stream this second padding adds nothing.
    PadTo(file, kSector);
    const uint32_t dataSectors = static_cast<uint32_t>((file.size() - CompoundFile_HeaderSize) / kSector);
    // The stream lies in one run, so each entry names the following sector and the last one ends
    // the chain.
    for (uint32_t i = 0; i < dataSectors; ++i)
        fat.push_back(i + 1 < dataSectors ? i + 1 : kEndOfChain);
    if (mini) {
        rootStart = 0;
        rootSize = static_cast<uint32_t>(streamBytes);
        // The mini allocation table: one sector covers the 64 mini sectors of 4096 bytes.
        const uint32_t miniSectors = static_cast<uint32_t>(streamBytes / kMiniSector);
        firstMiniFat = static_cast<uint32_t>(fat.size());
        miniFatSectors = 1;
        for (uint32_t i = 0; i < kIdsPerSector; ++i)
            Append32(file, i < miniSectors ? (i + 1 < miniSectors ? i + 1 : kEndOfChain) : kFree);
        fat.push_back(kEndOfChain);
    }

    // The directory: root entry, the stream, two free entries.
    const uint32_t dirSector = static_cast<uint32_t>(fat.size());
    // Four entries of 128 bytes fill exactly one sector. The root's child is entry 1, the stream.
    // Its start is 0 in both cases, counted in mini sectors when the stream is small.
    file += DirEntry(u"Root Entry", 5, 1, rootStart, rootSize);
    file += DirEntry(streamName, 2, kNoStream, streamStart, static_cast<uint32_t>(streamSize));
    file += DirEntry(u"", 0, kNoStream, 0, 0);
    file += DirEntry(u"", 0, kNoStream, 0, 0);
    fat.push_back(kEndOfChain);

    uint64_t nFat, nDifat;
    TableSectors(fat.size(), nFat, nDifat);
    const uint32_t firstFat = static_cast<uint32_t>(fat.size());
    for (uint64_t i = 0; i < nFat; ++i)
        fat.push_back(kFatSector);
    const uint32_t firstDifat = static_cast<uint32_t>(fat.size());
    for (uint64_t i = 0; i < nDifat; ++i)
        fat.push_back(kDifatSector);
    // Unused entries up to the end of the last table sector are marked free.
    fat.resize(nFat * kIdsPerSector, kFree);
    for (uint32_t id : fat)
        Append32(file, id);
    for (uint64_t d = 0; d < nDifat; ++d) {
        for (uint32_t i = 0; i < kIdsPerSector - 1; ++i) {
            // The header lists the first 109 table sectors, so the extension sectors carry on from
            // there.
            const uint64_t k = kHeaderDifat + d * (kIdsPerSector - 1) + i;
            Append32(file, k < nFat ? firstFat + static_cast<uint32_t>(k) : kFree);
        }
        Append32(file, d + 1 < nDifat ? firstDifat + static_cast<uint32_t>(d) + 1 : kEndOfChain);
    }

    // The header.
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(&file[0], signature, 8);
    std::memset(&file[8], 0, 16);
    Put16(file, 24, 0x003E);  // minor version
    Put16(file, 26, 0x0003);  // major version 3
    Put16(file, 28, 0xFFFE);  // little-endian
    Put16(file, 30, 9);       // 512-byte sectors
    Put16(file, 32, 6);       // 64-byte mini sectors
    std::memset(&file[34], 0, 10);
    Put32(file, 44, static_cast<uint32_t>(nFat));
    Put32(file, 48, dirSector);
    Put32(file, 52, 0);
    Put32(file, 56, kMiniCutoff);
    Put32(file, 60, firstMiniFat);
    Put32(file, 64, miniFatSectors);
    Put32(file, 68, nDifat ? firstDifat : kEndOfChain);
    Put32(file, 72, static_cast<uint32_t>(nDifat));
    for (uint32_t i = 0; i < kHeaderDifat; ++i)
        Put32(file, 76 + 4 * i, i < nFat ? firstFat + i : kFree);
}
