// The tag JSON codec: tags to JSON (checked with jq and python's json), the
// text helpers, the default members, the token dump, the test fills, setting
// tags from JSON with dumps of the value memory, and robustness over the
// JSONTestSuite corpus and a generated table of descriptors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/shell/ConfigShell.h"
#include "config/tag/HashImage.h"
#include "config/tagjson/TagJson.h"
#include "tests/common/TestUtil.h"

namespace {

// Checks both directions of the tag codec against one global value memory: tag names and
// descriptors in, JSON out, and JSON in, values and a short reply out. The tests build a tag hash,
// plant values at known byte addresses, call the codec and compare its text, return value or a hex
// dump with what is expected. The hash has to be built and handed to the store before tags are
// set, and the store and the shell record are shared state, so they are reset around each test.
// Bytes of 0x55 placed behind many buffers show whether a call wrote past its capacity.
class TagJsonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
    }
    // The reset matters here as well as in SetUp: the store was given a pointer into this
    // fixture's hash vector, which is destroyed right after the test.
    void TearDown() override
    {
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
    }
    // A tag hash of the entries, used by the writing direction too.
    const uint8_t* Hash(const std::vector<HashEntry>& entries)
    {
        // Building may move the vector's data, so the pointer is handed to the store after the
        // build. A second call makes the pointer returned by the first one stale.
        EXPECT_EQ(HashImage_Build(HashMagic_Tags, entries, hash), 0);
        TagJsonStore().UseHash(hash.data());
        return hash.data();
    }
    static uint8_t* Mem() { return TagJsonStore().memory; }
    // Numbers show their lowest byte first: a 16-bit 300 is 0x012C and reads "2C 01".
    static std::string Dump(size_t at, size_t n) { return testutil::Hex(Mem() + at, n); }
    // Stores consecutive 16-bit values from byte address `at`. memcpy is used so that the address
    // needs no alignment.
    static void Put16(size_t at, std::initializer_list<uint16_t> values)
    {
        for (uint16_t v : values) {
            std::memcpy(Mem() + at, &v, 2);
            at += 2;
        }
    }
    // The index counts 32-bit words, not bytes, which is how bit tags are addressed: the tag "0v8"
    // reads word 8, at bytes 32 to 35.
    static void PutWord(size_t index, uint32_t v) { std::memcpy(Mem() + 4 * index, &v, 4); }
    static uint32_t Word(size_t index)
    {
        uint32_t v;
        std::memcpy(&v, Mem() + 4 * index, 4);
        return v;
    }
    // Gives the member as a string, or "error " and the code when the result is negative. The text
    // is cut by the returned length, so the check does not lean on a terminator.
    static std::string Member(const char* name, const uint8_t* hash, size_t capacity = 256)
    {
        std::vector<char> out(capacity + 1, '\x7F');
        const int n = TagJson_TagToJson(name, hash, out.data(), capacity);
        return n < 0 ? "error " + std::to_string(n) : std::string(out.data(), static_cast<size_t>(n));
    }
    // Sets from `json` in a buffer of `capacity` bytes; answers the reply.
    static std::string Set(const std::string& json, size_t capacity = 0)
    {
        // The text and the reply share one buffer. The 64 spare bytes leave room for the reply
        // when the JSON itself is shorter than it, as with a single space.
        std::vector<char> buffer(std::max(capacity, json.size() + 64), '\0');
        std::memcpy(buffer.data(), json.c_str(), json.size() + 1);
        TagJson_SetTagsFromJson(buffer.data(), capacity ? capacity : buffer.size());
        return buffer.data();
    }

    std::vector<uint8_t> hash;
};

} // namespace

