// Block transfers: the queues' requests, the loop's failure and Cancel, the
// response time-outs, and every image to the simulator and back over RTU, ASCII
// and TCP.
#include "comm/image/BlockStore.h"
#include "comm/transfer/Transfer.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "tests/comm/device/FakeDevParamConfig.h"
#include "tests/comm/link/LinkFixture.h"

#include <cstring>
#include <random>

using namespace linktest;
using testutil::Hex;

namespace {

// "address:count" of each block read or write of a queue; "head" and tags for the rest.
std::vector<std::string> Shape(const ReqQueue& q)
{
    // Tells requests apart by their bytes. A block write with a zero count carries no image data:
    // at 17 bytes it is an area header, shown with area, four-character tag and length (low byte
    // first); from 21 bytes on it is a tagged request, shown with three characters and its size.
    // The rest show the address, high byte first, and the count.
    std::vector<std::string> out;
    for (const auto& r : q) {
        const uint8_t* p = r->pdu;
        if (p[0] == FC_BLOCK_WRITE && p[2] == 0 && r->reqLen == 17) {
            out.push_back("head " + std::to_string(p[1]) + " " + std::string(reinterpret_cast<const char*>(p + 13), 4) +
                          " " + std::to_string(p[5] | p[6] << 8));
        } else if (p[0] == FC_BLOCK_WRITE && p[2] == 0 && r->reqLen >= 21) {
            out.push_back(std::string(reinterpret_cast<const char*>(p + 5), 3) + " " + std::to_string(r->reqLen));
        } else {
            out.push_back(std::to_string(p[3] << 8 | p[4]) + ":" + std::to_string(p[2]));
        }
    }
    return out;
}

// The images and the virtual controller are global, so what one test leaves would turn up in the
// next one's queues.
class Queues : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GetPrgBuf().clear();
        GetParam1Buf().clear();
        TransferSrcBuf().clear();
        GetVirtualPlc().Reset();
    }
};

TEST_F(Queues, WhatEachBuilderQueues)
{
    // One byte more than a 240-byte write holds, so the split and the short last write both show.
    GetParam1Buf().assign(241, 0x5A);
    ReqQueue q;
    ReqQueue_ParamDown(q, 0);
    EXPECT_EQ(Shape(q), (std::vector<std::string> {"head 6 PM00 241", "0:240", "240:1"}));
    q.clear();
    ReqQueue_ParamDown(q, 1);
    EXPECT_EQ(Shape(q), (std::vector<std::string> {"head 5 PM0B 241", "0:240", "240:1"}));

    // Padded: 120 image bytes a write, twice as many on the wire.
    const std::vector<uint8_t> prg = Pattern(250, 1);
    GetPrgBuf().assign(prg.begin(), prg.end());
    q.clear();
    ReqQueue_PrgDown(q);
    // 250 image bytes go as 120, 120 and 10, doubled to counts of 240, 240 and 20. The addresses
    // advance in image bytes, not in bytes on the wire.
    EXPECT_EQ(Shape(q), (std::vector<std::string> {"head 0 Prg0 250", "0:240", "120:240", "240:20"}));
    // Image bytes sit at every second place: the first at pdu[5], the next at pdu[7], with a
    // padding byte between them.
    EXPECT_EQ(q[3]->pdu[5], prg[240]);
    EXPECT_EQ(q[3]->pdu[7], prg[241]);

    // The configuration sequence, without and with the controller's flag.
    q.clear();
    ReqQueue_PrgDownCfg(q);
    // This form is not padded: 250 bytes fit into writes of 240 and 10, framed by tagged requests.
    EXPECT_EQ(Shape(q), (std::vector<std::string> {"Ini 21", "del 21", "0:240", "240:10", "end 21"}));
    EXPECT_EQ(q[2]->pdu[5], static_cast<uint8_t>(~prg[0])) << "complemented";
    FakeDevParamConfig config;
    config.typeName = wxString('N', 50);
    // This mode puts a cfg request ahead of the sequence: 61 bytes, 21 before the name and a name
    // field of 40.
    GetVirtualPlc().SetPlcMode(0x80 | 3);
    q.clear();
    ReqQueue_PrgDownCfg(q);
    ASSERT_EQ(Shape(q).at(0), "cfg 61");
    const uint8_t* cfg = q[0]->pdu + 21;
    // The 50-character name is cut to 39, which leaves the field's last byte for the terminating
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg), 39), std::string(39, 'N')) << "at most 39 characters";
    EXPECT_EQ(cfg[39], 0);
    config.typeName = "KV-M20-Test";
    q.clear();
    ReqQueue_PrgDownCfg(q);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(q[0]->pdu + 21)), "KV-M20-Test");
    // The name has 11 characters, so 40 - 11 = 29 zeros must fill the field.
    EXPECT_EQ(std::count(q[0]->pdu + 21 + 11, q[0]->pdu + 21 + 40, 0), 29) << "padded with zeros";
    EXPECT_EQ(Shape(q).at(1), "Ini 21");

    // Uploads and empty images.
    q.clear();
    ReqQueue_ParamUp(q);
    // The parameter block fits into a single read of 174 bytes.
    EXPECT_EQ(Shape(q), (std::vector<std::string> {"0:174"}));
    GetPrgBuf().clear();
    GetParam1Buf().clear();
    TransferSrcBuf().clear();
    q.clear();
    ReqQueue_PrgDown(q);
    ReqQueue_PrgDownCfg(q);
    ReqQueue_ParamDown(q, 0);
    ReqQueue_SrcDown(q);
    // One queue passes through all four builders, so a header queued by any of them for an empty
    // image would show here.
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(comm_TransferLoop(q, "empty")) << "an empty queue is a success, shown nowhere";
}

