// Code-template packages packed from chosen files and unpacked into folders: the
// image as an independent reader sees it, the loader's view, the shipped
// packages round trip, limits, and damaged packages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <wx/filename.h>

#include "ladder/codegen/plccore/TemplatePack.h"
#include "support/bytes/ByteIO.h"
#include "support/file/AppPaths.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tools/packages/ModelPackConvert.h"
#include "tools/packages/TemplatePackConvert.h"
#include "tests/tools/packages/PackTestFolders.h"

namespace {

using packtest::FilesBelow;
using packtest::Folder;
using packtest::RemoveAll;
using testutil::ShellQuote;

// Like a plain run of the script, but with its output forced to UTF-8, so that Chinese entry names
// come back the same whatever the locale of the machine.
std::map<std::string, std::string> ParseTemplateImage(const std::string& path)
{
    std::string out;
    const std::string script = testutil::TestsDir() + "/tools/packages/pack_image_check.py";
    EXPECT_EQ(testutil::Run("PYTHONIOENCODING=utf-8 " + testutil::Python() + " " + ShellQuote(script) + " template " + ShellQuote(path), &out), 0)
        << out;
    return testutil::KeyValueLines(out);
}

// Converts from UTF-8 explicitly, because the implicit conversion from a C string follows the
// locale and could spoil the Chinese names.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString a;
    for (const char* n : names)
        a.Add(wxString::FromUTF8(n));
    return a;
}

// Spaces around a piece go, and an empty piece is kept at the front or in the middle but dropped
// at the end: ",a" gives two pieces and "a,b," also gives two. An empty text gives no pieces at
// all.
TEST(TemplatePackConvert, SplitListKeepsInnerEmptyPiecesAndTrims)
{
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"c_stm8s,c_cortex_m0", {"c_stm8s", "c_cortex_m0"}},
        {" a , b ,c ", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
    };
    for (const auto& [text, want] : cases) {
        const wxArrayString got = c_plc_SplitList(text, ",");
        // Must stop the test on a difference, because the loop indexes the result up to the
        // expected length.
        ASSERT_EQ(got.size(), want.size()) << text;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << text;
    }
    EXPECT_EQ(c_plc_SplitList("*.h; *.c;*.lib", ";"), Names({"*.h", "*.c", "*.lib"}));
}

