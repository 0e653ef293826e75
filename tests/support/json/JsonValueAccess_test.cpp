// JSON value: typed accessors, text form, arrays and objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/json/JsonValue.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::AssertLog;
using jsontest::Typed;
using jsontest::Utf8;

namespace {

// Turns results of different types into one text form for the table. A bool becomes "1" or "0",
// and a double gets six decimals, so 0.25 is "0.250000".
template <class T>
std::string Str(T v)
{
    return std::to_string(v);
}

struct AccessCase {
    const char* what;
    JsonValue value;
    // The accessor under test, wrapped so that rows with different return types fit in one table.
    std::function<std::string(const JsonValue&)> read;
    std::string result;
    const char* reported; // condition text, or "" when nothing is reported
};

} // namespace

// An accessor used on the wrong type reports the failed condition and still returns a value taken
// from the stored bits. Callers therefore get a truncated or reinterpreted number, not a default.
TEST(JsonValueAccess, TypedAccessorsReportAndReturnStoredBits)
{
    JsonValue boolTrue(true);
    // Results that do not fit keep their low bits: 2^32 as an int is 0, -2^32-1 as a 32-bit long
    // is -1, and 70000 as a short is 70000 - 65536 = 4464. AsBool() on 256 is false because the
    // low byte is 0. The stored type counts as well as the range, so an unsigned 5 is reported by
    // AsInt(). AsUInt32() reports the condition of AsULong(), while AsCString() and AsArray()
    // return null without a report.
    const AccessCase cases[] = {
        {"AsInt on INT -5", JsonValue(-5), [](const JsonValue& v) { return Str(v.AsInt()); }, "-5", ""},
        {"AsInt on UINT 5", JsonValue(5u), [](const JsonValue& v) { return Str(v.AsInt()); }, "5", "IsInt()"},
        {"AsInt on INT 2^32", JsonValue(wxInt64(4294967296LL)), [](const JsonValue& v) { return Str(v.AsInt()); }, "0", "IsInt()"},
        {"AsInt64 on INT 2^32", JsonValue(wxInt64(4294967296LL)), [](const JsonValue& v) { return Str(v.AsInt64()); }, "4294967296", ""},
        {"AsUInt64 on INT 5", JsonValue(5), [](const JsonValue& v) { return Str(v.AsUInt64()); }, "5", "IsUInt64()"},
        {"AsUInt on UINT 70000", JsonValue(70000u), [](const JsonValue& v) { return Str(v.AsUInt()); }, "70000", ""},
        {"AsLong on INT 70000", JsonValue(70000), [](const JsonValue& v) { return Str(v.AsLong()); }, "70000", ""},
        {"AsLong on INT -2^32-1", JsonValue(-4294967297LL), [](const JsonValue& v) { return Str(v.AsLong()); }, "-1", "IsLong()"},
        {"AsULong on UINT 2^32+1", JsonValue(wxUint64(4294967297ULL)), [](const JsonValue& v) { return Str(v.AsULong()); }, "1", "IsULong()"},
        {"AsInt32 on INT 5", JsonValue(5), [](const JsonValue& v) { return Str(v.AsInt32()); }, "5", ""},
        {"AsUInt32 on INT 5", JsonValue(5), [](const JsonValue& v) { return Str(v.AsUInt32()); }, "5", "IsULong()"},
        {"AsShort on INT 70000", JsonValue(70000), [](const JsonValue& v) { return Str(v.AsShort()); }, "4464", "IsShort()"},
        {"AsUShort on INT -1", JsonValue(-1), [](const JsonValue& v) { return Str(v.AsUShort()); }, "65535", "IsUShort()"},
        {"AsDouble on DOUBLE", JsonValue(0.25), [](const JsonValue& v) { return Str(v.AsDouble()); }, "0.250000", ""},
        {"AsDouble on INT 0", JsonValue(0), [](const JsonValue& v) { return Str(v.AsDouble()); }, "0.000000", "IsDouble()"},
        {"AsBool on BOOL", boolTrue, [](const JsonValue& v) { return Str(v.AsBool()); }, "1", ""},
        {"AsBool on INT 256", JsonValue(256), [](const JsonValue& v) { return Str(v.AsBool()); }, "0", "data->m_type == JSONTYPE_BOOL"},
        {"AsBool on INT 3", JsonValue(3), [](const JsonValue& v) { return Str(v.AsBool()); }, "1", "data->m_type == JSONTYPE_BOOL"},
        {"AsCString on STRING", JsonValue("ab"), [](const JsonValue& v) { return Utf8(v.AsCString()); }, "ab", ""},
        {"AsCString on INT", JsonValue(1), [](const JsonValue& v) { return Str(v.AsCString() == nullptr); }, "1", ""},
        {"AsMemoryBuff on text", JsonValue("x"), [](const JsonValue& v) { return Str(v.AsMemoryBuff().GetDataLen()); }, "0", "IsMemoryBuff()"},
        {"AsArray on object", JsonValue(JSONTYPE_OBJECT), [](const JsonValue& v) { return Str(v.AsArray() == nullptr && v.AsMap() != nullptr); }, "1", ""},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log per row keeps the reports of one row out of the next. It must exist before the
        // read, as it takes the place of the normal assertion handler.
        AssertLog asserts;
        EXPECT_EQ(c.read(c.value), c.result);
        const std::vector<std::string> reported = asserts.TakeConditions();
        // An empty text means that no report is expected. In that branch reported[0] is evaluated
        // only if the check fails, when there is at least one entry.
        if (*c.reported)
            EXPECT_EQ(reported, std::vector<std::string>{c.reported});
        else
            EXPECT_TRUE(reported.empty()) << reported[0];
    }
}

