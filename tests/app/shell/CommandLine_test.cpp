// The command line: the project file among the positionals, the parser's
// entries and what they set.
#include <gtest/gtest.h>

#include <wx/cmdline.h>

#include "app/shell/AppSettings.h"
#include "app/shell/CommandLine.h"
#include "app/shell/ShellGlobals.h"

namespace {

// choice is filled in only when rc is 0. After a rejected line it keeps its default values.
struct ParseResult {
    int rc = -1;
    CommandLineChoice choice;
};

ParseResult Parse(const std::vector<const char*>& args)
{
    // The parser skips argv[0] as the program's name, so without this entry the first argument
    // under test would be lost.
    std::vector<const char*> argv{"KavelStudio"};
    argv.insert(argv.end(), args.begin(), args.end());
    wxCmdLineParser parser(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    CommandLine_Declare(parser);
    ParseResult r;
    // false keeps the parser from showing its usage text for the rejected lines and for -h.
    r.rc = parser.Parse(false);
    if (r.rc == 0)
        r.choice = CommandLine_Take(parser);
    return r;
}

class CommandLineApply : public ::testing::Test
{
protected:
    // These globals outlive a test, so each test puts them back, even after a failed assertion.
    // Otherwise a developer mode switched on in one test would still be on in the next.
    ~CommandLineApply() override
    {
        g_FileBrowserMode = false;
        g_DebugLevel = 0;
        g_DevMode = false;
        g_CmdLineFiles.Clear();
        Developer().accessCode.clear();
    }
};

} // namespace

TEST(CommandLinePath, FirstDevxInAnyCaseTakenAsGivenWithoutQuotes)
{
    // Quotes cut away what lies outside them: pre"/x/y.devx"post gives /x/y.devx. An opening quote
    // without a partner is dropped too, and with no match the path is empty.
    const struct {
        std::vector<const char*> files;
        const char* path;
    } cases[] = {
        {{"/home/u/PRJ/PUMP.DEVX"}, "/home/u/PRJ/PUMP.DEVX"},
        {{"a.txt", "b.Devx", "c.devx"}, "b.Devx"},
        {{"\"/x/y z.devx\""}, "/x/y z.devx"},
        {{"\"/x/y.devx"}, "/x/y.devx"},
        {{"pre\"/x/y.devx\"post"}, "/x/y.devx"},
        {{"project.dev6"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        wxArrayString files;
        for (const char* f : c.files)
            files.Add(wxString::FromUTF8(f));
        EXPECT_EQ(CommandLine_ProjectPath(files), wxString::FromUTF8(c.path))
            << (c.files.empty() ? "(none)" : c.files[0]);
    }
}

TEST(CommandLineParse, EntriesAndRejections)
{
    ParseResult r = Parse({"-f", "-d", "9", "/p/a.devx"});
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(r.choice.fileBrowser);
    EXPECT_TRUE(r.choice.debugGiven);
    EXPECT_EQ(r.choice.debugLevel, 9);
    ASSERT_EQ(r.choice.files.size(), 1u);
    EXPECT_EQ(r.choice.files[0], "/p/a.devx");

    r = Parse({"--debug=4"});
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.choice.debugLevel, 4);
    EXPECT_FALSE(r.choice.fileBrowser);

    // Two positionals, a debug level that is no number, an unknown option, a help switch.
    for (const std::vector<const char*>& bad : std::vector<std::vector<const char*>>{
             {"a.devx", "b.devx"}, {"-d", "x"}, {"-q"}, {"-h"}})
        EXPECT_NE(Parse(bad).rc, 0) << bad[0];
}

TEST_F(CommandLineApply, FileBrowserModeForcesDebugLevelZeroAndNoDeveloperMode)
{
    Developer().accessCode = "s3cret";
    // The line asks for level 9 and gives the right access code, so the zero level and the missing
    // developer mode can come only from -f.
    CommandLineChoice c = Parse({"-f", "-d", "9", "--developer=s3cret"}).choice;
    CommandLine_Apply(c);
    EXPECT_TRUE(g_FileBrowserMode);
    EXPECT_EQ(g_DebugLevel, 0);
    EXPECT_FALSE(g_DevMode);
}

TEST_F(CommandLineApply, DeveloperModeNeedsTheStoredAccessCode)
{
    // An empty stored code must match nothing, not even the equally empty code of the fourth row.
    const struct {
        const char* stored;
        const char* given;
        bool mode;
    } cases[] = {
        {"s3cret", "--developer=s3cret", true},
        {"s3cret", "--developer=s3cre", false},
        {"s3cret", "--developer=s3cretX", false},
        {"", "--developer=", false},
        {"", "--developer=anything", false},
        {"s3cret", "--debug=5", false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the true left by the first row cannot pass for a later row's
        // result.
        g_DevMode = false;
        Developer().accessCode = c.stored;
        CommandLine_Apply(Parse({c.given}).choice);
        EXPECT_EQ(g_DevMode, c.mode) << c.stored << " / " << c.given;
    }
    // The level comes from the last row, whose --debug=5 works without any access code.
    EXPECT_EQ(g_DebugLevel, 5);
}
