// The open form of the file dialogs' wildcards, and real GTK choosers listing the
// files of a folder through it, in either case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <wx/filedlg.h>

#include "support/gui/OpenFileDialogs.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/FileChooserList.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

TEST(OpenDialogWildcard, PatternsMatchEitherCaseAndLabelsStay)
{
    const struct {
        const char* wildcard;
        const char* open;
    } cases[] = {
        {"", ""},
        {"*.devx", "*.devx|*.[dD][eE][vV][xX]"},
        {"*.*", "*|*"},
        {"*", "*|*"},
        {"*.txt;*.csv", "*.txt;*.csv|*.[tT][xX][tT];*.[cC][sS][vV]"},
        {"hash files (*.hash)|*.hash", "hash files (*.hash)|*.[hH][aA][sS][hH]"},
        {"KavelStudio (*.devx)|*.devx|old (*.dev6;*.dev)|*.dev6; *.dev|All files (*.*)|*.*",
         "KavelStudio (*.devx)|*.[dD][eE][vV][xX]|old (*.dev6;*.dev)|*.[dD][eE][vV]6;*.[dD][eE][vV]|"
         "All files (*.*)|*"},
        {"romx files (*.romx)|*.romx", "romx files (*.romx)|*.[rR][oO][mM][xX]"},
        {"data|20[0-9]*", "data|20[0-9]*"},
        {"log|*.[lL]og", "log|*.[lL][oO][gG]"},
        {"a|*.a|b", "a|*.a|b"},  // not pairs: left to the library
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenDialogWildcard(c.wildcard), wxString(c.open)) << c.wildcard;
}

// A folder as copied from another system: upper- and lower-case names, SD log
// files without a dot.
class OpenDialogsList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chooser keeps its settings in memory, not in the desktop's store.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        for (const char* name : {"pump.devx", "PUMP.DEVX", "Tank.DevX", "notes.txt", "230115"})
            ASSERT_TRUE(testutil::WriteFile(dir.file(name), "x"));
    }

    testutil::TempDir dir;
};

TEST_F(OpenDialogsList, FileSelectorListsUpperAndLowerCaseNames)
{
    guitest::FileChooserReader chooser({"PUMP.DEVX", "Tank.DevX", "pump.devx"});
    EXPECT_EQ(OpenFileSelector("Open", wxString::FromUTF8(dir.path()), wxString(), "devx",
                               "KavelStudio project (*.devx)|*.devx", wxFD_OPEN | wxFD_FILE_MUST_EXIST, nullptr),
              "");
    EXPECT_EQ(chooser.opened, 1);
    EXPECT_EQ(chooser.shown, chooser.expected);
}

TEST_F(OpenDialogsList, FileDialogOfAllFilesListsNamesWithoutADot)
{
    guitest::FileChooserReader chooser({"230115", "PUMP.DEVX", "Tank.DevX", "notes.txt", "pump.devx"});
    wxFileDialog dialog(nullptr, "Open", wxString::FromUTF8(dir.path()), wxString(), OpenDialogWildcard("*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(chooser.shown, chooser.expected);
}

// What the plain patterns hide, so that the lists above show the open form's work.
TEST_F(OpenDialogsList, PlainPatternsHideOtherCasesAndNamesWithoutADot)
{
    guitest::FileChooserReader chooser({"pump.devx"});
    wxFileDialog dialog(nullptr, "Open", wxString::FromUTF8(dir.path()), wxString(), "*.devx", wxFD_OPEN);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(chooser.shown, chooser.expected);
    chooser.expected = {"PUMP.DEVX", "Tank.DevX", "notes.txt", "pump.devx"};
    wxFileDialog all(nullptr, "Open", wxString::FromUTF8(dir.path()), wxString(), "*.*", wxFD_OPEN);
    EXPECT_EQ(all.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(chooser.shown, chooser.expected);
}

} // namespace
