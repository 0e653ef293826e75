// The polling worker through the program's link at the controller simulator:
// the analogue input runs go out as I/O module debug requests, in turn, and
// the replies reach the channels.
#include <gtest/gtest.h>

#include <wx/log.h>

#include "config/io/AiPageRules.h"
#include "config/io/DamDebugThread.h"
#include "tests/comm/link/LinkFixture.h"

using namespace linktest;

namespace {

class DamDebugAtSimulator : public LinkOnSimulator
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
    }
    static DamRequestList Requests()
    {
        DamRequestList list;
        for (const DamRun& run : DamAi_DebugRuns()) {
            auto r = std::make_unique<DamRequest>();
            r->read = 1;
            r->area = run.area;
            r->address = run.address;
            r->count = run.count;
            r->first = run.first;
            r->onReply = [](DamRequest& q, const uint8_t* data) { DamAi_OnDebugWords(q.first, q.count, data); };
            list.push_back(std::move(r));
        }
        return list;
    }
};

} // namespace

TEST_F(DamDebugAtSimulator, AnalogueInputRunsInTurn)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's log";
    wxLogNull quiet;
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    // Channel 0 reads 2000; channel 9 reads 4095.
    ctrlsim::Bytes block(2 * 11, 0);
    block[0] = 0xD0;
    block[1] = 0x07;
    block[18] = 0xFF;
    block[19] = 0x0F;
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockIoDebug] = block; });
    const DamRequestList list = Requests();
    ASSERT_EQ(list.size(), 2u);
    const size_t before = sim.RequestCount();
    DamDebugThread t(DamLink(), list, "analog input");
    ASSERT_TRUE(t.Run());
    ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() >= before + 4; }));
    t.Stop();

    std::vector<std::string> pdus;
    for (const auto& r : sim.Requests())
        pdus.push_back(ctrlsim::Hex(r.pdu));
    pdus.erase(pdus.begin(), pdus.begin() + static_cast<long>(before));
    ASSERT_GE(pdus.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pdus[i], i % 2 == 0 ? "48 00 0F 09 00 06 00 41 49 00 00 08 00" : "48 00 0F 09 00 06 00 41 49 09 00 02 00")
            << i;
    EXPECT_EQ(DamAiModel().channels[0].Readings().asRead, 2000);
    EXPECT_NEAR(DamAiModel().channels[0].Readings().engineering, 2000 * 4.096 / 4095 - 2.048, 1e-4);
    EXPECT_EQ(DamAiModel().channels[9].Readings().raw, 4095);
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Read), "0x07D0, 2000");
}
