// The device request layer: event records, the clock, the FIFO, device blocks and
// their callback at the simulator, and the standard Modbus executor against the
// libmodbus and pymodbus slaves.
#include "comm/device/DamArea.h"
#include "comm/device/DevParamTransfer.h"
#include "comm/device/DeviceRequests.h"
#include "tests/comm/Peers.h"
#include "tests/comm/device/FakeDevParamConfig.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/FixedClock.h"

#include <cstring>
#include <functional>

using namespace linktest;

namespace {

// Builds one event record as the parser reads it: the time bytes as given, then channel and code,
// each low byte first. With the eight time bytes the tests pass, a record is 12 bytes long.
ctrlsim::Bytes Record(std::initializer_list<int> time, int channel, int code)
{
    ctrlsim::Bytes r;
    // The time bytes are binary-coded decimal, so 0x22 0x03 0x15 reads as 2022-03-15. The last two
    // are the milliseconds, low byte first: 0x45 0x01 gives 145.
    for (int b : time)
        r.push_back(static_cast<uint8_t>(b));
    r.push_back(static_cast<uint8_t>(channel & 0xFF));
    r.push_back(static_cast<uint8_t>(channel >> 8));
    r.push_back(static_cast<uint8_t>(code & 0xFF));
    r.push_back(static_cast<uint8_t>(code >> 8));
    return r;
}

TEST(EventRecords, Texts)
{
    struct Case {
        int channel, code;
        const char* text;
    };
    // Codes 0 and 1 name the channel with a D, codes 2 and 5 with an A, each padded to three
    // digits. Codes 6 and 0x1234 fall back to "event" and the decimal code without the channel;
    // 0x1234 = 4660 also proves that both code bytes are read.
    const std::vector<Case> cases = {
        {7, 1, "2022-03-15 10:20:30 145ms Device Node:D007 L2H"},
        {12, 0, "2022-03-15 10:20:30 145ms Device Node:D012 H2L"},
        {3, 2, "2022-03-15 10:20:30 145ms Device Node:A003 N2L"},
        {3, 5, "2022-03-15 10:20:30 145ms Device Node:A003 H2N"},
        {3, 6, "2022-03-15 10:20:30 145ms Device Node:event 6"},
        {3, 0x1234, "2022-03-15 10:20:30 145ms Device Node:event 4660"},
    };
    for (const Case& c : cases) {
        const ctrlsim::Bytes r = Record({0x22, 0x03, 0x15, 0x10, 0x20, 0x30, 0x45, 0x01}, c.channel, c.code);
        EXPECT_EQ(comApp_EventRecordText(r.data()), c.text) << c.code;
    }
}

TEST(EventRecords, CountsAreBoundedByTheBytes)
{
    // Builds a FIFO reply: byte count and record count, both high byte first, then the records.
    // The byte count covers the count word and 12 bytes a record, so two records give 2 + 24 = 26.
    // The three arguments are independent so that a case can make the header disagree with the
    // data.
    auto fifo = [](int byteCount, int count, int records) {
        ctrlsim::Bytes d = {static_cast<uint8_t>(byteCount >> 8), static_cast<uint8_t>(byteCount & 0xFF),
                            static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)};
        for (int i = 0; i < records; ++i) {
            const ctrlsim::Bytes r = Record({0x24, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00}, i, 1);
            d.insert(d.end(), r.begin(), r.end());
        }
        return d;
    };
    struct Case {
        const char* name;
        ctrlsim::Bytes data;
        int records;
    };
    // The parser must take the smallest of three limits. A byte count of 14 leaves room for (14 -
    // 2) / 12 = 1 record, though the header says 5 and 3 are present. A header that claims 19
    // records over 28 copied bytes gives 2. Two bytes do not even hold the 4-byte header and give
    // 0.
    const std::vector<Case> cases = {
        {"count 0", fifo(2, 0, 0), 0},
        {"count 2", fifo(26, 2, 2), 2},
        {"count above the byte count", fifo(14, 5, 3), 1},
        {"count above the bytes copied", fifo(2 + 12 * 19, 19, 2), 2},
        {"too short for a header", ctrlsim::Bytes {0, 2}, 0},
    };
    for (const Case& c : cases) {
        wxArrayString lines;
        EXPECT_EQ(comApp_ParseEventRecords(lines, c.data.data(), c.data.size()), c.records) << c.name;
        // The return value and the number of lines added must agree, also when nothing was parsed.
        EXPECT_EQ(static_cast<int>(lines.size()), c.records) << c.name;
    }
    wxArrayString lines;
    const ctrlsim::Bytes two = fifo(26, 2, 2);
    comApp_ParseEventRecords(lines, two.data(), two.size());
    EXPECT_EQ(lines[0], "2024-01-02 03:04:05 006ms Device Node:D000 L2H") << "the first at data byte 4";
    EXPECT_EQ(lines[1], "2024-01-02 03:04:05 006ms Device Node:D001 L2H") << "the second at 16";
}

