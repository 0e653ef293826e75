// JSON reader: values, tolerated irregularities, messages with line and column,
// comments, limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/mstream.h>

#include "support/json/JsonReader.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::Typed;
using jsontest::Utf8;

namespace {

using Texts = std::vector<std::string>;

// What one parse gave back, with the messages as UTF-8 strings so that they compare directly with
// the expected lists.
struct Parsed {
    int result = 0;
    JsonValue value;
    Texts errors;
    Texts warnings;
};

Texts ToTexts(const wxArrayString& list)
{
    Texts out;
    for (const wxString& s : list)
        out.push_back(Utf8(s));
    return out;
}

// Parses UTF-8 bytes from a stream.
Parsed ParseBytes(const std::string& doc, int flags, int limit = 30)
{
    // A fresh reader for each call. The limit caps the errors and the warnings separately, as
    // MessageLimits shows.
    Parsed p;
    JsonReader reader(flags, limit);
    // The stream reads straight from doc, which must outlive the parse. The explicit size lets
    // zero bytes through to the reader.
    wxMemoryInputStream is(doc.data(), doc.size());
    p.result = reader.Parse(is, &p.value);
    p.errors = ToTexts(reader.GetErrors());
    p.warnings = ToTexts(reader.GetWarnings());
    // Checked on every parse made through here: the return value is the number of errors, and
    // warnings are counted apart.
    EXPECT_EQ(p.result, reader.GetErrorCount());
    EXPECT_EQ(p.warnings.size(), static_cast<size_t>(reader.GetWarningCount()));
    return p;
}

std::string E(int line, int col, const std::string& msg)
{
    return "Error: line " + std::to_string(line) + ", col " + std::to_string(col) + " - " + msg;
}

// The same form for a warning. A case that is tolerated by a flag uses W where the strict one uses
// E, with the same message.
std::string W(int line, int col, const std::string& msg)
{
    return "Warning: line " + std::to_string(line) + ", col " + std::to_string(col) + " - " + msg;
}

// These texts are compared letter for letter with the reader's output, wording and grammar
// included, so a change in either place needs the other.
const std::string kNoRoot = "Cannot find a start object/array character";
const std::string kMissing = "key or value is missing for JSON value";
const std::string kNoKey = "cannot store the value: 'key' is missing for JSON object type";
const std::string kJoin = "Multiline strings are not allowed by JSON syntax";
const std::string kBadUes = "Invalid Unicode Escaped Sequence";
const std::string kComment = "Comments may be tolerated in JSON text but they are not part of JSON syntax";
const std::string kBuffer = "the 'memory buffer' type is not valid JSON text";

// One document with everything the parse must yield. Both message lists are complete and in order,
// so an extra message fails the case as well.
struct ReadCase {
    const char* what;
    std::string doc;
    int flags;
    // The letter before a number shows how it was stored: i signed, u unsigned, d double; b marks
    // a byte buffer. So 5 gives i5, +5 gives u5 and 0x10 gives d16. Whole numbers go to u above
    // 9223372036854775807 and to d above 18446744073709551615 or below -9223372036854775808.
    std::string value; // Typed() text
    Texts errors;
    Texts warnings;
};

} // namespace

