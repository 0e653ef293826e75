// The master against the fault-injecting controller simulator: late replies on
// RTU, ASCII and TCP, a cut-off ASCII reply, the settings an open keeps, and the
// rates without a termios speed code.
#include "comm/serial/SerialBaud.h"
#include "comm/serial/SerialPort.h"
#include "tests/comm/MasterFixture.h"
#include "tests/comm/Peers.h"
#include "tests/comm/sim/Simulator.h"

#include <sys/resource.h>
#include <thread>

using namespace mastertest;
using fakeline::Bytes;

namespace {

// FC3, one register at a; the simulator holds 3a + 1 there.
StrModbusReq ReadOne(int a)
{
    return Request(1, Bytes({0x03, 0x00, a, 0x00, 0x01}), 4);
}

int ValueOf(const StrModbusReq& q)
{
    return q.replyLen == 4 ? (q.replyCopy[2] << 8) | q.replyCopy[3] : -1;
}

struct FaultLinkCase {
    const char* name;
    uint32_t mode;
    uint16_t timeoutMs;
    int failedWith;  // what the request that timed out reports
};

std::ostream& operator<<(std::ostream& os, const FaultLinkCase& c) { return os << c.name; }

class OnEachLink : public ::testing::TestWithParam<FaultLinkCase>
{
protected:
    // Serves the simulator on the case's kind of link and opens the master on it.
    void Open(uint16_t timeoutMs)
    {
        const FaultLinkCase c = GetParam();
        master.SetReplyCheck(AcceptAll);
        LinkSettings s;
        s.eMode = c.mode;
        s.TimerOutRec = timeoutMs;
        if (c.mode == MB_MODE_TCP) {
            const int port = sim.ServeTcp(0);
            ASSERT_GT(port, 0);
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(port);
        } else {
            const std::string path =
                sim.ServeSerial(c.mode == MB_MODE_RTU ? ctrlsim::Framing::Rtu : ctrlsim::Framing::Ascii);
            ASSERT_NE(path, "");
            std::strcpy(s.m_sComPath, path.c_str());
        }
        ASSERT_EQ(master.OpenLink(s), 0) << master.LastOpenError();
    }

    ctrlsim::Simulator sim;
    RecordingMaster master;
};

// The answer to a request that timed out is never taken for the next request's:
// it comes after the time-out, before the next request goes out.
TEST_P(OnEachLink, LateReplyIsNotTakenAsTheNextAnswer)
{
    const FaultLinkCase c = GetParam();
    Open(c.timeoutMs);
    if (HasFatalFailure())
        return;

    sim.HoldNextReply();
    StrModbusReq q = ReadOne(0);
    EXPECT_FALSE(master.ModbusMasterAsk(q, 0));
    EXPECT_EQ(q.result, c.failedWith);
    sim.ReleaseHeldReply();
    ASSERT_TRUE(sim.WaitHeldReplySent());
    // At once the next requests, each answered with its own data.
    for (int a : {7, 8, 9}) {
        q = ReadOne(a);
        EXPECT_TRUE(master.ModbusMasterAsk(q, 0)) << "register " << a << ": " << q.result;
        EXPECT_EQ(ValueOf(q), 3 * a + 1) << "register " << a;
    }
    EXPECT_EQ(sim.RequestCount(), 4u);
    EXPECT_TRUE(master.IsLinkOpen());
}

// 300 ms is a socket time-out of 1 s on TCP; a TCP time-out shows as 13.
INSTANTIATE_TEST_SUITE_P(Links, OnEachLink,
                         ::testing::Values(FaultLinkCase {"rtu", MB_MODE_RTU, 250, MB_ERR_TIMEOUT},
                                           FaultLinkCase {"ascii", MB_MODE_ASCII, 250, MB_ERR_TIMEOUT},
                                           FaultLinkCase {"tcp", MB_MODE_TCP, 300, MB_ERR_NO_REPLY}),
                         [](const ::testing::TestParamInfo<FaultLinkCase>& i) { return std::string(i.param.name); });

double ProcessCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// An open link with nothing to do sleeps: its worker waits in poll(), it does not spin.
TEST_P(OnEachLink, IdleLinkTakesNoProcessor)
{
    Open(300);
    if (HasFatalFailure())
        return;
    StrModbusReq q = ReadOne(1);
    ASSERT_TRUE(master.ModbusMasterAsk(q, 0));
    const double cpu0 = ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double cpu = ProcessCpuMs() - cpu0;
    const double wall = static_cast<double>(MsSince(t0));
    // A spinning worker takes about the whole wall time (less on a busy machine,
    // never more); the simulator's own threads look at their lines 50 times a
    // second. The figure itself is comm_LinkTimeouts_bench's.
    EXPECT_LT(cpu, 0.25 * wall) << cpu << " ms of processor in " << wall << " ms";
    EXPECT_TRUE(master.IsLinkOpen());
}

TEST(AsciiCutOff, EndsWithATimeoutAndTheLinkGoesOn)
{
    ctrlsim::Simulator sim;
    const std::string path = sim.ServeSerial(ctrlsim::Framing::Ascii);
    ASSERT_NE(path, "");
    RecordingMaster master;
    master.SetReplyCheck(AcceptAll);
    LinkSettings s;
    s.eMode = MB_MODE_ASCII;
    s.TimerOutRec = 500;
    std::strcpy(s.m_sComPath, path.c_str());
    ASSERT_EQ(master.OpenLink(s), 0) << master.LastOpenError();

    // ":0103" and then nothing: the reply stops in the middle.
    sim.CutNextReply(5);
    const auto t0 = std::chrono::steady_clock::now();
    StrModbusReq q = ReadOne(0);
    EXPECT_FALSE(master.ModbusMasterAsk(q, 0));
    const auto ms = MsSince(t0);
    EXPECT_EQ(q.result, MB_ERR_TIMEOUT);
    // Not before the time-out; that it ends at about it, not at twice it, is
    // measured by comm_LinkTimeouts_bench.
    EXPECT_GE(ms, 450);
    q = ReadOne(3);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0)) << q.result;
    EXPECT_EQ(ValueOf(q), 10);
}

