// The shared text field parsers.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "config/doc/model/TextFields.h"

namespace {

// The parsers are checked through tables of texts and expected results, and where a call may
// refuse its input the output is filled beforehand to show that it stays untouched. Here the array
// starts with a stale entry, so a splitter that only appends would fail each case.
std::vector<std::string> Split(const wxString& text, const wxString& seps)
{
    wxArrayString out;
    out.push_back("stale");
    StrSplitTrim(out, text, seps);
    std::vector<std::string> v;
    for (const wxString& s : out)
        v.push_back(s.ToStdString());
    return v;
}

} // namespace

TEST(TextFields, Splits)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* seps;
        V pieces;
    };
    // Empty pieces at the front and in the middle are kept and those at the end dropped: a||b
    // gives three pieces, a|| only one. Bars alone still give one empty piece. When the separators
    // are blanks, a run of them counts as one and gives no empty pieces.
    const Case cases[] = {
        {"a|b", "|", {"a", "b"}},          {"a||b", "|", {"a", "", "b"}},   {"|a", "|", {"", "a"}},
        {"a||", "|", {"a"}},               {"a | b", "|", {"a", "b"}},      {"", "|", {}},
        {"|||", "|", {""}},                {",a,,b,", ",", {"", "a", "", "b"}}, {"x@ y @z", "@", {"x", "y", "z"}},
        {"  a   b ", " \t", {"a", "b"}},   {" ", " ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.seps), c.pieces) << '"' << c.text << '"';
    // The array is reused on purpose: if StrSplitAt appended, out[1] would still be 2 from the
    // call before.
    wxArrayString out;
    StrSplitBar(out, "1 | 2");
    EXPECT_EQ(out.size(), 2u);
    StrSplitAt(out, "p@q");
    EXPECT_EQ(out[1], "q");
    StrSplitComma(out, "m,n");
    EXPECT_EQ(out[0], "m");
}

TEST(TextFields, Ipv4)
{
    struct Case {
        const char* text;
        bool ok;
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {"192.168.1.10", true, {192, 168, 1, 10}}, {"192 . 168 . 1 . 10", true, {192, 168, 1, 10}},
        {"  192.168.1.10\t", true, {192, 168, 1, 10}}, {"01.02.03.04", true, {1, 2, 3, 4}},
        {"0.0.0.0", true, {0, 0, 0, 0}},            {"192.168.1.1 0", false, {}},
        {"256.1.1.1", false, {}},                   {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},                   {"1.2.3.", false, {}},
        {"1.2.3.4x", false, {}},                    {"1.2.\t3.4", false, {}},
        {"-1.2.3.4", false, {}},                    {"", false, {}},
    };
    for (const Case& c : cases) {
        // 9 is a marker: a refused text must leave the first byte as it was.
        uint8_t a[4] = {9, 9, 9, 9};
        EXPECT_EQ(StrToIpv4(c.text, a), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::vector<uint8_t>(a, a + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4)) << c.text;
        } else {
            EXPECT_EQ(a[0], 9) << c.text;
        }
    }
    // Texts beyond 99 characters are refused.
    uint8_t b[4];
    // 92 zeros and the seven characters of the address make 99, the longest text accepted; one
    // more zero makes 100.
    EXPECT_TRUE(StrToIpv4(wxString('0', 92) + "1.2.3.4", b));
    EXPECT_FALSE(StrToIpv4(wxString('0', 93) + "1.2.3.4", b));
    const uint8_t a[4] = {10, 0, 0, 1};
    EXPECT_EQ(Ipv4ToStr(a), "10.0.0.1");
}

