// The rules of the tag-name expression dialog and the run.dat keys they keep,
// read back with python's configparser.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "config/shell/ConfigShell.h"
#include "config/tag/RunDat.h"
#include "config/tag/TagNameCheck.h"
#include "config/tag/TagRegexChoice.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"

namespace {

class TagRegexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
        ConfigShellRecord().runDatPath = wxString::FromUTF8(dir.file("run.dat"));
    }
    void TearDown() override
    {
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
    }
    // The keys of run.dat as python's configparser reads them.
    std::string Stored() const
    {
        std::string out;
        const std::string script =
            "import configparser,sys\n"
            "c = configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform = str\n"
            "c.read(sys.argv[1], encoding='utf-8')\n"
            "s = c['MqttTagRegEx_PatternChar']\n"
            "sys.stdout.write(s['g_RegEx_Sel'] + '|' + s.get('g_RegEx_Pattern_Char_User', ''))\n";
        EXPECT_TRUE(testutil::WriteFile(dir.file("read.py"), script));
        EXPECT_EQ(testutil::Run(testutil::Python() + " " + dir.file("read.py") + " " + dir.file("run.dat"), &out), 0);
        return out;
    }
    testutil::TempDir dir;
};

} // namespace

TEST_F(TagRegexTest, OpeningFromTheStoredChoice)
{
    // No run.dat entry: Lite, in force too.
    RunDat_LoadTagRegEx();
    CTagRegexChoice rules;
    rules.Open();
    EXPECT_EQ(rules.choice, TagRegex_Lite);
    EXPECT_EQ(rules.SetOf(rules.choice), TagName_LiteSet());
    EXPECT_EQ(rules.now, TagName_LiteSet());
    EXPECT_TRUE(TagName_Match("a_b"));
    EXPECT_FALSE(TagName_Match("a b"));

    // A stored 7: "No Regular" with an empty box, 4 in memory.
    ASSERT_TRUE(testutil::WriteFile(dir.file("run.dat"), "[MqttTagRegEx_PatternChar]\ng_RegEx_Sel=7\n"));
    RunDat_LoadTagRegEx();
    rules.Open();
    EXPECT_EQ(rules.choice, TagRegex_None);
    EXPECT_EQ(g_RegEx_Sel, TagRegex_None);
    EXPECT_TRUE(rules.SetOf(rules.choice).empty());
}

TEST_F(TagRegexTest, ChoicesAndTheWorkingUserSet)
{
    RunDat_LoadTagRegEx();
    CTagRegexChoice rules;
    rules.Open();
    // "User" typed, "Default", back to "User": the typed set.
    wxString box = rules.Choose(TagRegex_User, TagName_LiteSet());
    EXPECT_TRUE(box.empty());
    box = rules.Choose(TagRegex_Default, "a-z");
    EXPECT_EQ(box, TagName_DefaultSet());
    EXPECT_EQ(rules.Choose(TagRegex_User, box), "a-z");
    // Clearing the box on "User" and switching keeps the working User set.
    EXPECT_EQ(rules.Choose(TagRegex_Lite, ""), TagName_LiteSet());
    EXPECT_EQ(rules.user, "a-z");
    // Away from "CN": the CN set becomes the working User set.
    rules.Choose(TagRegex_Cn, TagName_LiteSet());
    rules.Choose(TagRegex_Default, TagName_CnSet());
    EXPECT_EQ(rules.user, TagName_CnSet());
    // Nothing of this reached run.dat.
    EXPECT_FALSE(wxFileExists(ConfigShellRecord().runDatPath));
}

TEST_F(TagRegexTest, OkPutsTheSetInForceAndKeepsIt)
{
    RunDat_LoadTagRegEx();
    g_RegEx_Pattern_Char_User = "a-c";
    CTagRegexChoice rules;
    rules.Open();
    // OK on "Default": choice 0 stored, the User set kept.
    EXPECT_TRUE(rules.Confirm(TagRegex_Default, TagName_DefaultSet()));
    EXPECT_EQ(g_RegEx_Sel, 0);
    EXPECT_EQ(g_RegEx_Pattern_Char_User, "a-c");
    EXPECT_EQ(Stored(), "0|a-c");
    EXPECT_TRUE(TagName_Match("a b"));

    // OK on "User" with a set that compiles: 3 and the set, in memory and in run.dat.
    const wxString set = "a-z0-9\\u4e00-\\u9fa5";
    EXPECT_TRUE(rules.Confirm(TagRegex_User, set));
    EXPECT_EQ(g_RegEx_Sel, 3);
    EXPECT_EQ(g_RegEx_Pattern_Char_User, set);
    EXPECT_EQ(g_RegEx_Pattern_Char, set);
    EXPECT_EQ(Stored(), "3|" + set.ToStdString());
    EXPECT_TRUE(TagName_Match(wxString::FromUTF8("温度1")));
    RunDat_LoadTagRegEx();
    EXPECT_EQ(g_RegEx_Sel, 3);
    EXPECT_EQ(g_RegEx_Pattern_Char_User, set);

    // A set that does not compile: nothing changes, run.dat is written as it was.
    testutil::LogRecorder log;
    EXPECT_FALSE(rules.Confirm(TagRegex_User, "z-a"));
    EXPECT_EQ(g_RegEx_Sel, 3);
    EXPECT_EQ(g_RegEx_Pattern_Char_User, set);
    EXPECT_EQ(Stored(), "3|" + set.ToStdString());
    // "No Regular" with its empty set: the set does not compile, nothing changes.
    EXPECT_FALSE(rules.Confirm(TagRegex_None, ""));
    EXPECT_EQ(g_RegEx_Sel, 3);
}
