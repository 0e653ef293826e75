// JSON writer: number and string forms, layouts, comments, wrapping and stream errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/json/JsonReader.h"
#include "support/json/JsonWriter.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::ArrayOf;
using jsontest::AssertLog;
using jsontest::Typed;
using jsontest::Utf8;

namespace {

// Compares the writer's output character by character with expected texts under different style
// flags, indents and steps. Most tests go through one helper, which writes a value into a string
// with a temporary writer, so nothing carries over from one case to the next. Some output is
// parsed again to show what survives a round trip and what changes type. The error test writes to
// a stream that accepts a limited number of bytes, and tries every possible cut.
std::string Written(const JsonValue& v, int style, int indent = 0, int step = 3)
{
    wxString text;
    JsonWriter(style, indent, step).Write(v, text);
    return Utf8(text);
}

// Takes `limit` bytes, then fails every write.
class FailingStream : public wxOutputStream
{
public:
    explicit FailingStream(size_t limit) : m_left(limit) {}
    std::string bytes;

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        // Takes what still fits, so a write can be accepted in part. With a limit of 5, writes of
        // 3 and 4 bytes store 3 and then 2, and the second one sets the error.
        const size_t n = std::min(size, m_left);
        bytes.append(static_cast<const char*>(buffer), n);
        m_left -= n;
        // A write that fits exactly is no error, which the test with a limit equal to the full
        // length depends on.
        if (n < size)
            m_lasterror = wxSTREAM_WRITE_ERROR;
        return n;
    }

private:
    // Bytes still accepted; once it is 0, any write that is not empty fails.
    size_t m_left;
};

wxString LoneSurrogate(const char* before)
{
    wxString s = before;
    // 0xD800 is half of a surrogate pair. Alone it has no valid UTF-8 form, so converting the text
    // fails, which the error tests need.
    s += wxUniChar(0xD800);
    return s;
}

} // namespace