// The open uses the settings it is given, not the master's own record.
TEST(OpenSettings, PortNumberAndPauseComeFromTheGivenSettings)
{
    RecordingMaster master;
    master.SetReplyCheck(AcceptAll);
    master.SetComPortResolver([](int) { return std::string(); });
    ASSERT_EQ(master.Settings().ucPort, 1);
    LinkSettings s;
    s.ucPort = 9;
    EXPECT_EQ(master.OpenLink(s), MB_ERR_PORT);
    EXPECT_NE(master.LastOpenError().find("port 9"), std::string::npos) << master.LastOpenError();

    ctrlsim::Simulator sim;
    const std::string path = sim.ServeSerial(ctrlsim::Framing::Rtu);
    ASSERT_NE(path, "");
    std::strcpy(s.m_sComPath, path.c_str());
    s.Timer2Frame = 80;
    ASSERT_EQ(master.OpenLink(s), 0) << master.LastOpenError();
    EXPECT_EQ(master.Settings().Timer2Frame, 0) << "the master's own record is not changed";
    EXPECT_EQ(master.OpenSettings().ucPort, 9);
    const auto t0 = std::chrono::steady_clock::now();
    StrModbusReq q = ReadOne(2);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
    EXPECT_GE(MsSince(t0), 80) << "the pause after the transaction";
    EXPECT_EQ(ValueOf(q), 7);
}

// 14,400 and 28,800 baud have no termios speed code: the link opens them through
// the arbitrary-rate interface, on a socat pseudo-terminal pair.
TEST(ArbitraryRates, LinkOpensAndTalks)
{
    testutil::TempDir dir;
    peers::PtyPair pty(dir.path());
    ASSERT_TRUE(pty.Ok());
    ctrlsim::Simulator sim;
    ASSERT_NE(sim.ServeSerial(ctrlsim::Framing::Rtu, pty.A()), "");
    for (uint32_t baud : {14400u, 28800u}) {
        SerialPort port;
        SerialLineSettings line;
        line.baud = baud;
        ASSERT_TRUE(port.Open(pty.B(), line)) << baud << ": " << port.LastError();
        EXPECT_EQ(SerialBaud_Current(port.Fd()), baud);
        port.Close();

        RecordingMaster master;
        master.SetReplyCheck(AcceptAll);
        LinkSettings s;
        s.ulBaudRate = baud;
        std::strcpy(s.m_sComPath, pty.B().c_str());
        ASSERT_EQ(master.OpenLink(s), 0) << baud << ": " << master.LastOpenError();
        StrModbusReq q = ReadOne(4);
        EXPECT_TRUE(master.ModbusMasterAsk(q, 0)) << baud << ": " << q.result;
        EXPECT_EQ(ValueOf(q), 13) << baud;
    }
}

} // namespace
