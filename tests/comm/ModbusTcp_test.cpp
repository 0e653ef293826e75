// The TCP framing against a scripted server on 127.0.0.1, and the USB framing.
#include "tests/comm/MasterFixture.h"

#include "support/bytes/ByteIO.h"
#include "tests/comm/Peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace mastertest;
using fakeline::Bytes;
using testutil::Hex;

namespace {

// A Modbus TCP server whose answers the test writes. One client at a time.
class ScriptServer
{
public:
    // A default Answer sends nothing and keeps the connection open, which is how a test plays a
    // silent server.
    struct Answer {
        std::string bytes;
        int delayMs = 0;
        bool close = false;  // hang up after the bytes (if any)
    };
    using Script = std::function<Answer(const std::string& frame, int index)>;

    // The port is left at 0, so the kernel picks a free one and getsockname reads it back. The
    // socket listens before the constructor returns, so a client can connect at once, even if the
    // thread has not reached accept yet.
    ScriptServer()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because Run uses fd_ as soon as it begins.
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptServer()
    {
        // The order matters: the thread still polls fd_ until it has seen stop_, so the socket is
        // closed after the join. The polls last 20 ms at most, which keeps the join short unless a
        // script's delay is running.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }
    void SetScript(Script s)
    {
        // The server thread copies script_ under the same lock, so a test can change the script
        // while a client is connected. The new one applies from the next frame the server records.
        std::lock_guard<std::mutex> lk(mx_);
        script_ = std::move(s);
    }
    std::vector<std::string> Frames()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return frames_;
    }
    int Connections()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return connections_;
    }