// The forms with an out parameter return false on a mismatch, leave the variable as it was and
// report nothing, so they suit code that probes for a type.
TEST(JsonValueAccess, OutParameterFormsTestQuietly)
{
    AssertLog asserts;
    int i = 42;
    // The value 5 would fit, but it is stored as unsigned and is refused all the same.
    EXPECT_FALSE(JsonValue(5u).AsInt(i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(JsonValue(-7).AsInt(i));
    EXPECT_EQ(i, -7);
    wxUint64 u = 1;
    EXPECT_FALSE(JsonValue(5).AsUInt64(u));
    EXPECT_EQ(u, 1u);
    wxString s = "keep";
    EXPECT_FALSE(JsonValue(5).AsString(s));
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(JsonValue("t").AsString(s));
    EXPECT_EQ(s, "t");
    short sh = 0;
    // Refused for its range: 70000 is above 32767.
    EXPECT_FALSE(JsonValue(70000).AsShort(sh));
    bool b = false;
    EXPECT_TRUE(JsonValue(true).AsBool(b));
    EXPECT_TRUE(b);
    double d = 0;
    EXPECT_FALSE(JsonValue(1).AsDouble(d));
    const wxChar* p = nullptr;
    EXPECT_FALSE(JsonValue("x").AsCString(p)); // a text is a STRING, not a CSTRING
    wxMemoryBuffer buff;
    // The length argument makes this a byte buffer; the same literal without it would be a text.
    EXPECT_TRUE(JsonValue("\x01", 1).AsMemoryBuff(buff));
    EXPECT_EQ(buff.GetDataLen(), 1u);
    EXPECT_TRUE(asserts.Take().empty());
}

TEST(JsonValueAccess, TextForm)
{
    JsonValue array;
    array.Append(1);
    array.Append(2);
    JsonValue object;
    object["k"] = 1;
    const unsigned char bytes[] = {0x01, 0xAB, 0xFF, 0x10, 0x20, 0x30};
    // Doubles are shown with up to 10 significant digits, so 1.0 / 3.0 ends after ten 3s and 2.0
    // loses its point. Containers show only their element count: the array [1,2] gives "[2]" and
    // the object with one member gives "{1}".
    struct {
        JsonValue value;
        std::string text;
    } cases[] = {
        {JsonValue(-5), "-5"},
        {JsonValue(wxUint64(18446744073709551615ULL)), "18446744073709551615"},
        {JsonValue(-9223372036854775807LL - 1), "-9223372036854775808"},
        {JsonValue(0.1), "0.1"},
        {JsonValue(1.0 / 3.0), "0.3333333333"},
        {JsonValue(1e20), "1e+20"},
        {JsonValue(2.0), "2"},
        {JsonValue(true), "true"},
        {JsonValue(), "null"},
        {JsonValue(JSONTYPE_INVALID), "<invalid>"},
        {JsonValue(JSONTYPE_CSTRING), ""},
        {JsonValue("x y"), "x y"},
        {array, "[2]"},
        {object, "{1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(c.value.AsString()), c.text);

    // A buffer: address, full length, then at most 5 bytes.
    const std::string buffText = Utf8(JsonValue(bytes, 6).AsString());
    // The address differs between runs, so the comparison starts at the first space. Six bytes
    // went in and five are shown, each followed by a space, which is why the text ends in one.
    EXPECT_EQ(buffText.substr(buffText.find(' ')), " (6) 01 AB FF 10 20 ");

    // Created only now because the cases above are not expected to report anything; the unknown
    // type below is.
    AssertLog asserts;
    EXPECT_EQ(Utf8(JsonValue(static_cast<JsonType>(17)).AsString()),
              "JsonValue::AsString(): Unknown JSON type ''");
    // This is an unconditional failure without a condition text of its own, so the log holds its
    // message instead.
    EXPECT_EQ(asserts.TakeConditions(), std::vector<std::string>{"JsonValue::AsString(): Unknown JSON type ''"});
}

TEST(JsonValueAccess, NumbersIgnoreTheLocale)
{
    // A number formatted through the thread's locale would come out as "0,5" here. The helper
    // checks that the comma is really in effect before it runs the body, and fails the test if the
    // locale cannot be made.
    jsontest::InCommaLocale([] {
        EXPECT_EQ(Utf8(JsonValue(0.5).AsString()), "0.5");
        EXPECT_EQ(Utf8(JsonValue(-1234.25).AsString()), "-1234.25");
    });
}

TEST(JsonValueAccess, IndexAndKeyAccessReshapeTheValue)
{
    JsonValue v;
    // Indexing past the end turns the null value into an array and fills it up with nulls, so
    // index 3 gives four elements. The reference stays tied to the last one, and the assignment
    // below writes into the array through it.
    JsonValue& last = v[3];
    EXPECT_EQ(Typed(v), "[null,null,null,null]");
    last = 9;
    v[1] = "b";
    EXPECT_EQ(Typed(v), "[null,\"b\",null,i9]");
    EXPECT_EQ(v.Size(), 4);

    // Index access on an object drops its members, key access on an array its elements.
    JsonValue o;
    o["a"] = 1;
    // An index makes the value an array, and "a" is gone. The key access that follows turns it
    // into an object again and drops the 2.
    o[0] = 2;
    EXPECT_EQ(Typed(o), "[i2]");
    o["b"] = 3;
    EXPECT_EQ(Typed(o), "{\"b\":i3}");

    JsonValue t("text");
    // Append() on a text does not keep the text as the first element; the value starts over as an
    // array.
    t.Append(false);
    EXPECT_EQ(Typed(t), "[false]");

    // Key access on a shared value leaves the other holder without the new member.
    JsonValue shared;
    shared["x"] = 1;
    // Both values share their data until one is written to. The write through copy must split them
    // first, or "y" would show up in shared as well.
    JsonValue copy = shared;
    copy["y"] = 2;
    EXPECT_EQ(Typed(shared), "{\"x\":i1}");
    EXPECT_EQ(Typed(copy), "{\"x\":i1,\"y\":i2}");

    // Typed appends.
    JsonValue list;
    const unsigned char bytes[] = {7};
    // The C++ type of the argument decides the stored type: 5u stays unsigned ("u5"), a pointer
    // with a length becomes a buffer ("b07"), and narrow and wide texts both become strings.
    list.Append(true);
    list.Append(5u);
    list.Append(wxT("w"));
    list.Append(wxString("s"));
    list.Append(2.5);
    list.Append(bytes, 1);
    list.Append(wxInt64(-3));
    EXPECT_EQ(Typed(list), "[true,u5,\"w\",\"s\",d2.5,b07,i-3]");
}

TEST(JsonValueAccess, ReadingNeverChangesTheValue)
{
    JsonValue pair;
    pair.Append(1);
    pair.Append(2);
    JsonValue object;
    object["a"] = 1;
    const JsonValue text("t");
    // Remembers which data block the value uses. Finding the same block after the reads shows that
    // none of them made a private copy.
    const JsonRefData* before = pair.GetRefData();

    // A miss gives an INVALID value, which can be told apart from a stored null, and adds nothing.
    // The [] operator would create the member or element instead.
    EXPECT_EQ(object.ItemAt("missing").GetType(), JSONTYPE_INVALID);
    EXPECT_EQ(pair.ItemAt(5).GetType(), JSONTYPE_INVALID);
    EXPECT_EQ(text.ItemAt(0).GetType(), JSONTYPE_INVALID);
    // Index 2 is one past the last element of the pair.
    EXPECT_EQ(pair.Find(2), nullptr);
    EXPECT_EQ(object.Find("b"), nullptr);
    EXPECT_EQ(Typed(pair.ItemAt(1)), "i2");
    // The value returned by ItemAt() shares its data with the element in the array.
    EXPECT_EQ(pair.ItemAt(1).GetRefData(), pair.Find(1)->GetRefData());
    EXPECT_EQ(Typed(object.Get("a", JsonValue(0))), "i1");
    // A value that is not an object has no members, so the default comes back without a report.
    EXPECT_EQ(Typed(JsonValue(4).Get("a", JsonValue("dflt"))), "\"dflt\"");
    EXPECT_EQ(pair.GetRefData(), before);
    EXPECT_EQ(Typed(pair), "[i1,i2]");
    EXPECT_EQ(Typed(object), "{\"a\":i1}");

    // -1 means that the value is not a container, null included, while an empty array or object
    // gives 0. A loop up to Size() therefore runs zero times in both situations.
    struct {
        JsonValue value;
        int size;
    } sizes[] = {{text, -1}, {JsonValue(3), -1}, {JsonValue(), -1}, {JsonValue(JSONTYPE_OBJECT), 0},
                 {JsonValue(JSONTYPE_ARRAY), 0}, {pair, 2}, {object, 1}};
    for (const auto& s : sizes)
        EXPECT_EQ(s.value.Size(), s.size) << Typed(s.value);

    EXPECT_FALSE(JsonValue(3).HasMember(0u));
    JsonValue one;
    one.Append(0);
    EXPECT_TRUE(one.HasMember(0u));
    EXPECT_FALSE(one.HasMember(1u));
    EXPECT_TRUE(object.HasMember(0u)); // held against the member count
    EXPECT_TRUE(object.HasMember("a"));
    // Names are compared with case.
    EXPECT_FALSE(object.HasMember("A"));
}

TEST(JsonValueAccess, MemberNames)
{
    JsonValue o;
    o["b"] = 1;
    o["a"] = 2;
    o["c"] = 3;
    wxArrayString names = o.GetMemberNames();
    // Sorted so that the check does not depend on the order in which the object hands out its
    // names.
    names.Sort();
    EXPECT_EQ(Utf8(wxJoin(names, ',')), "a,b,c");

    AssertLog asserts;
    // Asking a non-object for names is reported as an error of the caller, but still gives a
    // usable empty list.
    EXPECT_TRUE(JsonValue(1).GetMemberNames().empty());
    EXPECT_EQ(asserts.TakeConditions(), std::vector<std::string>{"data->m_type == JSONTYPE_OBJECT"});
}

TEST(JsonValueAccess, RemoveAndCat)
{
    AssertLog asserts;
    JsonValue pair;
    pair.Append(1);
    pair.Append(2);
    // For an index, true means that the value is an array, not that something was removed: the bad
    // index is reported and the elements stay. Removal by key differs, as a missing name gives
    // false without a report.
    EXPECT_TRUE(pair.Remove(7));
    EXPECT_EQ(asserts.Take(), std::vector<std::string>{"JsonValue::Remove: Assert failure: bad index in RemoveAt()"});
    EXPECT_TRUE(pair.Remove(-1));
    // Empties the log, so that the check at the end covers only the calls after this point.
    asserts.Take();
    EXPECT_EQ(Typed(pair), "[i1,i2]");
    EXPECT_TRUE(pair.Remove(0));
    EXPECT_EQ(Typed(pair), "[i2]");

    JsonValue o;
    o["a"] = 1;
    EXPECT_FALSE(o.Remove("b"));
    EXPECT_TRUE(o.Remove("a"));
    EXPECT_EQ(o.Size(), 0);
    EXPECT_FALSE(JsonValue(1).Remove("a"));
    EXPECT_FALSE(JsonValue("x").Remove(0));

    JsonValue n;
    // Cat() needs a text to add to. A null value refuses it and stays null; it does not turn into
    // a string.
    EXPECT_FALSE(n.Cat("x"));
    EXPECT_TRUE(n.IsNull());
    JsonValue s("ab");
    // Shares its data with s, so the last check shows that Cat() separates the two before it
    // changes the text.
    JsonValue sCopy = s;
    EXPECT_TRUE(s.Cat(wxString("cd")));
    // A null pointer counts as an empty text: the call succeeds and adds nothing.
    EXPECT_TRUE(s.Cat(static_cast<const wxChar*>(nullptr)));
    // The argument points into the text that is being extended. The characters must survive the
    // growth of that text for "abcd" to become "abcdabcd".
    EXPECT_TRUE(s.Cat(s.AsCString()));
    EXPECT_EQ(Typed(s), "\"abcdabcd\"");
    EXPECT_EQ(Typed(sCopy), "\"ab\"");

    // Appending a buffer's own bytes to it.
    const unsigned char bytes[] = {1, 2, 3};
    JsonValue b(bytes, 3);
    // Each pass doubles the length, so ten passes take 3 bytes to 3 * 1024 = 3072. The buffer
    // grows many times while it is also the source, which would expose a read from memory already
    // released.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(b.Cat(b.AsMemoryBuff()));
    EXPECT_EQ(b.AsMemoryBuff().GetDataLen(), 3u * 1024);
    // A buffer cannot be added to a text; the call returns false and reports nothing.
    EXPECT_FALSE(s.Cat(b.AsMemoryBuff()));
    EXPECT_TRUE(asserts.Take().empty());
}