// Reads one tag at a time. Tags that exist but lie in an area or have a type that cannot be read
// give a null member, just as an absent name does.
TEST_F(TagJsonTest, TagsToJson)
{
    // A descriptor's first character less '0' is a code: code % 20 is the type and code / 20 the
    // number of dimensions. In "]v100.2.3", ']' is 93 - 48 = 45, so type 5 in two dimensions; then
    // come area v, address 100 and the sizes 2 and 3.
    const uint8_t* h = Hash({{"t", "2v0"},
                             {"on", "0v8"},
                             {"off", "0v9"},
                             {"tT", "5T3"},
                             {"tC", "5C3"},
                             {"tH", "7H3"},
                             {"th", "7h3"},
                             {"m", "]v100.2.3"},
                             {"bm", "Xv64.2.2"},
                             {"bl", "Dv70.3"},
                             {"neg", "6v120"},
                             {"s", "Ev200.16"},
                             {"ws", "4v0"},
                             {"dollar", "5$0"}});
    Mem()[0] = 200;
    // A word of 5 must come out as 1: a bit tag reports whether its word is nonzero, not the
    // word's value. Word 71 with its 9 checks the same inside an array.
    PutWord(8, 5);
    PutWord(9, 0);
    Put16(100, {1, 2, 3, 4, 5, 6});
    // Words 64 to 67 are the 2 x 2 bit matrix, row by row. Setting the first and the last gives
    // [[1,0],[0,1]].
    PutWord(64, 1);
    PutWord(67, 1);
    PutWord(71, 9);
    // Stored as 65236, which is 65536 - 300; the signed type 6 has to bring it back as -300.
    Put16(120, {static_cast<uint16_t>(-300)});
    std::memcpy(Mem() + 200, "a\"b", 4);
    struct Case {
        const char* name;
        std::string member;
    };
    const Case cases[] = {
        {"t", "\"t\":200"},
        {"on", "\"on\":1"},
        {"off", "\"off\":0"},
        {"tT", "\"tT\":null"},
        {"tC", "\"tC\":null"},
        {"tH", "\"tH\":null"},
        {"th", "\"th\":null"},
        {"m", "\"m\":[[1,2,3],[4,5,6]]"},
        {"bm", "\"bm\":[[1,0],[0,1]]"},
        {"bl", "\"bl\":[0,1,0]"},
        {"neg", "\"neg\":-300"},
        {"s", "\"s\":\"a\\\"b\""},
        {"ws", "\"ws\":null"},
        {"dollar", "\"dollar\":null"},
        {"absent", "\"absent\":null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Member(c.name, h), c.member) << c.name;
    // Room for the head, not the value: -9, not a null member; no room for a
    // null member either: -9.
    EXPECT_EQ(Member("t", h, 5), "error -9");
    // The member is exactly 7 characters and a capacity of 7 is enough, so a single member's
    // capacity does not count a terminator.
    EXPECT_EQ(Member("t", h, 7), "\"t\":200");
    // The null member "absent":null takes 13 characters, one more than the capacity.
    EXPECT_EQ(Member("absent", h, 12), "error -9");
    // Without a tag hash every member is null.
    EXPECT_EQ(Member("t", nullptr), "\"t\":null");
}

// Lets jq and Python judge the output, so the escaping of names and texts is checked by parsers
// other than the codec's own.
TEST_F(TagJsonTest, ObjectsAreValidJsonWithTheirNamesAndTexts)
{
    // The names go into a comma-separated list, so none of them may hold a comma. Quotes,
    // backslashes, control characters and UTF-8 are all present to exercise the escaping of keys.
    const std::vector<std::string> names = {"plain", "q\"uote", "back\\slash", "ctl\x01\x1f", "tab\there\nline",
                                            "温度", "s", "m", "f"};
    const std::string text = "say \"hi\" \\ \x02 \xE6\xB8\xA9";
    const uint8_t* h = Hash({{names[0], "5v0"},
                             {names[1], "2v2"},
                             {names[2], "0v8"},
                             {names[3], "8v40"},
                             {names[4], "Iv50.3"},
                             {names[5], "9v60"},
                             {names[6], "Ev100.32"},
                             {names[7], "]v200.2.2"},
                             {names[8], "9v64"}});
    Put16(0, {65535});
    Mem()[2] = 7;
    std::memcpy(Mem() + 100, text.c_str(), text.size() + 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(Mem() + 64, &nan, 4);
    const float f = 1.5f;
    std::memcpy(Mem() + 60, &f, 4);
    std::string list;
    for (const std::string& n : names)
        list += n + ",";
    // An absent name comes last, with no comma after it. It must still appear as a key, with its
    // quote and backslash escaped.
    list += "ab\"sent\\";
    char out[2048];
    const int n = TagJson_TagsToObject(list.c_str(), h, out, sizeof out);
    ASSERT_GT(n, 0);
    ASSERT_EQ(std::strlen(out), static_cast<size_t>(n));
    testutil::TempDir dir;
    const std::string file = dir.file("tags.json");
    ASSERT_TRUE(testutil::WriteFile(file, out));
    std::string o;
    // With -e, jq also fails when its last output is null or false, not just on a syntax error.
    ASSERT_EQ(testutil::Run("jq -e . " + file + " > /dev/null", &o), 0) << out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' " +
                                file),
              0)
        << out;
    // jq gives back every name and the text as their bytes.
    std::string keys;
    // The keys are separated by NUL because one of the names contains a line break. keys_unsorted
    // keeps the object's order, so the order of the list is checked too.
    ASSERT_EQ(testutil::Run("jq -j 'keys_unsorted[] | . + \"\\u0000\"' " + file, &keys), 0);
    std::string want;
    for (const std::string& k : names)
        want += k + std::string(1, '\0');
    want += "ab\"sent\\" + std::string(1, '\0');
    EXPECT_EQ(keys, want);
    std::string value;
    ASSERT_EQ(testutil::Run("jq -j .s " + file, &value), 0);
    EXPECT_EQ(value, text);
    ASSERT_EQ(testutil::Run("jq -c '[.plain, .\"q\\\"uote\", .m, .f, .\"温度\"]' " + file, &value), 0);
    EXPECT_EQ(value, "[65535,7,[[0,0],[0,0]],null,1.5]\n"); // a NaN is no JSON number

    // Every capacity short of the whole ends with -9 inside it.
    for (size_t capacity = 0; capacity < static_cast<size_t>(n) + 1; ++capacity) {
        // The 8 bytes behind the capacity must keep 0x55. The loop runs up to capacity n, which
        // holds the text but not its terminator and so must fail as well.
        std::vector<char> small(capacity + 8, '\x55');
        const int r = TagJson_TagsToObject(list.c_str(), h, small.data(), capacity);
        EXPECT_EQ(r, TagJson_eBuffOver) << capacity;
        for (size_t k = capacity; k < small.size(); ++k)
            ASSERT_EQ(small[k], '\x55') << capacity;
        if (capacity > 0)
            EXPECT_NE(std::memchr(small.data(), 0, capacity), nullptr) << capacity;
    }
    // The smallest capacity that works is n + 1. The object function counts the terminator, unlike
    // the single member above.
    std::vector<char> exact(static_cast<size_t>(n) + 1);
    EXPECT_EQ(TagJson_TagsToObject(list.c_str(), h, exact.data(), exact.size()), n);
    // A null list is taken as an empty one and gives the two characters of an empty object.
    EXPECT_EQ(TagJson_TagsToObject(nullptr, h, out, sizeof out), 2);
    EXPECT_STREQ(out, "{}");
}

TEST_F(TagJsonTest, StripSpaceAndEscaping)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"{ \"a b\" : 1 ,\r\n\t\"c\" : 2 }", "{\"a b\":1,\"c\":2}"},
        {"{\"x/y\\\"z // not\":1}", "{\"x/y\\\"z // not\":1}"},
        {"{\"a\":1, // to the end\n\"b\":2}", "{\"a\":1,\"b\":2}"},
        {"{\"a\" /* a\nblock */ :1}", "{\"a\":1}"},
        {"1/*/2", "12"},
        {"a/b", "a/b"},
        {"\"open string ", "\"open string "},
        {"1 /* open comment", "1"},
        {"\"ends in a backslash\\", "\"ends in a backslash\\"},
        {"1 // open line comment", "1"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // Strips in place and returns the new length; the result must also be terminated, since it
        // is read back as a C string.
        const size_t n = Json_StripSpace(&text[0]);
        EXPECT_EQ(std::string(text.c_str()), c.out) << c.in;
        EXPECT_EQ(n, c.out.size()) << c.in;
    }
    const std::string raw = "q\"b\\\b\t\n\f\r\x01\x1F \xE6\xB8\xA9";
    char out[64];
    EXPECT_EQ(Json_EscapedLen(raw.c_str()), Json_EscapeCopy(out, raw.c_str()));
    EXPECT_STREQ(out, "q\\\"b\\\\\\b\\t\\n\\f\\r\\u0001\\u001F \xE6\xB8\xA9");
}

