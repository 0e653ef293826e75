// The tag area of the parameter image: its layout, the stored text read back
// by python's zlib and iconv, the limits, and areas that are not used.
#include <cstdlib>
#include <cstring>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/TagArea.h"
#include "config/tag/HashImage.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Checks how DevPm_TagHash_make builds the tag area from a tag text and how the two getters read
// it back. Behind four magic bytes the 12-byte head holds four 16-bit values, low byte first:
// total, hash length, packed length and text length. The hash image follows, then the zlib-packed
// text. A refused build leaves the area as it was, and the getters return null when the head does
// not fit what they need. The live image and the tag names are shared state, so each test starts
// and ends by releasing the document and resetting the names.
class TagAreaTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        TagName_Reset();
        g_RegEx_Sel = 2;
        // Points into the live image, so writes through it change what the getters see.
        area = DevParam_LiveImage() + DevParamRegion::Tag;
    }
    void TearDown() override
    {
        // Released before the base class takes its environment down, the reverse of the set-up
        // order.
        ConfigDoc_Release();
        TagName_Reset();
        ModelTest::TearDown();
    }
    static std::string Area(size_t n) { return std::string(reinterpret_cast<const char*>(DevParam_LiveImage() + DevParamRegion::Tag), n); }
    // The model's limit for the total in the area's head, not for the hash alone.
    static void Size(int size) { cfgMachine_TagHash().size = size; }
    // A tag text whose usable tags make a hash of exactly `bytes` bytes.
    static std::string TextForHash(size_t bytes)
    {
        std::string text;
        CTagList list;
        for (int n = 0;; ++n) {
            const std::string line = "Tag" + std::to_string(n) + ",vw" + std::to_string(2 * n) + "\r\n";
            list.LoadText(line.c_str());
            // A hash takes its data, 4 bytes for each tag and 8 fixed bytes. Whole lines are added
            // up to 40 bytes below the target, which leaves room for the last tag. bytes must be
            // 40 or more, as the subtraction is unsigned.
            if (list.HashDataSize() + 4 * list.Count() + 8 > bytes - 40) {
                list.DeleteAt(list.Count() - 1, 1);
                break;
            }
            text += line;
        }
        // The last tag's name grows by one character a round until the size is exact; whole lines
        // alone would rarely hit it. The size has to come up from below, or the target would be
        // missed.
        for (std::string pad;; pad += "x") {
            CTagList probe;
            const std::string candidate = text + "Last" + pad + ",vw0\r\n";
            probe.LoadText(candidate.c_str());
            const size_t size = probe.HashDataSize() + 4 * probe.Count() + 8;
            if (size == bytes)
                return candidate;
            EXPECT_LT(size, bytes);
        }
    }

    uint8_t* area = nullptr;
};

} // namespace

