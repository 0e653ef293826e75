// A block transfer under the program's own host: its progress dialog carries the
// transfer's title, seen on the test display while a reply is late.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "app/gui/frame/MainFrame.h"
#include "comm/InstallPoints.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/transfer/Transfer.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ProgramWindows.h"

using namespace shelltest;

TEST(TransferProgress, TheDialogCarriesTheTransfersTitle)
{
    ctrlsim::Simulator sim;
    GetRS232().Close();
    InstallReplyStore(&LinkReplyStore());
    GetVirtualPlc().Reset();
    GetRS232().Settings() = LinkSettings();
    LinkSettings& s = GetRS232().Settings();
    s.eMode = MB_MODE_TCP;
    s.TimerOutRec = 2000;
    const int port = sim.ServeTcp(0);
    ASSERT_GT(port, 0);
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(port);
    ShellEnv env;
    env.MakeFrame();
    ASSERT_TRUE(GetRS232().TryOpen());

    // The first block read goes unanswered: the dialog stays up for the time-out
    // while the display is watched from a thread of its own.
    guitest::XWatch display;
    ASSERT_TRUE(display.ok());
    std::atomic<bool> seen {false};
    std::thread watch([&] {
        seen = display.WaitFor([](const guitest::XWatch::TopLevel& t) { return t.title == "Param upload"; }, 60) != 0;
    });
    sim.DropReplies(1);
    EXPECT_TRUE(Param_Upload());
    watch.join();
    EXPECT_TRUE(seen) << "no window titled \"Param upload\"";

    GetRS232().Close();
    SetPlcOnLine(false);
    GetRS232().Settings() = LinkSettings();
}
