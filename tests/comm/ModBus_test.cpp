// The master and its RTU framing on the in-process fake line.
#include "tests/comm/MasterFixture.h"

#include <thread>

using namespace mastertest;
using fakeline::Bytes;
using fakeline::Chunk;
using fakeline::Rtu;
using testutil::Hex;

namespace {

const std::string kRtuReadPdu = Bytes({0x03, 0x00, 0x00, 0x00, 0x01});   // FC3, 1 register at 0
const std::string kRtuGoodReply = Rtu(Bytes({0x01, 0x03, 0x02, 0x00, 0x2A})); // its answer: 42

using RtuMaster = MasterOnFakeLine;

TEST_F(RtuMaster, SendsTheFrameAndCopiesTheReply)
{
    AnswerAlways({{kRtuGoodReply}});
    ASSERT_EQ(Open(), 0);
    const StrModbusReq q = Ask(kRtuReadPdu, 4);
    EXPECT_EQ(q.result, 0);
    ASSERT_EQ(line.RequestCount(), 1u);
    EXPECT_EQ(Hex(line.Requests()[0]), "01 03 00 00 00 01 84 0A");
    EXPECT_EQ(Hex(ReplyOf(q)), "03 02 00 2A");
    EXPECT_EQ(q.replyStation, 1);
    // The copy ends at the end of the PDU area; the request stays in front of it.
    EXPECT_EQ(q.replyCopy, q.pdu + MB_PDU_AREA - 4);
    EXPECT_EQ(Hex(q.pdu, 5), "03 00 00 00 01");
    // The port is opened with 8 data bits and 1 stop bit whatever the settings' codes.
    EXPECT_EQ(line.LastPath(), "fake0");
    EXPECT_EQ(line.LastLine().dataBits, 8);
    EXPECT_EQ(line.LastLine().stopBits, 1);
    EXPECT_EQ(line.LastLine().baud, 115200u);
}

TEST_F(RtuMaster, RepliesAndTheirResults)
{
    // A case whose result is not the time-out waits as long as an attempt may,
    // and the line's frame-end silence is the longest of the baud rates (480 ms
    // at 4800 baud), so that no pause a loaded machine makes between the pieces
    // of a reply looks like the end of its frame.
    constexpr uint32_t kPatient = 3000;
    constexpr uint32_t kShort = 100;
    std::atomic<bool> askEnded {false};
    const auto afterTheAsk = [&askEnded] { return askEnded.load(); };
    struct Case {
        const char* name;
        fakeline::Reply reply;
        int result;
        uint32_t timeoutMs = kPatient;
    };
    const std::string badCrc = [] {
        std::string f = kRtuGoodReply;
        f.back() ^= 0x01;
        return f;
    }();
    const std::vector<Case> cases = {
        {"whole", {{kRtuGoodReply}}, 0},
        {"in three pieces", {{kRtuGoodReply.substr(0, 2)}, {kRtuGoodReply.substr(2, 2), 8}, {kRtuGoodReply.substr(4), 8}}, 0},
        {"byte by byte", {{kRtuGoodReply.substr(0, 1)}, {kRtuGoodReply.substr(1, 1), 3}, {kRtuGoodReply.substr(2, 1), 3},
                          {kRtuGoodReply.substr(3, 1), 3}, {kRtuGoodReply.substr(4, 1), 3}, {kRtuGoodReply.substr(5, 1), 3},
                          {kRtuGoodReply.substr(6), 3}}, 0},
        {"after a delay", {{kRtuGoodReply, 60}}, 0},
        {"3 bytes", {{Bytes({0x01, 0x03, 0x02})}}, 13},
        {"bad CRC", {{badCrc}}, 14},
        {"exception 2", {{Rtu(Bytes({0x01, 0x83, 0x02}))}}, 2},
        {"exception 6", {{Rtu(Bytes({0x01, 0x83, 0x06}))}}, 6},
        {"exception code 0", {{Rtu(Bytes({0x01, 0x83, 0x00}))}}, 13},
        {"another station", {{Rtu(Bytes({0x02, 0x03, 0x02, 0x00, 0x2A}))}}, 16},
        {"silence", {}, 15, kShort},
        // The answer comes once the ask has given up: the next ask must not take it.
        {"too late", {{kRtuGoodReply, 0, afterTheAsk}}, 15, kShort},
        {"another function code, then silence", {{Rtu(Bytes({0x01, 0x04, 0x02, 0x00, 0x2A}))}}, 15, kShort},
        {"another function code, then the answer",
         {{Rtu(Bytes({0x01, 0x04, 0x02, 0x00, 0x2A}))}, {kRtuGoodReply, 40}}, 0},
        {"noise in front", {{Bytes({0xFF, 0xFF}) + kRtuGoodReply}}, 14},
        {"oversized", {{kRtuGoodReply + std::string(300, '\x55')}}, 0},
        {"garbage of 300 bytes", {{std::string(300, '\x81')}}, 14},
    };
    settings.ulBaudRate = 4800;
    ASSERT_EQ(Open(), 0);
    for (const Case& c : cases) {
        AnswerAlways(c.reply);
        master.SetResponseTimeout(c.timeoutMs);
        askEnded = false;
        const StrModbusReq q = Ask(kRtuReadPdu, 4);
        askEnded = true;
        EXPECT_EQ(q.result, c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(Hex(ReplyOf(q)), "03 02 00 2A") << c.name;
        }
        // Whatever came before, and once all of it has come, the next ask works.
        ASSERT_TRUE(line.WaitIdle()) << c.name;
        AnswerAlways({{kRtuGoodReply}});
        master.SetResponseTimeout(kPatient);
        EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 0) << "after " << c.name;
    }
    EXPECT_TRUE(master.IsLinkOpen());
}

