// The tag model: names and their CRC, duplicate marks, the tag text in CSV
// form, the tag-name character sets and the tag hash.
#include <gtest/gtest.h>
#include <wx/regex.h>

#include "config/tag/HashImage.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "support/text/Cp936.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"

namespace {

// Takes tags from text to hash image and compares the results with fixed values or with Python and
// iconv run as outside judges. Text goes through Csv_Split into a CTagList, where names are
// tidied, checked against the character set in force and marked as duplicates, and comes back
// through ToText, CTagList_SaveCsv or MakeHash. The chosen set and its compiled expression are
// globals, so the fixture resets them around each test. A test sets g_RegEx_Sel before it makes a
// list, because making the list is what compiles the chosen set.
class TagModelTest : public ::testing::Test
{
protected:
    void SetUp() override { TagName_Reset(); }
    void TearDown() override { TagName_Reset(); }

    static std::string HexRun(const std::string& bytes)
    {
        // testutil::Hex puts blanks between its groups. Removing them leaves one unbroken run of
        // digits that can stand as a line or a field of a script's text.
        std::string h = testutil::Hex(bytes);
        h.erase(std::remove(h.begin(), h.end(), ' '), h.end());
        return h;
    }
    static std::vector<std::string> Fields(const wxArrayString& f)
    {
        std::vector<std::string> out;
        for (const wxString& s : f)
            out.push_back(s.ToStdString(wxConvUTF8));
        return out;
    }
    static int Warnings(const testutil::LogRecorder& log)
    {
        // Counts every recorded log line, whatever its level, so an unexpected message of another
        // kind also breaks the expected number.
        return static_cast<int>(log.lines.size());
    }
};

} // namespace

TEST_F(TagModelTest, NameCrcAgainstCrcmod)
{
    EXPECT_EQ(TagName_Crc("123456789"), 0x89A1897Fu);
    EXPECT_EQ(TagName_Crc(""), 0u);
    const wxString chinese = wxString::FromUTF8("温度1");
    std::string cp936;
    const std::string utf8 = chinese.ToStdString(wxConvUTF8);
    // iconv makes the CP936 bytes, so the expected CRC does not depend on the project's own
    // encoder. Agreement on crc1 then shows that a Chinese name is hashed by its CP936 bytes and
    // not by its UTF-8 ones.
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &cp936, &utf8), 0);
    // One name per line as hex. The script answers in the same order, with keys crc0 to crc2.
    const std::string input = HexRun("123456789") + "\n" + HexRun(cp936) + "\n" + HexRun("2uZKBtpp") + "\n";
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/config/tools/tagcrc.py", &out, &input),
              0);
    const auto crc = testutil::KeyValueLines(out);
    EXPECT_EQ(std::to_string(TagName_Crc("123456789")), crc.at("crc0"));
    EXPECT_EQ(std::to_string(TagName_Crc(chinese)), crc.at("crc1"));
    EXPECT_EQ(std::to_string(TagName_Crc("2uZKBtpp")), crc.at("crc2"));
}

TEST_F(TagModelTest, CsvLines)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
        const char* written; // Csv_Join of the fields; null: the line itself
    };
    // A trailing comma opens no further field: "A,B," gives two fields and "," gives one empty
    // field, while an empty field in the middle is kept. A quote inside a bare field, text after a
    // closing quote or a missing closing quote rejects the whole line, which then has no fields
    // and joins to an empty text.
    const Case cases[] = {
        {"T1,VW100,\"room, north \"\"A\"\"\"", {"T1", "VW100", "room, north \"A\""}, nullptr},
        {"A,B,", {"A", "B"}, "A,B"},
        {"A,,C", {"A", "", "C"}, nullptr},
        {"ab\"c,x", {}, ""},
        {"\"x\"y,z", {}, ""},
        {"\"unfinished", {}, ""},
        {"\"a\",b", {"a", "b"}, "a,b"},
        {"\"\",b", {"", "b"}, ",b"},
        {",", {""}, ""},
        {"", {}, ""},
        {"one", {"one"}, nullptr},
    };
    for (const Case& c : cases) {
        const wxArrayString f = Csv_Split(c.line);
        EXPECT_EQ(Fields(f), c.fields) << c.line;
        EXPECT_EQ(Csv_Join(f), c.written ? c.written : c.line) << c.line;
    }
    // An empty field is written bare. A quote in the text doubles itself and puts the whole field
    // in quotes.
    EXPECT_EQ(Csv_QuoteField(""), "");
    EXPECT_EQ(Csv_QuoteField("a\"b"), "\"a\"\"b\"");
}

