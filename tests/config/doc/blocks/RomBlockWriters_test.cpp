// Block image writers: device forms one behind the other, with CRCs checked
// by an independent implementation.
#include "config/doc/blocks/McmdArea.h"
#include "tests/config/doc/CrcReference.h"
#include "tests/config/doc/DevParamFixture.h"

using crcref::ExpectCrcs;

// Checks the writers that turn parameter blocks of the live image into ROM image bytes. Each test
// fills the blocks with a pattern, writes them to a buffer and compares the returned byte count
// and the contents. Form 0 is the plain block data; form 1 puts a two-byte CRC behind each piece,
// which ExpectCrcs recomputes from the given piece lengths. A block with nothing to write returns
// 0.
TEST_F(DevParamTest, PasswordWrittenTwiceWithCrcs)
{
    Pattern(At(DevBlk::McuPwd), 10, 0x31);
    std::vector<uint8_t> out(64, 0xEE);
    EXPECT_EQ(RomBlk_PutPwd(DevBlk::McuPwd, out.data(), 0), 10u);
    EXPECT_EQ(Bytes(out.data(), 10), Bytes(At(DevBlk::McuPwd), 10));
    EXPECT_EQ(out[10], 0xEE);
    // In form 1 the password goes out twice, each copy with its own CRC: 2 * (10 + 2) = 24.
    EXPECT_EQ(RomBlk_PutPwd(DevBlk::McuPwd, out.data(), 1), 24u);
    EXPECT_EQ(Bytes(out.data(), 12), Bytes(out.data() + 12, 12));
    ExpectCrcs(out.data(), {10, 10});
}

TEST_F(DevParamTest, BlocksOneBehindTheOther)
{
    for (int i = 0; i < 4; ++i)
        Pattern(At(DevBlk::ComUart, i), 6, static_cast<uint8_t>(0x10 * i + 1));
    std::vector<uint8_t> out(64, 0xEE);
    EXPECT_EQ(RomBlk_PutN(DevBlk::ComUart, out.data(), 0, 4), 24u);
    EXPECT_EQ(Bytes(out.data(), 24), Bytes(At(DevBlk::ComUart), 24));
    // Each 6-byte block gets its own CRC, so the blocks stand 8 bytes apart and take 4 * 8 = 32.
    EXPECT_EQ(RomBlk_PutN(DevBlk::ComUart, out.data(), 1, 4), 32u);
    ExpectCrcs(out.data(), {6, 6, 6, 6});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Bytes(out.data() + 8 * i, 6), Bytes(At(DevBlk::ComUart, i), 6));

    // Blocks with a device form of their own, and blocks that write nothing.
    cfgMachine().email.toCount = 2;
    EXPECT_EQ(RomBlk_Put(DevBlk::EmailTo, std::vector<uint8_t>(256).data(), 1), 84u);
    EXPECT_EQ(RomBlk_Put(DevBlk::PdName, out.data(), 1), 0u);
    EXPECT_EQ(RomBlk_Put(0x20000, out.data(), 1), 0u);
    // Starting at instance 6, two of the four blocks asked for exist, which gives 2 * 6 = 12
    // bytes.
    EXPECT_EQ(RomBlk_PutN(DevBlk::ComUart | 6, out.data(), 0, 4), 12u); // two beyond the room
}

TEST_F(DevParamTest, CommandAreaPagesWithOneCrc)
{
    cfgMachine().comm.cmdGroup = 9;
    cfgMachine().comm.cmd_romSize = 1000;
    uint8_t* area = Live() + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset;
    for (size_t i = 0; i < Mcmd_AreaBytes; ++i)
        area[i] = static_cast<uint8_t>(i * 3);
    std::vector<uint8_t> out(2000, 0xEE);
    // 9 * 4 head bytes and 1000 data bytes; the 28 bytes of the unused heads are skipped.
    EXPECT_EQ(RomBlk_PutMcmd(DevBlk::ComMbmCmd, out.data(), 0), 1036u);
    EXPECT_EQ(Bytes(out.data(), 36), Bytes(area, 36));
    EXPECT_EQ(Bytes(out.data() + 36, 1000), Bytes(area + 64, 1000));
    // One CRC spans heads and data together, so just 2 bytes are added.
    EXPECT_EQ(RomBlk_PutMcmd(DevBlk::ComMbmCmd, out.data(), 1), 1038u);
    ExpectCrcs(out.data(), {1036});

    cfgMachine().comm.cmdGroup = 0;
    cfgMachine().comm.cmd_romSize = 0;
    // With neither heads nor data, no lone CRC is written either.
    EXPECT_EQ(RomBlk_PutMcmd(DevBlk::ComMbmCmd, out.data(), 1), 0u);
}

TEST_F(DevParamTest, DataLogsTakeTheModelsObjectRoom)
{
    cfgMachine().dlogfs.dlog[0].maxObjects = 16;
    cfgMachine().dlogfs.dlog[1].maxObjects = 8;
    cfgMachine().dlogfs.dlog[2].maxObjects = 1;
    cfgMachine().dlogfs.dlog[3].maxObjects = 99; // bounded by the record's room
    for (int i = 0; i < 4; ++i) {
        Pattern(At(DevBlk::DlogFs, i), 104, static_cast<uint8_t>(i * 40));
        At(DevBlk::DlogFs, i)[6] = static_cast<uint8_t>(i); // item counts do not matter
    }
    std::vector<uint8_t> out(600, 0xEE);
    // A record takes 8 + 6 * maxObjects bytes: 8 objects give 56, 1 gives 14, and 99 is cut to 16,
    // which gives 104.
    EXPECT_EQ(RomBlk_PutDlog(DevBlk::DlogFs | 1, out.data(), 0), 56u);
    EXPECT_EQ(Bytes(out.data(), 56), Bytes(At(DevBlk::DlogFs, 1), 56));
    EXPECT_EQ(RomBlk_PutDlog(DevBlk::DlogFs | 2, out.data(), 1), 16u);
    ExpectCrcs(out.data(), {14});

    // The records have different lengths, so each starts where the one before it ended, CRC
    // included.
    EXPECT_EQ(RomBlk_PutDlogN(DevBlk::DlogFs, out.data(), 1, 4), 106u + 58 + 16 + 106);
    ExpectCrcs(out.data(), {104, 56, 14, 104});
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t n = std::vector<size_t>{104, 56, 14, 104}[i];
        EXPECT_EQ(Bytes(out.data() + at, n), Bytes(At(DevBlk::DlogFs, i), n)) << i;
        at += n + 2;
    }
}
