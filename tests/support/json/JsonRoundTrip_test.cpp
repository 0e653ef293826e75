// Writing and reading back generated trees, and python3's json module reading
// what the writer produces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/json/JsonReader.h"
#include "support/json/JsonWriter.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::Canon;
using jsontest::Utf8;

namespace {

// Random trees from a fixed seed. Doubles have at most 10 significant digits,
// which is what the writer keeps.
class TreeMaker
{
public:
    // Equal seeds with equal settings give equal trees. The setting matters because Make() draws
    // an extra number for a text only when buffers are on, so turning them on changes what follows
    // for the same seed.
    explicit TreeMaker(unsigned seed, bool buffers = false) : m_rng(seed), m_buffers(buffers) {}

    // Builds one value and calls itself for the children. From depth 4 down only kinds 0 to 6 can
    // be drawn, which are scalars, so the recursion ends there.
    JsonValue Make(int depth = 0)
    {
        // The top is a container; containers get rarer further down.
        const int kind = depth == 0 ? 7 + Pick(2) : depth >= 4 ? Pick(7) : Pick(7 + 4 - depth);
        // Kinds 7 and 8 are array and object. Depth 1 draws 0 to 9, and a 9 folds to 7 + 9 % 2 =
        // 8, an object. Depth 2 draws 0 to 8 and depth 3 draws 0 to 7, so an array is the only
        // container left at depth 3.
        switch (kind > 8 ? 7 + kind % 2 : kind) {
        case 0:
            return JsonValue();
        case 1:
            return JsonValue(Pick(2) == 1);
        case 2:
            return JsonValue(SignedInt());
        case 3:
            return JsonValue(UnsignedInt());
        case 4:
            return JsonValue(Double());
        case 5:
        case 6:
            // The test of m_buffers comes first, so no number is drawn here for makers without
            // buffers. The length may be 0, which gives an empty buffer.
            if (m_buffers && Pick(3) == 0) {
                std::string bytes;
                const int n = Pick(50);
                for (int i = 0; i < n; ++i)
                    bytes.push_back(static_cast<char>(Pick(256)));
                // Pointer and length together make a byte buffer. The bytes may include zeros, so
                // the length has to be passed along.
                return JsonValue(bytes.data(), bytes.size());
            }
            return JsonValue(Text());
        case 7: {
            JsonValue a(JSONTYPE_ARRAY);
            const int n = Pick(8);
            for (int i = 0; i < n; ++i)
                a.Append(Make(depth + 1));
            return a;
        }
        default: {
            JsonValue o(JSONTYPE_OBJECT);
            const int n = Pick(8);
            // Names can repeat or be empty. A repeated name overwrites the earlier member, so the
            // object may end up with fewer than n members.
            for (int i = 0; i < n; ++i)
                o[Text()] = Make(depth + 1);
            return o;
        }
        }
    }

private:
    // Gives 0 to n - 1; n must be above zero because it is the divisor.
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    long long SignedInt()
    {
        // The smallest values are written as a negative number minus 1 because 9223372036854775808
        // does not fit a long long literal. The Pick(8) below must match the number of entries.
        static const long long edges[] = {0, -1, 32767, -32768, 2147483647, -2147483647LL - 1,
                                          9223372036854775807LL, -9223372036854775807LL - 1};
        if (Pick(3) == 0)
            return edges[Pick(8)];
        // Two 32-bit draws fill 64 bits, and the shift then varies the magnitude. The cast to
        // signed comes before the shift, so the sign is kept: a shift by 60 leaves -8 to 7, a
        // shift by 63 leaves 0 or -1.
        return static_cast<long long>((static_cast<wxUint64>(m_rng()) << 32) | m_rng()) >> Pick(64);
    }

    unsigned long long UnsignedInt()
    {
        // One draw in three gives the largest 64-bit value or 2^63, the first one that a signed
        // 64-bit integer cannot hold.
        if (Pick(3) == 0)
            return Pick(2) ? 18446744073709551615ULL : 9223372036854775808ULL;
        return ((static_cast<wxUint64>(m_rng()) << 32) | m_rng()) >> Pick(64);
    }

