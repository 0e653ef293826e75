// The page copy records: the member table, the checked head, and the blocks
// read from and written into the image.
#include <gtest/gtest.h>

#include "config/datalog/PageClipRecord.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "tests/common/TestUtil.h"

namespace {

// Checks how the blocks of a page are packed behind an 8-byte head, recognised again and moved
// through the parameter image. PageClipRecord_Member gives the layout for a format number; Read
// gathers the blocks, Build puts the head in front, Parse checks and strips it, and Write stores
// the blocks under the id it is given. Le32 makes the words for the broken heads. The live image
// is shared, so the last test resets it at both ends.
std::string Le32(uint32_t v)
{
    std::string s;
    // Low byte first, as the head stores its words: 113 becomes 71 00 00 00.
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

} // namespace

TEST(PageClipRecord, MemberTable)
{
    // Each record size is the head plus its blocks, for instance 8 + 114 + 200 + 242 = 564 for the
    // three e-mail blocks.
    const struct {
        int format;
        uint32_t size;
        std::vector<uint32_t> blocks;
        std::vector<uint32_t> bytes;
    } members[] = {
        {132, 564, {DevBlk::EmailSend, DevBlk::EmailFoot, DevBlk::EmailTo}, {114, 200, 242}},
        {136, 20, {DevBlk::SoeDi}, {12}},
        {137, 152, {DevBlk::SoeAi}, {144}},
        {138, 112, {DevBlk::DlogFs}, {104}},
    };
    for (const auto& m : members) {
        const PageClipMember* member = PageClipRecord_Member(m.format);
        ASSERT_NE(member, nullptr) << m.format;
        EXPECT_EQ(member->recordSize, m.size);
        ASSERT_EQ(member->blockCount, m.blocks.size());
        uint32_t total = PageClipRecord_HeadBytes;
        for (size_t i = 0; i < m.blocks.size(); ++i) {
            EXPECT_EQ(member->blockIds[i], m.blocks[i]);
            EXPECT_EQ(member->blockBytes[i], m.bytes[i]);
            // The sizes in the member table must equal those of the image's own block table, so a
            // block that changes there has to change here and in the record size.
            EXPECT_EQ(member->blockBytes[i], DevParam_FindBlock(m.blocks[i])->size);
            total += member->blockBytes[i];
        }
        EXPECT_EQ(total, m.size) << m.format;
    }
    for (int other : {73, 74, 133, 134, 135, 0})
        EXPECT_EQ(PageClipRecord_Member(other), nullptr) << other;
}

TEST(PageClipRecord, HeadIsChecked)
{
    const PageClipMember& dlog = *PageClipRecord_Member(PageClip_DlogFormat);
    const std::string blocks(104, '\x5A');
    const std::string record = PageClipRecord_Build(dlog, blocks);
    EXPECT_EQ(testutil::Hex(record.substr(0, 8)), "01 00 00 00 70 00 00 00");
    ASSERT_EQ(record.size(), 112u);
    // Bytes after a whole record are ignored, but the size word must be the member's own 112. The
    // row with 113 really is 113 bytes long and is still refused, so agreeing with the actual
    // length is not enough.
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"the record", record, true},
        {"a longer one", record + "xyz", true},
        {"50 bytes", record.substr(0, 50), false},
        {"one byte short", record.substr(0, 111), false},
        {"format word 2", Le32(2) + record.substr(4), false},
        {"size field 113", record.substr(0, 4) + Le32(113) + record.substr(8) + "x", false},
        {"size field 20", record.substr(0, 4) + Le32(20) + record.substr(8), false},
        {"nothing", std::string(), false},
    };
    for (const auto& c : cases) {
        // A refused record must leave the caller's text alone, which the preset word makes
        // visible.
        std::string out = "kept";
        EXPECT_EQ(PageClipRecord_Parse(dlog, c.bytes, out), c.accepted) << c.what;
        EXPECT_EQ(out, c.accepted ? blocks : std::string("kept")) << c.what;
    }
}

TEST(PageClipRecord, BlocksMoveBetweenPagesOfAKind)
{
    DevParamStore().Reset();
    uint8_t* image = DevParam_LiveImage();
    const PageClipMember& dlog = *PageClipRecord_Member(PageClip_DlogFormat);
    uint8_t block[104];
    // The values 1 to 104 are all different and none is zero, so a shifted, short or missing copy
    // cannot pass.
    for (int i = 0; i < 104; ++i)
        block[i] = static_cast<uint8_t>(i + 1);
    // Written by the plain block operation and not by PageClipRecord_Write, so the read below is
    // checked on its own.
    DevParamOpReq write(DevBlk::DlogFs | 2, DevOp::ap_w, block);
    ASSERT_TRUE(DevParam_Operate(image, write));
    std::string blocks;
    ASSERT_TRUE(PageClipRecord_Read(dlog, DevBlk::DlogFs | 2, image, blocks));
    EXPECT_EQ(blocks, std::string(reinterpret_cast<char*>(block), 104));
    EXPECT_TRUE(PageClipRecord_Write(dlog, DevBlk::DlogFs | 5, image, blocks));
    uint8_t back[104] = {};
    DevParamOpReq read(DevBlk::DlogFs | 5, DevOp::ap_r, back);
    ASSERT_TRUE(DevParam_Operate(image, read));
    EXPECT_EQ(testutil::Hex(back, 104), testutil::Hex(block, 104));
    // A block beyond the room reads and writes nothing.
    EXPECT_FALSE(PageClipRecord_Read(dlog, DevBlk::DlogFs | 16, image, blocks));
    EXPECT_FALSE(PageClipRecord_Write(dlog, DevBlk::DlogFs | 16, image, blocks));

    // The e-mail record: three blocks at 8, 122 and 322.
    const PageClipMember& mail = *PageClipRecord_Member(PageClip_EmailFormat);
    std::string three(114, 'a');
    three += std::string(200, 'b') + std::string(242, '\0');
    // 114 + 200 = 314 is the first byte of the third block; with the 8-byte head in front it
    // becomes byte 322 of the record.
    three[314] = 2; // a receiver count in email.to
    ASSERT_TRUE(PageClipRecord_Write(mail, DevBlk::EmailSend, image, three));
    std::string read3;
    ASSERT_TRUE(PageClipRecord_Read(mail, DevBlk::EmailSend, image, read3));
    const std::string record = PageClipRecord_Build(mail, read3);
    ASSERT_EQ(record.size(), 564u);
    EXPECT_EQ(record[8], 'a');
    EXPECT_EQ(record[121], 'a');
    EXPECT_EQ(record[122], 'b');
    EXPECT_EQ(record[321], 'b');
    EXPECT_EQ(record[322], 2);
    DevParamStore().Reset();
}
