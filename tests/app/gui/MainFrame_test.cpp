// The main frame: panes and their modes, size limit, title, the log target and
// the output pane, idle and power handlers, the events the link posts, and the
// close sequence against the controller simulator.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/shell/CommandIds.h"
#include "comm/InstallPoints.h"
#include "comm/link/CommandSet.h"
#include "ladder/doc/ProgramBlocks.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/StatusScan.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/LayoutCheck.h"

using namespace shelltest;

namespace {

// Each test makes its frame through env in its own body, so it can choose the mode first or set
// things up that must be there before the frame exists, such as a log target. The frame, document
// and link are reached through that environment and through global accessors, and CommandCounter
// objects or a RecordingHost note what the frame does. Most checks follow a yield, because
// resizing, posted commands and the deletion of a closed frame take effect only once the event
// loop runs. The tests that need a live connection use the fixture derived from this one.
class MainFrameTest : public ::testing::Test
{
protected:
    ShellEnv env;
};

TEST_F(MainFrameTest, PanesOfTheNormalMode)
{
    CMainFrame* f = env.MakeFrame();
    wxAuiManager& mgr = f->GetAuiManager();
    // The names are the lookup keys of the panes and must match the frame's spelling letter for
    // letter; GetPane answers an unknown name with a pane whose IsOk is false.
    for (const char* name : {"File", "Edit", "Bulid", "view"}) {
        const wxAuiPaneInfo& p = mgr.GetPane(name);
        // Fatal, because the checks below would otherwise read the defaults of an invalid pane and
        // bury the real cause.
        ASSERT_TRUE(p.IsOk()) << name;
        EXPECT_EQ(p.caption, name);
        EXPECT_TRUE(p.IsToolbar()) << name;
        EXPECT_EQ(p.dock_direction, wxAUI_DOCK_TOP) << name;
        EXPECT_EQ(p.dock_layer, 10) << name;
        EXPECT_FALSE(p.IsLeftDockable()) << name;
        EXPECT_FALSE(p.IsRightDockable()) << name;
        EXPECT_FALSE(p.HasCaption()) << name;
        EXPECT_FALSE(p.IsResizable()) << name;
        EXPECT_TRUE(p.HasGripper()) << name;
    }
    const wxAuiPaneInfo& out = mgr.GetPane("OUT");
    ASSERT_TRUE(out.IsOk());
    EXPECT_EQ(out.caption, wxString::FromUTF8("输出栏"));
    EXPECT_EQ(out.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(out.dock_layer, 1);
    EXPECT_EQ(out.dock_row, 0);
    EXPECT_EQ(out.dock_pos, 0);
    // Sizes are compared through FromDIP so that the test holds on a scaled display: at 150
    // percent, 100 becomes 150 pixels.
    EXPECT_EQ(out.best_size.y, f->FromDIP(100));
    EXPECT_EQ(out.min_size.y, f->FromDIP(100));
    EXPECT_TRUE(out.HasCloseButton());
    EXPECT_FALSE(out.HasCaption());
    EXPECT_FALSE(out.IsLeftDockable());
    EXPECT_FALSE(out.IsRightDockable());
    EXPECT_EQ(out.window, f->GetOutputPane());
    EXPECT_EQ(f->GetOutputPane()->GetId(), 10888);

    const wxAuiPaneInfo& brow = mgr.GetPane("BROW");
    ASSERT_TRUE(brow.IsOk());
    EXPECT_EQ(brow.caption, "TreeBrow");
    EXPECT_EQ(brow.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(brow.dock_layer, 2);
    EXPECT_EQ(brow.best_size.x, f->FromDIP(230));
    EXPECT_EQ(brow.min_size.x, f->FromDIP(50));
    EXPECT_FALSE(brow.IsTopDockable());
    EXPECT_FALSE(brow.IsBottomDockable());
    EXPECT_TRUE(brow.HasBorder());
    EXPECT_TRUE(brow.HasCloseButton());
    EXPECT_TRUE(brow.HasMaximizeButton());
    EXPECT_EQ(brow.window->GetName(), "WorkSpaceBar");

    EXPECT_NE(f->GetLadderEditToolBar(), nullptr);
    EXPECT_EQ(f->GetName(), "frame");
    EXPECT_EQ(f->GetMeasureTextCtrl()->GetName(), "text");
    EXPECT_FALSE(f->GetMeasureTextCtrl()->IsShown());
    EXPECT_GT(g_CharHeight, 0);

    // The view toolbar's two toggles start ticked.
    auto* view = dynamic_cast<wxToolBar*>(mgr.GetPane("view").window);
    // The cast also yields null when the pane holds some other kind of window, so this stops
    // before the tool states are read through it.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(g_ShowBlockTitle);
    EXPECT_TRUE(g_ShowCommentTable);
    EXPECT_TRUE(view->GetToolState(Cmd::BlockTitle));
    EXPECT_TRUE(view->GetToolState(Cmd::CommentTable));

    // The screenshot of the main window for review: a project in the ladder view.
    f->SetSize(f->FromDIP(wxSize(1200, 760)));
    f->SetWelcomeFrame(f->OpenWelcomeView());
    env.NewProject()->GetBlocks()->ShowBlock(nullptr);
    f->GetMainStatusBar()->SetDevice("");
    f->GetMainStatusBar()->SetPlcCore("KV-M20");
    f->SetStatusPosition(0, 0, 0);
    Host().OutputLine("KavelStudio output line");
    guitest::WaitLaidOut(f);
    EXPECT_NE(guitest::SaveScreenshot(CaptureOnScreen(f), "main_frame"), "");
}

TEST_F(MainFrameTest, FileBrowserModeHasNoToolbars)
{
    // The argument selects the mode without toolbars; the tree pane is then fixed in place without
    // buttons, while the output pane stays.
    CMainFrame* f = env.MakeFrame(true);
    wxAuiManager& mgr = f->GetAuiManager();
    for (const char* name : {"File", "Edit", "Bulid", "view"})
        EXPECT_FALSE(mgr.GetPane(name).IsOk()) << name;
    EXPECT_EQ(f->GetLadderEditToolBar(), nullptr);
    const wxAuiPaneInfo& brow = mgr.GetPane("BROW");
    ASSERT_TRUE(brow.IsOk());
    EXPECT_FALSE(brow.HasCloseButton());
    EXPECT_FALSE(brow.HasMaximizeButton());
    EXPECT_TRUE(mgr.GetPane("OUT").IsOk());
}

TEST_F(MainFrameTest, CannotBeMadeSmallerThanItsMinimum)
{
    CMainFrame* f = env.MakeFrame();
    // 800 by 600 on a display with room for it: the status bar's fields give
    // way, not the frame.
    const wxSize min = f->GetMinSize();
    // The minimum is held in real pixels, so the expected size is scaled: 1200 by 900 at 150
    // percent.
    EXPECT_EQ(min, f->FromDIP(wxSize(800, 600)));
    const wxSize made = f->GetSize();
    EXPECT_GE(made.x, min.x);
    EXPECT_GE(made.y, min.y);
    // Plain pixels, far below the minimum at any scale, so the request has to be refused in both
    // directions.
    f->SetSize(wxSize(300, 200));
    guitest::Yield(50);
    EXPECT_GE(f->GetSize().x, min.x);
    EXPECT_GE(f->GetSize().y, min.y);
}

TEST_F(MainFrameTest, Title)
{
    CMainFrame* f = env.MakeFrame();
    // An empty name must drop the separator as well, not leave "KavelStudio - " behind.
    f->SetTitle("");
    EXPECT_EQ(f->GetTitle(), "KavelStudio");
    f->SetTitle("a.devx");
    EXPECT_EQ(f->GetTitle(), "KavelStudio - a.devx");
}

// The previous log target: what reaches it at its own level.
class PreviousTarget : public wxLog
{
public:
    std::vector<wxString> texts;

protected:
    // The text arrives already formatted, with time stamp and prefix, which is why the test
    // searches in it instead of comparing it whole.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { texts.push_back(msg); }
};

TEST_F(MainFrameTest, LogMessagesReachTheOutputPaneOnTheGuiThread)
{
    // Declared outside the inner block so that it outlives the frame, whose own target hands trace
    // messages on to it.
    PreviousTarget previous;
    wxLog* before = wxLog::SetActiveTarget(&previous);
    // Without its mask registered, wxLogTrace drops the message and nothing would arrive anywhere.
    wxLog::AddTraceMask("kavel-shell-test");
    {
        CMainFrame* f = env.MakeFrame();
        COutputListBox* pane = f->GetOutputPane();
        pane->Clear();

        wxLogTrace("kavel-shell-test", "trace text");
        wxLog::FlushActive();
        // A trace message passes the pane by and goes to the previous target only; the error below
        // does reach the pane.
        EXPECT_EQ(pane->GetCount(), 0u);
        ASSERT_EQ(previous.texts.size(), 1u);
        EXPECT_NE(previous.texts[0].Find("trace text"), wxNOT_FOUND);

        wxLogError("disk on fire");
        wxLog::FlushActive();
        ASSERT_EQ(pane->GetCount(), 1u);
        // The library's formatter: the time stamp, then the error prefix.
        const wxString line = pane->GetString(0);
        // Only the end is compared, since the time stamp in front changes with each run.
        EXPECT_TRUE(line.EndsWith(": Error: disk on fire")) << line;
        EXPECT_TRUE(wxIsdigit(line[0])) << line;

        pane->Clear();
        // wxWidgets buffers messages logged off the main thread. The worker is joined before the
        // count is read, so a count of 0 shows the message being held back and not merely a thread
        // that has yet to run.
        std::thread worker([] { wxLogWarning("from the worker"); });
        worker.join();
        EXPECT_EQ(pane->GetCount(), 0u); // held until the GUI thread flushes
        guitest::Yield(50);
        ASSERT_EQ(pane->GetCount(), 1u);
        EXPECT_NE(pane->GetString(0).Find("Warning: from the worker"), wxNOT_FOUND);
        // Destroyed here and not with the fixture, so that the check below can see the earlier
        // target restored while it still exists.
        env.DestroyFrame();
    }
    // The frame's target is gone: the previous one is active again.
    EXPECT_EQ(wxLog::GetActiveTarget(), &previous);
    wxLog::RemoveTraceMask("kavel-shell-test");
    // wxLog keeps a bare pointer to its target, so the original one must be back before the local
    // target goes out of scope.
    wxLog::SetActiveTarget(before);
}

TEST_F(MainFrameTest, OutputOperationsWithoutThePane)
{
    CMainFrame* f = env.MakeFrame();
    f->OutBarAppend("one");
    ASSERT_NE(f->GetOutputPane(), nullptr);
    EXPECT_EQ(f->GetOutputPane()->GetCount(), 1u);
    // The pane is destroyed directly, without going through the frame, which must then forget both
    // its pointer and the docking entry.
    f->GetOutputPane()->Destroy();
    guitest::Yield(50);
    EXPECT_EQ(f->GetOutputPane(), nullptr);
    EXPECT_FALSE(f->GetAuiManager().GetPane("OUT").IsOk());
    // From here on nothing is asserted: the test passes if appending, clearing, logging and a new
    // layout all cope with the pane being gone. The unqualified OutBarClear is the free function,
    // not the frame's method.
    f->OutBarAppend("two");
    f->OutBarClear();
    OutBarClear();
    wxLogError("nowhere to go");
    wxLog::FlushActive();
    f->SetSize(f->FromDIP(wxSize(900, 650)));
    guitest::Yield(50);
}

TEST_F(MainFrameTest, LinkEventsArriveAsCommands)
{
    CMainFrame* f = env.MakeFrame();
    // The counters are attached before the worker starts, so no command can slip past them. Each
    // keeps the values that came with its own command, which shows lost, doubled and mixed-up
    // events alike.
    CommandCounter link(f, CMD_LINK_EVENT), status(f, CMD_PLC_STATUS), off(f, CMD_PLC_OFFLINE),
        pass(f, CMD_MONITOR_PASS);
    std::thread worker([] {
        MainWindowEvents().Post(CMD_LINK_EVENT, LINK_UP);
        MainWindowEvents().Post(CMD_PLC_STATUS, LINK_STATUS_OFFLINE);
        MainWindowEvents().Post(CMD_PLC_OFFLINE, 0);
        MainWindowEvents().Post(CMD_MONITOR_PASS, 0);
    });
    worker.join();
    EXPECT_TRUE(link.values.empty()); // queued, handled on the GUI thread
    guitest::Yield(50);
    EXPECT_EQ(link.values, std::vector<int>{LINK_UP});
    EXPECT_EQ(status.values, std::vector<int>{LINK_STATUS_OFFLINE});
    EXPECT_EQ(off.values, std::vector<int>{0});
    EXPECT_EQ(pass.values, std::vector<int>{0});
    env.DestroyFrame();
    // Without a frame they are dropped.
    MainWindowEvents().Post(CMD_LINK_EVENT, LINK_CLOSED);
    guitest::Yield(20);
}

// The link pointed at the simulator on 127.0.0.1.
class FrameOnSimulator : public MainFrameTest
{
protected:
    void SetUp() override
    {
        // The link and its settings are shared by the whole process. It is closed first, so that a
        // connection left over from an earlier test does not live on under the new settings.
        GetRS232().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        GetRS232().Settings() = LinkSettings();
        // A reference into the live settings: it is taken after the reset, and what is written
        // through it takes effect without being stored back.
        LinkSettings& s = GetRS232().Settings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = 3000;  // replies come well within it on a loaded machine
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
        // port really used is returned.
        const int port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        // A short step makes the waits for a few scan requests quick; TearDown puts 20 back.
        SetPlcMsgScanStepMs(2);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the link is closed while the
        // simulator is still there to serve it. The flags, settings and scan step are global and
        // would otherwise leak into later tests.
        GetRS232().Close();
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        GetRS232().Settings() = LinkSettings();
        SetPlcMsgScanStepMs(20);
    }
    // Polls the condition and lets the GUI handle its events for 10 ms between two looks, so
    // timers and idle handlers go on working. The default allows 6000 rounds; the condition is
    // tried once more after the last of them.
    template <class F>
    static bool WaitFor(F condition, int ms = 60000) // a hang guard only
    {
        for (int i = 0; i < ms / 10; ++i) {
            if (condition())
                return true;
            guitest::Yield(10);
        }
        return condition();
    }
    // The link open and on line, the scan reading the status.
    void GoOnLine()
    {
        ASSERT_TRUE(GetRS232().TryOpen());
        SetPlcOnLine(true);
        // Counted after going on line. With 5 requests so far the wait ends at the eighth: three
        // new ones show a scan that repeats, not a single request.
        const size_t before = sim.RequestCount();
        ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() > before + 2; }));
    }