TEST(TemplatePackConvert, PackedImageAsAnIndependentReaderAndTheLoaderSeeIt)
{
    Folder f;
    f.Put("a.h", "#define A 1\r\n");
    f.Put("b.h", "");
    f.Put("m.c", "int main(void) { return 0; }\n");
    // The length 15 is given because the text contains zero bytes and would otherwise end after
    // "ELF". The literal is split after \x7f since the E would be read as another hex digit.
    f.Put("x.lib", std::string("\x7f" "ELF\0\0\x01\x02 binary", 15));
    f.Put("notes.txt", "not listed");
    f.Put(".y.h", "hidden");
    f.Put("sub/c.h", "in a sub-folder");
    f.Put("X.H", "upper case ending");

    // The default patterns in order; a file matching two patterns comes twice.
    wxArrayString listed;
    // The list runs pattern by pattern, so both headers come before the .c file and that before
    // the library. Hidden files, sub-folders and the upper case ending are left out here too.
    for (const wxString& pattern : c_plc_SplitList("*.h;*.c;*.lib", ";"))
        for (const wxString& name : PackConvert_ListMatching(f.src(), pattern))
            listed.Add(name);
    EXPECT_EQ(listed, Names({"a.h", "b.h", "m.c", "x.lib"}));
    EXPECT_EQ(PackConvert_ListMatching(f.src(), "a.*"), Names({"a.h"}));
    // A folder that does not exist gives an empty list and no error.
    EXPECT_TRUE(PackConvert_ListMatching(f.dir.path() + "/none/", "*.h").empty());

    wxString why;
    ASSERT_TRUE(c_plc_PackBuild(f.src(), listed, "c_cortex_m3", f.out(), &why)) << why;
    auto k = ParseTemplateImage(f.out() + "c_cortex_m3.datz");
    EXPECT_EQ(k["magic"], "Dolmar");
    EXPECT_EQ(k["crc_ok"], "1");
    EXPECT_EQ(k["version"], "1");
    EXPECT_EQ(k["tag"], "Dolmar.");
    EXPECT_EQ(k["tag_nul"], "1");
    EXPECT_EQ(k["kind"], "c_plc.");
    EXPECT_EQ(k["kind_clean"], "1");
    EXPECT_EQ(k["family"], "c_cortex_m3");
    EXPECT_EQ(k["family_clean"], "1");
    EXPECT_EQ(k["count"], "4");
    // The carriage return counts, so a.h has 13 bytes: nothing is converted on the way in. With a
    // zero byte after each entry the offsets are 0, 14, 15 and 45, and the area is 61 bytes.
    const int sizes[] = {13, 0, 29, 15};
    int offset = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(k["name" + n], std::string(listed[i].utf8_str()));
        EXPECT_EQ(k["size" + n], std::to_string(sizes[i]));
        EXPECT_EQ(k["offset" + n], std::to_string(offset));
        EXPECT_EQ(k["nul" + n], "1");
        offset += sizes[i] + 1;
    }
    EXPECT_EQ(k["total"], std::to_string(offset));
    EXPECT_EQ(k["sum"], std::to_string(offset));
    // The area starts at 1340, after 32 name slots from 56, 32 sizes from 1080, 32 offsets from
    // 1208 and the area's length at 1336. The image is thus 1340 + 61 = 1401 bytes long.
    EXPECT_EQ(k["length"], std::to_string(1340 + offset));
    EXPECT_EQ(k["slots_clean"], "1");

    // The generators' reader loads it and finds an entry without regard to case.
    auto pack = c_plc_PackLoad(f.out() + "c_cortex_m3.datz");
    ASSERT_TRUE(pack);
    // Stored as m.c and asked for as M.C.
    const char* m = c_plc_PackFindFile(pack.get(), "M.C");
    ASSERT_TRUE(m);
    EXPECT_STREQ(m, "int main(void) { return 0; }\n");

    // Unpacked into an empty folder: the very files, without the zero bytes.
    ASSERT_TRUE(c_plc_PackUnpackToDir(f.out(), "c_cortex_m3.datz", f.dir.path() + "/back", &why)) << why;
    // Only the four packed files are copied for the comparison, so diff -r reports a missing or an
    // extra file as well as a changed byte. It also covers x.lib, which a string comparison would
    // leave at its first zero byte.
    testutil::Run("rm -rf " + ShellQuote(f.dir.path() + "/orig") + " && mkdir " + ShellQuote(f.dir.path() + "/orig") +
                  " && cd " + ShellQuote(f.src()) + " && cp a.h b.h m.c x.lib " + ShellQuote(f.dir.path() + "/orig"));
    std::string diff;
    EXPECT_EQ(testutil::Run("diff -r " + ShellQuote(f.dir.path() + "/orig") + " " +
                                ShellQuote(f.dir.path() + "/back/c_cortex_m3") + " 2>&1",
                            &diff),
              0)
        << diff;

    // Packing and unpacking again replace the package and the files.
    f.Put("m.c", "changed");
    // The names are given out of alphabetical order on purpose of the call, not of the folder: the
    // build takes just the files it is told, here two of the four.
    ASSERT_TRUE(c_plc_PackBuild(f.src(), Names({"m.c", "a.h"}), "c_cortex_m3", f.out(), &why)) << why;
    EXPECT_EQ(ParseTemplateImage(f.out() + "c_cortex_m3.datz")["count"], "2");
    ASSERT_TRUE(c_plc_PackUnpackToDir(f.out(), "c_cortex_m3.datz", f.dir.path() + "/back", &why)) << why;
    std::string data;
    ASSERT_TRUE(testutil::ReadFile(f.dir.path() + "/back/c_cortex_m3/m.c", data));
    EXPECT_EQ(data, "changed");
    // Still four files: m.c and a.h were overwritten, while b.h and x.lib from the first unpacking
    // stay, because the target folder is not emptied.
    EXPECT_EQ(FilesBelow(f.dir.path() + "/back"), 4);
}