// A fixed moment whose fields all differ, so that swapped bytes in the clock request would show.
// The 999 ms need both bytes of the millisecond field.
wxDateTime Clock2024()
{
    wxDateTime t(15, wxDateTime::Mar, 2024, 10, 20, 30, 999);
    return t;
}

using DeviceLayer = LinkOnSimulator;

TEST_F(DeviceLayer, ClockAndFifo)
{
    // Nothing is served or opened yet, so both calls must fail here, before TryOpen brings the
    // link on line.
    EXPECT_FALSE(comApp_SetDevTime(1)) << "not on line";
    uint8_t buf[300];
    EXPECT_FALSE(comApp_FifoRead(buf, 0x10));
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    {
        FixedClock clock(0);
        clock.SetMilliseconds(Clock2024().GetValue().GetValue());
        EXPECT_TRUE(comApp_SetDevTime(1));
    }
    // Unlike the event records, the clock goes out in plain binary: 18 is year 24, 03 the month,
    // 0F the day, 0A 14 1E the time 10:20:30. The milliseconds come high byte first, 03 E7 = 999.
    EXPECT_EQ(ctrlsim::Hex(sim.device().State().clock), "09 01 18 03 0F 0A 14 1E 03 E7");

    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.fifos[0x10] = {Record({0x22, 0x03, 0x15, 0x10, 0x20, 0x30, 0x45, 0x01}, 7, 1),
                         Record({0x22, 0x03, 0x15, 0x10, 0x20, 0x31, 0x00, 0x00}, 8, 0)};
    });
    size_t copied = 0;
    ASSERT_TRUE(comApp_FifoRead(buf, 0x10, &copied));
    // The 4-byte header and two records of 12 bytes. The parser gets this length and not the size
    // of buf, as only these bytes belong to the reply.
    EXPECT_EQ(copied, 4u + 24u);
    wxArrayString lines;
    EXPECT_EQ(comApp_ParseEventRecords(lines, buf, copied), 2);
    EXPECT_EQ(lines[0], "2022-03-15 10:20:30 145ms Device Node:D007 L2H");
    EXPECT_EQ(lines[1], "2022-03-15 10:20:31 000ms Device Node:D008 H2L");
    // The read itself succeeds for an empty FIFO. buf is reused from the previous read, so the new
    // header and length must keep the old records from being parsed again.
    ASSERT_TRUE(comApp_FifoRead(buf, 0x11, &copied));
    lines.clear();
    EXPECT_EQ(comApp_ParseEventRecords(lines, buf, copied), 0) << "an empty FIFO";
}

