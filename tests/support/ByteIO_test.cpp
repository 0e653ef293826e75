/*
 * Reads and writes integers in both byte orders and pins down what happens at the end of the data.
 */
#include <gtest/gtest.h>

#include "support/bytes/ByteIO.h"

TEST(ByteIO, EndiannessAndBounds)
{
    const uint8_t raw[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(Get16LE(raw), 0x3412);
    EXPECT_EQ(Get16BE(raw), 0x1234);
    EXPECT_EQ(Get32LE(raw), 0x78563412u);
    EXPECT_EQ(Get32BE(raw), 0x12345678u);

    ByteReader r(raw, sizeof raw);
    EXPECT_EQ(r.u32be(), 0x12345678u);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u16le(), 0);  // one byte left: fails
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0);     // stays failed
    // The failed read leaves nothing to read, although one byte was unread.
    EXPECT_EQ(r.left(), 0u);

    ByteReader s(raw, sizeof raw);
    EXPECT_FALSE(s.seek(6));
    ByteReader t(raw, sizeof raw);
    // Offset 5 is the end of the five bytes: a valid position, but with nothing left to skip.
    EXPECT_TRUE(t.seek(5));
    EXPECT_FALSE(t.skip(1));

    ByteWriter w;
    w.u16be(0x1234);
    w.u16le(0x1234);
    w.u32le(0);
    // Offset 4 follows the two 16-bit values, so the patch replaces the zero placeholder.
    w.patch32le(4, 0xAABBCCDD);
    const std::string& b = w.buffer();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x12);
    EXPECT_EQ(static_cast<uint8_t>(b[2]), 0x34);
    EXPECT_EQ(static_cast<uint8_t>(b[4]), 0xDD);
    EXPECT_EQ(static_cast<uint8_t>(b[7]), 0xAA);
}