TEST_F(TagModelTest, TextReadsEveryLineEndAndWritesCrLf)
{
    g_RegEx_Sel = 0;
    CTagList list;
    // Holds a lone CR, a lone LF and CR LF, the last counting as one line end. The empty line
    // still becomes a tag, and the final line needs no line end, hence six tags.
    ASSERT_EQ(list.LoadText("a,vw0,x\rb,vw2\nc\r\n\r\n\"d, e\",,\"q\"\"\"\r\nlast"), 0);
    ASSERT_EQ(list.Count(), 6u);
    EXPECT_EQ(list.At(3)->m_TagName, ""); // the empty line
    EXPECT_EQ(list.At(4)->m_TagName, "d e"); // its comma removed
    EXPECT_EQ(list.At(4)->m_Description, "q\"");
    EXPECT_EQ(list.At(5)->m_TagName, "last");
    // Each tag is written with both commas even if its value and description are empty. "d e"
    // needs no quotes once its comma is gone, and vw0 comes back in capitals.
    EXPECT_EQ(list.ToText(), "a,VW0,x\r\nb,VW2,\r\nc,,\r\n,,\r\nd e,,\"q\"\"\"\r\nlast,,\r\n");
    EXPECT_EQ(list.LoadText(nullptr), -1);

    // python's csv module reads our lines into the same fields (where its
    // rule for a trailing empty field agrees: every line has a description).
    CTagList csv;
    csv.LoadText("T1,VW100,\"room, north\"\r\n\"x\"\"y\",V0.1,d\r\nz,,e\r\n");
    std::string text;
    ASSERT_TRUE(Cp936_Encode(csv.ToText(), text));
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/config/tools/csvfields.py", &out, &text),
              0);
    const auto lines = testutil::KeyValueLines(out);
    // Compared before the loop, so a record that Python splits or joins differently fails here and
    // not in a lookup of a missing line.
    ASSERT_EQ(lines.size(), csv.Count());
    for (size_t i = 0; i < csv.Count(); ++i) {
        const CTag* t = csv.At(i);
        // Hex digits cannot contain a comma, a quote or the bar, so the field borders in the
        // compared text stay unambiguous whatever the fields hold.
        const std::string expected = HexRun(t->m_TagName.ToStdString(wxConvUTF8)) + "|" +
                                     HexRun(t->m_ValueName.ToStdString(wxConvUTF8)) + "|" +
                                     HexRun(t->m_Description.ToStdString(wxConvUTF8));
        std::string lower = expected;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(lines.at("line" + std::to_string(i)), lower) << i;
    }
}

TEST_F(TagModelTest, SavedAsCsvInCp936)
{
    g_RegEx_Sel = 2;
    CTagList list;
    // Index -1 appends, so the tags come out in the order they are added here.
    list.AddFromText(wxString::FromUTF8("温度1,VW100,室内"), -1);
    list.AddFromText("T2,,", -1);
    testutil::TempDir dir;
    ASSERT_EQ(CTagList_SaveCsv(list, wxString::FromUTF8(dir.file("tags.CSV"))), 0);
    std::string decoded;
    std::string raw;
    // The extension test is case-sensitive: "tags.CSV" does not count as ending in ".csv" and gets
    // it appended, while "b.csv" below keeps its name.
    ASSERT_TRUE(testutil::ReadFile(dir.file("tags.CSV.csv"), raw));
    ASSERT_EQ(testutil::Run("iconv -f CP936 -t UTF-8", &decoded, &raw), 0);
    EXPECT_EQ(decoded, "温度1,VW100,室内\r\nT2,,\r\n");
    ASSERT_EQ(CTagList_SaveCsv(list, wxString::FromUTF8(dir.file("b.csv"))), 0);
    EXPECT_TRUE(testutil::ReadFile(dir.file("b.csv"), raw));
    // A folder that does not exist makes the save return -1.
    EXPECT_EQ(CTagList_SaveCsv(list, wxString::FromUTF8(dir.file("missing/c.csv"))), -1);
}