TEST_F(DeviceLayer, BlocksAndTheirCallback)
{
    // Declared before any block request, because its constructor installs it as the configuration
    // that the device layer asks for sizes and offsets.
    FakeDevParamConfig config;
    config.AddBlock(kDevBlockLive1, 12);
    config.AddBlock(kDevBlockClock, 9);
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    const ctrlsim::Bytes live = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockLive1] = live; });
    uint8_t out[32];
    // The fill value marks untouched bytes: after the read, out[12] must still be 0xEE, which
    // proves that exactly the block's 12 bytes were copied.
    std::memset(out, 0xEE, sizeof out);
    ASSERT_TRUE(comApp_DevRead10F01(out));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 13), (std::vector<uint8_t> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xEE}));
    EXPECT_EQ(config.Block(kDevBlockLive1, config.image), live) << "and into the parameter image";
    // Function 0x48, then the block id 0x10F01 low byte first (01 0F 01 00), then operation 6, the
    // read.
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 01 0F 01 00 06 00");

    // A reply for another block: fails, copies nothing, says nothing.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.foreignIdReplies.insert(kDevBlockLive1); });
    std::memset(out, 0xEE, sizeof out);
    // Cleared here so that the list checked after the refused read below holds only what these two
    // failures added.
    DevParamErrorList_Clear();
    EXPECT_FALSE(comApp_DevRead10F01(out));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_TRUE(DevParamErrorList().empty());

    // A refused read: exactly one line.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.insert({kDevBlockClock, 6}); });
    EXPECT_FALSE(comApp_DevRead10F03(out));
    // The names come from the fake: KeyName gives "key10F03", OpName gives "op6" and appends
    // ".0x80" for an error. A change to either changes this text.
    EXPECT_EQ(DevParamErrorList(), (std::vector<wxString> {"eMMBFunc_devPm_CB,key10F03,op6.0x80\r\n"}));

    // A write takes the image's bytes; the device's status decides.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.foreignIdReplies.clear(); });
    // The bytes to send are those the first successful read stored in the image through its
    // callback.
    EXPECT_TRUE(comApp_DevWriteBlock(kDevBlockLive1)) << "writes are not refused";
    EXPECT_EQ(sim.device().State().blocks[kDevBlockLive1], live) << "the image's bytes of the block went out";
    // The request is still answered, but a non-zero status in the answer must make the call fail.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.writeStatus[kDevBlockLive1] = 5; });
    EXPECT_FALSE(comApp_DevWriteBlock(kDevBlockLive1));
    // An id the configuration does not know: nothing is sent.
    const size_t before = sim.RequestCount();
    EXPECT_FALSE(comApp_DevRead30F10(out));
    EXPECT_EQ(sim.RequestCount(), before);
}

TEST_F(DeviceLayer, WholeDeviceStepsAndTheNtpCommand)
{
    FakeDevParamConfig config;
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    // A refused step 13 on block 0x200 counts as done and adds no line.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.insert({kDevBlockWholeDevice, 13}); });
    DevParamErrorList_Clear();
    DevBlockHeader h;
    h.id = kDevBlockWholeDevice;
    h.operation = DEVOP_DELETE_ROM;
    uint32_t length = 0, expected = 0;
    // Build returns false on success and fills length and expected, which Init then needs. Mind
    // the order: Build takes length before expected, Init takes expected before length. Both
    // variables have the same type, so a swap would compile.
    ASSERT_FALSE(DevBlockReq_Build(h, length, expected, config.ParamImage()));
    StrModbusReq req;
    DevBlockReq_Init(req, expected, length, h);
    EXPECT_TRUE(comApp_DevBlockAsk(req));
    EXPECT_TRUE(DevParamErrorList().empty());
    // A refused step 12 is a failure with its line.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.insert({kDevBlockWholeDevice, 12}); });
    // Unlike step 13, this step carries data: the fake supplies 100 bytes for it.
    h.operation = DEVOP_DOWNLOAD_ALL;
    ASSERT_FALSE(DevBlockReq_Build(h, length, expected, config.ParamImage()));
    DevBlockReq_Init(req, expected, length, h);
    EXPECT_FALSE(comApp_DevBlockAsk(req));
    EXPECT_EQ(DevParamErrorList().size(), 1u);
    // The NTP command is a single write of block 0x10F04 without data.
    EXPECT_EQ(comApp_DevCmd10F04(), 0);
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 04 0F 01 00 33 00 00 00");
}

