// The monitor loop headless: the reads it makes of a used map, its pauses, the
// failure lines, the wait for the link and the thread's lifetime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comm/image/PlcMemImage.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/editor/monitor/MonitorTestUtil.h"
#include "tests/common/ProgramCatalogue.h"
#include "tests/common/TestModels.h"

using namespace monitortest;

namespace {

using testutil::kM20Model;

// Entry() is called directly on the test's own thread, so nothing runs in parallel. The body ends
// only when a scripted callback or a test turns monitoring off or asks for a stop. The image is
// installed as the current one for the length of each test.
class MonitorLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image = std::make_unique<CPlcMemImage>(kM20Model);
        // The fixed addresses marked in these tests all end below 0x400, the highest run being
        // 0x100 to 0x2FF, so they fit the map whatever its exact size.
        ASSERT_GT(image->RamSize(), 0x400);
        InstallCurrentMemImage(image.get());
    }
    void TearDown() override
    {
        // The request list and the current image pointer outlive the fixture, so both are reset
        // here. The pointer must go before the image member is destroyed, or it would dangle.
        MonReq_Clear();
        InstallCurrentMemImage(nullptr);
    }
    // Runs the body on this thread until monitoring goes off.
    void Run() { CLadderDebugThread(&link, &sleeper, &log).Entry(); }

    ShippedModels models;
    std::unique_ptr<CPlcMemImage> image;
    linktest::EventRecorder events;
    ScriptedLink link;
    ScriptedSleeper sleeper;
    RecordingMonitorLog log;
};

} // namespace