TEST(JsonWriter, ScalarForms)
{
    const unsigned char bytes[] = {10, 255};
    const double inf = std::numeric_limits<double>::infinity();
    // Doubles are written with up to ten significant digits, and infinities and NaN become null
    // because JSON has no form for them. The plus style affects only unsigned numbers. Raw
    // newlines leave line feeds and tabs as they are but still escape a carriage return. The text
    // with a zero character is built with an explicit length, as it would otherwise end at the
    // zero.
    struct {
        const char* what;
        JsonValue value;
        int style;
        std::string text; // of the one-element array holding the value, compact
    } cases[] = {
        {"integral double", JsonValue(2.0), 0, "[2]"},
        {"double 0.1", JsonValue(0.1), 0, "[0.1]"},
        {"double 1/3", JsonValue(1.0 / 3.0), 0, "[0.3333333333]"},
        {"double 1e20", JsonValue(1e20), 0, "[1e+20]"},
        {"negative double", JsonValue(-2.5e-7), 0, "[-2.5e-07]"},
        {"infinity", JsonValue(inf), 0, "[null]"},
        {"minus infinity", JsonValue(-inf), 0, "[null]"},
        {"NaN", JsonValue(std::nan("")), 0, "[null]"},
        {"UINT 5", JsonValue(5u), 0, "[5]"},
        {"UINT 5 with plus", JsonValue(5u), JSONWRITESTYLE_PLUS_UNSIGNED, "[+5]"},
        {"UINT max", JsonValue(wxUint64(18446744073709551615ULL)), 0, "[18446744073709551615]"},
        {"INT -5", JsonValue(-5), JSONWRITESTYLE_PLUS_UNSIGNED, "[-5]"},
        {"INT min", JsonValue(-9223372036854775807LL - 1), 0, "[-9223372036854775808]"},
        {"bools and null", ArrayOf({true, false, JsonValue()}), 0, "[[true,false,null]]"},
        {"slash", JsonValue("a/b"), 0, "[\"a/b\"]"},
        {"escaped slash", JsonValue("a/b"), JSONWRITESTYLE_ESCAPE_SLASH, "[\"a\\/b\"]"},
        {"control characters", JsonValue(wxString("\x01\x1F\x7F", 3)), 0, "[\"\\u0001\\u001F\x7F\"]"},
        {"zero character", JsonValue(wxString(L"a\0b", 3)), 0, "[\"a\\u0000b\"]"},
        {"escape letters", JsonValue("\"\\\b\f\n\r\t"), 0, "[\"\\\"\\\\\\b\\f\\n\\r\\t\"]"},
        {"raw newlines", JsonValue("a\nb\tc\r"), JSONWRITESTYLE_RAW_NEWLINES, "[\"a\nb\tc\\r\"]"},
        {"non-ASCII", JsonValue("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), 0, "[\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"]"},
        {"empty text", JsonValue(""), 0, "[\"\"]"},
        {"type-built CSTRING", JsonValue(JSONTYPE_CSTRING), 0, "[\"\"]"},
        {"byte buffer", JsonValue(bytes, 2), 0, "[[10,255]]"},
        {"empty byte buffer", JsonValue(bytes, 0), 0, "[[]]"},
        {"hex byte buffer", JsonValue(bytes, 2), JSONWRITESTYLE_HEX_BUFFERS, "['0AFF']"},
    };
    AssertLog asserts;
    for (const auto& c : cases) {
        JsonValue array;
        // Rows whose value is itself written as an array, such as the byte buffers, therefore show
        // double brackets.
        array.Append(c.value);
        EXPECT_EQ(Written(array, c.style), c.text) << c.what;
    }
    // No row may assert, not even those with NaN or a value built from a bare type.
    EXPECT_TRUE(asserts.Take().empty());

    // A name is always followed by " : ".
    JsonValue o;
    o["k"] = 1;
    EXPECT_EQ(Written(o, 0), "{\"k\" : 1}");
    // The unsigned value with a plus reads back unsigned.
    JsonValue plus;
    EXPECT_EQ(JsonReader(JSONREADFLAG_NONE, 30).Parse(wxString(Written(ArrayOf({5u}), JSONWRITESTYLE_PLUS_UNSIGNED)), &plus), 0);
    EXPECT_EQ(Typed(plus), "[u5]");
    JsonValue integral;
    // A double without a fraction is written as 2, so its type is lost and it reads back as INT.
    EXPECT_EQ(JsonReader(JSONREADFLAG_NONE, 30).Parse(wxString(Written(ArrayOf({2.0}), 0)), &integral), 0);
    EXPECT_EQ(Typed(integral), "[i2]");
}

TEST(JsonWriter, NumbersIgnoreTheLocale)
{
    // With a decimal comma, 0.5 would become "0,5" and read as two elements, so the writer has to
    // use a point whatever the locale.
    jsontest::InCommaLocale([] { EXPECT_EQ(Written(ArrayOf({0.5, -1e-3}), 0), "[0.5,-0.001]"); });
}

TEST(JsonWriter, Layouts)
{
    JsonValue v;
    v["a"] = 1;
    v["b"].Append(true);
    v["b"].Append(JsonValue());
    // An empty container still takes two lines in the pretty layout, with the closing bracket on
    // its own line.
    v["c"] = JsonValue(JSONTYPE_OBJECT);

    // The lines of each member, in the order the member map gives.
    const std::map<std::string, std::string> pretty = {
        {"a", "   \"a\" : 1"},
        {"b", "   \"b\" : [\n      true,\n      null\n   ]"},
        {"c", "   \"c\" : {\n   }"},
    };
    const std::map<std::string, std::string> compact = {
        {"a", "\"a\" : 1"}, {"b", "\"b\" : [true,null]"}, {"c", "\"c\" : {}"}};
    std::string expectPretty = "{\n";
    std::string expectCompact = "{";
    // The expected text is put together in the order the value itself reports, so the test does
    // not rely on how the member map sorts names.
    const wxArrayString names = v.GetMemberNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // A comma follows every member but the last.
        const std::string sep = i + 1 < names.size() ? "," : "";
        expectPretty += pretty.at(Utf8(names[i])) + sep + "\n";
        expectCompact += compact.at(Utf8(names[i])) + sep;
    }
    expectPretty += "}\n";
    expectCompact += "}";
    EXPECT_EQ(Written(v, JSONWRITESTYLE_PRETTY), expectPretty);
    EXPECT_EQ(Written(v, JSONWRITESTYLE_COMPACT), expectCompact);
    // Indent and step have no effect on compact output.
    EXPECT_EQ(Written(v, JSONWRITESTYLE_COMPACT, 4, 4), expectCompact);

    const JsonValue list = ArrayOf({1, ArrayOf({2})});
    // The root sits at the indent, and each level adds the step: indent 2 and step 4 give 2, 6 and
    // 10 blanks. With tabs, a level is one tab and the step is ignored. Leaving out newlines keeps
    // the blanks, so the pieces run together with gaps.
    struct {
        int style, indent, step;
        std::string text;
    } cases[] = {
        {JSONWRITESTYLE_PRETTY, 0, 3, "[\n   1,\n   [\n      2\n   ]\n]\n"},
        {JSONWRITESTYLE_PRETTY, 2, 4, "  [\n      1,\n      [\n          2\n      ]\n  ]\n"},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_TABS, 0, 3, "[\n\t1,\n\t[\n\t\t2\n\t]\n]\n"},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_FLUSH_LEFT, 0, 3, "[\n1,\n[\n2\n]\n]\n"},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_NO_NEWLINES, 0, 3, "[   1,   [      2   ]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(list, c.style, c.indent, c.step), c.text) << c.style;
    EXPECT_EQ(Written(JsonValue(JSONTYPE_ARRAY), JSONWRITESTYLE_PRETTY), "[\n]\n");

    // The text form replaces what the target held; no byte-order mark is written.
    wxString target = "old";
    JsonWriter(JSONWRITESTYLE_COMPACT).Write(list, target);
    EXPECT_EQ(Utf8(target), "[1,[2]]");
}