TEST_F(DeviceLayer, IoModuleDebugRequest)
{
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    sim.device().Update([](ctrlsim::ControllerState& c) {
        // The areas differ in unit size: AI has 2 bytes a unit, IB 1, the counters 4, and the
        // 'I','.' area is addressed in bits. The leading bytes differ from the wanted ones, so a
        // wrong offset shows in the data.
        c.ioAreas[DamArea::AI] = {0, 0, 0x11, 0x22, 0x33, 0x44};
        c.ioAreas[DamArea::IB] = {0xA1, 0xA2, 0xA3};
        c.ioAreas[DamTag('I', '.')] = {0x0F, 0xF0};
        c.ioAreas[DamArea::Counter] = {1, 2, 3, 4, 5, 6, 7, 8};
        c.ioAreas[DamArea::QB] = {0, 0, 0, 0, 0, 0};
    });
    // Reads: the frame, the reply size from the area's units, the data handed on.
    struct Read {
        uint16_t area, address, count;
        const char* pdu;
        std::vector<uint8_t> data;
    };
    // Address and count are in units. AI address 1 starts at byte 2 and two units give 4 bytes;
    // counter 1 starts at byte 4. Nine bits from bit 8 need two bytes: 0xF0 and, past the end of
    // the area, 0x00.
    const Read reads[] = {
        {DamArea::AI, 1, 2, "48 00 0F 09 00 06 00 41 49 01 00 02 00", {0x11, 0x22, 0x33, 0x44}},
        {DamArea::IB, 1, 2, "48 00 0F 09 00 06 00 49 42 01 00 02 00", {0xA2, 0xA3}},
        {DamTag('I', '.'), 8, 9, "48 00 0F 09 00 06 00 49 2E 08 00 09 00", {0xF0, 0x00}},
        {DamArea::Counter, 1, 1, "48 00 0F 09 00 06 00 63 63 01 00 01 00", {5, 6, 7, 8}},
    };
    // Static, so that the handler can reach it without a capture. It is cleared before each read,
    // or data left from the last one could hide a handler that was not called.
    static std::vector<uint8_t> got;
    auto keep = [](_damComReq* r, const uint8_t* data) { got.assign(data, data + damArea_ByteSize(r->area, r->count)); };
    for (const Read& c : reads) {
        SCOPED_TRACE(c.pdu);
        got.clear();
        _damComReq read;
        read.area = c.area;
        read.address = c.address;
        read.count = c.count;
        read.callback = keep;
        EXPECT_TRUE(comApp_DevRecordAsk(read));
        EXPECT_EQ(got, c.data);
        EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), c.pdu);
    }

    // Writes: one unit carries the value held in the record, more units the data pointed at.
    _damComReq write;
    // A record reads unless this is set to 0, as the reads above leave it alone.
    write.read = 0;
    write.area = DamArea::AQ;
    write.count = 1;
    // An AQ unit has 2 bytes, so only the low half of the value is sent, low byte first: EF BE.
    // The operation byte is 07 here instead of 06.
    write.value = 0x1234BEEF;
    EXPECT_TRUE(comApp_DevRecordAsk(write));
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 00 0F 09 00 07 00 41 51 00 00 01 00 EF BE");
    uint8_t bytes[3] = {7, 8, 9};
    write.area = DamArea::QB;
    write.address = 2;
    write.count = 3;
    // With a count above 1 the data pointer is used, and the value still held from the previous
    // write must not be sent. Three bytes from address 2 change bytes 2 to 4 of the six.
    write.data = bytes;
    EXPECT_TRUE(comApp_DevRecordAsk(write));
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 00 0F 09 00 07 00 51 42 02 00 03 00 07 08 09");
    EXPECT_EQ(sim.device().State().ioAreas.at(DamArea::QB), (ctrlsim::Bytes {0, 0, 7, 8, 9, 0}));

    // A tag that names no area is not sent.
    const size_t asked = sim.RequestCount();
    _damComReq unknown;
    unknown.area = DamTag('X', 'Y');
    unknown.count = 1;
    unknown.callback = keep;
    EXPECT_FALSE(comApp_DevRecordAsk(unknown));
    EXPECT_EQ(sim.RequestCount(), asked);
}

TEST_F(DeviceLayer, IoModuleDebugReplyOfOtherDataCallsNoHandler)
{
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioAreas[DamArea::AI].assign(32, 0x5A); });
    static int calls;
    // A static keeps its value when the test is repeated in one process, so it is reset here.
    calls = 0;
    _damComReq read;
    read.area = DamArea::AI;
    read.address = 2;
    read.count = 8;
    read.callback = [](_damComReq*, const uint8_t*) { ++calls; };
    // A reply one byte short of its 13 + 16 bytes, and one about another address.
    const std::function<void(ctrlsim::ControllerState&)> faults[] = {
        [](ctrlsim::ControllerState& c) { c.ioReplyShortBy = 1; },
        [](ctrlsim::ControllerState& c) { c.ioEchoSkew = 1; },
    };
    for (const auto& fault : faults) {
        // Both faults are reset before one is set, so each pass tests a single fault.
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.ioReplyShortBy = 0;
            c.ioEchoSkew = 0;
            fault(c);
        });
        EXPECT_FALSE(comApp_DevRecordAsk(read));
        EXPECT_EQ(calls, 0);
    }
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioEchoSkew = 0; });
    // A rejected reply must not disturb the link or the record: the same record is asked again and
    // its handler runs once.
    EXPECT_TRUE(comApp_DevRecordAsk(read)) << "the next ask works";
    EXPECT_EQ(calls, 1);
}

