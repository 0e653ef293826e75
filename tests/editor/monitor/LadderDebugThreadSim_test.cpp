// The monitor thread on the real link against the controller simulator, over a
// socat pseudo-terminal pair (RTU) and over 127.0.0.1 (TCP): what it reads, how
// it rides out a simulator that stops and starts again, and the controllers it
// refuses to poll.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>

#include "comm/InstallPoints.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "tests/comm/Peers.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/editor/monitor/MonitorTestUtil.h"
#include "tests/common/TestModels.h"

using namespace monitortest;

namespace {

using testutil::kM20Model;

enum class Line { Rtu, Tcp };
void PrintTo(Line line, std::ostream* os) { *os << (line == Line::Rtu ? "RtuOnSocatPair" : "Tcp"); }

class MonitorOnSimulator : public ::testing::TestWithParam<Line>
{
protected:
    void SetUp() override
    {
        link().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        link().Settings() = LinkSettings();
        // The simulator's replies come well within it on a loaded machine; a
        // request to a stopped simulator costs this much.
        link().Settings().TimerOutRec = 3000;
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        image = std::make_unique<CPlcMemImage>(kM20Model);
        InstallCurrentMemImage(image.get());
        if (GetParam() == Line::Rtu) {
            pty = std::make_unique<peers::PtyPair>(dir.path());
            ASSERT_TRUE(pty->Ok());
        }
        StartSimulator();
    }
    void TearDown() override
    {
        StopMonitor();
        link().Close();
        SetPlcOnLine(false);
        link().Settings() = LinkSettings();
        sim.reset();
        InstallCurrentMemImage(nullptr);
    }
    static CRS232& link() { return GetRS232(); }

    // A simulator on the test's line, its RAM filled with a pattern.
    void StartSimulator(int model = kM20Model, uint8_t lock = 0x03)
    {
        sim = std::make_unique<ctrlsim::Simulator>();
        sim->device().Update([&](ctrlsim::ControllerState& c) {
            for (size_t i = 0; i < c.ram.size(); ++i)
                c.ram[i] = static_cast<uint8_t>(i * 7 + 3);
            c.model = static_cast<uint8_t>(model);
            c.lock = lock;
        });
        LinkSettings& s = link().Settings();
        if (GetParam() == Line::Tcp) {
            s.eMode = MB_MODE_TCP;
            port = sim->ServeTcp(port);
            ASSERT_GT(port, 0);
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(port);
        } else {
            // What the link wrote while nobody listened is not for this simulator.
            const int fd = ::open(pty->A().c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
            char junk[256];
            while (fd >= 0 && ::read(fd, junk, sizeof junk) > 0) {
            }
            if (fd >= 0)
                ::close(fd);
            s.eMode = MB_MODE_RTU;
            ASSERT_EQ(sim->ServeSerial(ctrlsim::Framing::Rtu, pty->A()), pty->A());
            std::strcpy(s.m_sComPath, pty->B().c_str());
        }
    }
    void StopSimulator()
    {
        sim->Stop();
        sim.reset();
    }
    // What the main frame does on 6078.
    void GoOffLine()
    {
        SetPlcOnLine(false);
        link().Close();
    }
    void StartMonitor(IMonitorSleeper* sleeper = nullptr)
    {
        SetPlcDebugRun(true);
        thread = std::make_unique<CLadderDebugThread>(nullptr, sleeper, &log);
        ASSERT_TRUE(thread->Start());
    }
    void StopMonitor()
    {
        SetPlcDebugRun(false);
        if (thread)
            thread->Join();
        thread.reset();
    }
    // Stops the monitor thread when it goes: declared after a test's own
    // sleeper, it ends the thread before the sleeper is gone.
    struct MonitorStop
    {
        MonitorOnSimulator* fixture;
        ~MonitorStop() { fixture->StopMonitor(); }
    };
    // The RAM reads the simulator logged after its last control request (the
    // greeting of an open), as "address count".
    std::vector<std::string> ReadsAfterGreeting()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim->Requests()) {
            if (r.pdu[0] == 0x45)
                out.clear();
            else if (r.pdu[0] == 0x41)
                out.push_back(Read(r.pdu[3] << 8 | r.pdu[4], r.pdu[2]));
            else
                out.push_back("other " + ctrlsim::Hex(r.pdu));
        }
        return out;
    }
    static std::string Read(int address, int count) { return std::to_string(address) + " " + std::to_string(count); }
    // Every request the simulator logged, one a line.
    std::string Logged()
    {
        std::string out;
        for (const ctrlsim::LoggedRequest& r : sim->Requests())
            out += r.Line() + "\n";
        return out;
    }

