// JSON value: construction, size classes, type tests, sharing and copy-on-write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/log.h>

#include "support/json/JsonValue.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::AssertLog;
using jsontest::Typed;

namespace {

// Checks the difference between the type a value reports and the type it stores: integers are kept
// as INT or UINT, and the reported size class follows from the number. Table rows pair a factory
// with both types and a canonical text. Later tests compare data pointers and reference counts to
// show that copies share their data until one of them changes, and that a value can be assigned or
// appended to itself. The last tests record assertions and log lines, so the recorder has to be in
// place before the values are touched.
struct Built {
    const char* what;
    // A function rather than a finished value, so that construction happens inside the loop, under
    // the trace naming the row.
    std::function<JsonValue()> make;
    JsonType type;        // GetType
    int stored;           // m_type
    const char* content;  // Typed() text
};

} // namespace

TEST(JsonValue, ConstructionAndSizeClasses)
{
    const unsigned char bytes[] = {1, 2};
    // The size class depends on the number, not on the C++ type passed in: 5L is SHORT, 40000 is
    // LONG and 2147483648 is INT64. Unsigned numbers change class after 65535 and after
    // 4294967295. Passing JSONTYPE_SHORT itself is different, as it is stored unchanged and holds
    // no number, so its content reads "invalid".
    const Built cases[] = {
        {"default", [] { return JsonValue(); }, JSONTYPE_NULL, JSONTYPE_NULL, "null"},
        {"type INVALID", [] { return JsonValue(JSONTYPE_INVALID); }, JSONTYPE_INVALID, JSONTYPE_INVALID, "invalid"},
        {"type SHORT unchecked", [] { return JsonValue(JSONTYPE_SHORT); }, JSONTYPE_SHORT, JSONTYPE_SHORT, "invalid"},
        {"short -1", [] { return JsonValue(short(-1)); }, JSONTYPE_SHORT, JSONTYPE_INT, "i-1"},
        {"ushort 65535", [] { return JsonValue((unsigned short)65535); }, JSONTYPE_USHORT, JSONTYPE_UINT, "u65535"},
        {"int 32767", [] { return JsonValue(32767); }, JSONTYPE_SHORT, JSONTYPE_INT, "i32767"},
        {"int -32768", [] { return JsonValue(-32768); }, JSONTYPE_SHORT, JSONTYPE_INT, "i-32768"},
        {"int 40000", [] { return JsonValue(40000); }, JSONTYPE_LONG, JSONTYPE_INT, "i40000"},
        {"int -32769", [] { return JsonValue(-32769); }, JSONTYPE_LONG, JSONTYPE_INT, "i-32769"},
        {"int min", [] { return JsonValue(int(-2147483647 - 1)); }, JSONTYPE_LONG, JSONTYPE_INT, "i-2147483648"},
        {"int64 2^31", [] { return JsonValue(wxInt64(2147483648LL)); }, JSONTYPE_INT64, JSONTYPE_INT, "i2147483648"},
        {"long long -2^31-1", [] { return JsonValue(-2147483649LL); }, JSONTYPE_INT64, JSONTYPE_INT, "i-2147483649"},
        {"long 5", [] { return JsonValue(5L); }, JSONTYPE_SHORT, JSONTYPE_INT, "i5"},
        {"uint 0", [] { return JsonValue(0u); }, JSONTYPE_USHORT, JSONTYPE_UINT, "u0"},
        {"uint 65536", [] { return JsonValue(65536u); }, JSONTYPE_ULONG, JSONTYPE_UINT, "u65536"},
        {"uint max", [] { return JsonValue(4294967295u); }, JSONTYPE_ULONG, JSONTYPE_UINT, "u4294967295"},
        {"uint64 2^32", [] { return JsonValue(wxUint64(4294967296ULL)); }, JSONTYPE_UINT64, JSONTYPE_UINT, "u4294967296"},
        {"unsigned long 7", [] { return JsonValue(7UL); }, JSONTYPE_USHORT, JSONTYPE_UINT, "u7"},
        {"double", [] { return JsonValue(1.5); }, JSONTYPE_DOUBLE, JSONTYPE_DOUBLE, "d1.5"},
        {"bool", [] { return JsonValue(true); }, JSONTYPE_BOOL, JSONTYPE_BOOL, "true"},
        {"wide text", [] { return JsonValue(wxT("ab")); }, JSONTYPE_STRING, JSONTYPE_STRING, "\"ab\""},
        {"null wide text", [] { return JsonValue(static_cast<const wxChar*>(nullptr)); }, JSONTYPE_STRING, JSONTYPE_STRING, "\"\""},
        {"UTF-8 text", [] { return JsonValue("\xC3\xA9"); }, JSONTYPE_STRING, JSONTYPE_STRING, "\"\\u{E9}\""},
        {"wxString", [] { return JsonValue(wxString("x")); }, JSONTYPE_STRING, JSONTYPE_STRING, "\"x\""},
        {"bytes", [&] { return JsonValue(bytes, 2); }, JSONTYPE_MEMORYBUFF, JSONTYPE_MEMORYBUFF, "b0102"},
        {"no bytes", [&] { return JsonValue(bytes, 0); }, JSONTYPE_MEMORYBUFF, JSONTYPE_MEMORYBUFF, "b"},
        {"cleared", [] { JsonValue v(5); v.Clear(); return v; }, JSONTYPE_INVALID, JSONTYPE_INVALID, "invalid"},
    };
    for (const Built& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonValue v = c.make();
        EXPECT_EQ(v.GetType(), c.type);
        // Reads the raw field, because GetType would give the derived class and hide what is
        // really stored.
        EXPECT_EQ(v.GetRefData()->m_type, c.stored);
        EXPECT_EQ(Typed(v), c.content);
        EXPECT_EQ(v.GetLineNo(), -1);
    }
    // A value built from a wxMemoryBuffer holds its own copy of the bytes.
    wxMemoryBuffer buff;
    buff.AppendByte(9);
    const JsonValue v(buff);
    // Copies of a wxMemoryBuffer share their storage. Had the value merely kept such a copy, this
    // append would show up in it as b090A.
    buff.AppendByte(10);
    EXPECT_EQ(Typed(v), "b09");
}

