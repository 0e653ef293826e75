/*
 * Feeds JSON texts to the firmware information parser and reads the values back through numbered
 * slots, then checks how a model name is cut from the device text and how JSON text is reindented.
 * The parsed values live in state shared by the parse, read and split calls, so the fixture clears
 * it around each test. FirmwareUpgrad_x_ClearInfo does two jobs: selector 0 clears everything, and
 * other selectors only read. Model names and the shared JSON text are in code page 936, so the
 * tests convert before they compare.
 */
#include <gtest/gtest.h>

#include "support/firmware/FirmwareInfo.h"
#include "support/firmware/JsonText.h"
#include "support/json/JsonReader.h"
#include "support/json/JsonValue.h"
#include "support/json/JsonWriter.h"
#include "support/text/Cp936.h"

namespace {

std::string Slot(int selector)
{
    const std::optional<std::string> s = FirmwareUpgrad_x_ClearInfo(selector);
    return s ? *s : "<none>";
}

class FirmwareInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { FirmwareUpgrad_x_ClearInfo(0); }
    void TearDown() override { FirmwareUpgrad_x_ClearInfo(0); }
};

} // namespace

TEST_F(FirmwareInfoTest, FillsTheSlotsOfEachKind)
{
    // Each kind owns a group of slots starting at 10 * (kind + 1): kind 0 fills 10 to 13, kind 1
    // starts at 20 and kind 3 at 40.
    ASSERT_TRUE(FirmwareUpgrad_x_ParseInfoJson(
        "{\"ser\":\"S123\",\"ver\":2.5,\"dt\":\"2024-01-02\",\"dev\":\"K1-ETH@x\"}", 0));
    EXPECT_EQ(Slot(10), "S123");
    EXPECT_EQ(Slot(11), "<none>");  // a number is no text
    EXPECT_EQ(Slot(12), "2024-01-02");
    EXPECT_EQ(Slot(13), "K1-ETH@x");
    EXPECT_EQ(Slot(20), "<none>");

    ASSERT_TRUE(FirmwareUpgrad_x_ParseInfoJson("{\"ser\":\"B7\",\"ver\":\"1.0\"}", 1));
    EXPECT_EQ(Slot(20), "B7");
    EXPECT_EQ(Slot(21), "1.0");
    EXPECT_EQ(Slot(22), "<none>");
    EXPECT_EQ(Slot(10), "S123");  // kind 0 slots stay

    // Some values may come under a short or a long key, and the short one wins when it holds text:
    // "au" beats "auth" in slot 42.
    ASSERT_TRUE(FirmwareUpgrad_x_ParseInfoJson(
        "{\"id\":\"42\",\"cpy\":\"Maker\",\"oth\":\"x\",\"au\":\"first\",\"auth\":\"second\"}", 3));
    EXPECT_EQ(Slot(40), "42");
    EXPECT_EQ(Slot(41), "Maker");
    EXPECT_EQ(Slot(42), "first");
    EXPECT_EQ(Slot(43), "x");
    // A new document replaces the whole group of its kind, so slot 40 loses the earlier "42"
    // because this text has no "id".
    ASSERT_TRUE(FirmwareUpgrad_x_ParseInfoJson("{\"cp\":\"C\",\"cpy\":\"D\",\"ot\":7,\"oth\":\"O\"}", 3));
    EXPECT_EQ(Slot(40), "<none>");
    EXPECT_EQ(Slot(41), "C");
    EXPECT_EQ(Slot(42), "<none>");
    EXPECT_EQ(Slot(43), "O");  // "ot" is no text, so "oth"

    // Slots 1 to 3 hold each document, rewritten; it parses to the same value.
    for (int selector : {1, 2, 3}) {
        const std::string doc = Slot(selector);
        ASSERT_NE(doc, "<none>");
        JsonValue v;
        EXPECT_EQ(JsonReader().Parse(wxString::FromUTF8(doc), &v), 0) << doc;
        EXPECT_TRUE(v.IsObject());
    }

    // What does not parse, or another kind, changes nothing.
    EXPECT_FALSE(FirmwareUpgrad_x_ParseInfoJson("{\"ser\":", 0));
    EXPECT_FALSE(FirmwareUpgrad_x_ParseInfoJson("{\"ser\":\"Z\"}", 2));
    EXPECT_EQ(Slot(10), "S123");

    // These selectors lie beside the valid groups or far outside them, and must read as having no
    // value.
    for (int selector : {4, 14, 44, -1, 100})
        EXPECT_EQ(Slot(selector), "<none>") << selector;
    EXPECT_EQ(FirmwareUpgrad_x_ClearInfo(0), std::nullopt);
    for (int selector : {1, 10, 13, 20, 41})
        EXPECT_EQ(Slot(selector), "<none>") << selector;
}