TEST_F(TagJsonTest, DefaultMembers)
{
    // The string tag has 16 bytes, and its template names 15 because one byte is left for the
    // terminator. The tag "big" has 255 x 255 = 65,025 elements, far more than 1,024 bytes can
    // hold.
    const uint8_t* h = Hash({{"w", "5v0"}, {"L", "Ov8.3"}, {"S", "Ev0.16"}, {"M", "]v0.2.3"}, {"big", "]v0.255.255"}});
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"w", "\"w\": 0"},
        {"L", "\"L\": [0,0,0]"},
        {"S", "\"S\": \"15 bytes string\""},
        {"M", "\"M\": [ [0,0,0],[0,0,0]]"},
        {"none", "\"none\":null"},
    };
    char out[1024];
    for (const Case& c : cases) {
        EXPECT_EQ(TagJson_ValueTemplate(c.name, out, sizeof out, h), static_cast<int>(c.text.size())) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
    // A template larger than the room: -9 and nothing past it.
    std::vector<char> room(1024 + 8, '\x55');
    EXPECT_EQ(TagJson_ValueTemplate("big", room.data(), 1024, h), TagJson_eBuffOver);
    for (size_t k = 1024; k < room.size(); ++k)
        ASSERT_EQ(room[k], '\x55');
    // The template for "w" is 6 characters, so 6 bytes are one short of the text with its
    // terminator and 7 are just enough.
    EXPECT_EQ(TagJson_ValueTemplate("w", out, 6, h), TagJson_eBuffOver);
    EXPECT_EQ(TagJson_ValueTemplate("w", out, 7, h), 6);
}