TEST(JsonValue, TypeTests)
{
    // Letters: s IsShort, S IsUShort, i IsInt/IsLong/IsInt32, u IsUInt/IsULong/IsUInt32,
    // I IsInt64, U IsUInt64, n IsNull, v IsValid, t IsString, c IsCString.
    auto tests = [](const JsonValue& v) {
        std::string r;
        if (v.IsShort()) r += 's';
        if (v.IsUShort()) r += 'S';
        // One letter stands for three tests that must agree. If just one of them fails, the letter
        // is missing and the expected text no longer matches.
        if (v.IsInt() && v.IsLong() && v.IsInt32()) r += 'i';
        if (v.IsUInt() && v.IsULong() && v.IsUInt32()) r += 'u';
        if (v.IsInt64()) r += 'I';
        if (v.IsUInt64()) r += 'U';
        if (v.IsNull()) r += 'n';
        if (v.IsValid()) r += 'v';
        if (v.IsString()) r += 't';
        if (v.IsCString()) r += 'c';
        return r;
    };
    // A number passes the test of its own class and of every wider class with the same signedness,
    // so 5 is short, int and int64 at once. Signed and unsigned do not mix: 5u passes none of the
    // signed tests.
    EXPECT_EQ(tests(JsonValue(5)), "siIv");
    EXPECT_EQ(tests(JsonValue(5u)), "SuUv");
    EXPECT_EQ(tests(JsonValue(70000)), "iIv");
    EXPECT_EQ(tests(JsonValue(70000u)), "uUv");
    // 2^40 does not fit in 32 bits, so only the 64-bit test remains true.
    EXPECT_EQ(tests(JsonValue(wxInt64(1) << 40)), "Iv");
    EXPECT_EQ(tests(JsonValue(wxUint64(1) << 40)), "Uv");
    EXPECT_EQ(tests(JsonValue()), "nv");
    // INVALID is the one type here for which IsValid fails; NULL above counts as valid.
    EXPECT_EQ(tests(JsonValue(JSONTYPE_INVALID)), "");
    EXPECT_EQ(tests(JsonValue(wxT("x"))), "vt");
    EXPECT_EQ(tests(JsonValue(JSONTYPE_CSTRING)), "vc");
}