TEST_F(Queues, ImageTooLargeForItsHeaderIsNotSent)
{
    RecordingHost host;
    // The header has two bytes for the length, so 65535 is the most it can state; 65536 is the
    // first size it cannot.
    GetPrgBuf().assign(65536, 1);
    GetParam1Buf().assign(65536, 1);
    ReqQueue q;
    ReqQueue_PrgDown(q);
    ReqQueue_PrgDownCfg(q);
    ReqQueue_ParamDown(q, 0);
    EXPECT_TRUE(q.empty());
    // One line from each of the three builders.
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0], "The image of 65536 bytes is larger than 65535 bytes: it is not sent.");
    GetPrgBuf().assign(65535, 1);
    ReqQueue_PrgDown(q);
    // 65535 / 120 is 546 full writes with 15 bytes left over, hence 547.
    EXPECT_EQ(q.size(), 1u + 547u) << "the header and 547 padded writes";
}

// A host that notes the link's response time-out at every progress update.
using Runners = LinkOnSimulator;

TEST_F(Runners, ResponseTimeoutDuringADownload)
{
    // The runners have no parameters and read global images and settings, so a plain function
    // pointer is enough to put them in a table.
    struct Case {
        const char* name;
        uint16_t configured;
        bool (*runner)();
        uint32_t during;
    };
    const std::vector<uint8_t> image = Pattern(300, 2);
    GetPrgBuf().assign(image.begin(), image.end());
    TransferSrcBuf().assign(image.begin(), image.end());
    Serve(MB_MODE_TCP);
    // At 300 ms the source transfer runs with 1000 and the configuration form with 2000, so the
    // two runners have different minimums. 1500 lies above the source's minimum and shows the
    // rounding alone.
    for (const Case& c : {Case {"source, 300 ms", 300, Src_Download, 1000},
                          Case {"configuration form, 300 ms", 300, UserPrg_DownloadCfg, 2000},
                          Case {"source, 1500 ms", 1500, Src_Download, 2000}}) {
        link().Close();
        link().Settings().TimerOutRec = c.configured;
        TimeoutWatch watch;
        ASSERT_TRUE(c.runner()) << c.name;
        // Without a recorded value the loop below would check nothing and pass.
        ASSERT_FALSE(watch.timeouts.empty());
        // TCP rounds up to whole seconds: 1000 ms stays 1000, 1500 is 2000.
        for (uint32_t t : watch.timeouts)
            EXPECT_EQ(t, c.during) << c.name;
        // The restored value is rounded as well: 300 reads back as 1000 and 1500 as 2000.
        EXPECT_EQ(link().ResponseTimeout(), c.configured <= 1000 ? 1000u : 2000u) << c.name << ": back afterwards";
    }
    GetPrgBuf().clear();
    TransferSrcBuf().clear();
}

