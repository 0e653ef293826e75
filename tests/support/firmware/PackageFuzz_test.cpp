// Damaged packages, made reproducibly from a fixed seed, must be refused cleanly (the
// sanitizers watch every read), and whatever is accepted must stay inside its data.
#include <gtest/gtest.h>

#include <random>

#include "support/bytes/ByteIO.h"
#include "support/firmware/FirmwareImage.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/PackSummary.h"
#include "support/firmware/RomPackage.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tests/support/firmware/FwCheck.h"

namespace {

// Rounds per test, each with its own damage drawn from the generator.
constexpr int kRounds = 200;

// Makes one sound package and one sound image, and keeps both as whole files and as unpacked
// payload and description. Tests can thus damage the outer file, or damage the inside and pack it
// again.
class PackageFuzzTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PackStore_Get() = PackStore();
        // A ROM package of our own: a template from the checker, an image added, saved.
        const std::string tpl = dir_.file("Tpl.romx");
        ASSERT_TRUE(fwcheck::Build(
            "romx-build",
            "{\"type\":\"image_App\",\"name\":\"Tpl.romx\",\"carried\":\"K1,ETH\",\"sections\":["
            "{\"kind\":32,\"address\":134217728,\"hex\":\"00112233445566778899aabbccddeeff\",\"desc\":\"App\"},"
            "{\"kind\":33,\"address\":134742016,\"hex\":\"a1a2a3\",\"desc\":\"E2\"}]}",
            tpl));
        wxString image;
        // Returns 0 on success and passes back the path of the image it made.
        ASSERT_EQ(inDataPack_PlcImage("prog-bytes", 10, "par", 3, dir_.path(), dir_.file("Fz.prg"), &image), 0);
        image_ = image.ToStdString();
        ASSERT_TRUE(romx_Load(tpl));
        ASSERT_TRUE(romx_AddImageFile(image));
        romx_ = dir_.file("Fz.romx");
        ASSERT_TRUE(romx_Save(romx_));
        // Empties the store so that the tests do not start with the sections gathered here.
        romx_Clear();
        ASSERT_TRUE(testutil::ReadFile(romx_, romxBytes_));
        ASSERT_TRUE(testutil::ReadFile(image_, imageBytes_));
        std::string_view area;
        ASSERT_TRUE(Datz_Unpack(romxBytes_.data(), romxBytes_.size(), romxPayload_, &area));
        // Copies the description area out at its full size, so the carried block behind the
        // summary text is kept too.
        romxDesc_.assign(area.data(), kPackSummarySize);
        ASSERT_TRUE(Datz_Unpack(imageBytes_.data(), imageBytes_.size(), imagePayload_, &area));
        imageDesc_.assign(area.data(), kPackSummarySize);
    }
    void TearDown() override
    {
        // Loading a file that does not exist leaves no package loaded, so nothing carries over to
        // the next test.
        romx_Load("/nonexistent/x.romx");
        PackStore_Get() = PackStore();
    }

    // Wraps changed contents in a newly made container, so the damage gets past the container's
    // own checks and reaches the code that reads the contents.
    static std::string Pack(const std::string& payload, const std::string& desc)
    {
        std::string c;
        EXPECT_TRUE(Datz_Pack(payload.data(), payload.size(), c, desc.data(), desc.size()));
        return c;
    }

    // Flips one to four bits, or cuts the bytes short, or both.
    std::string Damage(std::string b, size_t from = 0)
    {
        // 0 only flips bits, 1 only cuts, 2 does both. Flips spare the first `from` bytes, while a
        // cut may fall anywhere.
        const int how = rng_() % 3;
        if (how != 1 && b.size() > from)
            for (int n = 1 + rng_() % 4; n > 0; --n)
                b[from + rng_() % (b.size() - from)] ^= static_cast<char>(1u << (rng_() % 8));
        // The new length runs from 0 to the full size, so the result may be empty or not shortened
        // at all.
        if (how != 0)
            b.resize(rng_() % (b.size() + 1));
        return b;
    }

    // What a loaded store holds stays within its limits.
    static void CheckStore()
    {
        const PackStore& s = PackStore_Get();
        ASSERT_LE(s.count, kPackMaxSections);
        ASSERT_LE(s.sourceCount, kPackMaxSources);
        for (size_t i = 0; i < s.count; ++i)
            ASSERT_LE(s.sections[i].description.size(), kPackTextMax);
    }

    // A payload may be rejected, but a list that is accepted must point only into the payload. An
    // empty section right at the end is still in range.
    static void CheckParsed(const std::string& payload)
    {
        RomxSectionList list;
        if (!Image_ParseSections(payload.data(), payload.size(), list))
            return;
        ASSERT_LE(list.count, kPackMaxSections);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(payload.data());
        for (size_t i = 0; i < list.count; ++i) {
            const RomxSectionInfo& s = list.sections[i];
            ASSERT_GE(s.data, begin);
            ASSERT_LE(s.data + s.size, begin + payload.size());
        }
    }

    testutil::TempDir dir_;
    // A fixed seed gives the same sequence on every run, and each test has its own fixture, so a
    // failing round can be repeated by running that test alone.
    std::mt19937 rng_{20240305};
    std::string romx_, image_, romxBytes_, imageBytes_;
    std::string romxPayload_, imagePayload_, romxDesc_, imageDesc_;
};

} // namespace

