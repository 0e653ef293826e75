// The main frame in the desktop session, against the controller simulator and
// stand-ins of the login manager and the desktop portal on a private D-Bus
// daemon: suspend and resume while on line and off line, the system's
// shut-down, the log-out inhibitor that follows the project's modified state,
// and the program without any bus.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "app/InstallPoints.h"
#include "app/gui/SessionServices.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/shell/AppFolders.h"
#include "app/shell/CommandIds.h"
#include "comm/InstallPoints.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/StatusScan.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "support/platform/SessionBus.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/PrivateBus.h"
#include "tests/common/RecordingHost.h"

using testutil::BusEnvironment;
using testutil::PrivateBus;

namespace {

// The stand-ins' "take" and "release" events of one inhibitor kind, in order.
std::vector<std::string> TakenAndReleased(PrivateBus& bus, const std::string& service, const std::string& what)
{
    std::vector<std::string> out;
    for (const testutil::BusInhibitorEvent& e : bus.Events())
        if (e.inhibitor.service == service && e.inhibitor.what == what && e.event != "ask")
            out.push_back(e.event);
    return out;
}

bool Logged(const testutil::LogRecorder& log, const char* text)
{
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const wxString& l) { return l.Contains(text); });
}

// Asks the stand-ins, when the link tells the main window that it closed (at
// the end of a close the GUI thread made), whether the sleep delay is held
// still; the events go on to the frame.
class CloseWitness : public IMainWindowEvents
{
public:
    explicit CloseWitness(PrivateBus& bus) : bus_(bus), next_(InstallMainWindowEvents(this)) {}
    ~CloseWitness() override { InstallMainWindowEvents(next_); }
    void Post(int id, int value) override
    {
        if (id == CMD_LINK_EVENT && value == LINK_CLOSED && wxThread::IsMain() && delayHeldAtClose < 0)
            delayHeldAtClose = bus_.HeldCount("logind", "sleep");
        if (next_)
            next_->Post(id, value);
    }
    std::atomic<int> delayHeldAtClose{-1};

private:
    PrivateBus& bus_;
    IMainWindowEvents* next_;
};

class SessionFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
        SessionBus_Reset();
        MakeAppFolders();
        GetRS232().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        GetRS232().Settings() = LinkSettings();
        LinkSettings& s = GetRS232().Settings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = 3000;
        port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        SetPlcMsgScanStepMs(2);
    }
    void TearDown() override
    {
        SessionServices_Stop();
        env.DestroyFrame();
        GetRS232().Close();
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        GetRS232().Settings() = LinkSettings();
        SetPlcMsgScanStepMs(20);
        SessionBus_Reset();
    }

    // The frame with the session services, once both buses answered for them
    // (the shut-down delay and the keep-awake inhibitor are held).
    CMainFrame* StartFrame()
    {
        CMainFrame* f = env.MakeFrame();
        SessionServices_Start();
        EXPECT_TRUE(guitest::YieldUntil(
            [&] { return bus.HeldCount("logind", "shutdown") == 1 && bus.HeldCount("portal", "4") == 1; }));
        return f;
    }
    void GoOnLine(CMainFrame* f)
    {
        shelltest::PostCommand(f, Cmd::GoOnLine);
        ASSERT_TRUE(guitest::YieldUntil([&] { return IsPlcOnLine() && sim.TcpClients() == 1; }));
    }

    shelltest::ShellHome home;
    PrivateBus bus;
    BusEnvironment buses{bus.address(), bus.address()};
    ctrlsim::Simulator sim;
    int port = 0;
    shelltest::ShellEnv env;
};

TEST_F(SessionFrame, SuspendOnLineClosesTheLinkBeforeTheSleepDelayGoesAndResumeReopensIt)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    CMainFrame* f = StartFrame();
    RecordingHost host;
    GoOnLine(f);
    ASSERT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "sleep") == 1; }));
    const testutil::BusInhibitor delay = [&] {
        for (const testutil::BusInhibitor& b : bus.Held())
            if (b.what == "sleep")
                return b;
        return testutil::BusInhibitor{};
    }();
    EXPECT_EQ(delay.mode, "delay");
    EXPECT_EQ(delay.who, "KavelStudio");

    {
        CloseWitness witness(bus);
        bus.EmitPrepareForSleep(true);
        ASSERT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "sleep") == 0; }));
        EXPECT_EQ(witness.delayHeldAtClose.load(), 1) << "the link was not closed while the delay was held";
    }
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    EXPECT_FALSE(IsPlcOnLine());
    EXPECT_TRUE(f->ReconnectPending());
    EXPECT_TRUE(guitest::YieldUntil([&] { return sim.TcpClients() == 0; }));

    f->GetMainStatusBar()->SetRunStateText("");
    bus.EmitPrepareForSleep(false);
    ASSERT_TRUE(guitest::YieldUntil([&] { return GetRS232().IsLinkOpen() && sim.TcpClients() == 1; }));
    EXPECT_FALSE(f->ReconnectPending());
    // An off-line report the status scan made before the link came back may
    // still clear the state once; its next read shows it again.
    wxString runState;
    EXPECT_TRUE(guitest::YieldUntil([&] {
        GetVirtualPlc().GetRunStateText(runState);
        return !runState.empty() && f->GetMainStatusBar()->GetStatusText(StatusField::RunState) == runState;
    }));
    EXPECT_FALSE(runState.empty());
    EXPECT_EQ(f->GetMainStatusBar()->GetStatusText(StatusField::RunState), runState);
    // On line again: the delay is held again.
    ASSERT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "sleep") == 1; }));
    EXPECT_EQ(TakenAndReleased(bus, "logind", "sleep"), (std::vector<std::string>{"take", "release", "take"}));

    // Off line by the user's command: the delay goes.
    shelltest::PostCommand(f, Cmd::GoOffLine);
    EXPECT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "sleep") == 0; }));
}