// Feeds each document to a new reader and compares value, errors and warnings. Most irregular
// input still leaves a usable value, so the cases fix what is kept as well as what is reported.
TEST(JsonReader, DocumentsAndMessages)
{
    // The expected column is one more than the bytes read so far on the line, not the start of the
    // faulty item. In "[1 2]" the 2 is known to be complete when the bracket, byte 5, has been
    // read, so the error stands at column 6. Bytes count, not characters: the three bytes of the
    // encoded surrogate move the column by three. CR LF ends one line; after a lone CR the line
    // number stays but the column starts over.
    const ReadCase cases[] = {
        {"text before the root", "xyz {\"a\":1}", 0, "{\"a\":i1}", {}, {}},
        {"byte-order mark", "\xEF\xBB\xBF[1]", 0, "[i1]", {}, {}},
        {"text after the root", "[1] garbage {", 0, "[i1]", {}, {}},
        {"nested", "{\"a\":{\"b\":[true,false,null]},\"c\":\"d\"}", 0,
         "{\"a\":{\"b\":[true,false,null]},\"c\":\"d\"}", {}, {}},
        {"comma before close", "[1,2,]", 0, "[i1,i2]", {}, {}},
        {"comma before close brace", "{\"a\":1,}", 0, "{\"a\":i1}", {}, {}},
        {"empty element", "[1,,2]", 0, "[i1,i2]", {E(1, 5, kMissing)}, {}},
        {"repeated name", "{\"a\":1,\"a\":2}", 0, "{\"a\":i2}", {}, {}},
        {"empty name", "{\"\":1}", 0, "{\"\":i1}", {}, {}},
        {"missing comma", "[1 2]", 0, "[i1]",
         {E(1, 6, "Value '2' cannot follow a value: ',' or ':' missing?")}, {}},
        {"joined strings allowed", "[\"ab\" \"cd\"]", JSONREADFLAG_JOIN_STRINGS, "[\"abcd\"]", {},
         {W(1, 11, kJoin)}},
        {"joined strings", "[\"ab\" \"cd\"]", 0, "[\"abcd\"]", {E(1, 11, kJoin)}, {}},
        {"letter case allowed", "[NULL, True]", JSONREADFLAG_ANY_CASE, "[null,true]", {},
         {W(1, 7, "the 'null' literal must be lowercase"), W(1, 13, "the 'true' literal must be lowercase")}},
        {"letter case", "[NULL, fALSE]", 0, "[null,false]",
         {E(1, 7, "the 'null' literal must be lowercase"), E(1, 14, "the 'false' literal must be lowercase")}, {}},
        {"numbers", "[5, +5, -5, 1.5, 1e3, 0x10, -0]", 0, "[i5,u5,i-5,d1.5,d1000,d16,i0]", {}, {}},
        {"integer limits",
         "[9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616,"
         " -9223372036854775808, -9223372036854775809, 007]",
         0,
         "[i9223372036854775807,u9223372036854775808,u18446744073709551615,d1.8446744073709552e+19,"
         "i-9223372036854775808,d-9.2233720368547758e+18,i7]",
         {}, {}},
        {"bad literals", "[-, 1.2.3, abc]", 0, "[]",
         {E(1, 4, "Literal '-' is incorrect (did you forget quotes?)"), E(1, 4, kMissing),
          E(1, 11, "Literal '1.2.3' is incorrect (did you forget quotes?)"), E(1, 11, kMissing),
          E(1, 16, "Literal 'abc' is incorrect (did you forget quotes?)")},
         {}},
        {"out of range double", "[1e999]", 0, "[]", {E(1, 8, "Literal '1e999' is incorrect (did you forget quotes?)")}, {}},
        {"raw line feed in a string", "[\"a\nb\"]", 0, "[\"a\\u{A}b\"]", {}, {}},
        {"CR LF in a string", "[\"a\r\nb\"]", 0, "[\"a\\u{A}b\"]", {}, {}},
        {"escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", 0, "[\"\\u{22}\\u{5C}/\\u{8}\\u{C}\\u{A}\\u{D}\\u{9}\"]", {}, {}},
        {"unicode escapes", "[\"\\u0041\\u00e9\\uZZZZ\\q\"]", 0, "[\"A\\u{E9}\"]",
         {E(1, 21, kBadUes), E(1, 23, "Unknow escaped character '\\q'")}, {}},
        {"escape digits read as scanf does", "[\"\\u 04a\"]", 0, "[\"J\"]", {}, {}},
        {"surrogate pairs", "[\"\\uD834\\uDD1E\", \"\\uD800x\", \"\\uDC00\", \"\\uD800\\u0041\", \"\\uD83D\"]", 0,
         "[\"\\u{1D11E}\",\"x\",\"\",\"A\",\"\"]",
         {E(1, 26, kBadUes), E(1, 36, kBadUes), E(1, 52, kBadUes), E(1, 63, kBadUes)}, {}},
        {"raw UTF-8", "[\"\xF0\x9D\x84\x9E\xC3\xA9\"]", 0, "[\"\\u{1D11E}\\u{E9}\"]", {}, {}},
        {"GBK bytes", "[\"\xBF\xD8\"]", 0, "[\"<UTF-8 stream not valid>\"]",
         {E(1, 6, "String value: the UTF-8 stream is invalid")}, {}},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]", 0, "[\"<UTF-8 stream not valid>\"]",
         {E(1, 7, "String value: the UTF-8 stream is invalid")}, {}},
        {"unterminated string", "[\"abc", JSONREADFLAG_UNCLOSED_OK, "[\"abc\"]", {},
         {W(1, 6, "']' missing at end of file")}},
        {"unclosed array", "[1", 0, "[i1]", {E(1, 3, "']' missing at end of file")}, {}},
        {"lone open brace", "{", 0, "{}", {E(1, 2, "'}' missing at end of file"), E(1, 2, kMissing)}, {}},
        {"unclosed after comma", "[1,2,", 0, "[i1,i2]",
         {E(1, 6, "']' missing at end of file"), E(1, 6, kMissing)}, {}},
        {"wrong close bracket", "{\"a\":[1}}", JSONREADFLAG_UNCLOSED_OK, "{\"a\":[i1]}", {},
         {W(1, 9, "Trying to close an array using the '}' (close-object) char")}},
        {"wrong close brace", "[{\"a\":1]]", 0, "[{\"a\":i1}]",
         {E(1, 9, "Trying to close an object using the ']' (close-array) char")}, {}},
        {"byte buffer", "['0A1B']", JSONREADFLAG_BUFFERS_OK, "[b0A1B]", {}, {W(1, 3, kBuffer)}},
        {"byte buffer lower case", "['0a']", JSONREADFLAG_BUFFERS_OK, "[b]",
         {E(1, 6, "the 'memory buffer' type contains 1 invalid digits")}, {W(1, 3, kBuffer)}},
        {"byte buffer odd digits", "['ABC']", JSONREADFLAG_BUFFERS_OK, "[bAB]",
         {E(1, 7, "the 'memory buffer' type contains 1 invalid digits")}, {W(1, 3, kBuffer)}},
        {"byte buffers joined", "['01' '02']", 0, "[b0102]", {E(1, 3, kBuffer), E(1, 8, kBuffer)}, {}},
        {"buffer after a value", "[1 'AA']", JSONREADFLAG_BUFFERS_OK, "[i1]",
         {E(1, 8, "Memory buffer value cannot follow another value")}, {W(1, 5, kBuffer)}},
        {"string after a value", "[1 \"x\"]", 0, "[i1]", {E(1, 7, "String value 'x' cannot follow another value")}, {}},
        {"strange slash", "[ /x\n 1]", 0, "[i1]", {E(1, 5, "Strange '/' (did you want to insert a comment?)")}, {}},
        {"comment", "[1 /* c */]", 0, "[i1]", {E(1, 6, kComment)}, {}},
        {"comment allowed", "[1, // c\n 2]", JSONREADFLAG_COMMENTS_OK, "[i1,i2]", {}, {W(1, 7, kComment)}},
        {"colon in an array", "[1:2]", 0, "[i1]",
         {E(1, 4, "':' can only used in object's values"),
          E(1, 6, "Value '2' cannot follow a value: ',' or ':' missing?")},
         {}},
        {"name not a string", "{1:2}", 0, "{}",
         {E(1, 4, "':' follows a value which is not of type 'string'"),
          E(1, 6, "Value '2' cannot follow a value: ',' or ':' missing?"), E(1, 6, kNoKey)},
         {}},
        {"second colon", "{\"a\":\"b\":\"c\"}", 0, "{\"a\":\"bc\"}",
         {E(1, 10, "':' not allowed where a 'name' string was already available"), E(1, 13, kJoin)}, {}},
        {"object without a name", "{\"a\" {}}", 0, "{}",
         {E(1, 7, "'{' is not allowed here ('name' is missing"), E(1, 7, "'{' cannot follow a 'value'"),
          E(1, 9, kNoKey)},
         {}},
        {"array without a name", "{\"a\" []}", 0, "{}",
         {E(1, 7, "'[' is not allowed here ('name' is missing"), E(1, 7, "'[' cannot follow a 'value' text"),
          E(1, 9, kNoKey)},
         {}},
        {"object after an element", "[1 {}]", 0, "[{}]", {E(1, 5, "'{' cannot follow a 'value' in JSON array")}, {}},
        {"array after an element", "[1 []]", 0, "[[]]", {E(1, 5, "'[' cannot follow a 'value'")}, {}},
        {"member without a value", "{\"a\":}", 0, "{}",
         {E(1, 7, "cannot store the value: 'value' is missing for JSON object type")}, {}},
        {"position of two errors", "{\n\"a\" 1}", 0, "{}",
         {E(2, 7, "Value '1' cannot follow a value: ',' or ':' missing?"), E(2, 7, kNoKey)}, {}},
        {"lone CR is no line end", "[1,\r2 x]", 0, "[i1,i2]",
         {E(1, 6, "Value 'x' cannot follow a value: ',' or ':' missing?")}, {}},
        {"CR LF is one line end", "[1,\r\n\r\n2 x]", 0, "[i1,i2]",
         {E(3, 5, "Value 'x' cannot follow a value: ',' or ':' missing?")}, {}},
        {"backspace outside a string", "[\b]", 0, "[]", {E(1, 4, "Literal '\b' is incorrect (did you forget quotes?)")}, {}},
        {"zero byte outside a string", std::string("[1,\0 2]", 7), 0, "[i1,i2]", {}, {}},
    };
    for (const ReadCase& c : cases) {
        // Puts the case name into failure messages; the line number alone would be the same for
        // all the cases.
        SCOPED_TRACE(c.what);
        const Parsed p = ParseBytes(c.doc, c.flags);
        EXPECT_EQ(Typed(p.value), c.value);
        EXPECT_EQ(p.errors, c.errors);
        EXPECT_EQ(p.warnings, c.warnings);
        // Warnings must not add to the return value: the tolerated cases return 0.
        EXPECT_EQ(p.result, static_cast<int>(c.errors.size()));
    }
}