    // As a member of the derived fixture it is destroyed before env, hence before a frame that is
    // still open.
    ctrlsim::Simulator sim;
};

TEST_F(FrameOnSimulator, IdleShowsTheLinkStatistics)
{
    CMainFrame* f = env.MakeFrame();
    GoOnLine();
    // The scan goes on counting: the bar shows the figures of the last idle time.
    wxString expected;
    // Both texts are read in the same round, because a figure fetched earlier would be out of date
    // as the counters grow. The variable lives outside the lambda so that a failure can print it.
    EXPECT_TRUE(WaitFor([&] {
        GetRS232().GetStatText(expected);
        return f->GetMainStatusBar()->GetStatusText(StatusField::Traffic) == expected;
    })) << expected;
    // Two empty texts would satisfy the wait above too; this makes sure that there were figures to
    // show.
    EXPECT_NE(expected.Find("T:"), wxNOT_FOUND);
}

TEST_F(FrameOnSimulator, CancelledSaveQuestionKeepsEverythingRunning)
{
    CMainFrame* f = env.MakeFrame();
    RecordingHost host;
    CLadderDoc* doc = env.NewProject();
    doc->SetModified(true);
    GoOnLine();
    SetPlcDebugRun(true);

    host.answers = {IHost::Cancel};
    EXPECT_FALSE(f->Close());
    // wxWidgets deletes a closed frame only later, from the event loop. Without this yield the
    // frame would still seem alive even if the close had gone through.
    guitest::Yield(50);
    ASSERT_TRUE(env.alive);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(f->GetDocument(), doc);
    EXPECT_TRUE(IsPlcDebugRun());
    EXPECT_EQ(sim.TcpClients(), 1);
    const size_t before = sim.RequestCount();
    EXPECT_TRUE(WaitFor([&] { return sim.RequestCount() > before + 2; })) << "the status scan stopped";
}

