// The form rules of the TCP slave, gateway and router pages: fresh pages, the
// bytes each form saves, the fields that fail, and the forms stored bytes load.
#include "config/channels/TcpForms.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Forms are saved into a ChnBlockSet, whose record, dns, route and group blocks are compared as
// bytes, and loaded back from such a set, often after single bytes were changed by hand. The
// places say which tables hold an entry for the channel; a place of -1 means none, and what the
// form wanted to store there is then reported in notKept. GoogleTest builds a new fixture for each
// test, so a test may change places freely.
class TcpFormTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the places then describe a TCP channel that has a
        // route, a DNS/IP and a command group entry.
        DevParamTest::SetUp();
        places.kind = ChnKind::Tcp;
        places.index = 0;
        places.route = 0;
        places.dns = 3;
        places.group = 1;
    }
    // The record a form saves, or an empty vector when it fails.
    std::vector<uint8_t> Record(uint8_t code, const TcpChnForm& form)
    {
        // A new set for each call keeps bytes of an earlier save out of the result. As a failed
        // save gives an empty vector, index the result directly only where the form is sure to
        // save.
        ChnBlockSet set;
        if (!TcpForm_Save(code, form, places, set).ok)
            return {};
        return Bytes(set.record.data(), 10);
    }
    ChnPlaces places;
};

using BlockBytes = std::vector<uint8_t>;

} // namespace

// The record is code, uid, option bits, port id, port as a little-endian word and four address
// bytes. Option bit 0 is "ignore uid" and bit 1 "ignore address". The ports are F6 01 = 502, FC 01
// = 508 and C8 32 = 13000. The two Nt pages store the port id plus 1, the PXM4100 page stores it
// as it is.
TEST_F(TcpFormTest, FreshPagesSave)
{
    struct Case {
        uint8_t code;
        int portId;
        HostForm host;
        BlockBytes record;
    };
    const Case cases[] = {
        {ChnProto::mbsTcp, -1, {}, {0x06, 0, 0x03, 0, 0xF6, 0x01, 0, 0, 0, 0}},
        {ChnProto::mbsTcpPXM4100, 3, {}, {0x16, 0, 0x03, 3, 0xFC, 0x01, 0, 0, 0, 0}},
        {ChnProto::mbsrTcp, -1, {}, {0x08, 1, 0x02, 0, 0xF6, 0x01, 0, 0, 0, 0}},
        {ChnProto::mbsrNtTcp, 4, {}, {0x1A, 200, 0x02, 5, 0xFC, 0x01, 0, 0, 0, 0}},
        {ChnProto::mbsZTcp, -1, {HostItem::Address, "10.1.2.3"}, {0x0A, 0, 0x01, 0, 0xC8, 0x32, 10, 1, 2, 3}},
        {ChnProto::mbsrZTcp, -1, {HostItem::Address, "0.0.0.0"}, {0x0C, 1, 0, 0, 0xC8, 0x32, 0, 0, 0, 0}},
        {ChnProto::mbsrZNtTcp, 0, {HostItem::Address, "192.0.2.7"}, {0x1C, 200, 0, 1, 0xC8, 0x32, 192, 0, 2, 7}},
    };
    for (const Case& c : cases) {
        TcpChnForm f = TcpForm_Fresh(c.code);
        // Port and host are set for every page, also for those without such a field; their records
        // show that the values are then not used.
        f.portId = c.portId;
        f.host = c.host;
        ChnBlockSet set;
        const TcpSaveResult r = TcpForm_Save(c.code, f, places, set);
        ASSERT_TRUE(r.ok) << int(c.code);
        EXPECT_EQ(Bytes(set.record.data(), 10), c.record) << int(c.code);
        // An address host travels in the last four bytes of the record, so the DNS/IP entry stays
        // empty. The group is stored as free, since these pages have no commands, even though the
        // channel has a group place.
        EXPECT_EQ(Bytes(set.dns.data(), 34), BlockBytes(34, 0)) << int(c.code);
        EXPECT_EQ(Bytes(set.group.data(), 4), (BlockBytes{0xFF, 0, 0, 0})) << int(c.code);
        // An empty route entry: four rows FF 00 00 00 00 00.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Bytes(set.route.data() + 6 * k, 6), (BlockBytes{0xFF, 0, 0, 0, 0, 0})) << int(c.code);
    }
}