// Input without an opening bracket or brace gives one error and must not disturb what the caller's
// value held before.
TEST(JsonReader, NoRootLeavesTheTargetAlone)
{
    struct {
        std::string doc;
        // The whole input is searched before the error is raised, so the column is the length plus
        // one: 12 characters give 13. The lone close bracket in "1]" does not count as a start.
        int col;
    } cases[] = {{"", 1}, {"no root here", 13}, {"\"lonely string\"", 16}, {"1]", 3}};
    for (const auto& c : cases) {
        // Even the lenient flags do not excuse a missing root.
        JsonReader reader(JSONREADFLAG_LENIENT, 30);
        // A value and a comment are set first, so that a reset of either one would be noticed.
        JsonValue target(5);
        target.AddComment("// kept");
        wxMemoryInputStream is(c.doc.data(), c.doc.size());
        EXPECT_EQ(reader.Parse(is, &target), 1) << c.doc;
        EXPECT_EQ(ToTexts(reader.GetErrors()), Texts{E(1, c.col, kNoRoot)}) << c.doc;
        EXPECT_EQ(Typed(target), "i5");
        EXPECT_EQ(target.GetCommentCount(), 1);
    }
    // Without a target the parse still runs.
    JsonReader reader(JSONREADFLAG_NONE, 30);
    // The missing comma is still counted as one error although there is nowhere to store the
    // result.
    EXPECT_EQ(reader.Parse(wxString("[1 2]"), nullptr), 1);
}