TEST(JsonValue, SetType)
{
    AssertLog asserts;
    {
        JsonValue v(-1);
        // Changing between INT and UINT keeps the 64 bits as they are: -1 reads as 2^64-1, and
        // changing back restores -1.
        v.SetType(JSONTYPE_UINT);
        EXPECT_EQ(Typed(v), "u18446744073709551615");
        v.SetType(JSONTYPE_INT);
        EXPECT_EQ(Typed(v), "i-1");
    }
    {
        // Asking for the value's own size class changes nothing; another class
        // only stores the base type.
        JsonValue v(5);
        const JsonRefData* data = v.GetRefData();
        // The returned pointer is the value's current data, which shows that nothing was
        // reallocated.
        EXPECT_EQ(v.SetType(JSONTYPE_SHORT), data);
        EXPECT_EQ(v.GetRefData()->m_type, JSONTYPE_INT);
        JsonValue w(70000);
        // 70000 does not fit the SHORT class, but the number is not cut down; the class is worked
        // out again from it.
        w.SetType(JSONTYPE_SHORT);
        EXPECT_EQ(w.GetRefData()->m_type, JSONTYPE_INT);
        EXPECT_EQ(Typed(w), "i70000");
    }
    {
        // A new container, text or buffer starts empty; comments and line stay.
        JsonValue v("text");
        v.AddComment("// c");
        v.SetLineNo(12);
        v.SetType(JSONTYPE_ARRAY);
        EXPECT_EQ(v.Size(), 0);
        // Puts an element in first, so the change to STRING has some content to discard.
        v.Append(1);
        v.SetType(JSONTYPE_STRING);
        EXPECT_EQ(Typed(v), "\"\"");
        v.SetType(JSONTYPE_MEMORYBUFF);
        EXPECT_EQ(Typed(v), "b");
        EXPECT_EQ(v.GetCommentCount(), 1);
        EXPECT_EQ(v.GetLineNo(), 12);
        // SetType turns CSTRING into STRING, unlike the constructor, which keeps CSTRING as given.
        v.SetType(JSONTYPE_CSTRING);
        EXPECT_EQ(v.GetType(), JSONTYPE_STRING);
    }
    // None of the conversions so far may assert. This also makes sure that the single condition
    // expected below comes from the type 17 call.
    EXPECT_TRUE(asserts.Take().empty());

    JsonValue v;
    v["a"] = 1;
    // 17 is one past the last type. The call asserts, then leaves the value INVALID with its
    // member gone, and Size gives -1 as for anything that is not a container.
    v.SetType(static_cast<JsonType>(17));
    EXPECT_EQ(v.GetType(), JSONTYPE_INVALID);
    EXPECT_EQ(v.Size(), -1);
    EXPECT_EQ(asserts.Take(), std::vector<std::string>{
        "JsonValue::SetType: (type >= JSONTYPE_INVALID) && (type <= JSONTYPE_MEMORYBUFF)"});
}

TEST(JsonValue, TypeNames)
{
    // The index is the numeric value of the type, so the entries must stay in the order of the
    // enum. Numbers outside 0 to 16 give an empty text.
    const char* names[] = {"JSONTYPE_INVALID", "JSONTYPE_NULL",   "JSONTYPE_INT",     "JSONTYPE_UINT",
                           "JSONTYPE_DOUBLE",  "JSONTYPE_STRING", "JSONTYPE_CSTRING", "JSONTYPE_BOOL",
                           "JSONTYPE_ARRAY",   "JSONTYPE_OBJECT", "JSONTYPE_LONG",    "JSONTYPE_INT64",
                           "JSONTYPE_ULONG",   "JSONTYPE_UINT64", "JSONTYPE_SHORT",   "JSONTYPE_USHORT",
                           "JSONTYPE_MEMORYBUFF"};
    for (int t = 0; t <= 16; ++t)
        EXPECT_EQ(JsonValue::TypeToString(t), names[t]);
    EXPECT_EQ(JsonValue::TypeToString(17), "");
    EXPECT_EQ(JsonValue::TypeToString(-1), "");
}

TEST(JsonValue, CopiesShareUntilChanged)
{
    JsonValue a;
    // Indexing a missing name creates the member, and the chain turns the new value into an
    // object. Append on the next line makes an array in the same way.
    a["x"]["y"] = 1;
    a["list"].Append(2);
    a.AddComment("// about a");
    a.SetLineNo(4);

    JsonValue b = a;
    EXPECT_EQ(b.GetRefData(), a.GetRefData());
    EXPECT_EQ(a.GetRefData()->GetRefCount(), 2);

    // A change through one handle is never seen through the other; only the
    // changed path is copied, the rest stays shared.
    b["x"]["y"] = 2;
    b["list"].Append(3);
    EXPECT_EQ(Typed(a), "{\"list\":[i2],\"x\":{\"y\":i1}}");
    EXPECT_EQ(Typed(b), "{\"list\":[i2,i3],\"x\":{\"y\":i2}}");
    EXPECT_NE(b.GetRefData(), a.GetRefData());
    // The private copy made for the change takes the comments and the line number along.
    EXPECT_EQ(b.GetComment(), "// about a\n");
    EXPECT_EQ(b.GetLineNo(), 4);

    JsonValue c = a;
    EXPECT_EQ(c.Find("x")->GetRefData(), a.Find("x")->GetRefData());
    // Adding a member copies only the top level. The "x" member was not touched, so both objects
    // still point to the same data for it.
    c["other"] = true;
    EXPECT_EQ(c.Find("x")->GetRefData(), a.Find("x")->GetRefData());
    EXPECT_FALSE(a.HasMember("other"));

    // Assigning a scalar to a copy keeps the copy's comments and line, drops
    // its members, and leaves the original whole.
    JsonValue d = a;
    d = 7;
    EXPECT_EQ(Typed(d), "i7");
    EXPECT_EQ(d.GetComment(), "// about a\n");
    EXPECT_EQ(d.GetLineNo(), 4);
    EXPECT_EQ(a.Size(), 2);

    // Clear and DeepCopy leave the other holders alone.
    JsonValue e = a;
    // Clearing also resets comments and line number, whereas assigning a scalar above kept them.
    e.Clear();
    EXPECT_EQ(e.GetType(), JSONTYPE_INVALID);
    EXPECT_EQ(e.GetCommentCount(), 0);
    EXPECT_EQ(e.GetLineNo(), -1);
    EXPECT_EQ(a.Size(), 2);
    JsonValue f;
    // Separate data with equal content, where a plain copy would have shared it.
    f.DeepCopy(a);
    EXPECT_NE(f.GetRefData(), a.GetRefData());
    EXPECT_TRUE(f.IsSameAs(a));
    // By now every copy has gained data of its own, so only the original handle still counts.
    EXPECT_EQ(a.GetRefData()->GetRefCount(), 1);
}