TEST(JsonWriter, WrappedStringsAndBuffers)
{
    const int wrap = JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_WRAP_STRINGS;
    JsonValue v;
    // Wrapping closes the string after an escaped line feed and goes on with a new string on the
    // next line.
    v["t"] = "ab\ncd";
    EXPECT_EQ(Written(v, wrap), "{\n   \"t\" : \"ab\\n\"\n         \"cd\"\n}\n");
    // A line feed at the very end still starts a new piece, which is then empty.
    v["t"] = "ab\n";
    EXPECT_EQ(Written(v, wrap), "{\n   \"t\" : \"ab\\n\"\n         \"\"\n}\n");
    EXPECT_EQ(Written(v, JSONWRITESTYLE_PRETTY), "{\n   \"t\" : \"ab\\n\"\n}\n");

    // With 24 bytes the first piece holds 20 and the second the remaining 4. The 23 bytes tried
    // below stay in one piece, so a rest of 3 does not cause a break.
    std::string bytes24;
    for (int i = 0; i < 24; ++i)
        bytes24.push_back(static_cast<char>(i));
    JsonValue b;
    b["b"] = JsonValue(bytes24.data(), 24);
    const int hexWrap = wrap | JSONWRITESTYLE_HEX_BUFFERS;
    EXPECT_EQ(Written(b, hexWrap),
              "{\n   \"b\" : '000102030405060708090A0B0C0D0E0F10111213'\n         '14151617'\n}\n");
    b["b"] = JsonValue(bytes24.data(), 23);
    EXPECT_EQ(Written(b, hexWrap), "{\n   \"b\" : '000102030405060708090A0B0C0D0E0F10111213141516'\n}\n");

    // The reader joins the pieces again.
    for (const JsonValue& value : {v, JsonValue(b)}) {
        // At this point the text ends in an empty piece and the buffer has 23 bytes in a single
        // piece.
        JsonReader reader(JSONREADFLAG_LENIENT | JSONREADFLAG_BUFFERS_OK, 30);
        JsonValue back;
        EXPECT_EQ(reader.Parse(wxString::FromUTF8(Written(value, hexWrap)), &back), 0);
        EXPECT_TRUE(back.IsSameAs(value)) << Typed(back);
    }
    // Back to 24 bytes, so the reader has to join two hex pieces. The next reader does so without
    // the lenient flag.
    b["b"] = JsonValue(bytes24.data(), 24);
    JsonReader reader(JSONREADFLAG_BUFFERS_OK, 30);
    JsonValue back;
    EXPECT_EQ(reader.Parse(wxString::FromUTF8(Written(b, hexWrap)), &back), 0);
    EXPECT_TRUE(back.IsSameAs(b));
}