TEST(TextFields, Ports)
{
    struct Case {
        const char* text;
        bool ok;
        int port;
        // The text after the call. It is trimmed in place even when the port is refused, as with
        // the one that becomes 1 2.
        const char* after;
    };
    // Valid ports run from 1 to 65534, so 0 and 65535 are both refused. A plus sign is accepted,
    // but not on its own.
    const Case cases[] = {{"502", true, 502, "502"}, {"+502", true, 502, "+502"}, {" 80 ", true, 80, "80"},
                          {"1", true, 1, "1"},       {"65534", true, 65534, "65534"}, {"0", false, 0, "0"},
                          {"65535", false, 0, "65535"}, {"-1", false, 0, "-1"}, {"12a", false, 0, "12a"},
                          {"", false, 0, ""},        {"+", false, 0, "+"},   {" 1 2", false, 0, "1 2"}};
    for (const Case& c : cases) {
        wxString text = c.text;
        uint16_t port = 7;
        EXPECT_EQ(StrToPort(text, port), c.ok) << c.text;
        // A refused text leaves the 7 set before the call.
        EXPECT_EQ(port, c.ok ? c.port : 7) << c.text;
        EXPECT_EQ(text, c.after);
    }
}

TEST(TextFields, EmailAndHostNames)
{
    struct Case {
        bool host;
        wxString text;
        bool ok;
        // Null means that the content of the field is not compared.
        const char* stored;
    };
    const Case cases[] = {
        {false, "a@b.c", true, "a@b.c"},      {false, " a@b.c. ", true, "a@b.c."}, {false, "a@bc", false, nullptr},
        {false, "a@.b.c", false, nullptr},    {false, "a@b..c", false, nullptr},   {false, "@b.c", false, nullptr},
        {false, "a@b@c.d", false, nullptr},   {false, "a b@c.d", false, nullptr},  {false, wxString::FromUTF8("甲@b.c"), false, nullptr},
        {false, "", false, nullptr},          {false, "a@" + wxString('d', 50) + ".c", false, nullptr},
        {false, "a@" + wxString('d', 49) + ".c", true, nullptr},
        {true, "plc.example.net", true, "plc.example.net"}, {true, "host.", true, "host."}, {true, "1a.2", true, "1a.2"},
        {true, "123", false, nullptr},        {true, "1.2.3.4", false, nullptr},   {true, "1.2.", false, nullptr},
        {true, ".a", false, nullptr},         {true, "a..b", false, nullptr},      {true, "a b", false, nullptr},
        {true, "", false, nullptr},           {true, wxString('1', 100) + "a", false, nullptr},
    };
    for (const Case& c : cases) {
        char field[64];
        std::memset(field, 'x', sizeof field);
        const bool ok = c.host ? StrCheckHostName(c.text, field, sizeof field) : StrCheckEmail(c.text, field, sizeof field);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.stored) {
            EXPECT_STREQ(field, c.stored);
        }
        if (!ok) {
            EXPECT_EQ(field[0], 'x') << c.text;
        }
    }
    // A text that does not fit the field is refused and the field stays.
    char small[6];
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(StrCheckEmail("ab@c.d", small, sizeof small));
    EXPECT_FALSE(StrCheckHostName("abcdef", small, sizeof small));
    EXPECT_TRUE(StrCheckHostName("abcde", small, sizeof small));
    EXPECT_STREQ(small, "abcde");
}

TEST(TextFields, CharArrays)
{
    char f[6];
    std::memset(f, 'x', sizeof f);
    ASSERT_TRUE(StrToCharArray(f, "ab", 4));
    // The length is given explicitly because the text contains zeros. Only the four bytes named in
    // the call are written, padded with zeros; the fifth keeps its x.
    EXPECT_EQ(std::string(f, 5), std::string("ab\0\0x", 5));
    ASSERT_TRUE(StrToCharArray(f, "abcdef", 4));
    // A text that fills the field is cut to four bytes and gets no closing zero, so readers must
    // go by the field size.
    EXPECT_EQ(std::string(f, 5), "abcdx");
    // The two characters take two bytes each in the stored encoding, not the three each of UTF-8,
    // so they fill the four bytes exactly.
    ASSERT_TRUE(StrToCharArray(f, wxString::FromUTF8("控制"), 4));
    EXPECT_EQ(std::string(f, 4), "\xBF\xD8\xD6\xC6");
}
