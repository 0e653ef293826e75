// The value dialog's rules headless: conversion and range per data type and
// radix, and the blink of the hint line.
#include <gtest/gtest.h>

#include <cstdio>

#include "editor/monitor/WriteValue.h"
#include "ladder/model/operands/OperandKinds.h"
#include "tests/common/TestUtil.h"

namespace {

// Table rows and single calls drive the WriteValue functions and compare the results with fixed
// numbers; for floats the reference comes from a Python process instead. The parser returns
// whether the text is accepted and hands the value back through a 32-bit word, in which negative
// values of the narrow signed types are sign-extended. The blink is a small state machine that its
// test steps by calling OnTimer directly, so no clock is involved.
constexpr int HEX = WriteValueRadix::Hex, DEC = WriteValueRadix::Dec, OCT = WriteValueRadix::Oct,
              BIN = WriteValueRadix::Bin;

// A refused row carries 0 in word as filler, because the loop compares the word only for accepted
// text. The type is a plain int so that rows can hold numbers that are no type, such as 8 and -1.
struct Case {
    int type;
    int radix;
    const char* text;
    bool accepted;
    uint32_t word;
};

} // namespace

TEST(WriteValue, ParseValueCases)
{
    // Declared here, so a helper of that name from a test header cannot hide them.
    using DataType::Bit, DataType::U8, DataType::I8, DataType::U16, DataType::I16, DataType::U32, DataType::I32,
        DataType::Real;
    // Narrow signed types take decimal text from the signed minimum to the unsigned maximum: for
    // I8, 200 is the byte C8 and sign-extends to FFFFFFC8. The 32-bit types differ: I32 refuses
    // 2147483648, while U32 takes -1 as FFFFFFFF although U8 and U16 refuse it. HEX for I8 is not
    // a plain cut to the low byte either, since 180 is accepted and 100 refused.
    const Case cases[] = {
        // BOOL: 0 and 1 in every radix, 2 refused.
        {Bit, HEX, "0", true, 0}, {Bit, HEX, "1", true, 1}, {Bit, DEC, "1", true, 1}, {Bit, OCT, "1", true, 1},
        {Bit, BIN, "0", true, 0}, {Bit, BIN, "1", true, 1}, {Bit, DEC, "2", false, 0}, {Bit, HEX, "2", false, 0},
        {Bit, OCT, "2", false, 0}, {Bit, BIN, "2", false, 0}, {Bit, DEC, "-1", false, 0},
        // 8UCHAR.
        {U8, HEX, "FF", true, 255}, {U8, HEX, "ff", true, 255}, {U8, HEX, "100", false, 0},
        {U8, DEC, "255", true, 255}, {U8, DEC, "256", false, 0}, {U8, DEC, "-1", false, 0},
        {U8, BIN, "101", true, 5}, {U8, BIN, "102", false, 0}, {U8, OCT, "377", true, 255}, {U8, OCT, "8", false, 0},
        // 8CHAR.
        {I8, DEC, "-128", true, 0xFFFFFF80}, {I8, HEX, "80", true, 0xFFFFFF80}, {I8, HEX, "7F", true, 127},
        {I8, HEX, "100", false, 0}, {I8, DEC, "127", true, 127}, {I8, DEC, "-129", false, 0},
        {I8, DEC, "200", true, 0xFFFFFFC8},   // inside the unsigned range: the byte C8, -56
        {I8, DEC, "384", false, 0},           // outside both ranges: refused, not -128
        {I8, BIN, "110000000", false, 0},     // 384 in binary
        {I8, OCT, "600", false, 0},           // 384 in octal
        {I8, HEX, "180", true, 0xFFFFFF80},   // HEX reads the byte 80, -128
        // 16UINT.
        {U16, HEX, "FFFF", true, 0xFFFF}, {U16, DEC, "65536", false, 0}, {U16, DEC, "-1", false, 0},
        // 16INT.
        {I16, HEX, "8000", true, 0xFFFF8000}, {I16, HEX, "7FFF", true, 0x7FFF},
        {I16, DEC, "40000", true, 0xFFFF9C40}, // -25536
        {I16, DEC, "70000", false, 0}, {I16, DEC, "-32769", false, 0}, {I16, DEC, "-32768", true, 0xFFFF8000},
        {I16, DEC, "98304", false, 0},         // outside both ranges: refused, not -32768
        // 32DUINT.
        {U32, DEC, "-1", true, 0xFFFFFFFF}, {U32, DEC, "4294967295", true, 0xFFFFFFFF},
        {U32, DEC, "4294967296", false, 0}, {U32, HEX, "FFFFFFFF", true, 0xFFFFFFFF},
        // 32DINT.
        {I32, HEX, "FFFFFFFF", true, 0xFFFFFFFF}, {I32, DEC, "2147483648", false, 0},
        {I32, DEC, "-2147483648", true, 0x80000000}, {I32, DEC, "2147483647", true, 0x7FFFFFFF},
        {I32, HEX, "100000000", false, 0},
        // 32FLOAT: the radix is not used.
        {Real, HEX, "1.5", true, 0x3FC00000}, {Real, BIN, "1.5", true, 0x3FC00000}, {Real, DEC, "-2", true, 0xC0000000},
        {Real, DEC, "1e39", false, 0}, {Real, DEC, "-1e39", false, 0}, {Real, DEC, "nan", false, 0},
        {Real, DEC, "inf", false, 0}, {Real, DEC, "1.5x", false, 0}, {Real, DEC, "", false, 0},
        // The text as a whole: white space and a sign before, nothing after.
        {U8, DEC, "  12", true, 12}, {U8, DEC, "+12", true, 12}, {U8, DEC, "12 ", false, 0}, {U8, DEC, "", false, 0},
        {U8, DEC, "-", false, 0}, {U8, HEX, "0x10", false, 0},
        // No type: refused.
        {8, DEC, "1", false, 0}, {-1, DEC, "1", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects this value, so a parse that accepts the text without writing the word
        // fails the comparison below.
        uint32_t word = 0xDEADBEEF;
        const bool accepted = WriteValue_ParseValue(wxString::FromUTF8(c.text), c.type, c.radix, word);
        EXPECT_EQ(accepted, c.accepted) << "type " << c.type << " radix " << c.radix << " \"" << c.text << "\"";
        if (c.accepted && accepted) {
            EXPECT_EQ(word, c.word) << "type " << c.type << " radix " << c.radix << " \"" << c.text << "\"";
        }
    }
}

TEST(WriteValue, FloatBitsAgreeWithPython)
{
    // 3.402823e38 lies just below the largest finite float and 1.175495e-38 just above the
    // smallest normal one; -0.1 has no exact binary form, so rounding is compared too.
    for (const char* text : {"1.5", "-0.1", "3.402823e38", "1.175495e-38", "123456.789"}) {
        std::string out;
        ASSERT_EQ(testutil::Run(testutil::Python() + " -c \"import struct,sys;print(struct.pack('<I', "
                                                     "struct.unpack('<I', struct.pack('<f', float(sys.argv[1])))[0]).hex())\" " +
                                    text,
                                &out),
                  0);
        uint32_t word = 0;
        ASSERT_TRUE(WriteValue_ParseValue(text, DataType::Real, DEC, word)) << text;
        // The shifts take the lowest byte first, the order in which Python's '<I' packs, so the
        // host's byte order does not matter: 1.5 is 3FC00000 and prints as 0000c03f.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF,
                      word >> 24);
        EXPECT_EQ(out.substr(0, 8), hex) << text;
    }
}