TEST_F(FrameOnSimulator, CloseStopsTheScanAndClosesLinkAndDocument)
{
    CMainFrame* f = env.MakeFrame();
    RecordingHost host;
    CLadderDoc* doc = env.NewProject();
    doc->SetModified(true);
    GoOnLine();
    SetPlcDebugRun(true);

    // Answering No gives up the changes, so the close goes ahead although the document is
    // modified.
    host.answers = {IHost::No};
    EXPECT_TRUE(f->Close());
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    // The debug flag and the link are already down when Close returns, but the simulator notices
    // the disconnection, and the frame is deleted, only some time later; those two are waited for.
    EXPECT_TRUE(WaitFor([&] { return sim.TcpClients() == 0; })) << "the simulator still sees the connection";
    EXPECT_TRUE(WaitFor([&] { return !env.alive; }));
    EXPECT_EQ(GetLadderDoc(), nullptr);
    // The scan is stopped: nothing more reaches the simulator.
    const size_t after = sim.RequestCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sim.RequestCount(), after);
}

TEST_F(MainFrameTest, DocumentThatRefusesToCloseVetoesTheClose)
{
    // Refuses without asking anything, so the veto can only come from the result of the document's
    // Close, not from an answer to a question.
    class RefusingDoc : public CLadderDoc
    {
    public:
        using CLadderDoc::CLadderDoc;
        bool Close() override { return false; }
    };
    CMainFrame* f = env.MakeFrame();
    auto* doc = new RefusingDoc(f);
    f->SetDocument(doc);
    EXPECT_FALSE(f->Close());
    guitest::Yield(50);
    EXPECT_TRUE(env.alive);
    EXPECT_EQ(f->GetDocument(), doc);
    // With the refusing document still set, the next close of the frame would be vetoed as well.
    f->SetDocument(nullptr);
}