TEST_F(MonitorLoop, OnePassReadsExactlyTheUsedRuns)
{
    const int ram = image->RamSize();
    char last[32];
    // The expected request for three bytes that end on the last byte of the map: the count 03,
    // then the start address ram - 3, high byte first.
    std::snprintf(last, sizeof last, "41 02 03 %02X %02X", (ram - 3) >> 8, (ram - 3) & 0xFF);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> used; // address, count
        std::vector<std::string> pdus;
    };
    // A request is 41 02, the count, then the address with its high byte first, and it carries at
    // most 128 bytes. So 300 bytes become 128 at 0x0100, 128 at 0x0180 and the remaining 44 (2C)
    // at 0x0200. An unused byte ends a run: 0x0100 to 0x0109 and 0x010B to 0x010F are read
    // separately and 0x010A is not read.
    const Case cases[] = {
        {"300 bytes at 0x0100", {{0x100, 300}}, {"41 02 80 01 00", "41 02 80 01 80", "41 02 2C 02 00"}},
        {"two runs split by the unused byte 0x010A", {{0x100, 10}, {0x10B, 5}}, {"41 02 0A 01 00", "41 02 05 01 0B"}},
        {"a run ending on the last byte of the map", {{ram - 3, 3}}, {last}},
        {"exactly 128 bytes", {{0x200, 128}}, {"41 02 80 02 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->Clear();
        for (const auto& u : c.used)
            image->MarkUsed(u.first, u.second);
        link.asked.clear();
        // The previous case ended by turning this flag off. Without setting it again the next run
        // would read nothing.
        link.monitoring = true;
        events.Clear();
        sleeper.sleeps.clear();
        // The first end-of-pass pause ends the run: exactly one pass.
        sleeper.onSleep = [this](int ms) {
            if (ms == MonitorPause::EndOfPass)
                link.monitoring = false;
        };
        Run();
        EXPECT_EQ(link.Pdus(), c.pdus);
        for (const ScriptedLink::Asked& a : link.asked) {
            EXPECT_EQ(a.reqLen, 5);
            // Characters 6 and 7 of the hex text are the third byte, the count. The expected reply
            // length is three more than that: 131 for a full request of 128, 47 for the tail of
            // 44.
            const int count = std::stoi(a.pdu.substr(6, 2), nullptr, 16);
            EXPECT_EQ(a.expLen, count + 3);
        }
        EXPECT_EQ(events.Count(CMD_MONITOR_PASS, 0), 1);
        // One short pause follows each read and one longer pause closes the pass, so three
        // requests give three AfterRead entries and one EndOfPass.
        std::vector<int> pauses(c.pdus.size(), MonitorPause::AfterRead);
        pauses.push_back(MonitorPause::EndOfPass);
        EXPECT_EQ(sleeper.sleeps, pauses);
    }
    // Four cases mean four runs, and each run builds the request list once and clears it once.
    EXPECT_EQ(link.builds, 4);
    EXPECT_EQ(link.clears, 4);
    EXPECT_EQ(MonReq_Count(), 0u) << "the list is freed when the body ends";
}

TEST_F(MonitorLoop, EmptyMapIdlesInTwoMillisecondSteps)
{
    sleeper.onSleep = [this](int) {
        // A pause is already recorded when the callback runs, so turning the flag off at a size of
        // 25 leaves exactly 25 entries.
        if (sleeper.sleeps.size() == 25)
            link.monitoring = false;
    };
    Run();
    EXPECT_TRUE(link.asked.empty());
    EXPECT_EQ(sleeper.sleeps, std::vector<int>(25, MonitorPause::EndOfPass));
    EXPECT_EQ(events.Count(CMD_MONITOR_PASS, 0), 0) << "no pass event without requests";
    EXPECT_TRUE(log.Lines().empty());
}

// The list is built and cleared even when the flag is off from the start; only the reads and
// pauses are left out.
TEST_F(MonitorLoop, MonitoringOffAtTheStartReadsNothing)
{
    image->MarkUsed(0x100, 4);
    link.monitoring = false;
    Run();
    EXPECT_TRUE(link.asked.empty());
    EXPECT_TRUE(sleeper.sleeps.empty());
    EXPECT_EQ(link.builds, 1);
    EXPECT_EQ(link.clears, 1);
}

TEST_F(MonitorLoop, OutageWaitsAndResumesAfterTheLastRequestAsked)
{
    // Four requests; the third fails (the link goes off line), then the link
    // stays down for two and a half wait periods, comes back with a controller
    // of another model, and matches after another period and a half.
    image->MarkUsed(0x100, 4 * 128);
    int asks = 0;
    // The counter also counts failed requests, so exactly the third one fails and all later ones
    // succeed.
    link.answer = [&](const StrModbusReq&) { return ++asks != 3; };
    int steps = 0;
    sleeper.onSleep = [&](int ms) {
        if (ms == MonitorPause::WaitStep) {
            ++steps;
            // With 200 steps to a wait period this is step 450, in the middle of the third period.
            // The change must therefore be logged at once and not at the next period boundary.
            if (steps == 2 * kMonitorWaitSteps + 50) {
                link.matches = false;
                link.online = true;
            }
            if (steps == 4 * kMonitorWaitSteps)
                link.matches = true;
        }
        // Three requests before the outage and five after it: the fourth request finishes the
        // interrupted pass, then one whole pass of four follows.
        if (link.asked.size() == 8)
            link.monitoring = false;
    };
    Run();
    const std::vector<std::string> pdus = link.Pdus();
    const std::vector<std::string> expected = {
        "41 02 80 01 00", "41 02 80 01 80", "41 02 80 02 00",
        // after the wait: the request after the one that failed
        "41 02 80 02 80", "41 02 80 01 00", "41 02 80 01 80", "41 02 80 02 00", "41 02 80 02 80"};
    EXPECT_EQ(pdus, expected);
    const std::vector<wxString> lines = log.Lines();
    const std::vector<wxString> want = {
        U8("通讯超时,共发送:3  错误包:1"),
        U8("通讯断线.."), U8("通讯断线.."), U8("通讯断线.."),   // periods starting at steps 0, 200, 400
        U8("通讯恢复.."), U8("PLC型号不匹配..."),               // step 450
        U8("PLC型号不匹配..."),                                  // the period from step 600
        U8("在线监控功能恢复.."),                                // step 800
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(steps, 4 * kMonitorWaitSteps + 1) << "one step after the recovery, then polling";
    // The single event belongs to the interrupted pass, which the fourth request completes.
    // Monitoring is already off in the pause after the eighth read, so the second pass posts none.
    EXPECT_EQ(events.Count(CMD_MONITOR_PASS, 0), 1);
}

TEST_F(MonitorLoop, EachFailedRequestLogsTheRunningCounts)
{
    // While the link stays on line (the main frame has not yet handled 6078),
    // every request that fails logs its line and the loop goes on at once.
    image->MarkUsed(0x100, 3 * 128);
    // A link double that stays on line after a failure.
    class OnlineLink : public ScriptedLink
    {
    public:
        // The base class takes the link off line when a request fails. Setting it back on line
        // after the call keeps the loop from entering its wait.
        bool AskRequest(StrModbusReq* r, unsigned opens) override
        {
            const bool ok = ScriptedLink::AskRequest(r, opens);
            online = true;
            return ok;
        }
    } stays;
    // Bytes 3 and 4 hold the address, so only the request at 0x0100 succeeds and those at 0x0180
    // and 0x0200 fail in every pass.
    stays.answer = [](const StrModbusReq& r) { return r.pdu[3] == 0x01 && r.pdu[4] == 0x00; };
    ScriptedSleeper pauses;
    pauses.onSleep = [&](int ms) {
        if (ms == MonitorPause::EndOfPass && pauses.Count(MonitorPause::EndOfPass) == 2)
            stays.monitoring = false;
    };
    CLadderDebugThread(&stays, &pauses, &log).Entry();
    // The counts carry on across passes. In the first pass requests 2 and 3 fail (2/1, 3/2).
    // Request 4 succeeds and logs nothing, then requests 5 and 6 fail (5/3, 6/4).
    const std::vector<wxString> want = {U8("通讯超时,共发送:2  错误包:1"), U8("通讯超时,共发送:3  错误包:2"),
                                        U8("通讯超时,共发送:5  错误包:3"), U8("通讯超时,共发送:6  错误包:4")};
    EXPECT_EQ(log.Lines(), want);
    // Pauses: 1 ms after the good read, none after a failed one, 2 ms at the end of each pass.
    EXPECT_EQ(pauses.sleeps, (std::vector<int> {1, 2, 1, 2}));
}

TEST_F(MonitorLoop, LockedControllerAndMonitoringOffWhileWaiting)
{
    image->MarkUsed(0x100, 1);
    link.online = false;
    int steps = 0;
    sleeper.onSleep = [&](int ms) {
        if (ms != MonitorPause::WaitStep)
            return;
        ++steps;
        // The link comes back early in the first period but locked, so the loop has to stay in its
        // wait although the controller is on line.
        if (steps == 10) {
            link.online = true;
            link.locked = true;
        }
        if (steps == 2 * kMonitorWaitSteps + 7)
            link.monitoring = false;
    };
    Run();
    EXPECT_TRUE(link.asked.empty()) << "a locked controller is not polled";
    // The outage is logged at step 0, the recovery and the first lock line at step 10, and the
    // lock line again at the period starts 200 and 400. The exit line follows at step 407, in its
    // untranslated form because no catalogue is loaded here.
    const std::vector<wxString> want = {U8("通讯断线.."),
                                        U8("通讯恢复.."),
                                        U8("PLC加锁状态，在线监控功能受限制。"),
                                        U8("PLC加锁状态，在线监控功能受限制。"),
                                        U8("PLC加锁状态，在线监控功能受限制。"),
                                        U8("Exit OnLine Mode..")};
    EXPECT_EQ(log.Lines(), want);
    EXPECT_EQ(steps, 2 * kMonitorWaitSteps + 7) << "no further step once monitoring is off";
    EXPECT_EQ(MonReq_Count(), 0u);
}

// The same closing line as in the test before, but with the catalogue loaded for the length of
// this test, so the translated text must appear.
TEST_F(MonitorLoop, TheEndOfMonitoringIsLoggedInTheProgramsChinese)
{
    testutil::ProgramCatalogue chinese;
    ASSERT_TRUE(chinese.Loaded()) << "the program's catalogue is built by the target kavel_locale";
    image->MarkUsed(0x100, 1);
    link.online = false;
    int steps = 0;
    sleeper.onSleep = [&](int ms) {
        if (ms == MonitorPause::WaitStep && ++steps == 3)
            link.monitoring = false;
    };
    Run();
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), U8("退出在线模式.."));
}