TEST_F(SessionFrame, SuspendAndResumeOffLineDoNothingAndNoSleepDelayIsHeld)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    CMainFrame* f = StartFrame();
    testutil::LogRecorder log;
    bus.EmitPrepareForSleep(true);
    ASSERT_TRUE(guitest::YieldUntil([&] { return Logged(log, "going to sleep"); }));
    EXPECT_FALSE(f->ReconnectPending());
    bus.EmitPrepareForSleep(false);
    ASSERT_TRUE(guitest::YieldUntil([&] { return Logged(log, "woke up"); }));
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    EXPECT_EQ(sim.TcpClients(), 0);
    EXPECT_TRUE(TakenAndReleased(bus, "logind", "sleep").empty());
}

TEST_F(SessionFrame, TheSystemsShutDownWritesTheSettingsAndClosesTheLinkWithoutAQuestion)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    CMainFrame* f = StartFrame();
    RecordingHost host;
    CLadderDoc* doc = env.NewProject();
    doc->SetModified(true);
    GoOnLine(f);
    const std::string edit = home.editUnicode() + "/Edit_Unicode.dat";
    const std::string run = home.editUnicode() + "/Run.dat";
    ASSERT_FALSE(std::filesystem::exists(edit));
    ASSERT_FALSE(std::filesystem::exists(run));

    bus.EmitPrepareForShutdown(true);
    ASSERT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "shutdown") == 0; }));
    EXPECT_TRUE(std::filesystem::exists(edit));
    EXPECT_EQ(shelltest::IniValues(run)["commSel/m_wPort"], std::to_string(port));
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    EXPECT_TRUE(guitest::YieldUntil([&] { return sim.TcpClients() == 0; }));
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
    // The project stays as it was, not saved; the log-out still waits for the user.
    EXPECT_EQ(f->GetDocument(), doc);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(bus.HeldCount("portal", "1"), 1);

    // Called off: the delay is held again, for the next time.
    bus.EmitPrepareForShutdown(false);
    EXPECT_TRUE(guitest::YieldUntil([&] { return bus.HeldCount("logind", "shutdown") == 1; }));
    EXPECT_TRUE(env.alive);
}

TEST_F(SessionFrame, TheLogoutInhibitorIsHeldExactlyWhileTheProjectIsModified)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    CMainFrame* f = StartFrame();
    RecordingHost host;
    CLadderDoc* doc = env.NewProject();
    wxString name;
    doc->GetDisplayName(name);
    auto held = [&] { return bus.HeldCount("portal", "1"); };
    EXPECT_EQ(held(), 0);

    doc->SetModified(true);
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 1; }));
    std::string reason;
    for (const testutil::BusInhibitor& b : bus.Held())
        if (b.what == "1")
            reason = b.reason;
    EXPECT_NE(reason.find(std::string(name.utf8_str())), std::string::npos) << reason;
    EXPECT_NE(reason.find("not saved"), std::string::npos) << reason;

    doc->SetModified(false);
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 0; }));

    // Saved: the inhibitor goes.
    doc->SetModified(true);
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 1; }));
    ASSERT_TRUE(doc->SaveFile(wxString::FromUTF8(home.path() + "/Saved.devx")));
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 0; }));

    // Closed without saving: it goes too.
    doc->SetModified(true);
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 1; }));
    host.answers = {IHost::No};
    shelltest::PostCommand(f, Cmd::Close);
    ASSERT_TRUE(guitest::YieldUntil([&] { return held() == 0; }));
    EXPECT_EQ(TakenAndReleased(bus, "portal", "1"),
              (std::vector<std::string>{"take", "release", "take", "release", "take", "release"}));
    EXPECT_EQ(host.messages.size(), 1u) << "the close asked once, as without the services";
}

TEST_F(SessionFrame, WithoutAnyBusTheProgramWorksAsBeforeAndEachServiceSaysWhyOnce)
{
    BusEnvironment none("", "");
    SessionBus_Reset();
    CMainFrame* f = env.MakeFrame();
    RecordingHost host;
    {
        // Recorded while the frame's own log target is below it.
        testutil::LogRecorder log;
        SessionServices_Start();
        CLadderDoc* doc = env.NewProject();
        doc->SetModified(true);
        GoOnLine(f);
        ASSERT_TRUE(guitest::YieldUntil([&] {
            return Logged(log, "Suspend and resume") && Logged(log, "shut-down is not followed") &&
                   Logged(log, "Log-out") && Logged(log, "not kept awake");
        }));
        for (const char* line : {"Suspend and resume", "shut-down is not followed", "Log-out", "not kept awake"})
            EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                    [&](const wxString& l) { return l.Contains(line); }),
                      1)
                << line;
        EXPECT_TRUE(log.Complaints().empty());
    }

    // The status scan reads on, the commands work, and the close asks as always.
    const size_t before = sim.RequestCount();
    EXPECT_TRUE(guitest::YieldUntil([&] { return sim.RequestCount() > before + 2; }));
    shelltest::PostCommand(f, Cmd::GoOffLine);
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    host.answers = {IHost::No};
    EXPECT_TRUE(f->Close());
    EXPECT_TRUE(guitest::YieldUntil([&] { return !env.alive; }));
    EXPECT_EQ(host.messages.size(), 1u);
}

} // namespace