TEST_F(TcpFormTest, FieldsThatFail)
{
    struct Case {
        const char* what;
        uint8_t code;
        std::function<void(TcpChnForm&)> edit;
        TcpField failed;
    };
    // The helpers return an edit that captures the text pointer by value. That is fine for string
    // literals, which outlive the loop; a temporary string's c_str() would dangle.
    auto port = [](const char* t) { return [t](TcpChnForm& f) { f.port = t; }; };
    auto address = [](const char* t) {
        return [t](TcpChnForm& f) {
            // A fresh page ignores the address, and an ignored address is not parsed, so the tick
            // has to go before a bad text can fail.
            f.ignoreIp = false;
            f.ip = t;
        };
    };
    auto host = [](int sel, const char* t) {
        return [sel, t](TcpChnForm& f) {
            f.host = {sel, t};
            // A valid port makes sure that the host is what fails on the pages that also ask for a
            // forwarding port.
            f.portId = 1;
        };
    };
    const Case cases[] = {
        {"port 0", ChnProto::mbsTcp, port("0"), TcpField::Port},
        {"port 65535", ChnProto::mbsTcp, port("65535"), TcpField::Port},
        {"port 70000", ChnProto::mbsTcp, port("70000"), TcpField::Port},
        {"port 12a", ChnProto::mbsrTcp, port("12a"), TcpField::Port},
        {"empty port", ChnProto::mbsrNtTcp, port(""), TcpField::Port},
        {"address abc", ChnProto::mbsTcp, address("abc"), TcpField::Address},
        {"address 1.2.3.400", ChnProto::mbsrTcp, address("1.2.3.400"), TcpField::Address},
        {"address 1.2.3", ChnProto::mbsrNtTcp, address("1.2.3"), TcpField::Address},
        {"host <None>", ChnProto::mbsZTcp, host(HostItem::None, "<None>"), TcpField::Host},
        {"no host selection", ChnProto::mbsrZTcp, host(-1, ""), TcpField::Host},
        {"name 12.34.56", ChnProto::mbsZTcp, host(HostItem::Name, "12.34.56"), TcpField::Host},
        {"address item a.b.c.d", ChnProto::mbsrZNtTcp, host(HostItem::Address, "a.b.c.d"), TcpField::Host},
        {"name of 32 characters", ChnProto::mbsrZTcp, host(HostItem::Name, "abcdefghij.abcdefghij.abcdefghij"),
         TcpField::Host},
        {"no serial port", ChnProto::mbsTcpPXM4100, [](TcpChnForm& f) { f.portId = -1; }, TcpField::PortChoice},
        {"no forwarding port", ChnProto::mbsrNtTcp, [](TcpChnForm& f) { f.portId = -1; }, TcpField::PortChoice},
        {"no forwarding port, data centre", ChnProto::mbsrZNtTcp,
         [](TcpChnForm& f) {
             f.host = {HostItem::Address, "10.0.0.1"};
             f.portId = -1;
         },
         TcpField::PortChoice},
        {"a page this codec does not know", ChnProto::mbs, [](TcpChnForm&) {}, TcpField::Protocol},
    };
    for (const Case& c : cases) {
        TcpChnForm f = TcpForm_Fresh(c.code);
        // Must come before the edit: it gives each page a valid port, and the cases about a
        // missing port then set it back to -1.
        f.portId = 2;
        c.edit(f);
        ChnBlockSet set;
        // The fill is a marker. Byte 9 is the last address byte, which a successful save would
        // overwrite, so it shows whether a refused form wrote anything.
        set.record.fill(0x5A);
        const TcpSaveResult r = TcpForm_Save(c.code, f, places, set);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.failed, c.failed) << c.what;
        EXPECT_EQ(set.record[9], 0x5A) << c.what << ": the set was changed";
    }
}

