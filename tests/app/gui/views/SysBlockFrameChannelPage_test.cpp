// The system block frame over a real device model and its real TCP channel
// pages: a page whose changes are not applied cannot be left, the third
// refusal in a row tells the user, and only a successful Apply starts the
// count again; the gateway and master command table pages in the same tree.
#include <gtest/gtest.h>

#include <string>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "config/InstallPoints.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/channels/gui/CmdTablePages.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

// Runs the block frame against two TCP channels, ETH1 and ETH2, which the model text below
// declares. SetUp writes and loads that text, creates the configuration document and then shows a
// main window, so a test can build a CSysBlockFrame over it. The tests switch nodes with menu
// commands and apply pages with synthetic button events, then check the selected node, the log
// lines, the messages collected in host and the number of ID_CONFIG_APPLIED commands. The refusal
// count g_PageVetoCount is global, so the fixture zeroes it before and after each test.
const char kChannelModel[] = "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
                      "[COMM]\nuartCount=0\ntcpCount=2\ndnsGroup=2\nlenDns=34\nrouterTbls=1\ncmdGroup=2\n"
                      "tcp0=5|ETH1|mbsTcp|-1|0|-1\ntcp1=6|ETH2|mbsTcp|-1|1|-1\n";

const wxString kRefusedLine =
    "Parameters have been modified, please click the \"Apply\" button to confirm the modified parameters! ";

class AppliedMainFrame : public wxAuiMDIParentFrame
{
public:
    AppliedMainFrame() : wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 650))
    {
        // Counts the commands that reach the main window. The tests yield before reading the
        // counter, so a queued command is counted too.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++applied; }, ID_CONFIG_APPLIED);
    }
    int applied = 0;
};

class SysBlockChannelPageTest : public ModelTest
{
protected:
    // First, so that nothing logged reaches the GUI's message boxes.
    pagetest::LevelLog log;

    void SetUp() override
    {
        ModelTest::SetUp();
        ChannelPages_Register();
        ConfigDoc_Release();
        WriteModel("S", "T", kChannelModel);
        cfgMachine_LoadAll();
        // A failure here ends SetUp before the main window exists, but gtest still calls TearDown,
        // which therefore checks main for null.
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        g_PageVetoCount = 0;
        main = new AppliedMainFrame;
        // The callback reads main when it is called and captures the fixture, so it must be
        // removed before either goes away.
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
        guitest::Yield(30);
    }
    void TearDown() override
    {
        if (main) {
            // Walks a copy of the child list, because deleting a child frame takes it out of the
            // parent's own list during the loop.
            for (wxWindow* w : wxWindowList(main->GetClientWindow()->GetChildren()))
                if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                    delete child;
            InstallWidgetsPageMainWindow(nullptr);
            main->Destroy();
            // Destroy on a top-level window is deferred; yielding lets it finish before the
            // document is released below.
            guitest::Yield(30);
        }
        g_PageVetoCount = 0;
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    int NodeOf(CSysBlockFrame* frame, const wxString& label)
    {
        // The first node with this label wins. A missing label gives -1, which the callers' checks
        // on the index turn into a test failure.
        for (int n = 0; n < frame->NodeCount(); ++n)
            if (frame->Book()->GetPageText(static_cast<size_t>(n)) == label)
                return n;
        return -1;
    }
    void Select(CSysBlockFrame* frame, int node)
    {
        // Node n answers to command 6402 + n, so node 1 is 6403. ProcessEvent runs the handler
        // before it returns; the yield then lets any follow-up events through.
        wxCommandEvent e(wxEVT_MENU, 6402 + node);
        frame->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }
    bool NodeCommandsEnabled(CSysBlockFrame* frame, int node)
    {
        wxUpdateUIEvent update(6402 + node);
        frame->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }
    static bool ClickApply(wxWindow* page)
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_APPLY);
        click.SetEventObject(page->FindWindow(wxID_APPLY));
        // True means that a handler took the click, not that the Apply succeeded; callers read the
        // outcome from IsModified.
        return page->ProcessWindowEvent(click);
    }

    AppliedMainFrame* main = nullptr;
};

} // namespace

