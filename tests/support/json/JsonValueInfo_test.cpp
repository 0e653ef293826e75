// JSON value: comparison, comments, byte buffers and diagnostic texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/json/JsonValue.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::ArrayOf;
using jsontest::AssertLog;
using jsontest::Utf8;

namespace {

// Checks how JSON values compare, hold comments, turn into byte buffers and describe themselves as
// text. Two small helpers build the inputs, one wrapping a value in a single-member object and one
// filling a buffer from a byte list, and table-driven loops pass them to JsonValue. The tests
// share no state, so their order does not matter. Where an internal assertion is expected, an
// AssertLog is alive before the call, and its recorded conditions are taken afterwards.
JsonValue Member(const char* name, const JsonValue& v)
{
    JsonValue o;
    o[name] = v;
    return o;
}

wxMemoryBuffer Bytes(std::initializer_list<unsigned char> bytes)
{
    // Starts with no data, so an empty list gives a buffer of length 0, which the comparison table
    // below relies on.
    wxMemoryBuffer b(0);
    for (unsigned char c : bytes)
        b.AppendData(&c, 1);
    return b;
}

} // namespace

TEST(JsonValueInfo, IsSameAs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    JsonValue ab = Member("a", 1);
    ab["b"] = 2;
    // Both objects have one member but under different names. Looking up "a" in the second finds
    // nothing, and the table expects that absence to equal a stored INVALID value.
    JsonValue aInvalid = Member("a", JsonValue(JSONTYPE_INVALID));
    JsonValue bInvalid = Member("b", JsonValue(JSONTYPE_INVALID));
    // Numbers compare by value across types, so INT 5 equals DOUBLE 5.0. For 2^64-1 against 2^64
    // the unsigned number rounds up to 2^64 when converted to double, hence the match. INT -1 and
    // the largest UINT have the same 64 bits but are different numbers.
    struct {
        const char* what;
        JsonValue a, b;
        bool same;
    } cases[] = {
        {"INT 5, UINT 5", JsonValue(5), JsonValue(5u), true},
        {"INT 5, DOUBLE 5.0", JsonValue(5), JsonValue(5.0), true},
        {"UINT 5, DOUBLE 5.5", JsonValue(5u), JsonValue(5.5), false},
        {"UINT 2^64-1, DOUBLE 2^64", JsonValue(wxUint64(18446744073709551615ULL)), JsonValue(18446744073709551616.0), true},
        {"INT 5, text 5", JsonValue(5), JsonValue("5"), false},
        {"NULL, INVALID", JsonValue(), JsonValue(JSONTYPE_INVALID), false},
        {"NULL, NULL", JsonValue(), JsonValue(), true},
        {"INVALID, INVALID", JsonValue(JSONTYPE_INVALID), JsonValue(JSONTYPE_INVALID), true},
        {"INT -1, UINT max", JsonValue(-1), JsonValue(wxUint64(18446744073709551615ULL)), false},
        {"INT max, UINT same", JsonValue(9223372036854775807LL), JsonValue(wxUint64(9223372036854775807ULL)), true},
        {"INT 70000, INT 70000", JsonValue(70000), JsonValue(70000), true},
        {"0.0, -0.0", JsonValue(0.0), JsonValue(-0.0), true},
        {"NaN, NaN", JsonValue(nan), JsonValue(nan), false},
        {"texts", JsonValue("ab"), JsonValue(wxT("ab")), true},
        {"texts differ in case", JsonValue("ab"), JsonValue("aB"), false},
        {"bools", JsonValue(true), JsonValue(false), false},
        {"CSTRING types", JsonValue(JSONTYPE_CSTRING), JsonValue(JSONTYPE_CSTRING), true},
        {"CSTRING, empty STRING", JsonValue(JSONTYPE_CSTRING), JsonValue(""), false},
        {"buffers", JsonValue(Bytes({1, 2})), JsonValue(Bytes({1, 2})), true},
        {"buffers differ", JsonValue(Bytes({1, 2})), JsonValue(Bytes({1, 3})), false},
        {"buffer, array", JsonValue(Bytes({1})), ArrayOf({1}), false},
        {"[1,2], [1,2.0]", ArrayOf({1, 2}), ArrayOf({1, 2.0}), true},
        {"[1,2], [2,1]", ArrayOf({1, 2}), ArrayOf({2, 1}), false},
        {"[1], [1,1]", ArrayOf({1}), ArrayOf({1, 1}), false},
        {"{a:1}, {b:1}", Member("a", 1), Member("b", 1), false},
        {"{a:1}, {a:1u}", Member("a", 1), Member("a", 1u), true},
        {"sizes differ", Member("a", 1), ab, false},
        {"nested", Member("x", ArrayOf({Member("y", "z")})), Member("x", ArrayOf({Member("y", "z")})), true},
        {"missing member is INVALID", aInvalid, bInvalid, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.IsSameAs(c.b), c.same) << c.what;
        // The result must not depend on which side makes the call, since the two operands may have
        // different types.
        EXPECT_EQ(c.b.IsSameAs(c.a), c.same) << c.what << " (reversed)";
    }

    // A copy shares the data and is the same without looking at the content.
    const JsonValue n(nan);
    // By content NaN differs from itself, as the table's NaN row shows, so only the shared data
    // can make this comparison true.
    const JsonValue copy = n;
    EXPECT_TRUE(n.IsSameAs(copy));
    // Comments and lines are not compared.
    JsonValue commented(5);
    commented.AddComment("// c");
    commented.SetLineNo(3);
    EXPECT_TRUE(commented.IsSameAs(JsonValue(5)));

    AssertLog asserts;
    // Type 20 lies beyond the last type, 16. The two temporaries have separate data, so the
    // comparison gets as far as the type and reports it once, yet still answers true.
    EXPECT_TRUE(JsonValue(static_cast<JsonType>(20)).IsSameAs(JsonValue(static_cast<JsonType>(20))));
    EXPECT_EQ(asserts.TakeConditions(), std::vector<std::string>{"JsonValue::IsSameAs() unexpected JsonType"});
}