    // The usual answer: the request's header with the given PDU.
    static std::string Frame(uint16_t tid, uint8_t unit, const std::string& pdu, int lengthField = -1)
    {
        // Starting from zeros leaves the protocol id in bytes 2 and 3 at 0. Without a lengthField
        // the true length is written, the unit plus the PDU: 5 for a 4-byte PDU. A lengthField of
        // 0 or more is written as it is, so that a test can send a false one.
        std::string h(7, '\0');
        Put16BE(h.data(), tid);
        Put16BE(h.data() + 4, static_cast<uint16_t>(lengthField >= 0 ? lengthField : pdu.size() + 1));
        h[6] = static_cast<char>(unit);
        return h + pdu;
    }

private:
    // Here n is the size out must reach in total, not the number of bytes to add. The result is
    // false when the client hangs up, the read fails or the server is stopped before that.
    bool ReadN(int c, std::string& out, size_t n)
    {
        while (out.size() < n && !stop_) {
            // Waiting in slices of 20 ms lets the loop see stop_ even if the client stays silent.
            pollfd p {c, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buf[512];
            // No more than the missing bytes are taken, so the start of a following frame stays in
            // the socket for the next call.
            const ssize_t r = recv(c, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0)
                return false;
            out.append(buf, static_cast<size_t>(r));
        }
        return out.size() >= n;
    }
    void Serve(int c)
    {
        while (!stop_) {
            std::string f;
            if (!ReadN(c, f, 7))
                return;
            // The length field counts the unit, which is already among the 7 bytes read, hence 6
            // and not 7. A read request with length 6 makes a frame of 12 bytes.
            if (!ReadN(c, f, 6 + Get16BE(f.data() + 4)))
                return;
            Script s;
            int index;
            {
                std::lock_guard<std::mutex> lk(mx_);
                frames_.push_back(f);
                // The index counts frames over the server's whole life. Neither a new script nor a
                // new connection sets it back to 0.
                index = static_cast<int>(frames_.size()) - 1;
                s = script_;
            }
            // The script runs on the server thread and outside the lock, so it may take its time,
            // and Frames() or SetScript() do not wait for it.
            const Answer a = s ? s(f, index) : Answer {};
            if (a.delayMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
            // MSG_NOSIGNAL turns a send to a client that has gone into an error return; otherwise
            // SIGPIPE would end the whole test program.
            if (!a.bytes.empty())
                send(c, a.bytes.data(), a.bytes.size(), MSG_NOSIGNAL);
            if (a.close)
                return;
        }
    }
    // Serve returns only when its client is finished or the server stops. A second client is
    // therefore accepted, and counted in connections_, after the first has gone.
    void Run()
    {
        while (!stop_) {
            pollfd p {fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            {
                std::lock_guard<std::mutex> lk(mx_);
                ++connections_;
            }
            Serve(c);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
    std::mutex mx_;
    Script script_;
    std::vector<std::string> frames_;
    int connections_ = 0;
};

uint16_t Tid(const std::string& f) { return Get16BE(f.data()); }

const std::string kTcpReadPdu = Bytes({0x03, 0x00, 0x00, 0x00, 0x01});
const std::string kTcpAnswerPdu = Bytes({0x03, 0x02, 0x00, 0x2A});

class TcpMaster : public ::testing::Test
{
protected:
    // Only prepares the settings. Each test opens the link itself, so it can change the time-out
    // or the port first.
    void SetUp() override
    {
        master.SetReplyCheck(AcceptAll);
        settings.eMode = MB_MODE_TCP;
        std::strcpy(settings.m_sHost, "127.0.0.1");
        settings.m_wPort = static_cast<uint16_t>(server.Port());
        settings.TimerOutRec = 3000;  // replies come well within it on a loaded machine
        settings.nSlaveUid = 1;
    }
    // Answers with the request's transaction id and unit.
    void AnswerWith(const std::string& pdu)
    {
        // The PDU is captured by value, because the script is called long after this function has
        // returned.
        server.SetScript([pdu](const std::string& f, int) {
            return ScriptServer::Answer {ScriptServer::Frame(Tid(f), static_cast<uint8_t>(f[6]), pdu)};
        });
    }
    // The expected reply length of 4 fits a read of one register: function code, byte count and
    // two data bytes. With no retries by default, each result belongs to a single exchange.
    StrModbusReq Ask(const std::string& pdu = kTcpReadPdu, uint8_t station = 1, int retries = 0)
    {
        StrModbusReq q = Request(station, pdu, 4);
        master.ModbusMasterAsk(q, retries);
        return q;
    }

    // Declared before master and so destroyed after it: the server is still there while the master
    // shuts down.
    ScriptServer server;
    RecordingMaster master;
    LinkSettings settings;
};

TEST_F(TcpMaster, FrameAndTransactionIds)
{
    int calls = 0;
    server.SetScript([&](const std::string& f, int i) {
        ++calls;
        // The second request gets a foreign transaction id.
        const uint16_t tid = i == 1 ? static_cast<uint16_t>(Tid(f) + 7) : Tid(f);
        return ScriptServer::Answer {ScriptServer::Frame(tid, static_cast<uint8_t>(f[6]), kTcpAnswerPdu)};
    });
    ASSERT_EQ(master.OpenLink(settings), 0);
    StrModbusReq q = Ask();
    EXPECT_EQ(q.result, 0);
    EXPECT_EQ(Hex(ReplyOf(q)), "03 02 00 2A");
    // The answer carries id 8 where 1 was sent. The ask after it succeeds, so a wrong id costs
    // just its own exchange.
    EXPECT_EQ(Ask().result, 13) << "wrong transaction id";
    EXPECT_EQ(Ask().result, 0);
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 3u);
    // MBAP: id, protocol 0, length = PDU + 1, unit, PDU.
    EXPECT_EQ(Hex(frames[0]), "00 00 00 00 00 06 01 03 00 00 00 01");
    EXPECT_EQ(Tid(frames[1]), 1);
    EXPECT_EQ(Tid(frames[2]), 2) << "a failed exchange advances the id too";
}

TEST_F(TcpMaster, BadLengthFieldsFailWithoutOverrun)
{
    struct Case {
        const char* name;
        // From 0 up, the value goes into the header as it is. -1 stands for the true length, and
        // -2 for the true length with unit 9 in place of the one asked.
        int lengthField;
        std::string pdu;
        int result;
    };
    // Length 259 would mean a PDU of 258 bytes, over the 253 allowed. Length 3 covers the unit and
    // 03 02, so 00 2A is left over and must not spoil the next ask. Length 9 promises 8 PDU bytes
    // where 4 come, so that case lasts until the socket time-out.
    const std::vector<Case> cases = {
        {"length 0", 0, "", 13},
        {"length 0xFFFF", 0xFFFF, std::string(600, '\x03'), 13},
        {"length 259", 259, std::string(300, '\x03'), 13},
        {"length 1: no PDU", 1, "", 14},
        {"longer than it says", 3, kTcpAnswerPdu, 0},
        {"shorter than it says, then silence", 9, kTcpAnswerPdu, 13},
        {"another unit", -2, kTcpAnswerPdu, 16},
        {"exception 4", -1, Bytes({0x83, 0x04}), 4},
    };
    ASSERT_EQ(master.OpenLink(settings), 0);
    for (const Case& c : cases) {
        server.SetScript([&c](const std::string& f, int) {
            const uint8_t unit = c.lengthField == -2 ? 9 : static_cast<uint8_t>(f[6]);
            return ScriptServer::Answer {
                ScriptServer::Frame(Tid(f), unit, c.pdu, c.lengthField >= 0 ? c.lengthField : -1)};
        });
        const StrModbusReq q = Ask();
        EXPECT_EQ(q.result, c.result) << c.name;
        AnswerWith(kTcpAnswerPdu);
        EXPECT_EQ(Ask().result, 0) << "after " << c.name;
    }
    // One connection for all cases shows that a bad frame is dealt with on the open socket,
    // without connecting again.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(TcpMaster, SilentServerFailsWith13AfterTheSocketTimeout)
{
    server.SetScript([](const std::string&, int) { return ScriptServer::Answer {}; });
    settings.TimerOutRec = 300;
    ASSERT_EQ(master.OpenLink(settings), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask().result, 13);
    const auto ms = MsSince(t0);
    // The bound is a little under 1 s to leave room for timer inaccuracy, yet far above the 300 ms
    // that were set.
    EXPECT_GE(ms, 950) << "300 ms is a 1 s socket time-out";
    EXPECT_LT(ms, 60000) << "the silent server must not hold the ask";
}

// No script is set, so the server never answers. The ask still succeeds, with an empty reply and
// after a pause of about 60 ms, because unit 0 is a broadcast and no slave answers one.
TEST_F(TcpMaster, UnitZeroIsNotRead)
{
    ASSERT_EQ(master.OpenLink(settings), 0);
    const auto t0 = std::chrono::steady_clock::now();
    StrModbusReq q = Request(0, Bytes({0x06, 0x00, 0x01, 0x00, 0x05}), 5);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
    EXPECT_GE(MsSince(t0), 58);
    EXPECT_EQ(q.replyLen, 0);
    // Nothing in the ask waits for the server, so its thread gets a moment to read and record the
    // frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(server.Frames()[0][6], 0);
}

TEST_F(TcpMaster, SocketTimeoutInWholeSeconds)
{
    struct Case {
        uint32_t ms;
        uint32_t seconds;
    };
    CModbusTCP tcp;
    // Milliseconds are rounded up to whole seconds, with 1 s as the least: 1001 becomes 2 and 20
    // becomes 1. GetTimeout gives the rounded value back, not the one that was set.
    for (const Case& c : {Case {300, 1}, Case {1000, 1}, Case {1001, 2}, Case {2500, 3}, Case {20, 1}}) {
        tcp.SetTimeout(c.ms);
        EXPECT_EQ(tcp.SocketTimeoutSeconds(), c.seconds) << c.ms;
        EXPECT_EQ(tcp.GetTimeout(), c.seconds * 1000) << c.ms;
    }
}

TEST_F(TcpMaster, ClosedConnectionClosesTheLink)
{
    server.SetScript([](const std::string&, int) { return ScriptServer::Answer {"", 0, true}; });
    ASSERT_EQ(master.OpenLink(settings), 0);
    // Only failure is required here, not a particular code, as the hang-up may be noticed at
    // different points of the exchange.
    EXPECT_NE(Ask(kTcpReadPdu, 1, 3).result, 0);
    // The closed link and the count of close notices are both awaited, since they need not change
    // at the same moment. The limit is 12000 times 5 ms, one minute.
    for (int i = 0; i < 12000 && (master.IsLinkOpen() || master.closed.load() < 1); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(master.IsLinkOpen());
    EXPECT_GE(master.closed.load(), 1);
    // An ask on a closed link fails with 12 and does not connect by itself; that takes another
    // OpenLink.
    EXPECT_EQ(Ask().result, 12);
    // A new open connects again and starts the ids from 0.
    AnswerWith(kTcpAnswerPdu);
    ASSERT_EQ(master.OpenLink(settings), 0);
    EXPECT_EQ(Ask().result, 0);
    EXPECT_EQ(Tid(server.Frames().back()), 0);
}

TEST_F(TcpMaster, HangUpOfAnIdleConnectionClosesTheLink)
{
    // The answer comes, then the server hangs up while nothing is asked.
    server.SetScript([](const std::string& f, int) {
        return ScriptServer::Answer {ScriptServer::Frame(Tid(f), static_cast<uint8_t>(f[6]), kTcpAnswerPdu), 0, true};
    });
    ASSERT_EQ(master.OpenLink(settings), 0);
    EXPECT_EQ(Ask().result, 0);
    for (int i = 0; i < 400 && (master.IsLinkOpen() || master.closed.load() < 1); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(master.IsLinkOpen()) << "seen by the worker without a request";
    EXPECT_GE(master.closed.load(), 1);
}

uint8_t RecordCheckThread(const uint8_t*, uint16_t*, StrModbusReq*);
// Atomic because the check stores it on whichever thread asks, while the test reads it on its own.
std::atomic<std::thread::id> g_checkThread;
uint8_t RecordCheckThread(const uint8_t*, uint16_t*, StrModbusReq*)
{
    g_checkThread.store(std::this_thread::get_id());
    return 0;
}

TEST_F(TcpMaster, EachAskerRunsItsOwnExchange)
{
    // No hand-over to the worker: the reply is read and checked on the thread
    // that asks, whichever thread that is.
    AnswerWith(kTcpAnswerPdu);
    master.SetReplyCheck(RecordCheckThread);
    ASSERT_EQ(master.OpenLink(settings), 0);
    for (int round = 0; round < 2; ++round) {
        std::thread::id asker;
        int result = -1;
        std::thread th([&] {
            asker = std::this_thread::get_id();
            result = Ask().result;
        });
        // The join comes before result and asker are read, so these plain variables need no lock.
        th.join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_checkThread.load(), asker) << "round " << round;
    }
    EXPECT_EQ(Ask().result, 0);
    EXPECT_EQ(g_checkThread.load(), std::this_thread::get_id());
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Tid(frames[i]), i) << "one id sequence for every asker";
}

TEST_F(TcpMaster, ConnectFailures)
{
    // FreePort has closed its socket again, so a connection to this port is refused.
    settings.m_wPort = static_cast<uint16_t>(peers::FreePort());
    EXPECT_EQ(master.OpenLink(settings), 3) << "nothing listens";
    EXPECT_NE(master.LastOpenError(), "");
    settings.m_sHost[0] = 0;
    EXPECT_EQ(master.OpenLink(settings), 3) << "no host";
    EXPECT_FALSE(master.IsLinkOpen());
}

class HookMaster : public RecordingMaster
{
public:
    bool OnConnected(int fd) override
    {
        connectedFd = fd;
        return false;  // ignored by the master
    }
    // Starts at -1, so a value of 0 or more proves that the hook was called with a real
    // descriptor.
    int connectedFd = -1;
};

TEST(TcpHook, OnConnectedGetsTheSocket)
{
    ScriptServer server;
    HookMaster master;
    LinkSettings s;
    s.eMode = MB_MODE_TCP;
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(server.Port());
    ASSERT_EQ(master.OpenLink(s), 0);
    EXPECT_GE(master.connectedFd, 0);
    EXPECT_TRUE(master.IsLinkOpen());
}

TEST(UsbLink, OpensButNoExchangeWorks)
{
    RecordingMaster master;
    master.SetReplyCheck(AcceptAll);
    LinkSettings s;
    s.eMode = MB_MODE_USB;
    // /dev/null opens, swallows what is written and reads as end of file, so the link comes up but
    // no reply can arrive. The ask allows one retry, yet a single completion is recorded.
    std::strcpy(s.usbpath, "/dev/null");
    ASSERT_EQ(master.OpenLink(s), 0);
    StrModbusReq q = Request(1, Bytes({0x45, 0x02}), 26);
    EXPECT_FALSE(master.ModbusMasterAsk(q, 1));
    EXPECT_EQ(q.result, 13);
    EXPECT_EQ(master.dones, (std::vector<AskDone> {{1, false, 13}}));
}

} // namespace