TEST_F(MonitorLoop, StopSignalEndsPollingAndWaiting)
{
    image->MarkUsed(0x100, 1);
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "polling" : "waiting");
        link.online = online;
        link.asked.clear();
        CLadderDebugThread thread(&link, &sleeper, &log);
        // The callback refers to this round's thread object, so it is set anew in each round. When
        // polling, one request per pass makes the pauses alternate, and the sixth ends the third
        // pass.
        sleeper.onSleep = [&](int) {
            if (sleeper.sleeps.size() == 6)
                thread.RequestStop();
        };
        sleeper.sleeps.clear();
        thread.Entry();
        EXPECT_EQ(sleeper.sleeps.size(), 6u) << "the body ends at its next check";
        EXPECT_TRUE(link.monitoring) << "the flag is the user's; the stop is the thread's own";
    }
}

namespace {

// Reads the status text the Linux kernel gives for one thread of this process. A thread that no
// longer exists yields an empty string.
std::string TaskStatus(long tid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(MonitorLoop, ThreadIsBoundToTheFirstProcessorAndJoined)
{
    image->MarkUsed(0x100, 1);
    sleeper.realMs = 1;
    CLadderDebugThread thread(&link, &sleeper, &log);
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start()) << "one system thread per object";
    // Waits for a real request as well as the thread id, so the body is known to be polling before
    // its status is read.
    ASSERT_TRUE(WaitFor([&] { return thread.SystemThreadId() != 0 && link.askCount > 0; }));
    const long tid = thread.SystemThreadId();
    const std::string status = TaskStatus(tid);
    // A machine or container may not offer processor 0 to this process. The binding is then
    // reported on the output and does not fail the test.
    if (thread.BoundToFirstProcessor())
        EXPECT_NE(status.find("Cpus_allowed_list:\t0\n"), std::string::npos) << status;
    else
        std::printf("This machine does not let the thread run on processor 0 alone: %s\n",
                    status.substr(status.find("Cpus_allowed_list")).c_str());
    thread.RequestStop();
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    // The kernel may remove the thread's entry a moment after the join returns, so its
    // disappearance is polled for and not checked once.
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists("/proc/self/task/" + std::to_string(tid)); }));
}

