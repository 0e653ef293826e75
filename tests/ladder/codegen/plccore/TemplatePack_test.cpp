// Code-template packages: packages of the independent script, file lookup,
// the packages the reader refuses, and damaged packages under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "support/bytes/ByteIO.h"
#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"

using namespace coretest;

TEST(TemplatePack, IndependentPackageLoadsAndFindsFilesWithoutRegardToCase)
{
    testutil::TempDir dir;
    const std::string path = dir.file("c_stm8s.datz");
    // The package comes from the Python script and not from c_plc_PackBuild, so an error shared by
    // our writer and our reader could not hide here.
    ASSERT_EQ(PythonPack(dir, path,
                         {{"plcCore_template.c", "frame\r\n"},
                          {"PlcOp.h", "op"},
                          {"plccore.c", "lower"},
                          {"PLCCORE.C", "upper"},
                          {"empty.txt", ""}}),
              0);
    std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(wxString::FromUTF8(path));
    ASSERT_TRUE(pack);
    // Two of the packed names differ only in case. The first in package order wins, even for a
    // request spelled exactly like the second: "PLCCORE.C" gives "lower".
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"plcCore_template.c", "frame\r\n"}, {"PLCCORE_TEMPLATE.C", "frame\r\n"}, {"plccore_template.c", "frame\r\n"},
        {"plcop.h", "op"},                   {"PlcCore.c", "lower"},              {"PLCCORE.C", "lower"},
        {"empty.txt", ""},
    };
    for (const Case& c : cases) {
        const char* text = c_plc_PackFindFile(pack.get(), c.name);
        // An empty file gives a pointer to an empty text and a missing one gives null, so a caller
        // can tell the two apart.
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_STREQ(text, c.text) << c.name;
    }
    // Only case is ignored. A missing extension, a trailing blank or an empty name must find
    // nothing.
    for (const char* missing : {"plcCore_template", "plcCore_template.c ", "", "PlcEnvironment.h"})
        EXPECT_EQ(c_plc_PackFindFile(pack.get(), missing), nullptr) << missing;
    // A null package is allowed and holds no file.
    EXPECT_EQ(c_plc_PackFindFile(nullptr, "plcop.h"), nullptr);
    // The call takes the owning pointer by reference and leaves it null. Texts found earlier point
    // into the package's payload, so they must not be used after this.
    c_plc_PackFree(pack);
    EXPECT_FALSE(pack);
}

TEST(TemplatePack, OurWriterMatchesTheLayout)
{
    std::string payload;
    ASSERT_TRUE(c_plc_PackBuild({{"a.c", "xy"}, {"B.h", "z"}}, "desc", payload));
    // 1,340 bytes of head, then the data: "xy" and its NUL take 3 bytes, "z" and its NUL take 2,
    // which makes 1,345.
    ASSERT_EQ(payload.size(), 1345u);
    const char* p = payload.data();
    EXPECT_EQ(Get32LE(p), 1u);
    EXPECT_STREQ(p + 4, "Dolmar.");
    EXPECT_STREQ(p + 12, "c_plc.");
    EXPECT_STREQ(p + 20, "desc");
    // The file count is followed by 32 name slots of 32 bytes from 56, 32 sizes of 4 bytes from
    // 1080, 32 offsets of 4 bytes from 1208, the data length at 1336 and the data at 1340. For
    // example 56 + 32 * 32 = 1080, and 1080 + 32 * 4 = 1208.
    EXPECT_EQ(Get32LE(p + 52), 2u);
    EXPECT_STREQ(p + 56, "a.c");
    EXPECT_STREQ(p + 88, "B.h");
    // A size does not count the closing NUL, but the offsets and the data length do: "xy" has size
    // 2, yet the next text begins at 3 and the data is 5 bytes long.
    EXPECT_EQ(Get32LE(p + 1080), 2u);
    EXPECT_EQ(Get32LE(p + 1084), 1u);
    EXPECT_EQ(Get32LE(p + 1208), 0u);
    EXPECT_EQ(Get32LE(p + 1212), 3u);
    EXPECT_EQ(Get32LE(p + 1336), 5u);
    EXPECT_EQ(std::string(p + 1340, 5), std::string("xy\0z\0", 5));

    // The writer refuses what the layout cannot hold: no file, a name or description of 32
    // characters that leaves no room for the NUL in its slot, and a text with a NUL inside, which
    // would end early when read as a C string.
    EXPECT_FALSE(c_plc_PackBuild({}, "", payload));
    EXPECT_FALSE(c_plc_PackBuild({{std::string(32, 'n'), "x"}}, "", payload));
    EXPECT_FALSE(c_plc_PackBuild({{"a", std::string("x\0y", 3)}}, "", payload));
    EXPECT_FALSE(c_plc_PackBuild({{"a", "x"}}, std::string(32, 'd'), payload));
    // One file more than the 32 slots of the head.
    Files many;
    for (int i = 0; i < 33; ++i)
        many.push_back({"f" + std::to_string(i), "x"});
    EXPECT_FALSE(c_plc_PackBuild(many, "", payload));
    // The payload still held the 1,345 bytes of the good build when the refusals began, so an
    // empty string shows that a refusal does not leave old data behind.
    EXPECT_TRUE(payload.empty());
}