// The serial counterpart of the TCP cases: 300 is raised to 1000 for the transfer and comes back
// as exactly 300, since nothing is rounded to whole seconds here.
TEST_F(Runners, SerialTimeoutsAreExact)
{
    TransferSrcBuf().assign(300, 'x');
    Serve(MB_MODE_RTU);
    link().Settings().TimerOutRec = 300;
    TimeoutWatch watch;
    ASSERT_TRUE(Src_Download());
    for (uint32_t t : watch.timeouts)
        EXPECT_EQ(t, 1000u);
    EXPECT_EQ(link().ResponseTimeout(), 300u);
    link().Close();
    link().Settings().TimerOutRec = 1500;
    // Drops the 1000 ms entries of the first run, which would fail the check for 1500.
    watch.timeouts.clear();
    ASSERT_TRUE(Src_Download());
    for (uint32_t t : watch.timeouts)
        EXPECT_EQ(t, 1500u) << "1500 stays 1500";
    TransferSrcBuf().clear();
}

TEST_F(Runners, FailureAndCancelInTheLoop)
{
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    // Ten requests make each one worth 10 percent, so the figure in the error text tells which one
    // failed. Each run gets a queue of its own.
    auto tenReads = [] {
        ReqQueue q;
        for (int i = 0; i < 10; ++i) {
            auto r = std::make_unique<StrModbusReq>();
            // Area 7: replies the block store drops as good.
            ModbusReq_BlockRead(*r, static_cast<uint16_t>(10 * i), 10, 7);
            q.push_back(std::move(r));
        }
        return q;
    };
    // Request 3 fails (all three attempts): the text with 30, nothing after it.
    sim.ClearRequests();
    // Lets two requests through and silences the next three, which are the three attempts of
    // request 3.
    sim.DropReplies(3, 2);
    ReqQueue q = tenReads();
    EXPECT_FALSE(comm_TransferLoop(q, "Test"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Transfer to30% error, check the communication circuit!");
    EXPECT_EQ(host.messages[0].caption, "Test");
    EXPECT_EQ(sim.RequestCount(), 5u) << "two good requests and three attempts of the third";

    // Cancel at the last update after every request succeeded: true.
    sim.ClearRequests();
    host.progress.clear();
    host.cancelAfter = 11;  // the opening call and ten updates
    q = tenReads();
    EXPECT_TRUE(comm_TransferLoop(q, "Test"));
    EXPECT_EQ(sim.RequestCount(), 10u);
    // Cancel earlier: false, after the request in flight.
    sim.ClearRequests();
    host.progress.clear();
    // The opening call and four updates: the fourth request is finished, and the fifth is never
    // sent.
    host.cancelAfter = 5;
    q = tenReads();
    EXPECT_FALSE(comm_TransferLoop(q, "Test"));
    EXPECT_EQ(sim.RequestCount(), 4u);
}

struct LinkKind {
    const char* name;
    uint32_t mode;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const LinkKind& k) { return os << k.name; }

class RoundTrip : public LinkOnSimulator, public ::testing::WithParamInterface<LinkKind>
{
protected:
    void TearDown() override
    {
        // These buffers are global and outlive the fixture, so the images of one link kind must
        // not reach the next run.
        GetPrgBuf().clear();
        GetParam1Buf().clear();
        TransferSrcBuf().clear();
        GetDevParamBuf().clear();
        LinkOnSimulator::TearDown();
    }
};

TEST_P(RoundTrip, EveryImageToTheSimulatorAndBack)
{
    Serve(GetParam().mode);
    // 174 is the size ParamUp reads, so the parameters can be compared whole after the upload. The
    // other two need several writes each.
    const std::vector<uint8_t> prg = Pattern(1000, 3), param = Pattern(174, 4), src = Pattern(700, 5);
    GetPrgBuf().assign(prg.begin(), prg.end());
    GetParam1Buf().assign(param.begin(), param.end());
    TransferSrcBuf().assign(src.begin(), src.end());

    ASSERT_TRUE(UserPrg_Download());
    // State is kept here as a copy, so it has to be fetched again after each download to see what
    // arrived.
    ctrlsim::ControllerState s = sim.device().State();
    EXPECT_EQ(s.areas[0].bytes, prg) << "padded form";
    EXPECT_EQ(s.areas[0].declared, 1000);
    EXPECT_FALSE(s.badPadding) << "every padding byte a capital letter";
    ASSERT_TRUE(UserPrg_DownloadCfg());
    s = sim.device().State();
    EXPECT_EQ(s.areas[0].bytes, prg) << "configuration form";
    // Tags are compared as four bytes. The explicit length keeps the closing zero, which a plain
    // literal would lose.
    EXPECT_EQ(s.tags, (std::vector<std::string> {"Inii", std::string("del\0", 4), std::string("end\0", 4)}));
    ASSERT_TRUE(Param1_Download());
    ASSERT_TRUE(Param2_Download());
    ASSERT_TRUE(Src_Download());
    s = sim.device().State();
    // Both parameter downloads send the same buffer, to different areas: the first to 6, the
    // second to 5.
    EXPECT_EQ(s.areas[6].bytes, param);
    EXPECT_EQ(s.areas[5].bytes, param);
    EXPECT_EQ(s.areas[4].bytes, src);
    EXPECT_EQ(s.areas[4].tag, "SRC0");

    // Back: the parameters into the uploaded block (cleared first), the source into the source image.
    std::fill(UploadedParamBlock().begin(), UploadedParamBlock().end(), 0xEE);
    ASSERT_TRUE(Param_Upload());
    EXPECT_EQ(UploadedParamBlock()[200], 0) << "nothing of an earlier upload stays";
    EXPECT_EQ(std::vector<uint8_t>(UploadedParamBlock().begin(), UploadedParamBlock().begin() + 174), param);
    TransferSrcBuf().clear();
    sim.device().Update([&](ctrlsim::ControllerState& c) {
        // The controller's source starts with a source header of its length.
        c.areas[4].bytes = src;
        // The length goes in high byte first: 700 is 0x02BC, so the bytes are 02 and BC.
        c.areas[4].bytes[0] = static_cast<uint8_t>(src.size() >> 8);
        c.areas[4].bytes[1] = static_cast<uint8_t>(src.size() & 0xFF);
        c.areas[4].bytes[2] = 0x55;
        c.areas[4].bytes[3] = 0xAA;
    });
    const std::vector<uint8_t> held = sim.device().State().areas[4].bytes;
    // Only the first 16 bytes are in the buffer beforehand, so the comparison at the end holds
    // only if the upload brings the rest.
    TransferSrcBuf().assign(reinterpret_cast<const char*>(held.data()), 16);
    ASSERT_TRUE(LadderSrcMrg().ReleaseImage());
    ASSERT_TRUE(Src_Upload());
    EXPECT_EQ(TransferSrcBuf(), std::string(held.begin(), held.end()));
}

// The last argument names the instances, so a failing run reads as rtu, ascii or tcp instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Links, RoundTrip,
                         ::testing::Values(LinkKind {"rtu", MB_MODE_RTU}, LinkKind {"ascii", MB_MODE_ASCII},
                                           LinkKind {"tcp", MB_MODE_TCP}),
                         [](const ::testing::TestParamInfo<LinkKind>& i) { return std::string(i.param.name); });

// The combined upload of the device-parameter and controller-program sources.
class CombinedUpload : public LinkOnSimulator
{
protected:
    void TearDown() override
    {
        TransferSrcBuf().clear();
        GetDevParamBuf().clear();
        LinkOnSimulator::TearDown();
    }
    // A device parameter packet and a source image of the given sizes in the simulator.
    void Hold(size_t packet, size_t source)
    {
        pm = Pattern(packet, 6);
        // The marks reach up to index 7; a shorter packet stays a bare pattern without a header.
        if (packet >= 8) {
            // The packet's length is stored low byte first, the source's high byte first: 500
            // becomes F4 01, while 900 becomes 03 84.
            pm[0] = static_cast<uint8_t>(packet & 0xFF);
            pm[1] = static_cast<uint8_t>(packet >> 8);
            pm[2] = 0x55;
            pm[3] = 0xAA;
            pm[6] = 'P';
            pm[7] = 'M';
        }
        plc = Pattern(source, 7);
        plc[0] = static_cast<uint8_t>(source >> 8);
        plc[1] = static_cast<uint8_t>(source & 0xFF);
        plc[2] = 0x55;
        plc[3] = 0xAA;
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.areas[11].bytes = pm;
            c.areas[10].bytes = plc;
        });
    }
    // What Hold put into the simulator, kept for comparison with what the upload returns.
    std::vector<uint8_t> pm, plc;
};

