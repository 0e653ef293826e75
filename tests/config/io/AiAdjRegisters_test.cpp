// The calibration dialog's register blocks and value texts.
#include <gtest/gtest.h>

#include "config/io/AiAdjRegisters.h"

TEST(AiAdjRegisters, BlocksAndChannelRegisters)
{
    struct Case {
        AiAdjBlock block;
        uint16_t start, count;
    };
    // Start and count are in 16-bit registers. FloatMv has 32 of them because each of its 16
    // values takes two.
    for (const Case& c : {Case{AiAdjBlock::Raw, 0, 16}, Case{AiAdjBlock::FloatMv, 400, 32},
                          Case{AiAdjBlock::FloatT, 450, 32}, Case{AiAdjBlock::RefMv, 550, 2},
                          Case{AiAdjBlock::PgaOffset, 590, 16}}) {
        EXPECT_EQ(AiAdj_Range(c.block).start, c.start);
        EXPECT_EQ(AiAdj_Range(c.block).count, c.count);
    }
    // The cold-junction value follows its block at two registers per channel: 400 + 2 * 16 = 432
    // and 450 + 2 * 16 = 482. Channel 17 lies two further on.
    EXPECT_EQ(AiAdj_CjcMvRange(16).start, 432);
    EXPECT_EQ(AiAdj_CjcTRange(16).start, 482);
    EXPECT_EQ(AiAdj_CjcMvRange(17).start, 434);
    EXPECT_EQ(AiAdj_CjcTRange(17).start, 484);
    EXPECT_EQ(AiAdj_CjcMvRange(0).count, 2);
}

TEST(AiAdjRegisters, ValueTexts)
{
    std::vector<uint16_t> raw(16, 0);
    // Raw words are shown as signed 16-bit numbers.
    raw[0] = 0xFFFF;
    raw[1] = 0x8000;
    raw[2] = 0x7FFF;
    const wxArrayString r = AiAdj_Texts(AiAdjBlock::Raw, raw);
    ASSERT_EQ(r.size(), 16u);
    EXPECT_EQ(r[0], "-1");
    EXPECT_EQ(r[1], "-32768");
    EXPECT_EQ(r[2], "32767");
    EXPECT_EQ(r[15], "0");

    std::vector<uint16_t> mv(32, 0);
    mv[1] = 0x3F80; // channel 0: low 0x0000, high 0x3F80
    mv[2] = 0x3F80; // channel 1: low 0x3F80, high 0x0000
    const wxArrayString f = AiAdj_Texts(AiAdjBlock::FloatMv, mv);
    ASSERT_EQ(f.size(), 16u);
    EXPECT_EQ(f[0], "1");
    // The low word comes first, so channel 1 holds the bits 0x00003F80, a tiny denormal, and not
    // 1.
    EXPECT_EQ(f[1], "2.27795e-41");

    std::vector<uint16_t> pga(16, 0);
    // Two words make one signed 32-bit offset, low word first, so the last pair gives 0x80000000.
    pga[0] = pga[1] = 0xFFFF;
    pga[2] = 0x0001;
    pga[14] = 0x0000;
    pga[15] = 0x8000;
    const wxArrayString p = AiAdj_Texts(AiAdjBlock::PgaOffset, pga);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0], "-1");
    EXPECT_EQ(p[1], "1");
    EXPECT_EQ(p[7], "-2147483648");
    // The bits 0x40030000 are 2.046875, shown with six significant digits.
    EXPECT_EQ(AiAdj_Texts(AiAdjBlock::RefMv, {0x0000, 0x4003})[0], "2.04688");
}