    testutil::TempDir dir;
    ShippedModels models;
    linktest::ProjectModel project {kM20Model};
    RecordingHost host;
    linktest::EventRecorder events;
    RecordingMonitorLog log;
    std::unique_ptr<peers::PtyPair> pty;
    std::unique_ptr<ctrlsim::Simulator> sim;
    std::unique_ptr<CPlcMemImage> image;
    std::unique_ptr<CLadderDebugThread> thread;
    int port = 0;
};

} // namespace

TEST_P(MonitorOnSimulator, PollsOnlyTheUsedBytesCyclically)
{
    image->MarkUsed(0x100, 300);
    image->MarkUsed(0x300, 20);
    const std::vector<std::string> cycle = {Read(0x100, 128), Read(0x180, 128), Read(0x200, 44), Read(0x300, 20)};
    ASSERT_TRUE(link().TryOpen());
    StartMonitor();
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_MONITOR_PASS, 0) >= 1; }));
    // After one pass the live buffer holds the controller's RAM.
    for (const auto& [address, count] : {std::pair {0x100, 300}, std::pair {0x300, 20}}) {
        const std::vector<uint8_t> values = image->Values(address, count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(values[i], static_cast<uint8_t>((address + i) * 7 + 3)) << address + i;
    }
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_MONITOR_PASS, 0) >= 3; }));
    SetPlcDebugRun(false);
    thread->Join();
    const std::vector<std::string> reads = ReadsAfterGreeting();
    ASSERT_GE(reads.size(), 12u);
    for (size_t i = 0; i < reads.size(); ++i)
        ASSERT_EQ(reads[i], cycle[i % cycle.size()]) << i;
    // One 6000 after each complete pass (monitoring may end just before the last one).
    const int passes = events.Count(CMD_MONITOR_PASS, 0);
    EXPECT_LE(passes, static_cast<int>(reads.size() / cycle.size()));
    EXPECT_GE(passes, static_cast<int>((reads.size() - 1) / cycle.size()));
    EXPECT_EQ(thread->RequestsSent(), static_cast<int>(reads.size()));
    EXPECT_EQ(thread->RequestsFailed(), 0);
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(MonitorOnSimulator, StoppedSimulatorAndItsReturn)
{
    image->MarkUsed(0x100, 3 * 128);
    const std::vector<std::string> cycle = {Read(0x100, 128), Read(0x180, 128), Read(0x200, 128)};
    ASSERT_TRUE(link().TryOpen());
    StartMonitor();
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_MONITOR_PASS, 0) >= 1; }));

    StopSimulator();
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_OFFLINE, 0) >= 1; }));
    GoOffLine();
    // The link down: "通讯断线.." about every 2 s.
    ASSERT_TRUE(WaitFor([&] { return log.Count(U8("通讯断线..")) >= 2; }));
    const int sent = thread->RequestsSent();
    std::vector<RecordingMonitorLog::Entry> entries = log.Entries();
    std::vector<std::chrono::steady_clock::time_point> downs;
    int timeouts = 0;
    for (const RecordingMonitorLog::Entry& e : entries) {
        if (e.text == U8("通讯断线.."))
            downs.push_back(e.at);
        if (e.text.StartsWith(U8("通讯超时,共发送:"))) {
            ++timeouts;
            EXPECT_TRUE(e.text.EndsWith(U8("  错误包:") + std::to_string(timeouts))) << e.text;
        }
    }
    EXPECT_GE(timeouts, 1);
    EXPECT_EQ(timeouts, thread->RequestsFailed());
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), timeouts) << "each failed request posts 6078";
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(downs[1] - downs[0]).count(), 1990);

    // The simulator is back and the user connects again.
    StartSimulator();
    ASSERT_TRUE(link().TryOpen());
    ASSERT_TRUE(WaitFor([&] { return log.Count(U8("在线监控功能恢复..")) == 1; }));
    const int before = events.Count(CMD_MONITOR_PASS, 0);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_MONITOR_PASS, 0) >= before + 2; }));
    SetPlcDebugRun(false);
    thread->Join();

    std::vector<wxString> lines = log.Lines();
    const auto restored = std::find(lines.begin(), lines.end(), U8("通讯恢复.."));
    ASSERT_NE(restored, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), U8("通讯恢复..")), 1);
    ASSERT_NE(restored + 1, lines.end());
    EXPECT_EQ(*(restored + 1), U8("在线监控功能恢复.."));
    EXPECT_EQ(restored + 2, lines.end()) << "nothing more once polling goes on";
    // Polling goes on with the request after the last one asked.
    const std::vector<std::string> reads = ReadsAfterGreeting();
    ASSERT_GE(reads.size(), 3u);
    for (size_t i = 0; i < reads.size(); ++i)
        ASSERT_EQ(reads[i], cycle[(static_cast<size_t>(sent) + i) % cycle.size()]) << i;
}

