// The ASCII framing on the in-process fake line.
#include "tests/comm/MasterFixture.h"

#include <atomic>
#include <thread>

using namespace mastertest;
using fakeline::Ascii;
using fakeline::Bytes;

namespace {

const std::string kAsciiReadPdu = Bytes({0x03, 0x00, 0x00, 0x00, 0x01});
const std::string kAsciiAnswerPdu = Bytes({0x01, 0x03, 0x02, 0x00, 0x2A});
const std::string kAsciiGoodReply = Ascii(kAsciiAnswerPdu);

class AsciiMaster : public MasterOnFakeLine
{
protected:
    void SetUp() override
    {
        MasterOnFakeLine::SetUp();
        settings.eMode = MB_MODE_ASCII;
    }
};

TEST_F(AsciiMaster, RequestOnTheWire)
{
    AnswerAlways({{kAsciiGoodReply}});
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Ask(kAsciiReadPdu, 4).result, 0);
    ASSERT_EQ(line.RequestCount(), 1u);
    EXPECT_EQ(line.Requests()[0], ":010300000001FB\r\n");
}

TEST_F(AsciiMaster, RepliesAndTheirResults)
{
    // A case whose result is not the time-out waits as long as an attempt may,
    // so that no pause a loaded machine makes looks like the end of a reply.
    constexpr uint32_t kPatient = 3000;
    constexpr uint32_t kShort = 100;
    struct Case {
        const char* name;
        fakeline::Reply reply;
        int result;
        uint32_t timeoutMs = kPatient;
    };
    std::string badLrc = kAsciiGoodReply;
    badLrc[badLrc.size() - 3] = badLrc[badLrc.size() - 3] == '0' ? '1' : '0';
    const std::vector<Case> cases = {
        {"whole", {{kAsciiGoodReply}}, 0},
        {"in two reads, the first without its line end", {{kAsciiGoodReply.substr(0, 6)}, {kAsciiGoodReply.substr(6), 15}}, 0},
        {"CR and LF apart", {{kAsciiGoodReply.substr(0, kAsciiGoodReply.size() - 1)}, {"\n", 15}}, 0},
        {"character by character", [] {
             fakeline::Reply r;
             for (char c : kAsciiGoodReply)
                 r.push_back({std::string(1, c), 1});
             return r;
         }(), 0},
        {"':' restarts decoding", {{":0103" + kAsciiGoodReply}}, 0},
        {"noise before the ':'", {{"xyz\r\n" + kAsciiGoodReply}}, 0},
        {"lower-case hex", {{Ascii(Bytes({0x01, 0x03, 0x02, 0xAB, 0xCD}), true)}}, 14},
        {"lower-case hex that sums to 0", {{":0103020a00FB\r\n"}}, 14},
        {"odd number of digits", {{":0103020020D\r\n"}}, 14},
        {"bad LRC", {{badLrc}}, 14},
        {"2 bytes", {{Ascii(Bytes({0x01}))}}, 13},
        {"exception 2", {{Ascii(Bytes({0x01, 0x83, 0x02}))}}, 2},
        {"another station", {{Ascii(Bytes({0x02, 0x03, 0x02, 0x00, 0x2A}))}}, 16},
        {"no line feed", {{kAsciiGoodReply.substr(0, kAsciiGoodReply.size() - 1)}}, 15, kShort},
        {"something else instead of the line feed", {{kAsciiGoodReply.substr(0, kAsciiGoodReply.size() - 1) + "X"}}, 15, kShort},
        {"another function code, then the answer", {{Ascii(Bytes({0x01, 0x04, 0x02, 0x00, 0x2A}))}, {kAsciiGoodReply, 20}}, 0},
        {"silence", {}, 15, kShort},
        {"a frame over 256 bytes", {{":" + std::string(600, '0') + "\r\n"}}, 15, kShort},
    };
    ASSERT_EQ(Open(), 0);
    for (const Case& c : cases) {
        AnswerAlways(c.reply);
        master.SetResponseTimeout(c.timeoutMs);
        const StrModbusReq q = Ask(kAsciiReadPdu, 4);
        EXPECT_EQ(q.result, c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(testutil::Hex(ReplyOf(q)), "03 02 00 2A") << c.name;
        }
        // Once everything of the case has come, the next ask works.
        ASSERT_TRUE(line.WaitIdle()) << c.name;
        AnswerAlways({{kAsciiGoodReply}});
        master.SetResponseTimeout(kPatient);
        EXPECT_EQ(Ask(kAsciiReadPdu, 4).result, 0) << "after " << c.name;
    }
}

TEST_F(AsciiMaster, EndlessFrameEndsAtTheWaitLimitAndTheLinkRecovers)
{
    // The slave never ends its frame: the attempt is given up after the wait
    // limit, and the transaction does not stay pending. The response time-out
    // and the character gap of 110 baud (1.8 s) are long, so that the pauses a
    // loaded machine makes between the characters never end the frame first.
    settings.ulBaudRate = 110;
    settings.TimerOutRec = 3000;
    std::atomic<bool> askEnded {false};
    line.SetResponder([&](const std::string&, int i) {
        if (i == 0)
            return fakeline::Reply {{":0", 10, nullptr, [&] { return !askEnded.load(); }}};
        return fakeline::Reply {{kAsciiGoodReply}};
    });
    ASSERT_EQ(Open(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(kAsciiReadPdu, 4).result, 15);
    askEnded = true;
    EXPECT_GE(MsSince(t0), 3900);
    EXPECT_EQ(master.dones.back(), (AskDone {0, false, 15}));
    ASSERT_TRUE(line.WaitIdle());
    EXPECT_EQ(Ask(kAsciiReadPdu, 4, 1).result, 0);
}

TEST(AsciiTransport, SendWhileReceivingIsRefused)
{
    CModBusAscii t;
    const uint8_t pdu[] = {0x03, 0, 0, 0, 1};
    t.RxByte(':');
    t.RxByte('0');
    EXPECT_EQ(t.Send(1, pdu, sizeof pdu), 5);
    // A frame end returns it to idle; then sending works.
    t.RxByte('1');
    t.RxByte('\r');
    t.RxByte('\n');
    EXPECT_EQ(t.Send(1, pdu, sizeof pdu), 0);
}

// A request that is loaded but has not gone out has no answer yet: a frame
// that comes before it (a late or stray one) is not taken for it, and a
// stray frame cut off does not end it.
TEST(AsciiTransport, FramesBeforeTheRequestWentOutAreStray)
{
    CModBusAscii t;
    t.SetTimeout(3000);
    t.Start();
    uint32_t ev = 0;
    ASSERT_TRUE(t.Mailbox().Take(ev));
    ASSERT_EQ(ev, uint32_t {MB_EV_READY});
    t.Mailbox().SetBusy();
    for (char c : kAsciiGoodReply)
        t.RxByte(static_cast<uint8_t>(c));
    EXPECT_FALSE(t.Mailbox().HasPending()) << "a whole frame";
    for (char c : kAsciiGoodReply.substr(0, kAsciiGoodReply.size() - 1) + "X")
        t.RxByte(static_cast<uint8_t>(c));
    EXPECT_TRUE(t.IsBusy()) << "a frame cut off";
    // Once the request has gone out, the frame is its answer.
    t.EnableReceiver();
    for (char c : kAsciiGoodReply)
        t.RxByte(static_cast<uint8_t>(c));
    ASSERT_TRUE(t.Mailbox().Take(ev));
    EXPECT_EQ(ev, uint32_t {MB_EV_FRAME});
}

} // namespace
