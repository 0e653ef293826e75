// The memory view while monitoring runs against the controller simulator over
// 127.0.0.1: a RAM value the simulator changes shows on a started page at the
// first refresh after the next monitor pass.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "comm/InstallPoints.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/monitor/MonitorTestUtil.h"
#include "tests/common/TestModels.h"

namespace {

using testutil::kM20Model;

// Pumps the GUI while waiting, so that the page's timer runs.
template <class F>
bool PumpUntil(F condition, int ms = 5000)
{
    // Each round waits about 10 ms, so the default of 5000 allows 500 checks. The limit is
    // approximate, since handling events takes time as well.
    for (int i = 0; i < ms / 10; ++i) {
        if (condition())
            return true;
        guitest::Yield(10);
    }
    // Looks once more, for a condition that came true during the last wait. With ms below 10 this
    // is the only check.
    return condition();
}

} // namespace

TEST(MemoryViewOnSimulator, ChangedRamShowsAtTheFirstRefreshAfterTheNextPass)
{
    CRS232& link = GetRS232();
    // The link is shared by the whole process, so it is closed and set back to defaults before
    // this test configures it.
    link.Close();
    InstallReplyStore(&LinkReplyStore());
    GetVirtualPlc().Reset();
    link.Settings() = LinkSettings();
    link.Settings().TimerOutRec = 3000;  // replies come well within it on a loaded machine
    SetPlcOnLine(false);
    ShippedModels models;
    linktest::ProjectModel project{kM20Model};
    linktest::EventRecorder events;
    monitortest::RecordingMonitorLog log;
    auto image = std::make_unique<CPlcMemImage>(kM20Model);
    // Only a plain pointer is installed and the unique_ptr stays the owner, so the pointer has to
    // be taken out again before this function ends.
    InstallCurrentMemImage(image.get());
    const int at = PlcModule_OperandAddr(kM20Model, OperandType::VB, 0);
    ASSERT_GE(at, 0);
    // Four bytes from VB0, the same stretch that the table below shows with start 0 and count 4.
    image->MarkUsed(static_cast<uint32_t>(at), 4);

    auto sim = std::make_unique<ctrlsim::Simulator>();
    sim->device().Update([&](ctrlsim::ControllerState& c) {
        c.ram[static_cast<size_t>(at)] = 17;
        c.model = kM20Model;
        c.lock = 0x03;
    });
    LinkSettings& s = link.Settings();
    s.eMode = MB_MODE_TCP;
    // The port is taken from the return value, so the simulator has to be serving before the link
    // settings can be completed and the link opened.
    const int port = sim->ServeTcp(0);
    ASSERT_GT(port, 0);
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(port);
    ASSERT_TRUE(link.TryOpen());

    auto* main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 600));
    main->Show();
    auto* frame = new CMemoryChildFrame(main, wxID_ANY, wxString::FromUTF8("Memory View 内存表"));
    CMemoryTables tables;
    CMemoryTable* table = tables.AddTable(MemoryRange{OperandType::VB, 0, 4, 1, 1, 0});
    CMemoryPanel* page = frame->AddTablePage(*table, true);
    int refreshes = 0;
    page->onRefresh = [&] { ++refreshes; };
    // Command 6166 starts monitoring on the page; without it the page would go on showing the
    // stored buffer.
    wxCommandEvent start(wxEVT_MENU, 6166);
    page->GetEventHandler()->ProcessEvent(start);

    // The run flag is up before the thread starts and goes down before the Join at the end.
    SetPlcDebugRun(true);
    CLadderDebugThread thread(nullptr, nullptr, &log);
    ASSERT_TRUE(thread.Start());
    // The value the simulator holds, after a whole pass that began after the change
    // and the refresh that follows it.
    const auto shownAfterNextPass = [&](int value) {
        // A pass may already be under way when the value changes, so one more is not enough. With
        // 3 counted, the wait lasts until 5: the fourth may have read the old value, the fifth
        // began after the change.
        const int passes = events.Count(CMD_MONITOR_PASS, 0);
        if (!PumpUntil([&] { return events.Count(CMD_MONITOR_PASS, 0) > passes + 1; }))
            return false;
        // Counted only now, so that the refresh waited for comes after the finished pass.
        const int seen = refreshes;
        if (!PumpUntil([&] { return refreshes > seen; }))
            return false;
        const wxString cell = page->GridTable()->GetValue(0, 0);
        // A cell reads like "VB0  = 17". The part after the last '=' is " 17", and Trim(false)
        // removes the blank on its left before the comparison.
        return cell.StartsWith("VB0") && cell.AfterLast('=').Trim(false) == wxString::Format("%d", value);
    };
    EXPECT_TRUE(shownAfterNextPass(17)) << page->GridTable()->GetValue(0, 0);
    sim->device().Update([&](ctrlsim::ControllerState& c) { c.ram[static_cast<size_t>(at)] = 200; });
    EXPECT_TRUE(shownAfterNextPass(200)) << page->GridTable()->GetValue(0, 0);

    // The thread is stopped and joined first, so that nothing is still using the link when it
    // closes. The simulator goes after the link.
    SetPlcDebugRun(false);
    thread.Join();
    link.Close();
    SetPlcOnLine(false);
    link.Settings() = LinkSettings();
    sim.reset();
    // The page refers to a table in tables, which lives until the end of this function, so the
    // frame goes first.
    delete frame;
    main->Destroy();
    guitest::Yield(30);
    InstallCurrentMemImage(nullptr);
}
