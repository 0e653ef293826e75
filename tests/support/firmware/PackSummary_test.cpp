/*
 * Checks the JSON summary that is written from the package store into a fixed-size buffer, and the
 * parser that reads such text back. A test fills the store, calls PackSummary_Write() and then
 * looks at the buffer directly or has the independent checker decode it. Store, buffer and parsed
 * fields are shared state, so the order of calls within a test matters. The clock and time zone
 * are fixed to make the date text predictable. Names are held as CP936 bytes, while the checker
 * reports UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/firmware/PackStore.h"
#include "support/firmware/PackSummary.h"
#include "support/text/Cp936.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"
#include "tests/support/firmware/FwCheck.h"

namespace {

constexpr time_t kNow = 1709618828;  // 2024-03-05 06:07:08 UTC

// Pins everything outside the store that the summary text depends on, and restores the process's
// time zone afterwards.
class PackSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // The value is copied at once, because the pointer from getenv may not survive the setenv
        // below.
        if (tz)
            oldTz_ = tz;
        // Kept apart from the text, since a TZ that is set but empty differs from one that is not
        // set.
        hadTz_ = tz != nullptr;
        // A zone with zero offset makes the written date equal to the UTC time of kNow on any
        // machine.
        setenv("TZ", "UTC0", 1);
        // Makes the C library take up the changed TZ; the same call follows the restoring in
        // TearDown.
        tzset();
        PackStore_Get() = PackStore();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        PackStore_Get() = PackStore();
    }

    // Takes the length from the writer instead of stopping at a NUL, so a wrong length shows up in
    // the comparison.
    static std::string Text() { return std::string(PackSummary_Buffer(), PackSummary_TextLength()); }

    // As a member it exists before SetUp and for the whole test body, so each summary written gets
    // the same date.
    FixedClock clock{kNow};

    // Turns a UTF-8 literal into the CP936 bytes the store works with.
    static std::string Gbk(const char* utf8)
    {
        std::string out;
        EXPECT_TRUE(Cp936_Encode(wxString::FromUTF8(utf8), out));
        return out;
    }

    // The summary as the independent checker reads it.
    fwcheck::Fields Decode(int* rc = nullptr)
    {
        const std::string path = dir_.file("summary");
        // Writes the full buffer, including what follows the text, since the checker has to find
        // the end of the text itself.
        EXPECT_TRUE(testutil::WriteFile(path, std::string(PackSummary_Buffer(), kPackSummarySize)));
        return fwcheck::Decode("summary-decode", path, rc);
    }

    testutil::TempDir dir_;
    std::string oldTz_;
    bool hadTz_ = false;
};

} // namespace

TEST_F(PackSummaryTest, WritesTheKeysInOrder)
{
    PackStore_ResetTypeName("image_Plc");
    ASSERT_TRUE(PackStore_SetName("Plc_Demo.image"));
    ASSERT_TRUE(PackStore_AddSection("abcde", 5, 0, 40, "Demo(plc.prg)"));
    ASSERT_TRUE(PackStore_AddSection("xyz", 3, 0, 42, "Demo(plc.param)"));
    ASSERT_TRUE(PackSummary_Write());
    // With no sources in the store, the srccnt and srcs keys are left out altogether.
    EXPECT_EQ(Text(), "{\"product\":\"Dolmar\",\"type\":\"image_Plc\",\"name\":\"Plc_Demo.image\","
                      "\"dt\":\"2024-03-05 06:07:08\",\"DataCnt\":2,"
                      "\"Datas\":[\"Demo(plc.prg)\",\"Demo(plc.param)\"]}");
    // The rest of the buffer is zero.
    for (size_t i = PackSummary_TextLength(); i < kPackSummarySize; ++i)
        ASSERT_EQ(PackSummary_Buffer()[i], 0) << i;

    ASSERT_TRUE(PackStore_AddSource("Plc_Demo.image"));
    ASSERT_TRUE(PackStore_AddSource("Rtu_Io.image"));
    // Bit 0x80 in the flags changes the product name to "Other".
    PackStore_Get().flags = 0x80;
    // A second write replaces the first text; the two sources now bring srccnt and srcs at the
    // end.
    ASSERT_TRUE(PackSummary_Write());
    int rc = -1;
    fwcheck::Fields f = Decode(&rc);
    ASSERT_EQ(rc, 0) << f["error"];
    EXPECT_EQ(f["summary_keys"], "product,type,name,dt,DataCnt,Datas,srccnt,srcs");
    EXPECT_EQ(f["summary.product"], "Other");
    EXPECT_EQ(f["summary.srccnt"], "2");
    EXPECT_EQ(f["summary.srcs"], "Plc_Demo.image|Rtu_Io.image");

    // 200 is no known main code, so the type is written as unknown. The reset drops name, sections
    // and sources but not the flags, which is why the product stays "Other".
    PackStore_ResetType(200);
    ASSERT_TRUE(PackSummary_Write());
    EXPECT_EQ(Text(), "{\"product\":\"Other\",\"type\":\"image_Unkonw\",\"name\":\"\","
                      "\"dt\":\"2024-03-05 06:07:08\",\"DataCnt\":0,\"Datas\":[]}");
}

TEST_F(PackSummaryTest, EscapesNamesSoTheTextStaysJson)
{
    // The second name would close its string and add another product key if its quotes were copied
    // unescaped. In the last one a backslash byte is half of a character, so escaping must go by
    // characters: doubling that byte would corrupt the text.
    struct Case {
        const char* name;      // UTF-8
        const char* expected;  // as the checker prints it
    } cases[] = {
        {"a\"b.image", "a\"b.image"},
        {"\",\"product\":\"Evil", "\",\"product\":\"Evil"},
        {"back\\slash\\", "back\\slash\\"},
        {"固件_升级.image", "固件_升级.image"},
        {"数据表\\\"", "数据表\\\""},
        {"tab\there", "tab\there"},
        {"乗俓.image", "乗俓.image"},  // double-byte characters whose second byte is '\\'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackStore_ResetType(40);
        // The same text goes in as name, section description and source, so each of the three
        // places has to escape it.
        ASSERT_TRUE(PackStore_SetName(Gbk(c.name)));
        ASSERT_TRUE(PackStore_AddSection("x", 1, 0, 40, Gbk(c.name)));
        ASSERT_TRUE(PackStore_AddSource(Gbk(c.name)));
        ASSERT_TRUE(PackSummary_Write());
        int rc = -1;
        fwcheck::Fields f = Decode(&rc);
        ASSERT_EQ(rc, 0) << f["error"];
        // An unchanged key list shows that no name broke out of its string.
        EXPECT_EQ(f["summary_keys"], "product,type,name,dt,DataCnt,Datas,srccnt,srcs");
        EXPECT_EQ(f["summary.product"], "Dolmar");
        EXPECT_EQ(f["summary.name"], c.expected);
        EXPECT_EQ(f["summary.Datas"], c.expected);
        EXPECT_EQ(f["summary.srcs"], c.expected);
    }
}

// Covers the size limit, first with plain text and then with text that grows through escaping.
TEST_F(PackSummaryTest, RefusesASummaryThatDoesNotFit)
{
    PackStore_ResetType(32);
    ASSERT_TRUE(PackStore_SetName(std::string(127, 'n')));
    // Each further description adds 130 bytes: 127 characters, two quotes and a comma. Six of them
    // make a text of 1005 bytes and a seventh would make 1135.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(PackStore_AddSection("x", 1, 0, 32, std::string(127, 'a' + i)));
    ASSERT_TRUE(PackSummary_Write());
    const size_t fits = PackSummary_TextLength();
    // One byte must remain for the NUL behind the text.
    ASSERT_LT(fits + 1, kPackSummarySize);
    ASSERT_TRUE(PackStore_AddSection("x", 1, 0, 32, std::string(127, 'z')));
    EXPECT_FALSE(PackSummary_Write());
    // A failed write leaves no partial text to be taken for a summary.
    EXPECT_EQ(PackSummary_TextLength(), 0u);

    // Escaping counts: quotes double the length of a text.
    PackStore_ResetType(32);
    // Unescaped, this name and three descriptions would make 615 bytes; with each quote and
    // backslash doubled it is 1123.
    ASSERT_TRUE(PackStore_SetName(std::string(127, '"')));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PackStore_AddSection("x", 1, 0, 32, std::string(127, '\\')));
    EXPECT_FALSE(PackSummary_Write());

    // Bytes that are not CP936 text are refused.
    PackStore_ResetType(32);
    // 0x81 begins a two-byte character whose second byte is absent. The store checks only the
    // length, so the refusal comes from the writer.
    ASSERT_TRUE(PackStore_SetName("\x81"));
    EXPECT_FALSE(PackSummary_Write());
}

TEST_F(PackSummaryTest, AppendsABlockBehindTheTextWhenItFits)
{
    PackStore_ResetType(32);
    ASSERT_TRUE(PackSummary_Write());
    const size_t text = PackSummary_TextLength();
    // Text, its NUL and this block fill the buffer to the last byte, so a block one byte longer
    // must be refused.
    const std::string room(kPackSummarySize - text - 1, '\x7E');
    EXPECT_FALSE(PackSummary_AppendBlock((room + "!").data(), room.size() + 1));
    // The refused block left the space behind the NUL untouched.
    EXPECT_EQ(PackSummary_Buffer()[text + 1], 0);
    ASSERT_TRUE(PackSummary_AppendBlock(room.data(), room.size()));
    EXPECT_EQ(PackSummary_Buffer()[text], 0);
    EXPECT_EQ(std::string(PackSummary_Buffer() + text + 1, room.size()), room);

    // The explicit length 12 keeps the embedded NUL: 7 bytes of text, the NUL and "tail". The text
    // length must stop at 7 while the bytes behind it are loaded as well.
    const std::string area = std::string("{\"a\":1}\0tail", 12) + std::string(2000, 'q');
    PackSummary_Load(area);
    EXPECT_EQ(PackSummary_TextLength(), 7u);
    EXPECT_EQ(std::memcmp(PackSummary_Buffer(), area.data(), kPackSummarySize), 0);
    // Offsets 10 and 11 held "il" from the load before, so they are zero only if the remainder is
    // cleared.
    PackSummary_Load(std::string_view(area.data(), 10));  // a shorter area: the rest is zero
    EXPECT_EQ(PackSummary_Buffer()[10], 0);
    EXPECT_EQ(PackSummary_Buffer()[11], 0);
}

TEST_F(PackSummaryTest, ParsesWhatTheWriterWrote)
{
    const std::string name = Gbk("固件 \"v2\" \\ 乗.romx");
    PackStore_ResetType(32);
    ASSERT_TRUE(PackStore_SetName(name));
    ASSERT_TRUE(PackStore_AddSection("x", 1, 0, 32, Gbk("应用(code)")));
    ASSERT_TRUE(PackStore_AddSection("y", 1, 0, 33, "App(e2rom)"));
    ASSERT_TRUE(PackStore_AddSource("Plc_Demo.image"));
    ASSERT_TRUE(PackSummary_Write());

    // The second argument says whether the source list is taken from the text too.
    ASSERT_TRUE(PackSummary_Parse(PackSummary_Buffer(), true));
    EXPECT_EQ(PackSummary_Type(), "image_App");
    // The parser hands back CP936 bytes with the escapes undone, equal to what went into the
    // store.
    EXPECT_EQ(PackSummary_Name(), name);
    ASSERT_EQ(PackSummary_DataCount(), 2u);
    EXPECT_EQ(*PackSummary_DataName(0), Gbk("应用(code)"));
    EXPECT_EQ(*PackSummary_DataName(1), "App(e2rom)");
    // An index past the end gives null, so callers must check before dereferencing.
    EXPECT_EQ(PackSummary_DataName(2), nullptr);
    ASSERT_EQ(PackSummary_SourceCount(), 1u);
    EXPECT_EQ(*PackSummary_SourceName(0), "Plc_Demo.image");
    EXPECT_EQ(PackSummary_SourceName(1), nullptr);

    // The rewritten summary is JSON again and names the same package.
    const std::string text = PackSummary_Text();
    // The writer puts everything on one line; this form is spread over several.
    EXPECT_NE(text.find('\n'), std::string::npos);
    ASSERT_TRUE(testutil::WriteFile(dir_.file("text"), text));
    int rc = -1;
    fwcheck::Fields f = fwcheck::Decode("summary-decode", dir_.file("text"), &rc);
    ASSERT_EQ(rc, 0) << f["error"];
    EXPECT_EQ(f["summary.name"], "固件 \"v2\" \\ 乗.romx");
    EXPECT_EQ(f["summary.Datas"], "应用(code)|App(e2rom)");
}

TEST_F(PackSummaryTest, ParseKeepsOrEmptiesFields)
{
    // Gives every field a known value that the failing parses below must leave alone.
    ASSERT_TRUE(PackSummary_Parse("{\"type\":\"image_Plc\",\"name\":\"A.image\",\"Datas\":[\"p\"],"
                                  "\"srcs\":[\"s1\",\"s2\"]}",
                                  true));
    EXPECT_EQ(PackSummary_SourceCount(), 2u);

    // Text that does not parse changes nothing.
    for (const char* bad : {"{\"type\":", "", "not json at all {", "{\"a\" 1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PackSummary_Parse(bad, true));
        EXPECT_EQ(PackSummary_Type(), "image_Plc");
        EXPECT_EQ(PackSummary_Name(), "A.image");
        EXPECT_EQ(PackSummary_DataCount(), 1u);
        EXPECT_EQ(PackSummary_SourceCount(), 2u);
    }
    EXPECT_FALSE(PackSummary_Parse(nullptr, true));
    EXPECT_FALSE(PackSummary_Parse("{\"name\":\"\x81\"}", true));  // not CP936

    // Without sources the source list stays; missing keys and non-strings empty the rest.
    ASSERT_TRUE(PackSummary_Parse("{\"type\":5,\"Datas\":[\"a\",7,true]}", false));
    EXPECT_EQ(PackSummary_Type(), "");
    EXPECT_EQ(PackSummary_Name(), "");
    ASSERT_EQ(PackSummary_DataCount(), 3u);
    EXPECT_EQ(*PackSummary_DataName(1), "7");
    EXPECT_EQ(*PackSummary_DataName(2), "true");
    EXPECT_EQ(PackSummary_SourceCount(), 2u);

    // A summary without "Datas" has no section names; its rewriting shows the keys looked
    // up as null.
    ASSERT_TRUE(PackSummary_Parse("{\"type\":\"image_App\",\"name\":\"B.romx\"}", true));
    EXPECT_EQ(PackSummary_DataCount(), 0u);
    EXPECT_EQ(PackSummary_SourceCount(), 0u);
    // A small script reads the text with Python's own JSON module and lists the keys whose value
    // is null; type and name have values, so they must not appear.
    ASSERT_TRUE(testutil::WriteFile(dir_.file("t.py"),
                                    "import json,sys\n"
                                    "o=json.loads(open(sys.argv[1],encoding='cp936').read())\n"
                                    "print(sorted(k for k,v in o.items() if v is None))\n"));
    ASSERT_TRUE(testutil::WriteFile(dir_.file("text"), PackSummary_Text()));
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::ShellQuote(testutil::Python()) + " " +
                                testutil::ShellQuote(dir_.file("t.py")) + " " +
                                testutil::ShellQuote(dir_.file("text")),
                            &out),
              0);
    EXPECT_EQ(out, "['Datas', 'product', 'srcs']\n");

    // A root that is not an object parses and leaves every field empty.
    ASSERT_TRUE(PackSummary_Parse("[1,2]", true));
    EXPECT_EQ(PackSummary_Type(), "");
    EXPECT_EQ(PackSummary_DataCount(), 0u);
}
