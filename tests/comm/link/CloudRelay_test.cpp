// The cloud relay of the TCP link against a relay written for the tests in
// Python: the device list query on the next port, the reply rules, the login
// line as the first bytes of a link, and the failures.
#include "comm/link/CloudRelay.h"

#include "comm/link/Rs232.h"
#include "comm/modbus/ReplyCheck.h"
#include "tests/comm/MasterFixture.h"
#include "tests/comm/link/CloudRelayPeer.h"
#include "tests/common/RecordingHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using cloudtest::RelayPeer;
using cloudtest::ToHex;

namespace {

// Tests the relay functions at two levels: reply parsing and name rules are called directly from
// tables, while the device query and the link login talk to a relay child process and are judged
// by the bytes it recorded. Query, login and device list share global variables, so the fixture
// clears them around each test and puts the link settings back. Messages to the user are read from
// the recording host. kReply is the sample reply from which only devA is expected.
const std::string kReply = "devA,1,2,:1\r\ndevB,1,2,:0\r\ndevA,3,4,:1\r\ndevC,1,2\r\n";

class Cloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = GetRS232().Settings();
        g_cloud_enable = false;
        g_cloud_username.clear();
        g_cloud_devname.clear();
        CloudDeviceList.clear();
    }
    void TearDown() override
    {
        // Closing comes before the settings are restored, so no link opened with a test's settings
        // outlives them.
        GetRS232().Close();
        GetRS232().Settings() = saved_;
        g_cloud_enable = false;
        g_cloud_username.clear();
        g_cloud_devname.clear();
        CloudDeviceList.clear();
    }
    // Builds settings for a link to a relay on this machine. The port is narrowed to 16 bits, so
    // the tests first assert that Port() is above 0, which also catches a relay that did not
    // start.
    static LinkSettings TcpTo(int port)
    {
        LinkSettings s;
        s.eMode = MB_MODE_TCP;
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        s.TimerOutRec = 300;
        return s;
    }
    RecordingHost host;
    LinkSettings saved_;
};

std::vector<wxString> Names(std::initializer_list<const char*> names)
{
    std::vector<wxString> v;
    for (const char* n : names)
        v.push_back(n);
    return v;
}

} // namespace

TEST(CloudReply, LinesThatNameADevice)
{
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> devices;  // UTF-8
    };
    // In kReply devA passes, devB is dropped for its fourth field :0, the second devA adds no
    // duplicate and devC has only three fields. A fourth field of x:0 passes, so only its
    // beginning counts. The explicit length 22 keeps the zero byte in the string, where a plain
    // literal would end.
    const Case cases[] = {
        {"the four lines of the relay", kReply, {"devA"}},
        {"LF only, blanks around fields", " devA , 1 , 2 , :1 \n\n devB,1,2,x:0\n", {"devA", "devB"}},
        {"fourth field :01 begins with :0", "d1,1,2,:01\r\nd2,1,2,x:0\r\n", {"d2"}},
        {"five fields, three fields", "d1,1,2,3,4\r\nd2,1,2\r\n", {}},
        {"a trailing comma gives no field", "d1,1,2,\r\nd2,1,2,:1,\r\n", {"d2"}},
        {"the reply ends at a zero byte", std::string("d1,1,2,:1\r\n\0d2,1,2,:1\r\n", 22), {"d1"}},
        {"an empty first field names nothing", ",1,2,:1\r\n", {}},
        {"a Chinese name in code page 936", "\xB2\xE2\xCA\xD4,1,2,:1\r\n", {"\xE6\xB5\x8B\xE8\xAF\x95"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<wxString> expected;
        for (const std::string& d : c.devices)
            expected.push_back(wxString::FromUTF8(d));
        EXPECT_EQ(Cloud_ParseDeviceReply(c.reply), expected) << c.name;
    }
}

TEST(CloudNames, WhatMayGoIntoARelayLine)
{
    struct Case {
        wxString name;
        bool allowed;
    };
    // The login line puts a comma between user and device, so a comma inside a name would shift
    // the fields. The limit lies between 99 and 100 characters.
    const Case cases[] = {
        {"alice", true},         {wxString::FromUTF8("测试"), true}, {"", false},
        {"a,b", false},          {"a\rb", false},                   {"a\nb", false},
        {wxString("a\0b", 3), false}, {wxString(99, 'x'), true},    {wxString(100, 'x'), false},
        {wxString::FromUTF8("\xF0\x9F\x98\x80"), false},  // no CP936 form
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cloud_NameAllowed(c.name), c.allowed) << c.name.utf8_string();
}

TEST_F(Cloud, QueryGoesToTheNextPortAndListsTheDevices)
{
    // With five segments the reply arrives in pieces, so the query must join them before it
    // parses; both passes must give the same list.
    for (int segments : {1, 5}) {
        RelayPeer relay({"--reply", ToHex(kReply), "--segments", std::to_string(segments), "--gap-ms", "60"});
        ASSERT_GT(relay.Port(), 0) << relay.Log();
        host.lines.clear();
        EXPECT_EQ(Cloud_QueryDevices("127.0.0.1", static_cast<uint16_t>(relay.Port()), 1000, "alice"),
                  CloudQuery::Listed);
        EXPECT_EQ(relay.Query(1), "****?u:alice") << "no terminator, after the greeting";
        EXPECT_EQ(CloudDeviceList, Names({"devA"})) << segments << " segments";
        ASSERT_FALSE(host.lines.empty());
        EXPECT_EQ(host.lines.back(), "Succeeded ! Connection established cloud");
    }
}

TEST_F(Cloud, QueryFailures)
{
    CloudDeviceList = Names({"old"});
    // Nothing listens on the next port.
    const int free = peers::FreePort();
    // The query dials the port after the one it is given, so free - 1 makes it try exactly the
    // free port.
    EXPECT_EQ(Cloud_QueryDevices("127.0.0.1", static_cast<uint16_t>(free - 1), 300, "alice"), CloudQuery::Unreachable);
    EXPECT_EQ(host.lines.back(), "Failed ! Unable to connect cloud");
    EXPECT_EQ(CloudDeviceList, Names({"old"})) << "kept when the relay is not reached";
    // Port 65535 has no next port; a bad user name is not sent.
    EXPECT_EQ(Cloud_QueryDevices("127.0.0.1", 65535, 300, "alice"), CloudQuery::Refused);
    EXPECT_TRUE(host.lines.back().Contains("65535")) << host.lines.back();
    // Port 502 does have a next port, so only the comma in the name can cause this refusal.
    EXPECT_EQ(Cloud_QueryDevices("127.0.0.1", 502, 300, "a,b"), CloudQuery::Refused);
    EXPECT_TRUE(host.lines.back().Contains("user name")) << host.lines.back();
}

TEST_F(Cloud, SilentRelayWaitsForTheGreetingAndTheReplyThenEnds)
{
    RelayPeer relay({"--greeting", ""});
    ASSERT_GT(relay.Port(), 0) << relay.Log();
    // The old entry shows the difference from an unreachable relay: once the relay is reached, a
    // missing reply empties the list.
    CloudDeviceList = Names({"old"});
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Cloud_QueryDevices("127.0.0.1", static_cast<uint16_t>(relay.Port()), 500, "bob"), CloudQuery::NoReply);
    const auto ms = mastertest::MsSince(t0);
    // The two waits add up to 7 s; the bound leaves half a second of slack. The 500 passed in does
    // not shorten them.
    EXPECT_GE(ms, 6500) << "5 s for a greeting, 2 s for the reply";
    EXPECT_LT(ms, 60000) << "a silent relay must not hold the query";
    EXPECT_TRUE(CloudDeviceList.empty());
    EXPECT_TRUE(host.lines.back().Contains("no device list was received")) << host.lines.back();
    EXPECT_EQ(relay.Query(1), "****?u:bob") << "the query still goes out without a greeting";
}

