/*
 * Converts text to CP936 and back, with iconv as the independent reference, and covers text that
 * has no CP936 form, broken bytes and fixed-size fields that must not end in half a character.
 */
#include <gtest/gtest.h>

#include "support/text/Cp936.h"
#include "tests/common/TestUtil.h"

using testutil::Run;

namespace {

// The text goes in through standard input, so no shell quoting can change it.
std::string IconvToCp936(const std::string& utf8)
{
    std::string out;
    const int rc = Run("iconv -f UTF-8 -t CP936", &out, &utf8);
    EXPECT_EQ(rc, 0) << "iconv failed";
    return out;
}

} // namespace

TEST(Cp936, EncodesAsIconvDoes)
{
    const char* samples[] = {
        "POU符号(SYS1)", "用户定义3(USR3)", "控制器程序", "plain ascii", "混合 text 123",
        "，。！“”", "",
    };
    for (const char* s : samples) {
        const wxString wide = wxString::FromUTF8(s);
        std::string bytes;
        ASSERT_TRUE(Cp936_Encode(wide, bytes)) << s;
        EXPECT_EQ(testutil::Hex(bytes), testutil::Hex(IconvToCp936(s))) << s;
        wxString back;
        ASSERT_TRUE(Cp936_Decode(bytes, back)) << s;
        EXPECT_EQ(back, wide) << s;
    }
}

TEST(Cp936, UnconvertibleTextIsAnError)
{
    // Filled beforehand, so that finding it empty shows the failed call cleared it. The "ab" that
    // could be converted is not kept either.
    std::string bytes = "x";
    // A Hangul syllable and an emoji have no CP936 form.
    EXPECT_FALSE(Cp936_Encode(wxString::FromUTF8("ab\xED\x95\x9C"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(Cp936_Encode(wxString::FromUTF8("\xF0\x9F\x98\x80"), bytes));

    // Left uninitialised on purpose: the zeros below must come from the failed call.
    char field[8];
    EXPECT_FALSE(Cp936_ToField(wxString::FromUTF8("\xF0\x9F\x98\x80"), field, sizeof field));
    for (char c : field)
        EXPECT_EQ(c, 0);
}

TEST(Cp936, InvalidBytesAreAnError)
{
    wxString out = "x";
    // A lead byte without its trail byte.
    EXPECT_FALSE(Cp936_Decode(std::string("ab\x81"), out));
    EXPECT_TRUE(out.empty());
}

TEST(Cp936, FixedFieldsCutOnCharacterBoundaries)
{
    // "控制" is 4 bytes in CP936; a 4-byte field keeps 3 bytes at most, so one character.
    char field[4];
    bool cut = false;
    ASSERT_TRUE(Cp936_ToField(wxString::FromUTF8("控制"), field, sizeof field, &cut));
    EXPECT_TRUE(cut);
    // One character takes two bytes, and the rest of the field is filled with zeros.
    EXPECT_EQ(testutil::Hex(field, 4), testutil::Hex(IconvToCp936("控") + std::string(2, '\0')));

    ASSERT_TRUE(Cp936_ToField(wxString::FromUTF8("a控"), field, sizeof field, &cut));
    // The flag was true from the call before, so a call that cuts nothing has to reset it.
    EXPECT_FALSE(cut);
    wxString back;
    ASSERT_TRUE(Cp936_FromField(field, sizeof field, back));
    EXPECT_EQ(back, wxString::FromUTF8("a控"));

    // The length is the longest whole-character part within the limit. For "a" and a two-byte
    // character with limit 2, the cut would split the character, so 1 is left. Two such characters
    // with limit 3 leave 2.
    struct Case {
        std::string bytes;
        size_t limit;
        size_t expect;
    } cases[] = {
        {"abcdef", 4, 4},
        {"ab", 4, 2},
        {"a\xBF\xD8", 2, 1},
        {"a\xBF\xD8", 3, 3},
        {"\xBF\xD8\xBF\xD8", 3, 2},
        {"\xBF\xD8", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp936_CutLength(c.bytes.data(), c.bytes.size(), c.limit), c.expect)
            << testutil::Hex(c.bytes) << " limit " << c.limit;
}
