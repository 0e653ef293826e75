// The status scan thread against the simulator dropping replies.
#include "comm/link/StatusScan.h"
#include "tests/comm/link/LinkFixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace linktest;

namespace {

class StatusScan : public LinkOnSimulator
{
protected:
    static constexpr int kReadTimeoutMs = 2000;
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        // A pass every 50 x 2 ms instead of every second.
        SetPlcMsgScanStepMs(2);
    }
    void TearDown() override
    {
        StopPlcMsgScanThread();
        SetPlcMsgScanStepMs(20);
        SetPlcMsgScanThreadDisable(0);
        LinkOnSimulator::TearDown();
    }
    void Online()
    {
        Serve(MB_MODE_RTU);
        // The open keeps the usual reply time-out. The scan's reads get one a
        // loaded machine's answers still meet, so that only dropped replies
        // fail them; each of those costs the whole time-out.
        ASSERT_TRUE(link().TryOpen());
        link().Settings().TimerOutRec = kReadTimeoutMs;
        ASSERT_TRUE(link().SetResponseTimeout(kReadTimeoutMs));
        sim.ClearRequests();
        events.Clear();
    }
    // Events of the status reads in the order they came (6078 and 6079 with 1).
    std::string Outcomes()
    {
        std::string s;
        for (const auto& e : events.Events()) {
            if (e.first == CMD_PLC_OFFLINE)
                s += 'X';
            else if (e.first == CMD_PLC_STATUS && e.second == LINK_STATUS_READ)
                s += 'o';
        }
        return s;
    }
};

TEST_F(StatusScan, FailuresAndSuccesses)
{
    struct Case {
        int dropped;
        const char* outcomes;  // the events of the first reads: X 6078, o 6079 with 1
    };
    ASSERT_NO_FATAL_FAILURE(Online());
    for (const Case& c : {Case {2, "o"}, Case {3, "Xo"}, Case {4, "XXo"}, Case {0, "o"}}) {
        events.Clear();
        sim.ClearRequests();
        sim.DropReplies(c.dropped);
        ASSERT_NE(CreatPlcMsgScanThread(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return Outcomes().find('o') != std::string::npos; })) << c.dropped;
        StopPlcMsgScanThread();
        EXPECT_EQ(Outcomes().substr(0, std::strlen(c.outcomes)), c.outcomes) << c.dropped << " dropped";
        EXPECT_EQ(events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE), 0);
    }
}

TEST_F(StatusScan, OneOfflineReportPerOfflinePeriod)
{
    ASSERT_NO_FATAL_FAILURE(Online());
    ASSERT_NE(CreatPlcMsgScanThread(), nullptr);
    SetPlcOnLine(false);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE) == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE), 1) << "once per off-line period";
    // A read that began before the link went off line may report after it:
    // wait for one of the new on-line period.
    const int readsBefore = events.Count(CMD_PLC_STATUS, LINK_STATUS_READ);
    SetPlcOnLine(true);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_READ) > readsBefore; }));
    SetPlcOnLine(false);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE) == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE), 2);
}

TEST_F(StatusScan, CountingStartsAfreshAfterGoingOffline)
{
    ASSERT_NO_FATAL_FAILURE(Online());
    // Three failures take the link off line (the main frame's answer to 6078).
    sim.DropReplies(3);
    ASSERT_NE(CreatPlcMsgScanThread(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_OFFLINE, 0) == 1; }));
    SetPlcOnLine(false);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE) == 1; }));
    // Back on line, one failed read alone does not drop the link again.
    events.Clear();
    sim.DropReplies(1);
    SetPlcOnLine(true);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_READ) >= 1; }));
    StopPlcMsgScanThread();
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), 0);
}

TEST_F(StatusScan, CreateStopAndDisable)
{
    PlcMsgScanThread* t = CreatPlcMsgScanThread();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CreatPlcMsgScanThread(), t) << "a second create returns the running thread";
    // Off line, each thread reports that once when it starts, then posts nothing.
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE) == 1; }));
    // The stop waits a while only, but the thread ends: a create then makes a new one.
    StopPlcMsgScanThread();
    ASSERT_TRUE(WaitFor([&] { return CreatPlcMsgScanThread() != t; }));
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_STATUS, LINK_STATUS_OFFLINE) == 2; }));
    StopPlcMsgScanThread();
    // Disabled: no thread, no events from one.
    SetPlcMsgScanThreadDisable(1);
    events.Clear();
    EXPECT_EQ(CreatPlcMsgScanThread(), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(events.Events().empty());
}

} // namespace
