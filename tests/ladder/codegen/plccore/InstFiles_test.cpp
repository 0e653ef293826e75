// Splitting a C section library into per-instruction files: one file per
// section, a line per instruction without one, whole-name markers, the
// library limit, and files that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/codegen/plccore/InstFiles.h"
#include "ladder/model/codes/IlTables.h"
#include "support/text/Cp936.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

namespace {

// The body goes between the markers as it is, so it must bring its own final CR LF. Without one
// the end marker would stand on the body's last line.
std::string Section(const std::string& name, const std::string& body)
{
    return "////@Begin PLC_" + name + "\r\n" + body + "////@End PLC_" + name + "\r\n";
}

// Gives the recorded lines as UTF-8 byte strings, so whole lists compare directly with texts taken
// from the instruction table.
std::vector<std::string> Lines(const RecordingHost& host)
{
    std::vector<std::string> lines;
    for (const wxString& l : host.lines)
        lines.push_back(std::string(l.utf8_str()));
    return lines;
}

// Gives the bare file names in sorted order. A directory iterator promises no order, so without
// the sort the comparisons would depend on the file system.
std::vector<std::string> InstFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(InstFiles, OneFilePerSectionAndALineForEveryOtherInstruction)
{
    testutil::TempDir dir;
    fs::create_directory(dir.file("out"));
    std::string comment;
    // The library on disk is CP936, while the file expected below is UTF-8. The Chinese comment
    // makes a missing conversion visible, which pure ASCII would not.
    ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8("// 位逻辑\r\n"), comment));
    const std::string body = comment + "void PLC_LD(void)\r\n{\r\n}\r\n";
    // "head" and "tail" stand outside the markers and must not reach the cut file.
    ASSERT_TRUE(testutil::WriteFile(dir.file("lib.c"), "head\r\n" + Section("LD", body) + "tail\r\n"));
    RecordingHost host;
    // The folder is given with a trailing slash here and without one in the next test. Both forms
    // must lead to the same place.
    ASSERT_TRUE(c_make_inst_Split(wxString::FromUTF8(dir.file("lib.c")), wxString::FromUTF8(dir.file("out") + "/")));

    // One name in the list also means that an instruction without a section leaves no empty file
    // behind.
    EXPECT_EQ(InstFileNames(dir.file("out")), std::vector<std::string>{"PLC_LD.c"});
    std::string written;
    ASSERT_TRUE(testutil::ReadFile(dir.file("out/PLC_LD.c"), written));
    EXPECT_EQ(written, "// 位逻辑\r\nvoid PLC_LD(void)\r\n{\r\n}\r\n");
    // Converting UTF-8 to UTF-8 changes nothing, but iconv exits with an error at the first
    // invalid sequence, so status 0 confirms the encoding of the whole file.
    EXPECT_EQ(testutil::Run("iconv -f UTF-8 -t UTF-8 " + testutil::ShellQuote(dir.file("out/PLC_LD.c")) +
                            " >/dev/null 2>&1"),
              0);
    // The expected lines follow the table's order, so the comparison checks the order of the
    // report as well as its content. LD is left out because it has a section.
    std::vector<std::string> expected;
    for (int op = 0; op < IlOp_Count; ++op)
        if (std::string(g_IlOpTable[op]) != "LD")
            expected.push_back(g_IlOpTable[op]);
    // The closing line carries 0 when every file was written. The test with an unwritable file
    // sees 1 there.
    expected.push_back("c_make_inst 0");
    EXPECT_EQ(Lines(host), expected);
    // A fixed number beside the derived list: 189 instructions without a section and the closing
    // line. If the table shrank, the derived list alone would shrink with it and still match.
    EXPECT_EQ(expected.size(), 190u);
}

