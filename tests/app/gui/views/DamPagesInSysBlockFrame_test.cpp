// The I/O module pages inside the real system block frame, made from the page
// registry for a loaded device model: a page that monitors when the frame
// closes ends its polling first, and a page with unapplied changes (power-on
// states, an input channel) holds the frame until Apply.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/views/SysBlockTreebook.h"
#include "app/gui/views/SysBlockFrame.h"
#include "config/gui/WidgetsPage.h"
#include "config/io/AiPageRules.h"
#include "config/io/gui/DamAiPage.h"
#include "config/io/gui/DamDiPage.h"
#include "config/io/gui/DamDoPage.h"
#include "tests/common/RecordingHost.h"
#include "tests/app/gui/views/SysBlockFrameEnv.h"
#include "tests/config/io/gui/DamPageFixture.h"

namespace {

// Drives the digital input, digital output and analog input pages through a real frame whose nodes
// come from a small I/O model. SetUp loads the model before it opens the frame, and TearDown
// closes the frame before the page fixture ends. One test counts the requests on the fixture's
// link to see polling stop with the frame. The other changes a page, is refused a switch, applies,
// and then reads the live parameter image.
class DamPagesInSysBlockFrame : public damtest::DamPageTest, protected SysBlockFrameEnv
{
protected:
    void SetUp() override
    {
        DamPageTest::SetUp();
        ASSERT_TRUE(LoadBaseIo("DICards=1\nDICard0=IB0,FF,0F,F0\nDOCards=2\nDOCard0=QB0,FF,FF\nDOCard1=QB1\n"
                               "AIChns=1\nstype0=+/- 2V\ntype0=Single_Voltage,stype0\nAICh0=type0&12\n"));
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
    ASSERT_EQ(sysblock->NodeCount(), 4) << "the I/O category and its three pages";
    auto* inputs = dynamic_cast<DamDi*>(sysblock->GetCurrentPage());
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(sysblock->Book()->GetPageText(1), "digital input");
    inputs->StartMonitor();
    ASSERT_TRUE(inputs->Monitoring());
    // Three requests must be seen first, so that the silence after closing means polling stopped
    // and not that it had yet to start.
    ASSERT_TRUE(WaitAsks(3));
    delete sysblock;
    // Cleared by hand because TearDown still calls CloseFrame, which would otherwise be left with
    // a deleted frame.
    sysblock = nullptr;
    // Counted after the delete, so a request sent while the frame closes is allowed; one in the
    // next 300 ms is not.
    const size_t asked = link.Asks().size();
    guitest::Yield(300);
    EXPECT_EQ(link.Asks().size(), asked) << "no ask after the page went";
}

TEST_F(DamPagesInSysBlockFrame, UnappliedChangesHoldTheFrame)
{
    struct Case {
        const char* name;
        int node;
        const char* title;
        std::function<void(wxWindow*)> change;
        std::function<bool()> applied; // the image after Apply
    };
    // The expected image string is given its length, 4, because a literal with zero bytes would
    // otherwise end after \x01.
    const Case cases[] = {
        {"a power-on state", 2, "digital output",
         [](wxWindow* page) {
             auto* outputs = dynamic_cast<DamDo*>(page);
             // A fatal assertion in a lambda leaves just the lambda; the loop then stops at its
             // own check that the page is modified.
             ASSERT_NE(outputs, nullptr);
             outputs->NextMode();
             outputs->ClickCell(0, 7, false);
         },
         [] { return Image(0x348C, 4) == std::string("\x01\x00\x00\x00", 4); }},
        {"an input channel disabled", 3, "analog input",
         [](wxWindow* page) {
             auto* inputs = dynamic_cast<DamAi*>(page);
             ASSERT_NE(inputs, nullptr);
             inputs->ClickCell(0, DamAiCol_Disable, false);
         },
         [] { return (DevParam_LiveImage()[13516] & 0x80) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the refusal message found below cannot be the previous
        // case's.
        log.lines.clear();
        Select(c.node);
        auto* page = dynamic_cast<DamPage*>(sysblock->GetCurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sysblock->Book()->GetPageText(static_cast<size_t>(c.node)), c.title);
        c.change(page);
        guitest::Yield(10);
        ASSERT_TRUE(page->Modified());
        EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_START));

        Select(1);
        EXPECT_EQ(sysblock->GetCurrentPage(), page) << "the frame refuses the switch";
        EXPECT_EQ(g_PageVetoCount, 1);
        EXPECT_TRUE(Logged("Parameters have been modified, please click the \"Apply\" button to confirm the modified "
                           "parameters! "));

        wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
        page->GetEventHandler()->ProcessEvent(apply);
        EXPECT_FALSE(page->Modified());
        EXPECT_EQ(g_PageVetoCount, 0) << "Apply starts the count again";
        EXPECT_TRUE(c.applied());
        // The same switch that was refused now succeeds, and leaves the frame on an unmodified
        // page for the next case.
        Select(1);
        EXPECT_TRUE(dynamic_cast<DamDi*>(sysblock->GetCurrentPage()) != nullptr);
    }
}