TEST(TemplatePackConvert, EmptyOutputFolderMeansTheSourceFolder)
{
    Folder f;
    f.Put("plccore.h", "h");
    f.Put("中文.c", "c");
    wxString why;
    ASSERT_TRUE(c_plc_PackBuild(f.src(), Names({"plccore.h", "中文.c"}), "c_stm8s", "", &why)) << why;
    // The package lands beside its sources. Unpacking with an empty target below likewise uses the
    // folder of the package and makes c_stm8s there, next to c_stm8s.datz.
    EXPECT_TRUE(wxFileExists(f.src() + "c_stm8s.datz"));
    // Names are stored as CP936 and come back as they were.
    EXPECT_EQ(ParseTemplateImage(f.src() + "c_stm8s.datz")["name1"], "中文.c");
    ASSERT_TRUE(c_plc_PackUnpackToDir(f.src(), "c_stm8s.datz", "", &why)) << why;
    std::string data;
    ASSERT_TRUE(testutil::ReadFile(f.src() + "c_stm8s/中文.c", data));
    EXPECT_EQ(data, "c");
    // A typed backslash reads as a slash.
    ASSERT_TRUE(c_plc_PackBuild(f.dir.path() + "\\src", Names({"plccore.h"}), "c_cortex_m0",
                                f.dir.path() + "\\out", &why))
        << why;
    EXPECT_TRUE(wxFileExists(f.out() + "c_cortex_m0.datz"));
}

TEST(TemplatePackConvert, AShortPackageIsWrittenButNeitherLoadedNorUnpacked)
{
    Folder f;
    f.Put("ab.c", "ab");
    wxString why;
    ASSERT_TRUE(c_plc_PackBuild(f.src(), Names({"ab.c"}), "c_stm8s", f.out(), &why)) << why;
    // The area is "ab" and its zero byte, so the image has 1340 + 3 = 1343 bytes, which the loader
    // and the unpacker both refuse. The two one-byte files of the test before this one make 1344,
    // and that package unpacks.
    EXPECT_EQ(ParseTemplateImage(f.out() + "c_stm8s.datz")["length"], "1343");
    EXPECT_FALSE(c_plc_PackLoad(f.out() + "c_stm8s.datz"));
    EXPECT_FALSE(c_plc_PackUnpackToDir(f.out(), "c_stm8s.datz", f.dir.path() + "/back", &why));
    EXPECT_FALSE(why.empty());
    // The refusal comes before the target folder is made, so not even an empty folder is left.
    EXPECT_FALSE(wxDirExists(f.dir.path() + "/back"));
}