TEST_F(RtuMaster, RetriesAgainstASilentSlave)
{
    settings.TimerOutRec = 100;
    ASSERT_EQ(Open(), 0);
    const StrModbusReq q = Ask(kRtuReadPdu, 4, 2);
    EXPECT_EQ(q.result, 15);
    EXPECT_EQ(line.RequestCount(), 3u);
    EXPECT_EQ(master.dones, (std::vector<AskDone> {{2, false, 15}}));
}

TEST_F(RtuMaster, FailThenSucceed)
{
    std::string badCrc = kRtuGoodReply;
    badCrc[3] ^= 0x10;
    line.SetResponder([&](const std::string&, int i) { return fakeline::Reply {{i == 0 ? badCrc : kRtuGoodReply}}; });
    ASSERT_EQ(Open(), 0);
    StrModbusReq q = Request(1, kRtuReadPdu, 4);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 3));
    EXPECT_EQ(q.result, 0);
    EXPECT_EQ(line.RequestCount(), 2u);
    // The report carries the retry used and the code of the failed attempt.
    EXPECT_EQ(master.dones, (std::vector<AskDone> {{1, true, 14}}));
}

TEST_F(RtuMaster, BroadcastCompletesWithoutAReply)
{
    // A response time-out far beyond any load: a broadcast that waited for a
    // reply would take all of it.
    settings.TimerOutRec = 60000;
    ASSERT_EQ(Open(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    StrModbusReq q = Request(0, Bytes({0x06, 0x00, 0x01, 0x00, 0x05}), 5);
    EXPECT_TRUE(master.ModbusMasterAsk(q, 0));
    const auto ms = MsSince(t0);
    EXPECT_GE(ms, 28);
    EXPECT_LT(ms, 60000) << "a broadcast has no reply to wait for";
    EXPECT_EQ(q.result, 0);
    EXPECT_EQ(q.replyLen, 0);
    ASSERT_TRUE(line.WaitIdle());
    ASSERT_EQ(line.RequestCount(), 1u);
    EXPECT_EQ(line.Requests()[0], Rtu(Bytes({0x00, 0x06, 0x00, 0x01, 0x00, 0x05})));
}

TEST_F(RtuMaster, ClosedLinkSendsNothing)
{
    AnswerAlways({{kRtuGoodReply}});
    StrModbusReq q = Request(1, kRtuReadPdu, 4);
    EXPECT_FALSE(master.ModbusMasterAsk(q, 2));
    EXPECT_EQ(q.result, 12);

    ASSERT_EQ(Open(), 0);
    EXPECT_TRUE(master.IsLinkOpen());
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 0);
    master.CloseLink();
    EXPECT_FALSE(master.IsLinkOpen());
    q = Request(1, kRtuReadPdu, 4);
    EXPECT_FALSE(master.ModbusMasterAsk(q, 2));
    EXPECT_EQ(q.result, 12);
    EXPECT_EQ(line.RequestCount(), 1u);
    EXPECT_EQ(master.GetLastError(), 12);
    // Only transactions are reported; a failed ask on a closed link is not one.
    EXPECT_EQ(master.dones.size(), 1u);
}

TEST_F(RtuMaster, RequestsTheMasterRefuses)
{
    ASSERT_EQ(Open(), 0);
    struct Case {
        const char* name;
        uint16_t reqLen;
        uint16_t expLen;
    };
    for (const Case& c : {Case {"empty", 0, 4}, Case {"longer than 253", 254, 4}, Case {"reply over 300", 5, 301}}) {
        StrModbusReq q = Request(1, kRtuReadPdu, c.expLen);
        q.reqLen = c.reqLen;
        EXPECT_FALSE(master.ModbusMasterAsk(q, 0)) << c.name;
        EXPECT_NE(q.result, 0) << c.name;
    }
    EXPECT_EQ(line.RequestCount(), 0u);
}

TEST_F(RtuMaster, OpenResults)
{
    settings.nSlaveUid = 0;
    EXPECT_EQ(Open(), 2) << "station 0 on a serial link";
    settings.nSlaveUid = 1;
    settings.eMode = 7;
    EXPECT_EQ(Open(), 2) << "no such framing";
    settings.eMode = MB_MODE_RTU;
    line.RefuseOpen(true);
    EXPECT_EQ(Open(), 3);
    EXPECT_NE(master.LastOpenError(), "");
    line.RefuseOpen(false);
    settings.m_sComPath[0] = 0;
    master.SetComPortResolver([](int) { return std::string(); });
    EXPECT_EQ(Open(), 3) << "no device for the port number";
    EXPECT_FALSE(master.IsLinkOpen());

    // Without a path, the port number becomes a device path through the resolver.
    master.SetComPortResolver([](int n) { return "fake-com" + std::to_string(n); });
    settings.ucPort = 3;
    settings.eParity = 2;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(line.LastPath(), "fake-com3");
    EXPECT_EQ(line.LastLine().parity, 2);
    EXPECT_EQ(Open(), 8) << "a worker runs already";
    EXPECT_EQ(master.resets, 6) << "every open resets the statistics";
}

TEST_F(RtuMaster, EveryCloseCallsOnClosed)
{
    ASSERT_EQ(Open(), 0);
    master.CloseLink();
    EXPECT_EQ(master.closed, 2) << "once from the worker, once at the end of the close";
    master.CloseLink();
    EXPECT_EQ(master.closed, 3);
    EXPECT_FALSE(master.IsLinkOpen());
    // The link opens again after a close.
    AnswerAlways({{kRtuGoodReply}});
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 0);
}

