// A channel's blocks as one set: read and write order, all-or-nothing writes,
// the command area's fit, and the clipboard record of a whole channel.
#include "config/channels/ChnBlockSet.h"
#include "config/doc/blocks/McmdArea.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Records each operation; refuses the n-th write when asked.
class RecordingImage : public ChnBlockImage
{
public:
    explicit RecordingImage(uint8_t* image) : ChnBlockImage(image) {}
    bool Operate(DevParamOpReq& req) override
    {
        // The entry is logged before the refusal checks, so a refused operation still shows up in
        // ops.
        ops.push_back({req.Id(), req.op});
        // The count rises before the comparison, so refuseWrite = 1 refuses the first write, and
        // the default -1 matches none. Reads stop at the first condition and are not counted. Only
        // the one matching write fails; later ones, including those that put old bytes back, go
        // through.
        if (req.op == DevOp::ap_w && ++writes == refuseWrite)
            return false;
        if (req.op == DevOp::ap_r && req.Id() == refuseReadOf)
            return false;
        return ChnBlockImage::Operate(req);
    }
    // Filters by operation but keeps the order of arrival, which is what the order tests compare.
    std::vector<std::pair<uint32_t, uint8_t>> Ops(uint8_t op) const
    {
        std::vector<std::pair<uint32_t, uint8_t>> out;
        for (const auto& o : ops)
            if (o.second == op)
                out.push_back(o);
        return out;
    }
    std::vector<std::pair<uint32_t, uint8_t>> ops;
    int writes = 0;
    int refuseWrite = -1;
    uint32_t refuseReadOf = 0;
};

class ChnBlockSetTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        // Sixteen groups make 0 to 15 valid indexes, so 16 serves below as "no group". The 1,000
        // bytes are the limit that the fit test works against.
        cfgMachine().comm.cmdGroup = 16;
        cfgMachine().comm.cmd_romSize = 1000;
        places.kind = ChnKind::Tcp;
        places.index = 3;
        places.route = 2;
        places.dns = 1;
        places.group = 4;
        // The end 0x2AC4 is exclusive: it is the byte after the last TCP record.
        Pattern(Live() + 0x8E, 0x2AC4 - 0x8E, 0x21); // every channel block holds something
        // ...but a sound command area: group 0 holds 100 bytes.
        uint8_t* area = Live() + 0x79E;
        // The area starts with one 4-byte header per group, 16 * 4 = 64 bytes, and the command
        // bytes follow. That is why group 0's data goes to area + 64.
        std::memset(area, 0, Mcmd_AreaBytes);
        for (int g = 0; g < 16; ++g)
            area[4 * g] = 0xFF;
        area[0] = 1;
        area[1] = 0x10;
        area[2] = 100;
        std::memset(area + 64, 0xAB, 100);
    }
    // A gateway record with its blocks filled.
    ChnBlockSet Prepared(uint16_t groupLength = 28)
    {
        ChnBlockSet s;
        _tcpChnStd r;
        r.proto = ChnProto::mbsrTcp;
        r.opt1 = 9;
        r.port = 502;
        TcpChn_Encode(r, s.record.data());
        RouteEntry e;
        e.rows[0] = {5, 0xF0};
        Route_Encode(e, s.route.data());
        _dnsIpTbl d;
        EXPECT_TRUE(DnsIp_SetName(d, "gw.example.com"));
        DnsIp_Encode(d, s.dns.data());
        s.group[0] = 7;
        // The count byte is the length divided by 14, so 28 bytes give 2 and 910 give 65. A length
        // of 900 gives 64, with the remainder dropped.
        s.group[1] = static_cast<uint8_t>(groupLength / 14);
        // The length is stored low byte first: 910 is 0x038E, so the bytes are 0x8E and 0x03.
        s.group[2] = groupLength & 0xFF;
        s.group[3] = groupLength >> 8;
        std::memset(s.group.data() + 4, 0x3C, groupLength);
        return s;
    }
    std::vector<uint8_t> Dump() const { return Bytes(Live(), DevParam_ImageBytes); }

    ChnPlaces places;
};

// Each id is a block base combined with the instance number from places. These numbers repeat the
// ones in SetUp and must change with them.
const uint32_t kRecord = DevBlk::ComTcp | 3, kRoute = DevBlk::ComRouterTbl | 2, kDns = DevBlk::ComDnsIpTbl | 1,
               kGroup = DevBlk::ComMbmCmd | 4;

} // namespace