TEST(TemplatePack, DamagedPackagesAreRefused)
{
    testutil::TempDir dir;
    const Files one = {{"plccore.c", "ab"}};             // a payload of exactly 1,343 bytes
    // The data is "abc", NUL, "d", NUL, so offset 6 is the first one outside. With size 4 for slot
    // 0 the closing NUL would have to be at byte 4, where "d" stands.
    const Files two = {{"plccore.c", "abc"}, {"b", "d"}}; // 1,346 bytes
    struct Case {
        const char* what;
        Files files;
        const char* options;
        bool loads;
    } cases[] = {
        {"1,343 bytes", one, "", false},
        {"1,344 bytes", {{"plccore.c", "abc"}}, "", true},
        {"a letter after the kind", two, "--kind c_plc.x", false},
        {"another kind", two, "--kind c_plx.", false},
        {"count 0", two, "--count 0", false},
        {"count 33", two, "--count 33", false},
        {"count above the files", two, "--count 3", false}, // slot 2's empty text has no NUL at offset 0
        {"count far above", two, "--count 0xFFFFFFFF", false},
        {"offset past the data", two, "--offset 1=6", false},
        {"offset wrapping", two, "--offset 1=0xFFFFFFFF", false},
        {"size past the data", two, "--size 0=200", false},
        {"size reaching the next file", two, "--size 0=4", false},
        {"data length past the payload", two, "--total 100", false},
        {"text without its NUL", two, "--drop-nul 1", false},
        {"name without its NUL", two, "--name-fill 0", false},
        {"payload cut in the head", two, "--length 700", false},
    };
    for (const Case& c : cases) {
        // The file is named after the chip family because the driver below looks for the family's
        // package in this folder. Each round overwrites it.
        const std::string path = dir.file("c_stm8s.datz");
        ASSERT_EQ(PythonPack(dir, path, c.files, c.options), 0) << c.what;
        std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(wxString::FromUTF8(path));
        EXPECT_EQ(bool(pack), c.loads) << c.what;

        // The driver says so for the family.
        Project project("c_stm8s", dir.path());
        // The generation fails in each case, since even the package that loads holds nothing but
        // plccore.c. The first message tells whether it failed at loading the package or later.
        c_plc_Gen(project.cfg, project.refs);
        EXPECT_FALSE(project.cfg.ok) << c.what;
        ASSERT_FALSE(project.cfg.msgs.empty()) << c.what;
        if (!c.loads)
            EXPECT_EQ(project.cfg.msgs[0], "c_stm8s.datz open fault") << c.what;
        else
            EXPECT_NE(project.cfg.msgs[0], "c_stm8s.datz open fault") << c.what;
    }
    // A file that is no container at all.
    const std::string junk = dir.file("junk.datz");
    ASSERT_TRUE(testutil::WriteFile(junk, std::string(2000, 'x')));
    EXPECT_FALSE(c_plc_PackLoad(wxString::FromUTF8(junk)));
    // A file that does not exist gives a null package just as a damaged one does.
    EXPECT_FALSE(c_plc_PackLoad(wxString::FromUTF8(dir.file("none.datz"))));
}

