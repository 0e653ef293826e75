// KavelSdView's language table, folders and language file.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <string>

#include "sdview/lang/SdViewLanguage.h"
#include "tests/common/AssertCount.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

// Matching ignores case but takes the text exactly otherwise: "English " with its trailing space
// is unknown. Unknown and empty texts fall back to the system default, row 0.
TEST(SdViewLanguage, StoredTextsSelectALanguageAndARow)
{
    const wxString chinese = wxString::FromUTF8("简体中文(Chinese Simplified)");
    struct Case {
        wxString text;
        int language;
        int row;
    } cases[] = {
        {"eNgLiSh", wxLANGUAGE_ENGLISH_US, 1},
        {"English", wxLANGUAGE_ENGLISH_US, 1},
        {chinese, wxLANGUAGE_CHINESE_SIMPLIFIED, 2},
        {chinese.Upper(), wxLANGUAGE_CHINESE_SIMPLIFIED, 2},
        {"System Default", wxLANGUAGE_DEFAULT, 0},
        {"", wxLANGUAGE_DEFAULT, 0},
        {"Klingon", wxLANGUAGE_DEFAULT, 0},
        {"English ", wxLANGUAGE_DEFAULT, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(SdViewLanguage_FromText(c.text), c.language) << c.text;
        EXPECT_EQ(SdViewLanguage_Row(c.text), c.row) << c.text;
    }
    // The row numbers above are indexes into LanguageTable, so the order of its entries matters:
    // row 2 has to hold the Chinese text.
    EXPECT_STREQ(LanguageTable[0].text, "System Default");
    EXPECT_EQ(wxString::FromUTF8(LanguageTable[2].text), chinese);
}

TEST(SdViewLanguage, LanguageFileIsUtf8AndWrittenWhole)
{
    testutil::TempDir dir;
    const wxString file = SdViewLanguage_File(wxString::FromUTF8(dir.path()));
    EXPECT_EQ(file, wxString::FromUTF8(dir.path()) + "/KavelSD_Export.lng");
    // Nothing has been written yet, so this shows that a missing file reads as empty text.
    EXPECT_EQ(SdViewLanguage_Read(file), "");
    const wxString chinese = wxString::FromUTF8("简体中文(Chinese Simplified)");
    ASSERT_TRUE(SdViewLanguage_Write(file, chinese));
    std::string out;
    // Python reads the file independently of the code under test. The setting stands before any
    // section, which configparser refuses, so the script puts a [root] line in front.
    // Interpolation is off to keep a % literal.
    const std::string script = "import configparser, sys\n"
                               "text = open(sys.argv[1], encoding='utf-8').read()\n"
                               "c = configparser.ConfigParser(interpolation=None)\n"
                               "c.read_string('[root]\\n' + text)\n"
                               "sys.stdout.write(c['root']['Language'])\n";
    // The dash makes Python take the script from standard input, which leaves the path as
    // sys.argv[1].
    ASSERT_EQ(testutil::Run(testutil::Python() + " - " + testutil::ShellQuote(file.ToStdString(wxConvUTF8)), &out,
                            &script),
              0);
    EXPECT_EQ(out, chinese.ToStdString(wxConvUTF8));
    EXPECT_EQ(SdViewLanguage_Read(file), chinese);
    // A file another program wrote with a byte-order mark and CR LF.
    ASSERT_TRUE(testutil::WriteFile(file.ToStdString(), "\xEF\xBB\xBFLanguage=eNgLiSh\r\n"));
    // The mark and the line ending are dropped, while the stored spelling is kept as it is.
    EXPECT_EQ(SdViewLanguage_Read(file), "eNgLiSh");
    // A file with a section twice: read, and written back whole.
    ASSERT_TRUE(testutil::WriteFile(file.ToStdString(), "Language=English\n[x]\na=1\n[y]\n[x]\nb=2\n"));
    {
        // Neither the read nor the write may raise an assert over the repeated [x].
        testutil::AssertCount asserts;
        EXPECT_EQ(SdViewLanguage_Read(file), "English");
        ASSERT_TRUE(SdViewLanguage_Write(file, chinese));
        EXPECT_EQ(asserts.Count(), 0);
    }
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(file.ToStdString(), text));
    // One entry from each of the two [x] sections must survive the rewrite.
    EXPECT_NE(text.find("a=1"), std::string::npos) << text;
    EXPECT_NE(text.find("b=2"), std::string::npos) << text;
    EXPECT_EQ(SdViewLanguage_Read(file), chinese);
    wxString error;
    // The folder "missing" does not exist, so the write fails and must give a reason.
    EXPECT_FALSE(SdViewLanguage_Write(wxString::FromUTF8(dir.file("missing/x.lng")), "English", &error));
    EXPECT_FALSE(error.empty());
}
