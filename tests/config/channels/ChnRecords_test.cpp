// Channel records, DNS/IP entries and route entries: their places in the
// parameter image, their bytes and the route row texts.
#include <random>

#include "config/channels/ChnRecords.h"
#include "config/doc/model/ChnLookup.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Pins down the byte formats of channel records, DNS/IP entries and route entries, and the texts
// shown for them. Most tests encode a value, compare the bytes with a literal table and decode
// them again, so both directions are held to the same layout. Write sends raw bytes through the
// parameter image to check where each block lies. Tests that turn channel ids into names must call
// Model first, because it fills the global machine table that those lookups use.
class ChnRecordTest : public DevParamTest
{
protected:
    // A model with two serial and two TCP channels; "ETH1" is also a serial name.
    static void Model()
    {
        CommSection& c = cfgMachine().comm;
        c.uartCount = 2;
        c.tcpCount = 2;
        // These ids are the master numbers that route rows carry, so master 6 reads as "ETH2" and
        // 1 as "COM1".
        c.uart[0].id = 1;
        c.uart[0].name = "COM1";
        c.uart[1].id = 2;
        c.uart[1].name = "ETH1";
        c.tcp[0].id = 5;
        c.tcp[0].name = "ETH1";
        c.tcp[1].id = 6;
        c.tcp[1].name = "ETH2";
    }
    // The bytes are taken by value, so the request points at a writable copy that lives until the
    // call returns.
    static bool Write(uint32_t id, std::vector<uint8_t> bytes)
    {
        DevParamOpReq req(id, DevOp::ap_w, bytes.data());
        return DevParam_Operate(Live(), req);
    }
};

} // namespace

TEST_F(ChnRecordTest, BlocksLieAtTheirImagePlaces)
{
    // Independent table: block id, size, image offset of the instance.
    struct Case {
        uint32_t id;
        size_t size;
        size_t offset;
    };
    // Last instances are counted back from the end of their block, which checks the block's length
    // as well. For TCP record 63, 0x2AC3 + 1 - 10 is 0x2ABA, the same as 0x2844 + 63 * 10.
    const Case cases[] = {
        {DevBlk::ComTcp | 0, 10, 0x2844},        {DevBlk::ComTcp | 63, 10, 0x2AC3 + 1 - 10},
        {DevBlk::ComUart | 0, 6, 0x2814},        {DevBlk::ComUart | 7, 6, 0x2843 + 1 - 6},
        {DevBlk::ComDnsIpTbl | 0, 34, 0x8E},     {DevBlk::ComDnsIpTbl | 7, 34, 0x19D + 1 - 34},
        {DevBlk::ComRouterTbl | 0, 24, 0x19E},   {DevBlk::ComRouterTbl | 5, 24, 0x19E + 24 * 5},
        {DevBlk::ComRouterTbl | 63, 24, 0x79E - 24},
    };
    for (const Case& c : cases) {
        // The image is reset for every case, since the loop below expects zero in each byte
        // outside the block just written.
        DevParamStore().Reset();
        std::vector<uint8_t> bytes(c.size);
        Pattern(bytes.data(), bytes.size(), 0x31);
        ASSERT_TRUE(Write(c.id, bytes)) << std::hex << c.id;
        // Exactly those bytes of the image changed.
        for (size_t i = 0; i < DevParam_ImageBytes; ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.size;
            ASSERT_EQ(Live()[i], inside ? bytes[i - c.offset] : 0) << std::hex << c.id << " at 0x" << i;
        }
    }
}