TEST(JsonValueInfo, Comments)
{
    JsonValue v(1);
    EXPECT_EQ(v.GetCommentPos(), JSONCOMMENTPOS_BEFORE);
    // AddComment returns the new number of comments. A line comment without a line feed gets one,
    // because it would otherwise run into whatever follows it.
    EXPECT_EQ(v.AddComment("// x"), 1);
    EXPECT_EQ(Utf8(v.GetComment(0)), "// x\n");
    EXPECT_EQ(v.AddComment("/* block */  \n"), 2);
    EXPECT_EQ(Utf8(v.GetComment(1)), "/* block */  \n");
    EXPECT_EQ(Utf8(v.GetComment()), "// x\n/* block */  \n");
    // An index past the end gives an empty text instead of failing.
    EXPECT_EQ(Utf8(v.GetComment(2)), "");

    // Rejected texts change neither the list nor the position.
    const char* rejected[] = {"/", "# x", "/x", "/* open", "/* c */\r\n", "", "/*"};
    for (const char* text : rejected) {
        // The position passed here differs from the stored one, so a call that saved it before
        // checking the text would be noticed.
        EXPECT_EQ(v.AddComment(text, JSONCOMMENTPOS_AFTER), -1) << text;
        EXPECT_EQ(v.GetCommentCount(), 2) << text;
        EXPECT_EQ(v.GetCommentPos(), JSONCOMMENTPOS_BEFORE) << text;
    }
    EXPECT_EQ(v.AddComment("/*/"), 3);
    // A text that already ends in a line feed does not get a second one.
    EXPECT_EQ(v.AddComment("// newline kept\n"), 4);
    EXPECT_EQ(Utf8(v.GetComment(3)), "// newline kept\n");

    JsonValue p(2);
    EXPECT_EQ(p.AddComment("// a", JSONCOMMENTPOS_INLINE), 1);
    EXPECT_EQ(p.GetCommentPos(), JSONCOMMENTPOS_INLINE);
    // The DEFAULT position means "keep the present one", so INLINE from the first call stays.
    EXPECT_EQ(p.AddComment("// b", JSONCOMMENTPOS_DEFAULT), 2);
    EXPECT_EQ(p.GetCommentPos(), JSONCOMMENTPOS_INLINE);

    wxArrayString list;
    list.Add("// one");
    list.Add("bad");
    list.Add("/* two */");
    JsonValue q;
    // The list form returns how many texts were accepted, not the total: "bad" is skipped, leaving
    // 2 of 3.
    EXPECT_EQ(q.AddComment(list, JSONCOMMENTPOS_AFTER), 2);
    EXPECT_EQ(q.GetCommentPos(), JSONCOMMENTPOS_AFTER);
    EXPECT_EQ(q.GetCommentArray().size(), 2u);
    // The source list grows during this call. Two are added to the two present, giving 4, so the
    // loop must not chase its own additions.
    EXPECT_EQ(q.AddComment(q.GetCommentArray()), 2); // its own list
    EXPECT_EQ(q.GetCommentCount(), 4);

    // Comments belong to the shared data: copies see them until one changes.
    JsonValue copy = q;
    copy.ClearComments();
    EXPECT_EQ(copy.GetCommentCount(), 0);
    // Clearing removes the texts but keeps the position.
    EXPECT_EQ(copy.GetCommentPos(), JSONCOMMENTPOS_AFTER);
    EXPECT_EQ(q.GetCommentCount(), 4);

    JsonValue line;
    EXPECT_EQ(line.GetLineNo(), -1);
    JsonValue lineCopy = line;
    lineCopy.SetLineNo(8);
    EXPECT_EQ(lineCopy.GetLineNo(), 8);
    EXPECT_EQ(line.GetLineNo(), -1);
}

