// Model packages packed from folders and unpacked into folders: the image as an
// independent reader sees it, the shipped models round trip and load, limits,
// and damaged packages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <wx/filename.h>

#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcPack.h"
#include "support/bytes/ByteIO.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tools/packages/ModelPackConvert.h"
#include "tests/tools/packages/PackTestFolders.h"

namespace {

using packtest::FilesBelow;
using packtest::Folder;
using packtest::RemoveAll;
using testutil::ShellQuote;

// Runs the checking script on the package and hands back its printed key/value lines as a map. A
// failed run is only an EXPECT, so the test goes on; a key the script did not print then reads as
// an empty string through operator[], and the comparison on it fails.
std::map<std::string, std::string> ParseModelImage(const std::string& path)
{
    std::string out;
    const std::string script = testutil::TestsDir() + "/tools/packages/pack_image_check.py";
    EXPECT_EQ(testutil::Run(testutil::Python() + " " + ShellQuote(script) + " model " + ShellQuote(path), &out), 0) << out;
    return testutil::KeyValueLines(out);
}

TEST(ModelPackConvert, PackedImageAsAnIndependentReaderSeesIt)
{
    Folder f;
    // Put in the order b, a, while the checks below want a before b: members are packed by name
    // and not in the order the files were made.
    f.Put("A/b.csv", "1,2\n");
    f.Put("A/a.csv", "x");
    f.Put("A/C.CSV", "upper case ending");
    f.Put("A/notes.txt", "text");
    f.Put("A/.h.csv", "hidden");
    f.Put("A/sub/d.csv", "in a sub-folder");
    f.Put("A/empty.csv", "");
    f.Put("B/readme", "no tables");
    EXPECT_EQ(PackConvert_ListFolders(f.src()), wxArrayString(2, std::vector<wxString>{"A", "B"}.data()));
    // The three are a.csv, b.csv and empty.csv. The ending is matched with regard to case, hidden
    // files are passed over, and sub-folders are not entered, but an empty file counts.
    EXPECT_EQ(PackConvert_ListFiles(f.src() + "A", ".csv").size(), 3u);

    wxString why;
    ASSERT_TRUE(plc_PackBuild(f.src(), "A", f.out(), &why)) << why;
    auto k = ParseModelImage(f.out() + "A.datz");
    EXPECT_EQ(k["magic"], "Dolmar");
    EXPECT_EQ(k["crc_ok"], "1");
    EXPECT_EQ(k["version"], "1");
    EXPECT_EQ(k["tag"], "Dolmar.");
    EXPECT_EQ(k["tag_nul"], "1");
    EXPECT_EQ(k["count"], "3");
    const char* names[] = {"a.csv", "b.csv", "empty.csv"};
    // Each member takes its size plus one zero byte, so the offsets are 0, 2 and 7 and the whole
    // area is 8 bytes. Even the empty member has a byte of its own.
    const int sizes[] = {1, 4, 0};
    int offset = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(k["name" + n], names[i]);
        EXPECT_EQ(k["size" + n], std::to_string(sizes[i]));
        EXPECT_EQ(k["offset" + n], std::to_string(offset));
        EXPECT_EQ(k["nul" + n], "1");
        offset += sizes[i] + 1;
    }
    EXPECT_EQ(k["total"], std::to_string(offset));
    EXPECT_EQ(k["sum"], std::to_string(offset));
    // The area starts at byte 340, behind tables with room for eight members however many are
    // used: names from 16, sizes from 272, offsets from 304. Here the image is 340 + 8 = 348 bytes
    // long.
    EXPECT_EQ(k["length"], std::to_string(340 + offset));
    EXPECT_EQ(k["slots_clean"], "1");

    // No tables: a package of 0 members, which the model loader refuses.
    ASSERT_TRUE(plc_PackBuild(f.src(), "B", f.out(), &why)) << why;
    EXPECT_EQ(ParseModelImage(f.out() + "B.datz")["count"], "0");
    EXPECT_EQ(plc_module_Load(f.out() + "B.datz"), nullptr);