TEST(WriteValue, RadixOfTheButtons)
{
    // The flags rank Hex, Bin, Dec, Oct and the first one set wins, which the next calls show by
    // clearing them one at a time.
    EXPECT_EQ(WriteValue_Radix(false, false, false, false), DEC) << "none ticked reads decimal";
    EXPECT_EQ(WriteValue_Radix(true, true, true, true), HEX);
    EXPECT_EQ(WriteValue_Radix(false, true, true, true), BIN);
    EXPECT_EQ(WriteValue_Radix(false, false, true, true), DEC);
    EXPECT_EQ(WriteValue_Radix(false, false, false, true), OCT);
    EXPECT_STREQ(WriteValue_TypeLabel(DataType::Bit), "BOOL");
    EXPECT_STREQ(WriteValue_TypeLabel(DataType::Real), "32FLOAT");
    EXPECT_STREQ(WriteValue_TypeLabel(8), "");
}

TEST(WriteValue, BlinkShowsTheErrorInStepsTwoFourSixAndEight)
{
    CWriteValueBlink blink;
    // 9 is the resting value. Nine timer calls lead back to it, and the ninth returns again as
    // false, which tells the caller that the blink is over.
    EXPECT_EQ(blink.Counter(), 9);
    std::string shown;
    for (int step = 1; step <= 9; ++step) {
        const CWriteValueBlink::Step s = blink.OnTimer();
        EXPECT_EQ(s.again, step < 9) << step;
        // The ninth letter comes from the step number, so showError decides the letters of steps 1
        // to 8 only.
        shown += step == 9 ? 'H' : (s.showError ? 'E' : 'h');
    }
    EXPECT_EQ(shown, "hEhEhEhEH") << "h hint while red, E error text, H hint in the default colour";
    EXPECT_EQ(blink.Counter(), 9) << "at rest again";
    EXPECT_EQ(WriteValue_ErrorText(), wxString::FromUTF8("设置有错误\n"));
}