TEST_F(PackageFuzzTest, DamagedFilesAreRefused)
{
    // Shows that the undamaged bytes load, so the refusals below come from the damage.
    ASSERT_TRUE(romx_LoadBuffer(romxBytes_.data(), romxBytes_.size(), romx_));
    const std::string path = dir_.file("Fz.romx");
    for (int round = 0; round < kRounds; ++round) {
        const std::string bad = Damage(romxBytes_);
        // A cut at full length, or two flips of the same bit, can give back the original, which
        // would rightly load.
        if (bad == romxBytes_)
            continue;
        EXPECT_FALSE(romx_LoadBuffer(bad.data(), bad.size(), path)) << round;
        ASSERT_TRUE(testutil::WriteFile(dir_.file("Bad.romx"), bad));
        std::string payload;
        EXPECT_FALSE(Image_LoadFile(dir_.file("Bad.romx"), payload)) << round;

        const std::string badImage = Damage(imageBytes_);
        if (badImage == imageBytes_)
            continue;
        // Written under the image's own name, because a name that differs from the summary would
        // be refused for that reason alone.
        ASSERT_TRUE(testutil::WriteFile(image_, badImage));
        // The failed load above left no package loaded, and adding to nothing fails anyway. Only
        // with a sound package in place does the refusal tell something about the image.
        ASSERT_TRUE(romx_Load(romx_));
        EXPECT_FALSE(romx_AddImageFile(image_)) << round;
    }
}

TEST_F(PackageFuzzTest, DamagedPayloadsInSoundContainers)
{
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // ROM package payload: the head and the first section are damaged most often.
        std::string payload = romxPayload_;
        const std::string head = Damage(payload.substr(0, 200));
        // In three rounds of four only the head is damaged and the tail is joined on again, so a
        // cut head moves the later bytes forward instead of ending the payload. The min keeps
        // substr from throwing on a payload under 200 bytes.
        payload = rng_() % 4 ? head + payload.substr(std::min<size_t>(200, payload.size()))
                             : Damage(payload);
        CheckParsed(payload);
        const std::string c = Pack(payload, romxDesc_);
        // Either outcome is allowed, since damage to section data may go unnoticed; only an
        // accepted package is checked.
        if (romx_LoadBuffer(c.data(), c.size(), romx_))
            CheckStore();
        romx_Clear();

        // Image payload, added to a loaded package.
        std::string image = imagePayload_;
        image = Damage(image.substr(0, 160)) + image.substr(std::min<size_t>(160, image.size()));
        ASSERT_TRUE(testutil::WriteFile(image_, Pack(image, imageDesc_)));
        // Loads the sound package again, as the damaged one may have been refused and left nothing
        // to add to.
        ASSERT_TRUE(romx_Load(romx_));
        if (romx_AddImageFile(image_))
            CheckStore();
    }
}

TEST_F(PackageFuzzTest, DamagedSummariesInSoundContainers)
{
    // Going through c_str() stops at the first NUL, which gives the length of the summary text
    // without the block behind it.
    const size_t text = std::string(romxDesc_.c_str()).size();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::string desc = romxDesc_;
        for (int n = 1 + rng_() % 6; n > 0; --n) {
            const size_t at = rng_() % (text + 40);  // the text, its NUL and the carried block
            // Half of the replacements are random bytes and half come from ten characters, mostly
            // JSON punctuation, which are likelier to upset the parser.
            desc[at] = rng_() % 2 ? static_cast<char>(rng_()) : "\"\\{}[],:0\x01"[rng_() % 10];
        }
        const std::string c = Pack(romxPayload_, desc);
        if (romx_LoadBuffer(c.data(), c.size(), romx_))
            CheckStore();
        romx_Clear();
        std::string payload;
        ASSERT_TRUE(testutil::WriteFile(dir_.file("Sum.romx"), c));
        // The result is dropped: this call is here to run the file reader over the damaged
        // summary.
        Image_LoadFile(dir_.file("Sum.romx"), payload);
    }
}