TEST_F(ChnBlockSetTest, ReadsInLoadOrder)
{
    RecordingImage image(Live());
    ChnBlockSet s;
    ASSERT_TRUE(ChnBlockSet_Read(image, places, s));
    EXPECT_EQ(image.Ops(DevOp::ap_r), (std::vector<std::pair<uint32_t, uint8_t>>{
                                          {kRoute, 0}, {kDns, 0}, {kRecord, 0}, {kGroup, 0}}));
    // An instance starts at its index times the block size: record 3 * 10 = 30, route 2 * 24 = 48,
    // DNS/IP 1 * 34 = 34.
    EXPECT_EQ(Bytes(s.record.data(), 10), Bytes(Live() + 0x2844 + 30, 10));
    EXPECT_EQ(Bytes(s.route.data(), 24), Bytes(Live() + 0x19E + 48, 24));
    EXPECT_EQ(Bytes(s.dns.data(), 34), Bytes(Live() + 0x8E + 34, 34));
    // Group 4 was left empty by SetUp, so only its 0xFF header comes back.
    EXPECT_EQ(Bytes(s.group.data(), 4), (std::vector<uint8_t>{0xFF, 0, 0, 0}));

    // No tables, no group: the record only, the DNS/IP entry as zeros, the route rows kept.
    ChnPlaces bare = places;
    bare.route = bare.dns = -1;
    bare.group = 16;
    RecordingImage plain(Live());
    ChnBlockSet t;
    // The 0x42 fill tells the two outcomes apart: the DNS/IP entry must be overwritten with zeros,
    // while the route bytes must survive.
    t.route.fill(0x42);
    t.dns.fill(0x42);
    ASSERT_TRUE(ChnBlockSet_Read(plain, bare, t));
    EXPECT_EQ(plain.ops, (std::vector<std::pair<uint32_t, uint8_t>>{{kRecord, 0}}));
    EXPECT_EQ(t.dns, (std::array<uint8_t, 34>{}));
    EXPECT_EQ(t.route[0], 0x42);

    // A serial channel neither reads nor writes the DNS/IP table.
    ChnPlaces uart = places;
    uart.kind = ChnKind::Uart;
    uart.index = 1;
    RecordingImage u(Live());
    ASSERT_TRUE(ChnBlockSet_Read(u, uart, t));
    EXPECT_EQ(u.Ops(DevOp::ap_r), (std::vector<std::pair<uint32_t, uint8_t>>{
                                      {kRoute, 0}, {DevBlk::ComUart | 1, 0}, {kGroup, 0}}));
    EXPECT_EQ(Bytes(t.record.data(), 6), Bytes(Live() + 0x2814 + 6, 6));
}

TEST_F(ChnBlockSetTest, FailedReadLeavesTheSetAlone)
{
    // Refusing each block in turn covers both ends of the sequence. With kGroup, three reads have
    // already succeeded, and their bytes must still not reach the caller's set.
    for (uint32_t refused : {kRoute, kDns, kRecord, kGroup}) {
        RecordingImage image(Live());
        image.refuseReadOf = refused;
        ChnBlockSet s = Prepared();
        const ChnBlockSet before = s;
        EXPECT_FALSE(ChnBlockSet_Read(image, places, s));
        EXPECT_EQ(s.record, before.record);
        EXPECT_EQ(s.route, before.route);
        EXPECT_EQ(s.dns, before.dns);
        EXPECT_EQ(s.group, before.group);
    }
}

TEST_F(ChnBlockSetTest, WritesInSaveOrder)
{
    RecordingImage image(Live());
    const ChnBlockSet s = Prepared();
    ASSERT_TRUE(ChnBlockSet_Write(image, places, s));
    EXPECT_EQ(image.Ops(DevOp::ap_w), (std::vector<std::pair<uint32_t, uint8_t>>{
                                          {kRecord, 1}, {kRoute, 1}, {kDns, 1}, {kGroup, 1}}));
    EXPECT_EQ(Bytes(Live() + 0x2844 + 30, 10), Bytes(s.record.data(), 10));
    EXPECT_EQ(Bytes(Live() + 0x19E + 48, 24), Bytes(s.route.data(), 24));
    EXPECT_EQ(Bytes(Live() + 0x8E + 34, 34), Bytes(s.dns.data(), 34));
    ChnBlockSet back;
    ASSERT_TRUE(ChnBlockSet_Read(image, places, back));
    // 32 bytes are the 4-byte header plus the 28 command bytes that Prepared writes by default.
    EXPECT_EQ(Bytes(back.group.data(), 32), Bytes(s.group.data(), 32));

    // A protocol without a route table leaves the (maybe shared) table alone.
    ChnBlockSet slave = Prepared();
    // Byte 0 of the record holds the protocol, and it alone decides here that the route write is
    // left out, although places still names table 2.
    slave.record[0] = ChnProto::mbsTcp;
    RecordingImage second(Live());
    ASSERT_TRUE(ChnBlockSet_Write(second, places, slave));
    EXPECT_EQ(second.Ops(DevOp::ap_w), (std::vector<std::pair<uint32_t, uint8_t>>{
                                           {kRecord, 1}, {kDns, 1}, {kGroup, 1}}));
}

TEST_F(ChnBlockSetTest, AFailedWriteRestoresEveryBlock)
{
    for (int refused = 1; refused <= 4; ++refused) {
        // SetUp is run again so that every round starts from the same filled image and does not
        // depend on the round before.
        SetUp();
        const std::vector<uint8_t> before = Dump();
        RecordingImage image(Live());
        image.refuseWrite = refused;
        EXPECT_FALSE(ChnBlockSet_Write(image, places, Prepared()));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole image twice.
        EXPECT_TRUE(Dump() == before) << "write " << refused << " refused";
    }
}

