// The master against independent Modbus slaves: libmodbus (RTU on a pseudo-terminal,
// TCP on 127.0.0.1) and pymodbus (RTU, ASCII and TCP), and the exact bytes on the line.
#include "comm/serial/SerialPort.h"
#include "support/serial/ComPorts.h"
#include "tests/comm/MasterFixture.h"
#include "tests/comm/Peers.h"

#include <thread>

using namespace mastertest;
using fakeline::Ascii;
using fakeline::Bytes;
using fakeline::Rtu;
using testutil::Hex;

namespace {

std::string NoSpaces(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// One request and the reply PDU the slaves' common map gives for it.
struct Op {
    const char* name;
    std::string request;
    uint16_t expLen;
    std::string reply;  // hex; empty when only the result code is checked
    int result = 0;
};

// Holding register a = 3a + 1, input register a = a ^ 0x5A5A, coil a = (a % 3 == 0),
// discrete input a = a % 2. Writes are read back.
const std::vector<Op>& Ops()
{
    static const std::vector<Op> ops = {
        {"FC3 125 registers", Bytes({0x03, 0x00, 0x00, 0x00, 0x7D}), 252, ""},
        {"FC3 read 5 holding registers at 10", Bytes({0x03, 0x00, 0x0A, 0x00, 0x05}), 12,
         "03 0A 00 1F 00 22 00 25 00 28 00 2B"},
        {"FC4 read 3 input registers at 0", Bytes({0x04, 0x00, 0x00, 0x00, 0x03}), 8, "04 06 5A 5A 5A 5B 5A 58"},
        {"FC1 read 10 coils at 0", Bytes({0x01, 0x00, 0x00, 0x00, 0x0A}), 4, "01 02 49 02"},
        {"FC2 read 8 discrete inputs at 0", Bytes({0x02, 0x00, 0x00, 0x00, 0x08}), 3, "02 01 AA"},
        {"FC6 write register 100", Bytes({0x06, 0x00, 0x64, 0x12, 0x34}), 5, "06 00 64 12 34"},
        {"FC3 reads it back", Bytes({0x03, 0x00, 0x64, 0x00, 0x01}), 4, "03 02 12 34"},
        {"FC16 write registers 200..202", Bytes({0x10, 0x00, 0xC8, 0x00, 0x03, 0x06, 0, 1, 0, 2, 0, 3}), 5,
         "10 00 C8 00 03"},
        {"FC3 reads them back", Bytes({0x03, 0x00, 0xC8, 0x00, 0x03}), 8, "03 06 00 01 00 02 00 03"},
        {"FC5 coil 1 on", Bytes({0x05, 0x00, 0x01, 0xFF, 0x00}), 5, "05 00 01 FF 00"},
        {"FC1 reads it back", Bytes({0x01, 0x00, 0x01, 0x00, 0x01}), 3, "01 01 01"},
        {"FC15 write 10 coils at 20", Bytes({0x0F, 0x00, 0x14, 0x00, 0x0A, 0x02, 0x55, 0x01}), 5,
         "0F 00 14 00 0A"},
        {"FC1 reads them back", Bytes({0x01, 0x00, 0x14, 0x00, 0x0A}), 4, "01 02 55 01"},
        {"FC3 past the map: exception 2", Bytes({0x03, 0x27, 0x0F, 0x00, 0x05}), 12, "", 2},
    };
    return ops;
}

struct PeerKind {
    const char* name;
    bool python;
    uint32_t mode;
};

std::ostream& operator<<(std::ostream& os, const PeerKind& p) { return os << p.name; }

class Slaves : public ::testing::TestWithParam<PeerKind>
{
protected:
    // Starts the slave and opens the master on it.
    void StartAndOpen()
    {
        const PeerKind k = GetParam();
        const bool tcp = k.mode == MB_MODE_TCP;
        std::vector<std::string> argv;
        if (k.python)
            argv = {testutil::Python(), peers::PySlave()};
        else
            argv = {peers::MbSlave()};
        if (tcp) {
            port = peers::FreePort();
            argv.insert(argv.end(), {"tcp", std::to_string(port), "60"});
        } else {
            pty = std::make_unique<peers::PtyPair>(dir.path());
            ASSERT_TRUE(pty->Ok());
            argv.insert(argv.end(), {k.mode == MB_MODE_ASCII ? "ascii" : "rtu", pty->A(), "115200", "N", "60"});
        }
        ASSERT_TRUE(slave.Start(argv, dir.file("slave.log")));
        if (tcp) {
            ASSERT_TRUE(WaitListening()) << slave.Output();
        } else {
            ASSERT_TRUE(slave.WaitOpened(pty->A(), 15000)) << slave.Output();
        }

        master.SetReplyCheck(AcceptAll);
        settings.eMode = k.mode;
        settings.nSlaveUid = 1;
        settings.ulBaudRate = 115200;
        settings.TimerOutRec = 5000;  // a slave process slowed by a loaded machine still answers in time
        if (tcp) {
            std::strcpy(settings.m_sHost, "127.0.0.1");
            settings.m_wPort = static_cast<uint16_t>(port);
        } else {
            std::strcpy(settings.m_sComPath, pty->B().c_str());
        }
        ASSERT_EQ(master.OpenLink(settings), 0) << master.LastOpenError();
    }
    bool WaitListening()
    {
        for (int i = 0; i < 1500; ++i) {
            if (slave.Output().find("listening") != std::string::npos)
                return true;
            if (GetParam().python) {
                // pymodbus says nothing when it listens: try to connect.
                CModbusTCP probe;
                if (probe.Connect("127.0.0.1", static_cast<uint16_t>(port), 200, 1000) == 0)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testutil::TempDir dir;
    std::unique_ptr<peers::PtyPair> pty;
    peers::Process slave;
    int port = 0;
    RecordingMaster master;
    LinkSettings settings;
};

TEST_P(Slaves, ReadAndWriteCoilsAndRegisters)
{
    StartAndOpen();
    if (HasFatalFailure())
        return;
    for (const Op& op : Ops()) {
        StrModbusReq q = Request(1, op.request, op.expLen);
        const bool ok = master.ModbusMasterAsk(q, 1);
        EXPECT_EQ(q.result, op.result) << op.name;
        EXPECT_EQ(ok, op.result == 0) << op.name;
        if (!op.reply.empty()) {
            EXPECT_EQ(Hex(ReplyOf(q)), op.reply) << op.name;
        }
        if (op.result == 0 && op.reply.empty()) {
            // 125 registers: 3a + 1 each.
            ASSERT_EQ(q.replyLen, 252) << op.name;
            for (int a = 0; a < 125; ++a)
                EXPECT_EQ((q.replyCopy[2 + 2 * a] << 8) | q.replyCopy[3 + 2 * a], (3 * a + 1) & 0xFFFF) << a;
        }
    }
    if (!GetParam().python && GetParam().mode == MB_MODE_RTU) {
        // libmodbus logs each request it received, CRC included.
        const std::string first = NoSpaces(Hex(Rtu(Bytes({0x01}) + Ops()[1].request)));
        EXPECT_NE(slave.Output().find("req " + first), std::string::npos) << slave.Output();
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, Slaves,
                         ::testing::Values(PeerKind {"libmodbus_rtu", false, MB_MODE_RTU},
                                           PeerKind {"libmodbus_tcp", false, MB_MODE_TCP},
                                           PeerKind {"pymodbus_rtu", true, MB_MODE_RTU},
                                           PeerKind {"pymodbus_ascii", true, MB_MODE_ASCII},
                                           PeerKind {"pymodbus_tcp", true, MB_MODE_TCP}),
                         [](const ::testing::TestParamInfo<PeerKind>& i) { return std::string(i.param.name); });

// The test plays the slave on the far side of the pseudo-terminal pair.
class FarSide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(far.Open(pty.A(), SerialLineSettings {115200, 8, 0, 1})) << far.LastError();
        master.SetReplyCheck(AcceptAll);
        std::strcpy(settings.m_sComPath, pty.B().c_str());
        settings.ulBaudRate = 115200;
        // A slave thread slowed by a loaded machine still answers in time.
        settings.TimerOutRec = 10000;
    }
    void TearDown() override
    {
        stop = true;
        if (slave.joinable())
            slave.join();
    }
    // Reads one request: what arrives until 5 ms of silence.
    std::string ReadRequest(int timeoutMs)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (far.WaitInput(got.empty() ? 10 : 5) != 1) {
                if (!got.empty())
                    break;
                continue;
            }
            char buf[600];
            const long n = far.Read(buf, sizeof buf);
            if (n < 0)
                break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    // Answers requests in turn with the given chunks (each written after a pause).
    void Serve(std::vector<fakeline::Reply> replies)
    {
        slave = std::thread([this, replies] {
            size_t i = 0;
            while (!stop) {
                const std::string r = ReadRequest(50);
                if (r.empty())
                    continue;
                requests.push_back(r);
                const fakeline::Reply& reply = replies[std::min(i++, replies.size() - 1)];
                for (const fakeline::Chunk& c : reply) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
                    far.Write(c.bytes.data(), c.bytes.size(), 1000);
                }
                ++replied;
            }
        });
    }

    testutil::TempDir dir;
    peers::PtyPair pty {dir.path()};
    SerialPort far;
    RecordingMaster master;
    LinkSettings settings;
    std::thread slave;
    std::atomic<bool> stop {false};
    std::vector<std::string> requests;  // read after the slave thread ended
    std::atomic<size_t> replied {0};    // replies written whole
    // Until the slave has written `n` replies whole.
    bool WaitForReplies(size_t n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (replied < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return replied >= n;
    }
};

TEST_F(FarSide, RtuRequestIsExact)
{
    const std::string good = Rtu(Bytes({0x01, 0x03, 0x02, 0x00, 0x2A}));
    Serve({{{good}}});
    ASSERT_EQ(master.OpenLink(settings), 0);
    StrModbusReq q = Request(1, Bytes({0x03, 0x00, 0x00, 0x00, 0x01}), 4);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
    EXPECT_EQ(Hex(ReplyOf(q)), "03 02 00 2A");
    TearDown();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Hex(requests[0]), "01 03 00 00 00 01 84 0A");
}

TEST_F(FarSide, AsciiRequestIsExact)
{
    settings.eMode = MB_MODE_ASCII;
    Serve({{{Ascii(Bytes({0x01, 0x03, 0x02, 0x00, 0x2A}))}}});
    ASSERT_EQ(master.OpenLink(settings), 0);
    StrModbusReq q = Request(1, Bytes({0x03, 0x00, 0x00, 0x00, 0x01}), 4);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
    TearDown();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], ":010300000001FB\r\n");
}

TEST_F(FarSide, PortNumberFromThePortList)
{
    // Settings that hold only a port number find the device in the machine's list.
    ComPorts_AddExtraPath(wxString::FromUTF8(pty.B()));
    const int number = ComPorts_NumberOf(wxString::FromUTF8(pty.B()));
    ASSERT_GT(number, 0);
    ASSERT_LT(number, 256);
    settings.m_sComPath[0] = 0;
    settings.ucPort = static_cast<uint8_t>(number);
    Serve({{{Rtu(Bytes({0x01, 0x03, 0x02, 0x00, 0x2A}))}}});
    ASSERT_EQ(master.OpenLink(settings), 0) << master.LastOpenError();
    StrModbusReq q = Request(1, Bytes({0x03, 0x00, 0x00, 0x00, 0x01}), 4);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
}

// Garbage, truncated, oversized and split replies on a real terminal line: each
// bad one fails only its own attempt, and the master keeps working.
TEST_F(FarSide, MasterSurvivesBadReplies)
{
    const std::string good = Rtu(Bytes({0x01, 0x03, 0x02, 0x00, 0x2A}));
    std::string garbage;
    for (int i = 0; i < 200; ++i)
        garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    struct Case {
        const char* name;
        fakeline::Reply reply;
        int result;
    };
    const std::vector<Case> cases = {
        {"garbage", {{garbage}}, -1},
        {"truncated", {{good.substr(0, 3)}}, 13},
        {"oversized", {{good + garbage + garbage}}, 0},
        {"split in four", {{good.substr(0, 1)}, {good.substr(1, 2), 4}, {good.substr(3, 2), 4}, {good.substr(5), 4}}, 0},
        {"bad CRC", {{good.substr(0, 6) + "\x00"}}, 14},
        {"foreign function code", {{Rtu(Bytes({0x01, 0x2B, 0x00}))}}, 15},
        {"good", {{good}}, 0},
    };
    std::vector<fakeline::Reply> script;
    for (const Case& c : cases) {
        script.push_back(c.reply);
        script.push_back({{good}});  // the ask after it
    }
    // At this rate the master ends a frame after 480 ms of silence: the pieces
    // of the split reply come well within it on a loaded machine too.
    settings.ulBaudRate = 4800;
    Serve(script);
    ASSERT_EQ(master.OpenLink(settings), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // An ask that ends in its time-out has a short one.
        master.SetResponseTimeout(c.result == MB_ERR_TIMEOUT ? 200 : settings.TimerOutRec);
        StrModbusReq q = Request(1, Bytes({0x03, 0x00, 0x00, 0x00, 0x01}), 4);
        master.ModbusMasterAsk(q, 0);
        master.SetResponseTimeout(settings.TimerOutRec);
        if (c.result >= 0) {
            EXPECT_EQ(q.result, c.result) << c.name;
        } else {
            EXPECT_NE(q.result, 0) << c.name;
        }
        // What is left of the reply is on the line, for the next request to drop.
        ASSERT_TRUE(WaitForReplies(2 * i + 1)) << c.name;
        q = Request(1, Bytes({0x03, 0x00, 0x00, 0x00, 0x01}), 4);
        EXPECT_TRUE(master.ModbusMasterAsk(q, 0)) << "after " << c.name << ": " << q.result;
        EXPECT_EQ(Hex(ReplyOf(q)), "03 02 00 2A") << "after " << c.name;
    }
    EXPECT_TRUE(master.IsLinkOpen());
}

} // namespace