TEST_F(TcpFormTest, SlaveFieldsAndTheirBits)
{
    // A fresh slave page has both ignore options ticked, option byte 0x03. Each tick removed below
    // clears its bit: 0x02 with the uid in use, 0 with the address in use too.
    TcpChnForm f = TcpForm_Fresh(ChnProto::mbsTcp);
    // "Ignore uid" ticked stores uid 0 whatever the spin shows.
    f.uid = 17;
    EXPECT_EQ(Record(ChnProto::mbsTcp, f)[1], 0);
    f.ignoreUid = false;
    EXPECT_EQ(Record(ChnProto::mbsTcp, f), (BlockBytes{0x06, 17, 0x02, 0, 0xF6, 0x01, 0, 0, 0, 0}));
    // "Ignore" ticked: an address that does not parse is not looked at.
    f.ip = "abc";
    EXPECT_EQ(Record(ChnProto::mbsTcp, f)[6], 0);
    f.ignoreIp = false;
    f.ip = " 192.0.2.7 ";
    // Blanks around address and port are dropped before parsing; 1502 is 0x05DE, stored as DE 05.
    f.port = " 1502 ";
    EXPECT_EQ(Record(ChnProto::mbsTcp, f), (BlockBytes{0x06, 17, 0, 0, 0xDE, 0x05, 192, 0, 2, 7}));
    // A gateway's uid is always stored.
    TcpChnForm g = TcpForm_Fresh(ChnProto::mbsrTcp);
    // With the tick removed the address is parsed, so the fresh page must already hold one that is
    // valid; it is stored as four zeros.
    g.ignoreIp = false;
    EXPECT_EQ(Record(ChnProto::mbsrTcp, g), (BlockBytes{0x08, 1, 0, 0, 0xF6, 0x01, 0, 0, 0, 0}));
}

TEST_F(TcpFormTest, NamesGoToTheDnsEntry)
{
    TcpChnForm f = TcpForm_Fresh(ChnProto::mbsZTcp);
    f.host = {HostItem::Name, "dc.example.com"};
    ChnBlockSet set;
    ASSERT_TRUE(TcpForm_Save(ChnProto::mbsZTcp, f, places, set).ok);
    // Option byte 0x11 is the page's 0x01 plus 0x10 for a host given by name. The address bytes
    // stay 0, as the device finds the name in the DNS/IP entry.
    EXPECT_EQ(Bytes(set.record.data(), 10), (BlockBytes{0x0A, 0, 0x11, 0, 0xC8, 0x32, 0, 0, 0, 0}));
    // The entry is 34 bytes: the name padded with zeros, then a count word that is 0 for a name.
    BlockBytes dns(34, 0);
    std::memcpy(dns.data(), "dc.example.com", 14);
    EXPECT_EQ(Bytes(set.dns.data(), 34), dns);

    // Loading gives the name back as the selected name item.
    TcpChnForm back;
    TcpForm_Load(set, back);
    EXPECT_EQ(back.host.selection, HostItem::Name);
    EXPECT_EQ(back.host.text, "dc.example.com");
    // Without the flag the address item, "0.0.0.0" for ip 0.
    set.record[2] = 0;
    TcpForm_Load(set, back);
    EXPECT_EQ(back.host.selection, HostItem::Address);
    EXPECT_EQ(back.host.text, "0.0.0.0");
}

