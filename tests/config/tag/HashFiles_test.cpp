// Hash files, their listings and the C source checked by gcc, nm and xxd.
#include <gtest/gtest.h>
#include <sstream>
#include <wx/filefn.h>

#include "config/tag/HashFiles.h"
#include "config/tag/HashImage.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "tests/common/TestUtil.h"

namespace {

// Builds an image for a test that needs a good one. ASSERT cannot be used in a function that
// returns a value, so a failed build is reported by EXPECT and the test runs on with whatever the
// builder left.
std::vector<uint8_t> Image(uint16_t magic, const std::vector<HashEntry>& entries)
{
    std::vector<uint8_t> image;
    EXPECT_EQ(HashImage_Build(magic, entries, image), 0);
    return image;
}

// Splits at \n, so the \r of a CRLF line stays at the end of its string; the expected lines below
// therefore end in \r. A final line break adds no empty string, which keeps the line counts exact.
std::vector<std::string> Lines(const wxString& text)
{
    std::vector<std::string> out;
    std::istringstream in(text.ToStdString(wxConvUTF8));
    for (std::string line; std::getline(in, line, '\n');)
        out.push_back(line);
    return out;
}

} // namespace

TEST(HashFiles, SaveLoadAndRefusals)
{
    testutil::TempDir dir;
    const std::vector<uint8_t> image = Image(HashMagic_Tags, {{"T1", "5v100"}, {"T2", "0v83"}});
    const wxString path = wxString::FromUTF8(dir.file("a.hash"));
    // Save gets a bare pointer and no length, so the number of bytes to write has to come from the
    // image itself, whose first four bytes hold the total. A null image gives -2, a path whose
    // directory does not exist gives -1.
    ASSERT_EQ(HashFile_Save(path, image.data()), 0);
    EXPECT_EQ(HashFile_Save(path, nullptr), -2);
    EXPECT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("no/a.hash")), image.data()), -1);
    const std::vector<uint8_t> loaded = HashFile_Load(path);
    ASSERT_EQ(loaded, image);
    // Writing the loaded bytes again and comparing with cmp checks the files on disk, not just the
    // vectors in memory.
    ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("b.hash")), loaded.data()), 0);
    EXPECT_EQ(testutil::Run("cmp " + dir.file("a.hash") + " " + dir.file("b.hash")), 0);

    struct Bad {
        const char* what;
        std::string bytes;
    };
    // The four damaged files are cut or patched copies of one good file, so each differs from a
    // loadable file in a single respect.
    std::string file(image.begin(), image.end());
    std::string longTotal = file, shortTotal = file, magic = file;
    // The total sits in the first four bytes, low byte first. This file is 8 + 2 x 2 + 12 + 10 =
    // 34 bytes long, so changing the low byte alone is enough to claim 36.
    longTotal[0] = static_cast<char>(file.size() + 2);
    shortTotal[0] = 9; // below 8 + 2 x 2 buckets
    magic[4] = 'x';
    for (const Bad& b : {Bad{"nine bytes", file.substr(0, 9)}, Bad{"total past the file", longTotal},
                         Bad{"total below the buckets", shortTotal}, Bad{"other magic", magic}}) {
        // The same file name is overwritten in each round. Load reports a refusal as an empty
        // vector, with no separate error code.
        ASSERT_TRUE(testutil::WriteFile(dir.file("bad.hash"), b.bytes));
        EXPECT_TRUE(HashFile_Load(wxString::FromUTF8(dir.file("bad.hash"))).empty()) << b.what;
    }
}

TEST(HashFiles, Listings)
{
    TagName_Reset();
    // This selection is a global, not part of the list, so it is set before LoadText judges the
    // tag names.
    g_RegEx_Sel = 0;
    // The second name contains a quote, which the listing must double to stay readable as quoted
    // text. The descriptors also cover a bit address: 0x13 is byte 1, bit 5 of SM, since 1 x 8 + 5
    // = 13.
    const std::vector<uint8_t> tags = Image(HashMagic_Tags, {{"T1", "5v100"}, {"a\"b", "0x13"}, {"c", "6v0"}});
    wxString text;
    ASSERT_EQ(HashFile_ToText(tags.data(), text), 0);
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 3u);
    // The lines are tag text: the tag list reads them back.
    CTagList list;
    list.LoadText(text.ToStdString(wxConvUTF8).c_str());
    ASSERT_EQ(list.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CTag* t = list.At(i);
        EXPECT_FALSE(t->m_ValueErr) << t->m_TagName;
        // Looking the tag up by name leaves the order of the listing open. Should the name come
        // back changed, this check would not run, but the Find below still demands the exact line
        // with the doubled quote.
        if (t->m_TagName == "a\"b")
            EXPECT_EQ(t->m_ValueName, "SM1.5");
    }
    EXPECT_NE(text.Find("\"a\"\"b\",sm1.5,\r\n"), wxNOT_FOUND) << text;

    // The full listing has a line for every bucket, empty ones too.
    const std::vector<uint8_t> param = Image(HashMagic_Param, {{"k1", "abc"}, {"k1", "d"}, {"k3", ""}});
    text.clear();
    ASSERT_EQ(HashFile_ListText(param.data(), text), 0);
    lines = Lines(text);
    EXPECT_EQ(lines[0], "all bytes:" + std::to_string(param.size()) + ", all key_val:3\r");
    int empty = 0, nodes = 0;
    for (const std::string& l : lines) {
        // A line for an empty bucket is four characters followed by the 13 characters compared
        // here, \r included, which makes 17.
        empty += l.size() == 17 && l.substr(4) == ", 0000, 0000\r";
        nodes += l.find(", lens:") != std::string::npos;
    }
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(nodes, 3);
    EXPECT_NE(text.Find("k1              , lens:3, offset:"), wxNOT_FOUND) << text;
    EXPECT_EQ(HashFile_ListText(nullptr, text), -1);
    // The text is filled first to show that a null image clears it as well as returning -1.
    text = "x";
    EXPECT_EQ(HashFile_ToText(nullptr, text), -1);
    EXPECT_TRUE(text.empty());
    TagName_Reset();
}