TEST(TemplatePackConvert, LimitsRefuseTheSelectionWithNothingWritten)
{
    Folder f;
    wxArrayString many;
    for (int i = 0; i < 33; ++i) {
        f.Put("f" + std::to_string(i) + ".h", "x");
        many.Add(wxString::Format("f%d.h", i));
    }
    // A name slot has 32 bytes and needs one for the closing zero, so 29 + 2 = 31 bytes is the
    // longest name that fits and 30 + 2 = 32 is refused.
    const std::string long31 = std::string(29, 'n') + ".h";
    const std::string long32 = std::string(30, 'n') + ".h";
    f.Put(long31, "x");
    f.Put(long32, "x");
    // This file really exists, as does f0.h reached through "../src/", so those two cases are
    // refused for the folder in the name and not because a file is missing.
    f.Put("sub/in.h", "x");
    // The same list without its last name, f32.h, which leaves exactly as many files as there are
    // slots.
    wxArrayString thirtyTwo = many;
    thirtyTwo.pop_back();

    struct Case {
        const char* what;
        wxString source;
        wxArrayString names;
        wxString family;
        bool ok;
    };
    const wxString src = f.src();
    const Case cases[] = {
        {"32 files", src, thirtyTwo, "c_stm8s", true},
        {"33 files", src, many, "c_stm8s", false},
        {"no files", src, {}, "c_stm8s", false},
        {"31-byte name", src, Names({long31.c_str()}), "c_stm8s", true},
        {"32-byte name", src, Names({long32.c_str()}), "c_stm8s", false},
        {"31-byte family", src, Names({"f0.h"}), wxString(31, 'm'), true},
        {"32-byte family", src, Names({"f0.h"}), wxString(32, 'm'), false},
        {"empty family", src, Names({"f0.h"}), "", false},
        {"family with a folder", src, Names({"f0.h"}), "../c_stm8s", false},
        {"missing file", src, Names({"f0.h", "gone.h"}), "c_stm8s", false},
        {"a folder", src, Names({"sub"}), "c_stm8s", false},
        {"name with a folder", src, Names({"sub/in.h"}), "c_stm8s", false},
        {"name up", src, Names({"../src/f0.h"}), "c_stm8s", false},
        {"empty source", "", Names({"f0.h"}), "c_stm8s", false},
        {"missing source", f.dir.path() + "/none", Names({"f0.h"}), "c_stm8s", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count below speaks of this case alone.
        RemoveAll(f.out());
        wxString why;
        EXPECT_EQ(c_plc_PackBuild(c.source, c.names, c.family, f.out(), &why), c.ok) << c.what << ": " << why;
        // A selection with one bad name writes nothing, even when, as in "missing file", the name
        // before it is good.
        EXPECT_EQ(FilesBelow(f.out()), c.ok ? 1 : 0) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    // Built once more because the later cases cleared the output folder. Reading the family back
    // shows that all 31 bytes were stored and none was cut off.
    ASSERT_TRUE(c_plc_PackBuild(src, Names({"f0.h"}), wxString(31, 'm'), f.out()));
    EXPECT_EQ(ParseTemplateImage(f.out() + std::string(31, 'm') + ".datz")["family"], std::string(31, 'm'));
    // The 33 numbered files, the two with long names and sub/in.h make 36.
    EXPECT_EQ(FilesBelow(f.src()), 36); // nothing was written beside the sources
}

// A package of two entries, its image changed by `edit`, in a container.
std::string TemplatePackage(const std::function<void(std::string&)>& edit)
{
    std::string image;
    // The area is 701 + 901 = 1602 bytes and the image 1340 + 1602 = 2942. The damage cases below
    // are worked out from these lengths, so they have to change together.
    EXPECT_TRUE(c_plc_PackBuildImage({{"plccore.h", std::string(700, 'h')}, {"plccore.c", std::string(900, 'c')}},
                                     "c_stm8s", image));
    edit(image);
    std::string container;
    EXPECT_TRUE(Datz_PackBuf(image.data(), image.size(), container));
    return container;
}

TEST(TemplatePackConvert, DamagedPackagesAreRefused)
{
    testutil::TempDir dir;
    const std::string src = dir.path() + "/";
    // The name slots start at 56 here, so slot 1 is bytes 88 to 119. A name of 32 bytes fills its
    // slot and leaves no closing zero, which one of the cases relies on.
    auto name = [](std::string& im, int i, const std::string& n) {
        std::memset(&im[56 + 32 * i], 0, 32);
        std::memcpy(&im[56 + 32 * i], n.data(), std::min<size_t>(n.size(), 32));
    };
    // The limits are missed by one byte where possible. The second entry starts at 701, so a size
    // of 901 ends at 701 + 901 + 1 = 1603, one past the area; an area length of 1603 is one more
    // than the image holds. Cutting to 1300 bytes ends the image inside the offset table, and
    // dropping the last byte takes the closing zero of the second entry.
    const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
        {"empty name", [&](std::string& im) { name(im, 0, ""); }},
        {"slash", [&](std::string& im) { name(im, 1, "a/b"); }},
        {"absolute", [&](std::string& im) { name(im, 1, "/tmp/x"); }},
        {"backslash", [&](std::string& im) { name(im, 1, "..\\x"); }},
        {"dot", [&](std::string& im) { name(im, 0, "."); }},
        {"dot dot", [&](std::string& im) { name(im, 0, ".."); }},
        {"name without its zero", [&](std::string& im) { name(im, 0, std::string(32, 'n')); }},
        {"count 33", [](std::string& im) { Put32LE(&im[52], 33); }},
        {"count huge", [](std::string& im) { Put32LE(&im[52], 0xFFFFFFF0u); }},
        {"count 0", [](std::string& im) { Put32LE(&im[52], 0); }},
        {"size past the area", [](std::string& im) { Put32LE(&im[1080 + 4], 901); }},
        {"offset past the area", [](std::string& im) { Put32LE(&im[1208 + 4], 0xFFFFFFFFu); }},
        {"area past the image", [](std::string& im) { Put32LE(&im[1336], 1603); }},
        {"short image", [](std::string& im) { im.resize(1300); }},
        {"no zero byte room", [](std::string& im) { im.pop_back(); }},
        {"wrong kind", [](std::string& im) { im[12] = 'x'; }},
    };
    for (const auto& [what, edit] : cases) {
        ASSERT_TRUE(testutil::WriteFile(src + "p.datz", TemplatePackage(edit)));
        wxString why;
        EXPECT_FALSE(c_plc_PackUnpackToDir(src, "p.datz", src + "out", &why)) << what;
        // Each refusal must also give a reason, for the caller to show.
        EXPECT_FALSE(why.empty()) << what;
        EXPECT_EQ(FilesBelow(src + "out"), 0) << what;
    }
    // The undamaged package unpacks; a package name that is not one component does not.
    ASSERT_TRUE(testutil::WriteFile(src + "p.datz", TemplatePackage([](std::string&) {})));
    ASSERT_TRUE(c_plc_PackUnpackToDir(src, "p.datz", src + "out"));
    EXPECT_EQ(FilesBelow(src + "out/p"), 2);
    // From the "out" folder this path leads to the good p.datz written above, so the package is
    // refused for its name and not because it cannot be found.
    EXPECT_FALSE(c_plc_PackUnpackToDir(src + "out", "../p.datz", src + "up"));
    EXPECT_FALSE(c_plc_PackUnpackToDir(src, "missing.datz", src + "up"));
    EXPECT_FALSE(c_plc_PackUnpackToDir("", "p.datz", src + "up"));
    // The three refused calls share this target, and none may have created it.
    EXPECT_FALSE(wxDirExists(src + "up"));

    // Truncated and bit-flipped containers, and flipped images packed anew.
    const std::string good = TemplatePackage([](std::string&) {});
    std::mt19937 rng(5703);
    // The rounds take turns: a shortened container, a container with one flipped bit, and a sound
    // container around an image with up to four flipped bits.
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        if (round % 3 == 0) {
            bytes.resize(rng() % bytes.size());
        } else if (round % 3 == 1) {
            bytes[rng() % bytes.size()] ^= static_cast<char>(1u << (rng() % 8));
        } else {
            bytes = TemplatePackage([&](std::string& im) {
                for (int k = 0; k < 4; ++k) {
                    // Mostly the head and the tables, where a flip changes the meaning.
                    const size_t at = rng() % 2 ? rng() % 1340 : rng() % im.size();
                    im[at] ^= static_cast<char>(1u << (rng() % 8));
                }
            });
        }
        RemoveAll(src + "fuzz");
        ASSERT_TRUE(testutil::WriteFile(src + "f.datz", bytes));
        // Either answer is fine, as a flip in an entry's text does no harm to the structure.
        c_plc_PackUnpackToDir(src, "f.datz", src + "fuzz");
        // Whatever was written stays inside the entry folder.
        EXPECT_EQ(FilesBelow(src + "fuzz"), FilesBelow(src + "fuzz/f")) << round;
    }
    std::string out;
    testutil::Run("find " + ShellQuote(src) + " -maxdepth 1 | wc -l", &out);
    // find prints the folder itself too, so p.datz, out, f.datz and fuzz bring the count to five
    // at most. A sixth line would be something written outside the target folders.
    EXPECT_LE(std::stoi(out), 5);
}

