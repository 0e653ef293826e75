// The password, output freeze and retentive range blocks as page values and bytes.
#include <cstring>
#include <gtest/gtest.h>

#include "comm/modbus/ParamPassword.h"
#include "config/controller/ProtectBlocks.h"

// Checks the password, output freeze and retentive range blocks by reading fixed bytes, writing
// values and comparing the results with literal bytes or a second read. Passwords are read both
// from clear text and from the scrambled form the writer produces. The output freeze test follows
// single mask bits to their boxes, and the retentive test also works out how many elements fit
// from a given offset.
TEST(PasswordBlock, LoadForms)
{
    uint8_t plain[PasswordBlockBytes] = {1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0};
    PasswordValues v = PasswordBlock_Read(plain);
    EXPECT_EQ(v.level, 1);
    EXPECT_EQ(v.password, "abcdefgh");

    // With level 0 the password reads as empty, whatever text the block still holds.
    uint8_t off[PasswordBlockBytes] = {0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PasswordBlock_Read(off).password, "");

    uint8_t stored[PasswordBlockBytes];
    ASSERT_TRUE(PasswordBlock_Write(2, "Secret12", stored));
    EXPECT_EQ(stored[0], 2);
    // The last byte is zero in the clear text block above and nonzero in a written one; both forms
    // read back correctly.
    EXPECT_NE(stored[9], 0);
    EXPECT_NE(std::memcmp(stored + 1, "Secret12", 8), 0);  // not kept in clear
    v = PasswordBlock_Read(stored);
    EXPECT_EQ(v.level, 2);
    EXPECT_EQ(v.password, "Secret12");
}

TEST(PasswordBlock, WriteCutsOnACharacterBoundaryAndRefusesUnconvertible)
{
    struct Case {
        const char* utf8;
        bool ok;
        const char* back;
    } cases[] = {
        {"", true, ""},
        {"1234567", true, "1234567"},
        {"密码密码密码密码", true, "密码密码"},       // 16 bytes cut to 8
        {"a密码密码密码密码", true, "a密码密"},      // 7 bytes: no half character
        {"\xF0\x9F\x98\x80", false, ""},
    };
    for (const Case& c : cases) {
        uint8_t block[PasswordBlockBytes];
        // The pattern shows that a refused password leaves the level byte as it was.
        std::memset(block, 0xEE, sizeof block);
        EXPECT_EQ(PasswordBlock_Write(1, wxString::FromUTF8(c.utf8), block), c.ok) << c.utf8;
        if (c.ok)
            EXPECT_EQ(PasswordBlock_Read(block).password, wxString::FromUTF8(c.back)) << c.utf8;
        else
            EXPECT_EQ(block[0], 0xEE);
    }
    // Level 0 stores an area that unscrambles to an empty password.
    uint8_t block[PasswordBlockBytes];
    ASSERT_TRUE(PasswordBlock_Write(0, "", block));
    EXPECT_EQ(block[0], 0);
    // The area is all nine bytes after the level. It is unscrambled in place, so a copy is used,
    // and the comparison gives its length because the result is all zeros.
    uint8_t area[9];
    std::memcpy(area, block + 1, 9);
    SecretProtect_PwdUnscramble(area, 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 9), std::string(9, '\0'));
}

TEST(OutFreeze, BoxOrderAndOff)
{
    uint8_t block[OutFreezeBytes] = {};
    block[0] = 1;
    // Boxes run from the highest bit down: box c is bit 7 - c % 8 of byte 1 + c / 8. So 0x81 ticks
    // boxes 0 and 7, and bit 0 of byte 16 is box 127.
    block[1] = 0x81;
    block[16] = 0x01;
    block[17] = 0x77;
    OutFreezeValues v = OutFreeze_Read(block);
    EXPECT_TRUE(v.enabled);
    for (int c = 0; c < OutFreezeOutputs; ++c)
        EXPECT_EQ(v.boxes[c], c == 0 || c == 7 || c == 127) << c;  // Q0 "7", Q0 "0", Q15 "0"
    uint8_t out[OutFreezeBytes];
    OutFreeze_Write(v, out);
    // The byte after the mask is not carried through the values; the writer stores zero there.
    block[17] = 0;
    EXPECT_EQ(std::memcmp(out, block, sizeof out), 0);

    block[0] = 2;  // anything but 1 is off; the mask still shows
    v = OutFreeze_Read(block);
    EXPECT_FALSE(v.enabled);
    EXPECT_TRUE(v.boxes[0]);
    // Writing while off clears the mask too, so the boxes still shown after reading are not kept.
    OutFreeze_Write(v, out);
    const uint8_t zeros[OutFreezeBytes] = {};
    EXPECT_EQ(std::memcmp(out, zeros, sizeof out), 0);
}

TEST(RetentiveRows, RowsDefaultsAndLimits)
{
    uint8_t block[100] = {};
    RetentiveRows_Write(RetentiveDefaultRows(), block);
    // A row takes five bytes: an area code, then start and count as little-endian 16-bit numbers.
    // The first is area 3, start 20, count 12; the second is area 0, start 156, count 100.
    const uint8_t want[10] = {3, 20, 0, 12, 0, 0, 156, 0, 100, 0};
    EXPECT_EQ(std::memcmp(block, want, sizeof want), 0);
    const RetentiveRows back = RetentiveRows_Read(block);
    EXPECT_EQ(back[1].start, 156);
    EXPECT_EQ(back[5].count, 0);

    // V = 1000, M = 256, C = 64, and V = 1001.
    const AreaLimitRow vw{2, 500, 998}, vd{4, 250, 996}, c{1, 64, 63}, vw1001{2, 500, 999}, none{1, 0, -1};
    struct Case {
        AreaLimitRow limits;
        int offset;
        int quantityMax;
    } cases[] = {
        {vw, 3, 498}, {vw, 0, 500}, {vd, 5, 248}, {c, 63, 1}, {vw1001, 999, 0}, {none, 0, 0}, {vw, 2000, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RetentiveRow_QuantityMax(k.limits, k.offset), k.quantityMax) << k.offset;
    EXPECT_EQ(RetentiveRow_OffsetMax(vw1001), 999);
    // An area with no elements has a last offset of -1, which is raised to 0.
    EXPECT_EQ(RetentiveRow_OffsetMax(none), 0);
}