TEST(JsonWriter, Comments)
{
    const int pretty = JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_COMMENTS;
    JsonValue v;
    v["x"] = 1;
    v["x"].AddComment("// c", JSONCOMMENTPOS_INLINE);
    // The comment is stored as INLINE. COMMENTS_FIRST and COMMENTS_LAST override that, and FIRST
    // wins when both are set. Without the COMMENTS flag nothing is written. In compact output the
    // line feed after the comment is needed, since the closing brace would otherwise become part
    // of it.
    struct {
        int style;
        std::string text;
    } cases[] = {
        {pretty, "{\n   \"x\" : 1\t// c\n}\n"},
        {pretty | JSONWRITESTYLE_COMMENTS_FIRST, "{\n   // c\n   \"x\" : 1\n}\n"},
        {pretty | JSONWRITESTYLE_COMMENTS_LAST, "{\n   \"x\" : 1\n   // c\n}\n"},
        {pretty | JSONWRITESTYLE_COMMENTS_FIRST | JSONWRITESTYLE_COMMENTS_LAST, "{\n   // c\n   \"x\" : 1\n}\n"},
        {JSONWRITESTYLE_PRETTY, "{\n   \"x\" : 1\n}\n"},
        {JSONWRITESTYLE_COMMENTS, "{\"x\" : 1\t// c\n}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(v, c.style), c.text) << c.style;

    // Comments of a container on its open bracket's line, and before the root.
    JsonValue list = ArrayOf({1, 2});
    // An inline comment on a container follows the opening bracket, because the closing one may be
    // many lines away.
    list.AddComment("/* list */", JSONCOMMENTPOS_INLINE);
    EXPECT_EQ(Written(list, pretty), "[\t/* list */\n   1,\n   2\n]\n");
    JsonValue top = ArrayOf({1});
    // No position is given, so the default applies and the comments go before the value.
    top.AddComment("// top");
    top.AddComment("/* two */");
    EXPECT_EQ(Written(top, pretty), "// top\n/* two */\n[\n   1\n]\n");
    // Compact output still ends every comment with a line feed.
    EXPECT_EQ(Written(top, JSONWRITESTYLE_COMMENTS), "// top\n/* two */\n[1]");
    // An element comment after the comma.
    JsonValue elem = ArrayOf({1, 2});
    // Indexing gives access to the stored element, so the comment ends up in the array that is
    // written below.
    elem[0].AddComment("// one", JSONCOMMENTPOS_AFTER);
    EXPECT_EQ(Written(elem, pretty), "[\n   1,\n   // one\n   2\n]\n");
}

TEST(JsonWriter, InvalidValuesAndTexts)
{
    AssertLog asserts;
    // The placeholder text is not valid JSON. One value leads to two assertions, as both
    // WriteInvalid and WriteEmpty report it.
    EXPECT_EQ(Written(ArrayOf({JsonValue(JSONTYPE_INVALID)}), 0), "[<invalid JSON value>]");
    EXPECT_EQ(asserts.TakeConditions(),
              (std::vector<std::string>{"JsonWriter::WriteInvalid() cannot be called (not a valid JSON text",
                                        "JsonWriter::WriteEmpty() cannot be called (not a valid JSON text"}));
    // An unknown type writes nothing in its place, but the separator still follows, which explains
    // the leading comma.
    EXPECT_EQ(Written(ArrayOf({JsonValue(static_cast<JsonType>(17)), 1}), 0), "[,1]");
    EXPECT_EQ(asserts.TakeConditions(), std::vector<std::string>{"JsonWriter::DoWrite() undefined JsonType type"});

    // The text cannot be converted, so a fixed message appears in its place.
    EXPECT_EQ(Written(ArrayOf({JsonValue(LoneSurrogate("a"))}), 0),
              "[\"<JsonWriter::WriteStringValue(): error converting the string to a UTF8 buffer>]");
    JsonValue commented(1);
    // For a comment, the message replaces the whole comment, its line feed included, so the number
    // follows directly.
    commented.AddComment(LoneSurrogate("// "));
    EXPECT_EQ(Written(commented, JSONWRITESTYLE_COMMENTS),
              "<JsonWriter::WriteComment(): error converting the string to UTF-8>1");
    // Conversion failures show only in the output and do not assert.
    EXPECT_TRUE(asserts.Take().empty());
}

TEST(JsonWriter, StreamErrorsAreReported)
{
    JsonValue v;
    // Mixes numbers, text, bool, null, containers, a comment and a buffer, so that the cuts below
    // fall into many different kinds of write.
    v["list"] = ArrayOf({1, 2u, -3.5, "text", true, JsonValue()});
    v["last"] = 7;
    v["list"][0].AddComment("// one", JSONCOMMENTPOS_INLINE);
    const unsigned char bytes[] = {1, 2};
    v["buff"] = JsonValue(bytes, 2);
    for (int style : {int(JSONWRITESTYLE_COMPACT), JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_COMMENTS,
                      JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_HEX_BUFFERS | JSONWRITESTYLE_COMMENTS_LAST
                          | JSONWRITESTYLE_COMMENTS}) {
        const std::string full = Written(v, style);
        FailingStream whole(full.size());
        // Success returns a line feed character even for compact output, which does not end in
        // one; failure returns -1.
        EXPECT_EQ(JsonWriter(style).Write(v, whole), '\n');
        EXPECT_EQ(whole.bytes, full);
        // A stream that fails anywhere, the last byte included, fails the write.
        for (size_t limit = 0; limit < full.size(); ++limit) {
            // Every limit from 0 to one byte short gets a new stream and a new writer, so an error
            // ignored in any single write would show up as a wrong result at that length.
            FailingStream os(limit);
            EXPECT_EQ(JsonWriter(style).Write(v, os), -1) << "style " << style << ", " << limit << " bytes";
        }
    }
}