    double Double()
    {
        // At most 5 digits stand before the point and 4 after it, for example "-123.45e-7", so
        // nothing is lost at 10 digits. The exponent runs from -300 to 299, which keeps the
        // largest value near 1e304, short of overflow.
        char text[64];
        snprintf(text, sizeof text, "%s%u.%ue%d", Pick(2) ? "-" : "", static_cast<unsigned>(Pick(100000)),
                 static_cast<unsigned>(Pick(10000)), Pick(600) - 300);
        return strtod(text, nullptr);
    }

    wxString Text()
    {
        // Mixes characters that have short escapes with control characters, a zero in mid-text and
        // characters beyond 16 bits. The last two entries need a 32-bit wchar_t; a narrower one
        // would make this list fail to compile.
        static const wchar_t chars[] = {L'a', L'Z', L' ', L'"', L'\\', L'/', L'\n', L'\t', L'\r', L'\b', L'\f',
                                        0x01, 0x1F, 0x7F, 0x00, 0xE9, 0x4E2D, 0xFFFF, 0x1F600, 0x10FFFF};
        wxString s;
        const int n = Pick(12);
        for (int i = 0; i < n; ++i)
            s += wxUniChar(static_cast<unsigned>(chars[Pick(sizeof chars / sizeof chars[0])]));
        return s;
    }

    // All draws come from this one generator, so adding or moving a Pick() changes the trees that
    // come after it.
    std::mt19937 m_rng;
    bool m_buffers;
};

// Counts the value itself and everything below it; [1,{"a":2}] gives 4. Size() is -1 for a scalar,
// so the loop is skipped. For an object the loop adds nothing and the member map supplies the
// children.
int Nodes(const JsonValue& v)
{
    int n = 1;
    for (int i = 0; i < v.Size(); ++i) {
        if (v.IsArray())
            n += Nodes(*v.Find(static_cast<unsigned>(i)));
    }
    if (const JsonMemberMap* map = v.AsMap())
        for (const auto& m : *map)
            n += Nodes(m.second);
    return n;
}

// A writer style together with the reader flags that its output needs.
struct Style {
    int write;
    int read;
};

} // namespace

TEST(JsonRoundTrip, GeneratedTreesReadBackTheSame)
{
    // Only the wrapping style is read with a flag, the one for joining strings. Raw newlines need
    // none, as the reader takes control characters inside a string.
    const Style styles[] = {
        {JSONWRITESTYLE_COMPACT, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_PRETTY, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_TABS, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_NO_NEWLINES | JSONWRITESTYLE_FLUSH_LEFT, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_ESCAPE_SLASH | JSONWRITESTYLE_PLUS_UNSIGNED, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_RAW_NEWLINES, JSONREADFLAG_NONE},
        {JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_WRAP_STRINGS, JSONREADFLAG_JOIN_STRINGS},
    };
    TreeMaker maker(7);
    int nodes = 0;
    for (int i = 0; i < 150; ++i) {
        const JsonValue tree = maker.Make();
        nodes += Nodes(tree);
        for (const Style& s : styles) {
            wxString text;
            JsonWriter(s.write).Write(tree, text);
            JsonReader reader(s.read, 30);
            JsonValue back;
            // The message is built only when the check fails, so GetErrors()[0] is not evaluated
            // on an empty error list.
            ASSERT_EQ(reader.Parse(text, &back), 0) << Utf8(text) << "\n" << Utf8(reader.GetErrors()[0]);
            ASSERT_TRUE(back.IsSameAs(tree)) << "style " << s.write << "\n" << Utf8(text);
        }
    }
    // A root container may be empty, so a single tree can count as 1 node. The total guards
    // against a generator that yields little more than empty roots.
    EXPECT_GT(nodes, 150 * 10); // trees of some size
}

TEST(JsonRoundTrip, ByteBuffersReadBackAsHexText)
{
    TreeMaker maker(11, true);
    const int flags = JSONREADFLAG_BUFFERS_OK | JSONREADFLAG_JOIN_STRINGS;
    for (int i = 0; i < 100; ++i) {
        JsonValue tree(JSONTYPE_ARRAY);
        tree.Append(maker.Make());
        // The loop deduces one type for the whole list, so the single flag is cast to the int that
        // the combined flags have.
        for (int style : {int(JSONWRITESTYLE_HEX_BUFFERS),
                          JSONWRITESTYLE_HEX_BUFFERS | JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_WRAP_STRINGS}) {
            wxString text;
            JsonWriter(style).Write(tree, text);
            JsonValue back;
            ASSERT_EQ(JsonReader(flags, 30).Parse(text, &back), 0) << Utf8(text);
            ASSERT_TRUE(back.IsSameAs(tree)) << Utf8(text);
        }
    }
}

