// PXM4100 command records, the command table and its texts.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "config/channels/PxmCmd.h"

// The kind is byte 0, the table row byte 1 and the period a little-endian word at 6, so 20 becomes
// 14 00. The 0x55 fill proves that the encoder zeroes the four bytes between, while the decoder
// must give the same command whatever they hold.
TEST(PxmCmd, RecordBytes)
{
    _PxmCmdStd c{PxmKind::Poll, 13, 20};
    uint8_t out[8];
    std::memset(out, 0x55, sizeof out);
    PxmCmd_Encode(c, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0x00, 0x0D, 0, 0, 0, 0, 0x14, 0x00}));
    out[3] = 9; // reserved bytes are not read
    EXPECT_EQ(PxmCmd_Decode(out), c);
}

// Counts the rows on offer, not the rows in the table. The poll table has 16 rows, of which 10 to
// 12 are held back, leaving 13. A stored row number is an index into the full table, so a withheld
// row must keep its place or the later ones would shift.
TEST(PxmCmd, TableOffersThirteenOfEach)
{
    int poll = 0, write = 0;
    for (int i = 0; i < PxmCmd_PollRows; ++i)
        poll += PxmCmd_PollRow(i)->offered;
    for (int i = 0; i < PxmCmd_WriteRows; ++i)
        write += PxmCmd_WriteRow(i)->offered;
    EXPECT_EQ(poll, 13);
    EXPECT_EQ(write, 13);
    for (int i : {10, 11, 12})
        EXPECT_FALSE(PxmCmd_PollRow(i)->offered);
    EXPECT_EQ(PxmCmd_PollRow(0)->defaultPeriod, 2000);
    EXPECT_EQ(PxmCmd_PollRow(15)->defaultPeriod, 20);
    EXPECT_STREQ(PxmCmd_PollRow(15)->command, "WH");
    // The row functions answer an index outside the table with a null pointer, so callers with a
    // stored row number have to test it before use.
    EXPECT_EQ(PxmCmd_PollRow(16), nullptr);
    EXPECT_EQ(PxmCmd_WriteRow(13), nullptr);
    EXPECT_EQ(PxmCmd_WriteRow(-1), nullptr);
}

TEST(PxmCmd, Descriptions)
{
    // The register shown is the base plus the row, 100 + 3 = 103. With base 65534 and row 15 the
    // sum 65549 wraps to 13.
    EXPECT_EQ(PxmCmd_Describe({PxmKind::Poll, 3, 2000}, 100),
              "Instruction:GE\r\nGET ENERGY SETPOINT\r\ndata map to HoldReg Adress:4x00103\r\npoll scan time:2000ms");
    EXPECT_EQ(PxmCmd_Describe({PxmKind::Write, 10, 0}, 100), "ZL\r\nZERO LVDT\r\n");
    // The register is a 16-bit number.
    EXPECT_NE(PxmCmd_Describe({PxmKind::Poll, 15, 20}, 65534).Find("4x00013"), wxNOT_FOUND);
    // Rows outside the table (stored bytes) describe as "--".
    EXPECT_EQ(PxmCmd_Describe({PxmKind::Write, 200, 0}, 0), "--\r\n--\r\n");
    EXPECT_NE(PxmCmd_Describe({PxmKind::Poll, 99, 5}, 0).Find("Instruction:--"), wxNOT_FOUND);
}

TEST(PxmCmd, HoldRegisterBaseText)
{
    struct Case {
        const char* text;
        bool accepted;
        uint16_t value;
    };
    const Case cases[] = {
        {"65534", true, 65534}, {" 007 ", true, 7}, {" +12 ", true, 12}, {"0", true, 0},
        {"000000000042", true, 42}, {"-0", true, 0},
        {"65535", false, 0}, {"-1", false, 0}, {"12a", false, 0}, {"0x10", false, 0},
        {"", false, 0}, {"  ", false, 0}, {"+", false, 0}, {"1 2", false, 0}, {"9999999999", false, 0},
    };
    for (const Case& c : cases) {
        // 777 marks the output as untouched: a refused text must leave the caller's value alone.
        // Blanks around the number and leading zeros are accepted, and the largest value is 65534.
        uint16_t v = 777;
        EXPECT_EQ(ParseU16Text(c.text, v), c.accepted) << c.text;
        EXPECT_EQ(v, c.accepted ? c.value : 777) << c.text;
    }
}