// Works on the process-wide link, flags and thread slot, not on the scripted doubles, so it sets
// their starting state itself.
TEST(MonitorThreadSlot, QuickOffAndOnJoinsThePreviousThread)
{
    // Monitoring on with no link: the thread waits for it.
    GetRS232().Close();
    SetPlcOnLine(false);
    SetPlcDebugRun(true);
    CLadderDebugThread* first = CreatLadderDebugThread();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitFor([&] { return first->SystemThreadId() != 0; }));
    const long firstTid = first->SystemThreadId();
    // Off and on again before the thread could notice.
    SetPlcDebugRun(false);
    // The flag is on again at once, so the first thread may never see it off. Creating the second
    // thread therefore has to end the first one itself.
    SetPlcDebugRun(true);
    CLadderDebugThread* second = CreatLadderDebugThread();
    ASSERT_NE(second, nullptr);
    // The new body may not have begun yet, so 0 and 1 are both valid here. Exactly 1 is required
    // only once the second thread has its id.
    EXPECT_LE(CLadderDebugThread::RunningBodies(), 1) << "the previous thread has ended before the next starts";
    EXPECT_EQ(GetLadderDebugThread(), second);
    ASSERT_TRUE(WaitFor([&] { return second->SystemThreadId() != 0; }));
    EXPECT_NE(second->SystemThreadId(), firstTid);
    EXPECT_EQ(CLadderDebugThread::RunningBodies(), 1);
    // Off: the thread ends by itself at its next step; a stop with wait joins it.
    SetPlcDebugRun(false);
    ASSERT_TRUE(WaitFor([&] { return !second->IsRunning(); }));
    StopLadderDebugThread(true);
    EXPECT_EQ(GetLadderDebugThread(), nullptr);
    EXPECT_EQ(CLadderDebugThread::RunningBodies(), 0);
    // Stopping again with an empty slot must return without waiting for anything.
    StopLadderDebugThread(true);
    EXPECT_TRUE(WaitFor(
        [&] { return !std::filesystem::exists("/proc/self/task/" + std::to_string(firstTid)); }));
}
