// The link windows made directly (the serial parameters' detection and the
// SD upload folder), shown at the default font and at one and a half times
// that size: no control may be cut and GTK may report no critical or warning.
// The communication settings dialog and its panels are walked with the
// application's windows.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/RS232AutoTestDlg.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"

namespace {

const guitest::WalkedWindows& CommWindows()
{
    static const guitest::WalkedWindows windows = {
        {"SerialAutoDetectionDialog",
         [](wxFrame* o) -> wxWindow* {
             return new CRS232AutoTestDlg(o, 1, "Automatic detection of communication parameters");
         }},
        {"UploadFolderDialog", [](wxFrame* o) -> wxWindow* { return new dlg_fs_UploadDirectionSet(o); }},
    };
    return windows;
}

class CommWindowLayout : public ::testing::TestWithParam<guitest::LayoutCase>
{
protected:
    void TearDown() override { guitest::SetFontScale(1.0); }
};

TEST_P(CommWindowLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(CommWindows(), GetParam()), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Comm, CommWindowLayout, ::testing::ValuesIn(guitest::LayoutCases(CommWindows())),
                         guitest::LayoutCaseName);

} // namespace