// ParseTest reads the text from a frame's payload and writes its report over it, in the same room.
// The token lines appear in developer mode, as far as the room allows.
TEST_F(TagJsonTest, TokenDump)
{
    struct Case {
        size_t frame;
        bool developer;
        std::string text, report;
    };
    // The count of 7 is the root object, two keys, the value 1, the array and its two elements.
    const std::string ok = "{\"eMsg\":\"JSON parse ok. rc = 7\"}\n";
    // The offsets refer to the text after its spaces are stripped: the space before "b" is gone,
    // so b starts at 8. The root object has no line of its own, and a key has size 1 because its
    // value hangs below it.
    const std::string lines = "STRING, start:2, end:3, size:1, a\n"
                              "PRIMITIVE, start:5, end:6, size:0, 1\n"
                              "STRING, start:8, end:9, size:1, b\n"
                              "ARRAY, start:11, end:16, size:2, [1,2]\n"
                              "PRIMITIVE, start:12, end:13, size:0, 1\n"
                              "PRIMITIVE, start:14, end:15, size:0, 2\n";
    // Three nested arrays are one level deeper than a matrix needs and fail with -5. In the last
    // case the payload has 60 bytes, and 51 characters plus 10 make 61.
    const Case cases[] = {
        {512, false, "{\"a\":1, \"b\":[1,2]}", ok},
        {512, true, "{\"a\":1, \"b\":[1,2]}", ok + lines},
        // The limit (room - length - 100) leaves no room for token lines.
        {200, true, "{\"a\":1, \"b\":[1,2]}", ok},
        {512, false, "{\"a\":[[[1]]]}", "{\"eMsg\":\"Failed to parse JSON: -5\"}"},
        {512, false, "\"x\"", "{\"eMsg\":\"JSON object expected.\"}"},
        {512, false, "", "{\"eMsg\":\"JSON object expected.\"}"},
        // The stripped text and 10 bytes do not fit the room: refused.
        {4 + 60, false, std::string(51, '1'), "{\"eMsg\":\"Failed to parse JSON: -1\"}"},
    };
    for (const Case& c : cases) {
        ConfigShellRecord().devMode = c.developer;
        std::vector<char> frame(c.frame + 8, '\x55');
        // The length covers the 4-byte head as well as the payload, so a frame of 64 leaves 60
        // bytes for text. FrameOf must lead back from the payload to the frame's start.
        char* payload = TagJson_SetLen(frame.data(), c.frame);
        EXPECT_EQ(TagJson_FrameOf(payload), frame.data());
        std::memcpy(payload, c.text.c_str(), c.text.size() + 1);
        const int n = TagJson_ParseTest(payload, c.text.size());
        EXPECT_EQ(std::string(payload), c.report) << c.text;
        EXPECT_EQ(n, static_cast<int>(c.report.size())) << c.text;
        for (size_t k = c.frame; k < frame.size(); ++k)
            ASSERT_EQ(frame[k], '\x55') << c.text;
    }
    // A report cut to a small room stays inside it.
    std::vector<char> frame(4 + 20 + 8, '\x55');
    // 24 bytes less the 4 of the head leave 20, so the report is cut to 19 characters and a
    // terminator.
    char* payload = TagJson_SetLen(frame.data(), 24);
    std::memcpy(payload, "{\"a\":1}", 8);
    TagJson_ParseTest(payload, 7);
    EXPECT_EQ(std::strlen(payload), 19u);
    for (size_t k = 24; k < frame.size(); ++k)
        ASSERT_EQ(frame[k], '\x55');
}

// The order of the fills matters, because each one works over what the fill before it left in the
// memory.
TEST_F(TagJsonTest, TestFills)
{
    std::memset(Mem(), 0xEE, TagJson_MemoryBytes);
    // Byte values wrap from FF to 00. This fill stops after 16,384 bytes, so the EE set beforehand
    // must survive from there to the end of the memory.
    TagJson_FillBytes(250, true);
    EXPECT_EQ(Dump(0, 8), "FA FB FC FD FE FF 00 01");
    EXPECT_EQ(Mem()[16383], static_cast<uint8_t>(250 + 16383));
    EXPECT_EQ(Dump(16384, 4), "EE EE EE EE");
    EXPECT_EQ(Mem()[TagJson_MemoryBytes - 1], 0xEE);

    TagJson_FillTestBuffer(5, true);
    EXPECT_EQ(Dump(0, 6), "05 00 06 00 07 00");
    TagJson_FillTestBuffer(5, false);
    // Looks at the last four bytes, to show that the 16-bit fill covers the whole memory, unlike
    // the byte fill.
    EXPECT_EQ(Dump(TagJson_MemoryBytes - 4, 4), "05 00 05 00");
    // The arguments are the low and the high half. Adding 1 to 0x1FFFFFFFF gives 0x200000000, so
    // the carry must pass from the low half into the high one.
    TagJson_FillQwords(0xFFFFFFFF, 1, true);
    EXPECT_EQ(Dump(0, 16), "FF FF FF FF 01 00 00 00 00 00 00 00 02 00 00 00");
    TagJson_FillFloats(1.5f, true);
    float f[3];
    std::memcpy(f, Mem(), sizeof f);
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], 2.5f);
    EXPECT_EQ(f[2], 3.5f);
    TagJson_FillDoubles(-1.0, false);
    double d;
    std::memcpy(&d, Mem() + TagJson_MemoryBytes - 8, 8);
    EXPECT_EQ(d, -1.0);
    // Here the increment wraps within 32 bits: the second dword is 0, with no carry into a
    // neighbour.
    TagJson_FillDwords(0xFFFFFFFF, true);
    EXPECT_EQ(Dump(0, 8), "FF FF FF FF 00 00 00 00");
    TagJson_FillText("温度");
    // The two characters take 6 bytes. Bytes 6 and 7 were already 0 from the second dword of the
    // fill above.
    EXPECT_EQ(Dump(0, 8), "E6 B8 A9 E5 BA A6 00 00");
    // A text longer than the memory is cut at its end, and the last byte holds text, not a
    // terminator.
    TagJson_FillText(std::string(TagJson_MemoryBytes + 10, 'x'));
    EXPECT_EQ(Mem()[TagJson_MemoryBytes - 1], 'x');
}