// Shows how the result meets a target that already holds data: an object root adds its members to
// an object, while an array root replaces it.
TEST(JsonReader, IntoAnExistingObject)
{
    JsonValue target;
    target["old"] = 1;
    JsonReader reader(JSONREADFLAG_NONE, 30);
    EXPECT_EQ(reader.Parse(wxString("{\"new\":2}"), &target), 0);
    // "old" survives the parse. The expected text has the names in alphabetical order, although
    // "old" was stored first.
    EXPECT_EQ(Typed(target), "{\"new\":i2,\"old\":i1}");
    // An array target becomes the object.
    EXPECT_EQ(reader.Parse(wxString("[3]"), &target), 0);
    EXPECT_EQ(Typed(target), "[i3]");
}

// Parses from a wxString instead of a stream, using one reader throughout, so the calls also show
// that nothing carries over between parses.
TEST(JsonReader, TextForm)
{
    JsonReader reader(JSONREADFLAG_NONE, 30);
    JsonValue v;
    // The qualifier is needed: the plain W in this file builds warning messages.
    EXPECT_EQ(reader.Parse(jsontest::W("[\"é😀\"]"), &v), 0);
    EXPECT_EQ(Typed(v), "[\"\\u{E9}\\u{1F600}\"]");
    // The text is read up to a zero character.
    JsonValue w;
    // The explicit length of 6 keeps the zero character and the two characters after it in the
    // string; without it the text would end at the zero anyway and prove nothing.
    EXPECT_EQ(reader.Parse(wxString(L"[1]\0 [", 6), &w), 0);
    EXPECT_EQ(Typed(w), "[i1]");
    // Text holding a lone surrogate has no UTF-8 form.
    wxString lone = "[\"";
    // Half of a surrogate pair, added as a single character between the two quotes.
    lone += wxUniChar(0xD800);
    lone += "\"]";
    EXPECT_EQ(reader.Parse(lone, &v), 1);
    EXPECT_EQ(ToTexts(reader.GetErrors()), Texts{E(1, 1, "the document text cannot be converted to UTF-8")});
    // Each parse starts afresh.
    EXPECT_EQ(reader.Parse(wxString("[]"), &v), 0);
    // The conversion error of the parse before must be gone.
    EXPECT_TRUE(reader.GetErrors().empty());
}