TEST_F(SysBlockChannelPageTest, UnappliedChangesKeepThePageUntilApplied)
{
    auto* frame = new CSysBlockFrame(main, wxID_ANY, "SysBlock", wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    guitest::Yield(30);
    const int eth1 = NodeOf(frame, "ETH1");
    const int eth2 = NodeOf(frame, "ETH2");
    ASSERT_GE(eth1, 1);
    // The two channels must be neighbouring nodes, in the order of tcp0 and tcp1.
    ASSERT_EQ(eth2, eth1 + 1);
    Select(frame, eth1);
    auto* page = dynamic_cast<chntcp*>(frame->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_Title, "ETH1");
    const ChnPageControls* controls = page->FindControls(ChnProto::mbsTcp);
    ASSERT_NE(controls, nullptr);
    // Built and loaded: nothing to apply, the page may be left and come back.
    EXPECT_FALSE(page->IsModified());
    EXPECT_TRUE(NodeCommandsEnabled(frame, eth2));
    Select(frame, eth2);
    EXPECT_EQ(frame->Book()->GetSelection(), eth2);
    Select(frame, eth1);
    // Coming back must give the same page object; the controls pointer taken above is used for the
    // rest of the test.
    ASSERT_EQ(frame->GetCurrentPage(), page);

    // The user types a port the page refuses: the page is modified and cannot be left.
    controls->port->SetValue("70000");
    // 70000 lies above 65535, the highest TCP port, yet entering it is enough to mark the page;
    // the value is refused only at Apply.
    ASSERT_TRUE(page->IsModified());
    EXPECT_FALSE(NodeCommandsEnabled(frame, eth2));
    // Drops earlier lines so that the count below covers just the next two attempts.
    log.lines.clear();
    Select(frame, eth2);
    Select(frame, eth2);
    EXPECT_EQ(frame->Book()->GetSelection(), eth1);
    EXPECT_EQ(log.Count(wxLOG_Message, kRefusedLine), 2);
    EXPECT_TRUE(host.messages.empty());
    // The third refusal in a row is the first one to put up a message.
    Select(frame, eth2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Unable to switch page");
    EXPECT_TRUE(host.messages[0].text.StartsWith("Please click the apply button to confirm the modified parameter!"));

    // An Apply that fails starts nothing again: the next refusal tells the user too.
    ClickApply(page);
    // After the failed Apply the page stays modified and the refusal count stays at three, so the
    // next attempt is the fourth and brings a second message.
    EXPECT_TRUE(page->IsModified());
    guitest::Yield();
    EXPECT_EQ(main->applied, 0);
    Select(frame, eth2);
    EXPECT_EQ(frame->Book()->GetSelection(), eth1);
    EXPECT_EQ(host.messages.size(), 2u);

    // Applied: the count starts again, so the next refusal only logs.
    controls->port->SetValue("1502");
    ClickApply(page);
    EXPECT_FALSE(page->IsModified());
    // Nothing in the test clears the count here, so the zero comes from the successful Apply.
    EXPECT_EQ(g_PageVetoCount, 0);
    guitest::Yield();
    EXPECT_EQ(main->applied, 1);
    controls->port->SetValue("1503");
    ASSERT_TRUE(page->IsModified());
    log.lines.clear();
    // First refusal since the reset: one log line, and the messages stay at two.
    Select(frame, eth2);
    EXPECT_EQ(frame->Book()->GetSelection(), eth1);
    EXPECT_EQ(log.Count(wxLOG_Message, kRefusedLine), 1);
    EXPECT_EQ(host.messages.size(), 2u);
    controls->port->SetValue("1502");
    ClickApply(page);
    // With the page applied again the same command now goes through, without a third message.
    Select(frame, eth2);
    EXPECT_EQ(frame->Book()->GetSelection(), eth2);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(SysBlockChannelPageTest, TablePagesShowTheirTextAndAnEmptyList)
{
    auto* frame = new CSysBlockFrame(main, wxID_ANY, "SysBlock", wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    guitest::Yield(30);
    const int eth1 = NodeOf(frame, "ETH1");
    ASSERT_GE(eth1, 1);
    struct Case {
        const char* node;
        uint32_t blockId;
        const char* text;
    };
    const Case cases[] = {
        {"GateWayTable", 0x30500,
         "master comm unit gateway table cross reference, these table are dynamic creat when channel comm set "
         "gateway mode."},
        {"MasterCmdsTable", 0x30600,
         "Communication master station list, used for you to check the use of the master station communication "
         "command."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const int node = NodeOf(frame, c.node);
        ASSERT_GT(node, eth1);
        // The second pass sees the table page after a channel has been applied in between, so it
        // checks a return to the page as well as its first showing.
        for (int pass = 0; pass < 2; ++pass) {
            Select(frame, node);
            auto* page = dynamic_cast<CmdTablePage*>(frame->GetCurrentPage());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->m_BlockId, c.blockId);
            EXPECT_TRUE(page->IsShownOnScreen());
            int texts = 0;
            for (wxWindow* w : page->GetChildren())
                if (auto* t = dynamic_cast<wxStaticText*>(w)) {
                    wxString shown = t->GetLabel();
                    // The label may be broken over several lines for display; turning line breaks
                    // back into spaces allows comparison with the one-line text.
                    shown.Replace("\n", " ");
                    texts += shown == c.text && t->IsShownOnScreen();
                }
            // Exactly one visible label may carry the text; a duplicate fails as much as a missing
            // one.
            EXPECT_EQ(texts, 1);
            ASSERT_NE(page->List(), nullptr);
            EXPECT_TRUE(page->List()->IsShownOnScreen());
            EXPECT_EQ(page->List()->GetColumnCount(), 0);
            EXPECT_EQ(page->List()->GetItemCount(), 0);
            // Nothing to apply: the page can be left.
            EXPECT_TRUE(NodeCommandsEnabled(frame, eth1));
            // The image changes (ETH1 applied with another port); the table
            // page shows the same when it comes back.
            Select(frame, eth1);
            ASSERT_EQ(frame->Book()->GetSelection(), eth1);
            auto* channel = dynamic_cast<chntcp*>(frame->GetCurrentPage());
            ASSERT_NE(channel, nullptr);
            // The ports run 1502, 1503, 1502, 1503 over both cases, so from the second pass on
            // each Apply has a real change to store.
            channel->FindControls(ChnProto::mbsTcp)->port->SetValue(pass ? "1503" : "1502");
            ASSERT_TRUE(ClickApply(channel));
            // A page still modified here would refuse the next Select and leave the channel page
            // showing.
            ASSERT_FALSE(channel->IsModified());
        }
    }
    EXPECT_TRUE(host.messages.empty());
}
