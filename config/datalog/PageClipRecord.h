// The record a data-log, e-mail or event-recording page puts on the clipboard
// when it copies its blocks: u32 1, u32 the record's size, then the blocks as
// the parameter image holds them, one after the other. Each kind of page has
// its own clipboard format and record size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One kind of page: its clipboard format, the record's size and its blocks.
// The first block is the page's own block code; the others are fixed ids.
struct PageClipMember {
    int format;
    uint32_t recordSize;
    size_t blockCount;
    uint32_t blockIds[3];   // [0] the kind; the page's own block code (with its index) is used
    uint32_t blockBytes[3];
};

enum : int { PageClip_EmailFormat = 132, PageClip_SoeDiFormat = 136, PageClip_SoeAiFormat = 137,
             PageClip_DlogFormat = 138 };
constexpr size_t PageClipRecord_HeadBytes = 8;

// The member of a format; null for any other.
const PageClipMember* PageClipRecord_Member(int format);

// The record of the blocks (recordSize - 8 bytes).
std::string PageClipRecord_Build(const PageClipMember& member, const std::string& blocks);
// The blocks of a record: format word 1, a size field of the member's record
// size and at least that many bytes; false otherwise.
bool PageClipRecord_Parse(const PageClipMember& member, const std::string& record, std::string& blocks);

// The member's blocks read from an image, the first at `pageBlock`; false when
// a read fails.
bool PageClipRecord_Read(const PageClipMember& member, uint32_t pageBlock, uint8_t* image, std::string& blocks);
// Writes the blocks into the image in member order; answers the last write's result.
bool PageClipRecord_Write(const PageClipMember& member, uint32_t pageBlock, uint8_t* image, std::string& blocks);