// A caller may have more data behind the document in the same stream, so the reader has to stop at
// the closing bracket and not fetch ahead.
TEST(JsonReader, StreamIsNotReadPastTheRoot)
{
    const std::string doc = "[1] rest";
    wxMemoryInputStream is(doc.data(), doc.size());
    JsonReader reader(JSONREADFLAG_NONE, 30);
    JsonValue v;
    EXPECT_EQ(reader.Parse(is, &v), 0);
    char rest[16] = {};
    is.Read(rest, sizeof rest);
    // Of the 8 bytes the reader took 3; the other 5, starting with the space, are still there.
    EXPECT_EQ(std::string(rest, is.LastRead()), " rest");
}

TEST(JsonReader, MessageLimits)
{
    std::string errors = "[";
    // The first 1 is stored and each of the other 40 lacks its comma, so 40 errors arise against a
    // limit of 30.
    for (int i = 0; i < 41; ++i)
        errors += "1 ";
    errors += "]";
    const Parsed e = ParseBytes(errors, JSONREADFLAG_LENIENT, 30);
    // The limit is 30 real messages plus one closing note, and the return value includes that
    // note.
    EXPECT_EQ(e.result, 31);
    ASSERT_EQ(e.errors.size(), 31u);
    // The last real error belongs to the 31st value. That digit is byte 62, the space that ends it
    // is byte 63, and so the column is 64.
    EXPECT_EQ(e.errors[29], E(1, 64, "Value '1' cannot follow a value: ',' or ':' missing?"));
    EXPECT_EQ(e.errors[30], "ERROR: too many error messages - ignoring further errors");

    std::string warnings = "[";
    // Under the lenient flags each NULL gives one warning about its letter case: 40 in all,
    // against the same limit of 30.
    for (int i = 0; i < 40; ++i)
        warnings += "NULL,";
    warnings += "]";
    const Parsed w = ParseBytes(warnings, JSONREADFLAG_LENIENT, 30);
    EXPECT_EQ(w.result, 0);
    ASSERT_EQ(w.warnings.size(), 31u);
    EXPECT_EQ(w.warnings[30], "Error: too many warning messages - ignoring further warnings");
    // The limit silences messages but does not stop the parse: all 40 values are stored.
    EXPECT_EQ(w.value.Size(), 40);
}

