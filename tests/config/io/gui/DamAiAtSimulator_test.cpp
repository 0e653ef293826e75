// The analogue input page monitoring through the program's link at the
// controller simulator, over loopback TCP and a pseudo-terminal in RTU: the
// requests it sends and the readings it shows.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>

#include "config/io/AiChannels.h"
#include "config/io/gui/DamAiPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/config/io/gui/PageAtSimulator.h"

using namespace damsim;

namespace {

class DamAiAtSimulator : public PageAtSimulator
{
protected:
    void SetUp() override
    {
        PageAtSimulator::SetUp();
        STypeInit();
        AIChns().init();
        DamAi_DescClearAll();
        ASSERT_EQ(AIChns().AddTypeSubInfo("+/- 2V", "stype0"), 0);
        ASSERT_EQ(AIChns().AddTypeInfo("Single_Voltage,stype0", "type0"), 0);
        for (int ch = 0; ch < 11; ++ch)
            ASSERT_EQ(DamAi_ChannelParse(ch, "type0&12"), 0);
        DamAi_ChannelCountSet(11);
        DamAi_ChannelsBuild();
        DamAiModel().channels[8].area = 0; // runs (0, 8) and (9, 2)
    }
    DamAi* OpenPage()
    {
        auto* page = new DamAi(frame, wxID_ANY, 0x90200, 0);
        page->CreateControls();
        frame->Layout();
        return page;
    }
};

} // namespace

TEST_F(DamAiAtSimulator, MonitorsOverTcpAndRtu)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's log";
    for (uint32_t mode : {uint32_t(MB_MODE_TCP), uint32_t(MB_MODE_RTU)}) {
        SCOPED_TRACE(mode);
        Serve(mode);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        ctrlsim::Bytes block(2 * 11, 0);
        block[0] = 0xD0;
        block[1] = 0x07;
        sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockIoDebug] = block; });
        DamAi* page = OpenPage();
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        ASSERT_TRUE(WaitFor([&] {
            guitest::Yield(5);
            return sim.RequestCount() >= before + 2 && page->Grid()->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000";
        }));
        const std::vector<std::string> pdus = DebugPdus(before, 6);
        ASSERT_GE(pdus.size(), 2u);
        EXPECT_EQ(pdus[0], "48 00 0F 09 00 06 00 41 49 00 00 08 00");
        EXPECT_EQ(pdus[1], "48 00 0F 09 00 06 00 41 49 09 00 02 00");
        // Closing a monitoring page ends its worker first.
        page->Destroy();
        guitest::Yield(20);
        link().Close();
        SetPlcOnLine(false);
    }
}

TEST_F(DamAiAtSimulator, RepliesOfOtherDataAndOffLineChangeNothing)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's state";
    Connect(MB_MODE_TCP);
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioAreas[DamArea::AI] = {0xD0, 0x07}; });
    DamAi* page = OpenPage();
    wxGrid* grid = page->Grid();
    struct Case {
        const char* name;
        std::function<void(bool on)> fault;
    };
    const Case cases[] = {
        {"a reply one byte short", [&](bool on) {
             sim.device().Update([&](ctrlsim::ControllerState& c) { c.ioReplyShortBy = on ? 1 : 0; });
         }},
        {"a reply about another address", [&](bool on) {
             sim.device().Update([&](ctrlsim::ControllerState& c) { c.ioEchoSkew = on ? 1 : 0; });
         }},
        {"the link off line", [&](bool on) { SetPlcOnLine(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(true);
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        guitest::Yield(10);
        WaitShown([&] { return DebugPdus(before, 6).size() >= 4; }, 500);
        EXPECT_EQ(grid->GetCellValue(0, DamAiCol_Read), "0x0000, 0");
        // Without a restart the next good reply shows.
        c.fault(false);
        EXPECT_TRUE(WaitShown([&] { return grid->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000"; }));
        page->StopMonitor();
    }
    page->Destroy();
}