TEST_F(ChnBlockSetTest, AGroupThatDoesNotFitIsRefusedFirst)
{
    const std::vector<uint8_t> before = Dump();
    RecordingImage image(Live());
    // 100 bytes of group 0 and 910 here exceed the 1,000-byte area.
    EXPECT_FALSE(ChnBlockSet_Write(image, places, Prepared(910)));
    // An empty write list shows that the fit is checked up front, so there is nothing to restore.
    EXPECT_TRUE(image.Ops(DevOp::ap_w).empty());
    EXPECT_TRUE(Dump() == before);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error Mcmd_Area no free memory, romSize 1000,  New write Bytes 1010.");

    // 900 bytes fit exactly.
    EXPECT_TRUE(ChnBlockSet_Write(image, places, Prepared(900)));
    // The count is still 1, so the write that fits added no message.
    EXPECT_EQ(host.messages.size(), 1u);

    // A group beyond the model's groups is refused before any write, too.
    cfgMachine().comm.cmdGroup = 4;
    // With four groups the valid indexes are 0 to 3, so group 4 from places is now out of range.
    RecordingImage few(Live());
    EXPECT_FALSE(ChnBlockSet_Write(few, places, Prepared()));
    EXPECT_TRUE(few.Ops(DevOp::ap_w).empty());
}

TEST_F(ChnBlockSetTest, ClipboardRecordRoundTrip)
{
    const ChnBlockSet s = Prepared();
    ChnPlaces noGroup = places;
    noGroup.group = 16;
    std::vector<uint8_t> data = ChnClip_Encode(noGroup, s);
    // The size is fixed whatever the group holds: 20 header bytes, 10 + 24 + 34 for record, route
    // and DNS/IP, which makes 88, then 4 + 8,192 for the group. 8,284 is 0x205C, seen below as
    // 0x5C, 0x20.
    ASSERT_EQ(data.size(), 8284u);
    EXPECT_EQ(Bytes(data.data(), 20), (std::vector<uint8_t>{1, 0, 0, 0, 0x5C, 0x20, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                                            0xFF, 0xFF, 0xFF, 0xFF}));
    ChnClipRecord r;
    ASSERT_TRUE(ChnClip_Decode(data.data(), data.size(), r));
    EXPECT_EQ(r.route, 2);
    EXPECT_EQ(r.dns, 1);
    EXPECT_EQ(r.group, -1);
    EXPECT_EQ(r.blocks.record, s.record);
    EXPECT_EQ(r.blocks.route, s.route);
    EXPECT_EQ(r.blocks.dns, s.dns);
}

TEST_F(ChnBlockSetTest, ClipboardDataIsCheckedBeforeUse)
{
    ChnBlockSet master = Prepared(28);
    // The master protocol is needed here, because a slave record that carries commands is itself
    // one of the refused cases below.
    master.record[0] = ChnProto::mbmTcp;
    const std::vector<uint8_t> good = ChnClip_Encode(places, master);
    ChnClipRecord r;
    ASSERT_TRUE(ChnClip_Decode(good.data(), good.size(), r));
    EXPECT_EQ(r.group, 4);
    EXPECT_EQ(Bytes(r.blocks.group.data(), 32), Bytes(master.group.data(), 32));

    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // Offsets below 20 hit the header and 20 is the record's protocol byte. The group starts at
    // 88, with its count at 88 + 1 and its length at 88 + 2. Table numbers 64 and 8 and group 16
    // are each one past the last valid index.
    const Case cases[] = {
        {"kind 2", 0, {2}},
        {"size field 8283", 4, {0x5B}},
        {"group length 8193", 88 + 2, {0x01, 0x20}},
        {"count 3 with 28 bytes", 88 + 1, {3}},
        {"gateway table 64", 8, {64}},
        {"DNS table 8", 12, {8}},
        {"group 16", 16, {16}},
        {"slave record with commands", 20, {ChnProto::mbsTcp}},
    };
    for (const Case& c : cases) {
        // Every case patches a fresh copy of the good record, so just one field is wrong and the
        // refusal can be laid to it.
        std::vector<uint8_t> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.at);
        ChnClipRecord out;
        // 77 is a marker: if it is still there after the refusal, the decoder did not touch the
        // output's route.
        out.route = 77;
        EXPECT_FALSE(ChnClip_Decode(bad.data(), bad.size(), out)) << c.what;
        EXPECT_EQ(out.route, 77) << c.what;
    }
    for (size_t n : {size_t(0), size_t(8283), size_t(8285), size_t(8244)}) {
        // min keeps the copy inside the good data when n is 8285; resize then adds the extra zero
        // byte.
        std::vector<uint8_t> other(good.begin(), good.begin() + std::min(n, good.size()));
        other.resize(n, 0);
        EXPECT_FALSE(ChnClip_Decode(other.data(), other.size(), r)) << n;
    }
    EXPECT_FALSE(ChnClip_Decode(nullptr, 8284, r));
}