// Nesting beyond MaxDepth is reported once and skipped, while the levels above it are kept.
TEST(JsonReader, NestingIsCapped)
{
    const int depth = JsonReader::MaxDepth + 100;
    // The innermost array holds a string with two close brackets, and a single open bracket
    // follows the root. Neither may be taken for nesting, or the reader would lose count while
    // skipping the 100 surplus levels.
    const std::string doc = std::string(depth, '[') + "\"]]\"" + std::string(depth, ']') + "[";
    const Parsed p = ParseBytes(doc, JSONREADFLAG_NONE);
    // One error for the whole surplus, not one for each level.
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("Nesting too deep"), std::string::npos) << p.errors[0];
    int levels = 0;
    const JsonValue* v = &p.value;
    // Walks down through the first elements until there is none or it is not an array.
    while (v && v->IsArray()) {
        ++levels;
        // The unsigned 0u selects lookup by index; a plain 0 could also be taken for a null
        // pointer.
        v = v->Find(0u);
    }
    // The root itself is not counted in MaxDepth, hence one level more.
    EXPECT_EQ(levels, JsonReader::MaxDepth + 1);

    // Deeply unclosed input ends with a bounded list of messages.
    const Parsed open = ParseBytes(std::string(100000, '['), JSONREADFLAG_NONE);
    // Again 30 messages and the closing note, however many arrays are left open.
    EXPECT_EQ(open.result, 31);
}

// Runs under a locale with a decimal comma: the point must still be read as the decimal sign, so
// -0.25e1 stays -2.5.
TEST(JsonReader, NumbersIgnoreTheLocale)
{
    jsontest::InCommaLocale([] {
        const Parsed p = ParseBytes("[1.5, -0.25e1]", JSONREADFLAG_NONE);
        EXPECT_EQ(Typed(p.value), "[d1.5,d-2.5]");
        EXPECT_TRUE(p.errors.empty());
    });
}

namespace {

// One document and the single value in it whose comment is looked at.
struct CommentCase {
    const char* what;
    std::string doc;
    int flags;
    std::string path; // member name or element index; empty for the root
    // Empty means that the value must have no comment.
    std::string comment;
    // Compared just when a comment is expected; in the other cases the entry is a filler.
    int position;
    Texts errors;
};

// Finds a direct child of the root, or the root itself. The pointer leads into root and is valid
// no longer than root is.
const JsonValue* At(const JsonValue& root, const std::string& path)
{
    if (path.empty())
        return &root;
    // A leading digit means an element index, so a member name in the cases must not begin with
    // one.
    if (path[0] >= '0' && path[0] <= '9')
        return root.Find(static_cast<unsigned>(std::stoi(path)));
    return root.Find(wxString::FromUTF8(path));
}

} // namespace