TEST_F(Cloud, LoginLineIsTheFirstThingALinkSends)
{
    RelayPeer relay;
    ASSERT_GT(relay.Port(), 0) << relay.Log();
    CRS232& link = GetRS232();
    link.Settings() = TcpTo(relay.Port());

    g_cloud_enable = true;
    g_cloud_username = "alice";
    g_cloud_devname = "devA";
    ASSERT_EQ(link.OpenLink(link.Settings()), 0);
    // The wait is for 14 bytes, the whole line: 4 for the marker, 5 for alice, 1 for the comma and
    // 4 for devA.
    EXPECT_EQ(relay.Main(1, 14), "***#alice,devA") << "no terminator";
    link.Close();

    // With the switch off the first bytes are a Modbus request's header.
    g_cloud_enable = false;
    ASSERT_EQ(link.OpenLink(link.Settings()), 0);
    // The length 5 is given because the request contains zero bytes. With the 7-byte header it
    // makes the 12 bytes awaited below, and the unit byte plus these 5 give the header's length
    // field of 6.
    StrModbusReq q = mastertest::Request(1, std::string("\x03\x00\x00\x00\x01", 5), 4);
    link.ModbusMasterAsk(q, 0);
    const std::string first = relay.Main(2, 12);
    ASSERT_GE(first.size(), 7u);
    EXPECT_EQ(ToHex(first.substr(0, 7)), "00000000000601") << "transaction 0, protocol 0, length 6, unit 1";
    link.Close();
}

TEST_F(Cloud, OpenFailsWhenTheLoginCannotBeSent)
{
    RelayPeer relay;
    ASSERT_GT(relay.Port(), 0) << relay.Log();
    CRS232& link = GetRS232();
    link.Settings() = TcpTo(relay.Port());
    struct Case {
        const char* name;
        wxString user, device;
        const char* says;
    };
    const Case cases[] = {
        {"no device chosen", "alice", "", "device name"},
        {"no user", "", "devA", "user name"},
        {"a comma in the device name", "alice", "dev,A", "device name"},
    };
    // The relay numbers its connections from 1, so the counter selects the record that belongs to
    // each case.
    int connection = 0;
    for (const Case& c : cases) {
        g_cloud_enable = true;
        g_cloud_username = c.user;
        g_cloud_devname = c.device;
        host.lines.clear();
        EXPECT_FALSE(link.TryOpen()) << c.name;
        EXPECT_FALSE(link.IsLinkOpen()) << c.name;
        ++connection;
        // Nothing should arrive, so this read runs its full wait; 300 ms replaces the default 3000
        // to keep the loop short.
        EXPECT_EQ(relay.Main(connection, 1, 300), "") << c.name << ": nothing is sent";
        ASSERT_FALSE(host.lines.empty()) << c.name;
        EXPECT_TRUE(host.lines.back().Contains(c.says)) << c.name << ": " << host.lines.back();
    }
}
