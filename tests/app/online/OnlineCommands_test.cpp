// The online commands against the controller simulator: run, stop and the
// power-on reset with its questions, the link commands, monitoring on and off
// with its compile and checks, and the online password prompt.
#include "comm/modbus/ParamPassword.h"
#include "app/online/OnlineCommands.h"

#include "app/InstallPoints.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "app/shell/CommandIds.h"
#include "comm/link/CommandSet.h"
#include "editor/monitor/LadderDebugThread.h"
#include "tests/app/online/OnlineTestEnv.h"

using namespace onlinetest;

namespace {

// The compiles counted; the monitor thread's start refused on request.
class ObservedOnline : public COnlineCommands
{
public:
    using COnlineCommands::COnlineCommands;
    int compiles = 0;
    int starts = 0;
    bool startFails = false;

protected:
    int CompileProject() override
    {
        ++compiles;
        return COnlineCommands::CompileProject();
    }
    bool StartMonitor(CLadderDoc& doc) override
    {
        ++starts;
        if (startFails)
            return LadderDebug_Start(doc, []() -> CLadderDebugThread* { return nullptr; });
        return COnlineCommands::StartMonitor(doc);
    }
};

class Online : public OnlineOnSimulator
{
protected:
    void TearDown() override
    {
        SetPlcDebugRun(false);
        StopLadderDebugThread(true);
        InstallOnlinePasswordScramble(nullptr);
        OnlineOnSimulator::TearDown();
    }
    ObservedOnline online {frame};
};

// A scramble of the test: every byte plus one.
void PlusOne(uint8_t bytes[9])
{
    for (int i = 0; i < 8 && bytes[i]; ++i)
        ++bytes[i];
}

} // namespace

TEST_F(Online, RunStopAndTheirQuestions)
{
    struct Case {
        const char* name;
        void (COnlineCommands::*command)();
        int answer;
        const char* caption;
        std::vector<std::string> wire;
    };
    const Case cases[] = {
        {"run", &COnlineCommands::OnPlcRun, IHost::Ok, "Run(运行)", {"mode 1"}},
        {"run cancelled", &COnlineCommands::OnPlcRun, IHost::Cancel, "Run(运行)", {}},
        {"stop", &COnlineCommands::OnPlcStop, IHost::Ok, "Stop(停止)", {"mode 0"}},
        {"stop cancelled", &COnlineCommands::OnPlcStop, IHost::Cancel, "Stop(停止)", {}},
    };
    ASSERT_TRUE(GetRS232().TryOpen());
    for (const Case& c : cases) {
        sim.ClearRequests();
        env.out.messages.clear();
        env.out.answers = {c.answer};
        (online.*c.command)();
        ASSERT_FALSE(env.out.messages.empty()) << c.name;
        EXPECT_EQ(env.out.messages[0].caption, wxString::FromUTF8(c.caption)) << c.name;
        EXPECT_EQ(env.out.messages[0].style & IHost::IconQuestion, IHost::IconQuestion) << c.name;
        std::vector<std::string> modes;
        for (const std::string& w : Wire())
            if (w.rfind("mode", 0) == 0)
                modes.push_back(w);
        EXPECT_EQ(modes, c.wire) << c.name;
    }
}

TEST_F(Online, PowerOnResetOnlyAfterAStop)
{
    ASSERT_TRUE(GetRS232().TryOpen());
    // The stop fails: no reset, still on line.
    sim.DropReplies(20);
    GetRS232().Settings().TimerOutRec = 50;
    online.OnPowerOnReset();
    sim.DropReplies(0);
    EXPECT_EQ(sim.device().State().resets, 0);
    EXPECT_FALSE(frame.Called("post 6078"));
    // Confirmed: the reset, then off line through the frame's own command.
    GetRS232().Settings().TimerOutRec = kReplyTimeoutMs;
    GetRS232().Close();
    ASSERT_TRUE(GetRS232().TryOpen());
    online.OnPowerOnReset();
    EXPECT_EQ(sim.device().State().resets, 1);
    EXPECT_TRUE(frame.Called("post 6078"));
    online.OnPlcCommenuctionSet(Cmd::GoOffLine);
    EXPECT_EQ(frame.runState, wxString::FromUTF8("脱机状态"));
    EXPECT_FALSE(IsPlcOnLine());
}

TEST_F(Online, LinkCommands)
{
    // Connect: the run state in the status bar.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.runState = 1; });
    online.OnPlcCommenuctionSet(Cmd::GoOnLine);
    EXPECT_TRUE(IsPlcOnLine());
    EXPECT_TRUE(frame.runState.Contains(wxString::FromUTF8("运行中"))) << Str(frame.runState);
    // Settings while on line: refused, no dialog.
    online.OnPlcCommenuctionSet(Cmd::CommSettings);
    EXPECT_TRUE(Logged("通讯端口已打开，不允许在打开状态下修改通讯参数。"));
    EXPECT_FALSE(frame.Called("comm settings"));
    // Disconnect: everything invalid, closed, off line.
    online.OnPlcCommenuctionSet(Cmd::GoOffLine);
    EXPECT_TRUE(Logged("通讯已经断开"));
    EXPECT_FALSE(IsPlcOnLine());
    EXPECT_FALSE(GetVirtualPlc().IsDevInfoValid());
    EXPECT_FALSE(GetVirtualPlc().IsRunStatusValid());
    EXPECT_FALSE(GetVirtualPlc().IsExtStatusValid());
    EXPECT_EQ(frame.runState, wxString::FromUTF8("脱机状态"));
    // Now the dialog opens, and the status bar shows the link for the closed state.
    online.OnPlcCommenuctionSet(Cmd::CommSettings);
    EXPECT_TRUE(frame.Called("comm settings"));
    wxString closed;
    GetRS232().GetLinkDescription(closed, false);
    EXPECT_EQ(frame.linkText, closed);
}

