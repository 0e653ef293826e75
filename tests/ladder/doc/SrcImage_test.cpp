// The controller source image: its frame, checked by the independent decoder, the
// refusals of uploaded images, and a project taken through download and upload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/files/SrcImage.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

using doctest::StreamOf;

// Test bytes that step by 7 from 0xF0 and wrap in the cast: F0, F7, FE, then 05 for i = 3. Many
// lie above 0x7F, so a sum taken over signed chars would come out differently.
std::string Data(size_t n)
{
    std::string d(n, '\0');
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<char>(0xF0 + i * 7);
    return d;
}

// A failed build is only reported here, not stopped, so the caller still gets whatever the build
// left in the string.
std::string Image(size_t n)
{
    std::string image;
    const std::string d = Data(n);
    EXPECT_TRUE(SrcImage_Build(d.data(), d.size(), image));
    return image;
}

// Runs the Python decoder on the image, so the frame is checked by code that shares nothing with
// the builder. stderr is merged into the returned text, which puts a script error into the
// caller's failure message.
std::string Decode(const std::string& image, int* status = nullptr)
{
    // Must outlive the run below, since the decoder reads the image from this directory.
    testutil::TempDir dir;
    EXPECT_TRUE(testutil::WriteFile(dir.file("image.bin"), image));
    std::string json;
    const int rc = testutil::Run(testutil::Python() + " " +
                                     testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/project_files.py") +
                                     " image " + testutil::ShellQuote(dir.file("image.bin")) + " 2>&1",
                                 &json);
    if (status)
        *status = rc;
    return json;
}

} // namespace

TEST(SrcImage, FrameAroundTheDevForm)
{
    // The length field counts 16 header bytes, the data and the 2 trailer bytes, but not the pad:
    // 101 data bytes give 119 = 0x77, and one 0x88 makes the size an even 120. 100 bytes give 118,
    // already even, so no pad follows.
    struct Case {
        size_t n;
        size_t size;
        const char* head;
        const char* tail;
    } cases[] = {
        {101, 120, "00 77 55 AA", "55 AA 88"},
        {100, 118, "00 76 55 AA", "55 AA"},
        {0, 18, "00 12 55 AA", "55 AA"},
    };
    for (const Case& c : cases) {
        const std::string image = Image(c.n);
        // Must stop the test on a mismatch: substr below throws when the image is shorter than 16
        // + n.
        ASSERT_EQ(image.size(), c.size) << c.n;
        EXPECT_EQ(testutil::Hex(image.substr(0, 4)), c.head) << c.n;
        // Taken to the end of the image, so a missing or surplus pad byte shows as well as a wrong
        // trailer.
        EXPECT_EQ(testutil::Hex(image.substr(16 + c.n)), c.tail) << c.n;
        // Bytes 6 to 15, between the sum and the data, are zero.
        EXPECT_EQ(image.substr(6, 10), std::string(10, '\0'));
        int status = 0;
        const std::string json = Decode(image, &status);
        EXPECT_EQ(status, 0) << json;
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    }
    // The sum is the 16-bit sum of the data bytes.
    const std::string d = Data(101);
    // For these 101 bytes the sum is 12230 = 0x2FC6, so the mask changes nothing here. The loop
    // reads unsigned chars to keep bytes such as 0xF0 from counting as negative.
    unsigned sum = 0;
    for (unsigned char b : d)
        sum += b;
    EXPECT_EQ(Get16BE(Image(101).data() + 4), sum & 0xFFFF);

    // The largest image: 18 + n = 32767.
    std::string image;
    // 32749 data bytes give an odd length of 32767, the highest that leaves bit 15 clear, so the
    // padded image is 32768 bytes. One more data byte would need 32768 in the length field, and
    // the build then fails and empties the output.
    const std::string big(32767 - 18, 'x');
    EXPECT_TRUE(SrcImage_Build(big.data(), big.size(), image));
    EXPECT_EQ(Get16BE(image.data()), 32767);
    EXPECT_EQ(image.size(), 32768u);
    const std::string over(32767 - 17, 'x');
    EXPECT_FALSE(SrcImage_Build(over.data(), over.size(), image));
    EXPECT_TRUE(image.empty());
}

