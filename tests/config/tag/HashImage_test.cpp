// The key/value hash image: key hash, lookups, the build rules, damaged
// images, and agreement with a builder of its own written in python.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/tag/HashImage.h"
#include "tests/common/TestUtil.h"

namespace {

// Takes the result code the caller expects, so tests of the limits use it as well; they then check
// that a refused build leaves the image empty.
std::vector<uint8_t> Build(uint16_t magic, const std::vector<HashEntry>& entries, int expect = HashBuild_Ok)
{
    std::vector<uint8_t> image;
    EXPECT_EQ(HashImage_Build(magic, entries, image), expect);
    return image;
}

// Turns a lookup result into text. Null becomes a marker, because constructing a std::string from
// a null pointer is undefined, and a failed lookup then shows up as a readable mismatch.
std::string Text(const uint8_t* p)
{
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("<none>");
}

// Reads a 16-bit field, low byte first. Both at and at + 1 must lie inside the image, as nothing
// is checked here.
uint16_t ImageWord(const std::vector<uint8_t>& image, size_t at)
{
    return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}

// `count` keys "k<n>" that fall into one bucket of `buckets`.
std::vector<std::string> SameBucket(size_t count, uint32_t buckets)
{
    std::vector<std::string> keys;
    // The bucket of k0 is the target, so k0 itself is the first key returned. The loop counts
    // upwards until enough keys match; buckets must not be zero, and it must equal the number of
    // entries in the image for the keys to collide there.
    const uint32_t target = HashKey_Oaat("k0") % buckets;
    for (int i = 0; keys.size() < count; ++i) {
        const std::string k = "k" + std::to_string(i);
        if (HashKey_Oaat(k.c_str()) % buckets == target)
            keys.push_back(k);
    }
    return keys;
}

} // namespace

TEST(HashImage, KeyHashAndComparison)
{
    EXPECT_EQ(HashKey_Oaat("a"), 0xCA2E9442u);
    EXPECT_EQ(HashKey_Oaat("The quick brown fox jumps over the lazy dog"), 0x519E91F5u);
    EXPECT_EQ(HashKey_Oaat(""), 0u);
    // A comma ends a key just as a NUL does, for the hash, the length and the comparison alike.
    // That is why a lookup with T1,T2 finds T1, and why an empty key equals a lone comma.
    EXPECT_EQ(HashKey_Oaat("T1,T2"), HashKey_Oaat("T1"));
    EXPECT_EQ(HashKey_Len("T1,T2"), 2u);
    EXPECT_EQ(HashKey_Compare("T1", "T1,T2"), 0);
    EXPECT_EQ(HashKey_Compare("T1", "T12"), -1);
    EXPECT_EQ(HashKey_Compare("", ","), 0);
}

TEST(HashImage, OneTagImageAndLookups)
{
    const std::vector<uint8_t> image = Build(HashMagic_Tags, {{"T1", "5v100"}});
    // The total is 0x16 = 22, followed by the magic and one bucket. The bucket word 5 is the
    // node's offset 10 divided by two. The node has a next link of 0, the key and the value, each
    // with its NUL: 8 + 2 + 2 + 3 + 6 = 21 bytes, padded to 22.
    const std::vector<uint8_t> expected = {0x16, 0x00, 0x00, 0x00, 0x6B, 0x76, 0x01, 0x00, 0x05, 0x00, 0x00,
                                           0x00, 0x54, 0x31, 0x00, 0x35, 0x76, 0x31, 0x30, 0x30, 0x00, 0x00};
    EXPECT_EQ(testutil::Hex(image.data(), image.size()), testutil::Hex(expected.data(), expected.size()));
    EXPECT_EQ(Text(HashFile_Find("T1", image.data())), "5v100");
    EXPECT_EQ(Text(HashFile_Find("T1,T2", image.data())), "5v100");
    EXPECT_EQ(HashFile_Find("T12", image.data()), nullptr);
    EXPECT_EQ(Text(reinterpret_cast<const uint8_t*>(HashFile_FindKey("T1", image.data()))), "T1");
    EXPECT_EQ(HashFile_GetValue("T1", nullptr), nullptr);
    EXPECT_EQ(HashFile_Find("T1", nullptr), nullptr);

    // With no entries only the 8-byte header remains and the bucket count is 0. A lookup has to
    // end before it takes the hash modulo that count.
    const std::vector<uint8_t> empty = Build(HashMagic_Tags, {});
    EXPECT_EQ(testutil::Hex(empty.data(), empty.size()), "08 00 00 00 6B 76 00 00");
    EXPECT_EQ(HashFile_Find("", empty.data()), nullptr);
    EXPECT_EQ(HashFile_Find("T1", empty.data()), nullptr);
}

