// The main frame's monitor command against the controller simulator on
// 127.0.0.1: switching on polls the used bytes and the pass events bring the
// controller's bits into the ladder; closing the project ends the thread first.
#include <gtest/gtest.h>

#include <cstring>

#include "app/gui/frame/MainFrame.h"
#include "app/shell/CommandIds.h"
#include "comm/InstallPoints.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "editor/monitor/LadderDebugThread.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/RecordingHost.h"

using namespace shelltest;

namespace {

// Runs each test against its own simulator, while the link, the virtual controller and the debug
// thread are reached through global functions and outlive the test. SetUp therefore brings them to
// a known state before pointing the link at the simulator, and TearDown stops and closes what a
// test left running, even after a failed assertion.
class MonitorCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetRS232().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        GetRS232().Settings() = LinkSettings();
        LinkSettings& s = GetRS232().Settings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = 3000;  // replies come well within it on a loaded machine
        // The link settings take the port the simulator returns, so no fixed port has to be free
        // on the machine.
        const int port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
    }
    void TearDown() override
    {
        // The thread is stopped before the link closes, because it polls through that link.
        SetPlcDebugRun(false);
        StopLadderDebugThread(true);
        GetRS232().Close();
        SetPlcOnLine(false);
        GetRS232().Settings() = LinkSettings();
    }
    // Yields between checks so that events posted by the thread reach the frame; a plain sleep
    // would hold them back. The default allows 6000 rounds of 10 ms, and the last check covers a
    // change made during the final round.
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
    // ProcessEvent runs the handler before it returns, so the tests can check flags straight
    // afterwards.
    static void Command(CMainFrame* f, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        f->GetEventHandler()->ProcessEvent(event);
    }

    // Members are destroyed in reverse order, so the simulator goes first and the shell
    // environment last.
    ShellEnv env;
    RecordingHost host;
    ctrlsim::Simulator sim;
};

} // namespace

TEST_F(MonitorCommand, PollsTheControllerAndCloseJoinsTheThread)
{
    CMainFrame* f = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    CRung* rung = doc->GetBlocks()->MainList()[0]->GetNetworks()->GetRung(0);
    CElement* contact = rung->GetElementAt(0, 0);
    contact->Init(ElemId::CONTACT, contact->GetParentRow(), contact->GetPosition().column, ElemLink::Rail);
    contact->SetParamText(0, "M0.1");
    ASSERT_FALSE(contact->GetParam(0)->IsMarkedInvalid());
    // Nets and cell lists as the compiler leaves them.
    const int n = contact->GetParentRow()->GetCount();
    // Neighbouring cells share a net number, which chains the row from supply to ground. With
    // three cells the pairs are Vcc and 1, 1 and 2, 2 and Gnd.
    for (int j = 0; j < n; ++j) {
        rung->GetElementAt(0, j)->GetState().leftNet = j == 0 ? NetId::Vcc : j;
        rung->GetElementAt(0, j)->GetState().rightNet = j == n - 1 ? NetId::Gnd : j + 1;
    }
    rung->BuildRowArrays();
    rung->BuildCellArrays();
    // Compiled and unchanged since: monitoring does not compile it again.
    doc->SetCompiled(true);
    const int address = PlcModule_OperandAddr(8, OperandType::M, 0);
    ASSERT_GE(address, 0);
    auto* image = dynamic_cast<CPlcMemImage*>(CurrentMemImage());
    ASSERT_NE(image, nullptr);
    // Only used bytes are polled, so the contact's byte has to be marked for its value to arrive.
    image->MarkUsed(address, 1);
    // M0.1 is bit 1 of byte 0, so its mask is 1 << 1 = 0x02.
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.ram[static_cast<size_t>(address)] = 0x02; });

    Command(f, Cmd::PlcMonitor);
    ASSERT_TRUE(IsPlcDebugRun()) << "the link and controller checks refused";
    EXPECT_TRUE(doc->IsMonitoring());
    ASSERT_NE(GetLadderDebugThread(), nullptr);
    // The passes reach the frame, which evaluates the ladder from the image.
    EXPECT_TRUE(WaitFor([&] { return contact->GetState().operandOn; }));
    // Clearing the byte shows that the contact follows the controller in both directions.
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.ram[static_cast<size_t>(address)] = 0x00; });
    EXPECT_TRUE(WaitFor([&] { return !contact->GetState().operandOn; }));

    // The same command switches monitoring off. The thread ends on its own time, so its end is
    // waited for.
    Command(f, Cmd::PlcMonitor);
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(doc->IsMonitoring());
    EXPECT_TRUE(WaitFor([] { return CLadderDebugThread::RunningBodies() == 0; }));

    // On again, then the project goes while the thread polls.
    Command(f, Cmd::PlcMonitor);
    ASSERT_TRUE(IsPlcDebugRun());
    // Closing the project must meet a thread that is really running, otherwise the join would
    // prove nothing.
    ASSERT_TRUE(WaitFor([] { return CLadderDebugThread::RunningBodies() == 1; }));
    f->SetDocument(nullptr);
    // Checked without waiting: the thread must have ended by the time SetDocument returns.
    EXPECT_EQ(GetLadderDebugThread(), nullptr);
    EXPECT_EQ(CLadderDebugThread::RunningBodies(), 0);
    EXPECT_EQ(CurrentMemImage(), nullptr);
}

TEST_F(MonitorCommand, RefusedLinkLeavesMonitoringOff)
{
    CMainFrame* f = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    sim.Stop();
    // The short time-out keeps the failed attempt quick once the simulator is stopped.
    GetRS232().Settings().TimerOutRec = 50;
    Command(f, Cmd::PlcMonitor);
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(doc->IsMonitoring());
    EXPECT_EQ(GetLadderDebugThread(), nullptr);
}