// Each case starts from a reset store, plants its values, sets tags from the JSON, then compares
// the reply and the bytes that changed or had to stay.
TEST_F(TagJsonTest, SettingTagsFromJson)
{
    // Bit addresses count words, so the words 400 to 423 are bytes 1600 to 1695 and fall inside
    // the range of "lu", 1000 to 2007. That is harmless while a case does not set both.
    Hash({{"t", "2v0"},
          {"u", "5v2"},
          {"s", "Ev10.8"},
          {"arr", "Fv20.4"},
          {"w1", "Iv30.3"},
          {"m", "]v40.2.3"},
          {"bit", "0v400"},
          {"tw", "5T3"},
          {"bits", "Dv416.3"},
          {"bm", "Xv420.2.2"},
          {"di", "8v64"},
          {"f", "9v68"},
          {"d", "<v72"},
          {"lu", "Nv1000.126"}});
    struct Case {
        const char* what;
        std::function<void()> before;
        std::string json, reply;
        std::function<void()> check;
    };
    const std::string ok = "{\"eMsg\":\"ok\"}";
    // A failing member ends the run, but members before it stay set. A one-dimensional array is
    // checked whole before storing: [1,256,3] changes nothing. A smaller matrix keeps the tag's
    // row width: two rows of 2 in a 2 x 3 tag leave the third column, 3 and 6, as it was. An
    // 8-byte string tag takes 7 characters and a terminator, so byte 18 keeps its 0x77. A number
    // is read as far as it goes, so 12abc gives 12.
    const Case cases[] = {
        {"a tag, then an absent name", [] {}, R"({"t":7,"nope":1,"u":5})", "{\"eMsg\":\"eTag:-2\"}",
         [] { EXPECT_EQ(Dump(0, 4), "07 00 00 00"); }},
        {"an empty array is skipped", [] {}, R"({"arr":[],"t":9})", ok, [] { EXPECT_EQ(Dump(0, 1), "09"); }},
        {"an object's members", [] {}, R"({"o":{"t":11,"u":300}})", ok,
         [] { EXPECT_EQ(Dump(0, 4), "0B 00 2C 01"); }},
        {"a null element keeps its value", [] { Put16(30, {0x5555, 0x5555, 0x5555}); }, R"({"w1":[1,null,3]})", ok,
         [] { EXPECT_EQ(Dump(30, 6), "01 00 55 55 03 00"); }},
        {"a string cut to its tag", [] { std::memset(Mem() + 10, 0x77, 9); }, R"({"s":"0123456789"})", ok,
         [] { EXPECT_EQ(Dump(10, 9), "30 31 32 33 34 35 36 00 77"); }},
        {"escapes are stored as they stand", [] {}, R"({"s":"a\"b"})", ok,
         [] { EXPECT_EQ(Dump(10, 5), "61 5C 22 62 00"); }},
        {"bu from 256", [] { Mem()[0] = 1; }, R"({"t":256})", "{\"eMsg\":\"eTag:-12\"}",
         [] { EXPECT_EQ(Dump(0, 1), "01"); }},
        {"a bu array with 256", [] { std::memset(Mem() + 20, 0x44, 4); }, R"({"arr":[1,256,3]})",
         "{\"eMsg\":\"eTag:-13\"}", [] { EXPECT_EQ(Dump(20, 4), "44 44 44 44"); }},
        {"a wu tag in area T", [] {}, R"({"tw":1})", "{\"eMsg\":\"eTag:-3\"}", [] {}},
        {"bit from 1", [] { PutWord(400, 7); }, R"({"bit":1})", ok, [] { EXPECT_EQ(Word(400), 1u); }},
        {"bit from true", [] {}, R"({"bit":true})", ok, [] { EXPECT_EQ(Word(400), 1u); }},
        {"bit from 0", [] { PutWord(400, 7); }, R"({"bit":0})", ok, [] { EXPECT_EQ(Word(400), 0u); }},
        {"bit from false", [] { PutWord(400, 7); }, R"({"bit":false})", ok, [] { EXPECT_EQ(Word(400), 0u); }},
        {"bit from 2", [] { PutWord(400, 7); }, R"({"bit":2})", "{\"eMsg\":\"eTag:-12\"}",
         [] { EXPECT_EQ(Word(400), 7u); }},
        {"2 x 3 from two arrays of 2", [] { Put16(40, {1, 2, 3, 4, 5, 6}); }, R"({"m":[[7,8],[9,10]]})", ok,
         [] { EXPECT_EQ(Dump(40, 12), "07 00 08 00 03 00 09 00 0A 00 06 00"); }},
        {"2.5 sets 2", [] {}, R"({"t":2.5})", ok, [] { EXPECT_EQ(Dump(0, 1), "02"); }},
        {"12abc sets 12", [] {}, R"({"u":12abc})", ok, [] { EXPECT_EQ(Dump(2, 2), "0C 00"); }},
        {"bit array with a null", [] { PutWord(416, 0); PutWord(417, 7); PutWord(418, 9); },
         R"({"bits":[1,null,0]})", ok,
         [] { EXPECT_EQ(Word(416), 1u); EXPECT_EQ(Word(417), 7u); EXPECT_EQ(Word(418), 0u); }},
        {"bit matrix", [] { for (int k = 0; k < 4; ++k) PutWord(420 + k, 5); }, R"({"bm":[[true,false],[0]]})", ok,
         [] { EXPECT_EQ(Word(420), 1u); EXPECT_EQ(Word(421), 0u); EXPECT_EQ(Word(422), 0u); EXPECT_EQ(Word(423), 5u); }},
        {"a string for a number", [] {}, R"({"t":"x"})", "{\"eMsg\":\"eTag:-11\"}", [] {}},
        {"a number for an array", [] {}, R"({"arr":5})", "{\"eMsg\":\"eTag:-12\"}", [] {}},
        {"an array for a scalar", [] {}, R"({"t":[1,2]})", "{\"eMsg\":\"eTag:-13\"}", [] {}},
        {"more elements than the tag", [] {}, R"({"arr":[1,2,3,4,5]})", "{\"eMsg\":\"eTag:-13\"}", [] {}},
        {"an inner array wider than the tag", [] { Put16(40, {1, 2, 3, 4, 5, 6}); }, R"({"m":[[1,2,3,4]]})",
         "{\"eMsg\":\"eTag:-14\"}", [] { EXPECT_EQ(Dump(40, 4), "01 00 02 00"); }},
        {"a 32-bit value out of range", [] {}, R"({"di":2147483648})", "{\"eMsg\":\"eTag:-12\"}", [] {}},
        {"signed and floating values", [] {}, R"({"di":-2147483648,"f":-0.25,"d":1e300})", ok,
         [] {
             // The lowest 32-bit value is 0x80000000, and it is accepted, while 2147483648 in the
             // case before is one too large.
             EXPECT_EQ(Dump(64, 4), "00 00 00 80");
             float f;
             std::memcpy(&f, Mem() + 68, 4);
             EXPECT_EQ(f, -0.25f);
             double d;
             std::memcpy(&d, Mem() + 72, 8);
             EXPECT_EQ(d, 1e300);
         }},
        {"a tokenizer failure", [] {}, R"({"t":1,"u":[[[2]]]})", "{\"eMsg\":\"eJTOK:-5\"}", [] {}},
        {"a member without a comma reads as one primitive", [] {}, R"({"t":1 "u":2})", ok,
         [] { EXPECT_EQ(Dump(0, 4), "01 00 00 00"); }},
        {"not an object", [] {}, R"("t")", "{\"eMsg\":\"eJTOK Object expected.\"}", [] {}},
        {"nothing", [] {}, " ", "{\"eMsg\":\"eJTOK Object expected.\"}", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases without planted values expect zeros around what they set, "07 00 00 00" for
        // instance, so the memory has to be cleared here and the hash handed over again.
        TagJsonStore().Reset();
        TagJsonStore().UseHash(hash.data());
        c.before();
        EXPECT_EQ(Set(c.json), c.reply);
        c.check();
    }

    // The scratch of the token array: 125 lu elements fit, 126 do not.
    for (int n : {125, 126}) {
        TagJsonStore().Reset();
        TagJsonStore().UseHash(hash.data());
        std::string json = "{\"lu\":[";
        for (int k = 0; k < n; ++k)
            json += std::to_string(k + 1) + ",";
        // Turns the comma after the last element into the closing bracket.
        json.back() = ']';
        json += "}";
        EXPECT_EQ(Set(json), n == 125 ? ok : "{\"eMsg\":\"eTag:-15\"}") << n;
        // Element 124 lies at byte 1000 + 8 * 124 = 1992 and holds 125, which fits its low byte.
        // With 126 elements the array is refused before any store, so the byte stays 0.
        EXPECT_EQ(Mem()[1000 + 8 * 124], n == 125 ? 125 : 0) << n;
    }

    // Without a tag hash.
    TagJsonStore().UseHash(nullptr);
    EXPECT_EQ(Set(R"({"t":1})"), "{\"eMsg\":\"eTag:-1\"}");
}

