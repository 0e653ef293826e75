// The texts of the hash and JSON test benches: listing rows, path endings,
// one tag's output with the parser's report, the preview view, the test-data fill.
#include <gtest/gtest.h>

#include <cstring>

#include "config/shell/ConfigShell.h"
#include "config/tag/HashImage.h"
#include "config/tagjson/TagJson.h"
#include "config/tagjson/TagJsonPreview.h"
#include "support/firmware/JsonText.h"
#include "tests/common/TestUtil.h"

namespace {

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
        g_TagDataMode = 0;
    }
    void TearDown() override
    {
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
        g_TagDataMode = 0;
    }
    std::vector<uint8_t> Image(const std::vector<HashEntry>& entries)
    {
        std::vector<uint8_t> image;
        EXPECT_EQ(HashImage_Build(HashMagic_Tags, entries, image), 0);
        return image;
    }
};

} // namespace

TEST_F(PreviewTest, ListingRows)
{
    // An empty table: the header with 0 buckets, nothing else.
    std::vector<uint8_t> empty = Image({});
    std::vector<HashListRow> rows = HashList_Rows(empty.data(), false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].description, "all bytes:8, all key_val:0\n");

    std::vector<HashEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back({"T" + std::to_string(i), "5v" + std::to_string(2 * i)});
    std::vector<uint8_t> image = Image(entries);
    rows = HashList_Rows(image.data(), false);
    // Every bucket has its row, every node its row after its bucket.
    int buckets = 0, nodes = 0;
    for (const HashListRow& r : rows) {
        if (r.name.StartsWith("vict "))
            ++buckets;
        if (!r.key.empty()) {
            ++nodes;
            EXPECT_TRUE(r.index.empty());
            EXPECT_NE(HashFile_Find(r.key.c_str(), image.data()), nullptr) << r.key;
            EXPECT_FALSE(r.description.Contains("("));
        }
    }
    EXPECT_EQ(buckets, 6);
    EXPECT_EQ(nodes, 6);
    // A node row: offset, key and address text; in developer mode the value too.
    const std::vector<HashListRow> dev = HashList_Rows(image.data(), true);
    for (const HashListRow& r : dev)
        if (r.key == "T1")
            EXPECT_TRUE(r.description.Matches("????, T1              , vw2             (5v2)")) << r.description;

    // A chain whose link points outside the image ends there.
    std::vector<uint8_t> bad = Image({{"T1", "5v0"}});
    const unsigned first = (bad[8] | bad[9] << 8) * 2u;
    bad[first] = 0xF0;
    bad[first + 1] = 0x7F;
    rows = HashList_Rows(bad.data(), false);
    EXPECT_EQ(rows.size(), 3u);
}

TEST_F(PreviewTest, PathEndings)
{
    struct Case {
        const char* path;
        const char* ending;
        const char* result;
    };
    const Case cases[] = {
        {"/t/a", ".hash", "/t/a.hash"}, {"/t/a.hash", ".hash", "/t/a.hash"}, {"/t/a.txt", ".txt", "/t/a.txt"},
        {"/t/a.c", ".c", "/t/a.c"},     {"/t/a.C", ".c", "/t/a.C.c"},        {"/t/a.hash.c", ".hash", "/t/a.hash.c.hash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashPath_WithEnding(c.path, c.ending), c.result) << c.path;
}

TEST_F(PreviewTest, TagOutputWithTheParsersReport)
{
    std::vector<uint8_t> image = Image({{"s", "Ev0.16"}, {"w", "5v20"}, {"big", "]v0.255.255"}});
    // A string tag outside test-data mode: its template, indented after the dashes.
    const wxString out = TagJsonPreview_TagOutput("s", image.data(), false);
    wxString indented;
    ASSERT_TRUE(JsonText_Reformat("{\"s\": \"15 bytes string\"}", indented, 1));
    EXPECT_EQ(out, "s->vb0[16]s\n----------------------------------\n" + indented +
                       "\npMiniBuf\n{\"s\":\"15 bytes string\"}\n" + "{\"eMsg\":\"JSON parse ok. rc = 3\"}\n\n")
        << out;
    // Values from the value memory.
    const uint16_t v = 4321;
    std::memcpy(TagJsonStore().memory + 20, &v, 2);
    EXPECT_TRUE(TagJsonPreview_TagOutput("w", image.data(), true).Contains("{\"w\":4321}"));
    // A missing tag: empty address, the null member.
    EXPECT_TRUE(TagJsonPreview_TagOutput("none", image.data(), false).StartsWith("none->\n"));
    EXPECT_TRUE(TagJsonPreview_TagOutput("none", image.data(), false).Contains("{\"none\":null}"));
    // A member larger than the 1,024-byte preview: a line, no overrun.
    bool tooLarge = false;
    EXPECT_TRUE(TagJsonPreview_Object("big", image.data(), false, &tooLarge).empty());
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(TagJsonPreview_TagOutput("big", image.data(), false).Contains("too large for the preview"));
}

TEST_F(PreviewTest, PreviewView)
{
    wxString indented;
    ASSERT_TRUE(JsonText_Reformat("{\"a\":1,\"b\":[1,2]}", indented, 1));
    const wxString view = TagJsonPreview_View("a,b", indented);
    EXPECT_EQ(view, "Tags: a,b\n----------------------------------------------\n" + indented +
                        "\npMiniBuf\n{\"a\":1,\"b\":[1,2]}{\"eMsg\":\"JSON parse ok. rc = 7\"}\n\n")
        << view;
    EXPECT_TRUE(TagJsonPreview_View("", indented).StartsWith(indented));
    // A text that does not parse: the tags line, then the parser's failure.
    EXPECT_EQ(TagJsonPreview_View("a", ""), "Tags: a\n\npMiniBuf\n{\"eMsg\":\"JSON object expected.\"}\n");
    // 32,768 bytes or more: refused with a line, not parsed.
    const wxString longText = "{\"a\":\"" + wxString(40000, 'x') + "\"}";
    EXPECT_TRUE(TagJsonPreview_View("", longText).EndsWith("too long for the device's parser\n"));
}

TEST_F(PreviewTest, TestDataFills)
{
    TagTestData_Apply(1, "5", "", true);
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 6), "05 00 06 00 07 00");
    TagTestData_Apply(1, "5", "", false);
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 6), "05 00 05 00 05 00");
    TagTestData_Apply(3, "4294967295", "", true);
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 16), "FF FF FF FF 00 00 00 00 00 00 00 00 01 00 00 00");
    TagTestData_Apply(4, "1.5", "", true);
    float f[3];
    std::memcpy(f, TagJsonStore().memory, sizeof f);
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], 2.5f);
    EXPECT_EQ(f[2], 3.5f);
    std::memset(TagJsonStore().memory, 0xEE, 16);
    TagTestData_Apply(6, "5", wxString::FromUTF8("mqtt 温"), true);
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 9), "6D 71 74 74 20 E6 B8 A9 EE");
}