TEST_F(TagAreaTest, EmptyListAndStoredText)
{
    Size(32768);
    // A null area means the one in the live image, and a null text an empty list.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, nullptr, nullptr));
    // The total 0x14 is 20: 12 head bytes, a hash of 8, no packed text. The last 8 bytes are the
    // empty hash, which starts with its own length.
    EXPECT_EQ(testutil::Hex(Area(20)), "74 61 67 30 14 00 08 00 00 00 00 00 08 00 00 00 6B 76 00 00");
    // With no stored text the result is null, not an empty string.
    EXPECT_EQ(DevPm_TagText_get(nullptr), nullptr);
    const uint8_t* hash = DevPm_TagHash_get(nullptr);
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(HashFile_Total(hash), 8u);

    const std::string utf8 = "温度1,VW100,室内\r\nT2,vw2,\r\n";
    std::string text;
    // The area stores the text in CP936, so the UTF-8 source is converted before it is handed
    // over.
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &text, &utf8), 0);
    CTagList list;
    // The list passed in comes back filled with the tags of the text.
    ASSERT_TRUE(DevPm_TagHash_make(area, text.c_str(), &list));
    EXPECT_EQ(list.Count(), 2u);
    ASSERT_NE(HashFile_Find("T2", DevPm_TagHash_get(nullptr)), nullptr);
    EXPECT_NE(HashFile_Find("温度1", DevPm_TagHash_get(nullptr)), nullptr);
    char* back = DevPm_TagText_get(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back), text);
    // The text is a malloc'ed copy that belongs to the caller.
    std::free(back);

    // python's zlib inflates the stored text; iconv decodes it.
    const uint16_t hashLength = static_cast<uint16_t>(area[6] | area[7] << 8);
    const uint16_t packed = static_cast<uint16_t>(area[8] | area[9] << 8);
    // The total counts the head, the hash and the packed text, while the value at 10 is the length
    // before packing.
    EXPECT_EQ(area[4] | area[5] << 8, 12 + hashLength + packed);
    EXPECT_EQ(area[10] | area[11] << 8, static_cast<int>(text.size()));
    ASSERT_TRUE(testutil::WriteFile(home.file("z.bin"),
                                    std::string(reinterpret_cast<const char*>(area + 12 + hashLength), packed)));
    std::string inflated;
    // zlib.decompress takes a complete zlib stream, so the header and the checksum of the stored
    // text are proved as well.
    ASSERT_EQ(testutil::Run(testutil::Python() + " -c 'import sys,zlib;sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1],\"rb\").read()))' " +
                                testutil::ShellQuote(home.file("z.bin")) + " | iconv -f CP936 -t UTF-8",
                            &inflated),
              0);
    EXPECT_EQ(inflated, utf8);

    // Tags none of which is usable keep their text; the hash holds nothing.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "a,qq\r\n,vw0\r\n", nullptr));
    // A hash is still there to be asked, with no buckets in it.
    EXPECT_EQ(HashFile_Buckets(DevPm_TagHash_get(nullptr)), 0);
    back = DevPm_TagText_get(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, "a,qq\r\n,vw0\r\n");
    std::free(back);
}

TEST_F(TagAreaTest, LimitsLeaveTheAreaAsItWas)
{
    Size(32768);
    const std::string fits = TextForHash(16384);
    testutil::LogRecorder log;
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, fits.c_str(), nullptr));
    // 16384 bytes of hash are the most that is taken; the text made for 16386 is refused below.
    EXPECT_EQ(area[6] | area[7] << 8, 16384);
    const std::string before = Area(DevParamRegion::TagBytes);
    const std::string over = TextForHash(16386);
    EXPECT_FALSE(DevPm_TagHash_make(nullptr, over.c_str(), nullptr));
    EXPECT_EQ(Area(DevParamRegion::TagBytes), before);

    // The model's size: a total equal to it fits, one byte less does not.
    const int total = area[4] | area[5] << 8;
    Size(total);
    // Building the same text again gives the same bytes, so the snapshot taken before still holds
    // for the check further down.
    EXPECT_TRUE(DevPm_TagHash_make(nullptr, fits.c_str(), nullptr));
    Size(total - 1);
    EXPECT_FALSE(DevPm_TagHash_make(nullptr, fits.c_str(), nullptr));
    // A size of 0 refuses even a single tag.
    Size(0);
    EXPECT_FALSE(DevPm_TagHash_make(nullptr, "T1,vw0\r\n", nullptr));
    EXPECT_EQ(Area(DevParamRegion::TagBytes), before);
    // One line for each of the three refusals; the two builds that fit logged nothing.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "error, Tags bytes over 16k bytes!");
    EXPECT_EQ(log.lines[1], wxString::Format("error, Tags hash all bytes > %d !", total - 1));
    EXPECT_EQ(log.lines[2], "error, Tags hash all bytes > 0 !");

    // A text the 16-bit length cannot describe is refused.
    Size(32768);
    log.lines.clear();
    // 65536 is one more than a 16-bit length can hold.
    const std::string huge(65536, 'x');
    EXPECT_FALSE(DevPm_TagHash_make(nullptr, huge.c_str(), nullptr));
    EXPECT_EQ(Area(DevParamRegion::TagBytes), before);
    ASSERT_EQ(log.lines.size(), 1u);
}