TEST(HashImage, ParameterFlavourPadding)
{
    const std::vector<uint8_t> image = Build(HashMagic_Param, {{"ab", std::string("\x01\x02\x03", 3)}, {"abc", "Z"}});
    // Node 1 at 12: next, "ab", NUL, pad, length 3, bytes, pad to even.
    ASSERT_EQ(image.size(), 8u + 4 + (2 + 4 + 2 + 4) + (2 + 4 + 2 + 2));
    // Offset 14 is past the node's link at 12. The key and NUL take 14 to 16, a pad byte puts the
    // length at the even offset 18, and the value follows at 20. The length is needed because
    // values here may contain NUL bytes.
    EXPECT_EQ(std::memcmp(image.data() + 14, "ab\0\0\x03\x00\x01\x02\x03", 9), 0);
    const uint8_t* field = HashFile_Find("ab", image.data());
    ASSERT_NE(field, nullptr);
    // In this flavour Find points at the length field, while FindValue and GetValue point at the
    // value bytes behind it, two bytes further on.
    EXPECT_EQ(field - image.data(), 18);
    EXPECT_EQ(HashFile_FindValue("ab", image.data()) - image.data(), 20);
    // An odd key: its NUL only.
    EXPECT_EQ(HashFile_Find("abc", image.data()) - image.data(), 24 + 2 + 4);
    EXPECT_EQ(*HashFile_GetValue("abc", image.data()), 'Z');
}

TEST(HashImage, ChainsAndLimits)
{
    // Eight keys in one bucket: count 7; a single node: count 0.
    std::vector<HashEntry> eight;
    for (const std::string& k : SameBucket(8, 8))
        eight.push_back({k, "v" + k});
    const std::vector<uint8_t> full = Build(HashMagic_Tags, eight);
    // Eight entries make eight buckets, the same count SameBucket was given, so this is the bucket
    // all eight keys share.
    const uint32_t bucket = HashKey_Oaat(eight[0].key.c_str()) % 8;
    // The top three bits of a bucket word hold the number of nodes less one and the lower 13 bits
    // hold half the offset of the first node. Eight nodes are therefore the longest chain that can
    // be written, and nine must be refused.
    EXPECT_EQ(ImageWord(full, 8 + 2 * bucket) >> 13, 7);
    for (const HashEntry& e : eight)
        EXPECT_EQ(Text(HashFile_Find(e.key.c_str(), full.data())), e.value) << e.key;
    const std::vector<uint8_t> one = Build(HashMagic_Tags, {{"T1", "x"}});
    EXPECT_EQ(ImageWord(one, 8) >> 13, 0);

    std::vector<HashEntry> nine;
    for (const std::string& k : SameBucket(9, 9))
        nine.push_back({k, ""});
    EXPECT_TRUE(Build(HashMagic_Tags, nine, HashBuild_ChainTooLong).empty());

    // 8 + 2 + 2 + even(n + 1 + m + 1) bytes with one entry.
    EXPECT_EQ(Build(HashMagic_Tags, {{"key", std::string(16367, 'v')}}).size(), 16384u);
    EXPECT_TRUE(Build(HashMagic_Tags, {{"key", std::string(16368, 'v')}}, HashBuild_TooLarge).empty());
    // The parameter flavour adds a length field, and the key ke needs a pad byte: 8 + 2 + 2 + 4 +
    // 2 + 16366 = 16384.
    EXPECT_EQ(Build(HashMagic_Param, {{"ke", std::string(16366, 'v')}}).size(), 16384u);
    EXPECT_TRUE(Build(HashMagic_Param, {{"ke", std::string(16367, 'v')}}, HashBuild_TooLarge).empty());

    // Equal keys: the first one inserted is found.
    const std::vector<uint8_t> twice = Build(HashMagic_Tags, {{"T1", "first"}, {"T1", "second"}});
    EXPECT_EQ(Text(HashFile_Find("T1", twice.data())), "first");
}

TEST(HashImage, DamagedImagesEndTheChain)
{
    std::vector<HashEntry> two;
    // Both keys share one of two buckets, so finding the second means walking over the first node
    // and its link. The damage below is aimed at that path.
    for (const std::string& k : SameBucket(2, 2))
        two.push_back({k, "v"});
    const std::vector<uint8_t> good = Build(HashMagic_Tags, two);
    const uint32_t b = 8 + 2 * (HashKey_Oaat(two[0].key.c_str()) % 2);
    // The byte offset of the first node, whose first two bytes are the link to the next one. The
    // mask removes the chain count, and the remaining 13 bits count in units of two bytes.
    const size_t first = 2 * (ImageWord(good, b) & 0x1FFF);
    ASSERT_NE(HashFile_Find(two[1].key.c_str(), good.data()), nullptr);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // The patched words are 0x1FFF, which as a bucket word means offset 16382, and 0x3FF0, a link
    // to 16368; both lie far past this small image. Masking with 0x1F clears the chain count, so
    // the walk must stop after one node although the link is intact. The short total ends behind
    // the second node's link and two key characters, 2 + 2 = 4 bytes. A bucket count of 0x7FFF
    // would need a table of 65534 bytes.
    const Damage cases[] = {
        {"first node outside", [&](std::vector<uint8_t>& i) { i[b] = 0xFF; i[b + 1] = 0x1F; }},
        {"next link outside", [&](std::vector<uint8_t>& i) { i[first] = 0xF0; i[first + 1] = 0x3F; }},
        {"chain count too small", [&](std::vector<uint8_t>& i) { i[b + 1] &= 0x1F; }},
        {"total cut before the second key's NUL",
         [&](std::vector<uint8_t>& i) { i[0] = static_cast<uint8_t>(ImageWord(good, first) + 4); i[1] = 0; }},
        {"bucket table beyond the total", [&](std::vector<uint8_t>& i) { i[6] = 0xFF; i[7] = 0x7F; }},
    };
    for (const Damage& d : cases) {
        // Each case starts from a fresh copy, so damage does not add up.
        std::vector<uint8_t> image = good;
        d.apply(image);
        EXPECT_EQ(HashFile_Find(two[1].key.c_str(), image.data()), nullptr) << d.what;
    }
    // A value without its NUL inside the total is not handed out.
    std::vector<uint8_t> cut = good;
    // The last two bytes are either the value's NUL and a pad byte or, without padding, the v and
    // its NUL. In both cases the NUL falls outside the total. One byte is enough for the total
    // because the image is smaller than 256 bytes.
    cut[0] = static_cast<uint8_t>(good.size() - 2);
    EXPECT_EQ(HashFile_Find(two[1].key.c_str(), cut.data()), nullptr);
}