    // Unpacked: the members, byte for byte, without the zero bytes.
    ASSERT_TRUE(plc_PackUnpackToDir(f.out(), "A.datz", f.dir.path() + "/back", &why)) << why;
    std::string data;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(testutil::ReadFile(f.dir.path() + "/back/A/" + names[i], data)) << names[i];
        std::string want;
        testutil::ReadFile(f.src() + "A/" + names[i], want);
        EXPECT_EQ(data, want);
    }
    // Counts below the parent folder, so a member written beside A instead of into it would show
    // as well.
    EXPECT_EQ(FilesBelow(f.dir.path() + "/back"), 3);

    // Packing again replaces the package; a backslash reads as a slash.
    f.Put("A/a.csv", "changed");
    // The output folder is passed without its final slash this time and must mean the same folder.
    // Member 0 is still a.csv, now the 7 bytes of "changed".
    ASSERT_TRUE(plc_PackBuild(f.src(), "A", f.out().substr(0, f.out().size() - 1), &why)) << why;
    EXPECT_EQ(ParseModelImage(f.out() + "A.datz")["size0"], "7");
    EXPECT_EQ(PackConvert_NormalizeFolder("a\\b"), "a/b/");
    // An empty name stays empty; with a slash added it would turn into the root folder.
    EXPECT_EQ(PackConvert_NormalizeFolder(""), "");
}

TEST(ModelPackConvert, ShippedModelsRoundTripAndLoad)
{
    const std::string shipped = testutil::BuildDir() + "/share/kavelstudio/Module/";
    testutil::TempDir dir;
    const wxArrayString packages = PackConvert_ListFiles(shipped, ".datz");
    ASSERT_GE(packages.size(), 5u);
    for (const wxString& package : packages) {
        wxString why;
        // Unpacking makes a folder named after the package below "tables", and that folder is the
        // very one the build below packs again.
        ASSERT_TRUE(plc_PackUnpackToDir(shipped, package, dir.path() + "/tables", &why)) << why;
        const wxString name = wxFileName(package).GetName();
        ASSERT_TRUE(plc_PackBuild(dir.path() + "/tables", name, dir.path() + "/packed", &why)) << why;
        const wxString again = dir.path() + "/packed/" + package;
        EXPECT_NE(plc_module_Load(again, &why), nullptr) << package << ": " << why;
        std::string original, repacked;
        ASSERT_TRUE(plc_PackLoad(shipped + package, original));
        ASSERT_TRUE(plc_PackLoad(again, repacked));
        // Members are looked up by name, so the comparison does not depend on their order in the
        // package.
        for (const char* member : {"hw.csv", "RomRes.csv", "RamRes.csv", "ProTxt.csv", "ins.csv", "api.csv"}) {
            const char* a = plc_PackFindFile(original, member);
            const char* b = plc_PackFindFile(repacked, member);
            // Both must be found first, because EXPECT_STREQ takes two null pointers as equal and
            // would pass for a member missing on both sides.
            ASSERT_TRUE(a && b) << package << " " << member;
            EXPECT_STREQ(a, b) << package << " " << member;
        }
    }
}

TEST(ModelPackConvert, LimitsRefuseAFolderWithNothingWritten)
{
    Folder f;
    for (int i = 0; i < 9; ++i)
        f.Put("nine/t" + std::to_string(i) + ".csv", "x");
    for (int i = 0; i < 8; ++i)
        f.Put("eight/t" + std::to_string(i) + ".csv", "x");
    f.Put("longname/" + std::string(28, 'n') + ".csv", "x"); // 32 bytes
    f.Put("fits/" + std::string(27, 'n') + ".csv", "x");     // 31 bytes
    // The zero byte counts towards the limit: 16043 + 1 = 16044 bytes just fit, which with the 340
    // bytes before them makes an image of 16384. One more byte of text is refused.
    f.Put("big/a.csv", std::string(16044 - 1, 'b'));
    f.Put("toobig/a.csv", std::string(16044, 'b'));
    // A model folder that does not exist packs like one without tables, whereas a source folder
    // that is empty or does not exist is refused further down. Keep "missing" last: its package is
    // read after the loop, and each round clears the output folder.
    const std::pair<const char*, bool> cases[] = {{"nine", false}, {"eight", true}, {"longname", false},
                                                  {"fits", true},  {"big", true},   {"toobig", false},
                                                  {"..", false},   {"missing", true}};
    for (auto [name, ok] : cases) {
        RemoveAll(f.out());
        wxString why;
        EXPECT_EQ(plc_PackBuild(f.src(), name, f.out(), &why), ok) << name << ": " << why;
        // Exactly one file must be there after a success and none after a refusal, which holds
        // only because the output folder was emptied at the start of the round.
        EXPECT_EQ(FilesBelow(f.out()) == 1, ok) << name;
        if (!ok) {
            EXPECT_FALSE(why.empty());
        }
    }
    EXPECT_EQ(ParseModelImage(f.out() + "missing.datz")["count"], "0");
    wxString why;
    EXPECT_FALSE(plc_PackBuild("", "eight", f.out(), &why));
    EXPECT_FALSE(plc_PackBuild(f.dir.path() + "/none", "eight", f.out(), &why));
}