TEST(InstFiles, NamesThatBeginOtherNamesAreCutWhole)
{
    testutil::TempDir dir;
    fs::create_directory(dir.file("out"));
    // LDN stands before LD, so a search for the bare start "PLC_LD" would stop at the wrong
    // section. CMP_U8_LD covers a name that ends in another one.
    ASSERT_TRUE(testutil::WriteFile(dir.file("lib.c"), Section("LDN", "ldn\r\n") + Section("LD", "ld\r\n") +
                                                           Section("CMP_U8_LD", "cmp\r\n")));
    RecordingHost host;
    ASSERT_TRUE(c_make_inst_Split(wxString::FromUTF8(dir.file("lib.c")), wxString::FromUTF8(dir.file("out"))));
    EXPECT_EQ(InstFileNames(dir.file("out")), (std::vector<std::string>{"PLC_CMP_U8_LD.c", "PLC_LD.c", "PLC_LDN.c"}));
    for (const auto& [file, text] : {std::pair{"PLC_LD.c", "ld\r\n"}, {"PLC_LDN.c", "ldn\r\n"}, {"PLC_CMP_U8_LD.c", "cmp\r\n"}}) {
        std::string got;
        ASSERT_TRUE(testutil::ReadFile(dir.file("out/") + file, got));
        EXPECT_EQ(got, text) << file;
    }
    // Two sections more than in the first test leave two lines fewer: 187 instructions without a
    // section and the closing line.
    EXPECT_EQ(host.lines.size(), 188u);
}

TEST(InstFiles, LibrariesOf256KBOrMoreAreRefused)
{
    testutil::TempDir dir;
    fs::create_directory(dir.file("out"));
    const std::string section = Section("LD", "ld\r\n");
    // The last size that is accepted, the first that is refused, and one far above the limit.
    for (size_t size : {size_t(262143), size_t(262144), size_t(1) << 20}) {
        SCOPED_TRACE(size);
        // Blanks after the end marker bring the library to the exact size. The section is the same
        // in each round, so only the length can decide.
        std::string lib = section + std::string(size - section.size(), ' ');
        ASSERT_TRUE(testutil::WriteFile(dir.file("lib.c"), lib));
        // PLC_LD.c from the accepted size would otherwise still be there when the refused sizes
        // expect an empty folder.
        fs::remove_all(dir.file("out"));
        fs::create_directory(dir.file("out"));
        RecordingHost host;
        const bool split = c_make_inst_Split(wxString::FromUTF8(dir.file("lib.c")), wxString::FromUTF8(dir.file("out")));
        EXPECT_EQ(split, size < 262144);
        if (split) {
            EXPECT_EQ(InstFileNames(dir.file("out")), std::vector<std::string>{"PLC_LD.c"});
        } else {
            EXPECT_TRUE(InstFileNames(dir.file("out")).empty());
            // A refusal gives its reason and nothing else: no line per instruction and no closing
            // line.
            ASSERT_EQ(host.lines.size(), 1u);
            EXPECT_NE(host.lines[0].Find("a library holds less than 262144"), wxNOT_FOUND) << host.lines[0];
        }
    }
}

TEST(InstFiles, BadLibrariesAndUnwritableFiles)
{
    testutil::TempDir dir;
    RecordingHost host;
    EXPECT_FALSE(c_make_inst_Split(wxString::FromUTF8(dir.file("missing.c")), wxString::FromUTF8(dir.path())));
    // In CP936 the byte 0x81 begins a two-byte character, and the CR after it cannot be the second
    // byte, so the text does not decode.
    ASSERT_TRUE(testutil::WriteFile(dir.file("bad.c"), Section("LD", "\x81\r\n")));
    EXPECT_FALSE(c_make_inst_Split(wxString::FromUTF8(dir.file("bad.c")), wxString::FromUTF8(dir.path())));
    // The lines were not cleared between the two calls, so each refusal added exactly one, in call
    // order.
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_NE(host.lines[0].Find("cannot open it"), wxNOT_FOUND);
    EXPECT_NE(host.lines[1].Find("not CP936"), wxNOT_FOUND);

    // A folder where a file goes: that file fails, the others are written.
    host.lines.clear();
    // A folder named like the output file cannot be opened for writing, and the folder x inside
    // keeps it from being removed as an empty one. The call creates "out" on the way.
    fs::create_directories(dir.file("out/PLC_LD.c/x"));
    ASSERT_TRUE(testutil::WriteFile(dir.file("lib.c"), Section("LD", "ld\r\n") + Section("OUT", "out\r\n")));
    // The split still returns true. A file that could not be written shows only in the lines and
    // in the closing number.
    EXPECT_TRUE(c_make_inst_Split(wxString::FromUTF8(dir.file("lib.c")), wxString::FromUTF8(dir.file("out"))));
    EXPECT_TRUE(fs::is_regular_file(dir.file("out/PLC_OUT.c")));
    EXPECT_EQ(host.lines.back(), "c_make_inst 1");
    EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(),
                            [](const wxString& l) { return l.StartsWith("cannot write ") && l.Contains("PLC_LD.c"); }));
}
