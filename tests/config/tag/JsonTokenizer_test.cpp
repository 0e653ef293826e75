// The device's JSON tokenizer: its counts and result codes, and the tokens of
// a small text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/tagjson/JsonTokenizer.h"

namespace {

// Runs one text through a freshly initialised parser and returns the token count or a result code.
// The limit passed in must not exceed the array behind it: 256 for the local one, or the size of
// the caller's own.
int Parse(const std::string& text, unsigned int tokens = 64, JtokToken* out = nullptr)
{
    JtokToken local[256];
    JtokParser p;
    Jtok_Init(&p);
    return Jtok_Parse(&p, text.c_str(), text.size(), out ? out : local, tokens);
}

} // namespace

TEST(JsonTokenizer, ResultsOfShapes)
{
    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"blanks only", " \t\r\n ", 0},
        {"comma before the closing brace", R"({"a":1,"b":2,})", 5},
        {"two members without a comma", R"({"a":1 "b":2})", Jtok_TwoValues},
        {"array of two arrays", R"({"a":[[1,2],[3,4]]})", 9},
        {"blank before the second inner array", R"({"a":[[1,2], [3,4]]})", Jtok_Invalid},
        {"array of strings", R"({"a":["x","y"]})", Jtok_BadElement},
        {"a number and an array", R"({"a":[1,[2]]})", Jtok_MixedArray},
        {"three array levels", R"({"a":[[[1]]]})", Jtok_TooDeep},
        {"object member", R"({"a":{"b":1,"c":[1,2]}})", 9},
        {"object member checked like the top", R"({"a":{"b":["x"]}})", Jtok_BadElement},
        {"top-level array of numbers", "[1,2]", Jtok_NotMember},
        {"lone string", R"("abc")", 1},
        {"ends right after a top-level number", "5", Jtok_Partial},
        {"object inside an object without a name", "{{", Jtok_Invalid},
        {"short unicode escape before the quote", R"({"a":"\u12"})", Jtok_Invalid},
        {"text ends inside a unicode escape", R"({"a":"\u12)", Jtok_Partial},
        {"unknown escape", R"({"a":"\q"})", Jtok_Invalid},
        {"name without a value", R"({"a":})", Jtok_NoValue},
        {"string value with a child", R"({"a":"b":1})", Jtok_StringKids},
        {"number as a name", R"({1:2})", Jtok_Invalid},
        {"unclosed object", R"({"a":1)", Jtok_Partial},
        {"mismatched bracket", R"({"a":1])", Jtok_Invalid},
        {"control byte in a primitive", "{\"a\":1\x01}", Jtok_Invalid},
        {"primitive letters are not examined", R"({"a":tru,"b":-x})", 5},
        {"unknown byte", R"({"a":@})", Jtok_Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.result) << c.what << ": " << c.text;

    // More tokens than the array holds; counting without an array needs none.
    EXPECT_EQ(Parse(R"({"a":1,"b":2})", 4), Jtok_NoMemory);
    JtokParser p;
    Jtok_Init(&p);
    const std::string text = R"({"a":[1,2,3]})";
    // A null array asks for the count alone: the object, the name, the array and three numbers
    // make 6. A caller can size its array this way before the real parse.
    EXPECT_EQ(Jtok_Parse(&p, text.c_str(), text.size(), nullptr, 0), 6);
}

TEST(JsonTokenizer, TokensOfAText)
{
    JtokToken t[16];
    const std::string text = R"({"a":1,"bc":[[1,2],[3]],"d":"x\"y"})";
    // The limit equals the size of t, and the count must match the length of the table below, as
    // the loop compares that many tokens.
    ASSERT_EQ(Parse(text, 16, t), 12);
    struct Want {
        int type, start, end, size;
    };
    // The end position is one past the last character. Strings leave out their quotes while
    // objects and arrays include their brackets. The size counts direct children: three names in
    // the object, one value for a name, two inner arrays in the outer one. The last string runs
    // from 29 to 33, four characters, because the backslash of its escape stays in the token.
    const Want want[] = {
        {JTOK_OBJECT, 0, static_cast<int>(text.size()), 3},
        {JTOK_STRING, 2, 3, 1},     {JTOK_PRIMITIVE, 5, 6, 0}, {JTOK_STRING, 8, 10, 1},
        {JTOK_ARRAY, 12, 23, 2},    {JTOK_ARRAY, 13, 18, 2},   {JTOK_PRIMITIVE, 14, 15, 0},
        {JTOK_PRIMITIVE, 16, 17, 0}, {JTOK_ARRAY, 19, 22, 1},  {JTOK_PRIMITIVE, 20, 21, 0},
        {JTOK_STRING, 25, 26, 1},   {JTOK_STRING, 29, 33, 0},
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(t[i].type, want[i].type) << i;
        EXPECT_EQ(t[i].start, want[i].start) << i;
        EXPECT_EQ(t[i].end, want[i].end) << i;
        EXPECT_EQ(t[i].size, want[i].size) << i;
    }
}

TEST(JsonTokenizer, TextsPastTheTokenPositionsAreRefused)
{
    // A string longer than the 16-bit positions reach.
    std::string text = "{\"a\":\"" + std::string(40000, 'x') + "\"}";
    EXPECT_EQ(Parse(text), Jtok_Invalid);
    // Just inside.
    text = "{\"a\":\"" + std::string(Jtok_MaxText - 8, 'x') + "\"}";
    EXPECT_EQ(Parse(text), 3);
}
