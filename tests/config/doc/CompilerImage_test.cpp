// The compiler reads and writes the controller blocks of the live image.
#include <algorithm>

#include "config/doc/ConfigDocServices.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/ParamHead.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/TestUtil.h"
#include "tests/config/doc/DevParamFixture.h"
#include "tests/ladder/compiler/CompilerTestModels.h"

namespace {

class CompilerImageTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        ASSERT_TRUE(models.ok());
        DevParam_InstallLiveImage();
    }
    void TearDown() override
    {
        InstallDevParamImage(nullptr);
        DevParamTest::TearDown();
    }

    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{5, "mcu_Normal", ram, 176}};
};

} // namespace

TEST_F(CompilerImageTest, ParameterHeadCarriesTheLiveBlocks)
{
    uint8_t* image = Live();
    Pattern(image + 0x0000, 6, 0x50);
    Pattern(image + 0x006A, 8, 0x10);
    Pattern(image + 0x0072, 18, 0x20);
    Pattern(image + 0x0084, 10, 0x40);
    // One MB range of 4 bytes from M byte 2; the compiled segments are stale.
    uint8_t* ret = image + 0x0006;
    ret[0] = 3;
    Put16LE(ret + 1, 2);
    Put16LE(ret + 3, 4);
    std::fill(ret + 30, ret + 100, 0xEE);
    image[0x008E] = 0x99;
    const std::vector<uint8_t> before = Bytes(image, 0x8F);

    EXPECT_EQ(DevParam_GetMcu(), image);
    EXPECT_EQ(DevParam_GetRetentive(), image + 0x0006);

    uint8_t rec[ParamHead_RecordBytes] = {};
    std::vector<unsigned char> head;
    uint32_t headSize = 0;
    ASSERT_EQ(ParamHead_Build(rec, 5, false, head, headSize, nullptr), 0);
    EXPECT_EQ(Bytes(rec + ParamRecOfs::InFilter, 8), Bytes(image + 0x006A, 8));
    EXPECT_EQ(Bytes(rec + ParamRecOfs::OutFreeze, 17), Bytes(image + 0x0072, 17));
    EXPECT_EQ(Bytes(rec + ParamRecOfs::Pwd, 10), Bytes(image + 0x0084, 10));
    EXPECT_EQ(Bytes(rec + ParamRecOfs::Mcu, 6), Bytes(image + 0x0000, 6));
    EXPECT_EQ(Bytes(rec + ParamRecOfs::Entries, 30), Bytes(before.data() + 0x0006, 30));
    ASSERT_EQ(head.size(), ParamHead_Bytes);
    EXPECT_TRUE(std::equal(rec, rec + ParamHead_RecordBytes, head.begin() + 2));

    // The recomputed retentive block went back to image 0x0006, nothing else moved.
    EXPECT_EQ(Bytes(image + 0x0006, 30), Bytes(before.data() + 0x0006, 30));
    EXPECT_EQ(Bytes(image + 0x0006 + 30, 70), Bytes(rec + ParamRecOfs::Segments, 70));
    EXPECT_NE(Bytes(image + 0x0006 + 30, 70), Bytes(before.data() + 0x0006 + 30, 70));
    EXPECT_EQ(Bytes(image, 6), Bytes(before.data(), 6));
    EXPECT_EQ(Bytes(image + 0x006A, 0x8F - 0x6A), Bytes(before.data() + 0x006A, 0x8F - 0x6A));
}

TEST_F(CompilerImageTest, ProjectRecordIntoTheLiveBlocks)
{
    uint8_t rec[ParamHead_RecordBytes];
    Pattern(rec, sizeof rec, 0x03);
    uint8_t* image = Live();
    std::fill(image, image + 0x8F, 0xCC);
    ParamHead_CopyToDevice(rec);
    EXPECT_EQ(Bytes(image + 0x006A, 8), Bytes(rec + ParamRecOfs::InFilter, 8));
    EXPECT_EQ(Bytes(image + 0x0072, 17), Bytes(rec + ParamRecOfs::OutFreeze, 17));
    EXPECT_EQ(image[0x0072 + 17], 0xCC); // the record has 17 of the 18 bytes
    EXPECT_EQ(Bytes(image + 0x0084, 10), Bytes(rec + ParamRecOfs::Pwd, 10));
    EXPECT_EQ(Bytes(image + 0x0006, 30), Bytes(rec + ParamRecOfs::Entries, 30));
    EXPECT_EQ(Bytes(image + 0x0006 + 30, 70), Bytes(rec + ParamRecOfs::Segments, 70));
    EXPECT_EQ(Bytes(image, 6), std::vector<uint8_t>(6, 0xCC)); // the MCU block stays
    EXPECT_EQ(image[0x008E], 0xCC);

    // A longer copy than a block holds stops at the block.
    uint8_t big[200];
    std::fill(big, big + sizeof big, 0x71);
    DevParam_SetPwd(big, sizeof big);
    EXPECT_EQ(image[0x0084 + 9], 0x71);
    EXPECT_EQ(image[0x008E], 0xCC);

    // Without a configuration document the packet holds an empty hash, and the
    // missing document is told.
    std::vector<unsigned char> hash = {1};
    EXPECT_EQ(DevParam_HashBuild(hash), 0);
    EXPECT_EQ(testutil::Hex(hash.data(), hash.size()), "10 00 55 AA A9 00 50 4D 08 00 00 00 4B 56 00 00");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "commApp bug");
}