TEST_F(TagJsonTest, RepliesFitTheBuffer)
{
    Hash({{"t", "2v0"}});
    struct Case {
        std::string json;
        size_t capacity;
        std::string reply;
    };
    // The full reply is 13 characters, so 14 bytes hold it with its terminator and 13 cut off the
    // closing brace. One byte leaves room for the terminator alone.
    const Case cases[] = {
        {"{}", 3, "{\""},
        {"{}", 14, "{\"eMsg\":\"ok\"}"},
        {"{}", 13, "{\"eMsg\":\"ok\""},
        {"[", 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.capacity + 8, '\x55');
        // With a capacity of 1 just the bracket is copied and no NUL, so the call has to respect
        // the capacity rather than look for the end of the text.
        std::memcpy(buffer.data(), c.json.c_str(), std::min(c.json.size() + 1, c.capacity));
        TagJson_SetTagsFromJson(buffer.data(), c.capacity);
        EXPECT_EQ(std::string(buffer.data()), c.reply) << c.json << " in " << c.capacity;
        for (size_t k = c.capacity; k < buffer.size(); ++k)
            ASSERT_EQ(buffer[k], '\x55') << c.json << " in " << c.capacity;
    }
}

namespace {

// A reply, or as much of one as the buffer holds.
bool IsReply(const char* text, size_t capacity)
{
    const std::string reply(text), head = "{\"eMsg\":\"";
    if (reply.size() + 1 > capacity)
        return false;
    // A reply shorter than the 9 characters of the head is accepted only if it fills the buffer:
    // with a capacity of 3 it must be the head's first 2 characters.
    if (reply.size() < head.size())
        return reply.size() == capacity - 1 && head.compare(0, reply.size(), reply) == 0;
    return reply.rfind(head, 0) == 0;
}

} // namespace