TEST(JsonReader, Comments)
{
    // Two flags with separate jobs: one stores the comments, the other keeps them from being
    // errors. With the second alone the comment is read and dropped.
    const int keep = JSONREADFLAG_KEEP_COMMENTS | JSONREADFLAG_COMMENTS_OK;
    // Turns a comment on a line of its own towards the value before it instead of the one after
    // it; with no value before it, an error results.
    const int follows = keep | JSONREADFLAG_COMMENT_FOLLOWS;
    // The same document appears with both settings: "// after" goes to "a" with follows and to "b"
    // without. A comment on the line where a value ended belongs to that value, even behind the
    // comma. Line comments keep their line feed, while block comments end at the closing mark.
    const CommentCase cases[] = {
        {"inline after a comma", "{ \"a\" : 1, // note\n \"b\" : 2}", keep, "a", "// note\n", JSONCOMMENTPOS_INLINE, {}},
        {"inline after the value", "{ \"a\" : 1 // note\n}", keep, "a", "// note\n", JSONCOMMENTPOS_INLINE, {}},
        {"line before a member", "{\n // before\n \"a\" : 1\n}", keep, "a", "// before\n", JSONCOMMENTPOS_BEFORE, {}},
        {"line after a member", "{\n \"a\" : 1,\n // after\n \"b\" : 2\n}", follows, "a", "// after\n",
         JSONCOMMENTPOS_AFTER, {}},
        {"line after a member, default", "{\n \"a\" : 1,\n // after\n \"b\" : 2\n}", keep, "b", "// after\n",
         JSONCOMMENTPOS_BEFORE, {}},
        {"nothing to follow", "{\n // first\n \"a\" : 1\n}", follows, "a", "", JSONCOMMENTPOS_BEFORE,
         {E(3, 1, "Cannot find a value for storing the comment (flag AFTER)")}},
        {"block comment", "[1 /* c */\n]", keep, "0", "/* c */", JSONCOMMENTPOS_INLINE, {}},
        {"block over lines", "[\n/* one\n two */ 1]", keep, "0", "/* one\n two */", JSONCOMMENTPOS_BEFORE, {}},
        {"before the root", "// top\n{}", keep, "", "// top\n", JSONCOMMENTPOS_BEFORE, {}},
        {"before the root, following", "// top\n{}", follows, "", "", JSONCOMMENTPOS_BEFORE,
         {E(2, 1, "Cannot find a value for storing the comment (flag AFTER)")}},
        {"after a closed container", "{\"a\" : [1,\n2] // arr\n}", keep, "a", "// arr\n", JSONCOMMENTPOS_INLINE, {}},
        {"dropped without the flag", "[1 // x\n]", JSONREADFLAG_COMMENTS_OK, "0", "", JSONCOMMENTPOS_BEFORE, {}},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = ParseBytes(c.doc, c.flags);
        EXPECT_EQ(p.errors, c.errors);
        // The result points into p, which therefore has to live until the checks below are done.
        const JsonValue* v = At(p.value, c.path);
        // Stops the test before a missing value would be dereferenced.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Utf8(v->GetComment()), c.comment);
        if (!c.comment.empty()) {
            EXPECT_EQ(v->GetCommentPos(), c.position);
        }
    }
}

TEST(JsonReader, LineNumbers)
{
    // A value gets the line on which it is stored: at the comma or close
    // bracket that follows it.
    const Parsed p = ParseBytes("{\n\"a\" : 1,\n\"b\" : [\n2\n],\n\"c\" : 3\n}", JSONREADFLAG_NONE);
    // The lookups below use their results unchecked, so the document must have parsed without
    // errors.
    ASSERT_TRUE(p.errors.empty());
    EXPECT_EQ(p.value.Find("a")->GetLineNo(), 2);
    EXPECT_EQ(p.value.Find("b")->GetLineNo(), 5);
    EXPECT_EQ(p.value.Find("b")->Find(0u)->GetLineNo(), 5);
    EXPECT_EQ(p.value.Find("c")->GetLineNo(), 7);
    EXPECT_EQ(p.value.GetLineNo(), 7);
}