// An image with one member, then changed by `edit`, packed into a container.
std::string ModelPackage(const std::function<void(std::string&)>& edit)
{
    std::string image;
    EXPECT_TRUE(plc_PackBuild({{"hw.csv", "abc"}, {"ins.csv", "defg"}}, image));
    // The image is changed before it is put into the container, so the container itself is well
    // formed and the unpacker has to find the damage in the image.
    edit(image);
    std::string container;
    EXPECT_TRUE(Datz_PackBuf(image.data(), image.size(), container));
    return container;
}

TEST(ModelPackConvert, DamagedPackagesAreRefused)
{
    testutil::TempDir dir;
    const std::string src = dir.path() + "/";
    // Overwrites name slot i, for instance bytes 48 to 79 for slot 1. The slot is zeroed first, or
    // "." over "hw.csv" would read ".w.csv"; the copy stops at 32 bytes so that it cannot run into
    // the next slot.
    auto name = [](std::string& im, int i, const std::string& n) {
        std::memset(&im[16 + 32 * i], 0, 32);
        std::memcpy(&im[16 + 32 * i], n.data(), std::min<size_t>(n.size(), 32));
    };
    // Unchanged, the area holds "abc" and "defg" with their zero bytes, 4 + 5 = 9 bytes. A size of
    // 5 for the second member would end at 4 + 5 + 1 = 10, one too far. The offset 0xFFFFFFFF plus
    // a size wraps to a small number in 32 bits, and the huge count is negative as a signed int,
    // so simple limit checks could miss either.
    const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
        {"empty name", [&](std::string& im) { name(im, 0, ""); }},
        {"slash", [&](std::string& im) { name(im, 1, "a/b"); }},
        {"backslash", [&](std::string& im) { name(im, 1, "..\\x"); }},
        {"dot", [&](std::string& im) { name(im, 0, "."); }},
        {"dot dot", [&](std::string& im) { name(im, 0, ".."); }},
        {"count 9", [](std::string& im) { Put32LE(&im[12], 9); }},
        {"count huge", [](std::string& im) { Put32LE(&im[12], 0xFFFFFFF0u); }},
        {"size past the area", [](std::string& im) { Put32LE(&im[272 + 4], 5); }},
        {"offset past the area", [](std::string& im) { Put32LE(&im[304 + 4], 0xFFFFFFFFu); }},
        {"short image", [](std::string& im) { im.resize(200); }},
        {"no zero byte room", [](std::string& im) { im.pop_back(); }},
    };
    for (const auto& [what, edit] : cases) {
        ASSERT_TRUE(testutil::WriteFile(src + "p.datz", ModelPackage(edit)));
        wxString why;
        EXPECT_FALSE(plc_PackUnpackToDir(src, "p.datz", src + "out", &why)) << what;
        // The output folder is not cleared between cases, so a file written by one of them also
        // fails those after it.
        EXPECT_EQ(FilesBelow(src + "out"), 0) << what;
    }
    // The undamaged package unpacks.
    ASSERT_TRUE(testutil::WriteFile(src + "p.datz", ModelPackage([](std::string&) {})));
    ASSERT_TRUE(plc_PackUnpackToDir(src, "p.datz", src + "out"));
    EXPECT_EQ(FilesBelow(src + "out"), 2);

    // Truncated and bit-flipped containers, and flipped images packed anew.
    const std::string good = ModelPackage([](std::string&) {});
    // The fixed seed gives the same damage on every run, so a failing round number can be
    // repeated.
    std::mt19937 rng(57);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        if (round % 3 == 0) {
            // The new length lies between 0 and one less than the old, so at least one byte is
            // lost and the file may become empty.
            bytes.resize(rng() % bytes.size());
        } else if (round % 3 == 1) {
            bytes[rng() % bytes.size()] ^= static_cast<char>(1u << (rng() % 8));
        } else {
            // Flipping bits before packing gets the damage past the container and into the member
            // tables, where a flip in the finished file seldom arrives.
            bytes = ModelPackage([&](std::string& im) {
                for (int k = 0; k < 4; ++k)
                    im[rng() % im.size()] ^= static_cast<char>(1u << (rng() % 8));
            });
        }
        RemoveAll(src + "fuzz");
        ASSERT_TRUE(testutil::WriteFile(src + "f.datz", bytes));
        // The result is not checked, since a flip inside a member's text can leave a package that
        // unpacks properly. What counts is where the files land.
        plc_PackUnpackToDir(src, "f.datz", src + "fuzz");
        // Whatever was written stays inside the member folder.
        EXPECT_EQ(FilesBelow(src + "fuzz"), FilesBelow(src + "fuzz/f")) << round;
    }
    std::string out;
    testutil::Run("find " + ShellQuote(src) + " -maxdepth 1 | wc -l", &out);
    EXPECT_LE(std::stoi(out), 6);
}

} // namespace