// What each file's reply says is left open, since the corpus mixes valid and broken JSON. The test
// asks that a reply is there, is well begun and fits its buffer.
TEST_F(TagJsonTest, CorpusGivesRepliesAndNoFindings)
{
    const uint8_t* h = Hash({{"a", "5v0"}, {"b", "Fv20.4"}, {"c", "]v40.2.3"}, {"s", "Ev100.16"}, {"bit", "0v8"}});
    const std::string folder = testutil::TestDataDir() + "/JSONTestSuite/test_parsing";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string bytes;
        ASSERT_TRUE(testutil::ReadFile(entry.path().string(), bytes));
        const std::string name = entry.path().filename().string();
        ++files;
        // The file and a NUL in a buffer of exactly that size.
        {
            // The buffer has no spare bytes, so a read or write one past its end leaves the
            // allocation, where the sanitizers can see it.
            std::vector<char> buffer(bytes.begin(), bytes.end());
            buffer.push_back('\0');
            TagJson_SetTagsFromJson(buffer.data(), buffer.size());
            EXPECT_TRUE(IsReply(buffer.data(), buffer.size())) << name;
        }
        // Its first 13 bytes and a NUL in 14 bytes.
        {
            // Cuts the text at an arbitrary place, and the reply has room for 13 characters, which
            // is just enough for the "ok" one.
            std::vector<char> buffer(14, '\0');
            std::memcpy(buffer.data(), bytes.data(), std::min<size_t>(13, bytes.size()));
            TagJson_SetTagsFromJson(buffer.data(), buffer.size());
            EXPECT_TRUE(IsReply(buffer.data(), buffer.size())) << name;
        }
        // The token dump, in developer mode, with room for the text.
        ConfigShellRecord().devMode = true;
        const size_t room = std::min<size_t>(bytes.size() + 300, 65535);
        std::vector<char> frame(room + 4, '\0');
        char* payload = TagJson_SetLen(frame.data(), frame.size());
        // At most room - 1 bytes are copied, so the last zero of the frame remains as the
        // terminator of a file too long for the room.
        std::memcpy(payload, bytes.data(), std::min(bytes.size(), room - 1));
        // The length given is the whole file's, even where the copy above was cut, and a reply is
        // expected all the same.
        const int n = TagJson_ParseTest(payload, bytes.size());
        EXPECT_GT(n, 0) << name;
        EXPECT_EQ(std::string(payload).rfind("{\"eMsg\":\"", 0), 0u) << name;
        // And the reading direction over names taken from the text.
        char out[512];
        // The result must be positive, so the object has to fit the 512 bytes; taking 40 bytes of
        // text limits how many names it can hold. A NUL among them ends the list early.
        EXPECT_GT(TagJson_TagsToObject(std::string(bytes.c_str(), std::min<size_t>(bytes.size(), 40)).c_str(), h, out,
                                       sizeof out),
                  0)
            << name;
    }
    // Keeps the test from passing on a folder that is nearly empty.
    EXPECT_GT(files, 300);
}

namespace {

// The codes of the area limits, reckoned apart from the codec: a typed tag's
// bytes, a bit tag's words, inside the area's limit and the 32,768 bytes.
struct Area {
    // The limits of one area: how many bit addresses it has, and its size in bytes for the other
    // types. Where `scaled` is set, an address counts elements of the tag's type instead of bytes.
    char letter;
    long bits, bytes;
    bool scaled;
};
const Area kAreas[] = {{'v', 160000, 20000, false}, {'i', 256, 32, false}, {'q', 256, 32, false},
                       {'s', 256, 32, false},       {'m', 1024, 128, false}, {'x', 4096, 512, false},
                       {'c', 128, 256, true},       {'t', 128, 256, true},  {'y', 0, 200, true},
                       {'z', 0, 200, true},         {'$', 32768, 32768, false}};
// Bytes per element, by type. Type 0 is a bit tag, which is reckoned in 32-bit words instead, so
// its 0 is not used.
const long kSizes[13] = {0, 1, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8};

// Returns 0 and the byte range from first to end, the end not included, or the code expected from
// the codec: -3 for the area, -4 for an address outside it, -5 for a tag that starts inside and
// runs out. On an error the two outputs are left as they were.
int ExpectedRange(int type, char area, long address, long count, long* firstByte, long* endByte)
{
    const Area* a = nullptr;
    for (const Area& x : kAreas)
        if (x.letter == area)
            a = &x;
    if (!a)
        return -3;
    if (type == 0) {
        // The areas y and z have no bit addresses, so a bit tag there is refused as a wrong area,
        // not as a wrong address.
        if (a->bits == 0)
            return -3;
        // A bit takes 4 bytes of memory, so 32,768 / 4 = 8,192 is the real limit in area v, well
        // below its 160,000 bits: 8191 passes and 8192 gives -4.
        if (address >= a->bits || 4 * address >= 32768)
            return -4;
        if (a->bits - address < count || 4 * (address + count) > 32768)
            return -5;
        *firstByte = 4 * address;
        *endByte = 4 * (address + count);
        return 0;
    }
    // Types above 12 have no size. With 0 they pass the count check, and the caller then expects
    // the type itself to be refused with -6.
    const long size = type < 13 ? kSizes[type] : 0;
    // In area t a 2-byte tag at address 127 starts at byte 254 and just fits the 256 bytes;
    // address 128 starts at 256 and gives -4.
    const long at = a->scaled ? address * size : address;
    if (at >= a->bytes || at >= 32768)
        return -4;
    // In area v a 2-byte tag at 19999 starts inside the 20,000 bytes, but one byte is left for
    // two, so the result is -5.
    if (a->bytes - at < size * count || at + size * count > 32768)
        return -5;
    *firstByte = at;
    *endByte = at + size * count;
    return 0;
}

} // namespace