TEST_F(FirmwareInfoTest, SplitsTheModelFromTheDeviceText)
{
    struct Case {
        const char* dev;
        const char* model;  // null: none
    } cases[] = {
        {"K1-ETH@2.1", "K1-ETH"}, {"K2-ETH", "K2"}, {"@lead", ""}, {"K3", nullptr}, {"", nullptr},
        {"固件-1", "固件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dev);
        const wxString text = "{\"dev\":\"" + wxString::FromUTF8(c.dev) + "\"}";
        ASSERT_TRUE(FirmwareUpgrad_x_ParseInfoJson(text, 0));
        const std::optional<std::string> model = FirmwareUpgrad_x_SplitModel();
        ASSERT_EQ(model.has_value(), c.model != nullptr);
        if (model) {
            // The model comes back as code page 936 bytes, so the UTF-8 constant is encoded the
            // same way first; for the Chinese row the raw bytes would differ.
            std::string expected;
            ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8(c.model), expected));
            EXPECT_EQ(*model, expected);
        }
    }
    FirmwareUpgrad_x_ClearInfo(0);
    EXPECT_EQ(FirmwareUpgrad_x_SplitModel(), std::nullopt);
}

TEST(JsonText, ReindentsJsonText)
{
    // The stale text shows that a success replaces the output, and the failing call further down
    // must empty it.
    wxString out = "stale";
    ASSERT_TRUE(JsonText_Reformat("{\"a\":[1,2],\"b\":{\"c\":\"x\"}}", out, JSONWRITESTYLE_PRETTY));
    EXPECT_NE(out.find("\n   \""), wxString::npos) << out;  // three-space steps
    JsonValue back;
    ASSERT_EQ(JsonReader().Parse(out, &back), 0);
    EXPECT_EQ(back["b"]["c"].AsString(), "x");
    wxString compact;
    ASSERT_TRUE(JsonText_Reformat(out, compact, JSONWRITESTYLE_COMPACT));
    EXPECT_EQ(compact.find('\n'), wxString::npos);

    EXPECT_FALSE(JsonText_Reformat("{\"a\":", out, JSONWRITESTYLE_PRETTY));
    EXPECT_TRUE(out.empty());

    // The shared form takes and keeps code page 936 bytes, so the text is encoded on the way in
    // and decoded before the search.
    std::string gbk;
    ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8("{\"名\":\"值\"}"), gbk));
    ASSERT_TRUE(JsonText_ReformatShared(gbk));
    const std::string shared = JsonText_GetShared();
    wxString wide;
    ASSERT_TRUE(Cp936_Decode(shared, wide));
    EXPECT_NE(wide.find(wxString::FromUTF8("\"值\"")), wxString::npos) << wide;
    EXPECT_FALSE(JsonText_ReformatShared("[1,"));
    // A failed reformat keeps the last good shared text, unlike JsonText_Reformat, which empties
    // its output.
    EXPECT_EQ(JsonText_GetShared(), shared);
}