TEST(TemplatePackConvert, ShippedPackagesRoundTripByteForByte)
{
    const wxString shipped = AppPaths_ShareDir() + "/Module/c_plc/";
    testutil::TempDir dir;
    const wxArrayString packages = PackConvert_ListMatching(shipped, "*.datz");
    ASSERT_EQ(packages.size(), 5u);
    for (const wxString& package : packages) {
        wxString why;
        ASSERT_TRUE(c_plc_PackUnpackToDir(shipped, package, dir.path() + "/files", &why)) << why;
        auto original = c_plc_PackLoad(shipped + package);
        ASSERT_TRUE(original);
        wxArrayString names;
        // The names are read from the slots of the original image, in their stored order. A folder
        // listing would bring its own order and with it other offsets, and the comparison at the
        // end would fail.
        for (uint32_t i = 0; i < original->count; ++i)
            names.Add(original->payload.data() + 56 + 32 * i);
        // The file name without its ending is at once the folder the package was unpacked to and
        // the family stored in the new one.
        const wxString family = wxFileName(package).GetName();
        ASSERT_TRUE(c_plc_PackBuild(dir.path() + "/files/" + family, names, family, dir.path() + "/packed", &why))
            << why;
        auto again = c_plc_PackLoad(dir.path() + "/packed/" + package);
        ASSERT_TRUE(again) << package;
        // Compares the whole image, tables and unused bytes included, which is stricter than
        // comparing the entries one by one. Comparing inside EXPECT_TRUE also keeps a failure from
        // printing the binary contents.
        EXPECT_TRUE(again->payload == original->payload) << package;
    }
}

} // namespace