TEST_F(CombinedUpload, BothSourcesComeBack)
{
    Serve(MB_MODE_RTU);
    Hold(500, 900);
    EXPECT_EQ(DevPm_All_Src_Upload(), 0);
    EXPECT_EQ(std::vector<uint8_t>(GetDevParamBuf().begin(), GetDevParamBuf().end()), pm);
    EXPECT_EQ(TransferSrcBuf(), std::string(plc.begin(), plc.end()));
    ASSERT_FALSE(host.lines.empty());
    // The closing line reports both sizes as they were put into areas 11 and 10.
    EXPECT_EQ(host.lines.back(), "PmSrc:500, PlcSrc:900");
}

TEST_F(CombinedUpload, ResultsAndFaults)
{
    // No link: 255.
    link().Settings().ucPort = 42;
    EXPECT_EQ(DevPm_All_Src_Upload(), 255);
    Serve(MB_MODE_RTU);
    // Opened before any fault is set, so the drops below count from the upload's own requests.
    ASSERT_TRUE(link().TryOpen());
    Hold(300, 400);
    // A header read that fails: its line and 255.
    host.lines.clear();
    // One lost reply is enough here: unlike the transfer loop with its three attempts, the header
    // read is not repeated.
    sim.DropReplies(1);
    EXPECT_EQ(DevPm_All_Src_Upload(), 255);
    EXPECT_EQ(host.lines.back(), "DevPm_PmSrc_head_read fault");
    // The first header read is answered and the second is dropped, so the fault moves on to the
    // program source.
    sim.DropReplies(1, 1);
    EXPECT_EQ(DevPm_All_Src_Upload(), 255);
    EXPECT_EQ(host.lines.back(), "DevPm_PlcSrc_head_read fault");
    // A transfer that fails, or is cancelled: 1.
    sim.DropReplies(3, 2);
    EXPECT_EQ(DevPm_All_Src_Upload(), 1);
    host.cancelAfter = 2;
    host.progress.clear();
    EXPECT_EQ(DevPm_All_Src_Upload(), 1);
    // Turns cancelling off again, so that the last upload can run to its end.
    host.cancelAfter = -1;
    // An area-11 header without a packet length: only the program source is read.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.areas[11].bytes.assign(200, 0x11); });
    sim.ClearRequests();
    EXPECT_EQ(DevPm_All_Src_Upload(), 0);
    for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
        // pdu[3] and pdu[4] hold the address. Reads at address 0 are passed over; any other
        // request has to name area 10.
        if (r.pdu[0] == 0x41 && r.pdu[3] == 0 && r.pdu[4] == 0)
            continue;  // the two header reads
        EXPECT_EQ(r.pdu[1], 10) << r.Line();
    }
    EXPECT_EQ(TransferSrcBuf(), std::string(plc.begin(), plc.end()));
    // 120 is what the area-11 header read left behind, not a packet size, while 400 is the program
    // source in full.
    EXPECT_EQ(host.lines.back(), "PmSrc:120, PlcSrc:400") << "the header's bytes stay in the device buffer";
}

} // namespace
