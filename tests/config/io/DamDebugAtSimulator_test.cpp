// The polling worker through the program's link at the controller simulator:
// the analogue input runs go out as I/O module debug requests, in turn, the
// replies reach the channels, and Stop waits for a reply the simulator delays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/log.h>

#include "config/io/AiPageRules.h"
#include "config/io/DamDebugThread.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/config/io/AiTestChannels.h"

using namespace linktest;

namespace {

// The fixture joins the link to the simulator with a set of global input channels, from which the
// requests are built.
class DamDebugAtSimulator : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        // A fatal assertion inside the helper would just return from the helper. The wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(iotest::MakeVoltageChannels("+/- 2V", "type0&12", 14));
        // runs (0, 8), (9, 2) and (12, 2)
        DamAiModel().channels[8].area = 0;
        DamAiModel().channels[11].area = 0;
    }
    static DamRequestList Requests()
    {
        DamRequestList list;
        // Each run becomes one request. Its handler passes the run's first channel and count on,
        // so a reply reaches the channels it was asked for.
        for (const DamRun& run : DamAi_DebugRuns())
            list.push_back(DamRequest_Read(run, nullptr, [](DamRequest& q, const uint8_t* data) {
                DamAi_OnDebugReply(q.first, q.count, data);
            }));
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
    ctrlsim::Bytes block(2 * 14, 0);
    block[0] = 0xD0;
    block[1] = 0x07;
    block[18] = 0xFF;
    block[19] = 0x0F;
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockIoDebug] = block; });
    const DamRequestList list = Requests();
    ASSERT_EQ(list.size(), 3u);
    // Requests made before the worker starts are not its own. This count is used to skip them, and
    // six more make two full rounds of the three runs.
    const size_t before = sim.RequestCount();
    DamDebugThread t(DamLink(), list, "analog input");
    ASSERT_TRUE(t.Run());
    ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() >= before + 6; }));
    t.Stop();

    std::vector<std::string> pdus;
    for (const auto& r : sim.Requests())
        pdus.push_back(ctrlsim::Hex(r.pdu));
    pdus.erase(pdus.begin(), pdus.begin() + static_cast<long>(before));
    // The requests differ in their last bytes: 41 49 is the text AI, followed by the address and
    // the count as little-endian words, such as 0C 00 and 02 00 for address 12 and 2 channels.
    const char* const inTurn[3] = {"48 00 0F 09 00 06 00 41 49 00 00 08 00", "48 00 0F 09 00 06 00 41 49 09 00 02 00",
                                   "48 00 0F 09 00 06 00 41 49 0C 00 02 00"};
    ASSERT_GE(pdus.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pdus[i], inTurn[i % 3]) << i;
    EXPECT_EQ(DamAiModel().channels[0].Readings().asRead, 2000);
    EXPECT_NEAR(DamAiModel().channels[0].Readings().engineering, 2000 * 4.096 / 4095 - 2.048, 1e-4);
    EXPECT_EQ(DamAiModel().channels[9].Readings().raw, 4095);
    EXPECT_EQ(DamAi_CellText(0, DamAiCol_Read), "0x07D0, 2000");
}

TEST_F(DamDebugAtSimulator, StopWaitsForADelayedReply)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's faults";
    wxLogNull quiet;
    Serve(MB_MODE_TCP);
    // The receive timeout must exceed the delay of 500 below, or the request would fail before its
    // reply came.
    link().Settings().TimerOutRec = 2000;
    ASSERT_TRUE(link().TryOpen());
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioAreas[DamArea::AI] = {0xD0, 0x07}; });
    std::atomic<int> replies{0};
    DamRequestList list;
    list.push_back(DamRequest_Read({0, DamArea::AI, 0, 1}, nullptr, [&replies](DamRequest&, const uint8_t* data) {
        if (data[0] == 0xD0 && data[1] == 0x07)
            ++replies;
    }));

    sim.DelayNextReply(500);
    const size_t before = sim.RequestCount();
    DamDebugThread t(DamLink(), list, "analog input");
    ASSERT_TRUE(t.Run());
    // The request must be seen while its reply is still held back, hence the limit of 400, below
    // the delay of 500.
    ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() > before; }, 400));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(replies.load(), 0) << "the reply is still delayed";
    t.Stop();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
    // The delay began slightly before the time was taken, so the bound is 400 and not the full
    // 500.
    EXPECT_GE(waited, 400) << "Stop returned before the delayed reply";
    EXPECT_EQ(replies.load(), 1) << "the delayed reply reached its handler before Stop returned";
    // A worker still running would have time here to call the handler or send another request.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(replies.load(), 1) << "no handler after Stop";
    EXPECT_EQ(sim.RequestCount(), before + 1) << "nothing asked after the delayed reply";
}
