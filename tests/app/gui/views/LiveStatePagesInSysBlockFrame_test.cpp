// The live state pages inside the real system block frame, made from the
// page registry for a device model that offers them: each category's state
// page gets its node, builds its controls when first shown, and never holds
// the frame.
#include <gtest/gtest.h>

#include <vector>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "config/livestate/gui/DlogFileStatePage.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/MailStatePage.h"
#include "config/livestate/gui/McuStatePage.h"
#include "config/livestate/gui/SoeStatePage.h"
#include "tests/app/gui/views/SysBlockFrameEnv.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

// Every category with a live state page offers it, and nothing else that has a page here.
const char kLiveStateModel[] = "[NAME]\nDevice=D\n[MACHINE]\nMCU_EN=1\nEMAIL_EN=1\nSOE_EN=1\nDLOGFS_EN=1\n"
                      "[MCU]\nstate=1\n[EMAIL]\nstate=1\n[SOE]\nstate=1\n[DLOGFS]\ncount=0\nstate=1\n";

class LiveStatePagesInSysBlockFrame : public ModelTest, protected SysBlockFrameEnv
{
protected:
    pagetest::LevelLog log;

    void SetUp() override
    {
        ModelTest::SetUp();
        LiveStatePages_Register();
        ConfigDoc_Release();
        WriteModel("S", "T", kLiveStateModel);
        cfgMachine_LoadAll();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        OpenFrame();
    }
    void TearDown() override
    {
        CloseFrame();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
};

} // namespace

TEST_F(LiveStatePagesInSysBlockFrame, EachCategoryShowsItsStatePage)
{
    CSysBlockFrame* frame = sysblock;
    std::vector<wxString> labels;
    for (int n = 0; n < frame->NodeCount(); ++n)
        labels.push_back(frame->Book()->GetPageText(static_cast<size_t>(n)));
    EXPECT_EQ(labels, (std::vector<wxString> {"System", "McuState", "eMail", "eMailState", "SOE", "SoeState",
                                              "Dataloger", "dlogAndFileState"}));
    ASSERT_EQ(frame->NodeCount(), 8);

    struct Case {
        int node;
        int32_t blockId;
        bool (*is)(_WidgetsPage*);
    };
    const Case cases[] = {
        {1, 0x10F00, [](_WidgetsPage* p) { return dynamic_cast<McuState*>(p) != nullptr; }},
        {3, 0x40F00, [](_WidgetsPage* p) { return dynamic_cast<eMailState*>(p) != nullptr; }},
        {5, 0x50F00, [](_WidgetsPage* p) { return dynamic_cast<SoeState*>(p) != nullptr; }},
        {7, 0x60F00, [](_WidgetsPage* p) { return dynamic_cast<dlogAndFileState*>(p) != nullptr; }},
    };
    // The frame opens on the controller's state page, built; the others wait for their first showing.
    ASSERT_EQ(frame->Book()->GetSelection(), 1);
    for (const Case& c : cases) {
        auto* page = dynamic_cast<_WidgetsPage*>(frame->Book()->GetPage(static_cast<size_t>(c.node)));
        ASSERT_NE(page, nullptr) << c.node;
        EXPECT_TRUE(c.is(page)) << c.node;
        EXPECT_EQ(page->m_BlockId, c.blockId) << c.node;
        EXPECT_EQ(page->GetChildren().empty(), c.node != 1) << c.node;
    }
    // Each shows its controls when selected, is never modified, and lets the frame move on.
    for (const Case& c : cases) {
        Select(c.node);
        ASSERT_EQ(frame->Book()->GetSelection(), c.node);
        _WidgetsPage* page = frame->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->GetChildren().empty()) << c.node;
        EXPECT_EQ(page->m_Flags & WidgetsPage_Modified, 0u) << c.node;
        EXPECT_EQ(page->FindWindow(wxID_APPLY), nullptr) << c.node;
    }
    guitest::Yield(1100); // a tick of the controller page, off line
    Select(1);
    EXPECT_EQ(frame->Book()->GetSelection(), 1);
    EXPECT_EQ(g_PageVetoCount, 0);
    EXPECT_EQ(frame->GetCurrentPage()->m_Flags & WidgetsPage_Modified, 0u);
}
