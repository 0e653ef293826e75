// The JSON parse test bench's texts: stripping, one test run through the
// device codec over a configuration's tags, and the list's files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/TagArea.h"
#include "config/mqtt/JsonParseTest.h"
#include "config/tag/TagNameCheck.h"
#include "config/tagjson/TagJson.h"
#include "support/firmware/JsonText.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

wxArrayString Strings(std::initializer_list<wxString> items)
{
    wxArrayString out;
    for (const wxString& s : items)
        out.Add(s);
    return out;
}

const wxString kSeparator = "\n" + wxString('-', 34) + "\n";

class JsonBenchTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        TagName_Reset();
        TagJsonStore().Reset();
    }
    void TearDown() override
    {
        ConfigDoc_Release();
        TagName_Reset();
        TagJsonStore().Reset();
        ModelTest::TearDown();
    }
    void Configuration(const char* tags, bool tagArea = true)
    {
        WriteModel("S", "T", std::string("[NAME]\nDevice=D\n") + (tagArea ? "[taghash]\nsize=8192\n" : ""));
        cfgMachine_LoadAll();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        if (tags)
            ASSERT_TRUE(DevPm_TagHash_make(nullptr, tags, nullptr));
    }
    // The codec's own parse report of a text.
    static wxString ParseReply(const wxString& text)
    {
        std::vector<char> frame(16384, 0);
        char* payload = TagJson_SetLen(frame.data(), frame.size());
        const std::string utf8 = text.utf8_string();
        std::memcpy(payload, utf8.c_str(), utf8.size() + 1);
        TagJson_ParseTest(payload, utf8.size());
        return wxString::FromUTF8(payload);
    }
};

} // namespace

TEST(JsonBenchText, Stripping)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"{ \"a\" : 1 } // note", "{\"a\":1}"},
        {"   // only a comment", ""},
        {"{ \"s\" : \"a b // c\" /* block */ }", "{\"s\":\"a b // c\"}"},
        {"{\r\n\t\"\xE6\xB8\xA9\" : 2\r\n}", "{\"\xE6\xB8\xA9\":2}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonTest_StripText(wxString::FromUTF8(c.in)).utf8_string(), c.out) << c.in;
}

TEST_F(JsonBenchTest, RunsOverTheConfigurationsTags)
{
    Configuration("t,vw0,\r\n");
    // A numeric tag: the entry, the parse report, the command run and the tag's new value.
    EXPECT_EQ(JsonTest_Run("{\"t\":5}", false), "{\"t\":5}" + kSeparator + "ParseDo_Test:\n" +
                                                    ParseReply("{\"t\":5}") + kSeparator +
                                                    "ParseDo:\n{\"eMsg\":\"ok\"}" + kSeparator + "{\"t\":5}");
    EXPECT_TRUE(ParseReply("{\"t\":5}").StartsWith("{\"eMsg\":\"JSON parse ok. rc = 3\"}"));
    // A name the configuration does not have.
    const wxString other = JsonTest_Run("{\"u\":5}", false);
    EXPECT_TRUE(other.Contains("ParseDo:\n{\"eMsg\":\"eTag:")) << other;
    EXPECT_TRUE(other.EndsWith(kSeparator + "{\"u\":null}")) << other;
    // No quoted name at all.
    EXPECT_TRUE(JsonTest_Run("[1,2]", false).EndsWith(kSeparator + "{\"\":null}"));
    // Formatted: the indented layout is shown and tested; no JSON tests as empty text.
    wxString indented;
    ASSERT_TRUE(JsonText_Reformat("{\"t\":7}", indented, 1));
    const wxString formatted = JsonTest_Run("{\"t\":7}", true);
    EXPECT_TRUE(formatted.StartsWith(indented + kSeparator + "ParseDo_Test:\n" + ParseReply(indented))) << formatted;
    EXPECT_TRUE(formatted.EndsWith("{\"t\":7}"));
    const wxString invalid = JsonTest_Run("{\"t\":", true);
    EXPECT_TRUE(invalid.StartsWith(kSeparator + "ParseDo_Test:\n{\"eMsg\":\"JSON object expected.\"}")) << invalid;
    // A text the codec's frame cannot hold is shown and not tested.
    const wxString big = "{\"t\":\"" + wxString('x', 16380 - 8) + "\"}";
    ASSERT_EQ(big.utf8_string().size(), 16380u);
    EXPECT_EQ(JsonTest_Run(big, false), big + kSeparator);
}