TEST_F(MainFrameTest, CloseClosesTheWelcomePage)
{
    CMainFrame* f = env.MakeFrame();
    f->SetWelcomeFrame(f->OpenWelcomeView());
    guitest::Yield(50);
    // Makes sure that the page is really open, as the close below would otherwise prove nothing
    // about it.
    ASSERT_NE(f->FindChildView("wel"), nullptr);
    EXPECT_TRUE(f->Close());
    guitest::Yield(50);
    EXPECT_FALSE(env.alive);
}

TEST_F(FrameOnSimulator, PowerSuspendClosesAnOnlineLinkAndResumeReopensIt)
{
    CMainFrame* f = env.MakeFrame();
    // Off line and without a suspend both do nothing.
    f->OnPowerResume();
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    f->OnPowerSuspending();
    EXPECT_FALSE(f->ReconnectPending());

    GoOnLine();
    // Reads the status at once instead of waiting for the scan, so that the run status is known to
    // be valid before the suspend has to invalidate it.
    ASSERT_TRUE(comm_PlcStatusRead());
    EXPECT_TRUE(GetVirtualPlc().IsRunStatusValid());
    f->OnPowerSuspending();
    EXPECT_TRUE(f->ReconnectPending());
    EXPECT_FALSE(IsPlcOnLine());
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    EXPECT_FALSE(GetVirtualPlc().IsRunStatusValid());
    EXPECT_FALSE(GetVirtualPlc().IsDevInfoValid());
    EXPECT_FALSE(GetVirtualPlc().IsExtStatusValid());

    // Emptied first, so that the text found later can only have been written by the resume.
    f->GetMainStatusBar()->SetRunStateText("");
    f->OnPowerResume();
    EXPECT_FALSE(f->ReconnectPending());
    EXPECT_TRUE(GetRS232().IsLinkOpen());
    wxString runState;
    GetVirtualPlc().GetRunStateText(runState);
    EXPECT_FALSE(runState.empty());
    EXPECT_EQ(f->GetMainStatusBar()->GetStatusText(StatusField::RunState), runState);
    // A second resume finds no flag.
    GetRS232().Close();
    f->OnPowerResume();
    EXPECT_FALSE(GetRS232().IsLinkOpen());
}

} // namespace
