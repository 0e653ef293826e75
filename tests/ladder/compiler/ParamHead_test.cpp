// The parameter head: the prepared record between its markers, the XOR byte, the
// padding of the 8051 and word-code images, and the mirroring with the device
// parameter blocks.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/compiler/CompilerTestModels.h"

namespace {

// Writes a rising run of bytes. Each block starts at another value, so a copy from the wrong block
// or shifted by one byte shows up in the comparisons.
void Fill(uint8_t* p, size_t n, uint8_t first)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(first + i);
}

// Gives each test a filled set of device blocks. The functions under test take no device argument
// and reach the blocks through the installed image, so a change to dev between two calls is seen
// by the next one.
class ParamHeadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(models.ok());
        Fill(dev.inFilter, sizeof dev.inFilter, 0x10);
        Fill(dev.outFreeze, sizeof dev.outFreeze, 0x20);
        Fill(dev.pwd, sizeof dev.pwd, 0x40);
        Fill(dev.mcu, sizeof dev.mcu, 0x50);
        // One MB range of 4 bytes from M byte 2; the segment bytes are stale.
        dev.retentive[0] = 3;
        Put16LE(dev.retentive + 1, 2);
        Put16LE(dev.retentive + 3, 4);
        // 0xEE marks the segment bytes: after a good build they must be replaced, after a refused
        // range they must still be there.
        std::fill(dev.retentive + 30, dev.retentive + 100, 0xEE);
        InstallDevParamImage(&dev);
    }
    // Takes the pointer out before dev is destroyed with the fixture.
    void TearDown() override { InstallDevParamImage(nullptr); }

    // Must stay above the model table: members are initialised in order of declaration and the
    // table's rows use this string.
    const std::string ram = compilertest::SmallRam();
    // The last number of a row is the program-head size that the padding tests rely on.
    compilertest::TestModelTable models{{5, "mcu_Normal", ram, 176},
                                        {6, "mcu_51_1dptr", ram, 100},
                                        {7, "mcu_51_1dptr", ram, 256},
                                        {8, "mcu_51_1dptr", ram, 70000}};
    CDevParamBlocks dev;
};

} // namespace

TEST_F(ParamHeadTest, HeadCarriesThePreparedRecord)
{
    uint8_t rec[ParamHead_RecordBytes] = {};
    std::vector<unsigned char> image = {1, 2, 3};
    // A wrong start value, so the test notices if the size is not written.
    uint32_t headSize = 99;
    ASSERT_EQ(ParamHead_Build(rec, 5, false, image, headSize, nullptr), 0);
    // Two start bytes, 170 record bytes, the XOR byte and the end byte make 174.
    EXPECT_EQ(headSize, 174u);
    ASSERT_EQ(image.size(), 174u);
    EXPECT_EQ(image[0], 0x5A);
    EXPECT_EQ(image[1], 0xAA);
    EXPECT_EQ(image[173], 0xA5);
    EXPECT_TRUE(std::equal(rec, rec + 170, image.begin() + 2)) << "the head holds the record as prepared";

    EXPECT_EQ(Get32LE(rec + 0), 2u);
    EXPECT_EQ(rec[99], 5);
    // The blocks lie end to end: 8 bytes from 50, 17 from 58, 10 from 75 and 6 from 85.
    EXPECT_TRUE(std::equal(dev.inFilter, dev.inFilter + 8, rec + 50));
    EXPECT_TRUE(std::equal(dev.outFreeze, dev.outFreeze + 17, rec + 58));
    EXPECT_TRUE(std::equal(dev.pwd, dev.pwd + 10, rec + 75));
    EXPECT_TRUE(std::equal(dev.mcu, dev.mcu + 6, rec + 85));
    EXPECT_TRUE(std::equal(dev.retentive, dev.retentive + 30, rec + 20));

    // The segments are recomputed, into the record and back into the device.
    const uint8_t* save = rec + 100 + 40;
    EXPECT_EQ(save[0], 0x5A);
    // The range starts at M byte 2, but a segment holds the absolute address, so the area base is
    // added.
    EXPECT_EQ(Get16LE(save + 1), PlcModule_AreaBase(5, 11) + 2); // MB base + 2
    EXPECT_EQ(Get16LE(save + 3), 4);
    EXPECT_TRUE(std::equal(rec + 100, rec + 170, dev.retentive + 30));

    uint8_t x = 0;
    // Covers just the record, image bytes 2 to 171; the start bytes, the XOR byte and the end byte
    // stay out.
    for (int i = 2; i < 172; ++i)
        x ^= image[i];
    EXPECT_EQ(image[172], x);
    EXPECT_NE(x, 0) << "the record before preparation was all zero, the XOR covers the prepared one";
}