TEST_F(ChnRecordTest, TcpRecordBytes)
{
    struct Case {
        _tcpChnStd record;
        std::vector<uint8_t> bytes;
    };
    // Ports are stored low byte first: 502 is 0x01F6 and gives 0xF6, 0x01; 8000 is 0x1F40 and
    // gives 0x40, 0x1F.
    const Case cases[] = {
        // Modbus TCP slave, uid ignored, any client, port 502: the image's default.
        {{0x06, 0, 3, 0, 502, {0, 0, 0, 0}}, {0x06, 0x00, 0x03, 0x00, 0xF6, 0x01, 0, 0, 0, 0}},
        {{0x06, 17, 0, 0, 1502, {192, 0, 2, 7}}, {0x06, 0x11, 0x00, 0x00, 0xDE, 0x05, 0xC0, 0x00, 0x02, 0x07}},
        {{0x10, 0x13, 50, 30, 8000, {192, 0, 2, 9}}, {0x10, 0x13, 50, 30, 0x40, 0x1F, 192, 0, 2, 9}},
        {{0x8A, 0, 0, 0, 0, {0, 0, 0, 0}}, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        TcpChn_Encode(c.record, out);
        EXPECT_EQ(Bytes(out, 10), c.bytes);
        EXPECT_EQ(TcpChn_Decode(c.bytes.data()), c.record);
    }
}

TEST_F(ChnRecordTest, BytesAProtocolDoesNotNameAreZero)
{
    // Every bit set: what survives is what the protocol uses.
    struct Case {
        uint8_t proto;
        std::vector<uint8_t> kept;
    };
    // The kept bytes act as masks. For 0x06, byte 2 keeps its two low bits and byte 3 is cleared;
    // for 0x12, the four address bytes are cleared too.
    const Case cases[] = {
        {0x06, {0x06, 0xFF, 0x03, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x08, {0x08, 0xFF, 0x02, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x0A, {0x0A, 0xFF, 0x11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x0C, {0x0C, 0xFF, 0x10, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x10, {0x10, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x12, {0x12, 0x0F, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0, 0}},
        {0x16, {0x16, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x1A, {0x1A, 0xFF, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x1C, {0x1C, 0xFF, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x82, {0x82, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x86, {0x86, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x8A, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A code no row has keeps its bytes (a record of a protocol the model does not offer).
        {0x40, {0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> all(10, 0xFF);
        // The protocol byte is set after the fill because it selects which of the other bits
        // survive.
        all[0] = c.proto;
        uint8_t out[10];
        // The check covers decoding and encoding together, so it does not matter which of the two
        // drops the unused bits.
        TcpChn_Encode(TcpChn_Decode(all.data()), out);
        EXPECT_EQ(Bytes(out, 10), c.kept) << std::hex << int(c.proto);
    }
}

TEST_F(ChnRecordTest, SerialRecordAndLineByte)
{
    const uint8_t zeros[6] = {};
    // A record that was never written is all zeros and must decode to code 0 and first choices
    // throughout, with baud index 0 meaning 4800.
    const _uartChnStd unwritten = UartChn_Decode(zeros);
    EXPECT_EQ(unwritten.Code(), 0);
    EXPECT_EQ(UartLine_Unpack(unwritten.line, 10), (UartLine{0, 0, 0, 0}));
    EXPECT_EQ(UartBaud_Rate(0), 4800);

    // The fields add up as stop * 128 + data * 64 + parity * 16 + baud: 0 + 64 + 32 + 3 = 99,
    // which is 0x63.
    EXPECT_EQ(UartLine_Pack({3, 2, 1, 0}), 0x63); // 19200, even, 8, 1
    EXPECT_EQ(UartLine_Pack({7, 1, 1, 1}), 0xD7); // 115200, odd, 8, 2

    _uartChnStd ascii;
    ascii.proto = 0x02 | 1;
    ascii.line = UartLine_Pack({1, 0, 1, 0});
    ascii.opt2 = 5;
    uint8_t out[6];
    UartChn_Encode(ascii, out);
    // The line byte 0x41 is 64 for 8 data bits plus baud index 1; the protocol byte 0x02 | 1 is
    // 0x03.
    EXPECT_EQ(Bytes(out, 6), (std::vector<uint8_t>{0x03, 0x41, 0x05, 0x00, 0x00, 0x00}));
    EXPECT_EQ(UartChn_Decode(out), ascii);

    // The whole table against the formula, and back.
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 3; ++p)
            for (int d = 0; d < 2; ++d)
                for (int s = 0; s < 2; ++s) {
                    // The loops run through all 10 * 3 * 2 * 2 = 120 valid settings, so no two of
                    // them can share a byte without failing the way back.
                    const uint8_t line = UartLine_Pack({b, p, d, s});
                    ASSERT_EQ(line, s * 128 + d * 64 + p * 16 + b);
                    ASSERT_EQ(UartLine_Unpack(line, 10), (UartLine{b, p, d, s}));
                }
    // No selection: a baud index the channel does not offer, parity 3.
    EXPECT_EQ(UartLine_Unpack(0x05, 5).baud, -1);
    // The second argument is a count, so with 5 rates index 4 is the last one accepted.
    EXPECT_EQ(UartLine_Unpack(0x04, 5).baud, 4);
    EXPECT_EQ(UartLine_Unpack(0x0F, 10).baud, -1);
    // 0x30 has parity bits 3, one past the three choices; the baud bits are 0 and stay valid.
    EXPECT_EQ(UartLine_Unpack(0x30, 10).parity, -1);
}

TEST_F(ChnRecordTest, BaudAndLineTexts)
{
    // The position in this list is the stored baud index, which is why 2400 and 1200 follow
    // 115200. Sorting the list by speed would change what stored line bytes mean.
    const wxArrayString all = UartBaud_Texts(10);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0], "bps4800");
    EXPECT_EQ(all[7], "bps115200");
    EXPECT_EQ(all[8], "bps2400");
    EXPECT_EQ(all[9], "bps1200");
    EXPECT_EQ(UartBaud_Texts(3).size(), 3u);
    // Asking for more rates than the table has gives the ten that exist.
    EXPECT_EQ(UartBaud_Texts(12).size(), 10u);
    EXPECT_EQ(UartParity_Texts()[1], "Odd  Parity");
    EXPECT_EQ(UartDataBits_Texts()[0], "7 bits");
    EXPECT_EQ(UartStopBits_Texts()[1], "2 bits");
}

TEST_F(ChnRecordTest, DnsIpEntry)
{
    _dnsIpTbl e;
    ASSERT_TRUE(DnsIp_SetAddresses(e, {{192, 0, 2, 1}, {192, 0, 2, 2}, {10, 0, 0, 3}}));
    uint8_t out[34];
    DnsIp_Encode(e, out);
    // Addresses are packed four bytes each from the start of the 32-byte body; the count sits
    // after it, at byte 32.
    EXPECT_EQ(Bytes(out, 12), (std::vector<uint8_t>{192, 0, 2, 1, 192, 0, 2, 2, 10, 0, 0, 3}));
    EXPECT_EQ(out[32], 3);
    EXPECT_EQ(out[33], 0);
    EXPECT_EQ(DnsIp_Addresses(DnsIp_Decode(out)).size(), 3u);

    // Nine addresses do not fit and change nothing.
    EXPECT_FALSE(DnsIp_SetAddresses(e, std::vector<Ipv4Address>(9, Ipv4Address{1, 2, 3, 4})));
    // The count is still 3, so the refused call left the earlier addresses in force.
    EXPECT_EQ(e.dnsIpCount, 3);
    // A stored count above eight reads eight addresses.
    out[32] = 200;
    EXPECT_EQ(DnsIp_Addresses(DnsIp_Decode(out)).size(), 8u);

    // 31 characters are the longest name accepted, because the 32-byte body also has to hold a
    // closing NUL.
    const wxString name31(31, 'h');
    ASSERT_TRUE(DnsIp_SetName(e, name31));
    DnsIp_Encode(e, out);
    EXPECT_EQ(out[30], 'h');
    EXPECT_EQ(out[31], 0);
    // A count of 0 goes with a name, whereas an address list stores its length here.
    EXPECT_EQ(out[32], 0);
    EXPECT_EQ(DnsIp_Name(e), name31);

    struct Case {
        const char* name;
        bool accepted;
    };
    // A trailing dot and outer spaces are accepted. A dotted address, an empty label, an inner
    // space and an empty text are refused.
    const Case cases[] = {{"host.example.", true}, {"  host.example.com ", true}, {"10.0.0.1", false},
                          {"a..b", false},         {".a", false},               {"a b.example", false},
                          {"", false}};
    for (const Case& c : cases) {
        _dnsIpTbl f;
        // Starting from 7 shows both outcomes: an accepted name sets the count to 0, and a refused
        // one leaves the 7.
        f.dnsIpCount = 7;
        EXPECT_EQ(DnsIp_SetName(f, c.name), c.accepted) << c.name;
        EXPECT_EQ(f.dnsIpCount, c.accepted ? 0 : 7) << c.name;
    }
    _dnsIpTbl kept = e;
    EXPECT_FALSE(DnsIp_SetName(kept, wxString(32, 'h')));
    EXPECT_EQ(kept, e);
    _dnsIpTbl trimmed;
    ASSERT_TRUE(DnsIp_SetName(trimmed, "  host.example.com "));
    EXPECT_EQ(DnsIp_Name(trimmed), "host.example.com");
}

TEST_F(ChnRecordTest, DnsBodyWithoutNulReadsItsThirtyTwoBytes)
{
    uint8_t raw[34];
    // The fill leaves no NUL anywhere, so the name must stop at the 32-byte body and not run into
    // the last two bytes.
    std::memset(raw, 'x', sizeof raw);
    EXPECT_EQ(DnsIp_Name(DnsIp_Decode(raw)), wxString(32, 'x'));
}

TEST_F(ChnRecordTest, RouteEntryBytes)
{
    RouteEntry e;
    uint8_t out[24];
    Route_Encode(e, out);
    // A default entry has four rows of six bytes, each with master 0xFF and an empty mask.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Bytes(out + 6 * k, 6), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0}));

    e.rows[1] = {2, 0x105};
    Route_Encode(e, out);
    // The row is the master, then the mask low byte first (0x105 gives 0x05, 0x01, 0, 0), then the
    // reserved byte.
    EXPECT_EQ(Bytes(out + 6, 6), (std::vector<uint8_t>{0x02, 0x05, 0x01, 0x00, 0x00, 0x00}));
    // The reserved byte is written 0 and not read.
    out[11] = 0x77;
    EXPECT_EQ(Route_Decode(out), e);
}

TEST_F(ChnRecordTest, RouteRowTexts)
{
    Model();
    const wxString placeholder = RouteRow_Placeholder();
    EXPECT_EQ(placeholder, "0000-0000 0000-0000 0000-0000 0000-0000|0x00000000|<None>");
    // 39 characters of mask, two bars, 10 of hexadecimal and 6 of "<None>" make 57.
    EXPECT_EQ(placeholder.length(), 57u);
    // The leftmost digit is bit 0, so 0x105, with bits 0, 2 and 8 set, shows ones at the first,
    // third and ninth digit.
    EXPECT_EQ(routerEdit_RowText(0x105, 255), "1010-0000 1000-0000 0000-0000 0000-0000|0x00000105|<None>");
    // uid 33 is bit 0 of row 1.
    EXPECT_EQ(routerEdit_RowText(1, 255).Left(39), "1000-0000 0000-0000 0000-0000 0000-0000");
    EXPECT_EQ(routerEdit_RowText(0x80000000u, 6), "0000-0000 0000-0000 0000-0000 0000-0001|0x80000000|ETH2");
    // A master no channel has shows "<None>".
    EXPECT_EQ(routerEdit_RowText(0, 99), placeholder);

    struct Case {
        const char* text;
        int master;
        uint32_t mask;
    };
    // Mask and master are parsed independently: "zz" gives mask 0 while COM1 is still found. The
    // mask is read as hexadecimal with or without 0x, and a missing or unknown name gives 255.
    const Case cases[] = {
        {"1010-0000 1000-0000 0000-0000 0000-0000|0x00000105|COM1", 1, 0x105},
        {"x|0x00000105|ETH1", 2, 0x105},   // the serial channel of the two named ETH1
        {"x|0x00000105|ETH2", 6, 0x105},
        {"x|0x00000105|Nowhere", 255, 0x105},
        {"x|0x00000105|", 255, 0x105},
        {"x|zz|COM1", 1, 0},
        {"x|105", 255, 0x105},
        {"x", 255, 0},
        {"<None>", 255, 0},
        {"", 255, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouteRowText_Master(c.text), c.master) << c.text;
        EXPECT_EQ(RouteRowText_UidMask(c.text), c.mask) << c.text;
    }
}

TEST_F(ChnRecordTest, DecodersReadNoMoreThanTheirRecords)
{
    // Exact-size heap copies: the sanitizer catches any read past them.
    std::mt19937 rng(58);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> r(10), u(6), d(34), t(24);
        for (auto* v : {&r, &u, &d, &t})
            for (uint8_t& b : *v)
                b = static_cast<uint8_t>(rng());
        std::unique_ptr<uint8_t[]> rp(new uint8_t[10]), up(new uint8_t[6]), dp(new uint8_t[34]), tp(new uint8_t[24]);
        std::memcpy(rp.get(), r.data(), 10);
        std::memcpy(up.get(), u.data(), 6);
        std::memcpy(dp.get(), d.data(), 34);
        std::memcpy(tp.get(), t.data(), 24);
        // The result is dropped on purpose; this call matters only for which bytes it reads.
        TcpChn_Decode(rp.get());
        const _uartChnStd us = UartChn_Decode(up.get());
        UartLine_Unpack(us.line, 10);
        const _dnsIpTbl ds = DnsIp_Decode(dp.get());
        // Random bytes can hold any stored count and may lack a NUL, so these limits must come
        // from the decoders and not from the data.
        EXPECT_LE(DnsIp_Name(ds).length(), 32u);
        EXPECT_LE(DnsIp_Addresses(ds).size(), 8u);
        Route_Decode(tp.get());
    }
}

TEST(RouteText, MaskTextAndParse)
{
    EXPECT_EQ(routerEdit_MaskText(0), "0000-0000 0000-0000 0000-0000 0000-0000");
    EXPECT_EQ(routerEdit_MaskText(0x105), "1010-0000 1000-0000 0000-0000 0000-0000");
    EXPECT_EQ(routerEdit_MaskText(0xFFFFFFFFu), "1111-1111 1111-1111 1111-1111 1111-1111");
    // This form takes the channel's name directly, so unlike a row text with a real master it
    // needs no machine table.
    EXPECT_EQ(routerEdit_RouteText(1, "COM2"), "1000-0000 0000-0000 0000-0000 0000-0000|0x00000001|COM2");

    struct Case {
        const char* text;
        uint32_t mask;
        const char* master;
    };
    // Spaces around the mask and the name are dropped, and a missing name reads as "<None>".
    const Case cases[] = {
        {"0000-0000 0000-0000 0000-0000 0000-0000|0x00000000|<None>", 0, "<None>"},
        {"x|1F|COM2", 0x1F, "COM2"},
        {"x| 0xFFFFFFFF |COM2 ", 0xFFFFFFFFu, "COM2"},
        {"x|zz|COM2", 0, "COM2"},
        {"x|0x10", 0x10, "<None>"},
        {"only one field", 0, "<None>"},
    };
    for (const Case& c : cases) {
        // The 77 must be replaced in every case, even for a text with one field, where the mask
        // becomes 0.
        uint32_t mask = 77;
        wxString master;
        routerEdit_ParseRoute(c.text, mask, master);
        EXPECT_EQ(mask, c.mask) << c.text;
        EXPECT_EQ(master, c.master) << c.text;
    }
    // Master 255 stands for no channel and gives "<None>" here without Model having been called.
    EXPECT_EQ(routerEdit_RowText(0, 255).AfterLast('|'), "<None>");
}