TEST_F(RtuMaster, LineFailureClosesTheLink)
{
    ASSERT_EQ(Open(), 0);
    line.HangUp();
    for (int i = 0; i < 12000 && (master.IsLinkOpen() || master.closed.load() < 1); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(master.IsLinkOpen());
    EXPECT_GE(master.closed.load(), 1);
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 12);
}

TEST_F(RtuMaster, ResponseTimeoutIsClamped)
{
    struct Case {
        uint32_t ms;
        bool inRange;
        uint32_t stored;
    };
    CModbusRTU rtu;
    for (const Case& c : {Case {20, false, 50}, Case {10000, false, 9000}, Case {300, true, 300},
                          Case {50, true, 50}, Case {9000, true, 9000}}) {
        EXPECT_EQ(rtu.SetTimeout(c.ms), c.inRange) << c.ms;
        EXPECT_EQ(rtu.GetTimeout(), c.stored) << c.ms;
    }
    EXPECT_TRUE(master.SetResponseTimeout(20)) << "no link: nothing to set";
    settings.TimerOutRec = 100;
    ASSERT_EQ(Open(), 0);
    EXPECT_FALSE(master.SetResponseTimeout(20));
    // The longer time-out is used by the next ask: a reply later than the
    // open's time-out is taken.
    EXPECT_TRUE(master.SetResponseTimeout(kPatientMs));
    AnswerAlways({{kRtuGoodReply, 250}});
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 0);
    EXPECT_EQ(master.Settings().TimerOutRec, 300) << "the settings are not changed";
}

TEST_F(RtuMaster, NoReplyCheckGives17)
{
    master.SetReplyCheck(nullptr);
    AnswerAlways({{kRtuGoodReply}});
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 17);
}