// ---- the standard Modbus executor ----

TEST_F(DeviceLayer, ExecutorRefusesWithoutSending)
{
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    uint16_t words[130] = {};
    struct Case {
        uint8_t function;
        uint16_t quantity;
    };
    const size_t before = sim.RequestCount();
    // Each quantity is one above the limit of its function: 125 registers to read, 123 to write,
    // 2000 bits to read, 1968 to write. The rest are a quantity of 0 and two function codes the
    // executor does not handle.
    for (const Case& c : {Case {3, 126}, Case {4, 126}, Case {16, 124}, Case {1, 2001}, Case {2, 2001},
                          Case {15, 1969}, Case {3, 0}, Case {7, 1}, Case {0x41, 1}}) {
        MbmRequestDesc d;
        d.function = c.function;
        d.quantity = c.quantity;
        EXPECT_FALSE(comApp_RecordRead(d, words)) << int(c.function) << " " << c.quantity;
    }
    EXPECT_EQ(sim.RequestCount(), before);
    SetPlcOnLine(false);
    MbmRequestDesc d;
    // A request that is valid in itself, so only the off-line state can be the reason for the
    // refusal.
    d.function = 3;
    d.quantity = 1;
    EXPECT_FALSE(comApp_RecordRead(d, words)) << "not on line";
    EXPECT_EQ(sim.RequestCount(), before);
}

struct PeerCase {
    const char* name;
    bool python;
    uint32_t mode;
};
// Lets GoogleTest print a failing parameter by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const PeerCase& p) { return os << p.name; }