INSTANTIATE_TEST_SUITE_P(Lines, MonitorOnSimulator, ::testing::Values(Line::Rtu, Line::Tcp),
                         ::testing::PrintToStringParamName());

namespace {

using MonitorRefusals = MonitorOnSimulator;

// A stand-in of the sleeper that runs the link wait ten times faster and can be
// switched back to the real steps.
class SwitchableSleeper : public IMonitorSleeper
{
public:
    std::atomic<bool> fast {true};
    std::atomic<int> waitSteps {0};
    void Sleep(int ms) override
    {
        if (ms == MonitorPause::WaitStep) {
            ++waitSteps;
            if (fast)
                ms = 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// Holds the thread in its pause after a read, while armed, until released.
class HoldingSleeper : public IMonitorSleeper
{
public:
    void Arm()
    {
        std::lock_guard<std::mutex> lk(mx_);
        armed_ = true;
    }
    bool Holding()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return holding_;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lk(mx_);
        armed_ = false;
        cv_.notify_all();
    }
    // Steps of the thread's wait for the link, each after one look at it.
    int WaitSteps() { return waitSteps_.load(); }
    void Sleep(int ms) override
    {
        if (ms == MonitorPause::WaitStep)
            ++waitSteps_;
        if (ms == MonitorPause::AfterRead) {
            std::unique_lock<std::mutex> lk(mx_);
            holding_ = armed_;
            cv_.wait(lk, [&] { return !armed_; });
            holding_ = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::mutex mx_;
    std::condition_variable cv_;
    bool armed_ = false;
    bool holding_ = false;
    std::atomic<int> waitSteps_ {0};
};

} // namespace

// The link drops and is opened again to a controller of another model while
// the thread is between two requests: it never finds the link off line, yet it
// checks the controller before it polls again.
TEST_P(MonitorRefusals, ControllerChangedBetweenTwoLooksOfTheLoop)
{
    image->MarkUsed(0x100, 8);
    HoldingSleeper sleeper;
    const MonitorStop stop {this};
    ASSERT_TRUE(link().TryOpen());
    sleeper.Arm();
    StartMonitor(&sleeper);
    ASSERT_TRUE(WaitFor([&] { return sleeper.Holding(); }));
    StopSimulator();
    GoOffLine();
    StartSimulator(kM20Model - 1, 0x03);
    sim->ClearRequests();
    ASSERT_TRUE(link().TryOpen());
    sleeper.Release();

    const wxString mismatch = U8("PLC型号不匹配...");
    ASSERT_TRUE(WaitFor([&] { return log.Count(mismatch) >= 1 || ReadsAfterGreeting().size() >= 3; }));
    EXPECT_TRUE(ReadsAfterGreeting().empty()) << "no polling of a controller that was not checked:\n" << Logged();
    const std::vector<wxString> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], U8("通讯恢复.."));
    EXPECT_EQ(lines[1], mismatch);
}

// The link drops during a request's first attempt and is opened again, to a
// controller of another model, before its next attempt: the retries stay on
// the open they began on, and the controller is checked before it is polled.
TEST_P(MonitorRefusals, RetriesOfARequestStayOnTheOpenOfTheLink)
{
    image->MarkUsed(0x100, 8);
    // Long enough that the first attempt still waits when the controller goes.
    link().Settings().TimerOutRec = 3000;
    ASSERT_TRUE(link().TryOpen());
    const int closed = events.Count(CMD_LINK_EVENT, LINK_CLOSED);
    std::atomic<bool> otherController {false};
    linktest::ReopeningHost reopening;
    reopening.reopen = [&] {
        // Once the link's worker has ended and the other controller serves.
        return WaitFor([&] {
            return !IsPlcDebugRun() ||
                   (otherController && events.Count(CMD_LINK_EVENT, LINK_CLOSED) > closed && link().TryOpen());
        });
    };
    HoldingSleeper sleeper;
    const MonitorStop stop {this};
    sleeper.Arm();
    StartMonitor(&sleeper);
    // The monitor ends before the host goes, whatever the test's outcome.
    struct AtScopeEnd {
        std::function<void()> run;
        ~AtScopeEnd() { run(); }
    } stopsTheMonitor {[this] {
        SetPlcDebugRun(false);
        thread->Join();
    }};
    ASSERT_TRUE(WaitFor([&] { return sleeper.Holding(); }));
    // The next read reaches the controller, which keeps its answer and goes away.
    std::atomic<bool> asked {false};
    sim->DropReplies(1);
    sim->SetRequestSink([&](const ctrlsim::LoggedRequest& r) { asked = asked || r.pdu[0] == 0x41; });
    sleeper.Release();
    ASSERT_TRUE(WaitFor([&] { return asked.load(); }));
    StopSimulator();
    StartSimulator(kM20Model - 1, 0x03);
    sim->ClearRequests();
    otherController = true;
    // A loaded machine may let the link's worker close only after all three
    // attempts: the link is opened again from here then.
    const wxString timeout = U8("通讯超时,共发送:");
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<wxString> lines = log.Lines();
        return reopening.claimed ||
               std::any_of(lines.begin(), lines.end(), [&](const wxString& l) { return l.StartsWith(timeout); });
    }));
    if (reopening.Claim()) {
        std::printf("the link was opened again after the request's attempts\n");
        ASSERT_TRUE(reopening.reopen());
    }

    const wxString mismatch = U8("PLC型号不匹配...");
    ASSERT_TRUE(WaitFor([&] { return log.Count(mismatch) >= 1 || !ReadsAfterGreeting().empty(); }));
    EXPECT_TRUE(ReadsAfterGreeting().empty()) << "no read of a controller that was not checked:\n" << Logged();
    EXPECT_TRUE(link().IsLinkOpen());
}