TEST(JsonValueInfo, ByteBuffers)
{
    const wxMemoryBuffer b = Bytes({0x01, 0xAB, 0xFF});
    // The text is an address, the full length in brackets, then at most the given number of bytes.
    // With a limit of 2 the length still reads 3. The address changes from run to run, so it is
    // cut off at the first space and checked separately.
    const std::string five = Utf8(JsonValue::MemoryBuffToString(b, 5));
    const std::string two = Utf8(JsonValue::MemoryBuffToString(b, 2));
    EXPECT_EQ(five.substr(five.find(' ')), " (3) 01 AB FF ");
    EXPECT_EQ(two.substr(two.find(' ')), " (3) 01 AB ");
    EXPECT_EQ(five.substr(0, five.find(' ')), Utf8(wxString::Format("%p", b.GetData())));

    // Only elements of the SHORT class from 0 to 255 become bytes. Here 1 and 255 pass, while 256,
    // -1, the text, the unsigned 7 and the double are skipped.
    JsonValue a(JSONTYPE_ARRAY);
    a.Append(1);
    a.Append(255);
    a.Append(256);
    a.Append(-1);
    a.Append("x");
    a.Append(7u); // USHORT, not SHORT
    a.Append(2.0);
    const wxMemoryBuffer out = JsonValue::ArrayToMemoryBuff(a);
    EXPECT_EQ(testutil::Hex(out.GetData(), out.GetDataLen()), "01 FF");
    EXPECT_EQ(JsonValue::ArrayToMemoryBuff(JsonValue(5)).GetDataLen(), 0u);

    struct {
        wxMemoryBuffer a, b;
        int result;
    } cases[] = {
        {Bytes({1, 2}), Bytes({1, 2, 3}), -1},
        {Bytes({1, 3}), Bytes({1, 2}), 1},
        {Bytes({1, 2}), Bytes({1, 2}), 0},
        {Bytes({0x80}), Bytes({0x7F}), 1}, // bytes compare unsigned
        {Bytes({}), Bytes({}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonValue::CompareMemoryBuff(c.a, c.b), c.result)
            << testutil::Hex(c.a.GetData(), c.a.GetDataLen()) << " / "
            << testutil::Hex(c.b.GetData(), c.b.GetDataLen());
    // Against a raw pointer, the buffer's length decides how many bytes are read, so the raw data
    // must be at least that long. Two bytes of {1, 2, 4} match {1, 2} and the 4 is ignored.
    const unsigned char raw[] = {1, 2, 4};
    EXPECT_EQ(JsonValue::CompareMemoryBuff(Bytes({1, 2, 3}), raw), -1);
    EXPECT_EQ(JsonValue::CompareMemoryBuff(Bytes({1, 2}), raw), 0);
}

TEST(JsonValueInfo, Diagnostics)
{
    EXPECT_EQ(Utf8(Member("a", 1).GetInfo()),
              "Object: Type=JSONTYPE_OBJECT Size=1 comments=0\n    Member name: a\n");
    JsonValue five(5);
    five.AddComment("// c");
    EXPECT_EQ(Utf8(five.GetInfo()), "Object: Type=JSONTYPE_INT Size=-1 comments=1\n");

    const JsonValue v(5);
    // Exists only to hold a second reference, which the dump reports as two shares.
    const JsonValue share = v;
    // Dump names the size class, SHORT, whereas GetInfo above names the stored type, INT, for the
    // same number.
    EXPECT_EQ(Utf8(v.Dump()), "Object: Type=JSONTYPE_SHORT Size=-1 comments=0\n"
                              "      : RefData="
                                  + Utf8(wxString::Format("%p", static_cast<void*>(v.GetRefData())))
                                  + " Num shares=2\n");

    JsonValue nested = ArrayOf({ArrayOf({1}), Member("m", "x")});
    const std::string dump = Utf8(nested.Dump(true, 2));
    std::vector<std::string> firsts;
    // Keeps just the "Object:" lines, cut before the comment count, so the addresses in the other
    // lines do not matter. Starting from indent 2, each level adds 3 blanks: 2, 5, 8.
    for (size_t pos = 0; pos < dump.size();) {
        const size_t end = dump.find('\n', pos);
        const std::string line = dump.substr(pos, end - pos);
        if (line.find("Object:") != std::string::npos)
            firsts.push_back(line.substr(0, line.find(" comments")));
        pos = end + 1;
    }
    EXPECT_EQ(firsts, (std::vector<std::string>{"  Object: Type=JSONTYPE_ARRAY Size=2",
                                                "     Object: Type=JSONTYPE_ARRAY Size=1",
                                                "        Object: Type=JSONTYPE_SHORT Size=-1",
                                                "     Object: Type=JSONTYPE_OBJECT Size=1",
                                                "        Object: Type=JSONTYPE_STRING Size=-1"}));
    // A negative indent adds no blanks, so the text starts directly with "Object".
    EXPECT_EQ(std::string(Utf8(nested.Dump(false, -4))).find("Object"), 0u);
}
