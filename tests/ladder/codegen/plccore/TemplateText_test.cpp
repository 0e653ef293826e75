// Deletion blocks, fresh identifiers, comment-safe project
// texts and the date of the generated file heads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "ladder/codegen/plccore/TemplateText.h"
#include "tests/common/TestUtil.h"

TEST(TemplateText, DeletionBlocks)
{
    // The deletion runs from the slashes of the begin marker through the line end of the end
    // marker. The two blanks before the begin marker are outside it and stay.
    const wxString block = "  //@BeginDel *dm\r\n  code();\r\n//@EndDel *dm\r\n";
    struct Case {
        const char* what;
        wxString text;
        const char* name;
        wxString after;
    } cases[] = {
        {"the block", block, "*dm", "  "},
        {"of two blocks the first", block + "x\r\n" + block, "*dm", "  x\r\n" + block},
        {"at the end without a line end", "a\r\n//@BeginDel &dm\r\nb\r\n//@EndDel &dm", "&dm", "a\r\n"},
        {"another name", block, "&dm", block},
        {"no end marker", "//@BeginDel *dm\r\nx\r\n", "*dm", "//@BeginDel *dm\r\nx\r\n"},
        {"the end before the begin", "//@EndDel *dm\r\n//@BeginDel *dm\r\n", "*dm",
         "//@EndDel *dm\r\n//@BeginDel *dm\r\n"},
    };
    for (const Case& c : cases) {
        wxString text = c.text;
        // The text changes only when both markers are there in the right order. Otherwise it must
        // come back exactly as it was.
        c_plc_DelSection(c.name, text);
        EXPECT_EQ(text, c.after) << c.what;
    }
}

TEST(TemplateText, FreshIdentifiers)
{
    // The temp folder stays empty: names are drawn in memory.
    testutil::TempDir tmp;
    const char* oldTmp = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    // Afterwards the pointer serves only to tell a variable that was set from one that was not.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
    CoreTempNames names;
    std::set<wxString> seen;
    wxString first;
    // An empty list means there is no text to avoid.
    ASSERT_TRUE(names.Next(first, {}));
    // The text holds the name the sequence would give next, and one long
    // identifier that starts with it: neither may come back.
    CoreTempNames again;
    wxString text = first + " _x0000 " + first + "Z";
    wxString name;
    ASSERT_TRUE(again.Next(name, {&text}));
    EXPECT_NE(name, first);
    for (int i = 0; i < 3000; ++i) {
        // A null entry in the list of texts is allowed and passed over.
        ASSERT_TRUE(again.Next(name, {&text, nullptr}));
        // A name is "_x" and four upper-case hexadecimal digits, which gives the 16^4 = 65,536
        // names counted below.
        ASSERT_EQ(name.length(), 6u);
        ASSERT_TRUE(name.StartsWith("_x"));
        ASSERT_EQ(name.Mid(2).find_first_not_of("0123456789ABCDEF"), wxString::npos) << name;
        // This has to come before the name is added to the text, or the name would find itself.
        ASSERT_EQ(text.find(name), wxString::npos) << name;
        ASSERT_TRUE(seen.insert(name).second) << name;
        // The text grows with every name, so each later draw has more to avoid.
        text += " " + name;
    }
    // A run has 65,536 names at most.
    CoreTempNames all;
    int count = 0;
    // Next returns false once the names are used up, which ends the loop. It also leaves the name
    // empty, so the last good name cannot be taken for a new one.
    while (all.Next(name, {}))
        ++count;
    EXPECT_EQ(count, 65536);
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    // A variable that was not set is removed again, because an empty TMPDIR is not the same as
    // none.
    if (oldTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(TemplateText, ProjectTextsStayInsideAComment)
{
    struct Case {
        wxString text;
        wxString line;
    } cases[] = {
        {"*/ int x;", "* / int x;"},
        {"a*/*/b", "a* / * /b"},
        {"proj */ int evil; /* x", "proj * / int evil; / * x"},
        {"/*/", "/ * /"},
        {"ends in a trigraph ?\?/", "ends in a trigraph ?? /"},
        {"two\r\nlines\n", "two  lines "},
        {wxString("nul") + wxUniChar(1) + "\t", "nul  "},
        {wxString::FromUTF8("版本 1.0"), wxString::FromUTF8("版本 1.0")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreText_CommentLine(c.text), c.line) << c.text;
        // The trigraph stands for a backslash, which would join the next line to the comment. It
        // is written with an escape here so that the compiler does not replace it in this source.
        for (const char* sequence : {"*/", "/*", "?\?/"})
            EXPECT_EQ(CoreText_CommentLine(c.text).find(sequence), wxString::npos) << c.text;
    }
    // The block form splits the same marks but keeps the line ends, since a block comment may span
    // lines.
    EXPECT_EQ(CoreText_InBlockComment("a\r\n*/b /*c?\?/\r\n"), "a\r\n* /b / *c?? /\r\n");
}

TEST(TemplateText, DateEqualsCtime)
{
    // Days of one and two digits, and a second time zone.
    const std::time_t moments[] = {1700000000, 1704153600, 951782400, 0};
    for (const char* tz : {"UTC", "Asia/Shanghai"}) {
        const char* old = std::getenv("TZ");
        const std::string saved = old ? old : "";
        // The zone goes into the environment, so this process and the Python child started below
        // format the moments by the same rules.
        setenv("TZ", tz, 1);
        std::string script = "import time\nfor t in (";
        for (std::time_t t : moments)
            script += std::to_string(static_cast<long long>(t)) + ",";
        script += "):\n    print(time.ctime(t))\n";
        std::string out;
        // The script goes in through standard input, and the reference texts come from Python's
        // own ctime, one line per moment.
        ASSERT_EQ(testutil::Run(testutil::Python() + " -", &out, &script), 0);
        std::istringstream lines(out);
        for (std::time_t t : moments) {
            std::string expected;
            std::getline(lines, expected);
            const wxString date = CoreText_Date(t);
            // A day of one digit is padded with a blank, so the length does not vary. The line end
            // that C's ctime adds is not part of the text.
            EXPECT_EQ(date.length(), 24u);
            EXPECT_EQ(std::string(date.utf8_str()), expected) << tz << " " << t;
        }
        if (old)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
    }
}