TEST_F(TagModelTest, NamesDuplicatesAndValues)
{
    g_RegEx_Sel = 0;
    CTagList list;
    {
        testutil::LogRecorder log;
        // The comma and the outer blanks go, so " a,b " becomes "ab". Both changes together give
        // one warning, which quotes the old name and the new one. The address loses its leading
        // zero without a warning.
        list.AddFromText("\" a,b \",vw0100", -1);
        EXPECT_EQ(Warnings(log), 1);
        EXPECT_NE(log.lines[0].Find("\" a,b \""), wxNOT_FOUND);
        EXPECT_NE(log.lines[0].Find("\"ab\""), wxNOT_FOUND);
    }
    {
        testutil::LogRecorder log;
        // A value that is no address is kept as typed and raises no warning; only flag 2 records
        // it.
        list.AddFromText("ab,qq1", -1);
        EXPECT_EQ(Warnings(log), 0);
    }
    EXPECT_EQ(list.At(0)->m_TagName, "ab");
    EXPECT_EQ(list.At(0)->m_ValueName, "VW100");
    EXPECT_EQ(list.At(0)->m_TagDesc, "5v100");
    EXPECT_EQ(list.At(1)->m_ValueName, "qq1");
    EXPECT_EQ(list.GetTagFlag(1, 2), 1);
    EXPECT_EQ(list.GetTagFlag(1, 1), 0);
    // Index 9 is past the end and answers 0, so a caller may ask without checking the range.
    EXPECT_EQ(list.GetTagFlag(9, 2), 0);
    EXPECT_TRUE(list.IsDuplicate(0) && list.IsDuplicate(1)); // "ab" twice
    std::vector<uint8_t> image;
    // The name "ab" occurs twice, yet the build succeeds, because the tag with the value qq1 is
    // left out before the names reach the hash.
    ASSERT_EQ(list.MakeHash(image), 0);
    EXPECT_NE(HashFile_Find("ab", image.data()), nullptr);
    EXPECT_EQ(HashFile_Buckets(image.data()), 1); // qq1 stays out

    CTagList marks;
    marks.AddFromText("T1,vw0", -1);
    marks.AddFromText("T1,vw2", -1);
    marks.AddFromText("T3,vw4", -1);
    EXPECT_TRUE(marks.IsDuplicate(0) && marks.IsDuplicate(1));
    // Renaming one of a pair must clear the mark on the other as well, so the marks of both are
    // checked.
    marks.SetName("T2", 1);
    EXPECT_FALSE(marks.IsDuplicate(0) || marks.IsDuplicate(1));
    marks.SetName("T1", 2);
    EXPECT_TRUE(marks.IsDuplicate(2));
    // Removing the first T1 moves the renamed third tag from index 2 to 1, and its mark goes
    // because its partner is gone.
    marks.DeleteAt(0, 1);
    EXPECT_FALSE(marks.IsDuplicate(1));
    EXPECT_EQ(marks.Count(), 2u);
    marks.DeleteAt(1, 5); // only to the end
    EXPECT_EQ(marks.Count(), 1u);

    // A different name of equal CRC is stored; the two count as duplicates.
    ASSERT_EQ(TagName_Crc("2uZKBtpp"), TagName_Crc("YivB9866"));
    CTagList crc;
    crc.AddFromText("2uZKBtpp,vw0", -1);
    crc.AddFromText("x,vw2", -1);
    crc.SetName("YivB9866", 1);
    EXPECT_EQ(crc.At(1)->m_TagName, "YivB9866");
    EXPECT_TRUE(crc.IsDuplicate(0));

    // Line breaks in a field are blanks, with a warning, so a reload keeps the tag.
    testutil::LogRecorder log;
    CTag broken("a\r\nb", "vw0", "two\nlines");
    EXPECT_EQ(broken.m_TagName, "a b");
    EXPECT_EQ(broken.m_Description, "two lines");
    // One warning per changed field, name and description. CR LF in the name turns into a single
    // blank, not two.
    EXPECT_EQ(Warnings(log), 2);
    CTagList edited;
    edited.AddFromText("n,vw0", -1);
    edited.SetName("p\rq", 0);
    EXPECT_EQ(edited.At(0)->m_TagName, "p q");
    CTagList reloaded;
    // Without the replacement the CR would end the line on reading, and one tag would come back as
    // two. The temporary string lives until the end of this statement, so the pointer stays valid
    // during the load.
    reloaded.LoadText(edited.ToText().ToStdString(wxConvUTF8).c_str());
    EXPECT_EQ(reloaded.Count(), 1u);
}

