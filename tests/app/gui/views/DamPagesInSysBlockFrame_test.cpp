// The digital I/O module pages inside the real system block frame, made from
// the page registry for a loaded device model: a page that monitors when the
// frame closes ends its polling first, and a page with unapplied power-on
// states holds the frame until Apply.
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/SysBlockTreebook.h"
#include "app/gui/views/SysBlockFrame.h"
#include "config/gui/WidgetsPage.h"
#include "config/io/gui/DamDiPage.h"
#include "config/io/gui/DamDoPage.h"
#include "tests/common/RecordingHost.h"
#include "tests/app/gui/views/SysBlockFrameEnv.h"
#include "tests/config/io/gui/DamPageFixture.h"

namespace {

class DamPagesInSysBlockFrame : public damtest::DamPageTest, protected SysBlockFrameEnv
{
protected:
    void SetUp() override
    {
        DamPageTest::SetUp();
        ASSERT_TRUE(LoadBaseIo("DICards=1\nDICard0=IB0,FF,0F,F0\nDOCards=2\nDOCard0=QB0,FF,FF\nDOCard1=QB1\n"));
        OpenFrame();
    }
    void TearDown() override
    {
        CloseFrame();
        DamPageTest::TearDown();
    }
    RecordingHost host;
};

} // namespace

TEST_F(DamPagesInSysBlockFrame, MonitoringPageEndsItsPollingWhenTheFrameCloses)
{
    ASSERT_EQ(sysblock->NodeCount(), 3) << "the I/O category and its two pages";
    auto* inputs = dynamic_cast<DamDi*>(sysblock->GetCurrentPage());
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(sysblock->Book()->GetPageText(1), "digital input");
    inputs->StartMonitor();
    ASSERT_TRUE(inputs->Monitoring());
    ASSERT_TRUE(WaitAsks(3));
    delete sysblock;
    sysblock = nullptr;
    const size_t asked = link.Asks().size();
    guitest::Yield(300);
    EXPECT_EQ(link.Asks().size(), asked) << "no ask after the page went";
}

TEST_F(DamPagesInSysBlockFrame, UnappliedPowerOnStatesHoldTheFrame)
{
    Select(2);
    auto* outputs = dynamic_cast<DamDo*>(sysblock->GetCurrentPage());
    ASSERT_NE(outputs, nullptr);
    EXPECT_EQ(sysblock->Book()->GetPageText(2), "digital output");
    outputs->NextMode();
    outputs->ClickCell(0, 7, false);
    guitest::Yield(10);
    ASSERT_TRUE(outputs->Modified());
    EXPECT_FALSE(ToolEnabled(outputs, ID_MONITOR_START));

    Select(1);
    EXPECT_EQ(sysblock->GetCurrentPage(), outputs) << "the frame refuses the switch";
    EXPECT_EQ(g_PageVetoCount, 1);
    EXPECT_TRUE(Logged("Parameters have been modified, please click the \"Apply\" button to confirm the modified "
                       "parameters! "));

    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    outputs->GetEventHandler()->ProcessEvent(apply);
    EXPECT_FALSE(outputs->Modified());
    EXPECT_EQ(g_PageVetoCount, 0) << "Apply starts the count again";
    EXPECT_EQ(Image(0x348C, 4), std::string("\x01\x00\x00\x00", 4));
    Select(1);
    EXPECT_TRUE(dynamic_cast<DamDi*>(sysblock->GetCurrentPage()) != nullptr);
}