TEST_F(TcpFormTest, RoutesAndForwardingPorts)
{
    TcpChnForm f = TcpForm_Fresh(ChnProto::mbsrTcp);
    // A route row is six bytes: port id, the 32-bit value low byte first, and a zero. 0x105
    // becomes 05 01 00 00, and 0x80000000 checks that the top bit survives. Rows 1 and 2 are left
    // unset and get port id FF.
    f.routes[0] = {2, 0x105};
    f.routes[3] = {1, 0x80000000u};
    ChnBlockSet set;
    TcpSaveResult r = TcpForm_Save(ChnProto::mbsrTcp, f, places, set);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.notKept.empty());
    EXPECT_EQ(Bytes(set.route.data(), 24), (BlockBytes{2, 0x05, 0x01, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                                              0xFF, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x80, 0}));
    TcpChnForm back;
    TcpForm_Load(set, back);
    // The unset rows have to come back as unset too, since the whole array is compared.
    EXPECT_EQ(back.routes, f.routes);

    // Routes on a channel without a table: saved, but the user hears they are not kept.
    ChnPlaces none = places;
    // -1 takes away the route place. The save still succeeds, so a caller has to look at notKept
    // as well as ok.
    none.route = -1;
    r = TcpForm_Save(ChnProto::mbsrTcp, f, none, set);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.notKept.size(), 1u);
    // ...not when no route is set.
    r = TcpForm_Save(ChnProto::mbsrTcp, TcpForm_Fresh(ChnProto::mbsrTcp), none, set);
    EXPECT_TRUE(r.notKept.empty());

    // A router without table stores id + 1; 0 loads as no selection.
    TcpChnForm nt = TcpForm_Fresh(ChnProto::mbsrNtTcp);
    // The shift by one keeps 0 free for "no port": id 6 is stored as 7, and a stored 0 loads as
    // -1.
    nt.portId = 6;
    ASSERT_TRUE(TcpForm_Save(ChnProto::mbsrNtTcp, nt, places, set).ok);
    EXPECT_EQ(set.record[3], 7);
    TcpForm_Load(set, back);
    EXPECT_EQ(back.portId, 6);
    EXPECT_EQ(back.uid, 200);
    EXPECT_EQ(back.port, "508");
    set.record[3] = 0;
    TcpForm_Load(set, back);
    EXPECT_EQ(back.portId, -1);
}

TEST_F(TcpFormTest, LoadKeepsFieldsThePageDoesNotHave)
{
    ChnBlockSet set;
    // uid 9 with option byte 0x01, serial port 4, port 39 30 = 12345 and address 10.0.0.9. The uid
    // is loaded although the bit says to ignore it, so it is there again when the user removes the
    // tick.
    const BlockBytes slave = {0x16, 9, 0x01, 4, 0x39, 0x30, 10, 0, 0, 9};
    std::copy(slave.begin(), slave.end(), set.record.begin());
    TcpChnForm f = TcpForm_Fresh(ChnProto::mbsTcpPXM4100);
    // This page has no host field. Load must therefore leave the text alone, so a form passed in
    // keeps what the user entered on another page.
    f.host = {HostItem::Name, "kept.example.com"};
    TcpForm_Load(set, f);
    EXPECT_FALSE(f.ignoreIp);
    EXPECT_TRUE(f.ignoreUid);
    EXPECT_EQ(f.uid, 9);
    EXPECT_EQ(f.port, "12345");
    EXPECT_EQ(f.ip, "10.0.0.9");
    EXPECT_EQ(f.portId, 4);
    EXPECT_EQ(f.host.text, "kept.example.com");

    // A protocol the codec does not know fills nothing.
    set.record[0] = ChnProto::mbs;
    TcpChnForm untouched = TcpForm_Fresh(ChnProto::mbsTcp);
    TcpForm_Load(set, untouched);
    EXPECT_EQ(untouched.port, "502");
    EXPECT_EQ(untouched.uid, 1);
}