TEST_F(ParamHeadTest, PaddingToTheModelsHeadSize)
{
    struct Case {
        int model;
        bool pad;
        // Model 6 names a head of 100 bytes, too small for the 174 in use, and still gets 176;
        // model 7 gets its full 256. Without padding the model's size has no effect.
        size_t size;
    } cases[] = {{5, false, 174}, {5, true, 176}, {6, true, 176}, {7, true, 256}, {7, false, 174}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " pad " << c.pad);
        uint8_t rec[ParamHead_RecordBytes] = {};
        std::vector<unsigned char> image;
        uint32_t headSize = 0;
        ASSERT_EQ(ParamHead_Build(rec, c.model, c.pad, image, headSize, nullptr), 0);
        ASSERT_EQ(image.size(), c.size);
        if (c.pad) {
            // The padded head repeats the XOR and end bytes in its last two places. At 256 bytes
            // the zeros fill 174 to 253; at 176 no room is left for zeros, and the range checked
            // below is empty.
            EXPECT_EQ(image[c.size - 2], image[172]);
            EXPECT_EQ(image[c.size - 1], 0xA5);
            EXPECT_TRUE(std::all_of(image.begin() + 174, image.end() - 2, [](unsigned char b) { return b == 0; }));
        }
    }
}

TEST_F(ParamHeadTest, NoModelRefusedRangeAndOversizedHead)
{
    uint8_t rec[ParamHead_RecordBytes] = {};
    std::vector<unsigned char> image = {1};
    uint32_t headSize = 7;
    // A missing model counts as success with an empty head, not as an error. The values set
    // beforehand show that image and size are really cleared.
    EXPECT_EQ(ParamHead_Build(rec, PlcModule_IdNotSet(), true, image, headSize, nullptr), 0);
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(headSize, 0u);
    EXPECT_EQ(rec[99], 0) << "no model: the record is left alone";

    // A range past the end of M: the step fails and the log tells why.
    Put16LE(dev.retentive + 1, 30);
    wxString log;
    image = {1};
    // Four bytes from M byte 30 would end at 34, but M has 32.
    EXPECT_EQ(ParamHead_Build(rec, 5, false, image, headSize, &log), 99999);
    EXPECT_TRUE(image.empty());
    EXPECT_NE(log.Find("rage0, error"), wxNOT_FOUND);
    EXPECT_TRUE(std::all_of(dev.retentive + 30, dev.retentive + 100, [](uint8_t b) { return b == 0xEE; }));

    // A program-head size from the package beyond one block.
    Put16LE(dev.retentive + 1, 2);
    log.clear();
    // The range is valid again, so this failure can only come from the head size of model 8.
    EXPECT_EQ(ParamHead_Build(rec, 8, true, image, headSize, &log), 99999);
    EXPECT_TRUE(image.empty());
    EXPECT_NE(log.Find("ParamLen 70000"), wxNOT_FOUND);

    // Neither id is in the model table; the answer is then the size without padding.
    EXPECT_EQ(compile_GetInfoBytes(10000), 174);
    EXPECT_EQ(compile_GetInfoBytes(-1), 174);
}

TEST_F(ParamHeadTest, RecordToDeviceAndBack)
{
    uint8_t rec[ParamHead_RecordBytes];
    // Each byte equals its own offset, so a block copied from the wrong place cannot match.
    std::iota(rec, rec + sizeof rec, 0);
    CDevParamBlocks fresh;
    // From here the copy functions work on this zeroed set instead of the fixture's.
    InstallDevParamImage(&fresh);
    ParamHead_CopyToDevice(rec);
    EXPECT_TRUE(std::equal(rec + 50, rec + 58, fresh.inFilter));
    EXPECT_TRUE(std::equal(rec + 58, rec + 75, fresh.outFreeze));
    // The record has room for 17 of these bytes; the next one must not be touched.
    EXPECT_EQ(fresh.outFreeze[17], 0);
    EXPECT_TRUE(std::equal(rec + 75, rec + 85, fresh.pwd));
    EXPECT_TRUE(std::equal(rec + 20, rec + 50, fresh.retentive));
    EXPECT_TRUE(std::equal(rec + 100, rec + 170, fresh.retentive + 30));
    EXPECT_TRUE(std::all_of(fresh.mcu, fresh.mcu + 6, [](uint8_t b) { return b == 0; })) << "MCU is not written back";

    uint8_t back[ParamHead_RecordBytes] = {};
    ParamHead_FillFromDevice(back);
    // The first and last byte of each block that makes the round trip.
    for (size_t i : {20u, 49u, 50u, 57u, 58u, 74u, 75u, 84u, 100u, 169u})
        EXPECT_EQ(back[i], rec[i]) << i;
    // The record sent to the device had 99 here, so this byte does not come back from the device.
    EXPECT_EQ(back[99], 5);
    EXPECT_EQ(back[85], 0) << "the device's MCU block";
}
