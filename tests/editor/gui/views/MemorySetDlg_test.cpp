// The memory view settings dialog driven on the real window: areas with fixed
// formats, the length rules of the number formats, the range and its checks.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "editor/gui/views/MemorySetDlg.h"
#include "editor/views/MemorySetRules.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/TestModels.h"

namespace {

using testutil::kM20Model;

void ChooseArea(dlg_MemorySet& dlg, const wxString& name)
{
    const int index = dlg.AreaChoice()->FindString(name);
    ASSERT_NE(index, wxNOT_FOUND) << name;
    dlg.AreaChoice()->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, dlg.AreaChoice()->GetId());
    e.SetInt(index);
    dlg.AreaChoice()->GetEventHandler()->ProcessEvent(e);
}

void ChooseDisplay(dlg_MemorySet& dlg, int display)
{
    dlg.DisplayRadio()->SetSelection(display);
    wxCommandEvent e(wxEVT_RADIOBOX, dlg.DisplayRadio()->GetId());
    e.SetInt(display);
    dlg.DisplayRadio()->GetEventHandler()->ProcessEvent(e);
}

// Presses OK inside the dialog's modal loop; the dialog's answer, or -1 when it stayed open.
int PressOk(dlg_MemorySet& dlg)
{
    int answer = -1;
    wxTheApp->CallAfter([&dlg] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg.GetEventHandler()->ProcessEvent(ok);
        if (dlg.IsModal())
            dlg.EndModal(wxID_CANCEL);
    });
    answer = dlg.ShowModal();
    return answer;
}

class MemorySetDialog : public ::testing::Test
{
protected:
    moduletest::ModuleTable models;
    RecordingHost host;
};

TEST_F(MemorySetDialog, FixedFormatsOfTimerCounterAndAnalogueAreas)
{
    dlg_MemorySet dlg(nullptr, kM20Model);
    // A new table: IB over the whole area, the default format with "bool(1bit)" disabled.
    EXPECT_EQ(dlg.AreaChoice()->GetStringSelection(), "IB");
    EXPECT_EQ(dlg.AreaChoice()->GetCount(), 13u);
    EXPECT_EQ(dlg.EndSpin()->GetValue(), PlcModule_AreaSize(kM20Model, OperandType::IB) - 1);
    EXPECT_EQ(dlg.DisplayRadio()->GetSelection(), 1);
    EXPECT_EQ(dlg.LengthRadio()->GetSelection(), 1);
    EXPECT_FALSE(dlg.LengthRadio()->IsItemEnabled(0));
    EXPECT_FALSE(dlg.HideAddress()->GetValue());
    struct Case {
        const char* area;
        int display, length;
    };
    for (const Case& c : {Case{"T", 3, 0}, Case{"C", 3, 0}, Case{"Tcur", 0, 2}, Case{"Ccur", 0, 2}, Case{"AIW", 0, 2},
                          Case{"AQW", 0, 2}}) {
        ChooseArea(dlg, c.area);
        EXPECT_FALSE(dlg.DisplayRadio()->IsEnabled()) << c.area;
        EXPECT_FALSE(dlg.LengthRadio()->IsEnabled()) << c.area;
        EXPECT_EQ(dlg.DisplayRadio()->GetSelection(), c.display) << c.area;
        EXPECT_EQ(dlg.LengthRadio()->GetSelection(), c.length) << c.area;
        // The whole area is selected.
        const int size = PlcModule_AreaSize(kM20Model, dlg.m_nArea);
        EXPECT_EQ(dlg.StartSpin()->GetValue(), 0) << c.area;
        EXPECT_EQ(dlg.EndSpin()->GetValue(), std::max(size - 1, 0)) << c.area;
        EXPECT_EQ(dlg.RangeText()->GetValue(), wxString::Format("%s(Range):%d-%d", c.area, 0, std::max(size - 1, 0)));
    }
    // Back to a byte area: the formats open again.
    ChooseArea(dlg, "VB");
    EXPECT_TRUE(dlg.DisplayRadio()->IsEnabled());
    EXPECT_EQ(dlg.m_nArea, OperandType::VB);
}