TEST(JsonValue, BuffersAreCopiedWithTheirData)
{
    const unsigned char bytes[] = {1, 2, 3};
    JsonValue a(bytes, 3);
    JsonValue b = a;
    // Separates the data without changing its content. The bytes themselves must be duplicated,
    // because a copied wxMemoryBuffer would still share them and the append below would reach both
    // values.
    b.AllocExclusive();
    EXPECT_NE(a.AsMemoryBuff().GetData(), b.AsMemoryBuff().GetData());
    b.AsMemoryBuff().AppendByte(4); // the returned buffer shares the value's bytes
    EXPECT_EQ(Typed(a), "b010203");
    EXPECT_EQ(Typed(b), "b01020304");
}

TEST(JsonValue, SelfAssignmentAndSelfAppend)
{
    JsonValue v;
    v["child"]["leaf"] = 1;
    // The assignment has to take hold of the child's data before letting go of the parent's, or
    // the child would be destroyed before it could be kept.
    v = v["child"]; // the new data lives inside the old
    EXPECT_EQ(Typed(v), "{\"leaf\":i1}");
    v = v;
    EXPECT_EQ(Typed(v), "{\"leaf\":i1}");

    JsonValue a;
    a.Append(1);
    // The appended element is the array as it was before the call, [1], so no array ends up
    // containing itself.
    a.Append(a);
    EXPECT_EQ(Typed(a), "[i1,[i1]]");
    // The argument is an element of the very array that is growing, and its content must survive
    // the append.
    a.Append(*a.Find(1));
    EXPECT_EQ(Typed(a), "[i1,[i1],[i1]]");

    JsonValue s("ab");
    // The source text comes from the value being overwritten, so it must be copied before the old
    // text goes.
    s = s.AsCString();
    EXPECT_EQ(Typed(s), "\"ab\"");
    s = s.AsString();
    EXPECT_EQ(Typed(s), "\"ab\"");
}

namespace {

// Exposes the data factories.
class ProbeValue : public JsonValue
{
public:
    using JsonValue::CloneRefData;
};

// A log target that collects messages in memory, so a test can look at them afterwards.
class TraceCapture : public wxLog
{
public:
    std::vector<std::string> lines;

protected:
    // The log may already have put a prefix such as the time in front, so the tests search within
    // a line instead of comparing all of it.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { lines.push_back(msg.utf8_string()); }
};

} // namespace

TEST(JsonValue, CloneWithoutSourceIsReported)
{
    AssertLog asserts;
    ProbeValue probe;
    // With no source the call asserts but still returns new INVALID data. The caller owns that
    // data, hence the delete below.
    JsonRefData* data = probe.CloneRefData(nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_type, JSONTYPE_INVALID);
    delete data;
    EXPECT_EQ(asserts.Take(), std::vector<std::string>{"JsonValue::CloneRefData: otherData"});
}

TEST(JsonValue, CopyOnWriteTrace)
{
    TraceCapture* capture = new TraceCapture;
    wxLog* old = wxLog::SetActiveTarget(capture);
    wxLog::SetVerbose(true);
    wxLog::AddTraceMask("traceCOW");

    JsonValue a(1);
    JsonValue b = a;
    // Sharing logs nothing; this assignment triggers the copy. The three lines are the start with
    // a count of 2, the clone, and the end with a count of 1.
    b = 2;

    wxLog::RemoveTraceMask("traceCOW");
    // The old target goes back and the lines are copied out before the capture is deleted. The
    // checks come last, because a failed ASSERT leaves the test at once and would skip this
    // cleanup.
    wxLog::SetActiveTarget(old);
    std::vector<std::string> lines = capture->lines;
    delete capture;

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("(JsonValue::COW) COW() START data="), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("data->m_count=2"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("(JsonValue::CloneRefData) CloneRefData() PROGR: other=1 data=1"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("COW() END"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("data->m_count=1"), std::string::npos) << lines[2];
}