TEST_F(TcpFormTest, ModbusMasterRecordAndCommands)
{
    // The channel id becomes byte 0 of the command group, which is checked further down.
    places.id = 6;
    TcpChnForm fresh = TcpForm_Fresh(ChnProto::mbmTcp);
    EXPECT_EQ(fresh.ip, "");
    EXPECT_EQ(fresh.port, "502");
    EXPECT_EQ(fresh.responseTimeout, 10);
    EXPECT_EQ(fresh.delay, 0);
    EXPECT_EQ(fresh.connectTimeout, 30);
    ChnBlockSet set;
    // A fresh master page has no address and, unlike a slave page, cannot do without one, so it
    // does not save as it stands.
    TcpSaveResult r = TcpForm_Save(ChnProto::mbmTcp, fresh, places, set);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, TcpField::Address);

    struct Case {
        const char* ip;
        const char* port;
        TcpField failed;
    };
    const Case refused[] = {
        {"10.1.2.3", "0", TcpField::Port},      {"10.1.2.3", "65535", TcpField::Port},
        {"host.example", "502", TcpField::Address}, {"10.1.2", "502", TcpField::Address},
    };
    for (const Case& c : refused) {
        TcpChnForm f = fresh;
        f.ip = c.ip;
        f.port = c.port;
        ChnBlockSet untouched;
        // Marks the record, so that a refused save that wrote its code byte would be noticed.
        untouched.record[0] = 0x55;
        r = TcpForm_Save(ChnProto::mbmTcp, f, places, untouched);
        EXPECT_EQ(r.failed, c.failed) << c.ip << " " << c.port;
        EXPECT_EQ(untouched.record[0], 0x55) << c.ip;
    }

    TcpChnForm f = fresh;
    f.ip = "10.1.2.3";
    f.port = "1502";
    f.commands = {_mbmcmdShortStd(), _mbmcmdShortStd()};
    // The two commands now differ, so a swap or a copy of the first into both places would show.
    f.commands[1].slave = 9;
    r = TcpForm_Save(ChnProto::mbmTcp, f, places, set);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.notKept.empty());
    // For this code bytes 1 to 3 are timers: connect timeout 30, delay 0 and response timeout 10.
    // Port and address keep the places they have in the slave record.
    EXPECT_EQ(Bytes(set.record.data(), 10), (BlockBytes{0x82, 0x1E, 0x00, 0x0A, 0xDE, 0x05, 0x0A, 0x01, 0x02, 0x03}));
    // The group head is channel id, command count and the length of the commands as a
    // little-endian word: 2 commands of 14 bytes make 28. The second command therefore starts at 4
    // + 14, and its first byte is the slave number.
    EXPECT_EQ(Bytes(set.group.data(), 4), (BlockBytes{6, 2, 28, 0}));
    EXPECT_EQ(set.group[4 + 14], 9);

    // Loading gives the same form back; the commands only with a group.
    TcpChnForm loaded = TcpForm_Fresh(ChnProto::mbmTcp);
    // Load fills the fields of the record; the commands need the separate LoadCommands call, which
    // must know from the places whether the group belongs to this channel.
    TcpForm_Load(set, loaded);
    EXPECT_EQ(loaded.ip, "10.1.2.3");
    EXPECT_EQ(loaded.port, "1502");
    ASSERT_TRUE(TcpForm_LoadCommands(set, places, loaded));
    EXPECT_EQ(loaded.commands, f.commands);
    ChnPlaces noGroup = places;
    noGroup.group = -1;
    TcpChnForm kept;
    // One command is put in beforehand to show that a call without a group returns false and does
    // not clear the list.
    kept.commands = {_mbmcmdShortStd()};
    EXPECT_FALSE(TcpForm_LoadCommands(set, noGroup, kept));
    EXPECT_EQ(kept.commands.size(), 1u);

    // Timers round-trip; a count of 0 empties the list.
    set.record[1] = 50;
    set.record[2] = 100;
    set.record[3] = 25;
    // A count of 0 is a valid empty list, so LoadCommands still returns true, unlike the call
    // without a group.
    set.group[1] = 0;
    TcpForm_Load(set, loaded);
    EXPECT_EQ(loaded.connectTimeout, 50);
    EXPECT_EQ(loaded.delay, 100);
    EXPECT_EQ(loaded.responseTimeout, 25);
    ASSERT_TRUE(TcpForm_LoadCommands(set, places, loaded));
    EXPECT_TRUE(loaded.commands.empty());
    loaded.commands = f.commands;
    ChnBlockSet again;
    ASSERT_TRUE(TcpForm_Save(ChnProto::mbmTcp, loaded, places, again).ok);
    EXPECT_EQ(Bytes(again.record.data(), 4), (BlockBytes{0x82, 50, 100, 25}));

    // Without a command group the record is kept and the commands are reported.
    r = TcpForm_Save(ChnProto::mbmTcp, f, noGroup, again);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.notKept.size(), 1u);
    EXPECT_EQ(again.group[0], ChnGroup_Free);
    // More than 255 commands are refused.
    f.commands.assign(256, _mbmcmdShortStd());
    r = TcpForm_Save(ChnProto::mbmTcp, f, places, again);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, TcpField::Commands);
    // This host is the fixture's, not a form's. The refusal for too many commands adds the single
    // message; the refused fields above add none.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(TcpFormTest, SerialBridges)
{
    TcpChnForm client = TcpForm_Fresh(ChnProto::tcp2Uart_Client);
    EXPECT_EQ(client.port, "9999");
    EXPECT_EQ(client.delay, 0);
    EXPECT_EQ(client.connectTimeout, 30);
    EXPECT_EQ(client.portId, -1);
    ChnBlockSet set;
    // A fresh client has no host selected, so unlike the server page below it cannot be saved
    // unchanged.
    EXPECT_EQ(TcpForm_Save(ChnProto::tcp2Uart_Client, client, places, set).failed, TcpField::Host);

    struct Case {
        HostForm host;
        int portId;
        const char* port;
        BlockBytes record;
        const char* dnsName;
    };
    // Byte 1 packs two things: the low nibble is the serial port, 0x0F for none, and 0x10 marks a
    // host given by name. Port 1 with a name is therefore 0x11. Byte 3 is the connect timeout 30,
    // and 9999 is stored as 0F 27.
    const Case cases[] = {
        {{HostItem::Address, "0.0.0.0"}, -1, "9999", {0x10, 0x0F, 0, 30, 0x0F, 0x27, 0, 0, 0, 0}, ""},
        {{HostItem::Address, "192.0.2.5"}, 2, " 502 ", {0x10, 0x02, 0, 30, 0xF6, 0x01, 192, 0, 2, 5}, ""},
        {{HostItem::Name, "peer.example"}, 1, "9999", {0x10, 0x11, 0, 30, 0x0F, 0x27, 0, 0, 0, 0}, "peer.example"},
        // A channel id beyond the nibble keeps its low four bits, as the device reads them.
        {{HostItem::Address, "10.0.0.1"}, 0x13, "9999", {0x10, 0x03, 0, 30, 0x0F, 0x27, 10, 0, 0, 1}, ""},
    };
    for (const Case& c : cases) {
        TcpChnForm f = client;
        f.host = c.host;
        f.portId = c.portId;
        f.port = c.port;
        ChnBlockSet out;
        const TcpSaveResult r = TcpForm_Save(ChnProto::tcp2Uart_Client, f, places, out);
        ASSERT_TRUE(r.ok) << c.host.text;
        EXPECT_EQ(Bytes(out.record.data(), 10), c.record) << c.host.text;
        // The name is read back through the DNS/IP decoder; for an address host it must come out
        // empty.
        EXPECT_EQ(DnsIp_Name(DnsIp_Decode(out.dns.data())), c.dnsName) << c.host.text;
        TcpChnForm loaded = TcpForm_Fresh(ChnProto::tcp2Uart_Client);
        TcpForm_Load(out, loaded);
        EXPECT_EQ(loaded.host.selection, c.host.selection) << c.host.text;
        EXPECT_EQ(loaded.host.text, c.host.text) << c.host.text;
        // An id above 15 does not survive the round trip: 0x13 is stored as 3 and loads as 3. The
        // nibble 0x0F loads as -1.
        EXPECT_EQ(loaded.portId, c.portId < 0 ? -1 : (c.portId & 0x0F)) << c.host.text;
        EXPECT_EQ(loaded.connectTimeout, 30);
    }
    // Refused as names: digits and dots alone, an empty part at the start or in the middle, a
    // blank inside, and no text at all.
    for (const char* name : {"12.34.56", ".peer", "a..b", "two words", ""}) {
        TcpChnForm f = client;
        f.host = {HostItem::Name, name};
        EXPECT_EQ(TcpForm_Save(ChnProto::tcp2Uart_Client, f, places, set).failed, TcpField::Host) << name;
    }
    for (const char* port : {"0", "65535", "abc"}) {
        TcpChnForm f = client;
        f.host = {HostItem::Address, "10.0.0.1"};
        f.port = port;
        EXPECT_EQ(TcpForm_Save(ChnProto::tcp2Uart_Client, f, places, set).failed, TcpField::Port) << port;
    }

    // The server waits for a connection and so needs no host. Its byte 2 is the delay, 1 on a
    // fresh page, and byte 3 stays 0 where the client has its connect timeout.
    const TcpChnForm server = TcpForm_Fresh(ChnProto::tcp2Uart_Server);
    ASSERT_TRUE(TcpForm_Save(ChnProto::tcp2Uart_Server, server, places, set).ok);
    EXPECT_EQ(Bytes(set.record.data(), 10), (BlockBytes{0x12, 0x0F, 0x01, 0x00, 0x0F, 0x27, 0, 0, 0, 0}));
    TcpChnForm s = server;
    s.portId = 2;
    s.delay = 100;
    ASSERT_TRUE(TcpForm_Save(ChnProto::tcp2Uart_Server, s, places, set).ok);
    EXPECT_EQ(Bytes(set.record.data(), 4), (BlockBytes{0x12, 0x02, 100, 0}));
    TcpChnForm back = TcpForm_Fresh(ChnProto::tcp2Uart_Server);
    TcpForm_Load(set, back);
    EXPECT_EQ(back.portId, 2);
    EXPECT_EQ(back.delay, 100);
}