TEST(SrcImage, UploadedImagesAreChecked)
{
    // Drops the pad: an upload must be exactly as long as its header says, here 119 bytes.
    const std::string good = Image(101).substr(0, 119);
    // Overwrites bytes in place in a copy, so the image keeps its size and each case differs from
    // the good one only where intended.
    auto with = [](std::string image, size_t at, const std::string& bytes) { return image.replace(at, bytes.size(), bytes); };
    std::string badSum = with(good, 4, "\x12\x34");
    // The header and the whole image are judged separately. A wrong trailer or a wrong size still
    // reports 119, because the header itself is sound, while a bad marker or length reports 0. A
    // wrong sum does not stop the unpacking. Lengths 16 and 17 would mean -2 and -1 data bytes,
    // and 39 would leave 21.
    struct Case {
        const char* what;
        std::string image;
        bool ok;
        uint32_t headerLength;
    } cases[] = {
        {"header says 119, 119 bytes", good, true, 119},
        {"pad byte kept", good + "\x88", false, 119},
        {"data sum wrong", badSum, true, 119},
        {"one byte short", good.substr(0, 118), false, 119},
        {"trailer wrong", with(good, 117, "\x55\x55"), false, 119},
        {"marker wrong", with(good, 2, "\xAA\x55"), false, 0},
        {"bit 15 of the length", with(good, 0, "\x80\x77"), false, 0},
        {"length 16: data would be negative", with(good.substr(0, 16), 0, std::string("\x00\x10", 2)), false, 0},
        {"length 17", with(good.substr(0, 17), 0, std::string("\x00\x11", 2)), false, 0},
        {"length 39: no room for a .dev header", with(good.substr(0, 39), 0, std::string("\x00\x27", 2)), false, 0},
        {"fewer than 16 bytes", good.substr(0, 15), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SrcImageHeaderLength(c.image.data(), c.image.size()), c.headerLength) << c.what;
        // A refused image must leave the caller's string as it was.
        std::string dev = "unchanged";
        EXPECT_EQ(SrcImage_Unpack(c.image.data(), c.image.size(), dev), c.ok) << c.what;
        EXPECT_EQ(dev, c.ok ? Data(101) : "unchanged") << c.what;

        // A copy, so nothing the manager does to its buffer reaches the case table.
        std::string buffer = c.image;
        CLadderSrcMrg manager(buffer);
        std::string out;
        EXPECT_EQ(manager.UnpackUpload(out), c.ok) << c.what;
        // The size follows the header even when unpacking failed: 119 for the image with its pad
        // kept, 0 for a wrong marker.
        EXPECT_EQ(manager.GetSrcImageSize(), c.headerLength) << c.what;
    }
}

TEST(SrcImage, DownloadAndUploadAProject)
{
    doctest::ProjectEnv env;

    // Starts non-empty to show that a failed build clears the output instead of leaving an older
    // image in it.
    std::string image = "stale";
    EXPECT_EQ(BuildSrcImage(nullptr, image), SrcImageResult::NoDocument);
    EXPECT_TRUE(image.empty());
    CLadderDoc closed;
    EXPECT_EQ(BuildSrcImage(&closed, image), SrcImageResult::NotOpen);
    auto noModel = doctest::ProjectEnv::NewProject(9999);
    EXPECT_EQ(BuildSrcImage(noModel.get(), image), SrcImageResult::NoImage);

    auto doc = doctest::ProjectEnv::NewProject(8);
    doctest::FillRichProject(*doc);
    ASSERT_EQ(BuildSrcImage(doc.get(), image), SrcImageResult::Ok);
    std::string dev;
    ASSERT_TRUE(doc->PackV5(dev));
    // Rounds 18 + dev.size() up to an even number, the pad included: 119 becomes 120, 118 stays
    // 118.
    EXPECT_EQ(image.size(), (18 + dev.size() + 1) / 2 * 2);
    EXPECT_EQ(image.substr(16, dev.size()), dev);

    // The manager builds the same image into the shared buffer and refuses a
    // closed project.
    CLadderSrcMrg& manager = LadderSrcMrg();
    ASSERT_TRUE(manager.DownLoadPrepare(doc.get()));
    EXPECT_EQ(SrcImageBuffer(), image);
    {
        moduletest::LogRecorder log;
        EXPECT_FALSE(manager.DownLoadPrepare(&closed));
        EXPECT_EQ(log.lines, std::vector<wxString>{"Ladder Doc is not ok"});
    }
    // The refusal also drops the image left by the successful call above, so a stale project
    // cannot be sent.
    EXPECT_TRUE(SrcImageBuffer().empty());

    // Upload: the first block tells the size, the whole image is read (without the
    // pad), and its .dev form loads into a project of the controller's type.
    SrcImageBuffer() = image.substr(0, 64);
    // Takes the size from the header in the first 64 bytes, then empties the buffer for the full
    // read. The size has to survive that, as the next read depends on it.
    ASSERT_TRUE(manager.ReleaseImage());
    EXPECT_TRUE(SrcImageBuffer().empty());
    EXPECT_EQ(manager.GetSrcImageSize(), 18 + dev.size());
    SrcImageBuffer() = image.substr(0, manager.GetSrcImageSize());
    std::string uploaded;
    ASSERT_TRUE(manager.UnpackUpload(uploaded));
    EXPECT_EQ(uploaded, dev);

    auto target = doctest::ProjectEnv::NewProject(7);
    // The load keeps the project's own code-generation target: the source's here.
    target->SetCodeGenTarget(doc->CodeGenTarget());
    ASSERT_TRUE(target->LoadKeepViews(uploaded));
    EXPECT_EQ(target->GetPlcType(), 7u);
    EXPECT_EQ(target->GetBlocks()->AllBlocks().size(), doc->GetBlocks()->AllBlocks().size());
    // The load kept type 7, so the type is set to the source's 8 before the two streams are
    // compared.
    target->SetTargetType(8);
    EXPECT_EQ(StreamOf(*target, 5), StreamOf(*doc, 5));

    // A controller without a source: erased flash.
    SrcImageBuffer() = std::string(64, '\xFF');
    EXPECT_FALSE(manager.ReleaseImage());
    // The buffer is shared by the whole process, so it is left empty for later tests.
    SrcImageBuffer().clear();
}