TEST(HashImage, SameBytesAsAnIndependentBuilder)
{
    struct Fixture {
        uint16_t magic;
        std::vector<HashEntry> entries;
    };
    std::vector<Fixture> fixtures = {
        {HashMagic_Tags, {}},
        {HashMagic_Param, {}},
        {HashMagic_Tags, {{"T1", "5v100"}, {"Temperature", "6v2"}, {"a", ""}}},
        {HashMagic_Param, {{"ab", std::string("\0\1\2", 3)}, {"abc", ""}, {"mcu.mcu", std::string(30, '\x7f')}}},
    };
    for (size_t chain = 1; chain <= 8; ++chain) {
        // Odd chain numbers use the tag flavour and even ones the parameter flavour, so both
        // layouts meet a range of key and value lengths.
        Fixture f{chain % 2 ? HashMagic_Tags : HashMagic_Param, {}};
        for (const std::string& k : SameBucket(chain, static_cast<uint32_t>(chain + 3)))
            f.entries.push_back({k + (chain % 3 ? "x" : ""), std::string(chain, static_cast<char>('a' + chain))});
        // Filler keys bring the entries to chain + 3, the bucket count given to SameBucket. With
        // chain 3, three chain keys and three others make six buckets.
        for (size_t i = f.entries.size(); i < chain + 3; ++i)
            f.entries.push_back({"other" + std::to_string(i), "o"});
        fixtures.push_back(f);
    }
    // This fixture is one byte too large and the next has nine keys in one bucket. Both builders
    // must refuse them with the same code.
    fixtures.push_back({HashMagic_Tags, {{"key", std::string(16368, 'v')}}});
    std::vector<HashEntry> nine;
    for (const std::string& k : SameBucket(9, 9))
        nine.push_back({k, "n"});
    fixtures.push_back({HashMagic_Param, nine});

    std::string input = "[";
    for (size_t i = 0; i < fixtures.size(); ++i) {
        input += std::string(i ? "," : "") + "{\"magic\":\"" + (fixtures[i].magic == HashMagic_Param ? "KV" : "kv") +
                 "\",\"entries\":[";
        for (size_t e = 0; e < fixtures[i].entries.size(); ++e) {
            const HashEntry& en = fixtures[i].entries[e];
            // Keys and values travel as hex, so NUL bytes and quotes need no JSON escaping. Hex
            // puts blanks between the bytes, which are taken out.
            auto hex = [](const std::string& s) {
                std::string h = testutil::Hex(s);
                h.erase(std::remove(h.begin(), h.end(), ' '), h.end());
                return h;
            };
            input += std::string(e ? "," : "") + "[\"" + hex(en.key) + "\",\"" + hex(en.value) + "\"]";
        }
        input += "]}";
    }
    input += "]";
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/config/tools/hashimage.py", &out, &input),
              0);
    // The script's lines are looked up as image0, image1 and so on, so its numbering must follow
    // the order of the fixtures.
    const auto python = testutil::KeyValueLines(out);
    for (size_t i = 0; i < fixtures.size(); ++i) {
        std::vector<uint8_t> image;
        const int r = HashImage_Build(fixtures[i].magic, fixtures[i].entries, image);
        // A refused build becomes the word error and its code, which lets one comparison cover
        // both images and refusals. Only our side is put in lower case, so the script has to print
        // lower-case hex.
        std::string ours = r == HashBuild_Ok ? testutil::Hex(image.data(), image.size()) : "error" + std::to_string(r);
        ours.erase(std::remove(ours.begin(), ours.end(), ' '), ours.end());
        for (char& c : ours)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = python.find("image" + std::to_string(i));
        ASSERT_NE(it, python.end()) << i;
        EXPECT_EQ(ours, it->second) << "fixture " << i;
    }
}