TEST(TemplatePack, TruncatedAndBitFlippedPayloadsStayInBounds)
{
    std::string good;
    ASSERT_TRUE(c_plc_PackBuild({{"plccore_asm.asm", std::string(300, 'a')},
                                 {"plccore_template.h", "#define X 1\r\n"},
                                 {"plccore_template.c", std::string(90, 'c')},
                                 {"plccore.c", "////@Begin x\r\n////@End x"}},
                                "fuzz", good));
    const char* names[] = {"plccore_asm.asm", "plccore_template.h", "plccore_template.c", "plccore.c", ""};
    // Returns whether the reader accepts a payload. For an accepted one, each text it hands out
    // must begin inside the payload and end with a NUL before the payload's end.
    auto probe = [&](std::string payload) {
        const std::string copy = payload;
        std::unique_ptr<c_plc_Pack> pack = c_plc_PackFromPayload(std::move(payload));
        if (!pack)
            return false;
        const char* begin = pack->payload.data();
        const char* end = begin + pack->payload.size();
        for (const char* name : names)
            if (const char* text = c_plc_PackFindFile(pack.get(), name)) {
                EXPECT_GE(text, begin);
                // The search is limited to the bytes left in the payload, so the check itself
                // cannot read past the end when the NUL is missing.
                const void* nul = std::memchr(text, '\0', static_cast<size_t>(end - text));
                EXPECT_NE(nul, nullptr);
            }
        return true;
    };
    ASSERT_TRUE(probe(good));

    size_t loaded = 0, refused = 0;
    // The cuts, seven bytes apart, fall in the head as well as in the data. The full length is not
    // among them, because n stays below the size.
    for (size_t n = 0; n < good.size(); n += 7)
        (probe(good.substr(0, n)) ? loaded : refused)++;
    // A fixed seed, and a generator whose sequence the C++ standard defines, so a failing round
    // comes back in the next run.
    std::mt19937 random(22);
    for (int round = 0; round < 4000; ++round) {
        std::string bad = good;
        // One to four flips a round. Two of them may hit the same bit and cancel out, so a round
        // does not have to end in a refusal.
        const int flips = 1 + round % 4;
        for (int f = 0; f < flips; ++f) {
            // Mostly the head, where the counts and offsets are.
            const size_t at = round % 3 ? random() % CorePack_DataStart : random() % bad.size();
            bad[at] = static_cast<char>(bad[at] ^ (1u << (random() % 8)));
        }
        (probe(bad) ? loaded : refused)++;
    }
    // Both results must occur. A reader that refused everything would pass the bounds checks
    // without handing out a single text.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(loaded, 0u);

    // Through the container and the file as well.
    testutil::TempDir dir;
    std::string container;
    // The container wraps the same good payload, so a change that gets through must still give the
    // original text of plccore.c.
    ASSERT_TRUE(Datz_PackBuf(good.data(), good.size(), container));
    for (size_t at = 0; at < container.size(); at += 13) {
        std::string bad = container;
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        ASSERT_TRUE(testutil::WriteFile(dir.file("f.datz"), bad));
        std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(wxString::FromUTF8(dir.file("f.datz")));
        // Only bytes no check covers may change and still load.
        if (pack) {
            EXPECT_STREQ(c_plc_PackFindFile(pack.get(), "plccore.c"), "////@Begin x\r\n////@End x") << at;
        }
    }
}
