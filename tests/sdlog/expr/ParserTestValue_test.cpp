// Values typed into the expression test dialog, read as the value types.
#include <gtest/gtest.h>

#include "sdlog/expr/ParserTestValue.h"

TEST(ParserTestValue, PrefixReadingsSaturatedAndClamped)
{
    // The enumerators run from 0 to 6 and are passed on as type numbers, so their order is part of
    // the test. The last two rows use 7 and -1, outside that range, and expect 0.
    enum { U8, I8, U16, I16, U32, I32, F };
    struct Case {
        // Integer readings stop at the first character that does not fit: "1e3" gives 1 and "3.9"
        // gives 3. The float reading takes the exponent, so "-1.25e2x" gives -125. Values too
        // large for the type end at its limit, as 300 does at 255 for U8.
        const char* text;
        int type;
        double value;
    } cases[] = {
        {"3.9", I32, 3},          {"-3.9", I32, -3},      {"12abc", I32, 12},
        {"1e3", I32, 1},          {"", I32, 0},           {"abc", I32, 0},
        {"  42", I32, 42},        {"+7", I32, 7},         {"99999999999", I32, 2147483647},
        {"-99999999999", I32, -2147483648.0},             {"300", U8, 255},
        {"-5", U8, 0},            {"2.5", I8, 2},         {"-200", I8, -128},
        {"200", I8, 127},         {"70000", U16, 65535},  {"-40000", I16, -32767},
        {"40000", I16, 32767},    {" -5", U32, 0},        {"-0", U32, 0},
        {"4294967295", U32, 4294967295.0},                {"99999999999", U32, 4294967295.0},
        {"123456789", I32, 123456789},                    {"2.5", F, 2.5},
        {"-1.25e2x", F, -125},    {"abc", F, 0},          {"7", 7, 0},
        {"7", -1, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(ParserTest_ConvertValue(c.text, c.type), c.value) << "'" << c.text << "' as " << c.type;
}
