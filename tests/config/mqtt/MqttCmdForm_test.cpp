// The publish command edit dialog's rules without windows: the tag text
// against the list's names, the text OK stores, and the JSON preview.
#include <gtest/gtest.h>

#include <vector>

#include "config/mqtt/MqttCmdForm.h"
#include "config/tag/HashImage.h"
#include "config/tagjson/TagJson.h"
#include "support/firmware/JsonText.h"

namespace {

// The names the dialog's list would show, in list order. Checks are passed as a vector with one
// flag for each of these rows.
wxArrayString Rows()
{
    wxArrayString rows;
    for (const char* r : {"A", "B", "C"})
        rows.Add(r);
    return rows;
}

} // namespace

TEST(MqttCmdRules, TextAndChecksAgree)
{
    // Names are matched without regard to case and to the blanks around them, so "a" and "c" check
    // rows A and C. "X" is in no row and is kept as undefined, so that it is not lost when the
    // text is rebuilt.
    const MqttTagChecks c = MqttCmd_ChecksOfText("a, X, c", Rows());
    // The parentheses are needed: without them the preprocessor would split the braced list at its
    // commas into several macro arguments.
    EXPECT_EQ(c.checked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c.undefined, "X");
    EXPECT_EQ(c.message, "Tags Not Define: X");
    // Checked rows come in list order, joined by a bare comma, and the undefined text is appended
    // as it stands. That is why "X, Y" in the next check keeps its blank.
    EXPECT_EQ(MqttCmd_TextOfChecks(Rows(), {true, true, true}, c.undefined), "A,B,C,X");
    EXPECT_EQ(MqttCmd_TextOfChecks(Rows(), {false, false, false}, "X, Y"), "X, Y");
    EXPECT_EQ(MqttCmd_TextOfChecks(Rows(), {false, true, false}, ""), "B");
    const MqttTagChecks none = MqttCmd_ChecksOfText("", Rows());
    EXPECT_EQ(none.checked, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(none.message.empty());
    EXPECT_EQ(MqttCmd_ChecksOfText("Q, b ,R", Rows()).undefined, "Q, R");
}

TEST(MqttCmdRules, TextStoredByOk)
{
    // Blanks and line ends around a name are trimmed, and parts that are then empty vanish. " a ,
    // ,b,, c," has six parts, of which three remain.
    const std::pair<const char*, const char*> cases[] = {
        {" a , ,b,, c,", "a,b,c"}, {"a\r\n,b", "a,b"}, {",,", ""}, {"", ""}, {"T1", "T1"}, {" x\n", "x"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MqttCmd_NormalisedTags(in), out) << in;
}

TEST(MqttCmdRules, JsonPreview)
{
    std::vector<uint8_t> hash;
    // The image defines only A and B, so a name such as Z stands for a tag that the preview cannot
    // find.
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"A", "5v0"}, {"B", "5v2"}}, hash), 0);
    wxString json;
    ASSERT_TRUE(MqttCmd_JsonPreview("", "", hash.data(), false, json));
    EXPECT_EQ(json, "{}");
    ASSERT_TRUE(MqttCmd_JsonPreview("", "N", hash.data(), false, json));
    EXPECT_EQ(json, "{\"N\":{}}");
    ASSERT_TRUE(MqttCmd_JsonPreview("A, Z", "", hash.data(), false, json));
    char member[256];
    // The expected member is taken from the codec with the same image. The check thus ties the
    // preview to the codec without fixing the member's own form, while the unknown Z has to become
    // null.
    const int n = TagJson_ValueTemplate("A", member, sizeof member, hash.data());
    ASSERT_GT(n, 0);
    EXPECT_EQ(json, "{" + wxString::FromUTF8(member, static_cast<size_t>(n)) + ",\"Z\":null}");
    // Without an image no tag can be looked up, and each name still gets its member, with null as
    // the value.
    ASSERT_TRUE(MqttCmd_JsonPreview("A,B", "", nullptr, false, json));
    EXPECT_EQ(json, "{\"A\":null,\"B\":null}");
    // Tag-data mode: the codec's object of the current values.
    char object[1024];
    ASSERT_GT(TagJson_TagsToObject("A,B", hash.data(), object, sizeof object), 0);
    ASSERT_TRUE(MqttCmd_JsonPreview("A,B", "", hash.data(), true, json));
    EXPECT_EQ(json, wxString::FromUTF8(object));
    // A name with a quote is escaped, so the preview parses.
    ASSERT_TRUE(MqttCmd_JsonPreview("A", "say \"hi\"", hash.data(), false, json));
    wxString formatted;
    EXPECT_TRUE(JsonText_Reformat(json, formatted, 0)) << json;
    EXPECT_TRUE(json.StartsWith("{\"say \\\"hi\\\"\":")) << json;
    // Several thousand names pass 32,767 bytes: a message, not a cut text.
    wxString many;
    // Each name has 8 characters, so 4000 of them with 3999 commas come to 35,999. That passes the
    // limit before a quote or a value is added.
    for (int i = 0; i < 4000; ++i)
        many += wxString::Format("%sname%04d", i ? "," : "", i);
    EXPECT_FALSE(MqttCmd_JsonPreview(many, "", hash.data(), false, json));
    EXPECT_TRUE(json.Contains("32,767")) << json;
    // The limit holds for the current values as well as for the templates.
    EXPECT_FALSE(MqttCmd_JsonPreview(many, "", hash.data(), true, json));
}
