/*
 * Packs the parameter blocks of a page into a fixed-size clipboard record and moves them to and
 * from a parameter image. A table row picked by clipboard format drives each step. Copying reads
 * the blocks and then builds the record; pasting parses the record and then writes the blocks.
 */
#include "config/datalog/PageClipRecord.h"

#include "config/datalog/LeBytes.h"

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"

namespace {

constexpr uint32_t kFormatWord = 1;

// The record size is the 8-byte head plus the block sizes, and must change with them: 8 + 114 +
// 200 + 242 = 564 for e-mail.
const PageClipMember kMembers[] = {
    {PageClip_EmailFormat, 564, 3, {DevBlk::EmailSend, DevBlk::EmailFoot, DevBlk::EmailTo}, {114, 200, 242}},
    {PageClip_SoeDiFormat, 20, 1, {DevBlk::SoeDi, 0, 0}, {12, 0, 0}},
    {PageClip_SoeAiFormat, 152, 1, {DevBlk::SoeAi, 0, 0}, {144, 0, 0}},
    {PageClip_DlogFormat, 112, 1, {DevBlk::DlogFs, 0, 0}, {104, 0, 0}},
};



uint32_t BlockId(const PageClipMember& m, size_t i, uint32_t pageBlock)
{
    // The first block uses the id given by the page, so the table's first id is not used here.
    return i == 0 ? pageBlock : m.blockIds[i];
}

} // namespace

const PageClipMember* PageClipRecord_Member(int format)
{
    for (const PageClipMember& m : kMembers)
        if (m.format == format)
            return &m;
    return nullptr;
}

std::string PageClipRecord_Build(const PageClipMember& member, const std::string& blocks)
{
    std::string record;
    LeBytes_PutU32(record, kFormatWord);
    LeBytes_PutU32(record, member.recordSize);
    record += blocks;
    // Short data is padded with zeros and long data cut, so the length agrees with the size word
    // written above.
    record.resize(member.recordSize, '\0');
    return record;
}

bool PageClipRecord_Parse(const PageClipMember& member, const std::string& record, std::string& blocks)
{
    // A longer record is accepted and its tail ignored, since the copy below takes the expected
    // length.
    if (record.size() < member.recordSize || LeBytes_GetU32(record, 0) != kFormatWord || LeBytes_GetU32(record, 4) != member.recordSize)
        return false;
    blocks = record.substr(PageClipRecord_HeadBytes, member.recordSize - PageClipRecord_HeadBytes);
    return true;
}

bool PageClipRecord_Read(const PageClipMember& member, uint32_t pageBlock, uint8_t* image, std::string& blocks)
{
    blocks.clear();
    for (size_t i = 0; i < member.blockCount; ++i) {
        std::string block(member.blockBytes[i], '\0');
        DevParamOpReq req(BlockId(member, i, pageBlock), DevOp::ap_r, reinterpret_cast<uint8_t*>(&block[0]));
        if (!DevParam_Operate(image, req))
            return false;
        blocks += block;
    }
    return true;
}

bool PageClipRecord_Write(const PageClipMember& member, uint32_t pageBlock, uint8_t* image, std::string& blocks)
{
    // The resize keeps the pointers taken below inside the string; for e-mail the blocks start at
    // 0, 114 and 314.
    blocks.resize(member.recordSize - PageClipRecord_HeadBytes, '\0');
    bool result = false;
    size_t at = 0;
    for (size_t i = 0; i < member.blockCount; ++i) {
        DevParamOpReq req(BlockId(member, i, pageBlock), DevOp::ap_w, reinterpret_cast<uint8_t*>(&blocks[at]));
        result = DevParam_Operate(image, req);
        at += member.blockBytes[i];
    }
    return result;
}