TEST_F(MemorySetDialog, FormatsDecideTheLengths)
{
    dlg_MemorySet dlg(nullptr, kM20Model);
    ChooseArea(dlg, "MB");
    ChooseDisplay(dlg, 4); // Float
    EXPECT_EQ(dlg.LengthRadio()->GetSelection(), 3);
    for (unsigned l = 0; l < 3; ++l)
        EXPECT_FALSE(dlg.LengthRadio()->IsItemEnabled(l)) << l;
    EXPECT_TRUE(dlg.LengthRadio()->IsItemEnabled(3));
    EXPECT_EQ(dlg.m_nDataLen, 3);
    ChooseDisplay(dlg, 3); // Binary with 32bit selected
    EXPECT_EQ(dlg.LengthRadio()->GetSelection(), 2);
    EXPECT_FALSE(dlg.LengthRadio()->IsItemEnabled(3));
    EXPECT_EQ(dlg.m_nDisplay, 3);
}

TEST_F(MemorySetDialog, RangeChecksAndAnExistingTable)
{
    const MemAreaRange range{OperandType::VB, 10, 20};
    dlg_MemorySet dlg(nullptr, kM20Model, &range);
    // The table's range with the area's default format.
    EXPECT_EQ(dlg.AreaChoice()->GetStringSelection(), "VB");
    EXPECT_EQ(dlg.StartSpin()->GetValue(), 10);
    EXPECT_EQ(dlg.EndSpin()->GetValue(), 29);
    EXPECT_EQ(dlg.DisplayRadio()->GetSelection(), 1);
    EXPECT_EQ(dlg.LengthRadio()->GetSelection(), 1);

    dlg.EndSpin()->SetValue(10);
    ASSERT_EQ(PressOk(dlg), wxID_OK);
    EXPECT_EQ(dlg.m_nStart, 10);
    EXPECT_EQ(dlg.m_nCount, 1);
    EXPECT_TRUE(host.messages.empty());

    dlg.EndSpin()->SetValue(9);
    EXPECT_EQ(PressOk(dlg), wxID_CANCEL);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, wxString::FromUTF8("开始地址大于结束地址，重新输入"));

    dlg.HideAddress()->SetValue(true);
    dlg.EndSpin()->SetValue(12);
    ASSERT_EQ(PressOk(dlg), wxID_OK);
    EXPECT_TRUE(dlg.m_bHideAddr);
    EXPECT_EQ(dlg.m_nCount, 3);

    // An area code the list does not show selects "IB".
    const MemAreaRange odd{77, 0, 1};
    dlg_MemorySet other(nullptr, kM20Model, &odd);
    EXPECT_EQ(other.AreaChoice()->GetSelection(), 0);
    EXPECT_EQ(MemoryAreaName(77), "UnknowMemory");
}

} // namespace

namespace {

// A model with only a VB area: IB has no units, its spin ranges stay sane and OK is refused.
TEST(MemorySetDialogSmallModel, AnAreaWithoutUnitsIsRefused)
{
    testutil::TempDir dir;
    ASSERT_TRUE(moduletest::WritePackage(dir.file("3.datz"), moduletest::ModelMembers("Small", 3)));
    moduletest::ModuleTable models(dir.path());
    ASSERT_EQ(PlcModule_AreaSize(3, OperandType::IB), 0);
    RecordingHost host;
    dlg_MemorySet dlg(nullptr, 3);
    EXPECT_LE(dlg.StartSpin()->GetMin(), dlg.StartSpin()->GetMax());
    EXPECT_LE(dlg.EndSpin()->GetMin(), dlg.EndSpin()->GetMax());
    EXPECT_EQ(PressOk(dlg), wxID_CANCEL);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains("IB"));
    // VB has its 100 units.
    ChooseArea(dlg, "VB");
    EXPECT_EQ(dlg.EndSpin()->GetValue(), PlcModule_AreaSize(3, OperandType::VB) - 1);
    EXPECT_EQ(PressOk(dlg), wxID_OK);
    EXPECT_EQ(dlg.m_nCount, PlcModule_AreaSize(3, OperandType::VB));
}

} // namespace