// Uses the link of the simulator fixture but talks to a slave in a separate process, over TCP or a
// pseudo-terminal pair. A test calls StartPeer first, then sends requests through Do.
class ExecutorAtPeers : public LinkOnSimulator, public ::testing::WithParamInterface<PeerCase>
{
protected:
    // Returns void because the ASSERT macros require it. They leave only this function, so the
    // caller must check HasFatalFailure before going on.
    void StartPeer()
    {
        const PeerCase k = GetParam();
        std::vector<std::string> argv = k.python ? std::vector<std::string> {testutil::Python(), peers::PySlave()}
                                                 : std::vector<std::string> {peers::MbSlave()};
        LinkSettings& s = link().Settings();
        s.eMode = k.mode;
        s.TimerOutRec = 5000;  // a slave process slowed by a loaded machine still answers in time
        if (k.mode == MB_MODE_TCP) {
            const int port = peers::FreePort();
            argv.insert(argv.end(), {"tcp", std::to_string(port), "60"});
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(port);
        } else {
            // The slave opens end A and the link end B, so the pair must exist before either
            // starts.
            pty = std::make_unique<peers::PtyPair>(dir.path());
            ASSERT_TRUE(pty->Ok());
            argv.insert(argv.end(), {"rtu", pty->A(), "115200", "N", "60"});
            std::strcpy(s.m_sComPath, pty->B().c_str());
        }
        ASSERT_TRUE(slave.Start(argv, dir.file("slave.log")));
        if (k.mode == MB_MODE_TCP) {
            bool up = false;
            // The slave needs time before it listens, and OpenLink is tried only once. So a
            // throwaway connection is tried up to 1500 times, 10 ms apart, which is at least 15 s
            // of waiting, in line with the RTU branch.
            for (int i = 0; i < 1500 && !up; ++i) {
                CModbusTCP probe;
                up = probe.Connect("127.0.0.1", s.m_wPort, 200, 1000) == 0;
                if (!up)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(up) << slave.Output();
        } else {
            ASSERT_TRUE(slave.WaitOpened(pty->A(), 15000)) << slave.Output();
        }
        // A standard slave does not greet: the link is opened and set on line directly.
        ASSERT_EQ(link().OpenLink(s), 0) << link().LastOpenError();
        SetPlcOnLine(true);
    }
    // Serves reads and writes alike: words receives the result of a read and supplies the values
    // or masks of a write.
    bool Do(uint8_t function, uint16_t start, uint16_t quantity, uint16_t* words)
    {
        MbmRequestDesc d;
        d.function = function;
        d.start = start;
        d.quantity = quantity;
        return comApp_RecordRead(d, words);
    }

    // Members are destroyed in reverse order, so the slave goes first, then its terminal pair,
    // then the directory with its log. Keep this order.
    testutil::TempDir dir;
    std::unique_ptr<peers::PtyPair> pty;
    peers::Process slave;
};

TEST_P(ExecutorAtPeers, StandardCodes)
{
    StartPeer();
    if (HasFatalFailure())
        return;
    // FC3 with quantity 2 stores exactly two words.
    uint16_t w[8] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    ASSERT_TRUE(Do(3, 10, 2, w));
    // The expected holding registers follow address * 3 + 1: 10 gives 31 and 11 gives 34.
    EXPECT_EQ(w[0], 31);
    EXPECT_EQ(w[1], 34);
    EXPECT_EQ(w[2], 0xEEEE);
    ASSERT_TRUE(Do(4, 0, 3, w));
    EXPECT_EQ(w[2], 2 ^ 0x5A5A);
    // FC1 and FC2 unpack bits from bit 0 on.
    uint16_t bits[4] = {};
    ASSERT_TRUE(Do(1, 0, 10, bits));
    EXPECT_EQ(bits[0], 0x0249) << "coils 0, 3, 6, 9";
    std::memset(bits, 0, sizeof bits);
    ASSERT_TRUE(Do(2, 0, 8, bits));
    // Only eight bits were asked for, so the upper byte is left out of the check. 0xAA means that
    // the odd inputs are on.
    EXPECT_EQ(bits[0] & 0xFF, 0xAA);
    // FC6, FC16 and FC22 change the registers.
    w[0] = 0x1234;
    ASSERT_TRUE(Do(6, 100, 1, w));
    const uint16_t three[3] = {7, 8, 9};
    std::memcpy(w, three, sizeof three);
    ASSERT_TRUE(Do(16, 200, 3, w));
    w[0] = 0x00F0;  // AND mask
    w[1] = 0x0005;  // OR mask
    // FC22 takes two words, the AND mask and the OR mask, although the quantity is 1.
    ASSERT_TRUE(Do(22, 100, 1, w));
    ASSERT_TRUE(Do(3, 100, 1, w));
    // 0x1234 & 0x00F0 = 0x0030, and 0x0005 lies outside the AND mask, so the register becomes
    // 0x0035.
    EXPECT_EQ(w[0], (0x1234 & 0x00F0) | (0x0005 & ~0x00F0));
    ASSERT_TRUE(Do(3, 200, 3, w));
    EXPECT_EQ(std::vector<uint16_t>(w, w + 3), (std::vector<uint16_t> {7, 8, 9}));
    // FC5: a byte of 0x80 (negative) switches off, 0x01 on.
    uint16_t coil[1] = {0x80};
    // Coil 3 was on and coil 4 off at the start (see the FC1 check), so both writes really change
    // a coil.
    ASSERT_TRUE(Do(5, 3, 1, coil));
    std::memset(bits, 0, sizeof bits);
    ASSERT_TRUE(Do(1, 3, 1, bits));
    EXPECT_EQ(bits[0] & 1, 0);
    coil[0] = 0x01;
    ASSERT_TRUE(Do(5, 4, 1, coil));
    ASSERT_TRUE(Do(1, 4, 1, bits));
    EXPECT_EQ(bits[0] & 1, 1);
    // FC15 with quantity 10 sets exactly bits 0 to 9 (here at coils 30..39).
    uint16_t all[2] = {0x03FF, 0};
    ASSERT_TRUE(Do(15, 30, 10, all));
    std::memset(bits, 0, sizeof bits);
    ASSERT_TRUE(Do(1, 30, 12, bits));
    // Coils 40 and 41 lie past the ten written and keep their starting state, on only where the
    // address divides by 3. Neither does, so the whole word is 0x03FF.
    const int coil40 = 40 % 3 == 0, coil41 = 41 % 3 == 0;
    EXPECT_EQ(bits[0], 0x03FF | coil40 << 10 | coil41 << 11);
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Peers, ExecutorAtPeers,
                         ::testing::Values(PeerCase {"libmodbus_rtu", false, MB_MODE_RTU},
                                           PeerCase {"libmodbus_tcp", false, MB_MODE_TCP},
                                           PeerCase {"pymodbus_tcp", true, MB_MODE_TCP}),
                         [](const ::testing::TestParamInfo<PeerCase>& i) { return std::string(i.param.name); });

} // namespace