// Crosses codes, areas, addresses and sizes, and compares the codec in both directions with the
// limits reckoned above.
TEST_F(TagJsonTest, GeneratedDescriptorsStayInsideTheMemory)
{
    // The last six letters are not in the table of areas and must give -3; two of them are
    // other-case forms of known letters.
    const char areas[] = "viqmsxyzct$TCHhaZ";
    // Mostly pairs on either side of a limit, such as 31 and 32 or 8191 and 8192, closed by the
    // largest unsigned 32-bit value.
    const long addresses[] = {0, 1, 31, 32, 127, 128, 199, 200, 255, 256, 511, 512, 1023, 1024, 4095, 4096,
                              8191, 8192, 19999, 20000, 32767, 32768, 159999, 160000, 4294967295L};
    const long dims[] = {0, 1, 2, 255, 256};
    std::vector<int> codes;
    // The codes run past both ends: -2 and -1 lie below '0', and 60 to 63 would mean three
    // dimensions. All of these must give -6.
    for (int code = -2; code < 64; ++code)
        codes.push_back(code);
    size_t tried = 0, served = 0;
    char out[2048];
    for (int code : codes) {
        const int dimensions = code < 0 ? 0 : code / 20;
        const int type = code < 0 ? 0 : code % 20;
        for (const char* area = areas; *area; ++area) {
            for (long address : addresses) {
                // A dimension the tag lacks runs once with the size 1, so n * m is the number of
                // elements in each case.
                for (long n : dimensions >= 1 ? std::vector<long>(std::begin(dims), std::end(dims)) : std::vector<long>{1}) {
                    for (long m : dimensions == 2 ? std::vector<long>(std::begin(dims), std::end(dims)) : std::vector<long>{1}) {
                        std::string desc(1, static_cast<char>('0' + code));
                        desc += *area;
                        desc += std::to_string(address);
                        if (dimensions >= 1 && code <= 59)
                            desc += "." + std::to_string(n);
                        if (dimensions == 2 && code <= 59)
                            desc += "." + std::to_string(m);
                        ++tried;
                        // Reading.
                        TagJsonCursor c;
                        c.out = out;
                        c.capacity = sizeof out;
                        const int r = TagJson_DescToJson(desc.c_str(), desc.size() + 1, c);
                        int want = 1; // not stated
                        long first = 0, end = 0;
                        // The order of these checks is part of what is tested: code, first size,
                        // second size, then area and address. A tag with several errors must
                        // report the first of them; a size of 1 is already too small.
                        if (code < 0 || code > 59)
                            want = -6;
                        else if (dimensions >= 1 && (n < 2 || n > 255))
                            want = -7;
                        else if (dimensions == 2 && (m < 2 || m > 255))
                            want = -8;
                        else
                            want = ExpectedRange(type, *area, address, n * m, &first, &end);
                        if (want < 0) {
                            EXPECT_EQ(r, want) << desc;
                        } else {
                            // Past the range check: the tag lies inside the memory.
                            ASSERT_GE(first, 0) << desc;
                            ASSERT_LE(end, 32768) << desc;
                            // Area $ passes the range check but cannot be read, and this comes
                            // before the type: an unreadable type in $ still gives -3, not -6.
                            if (*area == '$')
                                EXPECT_EQ(r, -3) << desc;
                            else if (type == 4 || type > 12)
                                EXPECT_EQ(r, -6) << desc;
                            // Not each remaining tag can succeed: a matrix of 255 x 255 is too
                            // long for the 2,048 bytes of `out`. So the successes are counted
                            // rather than demanded.
                            if (r == 0)
                                ++served;
                        }
                        // Writing a value of the tag's shape (short arrays); the
                        // sanitizers watch the memory's bounds.
                        if (n * m <= 64) {
                            // The image is rebuilt for each descriptor and its data may move, so
                            // the store gets the pointer again before the JSON is set.
                            ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"d", desc}}, hash), 0);
                            TagJsonStore().UseHash(hash.data());
                            std::string json = "{\"d\":";
                            if (dimensions == 0) {
                                json += "1";
                            } else if (dimensions == 1) {
                                json += "[";
                                for (long k = 0; k < n; ++k)
                                    json += k ? ",1" : "1";
                                json += "]";
                            } else {
                                // The value is 2 x 2 whatever the tag's sizes are. Among the
                                // products up to 64, that is the one valid matrix shape; the
                                // others have a size of 0 or 1 and must be refused.
                                json += "[[1,1],[1,1]]";
                            }
                            json += "}";
                            const std::string reply = Set(json);
                            // An empty array is skipped before its descriptor is looked at, so
                            // even a bad area or address gets "ok" here.
                            if (dimensions == 1 && n == 0)
                                EXPECT_EQ(reply, "{\"eMsg\":\"ok\"}") << desc; // an empty array is skipped
                            else if (want < 0)
                                EXPECT_EQ(reply, "{\"eMsg\":\"eTag:" + std::to_string(want) + "\"}") << desc;
                            else
                                EXPECT_EQ(reply.rfind("{\"eMsg\":\"", 0), 0u) << desc;
                        }
                    }
                }
            }
        }
    }
    // Shows that many tags were really read in full, since a codec refusing everything past the
    // range check would otherwise pass.
    EXPECT_GT(served, 1000u);
    EXPECT_GT(tried, served);
}