TEST_F(TagAreaTest, AreasThatAreNotUsed)
{
    Size(32768);
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "T1,vw0\r\n", nullptr));
    const std::string good = Area(64);
    // A text alone, as the device parameter rebuild stores it.
    const uint16_t hashLength = static_cast<uint16_t>(area[6] | area[7] << 8);
    const uint16_t packed = static_cast<uint16_t>(area[8] | area[9] << 8);
    // The packed text moves up to take the place of the hash, directly behind the head. memmove is
    // needed as source and target may overlap.
    std::memmove(area + 12, area + 12 + hashLength, packed);
    area[6] = area[7] = 0;
    // So short a text packs into few enough bytes that the total fits in the low byte.
    area[4] = static_cast<uint8_t>(12 + packed);
    area[5] = 0;
    char* text = DevPm_TagText_get(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "T1,vw0\r\n");
    std::free(text);
    // The hash getter needs a hash, while the text getter works without one.
    EXPECT_EQ(DevPm_TagHash_get(nullptr), nullptr);

    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case spoils one value of a good head. A text length of zero concerns the text alone, so
    // the hash is not checked for that case.
    for (const Damage& d : {Damage{"magic", 0, 'T'}, Damage{"total not the sum", 4, 0x7F},
                            Damage{"hash length not the hash's own", 6, 0x20}, Damage{"no text length", 10, 0},
                            Damage{"total past the area", 5, 0x90}}) {
        // Undoes the damage of the case before, so the faults do not add up.
        std::memcpy(area, good.data(), good.size());
        if (d.at == 10)
            area[11] = 0;
        area[d.at] = d.value;
        char* t = DevPm_TagText_get(nullptr);
        EXPECT_EQ(t, nullptr) << d.what;
        // Matters when the check above fails; free accepts null.
        std::free(t);
        if (d.at != 10) {
            EXPECT_EQ(DevPm_TagHash_get(nullptr), nullptr) << d.what;
        }
    }
}

TEST_F(TagAreaTest, TheDocumentsTagList)
{
    // Without a document there is no current tag list.
    EXPECT_EQ(TagList_GetCurrent(), nullptr);
    WriteModel("S", "T", "[NAME]\nDevice=D\n[taghash]\nsize=4096\n");
    cfgMachine_LoadAll();
    Size(4096);
    // Stored before the document exists, so the empty area seen below must come from creating it.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "T1,vw0\r\nT2,vw2\r\n", nullptr));
    // A new document writes the defaults; its tag page rebuilds the (now empty) area.
    ConfigDoc* doc = ConfigDoc_Create("T");
    ASSERT_NE(TagList_GetCurrent(), nullptr);
    EXPECT_EQ(TagList_GetCurrent()->Count(), 0u);
    EXPECT_EQ(testutil::Hex(Area(20)), "74 61 67 30 14 00 08 00 00 00 00 00 08 00 00 00 6B 76 00 00");
    // After an upload that brought the text alone, the area is rebuilt from it.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "T1,vw0\r\nT2,vw2\r\n", nullptr));
    const uint16_t hashLength = static_cast<uint16_t>(area[6] | area[7] << 8);
    const uint16_t packed = static_cast<uint16_t>(area[8] | area[9] << 8);
    // Drops the hash and keeps the packed text, as in the test before, so the getter finds no
    // hash.
    std::memmove(area + 12, area + 12 + hashLength, packed);
    area[6] = area[7] = 0;
    area[4] = static_cast<uint8_t>(12 + packed);
    area[5] = 0;
    ASSERT_EQ(DevPm_TagHash_get(nullptr), nullptr);
    // Saving has to rebuild the hash from the stored text, or T2 could not be found.
    doc->SaveRef();
    EXPECT_NE(HashFile_Find("T2", DevPm_TagHash_get(nullptr)), nullptr);
}