TEST_F(RtuMaster, TheCheckDecidesAndSeesTheRequest)
{
    master.SetReplyCheck([](const uint8_t* pdu, uint16_t* len, StrModbusReq* req) -> uint8_t {
        // Accepts only a reply carrying the register address asked for.
        return *len == 4 && pdu[3] == req->pdu[2] ? 0 : 3;
    });
    line.SetResponder([](const std::string& r, int) {
        return fakeline::Reply {{Rtu(Bytes({0x01, 0x03, 0x02, 0x00, static_cast<uint8_t>(r[3])}))}};
    });
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Ask(Bytes({0x03, 0x00, 0x07, 0x00, 0x01}), 4).result, 0);
    master.SetReplyCheck([](const uint8_t*, uint16_t*, StrModbusReq*) -> uint8_t { return 3; });
    EXPECT_EQ(Ask(kRtuReadPdu, 4, 1).result, 3);
    EXPECT_EQ(CModBus::LastCheckResult(), 3);
    EXPECT_EQ(master.dones.back(), (AskDone {1, false, 3}));
}

TEST_F(RtuMaster, ConcurrentAskersEachGetTheirOwnAnswer)
{
    // The slave answers with the register address it was asked for.
    line.SetResponder([](const std::string& r, int) {
        return fakeline::Reply {{Rtu(Bytes({0x01, 0x03, 0x02, static_cast<uint8_t>(r[2]), static_cast<uint8_t>(r[3])}))}};
    });
    ASSERT_EQ(Open(), 0);
    std::atomic<int> wrong {0};
    auto asker = [&](int base) {
        for (int i = 0; i < 25; ++i) {
            const uint8_t a = static_cast<uint8_t>(base + i);
            StrModbusReq q = Request(1, Bytes({0x03, 0x00, a, 0x00, 0x01}), 4);
            if (!master.ModbusMasterAsk(q, 0) || q.replyLen != 4 || q.replyCopy[3] != a)
                ++wrong;
        }
    };
    std::thread t1(asker, 0), t2(asker, 100), t3(asker, 200);
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(line.RequestCount(), 75u);
}

// What follows a reply on the line (the rest of an oversized one, noise) is
// left there once the transaction has ended, for the next request to drop.
// Read on, it made frames while no request was out, and one that ended just as
// the next request was loaded was taken as that request's answer.
TEST(RtuTransport, InputAfterTheTransactionWaitsForTheNextRequest)
{
    fakeline::FakeLine line;
    line.SetResponder([](const std::string&, int) { return fakeline::Reply {{kRtuGoodReply + std::string(300, '\x55')}}; });
    CModbusRTU t;
    t.SetSerialFactory(line.Factory());
    ASSERT_EQ(t.PortOpen(0, "fake0", 4800, 0), 0);
    t.SetTimeout(3000);
    t.Start();
    // The worker's loop: events are asked for until one comes.
    const auto nextEvent = [&t] {
        uint32_t ev = 0;
        for (int i = 0; i < 100000; ++i) {
            if (t.GetEvent(ev))
                return ev;
        }
        return uint32_t {0xFFFF};
    };
    const auto* pdu = reinterpret_cast<const uint8_t*>(kRtuReadPdu.data());
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        t.Mailbox().SetBusy();
        t.SetExpectedLength(4);
        t.DiscardStaleInput();
        EXPECT_EQ(line.MasterUnread(), 0);
        ASSERT_EQ(t.Send(1, pdu, static_cast<uint16_t>(kRtuReadPdu.size())), 0);
        ASSERT_EQ(nextEvent(), uint32_t {MB_EV_SENT});
        t.EnableReceiver();
        ASSERT_EQ(nextEvent(), uint32_t {MB_EV_FRAME});
        uint8_t station = 0;
        const uint8_t* reply = nullptr;
        uint16_t len = 0;
        ASSERT_EQ(t.Receive(station, reply, len), MB_FRAME_OK);
        EXPECT_EQ(Hex(reply, len), "03 02 00 2A");
        t.Finish(0);
        ASSERT_TRUE(line.WaitIdle());
        // The worker goes on asking for events while no request is out.
        t.Mailbox().Wake();
        uint32_t ev = 0;
        EXPECT_FALSE(t.GetEvent(ev));
        EXPECT_FALSE(t.Mailbox().HasPending()) << "event " << ev;
        EXPECT_EQ(line.MasterUnread(), 300);
    }
    t.Stop();
    t.PortClose();
}

TEST_F(RtuMaster, PauseAfterEveryTransaction)
{
    settings.Timer2Frame = 60;
    master.Settings().Timer2Frame = 60;
    AnswerAlways({{kRtuGoodReply}});
    ASSERT_EQ(Open(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(kRtuReadPdu, 4).result, 0);
    EXPECT_GE(MsSince(t0), 60);
}

} // namespace
