// The new-rung grid size under "/cfg_ladder/" of the run settings.
#include <gtest/gtest.h>

#include <memory>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "editor/style/RungGridSettings.h"
#include "tests/common/TestUtil.h"

namespace {

// Checks how the initial column and row counts of a new rung are loaded into two global variables
// and saved from them. Loading parses text in memory; saving goes to a real file that the external
// crudini tool reads back. Because the globals outlive a test, the fixture restores them after
// each one.
void LoadText(const std::string& text)
{
    wxStringInputStream in(wxString::FromUTF8(text));
    wxFileConfig config(in);
    cfg_ladder_Load(config);
}

// Trailing line ends are stripped so that the output compares equal to the bare number.
std::string Crudini(const std::string& path, const char* key)
{
    std::string out;
    testutil::Run("crudini --get " + testutil::ShellQuote(path) + " cfg_ladder " + key, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

class RungGridSettings : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // These are the values LoadRules expects before any load, so it passes whichever test runs
        // first.
        G_RUNG_INIT_NUM_COLS = 2;
        G_RUNG_INIT_NUM_ROWS = 1;
    }
};

} // namespace

TEST_F(RungGridSettings, LoadRules)
{
    EXPECT_EQ(G_RUNG_INIT_NUM_COLS, 2); // before any load
    EXPECT_EQ(G_RUNG_INIT_NUM_ROWS, 1);
    struct Case {
        const char* text;
        int columns;
    };
    // Columns from 3 to 7 are accepted and anything else becomes 3. So 8 falls back to 3 and is
    // not cut to 7.
    const Case cases[] = {
        {"", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=2\n", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=0\n", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=-1\n", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=8\n", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=3\n", 3},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=7\n", 7},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=5\nG_RUNG_INIT_NUM_ROWS=4\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no load should leave behind, so the check for 1 proves that the load sets the
        // rows itself, even when the text is empty or says 4.
        G_RUNG_INIT_NUM_ROWS = 9;
        LoadText(c.text);
        EXPECT_EQ(G_RUNG_INIT_NUM_COLS, c.columns);
        EXPECT_EQ(G_RUNG_INIT_NUM_ROWS, 1);
    }
}

TEST_F(RungGridSettings, SaveWritesWhatWasLoaded)
{
    testutil::TempDir dir;
    struct Case {
        const char* text;
        const char* columns;
    };
    const Case cases[] = {
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=5\nG_RUNG_INIT_NUM_ROWS=1\n", "5"},
        {"[cfg_ladder]\nG_RUNG_INIT_NUM_COLS=6\nG_RUNG_INIT_NUM_ROWS=4\n", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadText(c.text);
        // Both cases use the same file, so the second save must replace the 5 already there with
        // 6.
        const std::string path = dir.file("Run.dat");
        {
            wxFileConfig config(wxEmptyString, wxEmptyString, wxString::FromUTF8(path), wxEmptyString,
                                wxCONFIG_USE_LOCAL_FILE);
            cfg_ladder_Save(config);
            ASSERT_TRUE(config.Flush());
        }
        EXPECT_EQ(Crudini(path, "G_RUNG_INIT_NUM_COLS"), c.columns);
        // The second text asks for 4 rows, but the load has already made that 1, and 1 is what
        // gets saved.
        EXPECT_EQ(Crudini(path, "G_RUNG_INIT_NUM_ROWS"), "1");
    }
}
