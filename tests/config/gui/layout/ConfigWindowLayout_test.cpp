// The configuration windows made directly, which this program reaches
// without the application (the calibration windows, the hash and JSON test
// benches), shown at the default font and at one and a half times that
// size: no control may be cut and GTK may report no critical or warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "config/InstallPoints.h"
#include "config/controller/gui/AoCalibrationDialog.h"
#include "config/gui/benches/DlgTagTestData.h"
#include "config/gui/benches/DlgTxtView.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/io/gui/AiAdjDialog.h"
#include "config/shell/ConfigShell.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "config/tagjson/TagJson.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"

namespace {

// The hash test dialog's table over an empty tag list, made by the fixture.
std::unique_ptr<CTagList> g_walkTags;
std::unique_ptr<CTagGridTable> g_walkTagTable;

const guitest::WalkedWindows& ConfigWindows()
{
    static const guitest::WalkedWindows windows = {
        {"dlg_ai_adj",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_ai_adj(o);
             d->Timer().Stop();
             return d;
         }},
        {"dlg_ao_adj",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_ao_adj(o, AoCalId::Dialog, "dlg_ao_adj");
             d->Timer()->Stop();
             return d;
         }},
        {"HashTestDialog",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlghashtest(o, 10000, "dlghashtest");
             d->SetTagTable(g_walkTagTable.get());
             return d;
         }},
        {"TagTestDataDialog", [](wxFrame* o) -> wxWindow* { return new dlg_tag_test_data(o, 10000, "Test data"); }},
        {"TextViewDialog",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlgtxtview(o, 10000, "dlgtxtview");
             return d;
         }},
    };
    return windows;
}

class ConfigWindowLayout : public ::testing::TestWithParam<guitest::LayoutCase>
{
protected:
    void SetUp() override
    {
        // The calibration window reads nothing: every read is refused.
        InstallAiAdjRegisterReader([](const MbmRequestDesc&, uint16_t*) { return false; });
        TagName_Reset();
        TagName_RegexInit();
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
        g_walkTags = std::make_unique<CTagList>();
        g_walkTagTable = std::make_unique<CTagGridTable>(g_walkTags.get());
    }
    void TearDown() override
    {
        guitest::SetFontScale(1.0);
        g_walkTagTable.reset();
        g_walkTags.reset();
        InstallAiAdjRegisterReader({});
        TagName_Reset();
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
    }
};

TEST_P(ConfigWindowLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(ConfigWindows(), GetParam()), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Config, ConfigWindowLayout, ::testing::ValuesIn(guitest::LayoutCases(ConfigWindows())),
                         guitest::LayoutCaseName);

} // namespace