TEST_F(Online, MonitoringCompilesFirstAndChecksTheController)
{
    // Modified since its last compile: the pane is cleared and the project compiled.
    online.OnPlcDebug();
    EXPECT_TRUE(frame.Called("clear output"));
    EXPECT_EQ(online.compiles, 1);
    EXPECT_TRUE(IsPlcDebugRun());
    EXPECT_TRUE(env.doc->IsMonitoring());
    EXPECT_TRUE(frame.presentation);
    EXPECT_TRUE(Logged("Starting Debug.........."));
    // Off: nothing goes to the controller.
    sim.ClearRequests();
    online.OnPlcDebug();
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(env.doc->IsMonitoring());
    EXPECT_FALSE(frame.presentation);
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_TRUE(Logged("Stopping Debug.........."));
    // Compiled and unchanged: not compiled again.
    frame.calls.clear();
    online.OnPlcDebug();
    EXPECT_EQ(online.compiles, 1);
    EXPECT_FALSE(frame.Called("clear output"));
    online.OnPlcDebug();

    // A controller of another model: the model message, monitoring stays off.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.model = 7; });
    GetRS232().Close();
    env.out.lines.clear();
    online.OnPlcDebug();
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(env.doc->IsMonitoring());
    EXPECT_FALSE(frame.presentation);
    EXPECT_FALSE(env.out.lines.empty()) << "the model check reported";

    // A compile error: nothing changes.
    env.Fill(env.Main(), {{"||:I0.0"}, {"||:M0.1 OUT:Q0.1"}});
    env.doc->SetModified(true);
    env.out.lines.clear();
    online.OnPlcDebug();
    EXPECT_TRUE(Logged("梯形图有错误错误，无法进入调试状态"));
    EXPECT_FALSE(IsPlcDebugRun());
}

TEST_F(Online, MonitorThreadThatCannotStartLeavesMonitoringOff)
{
    online.startFails = true;
    online.OnPlcDebug();
    EXPECT_TRUE(Logged("Can't create CLadderDebugThread!"));
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(env.doc->IsMonitoring());
    EXPECT_FALSE(frame.presentation);
}

TEST_F(Online, LockedControllerAsksForThePassword)
{
    sim.device().Update([](ctrlsim::ControllerState& c) { c.lock = 0x00; });
    frame.password = "KV000001";
    env.out.answers = {IHost::Ok};
    online.OnPlcDebug();
    EXPECT_TRUE(frame.Called("password entry"));
    EXPECT_TRUE(IsPlcDebugRun());
    online.OnPlcDebug();
    // Cancel in the lock question: refused.
    GetRS232().Close();
    sim.device().Update([](ctrlsim::ControllerState& c) { c.lock = 0x00; });
    env.out.answers = {IHost::Cancel};
    online.OnPlcDebug();
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(env.doc->IsMonitoring());
}

TEST_F(Online, PasswordPrompt)
{
    struct Case {
        const char* name;
        const char* typed;
        OnlinePasswordScrambleFn scramble;
        const char* held;  // the controller's password
        bool asStored;     // held as the user password page stores it
        bool result;
        int blocks;        // password blocks the controller received
        bool linkOpened;
    };
    const Case cases[] = {
        {"seven characters", "KV00001", &PlusOne, "KV000001", false, false, 0, false},
        {"cancelled or empty", "", &PlusOne, "KV000001", false, false, 0, false},
        {"accepted at once", "KV000001", &PlusOne, "KV000001", false, true, 1, true},
        {"refused, scrambled form accepted", "KV000001", &PlusOne, "LW111112", false, true, 2, true},
        {"refused twice", "KV000009", &PlusOne, "KV000001", false, false, 2, true},
        {"refused without a scramble", "KV000009", nullptr, "KV000001", false, false, 1, true},
        {"held as stored, the program's scramble", "KV000001", &ParamPassword_ScrambleArea, "KV000001", true, true, 2,
         true},
        {"held as stored, without a scramble", "KV000001", nullptr, "KV000001", true, false, 1, true},
    };
    for (const Case& c : cases) {
        GetRS232().Close();
        SetPlcOnLine(false);
        sim.ClearRequests();
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            s.password = c.held;
            s.passwordAsStored = c.asStored;
            s.passwordAttempts = 0;
            s.lock = 0x00;
        });
        InstallOnlinePasswordScramble(c.scramble);
        frame.password = wxString::FromUTF8(c.typed);
        env.out.lines.clear();
        EXPECT_EQ(PromptOnlinePassword(frame), c.result) << c.name;
        EXPECT_EQ(sim.device().State().passwordAttempts, c.blocks) << c.name;
        EXPECT_EQ(sim.RequestCount() > 0, c.linkOpened) << c.name;
        // The password is nowhere: not in a line, not in the buffer.
        for (const wxString& l : env.out.lines)
            EXPECT_FALSE(l.Contains(wxString::FromUTF8(c.typed)) && *c.typed) << c.name << ": " << Str(l);
        for (int i = 0; i < kOnlinePasswordBufferLength; ++i)
            EXPECT_EQ(OnlinePasswordBuffer()[i], 0) << c.name << " byte " << i;
    }
}