TEST_F(TagModelTest, CharacterSets)
{
    // Debian's expression library refuses the collating elements as written.
    wxRegEx raw;
    {
        // wxRegEx logs an error when a pattern does not compile. The failure is expected here, so
        // the log is silenced for this block only.
        wxLogNull quiet;
        EXPECT_FALSE(raw.Compile("^[" + TagName_DefaultSet() + "]+$", wxRE_ADVANCED));
    }
    EXPECT_TRUE(raw.Compile("^[" + TagName_SetForCompile(TagName_DefaultSet()) + "]+$", wxRE_ADVANCED));
    EXPECT_EQ(TagName_SetForCompile("a[. .][.[.][.].]b\\u4e00-\\u9fa5"), "a\\ \\[\\]b\\u4e00-\\u9fa5");

    EXPECT_FALSE(TagName_Match("T1")); // nothing compiled yet
    struct Case {
        const char* name;
        bool def, lite, cn;
    };
    // Blank, @, slash, quote and comma separate Lite from the other two sets, and the Chinese name
    // passes CN only. The backslash, the empty name and é fail in all three.
    const Case cases[] = {
        {"T1", true, true, true},        {"a_b", true, true, true},   {"a[b]", true, true, true},
        {"f(x)", true, true, true},      {"{k}", true, true, true},   {"a.b", true, true, true},
        {"a b", true, false, true},      {"x@y", true, false, true},  {"温度1", false, false, true},
        {"a\\b", false, false, false},   {"a/b", true, false, true},  {"q\"", true, false, true},
        {"a,b", true, false, true},      {"", false, false, false},   {"é", false, false, false},
    };
    // The order must match the def, lite and cn columns, as the loop picks the expected value by
    // this index.
    const wxString* sets[3] = {&TagName_DefaultSet(), &TagName_LiteSet(), &TagName_CnSet()};
    for (int s = 0; s < 3; ++s) {
        // Must stop the test on failure: a set that does not compile leaves the previous
        // expression in force, and the names would be tested against the wrong set.
        ASSERT_TRUE(TagName_RegexCompile(*sets[s])) << s;
        for (const Case& c : cases) {
            const bool expected = s == 0 ? c.def : s == 1 ? c.lite : c.cn;
            EXPECT_EQ(TagName_Match(wxString::FromUTF8(c.name)), expected) << c.name << " set " << s;
        }
    }

    // SetName checks the text as it arrives: "a,b" passes Default and fails Lite.
    for (int sel : {0, 1}) {
        g_RegEx_Sel = sel;
        CTagList list;
        list.AddFromText("x,vw0", -1);
        list.SetName("a,b", 0);
        EXPECT_EQ(list.At(0)->m_TagName, "ab");
        // The stored "ab" would pass Lite by itself, so flag 1 under Lite can only come from the
        // text before its comma was removed.
        EXPECT_EQ(list.GetTagFlag(0, 1), sel == 1 ? 1 : 0) << sel;
    }

    // Choice 1 compiles Lite when a list is made; 4 leaves the expression in force.
    g_RegEx_Sel = 1;
    { CTagList list; }
    EXPECT_EQ(g_RegEx_Pattern_Char, TagName_LiteSet());
    EXPECT_FALSE(TagName_Match("a b"));
    g_RegEx_Sel = 0;
    { CTagList list; }
    EXPECT_TRUE(TagName_Match("a b"));
    g_RegEx_Sel = 4;
    { CTagList list; }
    // Only the pattern text is emptied. The expression compiled for choice 0 still decides the
    // match on the next line.
    EXPECT_EQ(g_RegEx_Pattern_Char, "");
    EXPECT_TRUE(TagName_Match("a b"));
    g_RegEx_Sel = 3;
    // The range runs backwards, so the set cannot compile.
    g_RegEx_Pattern_Char_User = "z-a";
    testutil::LogRecorder log;
    { CTagList list; }
    EXPECT_TRUE(TagName_Match("a b")); // a set that does not compile changes nothing
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TagModelTest, TagHashOfTheUsableTags)
{
    g_RegEx_Sel = 0;
    CTagList list;
    // Only T1 and T5 are usable: T2 has no value, the third line has no name, and the backslash
    // fails the default set.
    list.LoadText("T1,vw100\r\nT2,\r\n,vw2\r\nbad\\name,vw4\r\nT5,v0.1,desc\r\n");
    std::vector<uint8_t> image;
    ASSERT_EQ(list.MakeHash(image), 0);
    std::vector<uint8_t> expected;
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"T1", "5v100"}, {"T5", "0v1"}}, expected), 0);
    EXPECT_EQ(image, expected);
    // The 8 bytes are the size of an image without tags, as the empty list below shows, and each
    // of the two usable tags adds 4 to its data.
    EXPECT_EQ(list.HashDataSize() + 4 * 2 + 8, image.size());
    // The search passes indexes 1 to 3 and stops at T5. From 5 it returns the count itself, which
    // means that none is left.
    EXPECT_EQ(list.FindNextUsable(1), 4u);
    EXPECT_EQ(list.FindNextUsable(5), 5u);

    CTagList empty;
    // The vector still holds the earlier image, so a size of 8 also shows that MakeHash replaces
    // the content and does not append.
    ASSERT_EQ(empty.MakeHash(image), 0);
    EXPECT_EQ(image.size(), 8u);
    EXPECT_EQ(empty.ToText(), "");

    CTagList big;
    for (int i = 0; i < 1200; ++i)
        big.AddFromText(wxString::Format("Tag_number_%04d,vw%d", i, 2 * i), -1);
    // Filled beforehand, so that the empty vector below proves a failed build clears its output.
    image.assign(3, 1);
    EXPECT_EQ(big.MakeHash(image), HashBuild_TooLarge);
    EXPECT_TRUE(image.empty());
}
