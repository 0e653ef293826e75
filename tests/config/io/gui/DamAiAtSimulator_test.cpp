// The analogue input page monitoring through the program's link at the
// controller simulator, over loopback TCP and a pseudo-terminal in RTU: the
// requests it sends and the readings it shows.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "config/doc/DevParam.h"
#include "config/io/AiChannels.h"
#include "config/io/gui/DamAiPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"

using namespace linktest;

namespace {

class DamAiAtSimulator : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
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
        // The device holds the page's records (as after a download).
        DamPage::SetUpload([](uint32_t) {
            std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
            return false;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(1000, 600));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield(20);
        DamPage::SetUpload({});
        LinkOnSimulator::TearDown();
    }

    testutil::LogRecorder log;
    wxFrame* frame = nullptr;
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
        auto* page = new DamAi(frame, wxID_ANY, 0x90200, 0);
        page->CreateControls();
        frame->Layout();
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        ASSERT_TRUE(WaitFor([&] {
            guitest::Yield(5);
            return sim.RequestCount() >= before + 2 && page->Grid()->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000";
        }));
        std::vector<std::string> pdus;
        for (const auto& r : sim.Requests())
            pdus.push_back(ctrlsim::Hex(r.pdu));
        pdus.erase(pdus.begin(), pdus.begin() + static_cast<long>(before));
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