// The link is opened again, to a controller of another model, while the
// on-line flag still stands (the main window has not yet heard of the close):
// the thread checks that controller on what its own open sequence read, not
// on the last controller's model while the sequence runs.
TEST_P(MonitorRefusals, AControllerIsCheckedOnWhatItsOwnOpenRead)
{
    image->MarkUsed(0x100, 8);
    // Long enough that the held greeting is still awaited when the thread looks.
    link().Settings().TimerOutRec = 10000;
    ASSERT_TRUE(link().TryOpen());
    HoldingSleeper sleeper;
    const MonitorStop stop {this};
    sleeper.Arm();
    StartMonitor(&sleeper);
    std::atomic<bool> greeted {false};
    std::atomic<bool> answerTheGreeting {false};
    std::thread opener;
    struct AtScopeEnd {
        std::function<void()> run;
        ~AtScopeEnd() { run(); }
    } cleanUp {[&] {
        answerTheGreeting = true;
        sleeper.Release();
        if (opener.joinable())
            opener.join();
        SetPlcDebugRun(false);
        thread->Join();
    }};
    ASSERT_TRUE(WaitFor([&] { return sleeper.Holding(); }));
    StopSimulator();
    ASSERT_TRUE(WaitFor([&] { return !link().IsLinkOpen(); }));
    StartSimulator(kM20Model - 1, 0x03);
    sim->ClearRequests();
    // The open sequence holds at its greeting, with the link open again.
    sim->SetRequestSink([&](const ctrlsim::LoggedRequest& r) {
        if (r.pdu[0] == 0x45 && !greeted.exchange(true))
            WaitFor([&] { return answerTheGreeting.load(); });
    });
    std::atomic<bool> opened {false};
    opener = std::thread([&] { opened = link().TryOpen(); });
    ASSERT_TRUE(WaitFor([&] { return greeted.load(); }));
    const int stepsBefore = sleeper.WaitSteps();
    sleeper.Release();
    // The thread has looked at the link while the greeting is unanswered.
    ASSERT_TRUE(WaitFor([&] { return sleeper.WaitSteps() > stepsBefore; }));
    answerTheGreeting = true;
    opener.join();
    ASSERT_TRUE(opened);

    const wxString mismatch = U8("PLC型号不匹配...");
    ASSERT_TRUE(WaitFor([&] { return log.Count(mismatch) >= 1 || !ReadsAfterGreeting().empty(); }));
    EXPECT_EQ(log.Count(U8("在线监控功能恢复..")), 0);
    EXPECT_TRUE(ReadsAfterGreeting().empty()) << "no read of a controller that was not checked:\n" << Logged();
}