TEST(JsonRoundTrip, CommentsKeepTheirPlace)
{
    struct {
        int position;
        int readFlags;
        const char* holder; // member that holds the comment when read back
        int readPosition;
    } cases[] = {
        {JSONCOMMENTPOS_BEFORE, JSONREADFLAG_KEEP_COMMENTS, "b", JSONCOMMENTPOS_BEFORE},
        {JSONCOMMENTPOS_INLINE, JSONREADFLAG_KEEP_COMMENTS, "b", JSONCOMMENTPOS_INLINE},
        {JSONCOMMENTPOS_AFTER, JSONREADFLAG_KEEP_COMMENTS | JSONREADFLAG_COMMENT_FOLLOWS, "b", JSONCOMMENTPOS_AFTER},
    };
    for (const auto& c : cases) {
        // An array keeps the order, so "b" is the middle element's name below.
        JsonValue tree(JSONTYPE_ARRAY);
        tree.Append(1);
        // The reference points into the tree's own element. It is used only before the next
        // Append(), which may move the elements.
        JsonValue& middle = tree.Append(JsonValue(JSONTYPE_OBJECT));
        middle["b"] = 2;
        middle["b"].AddComment("// note", c.position);
        tree.Append(3);

        wxString text;
        JsonWriter(JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_COMMENTS).Write(tree, text);
        JsonReader reader(c.readFlags | JSONREADFLAG_COMMENTS_OK, 30);
        JsonValue back;
        ASSERT_EQ(reader.Parse(text, &back), 0) << Utf8(text);
        EXPECT_TRUE(back.IsSameAs(tree));
        const JsonValue* holder = back.Find(1u)->Find(c.holder);
        ASSERT_NE(holder, nullptr);
        // The comment went in without a line end and is expected back with one.
        EXPECT_EQ(Utf8(holder->GetComment()), "// note\n") << Utf8(text);
        EXPECT_EQ(holder->GetCommentPos(), c.readPosition) << Utf8(text);
    }
}

TEST(JsonRoundTrip, PythonReadsWhatTheWriterWrites)
{
    // Styles that Python's json module can read. Signs on unsigned numbers are left out, for
    // instance, because JSON has no leading '+'.
    const int styles[] = {
        JSONWRITESTYLE_COMPACT,
        JSONWRITESTYLE_PRETTY,
        JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_TABS,
        JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_ESCAPE_SLASH,
        JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_FLUSH_LEFT | JSONWRITESTYLE_NO_NEWLINES,
    };
    // Has to live until the end of the test, since the files are read by python and again for the
    // messages after the loop.
    testutil::TempDir dir;
    std::vector<std::string> files;
    std::vector<std::string> expected;
    TreeMaker maker(23);
    for (int i = 0; i < 60; ++i) {
        const JsonValue tree = maker.Make();
        for (int style : styles) {
            wxString text;
            JsonWriter(style).Write(tree, text);
            const std::string path = dir.file("t" + std::to_string(files.size()) + ".json");
            ASSERT_TRUE(testutil::WriteFile(path, Utf8(text)));
            files.push_back(path);
            // Stored once per style although the tree is the same, so that expected[i] belongs to
            // files[i].
            expected.push_back(Canon(tree));
        }
    }
    // Non-finite doubles become null.
    JsonValue special(JSONTYPE_ARRAY);
    special.Append(std::numeric_limits<double>::infinity());
    special.Append(std::nan(""));
    wxString text;
    JsonWriter(JSONWRITESTYLE_COMPACT).Write(special, text);
    files.push_back(dir.file("special.json"));
    ASSERT_TRUE(testutil::WriteFile(files.back(), Utf8(text)));
    // Written by hand because Canon() shows the value as stored and would give "ninf" for the
    // infinity.
    expected.push_back("[null,null]");

    const std::map<std::string, std::string> python = jsontest::PythonCanon(files);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string doc;
        testutil::ReadFile(files[i], doc);
        const auto it = python.find(files[i]);
        ASSERT_NE(it, python.end()) << files[i];
        // Numbers compare by value, so a double 2.0 that is written as "2" and read by python as
        // an integer is "n2" on both sides.
        EXPECT_EQ(it->second, expected[i]) << doc;
    }
}