TEST_F(JsonBenchTest, WithoutATagHashNoTagLine)
{
    Configuration(nullptr, false);
    ASSERT_EQ(DevPm_TagHash_get(nullptr), nullptr);
    const wxString out = JsonTest_Run("{\"t\":5}", false);
    EXPECT_TRUE(out.StartsWith("{\"t\":5}" + kSeparator + "ParseDo_Test:\n")) << out;
    EXPECT_TRUE(out.EndsWith(kSeparator)) << out;
    // The command run's reply is the last thing: no tag line after it.
    const wxString tail = out.Mid(out.rfind("ParseDo:\n") + 9);
    EXPECT_EQ(static_cast<size_t>(tail.Find(kSeparator)), tail.length() - kSeparator.length()) << out;
}

TEST(JsonBenchText, FilesOfTheList)
{
    testutil::TempDir dir;
    // Lines as they stand, any line end; an empty file has none.
    ASSERT_TRUE(testutil::WriteFile(dir.file("a.txt"), "{ \"a\" : 1 }\r\n\r\n{\"b\":2}\r{\"c\":3}\n"));
    wxArrayString lines;
    ASSERT_TRUE(JsonTest_ReadLines(wxString::FromUTF8(dir.file("a.txt")), lines));
    EXPECT_EQ(lines, Strings({"{ \"a\" : 1 }", "", "{\"b\":2}", "{\"c\":3}"}));
    ASSERT_TRUE(testutil::WriteFile(dir.file("empty.txt"), ""));
    ASSERT_TRUE(JsonTest_ReadLines(wxString::FromUTF8(dir.file("empty.txt")), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(JsonTest_ReadLines(wxString::FromUTF8(dir.file("missing.txt")), lines));
    // UTF-16 with its mark and CP936 give the same texts as UTF-8.
    const std::string utf8 = "{\"\xE6\xB8\xA9\xE5\xBA\xA6\":1}\n{\"b\":2}\n";
    ASSERT_TRUE(testutil::WriteFile(dir.file("u8.txt"), utf8));
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t UTF-16 " + dir.file("u8.txt") + " > " + dir.file("u16.txt")), 0);
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936 " + dir.file("u8.txt") + " > " + dir.file("gbk.txt")), 0);
    wxArrayString want, got;
    ASSERT_TRUE(JsonTest_ReadLines(wxString::FromUTF8(dir.file("u8.txt")), want));
    ASSERT_EQ(want.size(), 2u);
    EXPECT_EQ(want[0].utf8_string(), "{\"\xE6\xB8\xA9\xE5\xBA\xA6\":1}");
    for (const char* name : {"u16.txt", "gbk.txt"}) {
        ASSERT_TRUE(JsonTest_ReadLines(wxString::FromUTF8(dir.file(name)), got)) << name;
        EXPECT_EQ(got, want) << name;
    }
    // Written stripped, LF each, UTF-8 without a mark.
    ASSERT_TRUE(JsonTest_WriteTexts(wxString::FromUTF8(dir.file("out.txt")),
                                    Strings({"{ \"a\" : 1 } // x", wxString::FromUTF8("{\"\xE6\xB8\xA9\" : 2}")})));
    std::string out;
    EXPECT_EQ(testutil::Run(testutil::Python() + " -c \"import sys; b=open(sys.argv[1],'rb').read(); "
                                                 "assert not b.startswith(b'\\xef\\xbb\\xbf'); print(repr(b.decode('utf-8')))\" " +
                                dir.file("out.txt"),
                            &out),
              0)
        << out;
    EXPECT_EQ(out, "'{\"a\":1}\\n{\"温\":2}\\n'\n");
    EXPECT_FALSE(JsonTest_WriteTexts(wxString::FromUTF8(dir.file("no/such/dir/x.txt")), want));
}