TEST_F(TcpFormTest, DataCentreUploads)
{
    // One data centre by address: 84 00 00 01 C8 32 and the event bits.
    TcpChnForm f = TcpForm_Fresh(ChnProto::Tcp_Upx1);
    // An upload page keeps its address in the DNS/IP entry, because the last four bytes of its
    // record hold the event bits.
    f.host = {HostItem::Address, "10.1.2.3"};
    ChnBlockSet set;
    ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upx1, f, places, set).ok);
    EXPECT_EQ(Bytes(set.record.data(), 10), (BlockBytes{0x84, 0, 0, 1, 0xC8, 0x32, 0, 0, 0, 0}));
    BlockBytes dns = {10, 1, 2, 3};
    dns.resize(32, 0);
    // The count word at offset 32 is 1 for the single address, the same number as in byte 3 of the
    // record.
    dns.insert(dns.end(), {1, 0});
    EXPECT_EQ(Bytes(set.dns.data(), 34), dns);
    TcpChnForm back = TcpForm_Fresh(ChnProto::Tcp_Upx1);
    TcpForm_Load(set, back);
    EXPECT_EQ(back.host.selection, HostItem::Address);
    EXPECT_EQ(back.host.text, "10.1.2.3");

    // By name: opt3 0, the name and count 0.
    f.host = {HostItem::Name, "dc.example.com"};
    ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upx1, f, places, set).ok);
    EXPECT_EQ(set.record[3], 0);
    // Reading the entry as a C string needs a zero behind the name, so bytes left from the address
    // saved before would show up here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.dns.data())), "dc.example.com");
    EXPECT_EQ(set.dns[32], 0);
    TcpForm_Load(set, back);
    EXPECT_EQ(back.host.selection, HostItem::Name);
    EXPECT_EQ(back.host.text, "dc.example.com");

    // Options: the protocol fills its byte, the UID and format their halves; an
    // unselected one stores 0 in its own half.
    struct Option {
        int protocol, uid, format;
        uint8_t opt1, opt2;
    };
    // Byte 2 is the uid in the high half and the format in the low half: 1 and 2 give 0x12, and 15
    // with 15 gives 0xFF. An unselected protocol is stored as 0xFF, not 0, because 0 is itself a
    // valid choice.
    for (const Option& o : {Option{0, 1, 2, 0, 0x12}, Option{3, -1, 2, 3, 0x02}, Option{-1, 1, -1, 0xFF, 0x10},
                            Option{1, 15, 15, 1, 0xFF}}) {
        f.upxProtocol = o.protocol;
        f.upxUid = o.uid;
        f.upxFormat = o.format;
        ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upx1, f, places, set).ok);
        EXPECT_EQ(set.record[1], o.opt1) << o.protocol;
        EXPECT_EQ(set.record[2], o.opt2) << o.uid << " " << o.format;
    }
    // The set still holds the last case of the loop, so the full halves must load as 15 and not as
    // unselected.
    TcpForm_Load(set, back);
    EXPECT_EQ(back.upxUid, 15);
    EXPECT_EQ(back.upxFormat, 15);

    // Events: "syslog" and data log 3 are bits 0 and 10; bits 24-31 are never stored.
    f.events = 0xFF000401;
    ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upx1, f, places, set).ok);
    EXPECT_EQ(Bytes(set.record.data() + 6, 4), (BlockBytes{0x01, 0x04, 0, 0}));
    TcpForm_Load(set, back);
    EXPECT_EQ(back.events, 0x401u);

    // Refusals leave the set as it was.
    for (const HostForm& host : {HostForm{HostItem::None, "<None>"}, HostForm{-1, ""}, HostForm{HostItem::Address, "1.2.3"},
                                 HostForm{HostItem::Name, "12.34.56"}}) {
        // Each form starts from one that has just been saved, so the single changed field is what
        // makes it fail.
        TcpChnForm bad = f;
        bad.host = host;
        ChnBlockSet untouched;
        untouched.record.fill(0x5A);
        EXPECT_FALSE(TcpForm_Save(ChnProto::Tcp_Upx1, bad, places, untouched).ok) << host.text;
        EXPECT_EQ(untouched.record[0], 0x5A);
    }
    for (const char* port : {"0", "65535", "abc"}) {
        TcpChnForm bad = f;
        bad.port = port;
        EXPECT_EQ(TcpForm_Save(ChnProto::Tcp_Upx1, bad, places, set).failed, TcpField::Port) << port;
    }

    // A list of data centres: offsets 0, 4, 8 and the count in opt3 and the entry.
    TcpChnForm n = TcpForm_Fresh(ChnProto::Tcp_Upxn);
    // The last parts 200 and 9 and the differing networks show a wrong order or offset at once.
    n.centres = {{10, 0, 0, 1}, {10, 0, 0, 200}, {192, 0, 2, 9}};
    ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upxn, n, places, set).ok);
    EXPECT_EQ(set.record[3], 3);
    EXPECT_EQ(Bytes(set.dns.data(), 12), (BlockBytes{10, 0, 0, 1, 10, 0, 0, 200, 192, 0, 2, 9}));
    EXPECT_EQ(set.dns[32], 3);
    TcpChnForm list;
    TcpForm_Load(set, list);
    EXPECT_EQ(list.centres, n.centres);
    // A stored count above eight reads eight addresses.
    set.record[3] = 12;
    TcpForm_Load(set, list);
    EXPECT_EQ(list.centres.size(), 8u);
    // Nine addresses would not fit the entry, so the save is refused and does not drop the last
    // one silently.
    n.centres.assign(9, Ipv4Address{1, 2, 3, 4});
    EXPECT_FALSE(TcpForm_Save(ChnProto::Tcp_Upxn, n, places, set).ok);
    // An empty list is allowed and leaves the entry all zero, whereas the page for one data centre
    // refuses a missing host.
    n.centres.clear();
    ASSERT_TRUE(TcpForm_Save(ChnProto::Tcp_Upxn, n, places, set).ok);
    EXPECT_EQ(set.record[3], 0);
    EXPECT_EQ(Bytes(set.dns.data(), 34), BlockBytes(34, 0));

    // Without a DNS/IP table the address is said not to be kept.
    places.dns = -1;
    const TcpSaveResult r = TcpForm_Save(ChnProto::Tcp_Upx1, f, places, set);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.notKept.size(), 1u);
}