TEST_P(MonitorRefusals, OtherModelLockedControllerAndMonitoringOff)
{
    image->MarkUsed(0x100, 8);
    SwitchableSleeper sleeper;
    const MonitorStop stop {this};
    ASSERT_TRUE(link().TryOpen());
    StartMonitor(&sleeper);
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_MONITOR_PASS, 0) >= 1; }));
    StopSimulator();
    ASSERT_TRUE(WaitFor([&] { return events.Count(CMD_PLC_OFFLINE, 0) >= 1; }));
    GoOffLine();

    struct Case {
        const char* what;
        int model;
        uint8_t lock;
        const char* line;
    };
    const Case cases[] = {
        {"a controller of another model", kM20Model - 1, 0x03, "PLC型号不匹配..."},
        {"a controller locked for monitoring", kM20Model, 0x01, "PLC加锁状态，在线监控功能受限制。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (sim)
            StopSimulator();
        GoOffLine();
        StartSimulator(c.model, c.lock);
        sim->ClearRequests();
        ASSERT_TRUE(link().TryOpen());
        // The wait periods counted from here see the open link, however long
        // the open took while the fast steps ran on.
        const int from = sleeper.waitSteps;
        ASSERT_TRUE(WaitFor([&] { return sleeper.waitSteps >= from + 3 * kMonitorWaitSteps; }));
        const int upTo = sleeper.waitSteps;
        const int shown = log.Count(U8(c.line));
        // Once per wait period of 200 steps, and again in each new one.
        EXPECT_GE(shown, 2);
        EXPECT_LE(shown, (upTo - from) / kMonitorWaitSteps + 2);
        EXPECT_TRUE(ReadsAfterGreeting().empty()) << "no polling";
        log.Clear();
    }
    EXPECT_EQ(log.Count(U8("在线监控功能恢复..")), 0);

    // Monitoring off while waiting, with the real 10 ms steps.
    sleeper.fast = false;
    const int steps = sleeper.waitSteps;
    ASSERT_TRUE(WaitFor([&] { return sleeper.waitSteps >= steps + 3; }));
    const auto off = std::chrono::steady_clock::now();
    const int atOff = sleeper.waitSteps;
    SetPlcDebugRun(false);
    thread->Join();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - off);
    EXPECT_LE(sleeper.waitSteps - atOff, 1) << "the thread ends within one wait step";
    EXPECT_LT(took.count(), 1000);
    std::printf("monitoring off to the thread joined: %lld ms\n", static_cast<long long>(took.count()));
    EXPECT_EQ(log.Lines().back(), U8("Exit OnLine Mode.."));
    EXPECT_EQ(MonReq_Count(), 0u) << "the list is freed";
}

INSTANTIATE_TEST_SUITE_P(Line, MonitorRefusals, ::testing::Values(Line::Tcp), ::testing::PrintToStringParamName());