TEST(HashFiles, CSourceCompiles)
{
    const std::vector<uint8_t> one = Image(HashMagic_Tags, {{"T1", "5v100"}});
    ASSERT_EQ(one.size(), 22u);
    wxString body;
    HashFile_BytesToC(one.data(), body);
    const std::vector<std::string> rows = Lines(body);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "/*all bytes:22, all key_val:1 */\r");
    // A row holds 15 bytes, so the 22 bytes of this image take one full row and one of 7. The
    // comma after the last byte is valid in a C initializer.
    EXPECT_EQ(rows[1], "  0x16U,0x00U,0x00U,0x00U,0x6BU,0x76U,0x01U,0x00U,0x05U,0x00U,0x00U,0x00U,0x54U,0x31U,0x00U,\r");
    EXPECT_EQ(rows[2], "  0x35U,0x76U,0x31U,0x30U,0x30U,0x00U,0x00U,\r");

    // A tag name that would end the comment cannot.
    const std::vector<uint8_t> hostile = Image(HashMagic_Tags, {{"x*/int y;/*", "5v0"}, {"T2", "5v2"}});
    // The length is passed explicitly because the value contains NUL bytes; built from the literal
    // alone, the string would end after three bytes.
    const std::vector<uint8_t> param = Image(HashMagic_Param, {{"mcu.mcu", std::string("\x05\xC8\x0C\0\0\0", 6)}});
    testutil::TempDir dir;
    std::vector<std::string> files = {"one.hash", "hostile.hash", "param.hash"};
    const std::vector<const std::vector<uint8_t>*> images = {&one, &hostile, &param};
    wxArrayString names;
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file(files[i])), images[i]->data()), 0);
        // The names must stay in step with the images: the symbol checked further down is numbered
        // by position, so Data_hashFile1 has to have the size of hostile.
        names.push_back(files[i]);
    }
    const std::string c = dir.file("Hashc_RTE.c");
    ASSERT_TRUE(HashFiles_ConvertFiles(wxString::FromUTF8(dir.path()), names, wxString::FromUTF8(c)));
    std::string source;
    ASSERT_TRUE(testutil::ReadFile(c, source));
    EXPECT_NE(source.find("*      Source: KavelStudio hash tables\r\n"), std::string::npos);
    // One element more than there are files, because the array closes with a 0 entry that marks
    // its end.
    EXPECT_NE(source.find("const void *hashFileDataArray[ 3U + 1U ]={\r\n"), std::string::npos);
    EXPECT_NE(source.find("    /*Data_hash*/0, /*end                 */\r\n"), std::string::npos);
    EXPECT_NE(source.find("x* /int y;/ *"), std::string::npos);
    std::string gcc;
    ASSERT_EQ(testutil::Run("gcc -std=c99 -Wall -Werror -c -x c " + c + " -o " + dir.file("h.o") + " 2>&1", &gcc), 0)
        << gcc;
    std::string nm;
    ASSERT_EQ(testutil::Run("nm -S " + dir.file("h.o"), &nm), 0);
    for (size_t i = 0; i < images.size(); ++i) {
        char size[32];
        // nm -S prints the symbol size as 16 hex digits, so 22 bytes appear as 0000000000000016.
        // The R stands for a global symbol in read-only data, so the match also fails if the table
        // loses its const.
        std::snprintf(size, sizeof size, "%016zx", images[i]->size());
        EXPECT_NE(nm.find(std::string(size) + " R Data_hashFile" + std::to_string(i)), std::string::npos) << nm;
    }
    // The rows carry the files' bytes, as xxd reads them.
    std::string xxd;
    // Reading from standard input, xxd -i prints the bare byte list without an array declaration.
    // With blanks, commas and line breaks removed, it is a plain run of 0x16, 0x00 and so on.
    ASSERT_EQ(testutil::Run("xxd -i < " + dir.file("one.hash") + " | tr -d ' ,\\n'", &xxd), 0);
    std::string ours;
    // Brings our rows to the same form: the two digits after each 0x are kept in lower case, as
    // xxd writes them, and the U suffix is dropped.
    for (const std::string& r : {rows[1], rows[2]})
        for (size_t at = r.find("0x"); at != std::string::npos; at = r.find("0x", at + 1))
            ours += "0x" + std::string(1, static_cast<char>(std::tolower(r[at + 2]))) +
                    static_cast<char>(std::tolower(r[at + 3]));
    EXPECT_EQ(ours, xxd);

    // One file that is not a hash file: no output at all.
    ASSERT_TRUE(testutil::WriteFile(dir.file("not.hash"), "not a hash file"));
    // Three good files come before the bad one, so the missing output shows that a late failure
    // leaves no partial source behind.
    names.push_back("not.hash");
    const std::string c2 = dir.file("second.c");
    EXPECT_FALSE(HashFiles_ConvertFiles(wxString::FromUTF8(dir.path()), names, wxString::FromUTF8(c2)));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(c2)));
    wxString text;
    EXPECT_EQ(HashFiles_ToC({one.data(), nullptr}, text, 2, names), -1);
}
