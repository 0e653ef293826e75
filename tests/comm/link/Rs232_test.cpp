// The link object against the controller simulator: the open sequence and its
// events and texts, the statistics, the link description and the settings trial.
#include "comm/InstallPoints.h"
#include "comm/link/LinkServices.h"
#include "support/InstallPoints.h"
#include "support/serial/ComPorts.h"
#include "tests/comm/Peers.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/support/PtyTestUtil.h"

#include <grp.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

using namespace linktest;

namespace {

// Drives the shared link object through opens, settings trials and single asks, and checks what
// comes out on four sides: the message lines and busy notices of the host, the posted link events,
// the link's own state, and the requests the simulator logged. A test first fills the link's
// settings, mostly through Serve, because TryOpen works from them; the fixture closes the link and
// puts the defaults back around each test. The parameterised test runs one good greeting per
// transport and link mode, and the later tests take failed opens, statistics, texts, re-entry and
// the simulator run as a separate program.
struct OpenCase {
    const char* name;
    uint32_t mode;
    int linkMode;
    std::vector<std::string> wire;
};

// GoogleTest prints a parameter with this operator when a case fails; without it the report would
// show the struct as raw bytes.
std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TryOpenSequence : public LinkOnSimulator, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(TryOpenSequence, GreetsReadsAndAnnounces)
{
    const OpenCase c = GetParam();
    Serve(c.mode);
    // An ASSERT inside Serve returns from Serve alone, so the test has to stop itself here, or it
    // would open a link whose settings were never completed.
    if (HasFatalFailure())
        return;
    // Over TCP an external controller may stand in for the simulator, and its link mode cannot be
    // set from here. The mode 0 case still runs against it, without the check of the logged
    // requests.
    if (!InProcess() && c.linkMode != 0)
        GTEST_SKIP() << "sets the simulator's link mode";
    sim.device().Update([&](ctrlsim::ControllerState& s) { s.linkMode = c.linkMode; });

    ASSERT_TRUE(link().TryOpen()) << (host.lines.empty() ? "" : host.lines.back().utf8_string());
    EXPECT_TRUE(IsPlcOnLine());
    EXPECT_EQ(GetVirtualPlc().GetPlcMode(), c.linkMode);
    if (InProcess())
        EXPECT_EQ(Wire(), c.wire);
    EXPECT_EQ(events.Events(), (std::vector<std::pair<int, int>> {{CMD_LINK_EVENT, LINK_UP}}));
    // One entry comes from showing the notice and one from taking it down, so a notice left
    // standing gives 1 and a second notice gives more than 2.
    ASSERT_EQ(host.busy.size(), 2u) << "the notice is shown and taken down";
    EXPECT_NE(host.busy[0], "");
    EXPECT_TRUE(host.lines.empty());
    // A host name is expected in link mode 3 alone, the mode whose greeting has the extra request
    // 45 0A. If no name was stored, value_or yields "?" and the comparison fails cleanly.
    if (c.linkMode == 3)
        EXPECT_EQ(GetVirtualPlc().GetPlcHostName().value_or("?"), "SimCtrl");

    // On an open link: true at once, no notice, no event, nothing on the wire.
    const size_t requests = sim.RequestCount();
    EXPECT_TRUE(link().TryOpen());
    EXPECT_EQ(host.busy.size(), 2u);
    EXPECT_EQ(events.Events().size(), 1u);
    EXPECT_EQ(sim.RequestCount(), requests);
}

// The greeting as Wire() renders it: function 45 with its sub-code, in the order sent. The
// comparison covers order and length, so an added, missing or swapped request fails the test.
// StatisticsFollowTheWire counts on these being three transactions.
const std::vector<std::string> kGreeting = {"45 01", "45 04", "45 02"};
// In link mode 3 the request 45 0A comes directly after the handshake 45 01; the rest of the
// greeting is unchanged.
const std::vector<std::string> kGreetingMode3 = {"45 01", "45 0A", "45 04", "45 02"};

// The last argument makes the case name the suffix of the test name, as in .../rtu_mode3.
// GoogleTest accepts only letters, digits and underscores there and requires the names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Links, TryOpenSequence,
                         ::testing::Values(OpenCase {"rtu", MB_MODE_RTU, 0, kGreeting},
                                           OpenCase {"rtu_mode3", MB_MODE_RTU, 3, kGreetingMode3},
                                           OpenCase {"ascii", MB_MODE_ASCII, 1, kGreeting},
                                           OpenCase {"tcp", MB_MODE_TCP, 0, kGreeting},
                                           OpenCase {"tcp_mode3", MB_MODE_TCP, 3, kGreetingMode3}),
                         [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

using LinkOpen = LinkOnSimulator;

TEST_F(LinkOpen, PortThatCannotBeOpened)
{
    struct Case {
        const char* name;
        uint8_t port;
        std::string path;
        std::string text;
    };
    // Both rows fail before any byte is exchanged. The second sets port number 1 as well as a
    // path, and the expected message names the path, not COM1: a given path takes precedence in
    // the text.
    const std::vector<Case> cases = {
        {"a port number not in the list", 42, "",
         "Unable to open the COM42, serial port in use or does not exist, change the communication settings and "
         "try again. (no serial device for port 42)"},
        {"a device path that does not exist", 1, "/nonexistent/ttyX",
         "Unable to open the /nonexistent/ttyX, serial port in use or does not exist, change the communication "
         "settings and try again. (/nonexistent/ttyX: No such file or directory)"},
    };
    for (const Case& c : cases) {
        // The host lives through the whole loop, so the lines of the previous case must go before
        // exactly one line can be demanded.
        host.lines.clear();
        LinkSettings& s = link().Settings();
        s.eMode = MB_MODE_RTU;
        s.ucPort = c.port;
        std::strcpy(s.m_sComPath, c.path.c_str());
        EXPECT_FALSE(link().TryOpen()) << c.name;
        ASSERT_EQ(host.lines.size(), 1u) << c.name;
        EXPECT_EQ(host.lines[0].utf8_string(), c.text) << c.name;
        EXPECT_FALSE(link().IsLinkOpen()) << c.name;
    }
    EXPECT_TRUE(events.Events().empty()) << "a link that never opened posts nothing";
    // The reset of every open: all six numbers 0.
    wxString stat;
    link().GetStatText(stat);
    // Two opens have failed by now, and neither counts as a failure in the statistics: these
    // numbers follow exchanges, not attempts to open.
    EXPECT_EQ(stat, "0 T:0 E:C= 0:0 avg:0/s T:0s");
}

// A serial port whose group the user is not in, as a desktop user meets
// /dev/ttyUSB0 of the group dialout: the message gives the cause, the group and
// what to do, and the link stays closed. Where the mode lets the group not read and
// write the port (0600, a terminal's 0620), joining the group would not help: the
// message says that only the owner may open it.
TEST_F(LinkOpen, PortThePermissionsRefuse)
{
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    ASSERT_TRUE(ptytest::DenyPort(pair.a));
    // The mode and group are read after DenyPort has changed the port, since the message must
    // describe the port as the link will find it.
    struct stat st {};
    ASSERT_EQ(stat(pair.a.c_str(), &st), 0);
    const group* owner = getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    // getgrgid returns a pointer to storage that a later group lookup may overwrite, so the name
    // is copied at once.
    const std::string group = owner->gr_name;
    const std::string opening = "Unable to open the " + pair.a +
                                ", serial port in use or does not exist, change the communication settings and try "
                                "again. (" + pair.a + ": Permission denied) ";
    struct Case {
        mode_t mode;
        std::string advice;
    };
    // The first case keeps the mode DenyPort left. The mask 07777 strips the file type bits from
    // st_mode and leaves what chmod takes below.
    std::vector<Case> cases = {{st.st_mode & 07777, "The port belongs to the group " + group +
                                                         ": add your user to the group " + group +
                                                         " and log in again."}};
    // These two texts name root as the owner, which holds only when the test itself runs as root.
    // In 0600 the group has no access and in 0620 it may only write, so neither mode gives the
    // group both rights.
    if (geteuid() == 0) {
        cases.push_back({0600, "The port's mode 0600 lets only its owner root open it."});
        cases.push_back({0620, "The port's mode 0620 lets only its owner root open it."});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        ASSERT_EQ(chmod(pair.a.c_str(), c.mode), 0);
        LinkSettings& s = link().Settings();
        s.eMode = MB_MODE_RTU;
        s.ucPort = 1;
        std::strcpy(s.m_sComPath, pair.a.c_str());
        host.lines.clear();
        {
            // Root passes the permission checks of the file system, so the open has to run as
            // another user. The block keeps that to the open itself; the chmod of the next case
            // comes after it.
            ptytest::AsUnprivilegedUser user;
            ASSERT_TRUE(user.ok());
            EXPECT_FALSE(link().TryOpen());
        }
        ASSERT_EQ(host.lines.size(), 1u);
        EXPECT_EQ(host.lines[0].utf8_string(), opening + c.advice);
        EXPECT_FALSE(link().IsLinkOpen());
        EXPECT_TRUE(events.Events().empty());
    }
}

// Here the port or socket does open and the handshake fails. That is why, unlike with a port that
// cannot be opened, LINK_CLOSED is posted, while LINK_UP must never appear.
TEST_F(LinkOpen, ControllerThatDoesNotGreetBack)
{
    struct Case {
        const char* name;
        uint32_t mode;
        std::function<void(ctrlsim::Simulator&)> fault;
        const char* text;
    };
    const char* serialText = "Unable to connect to the target PLC, check the serial port settings and serial "
                             "connection, PLC power supply is normal or not?...";
    const char* tcpText = "Unable to open the Controller Remote Port, check the port settings and cable, PLC power "
                          "supply is normal or not?...";
    // The count is far above the number of requests a greeting sends, so a repeated handshake
    // would go unanswered too.
    auto silent = [](ctrlsim::Simulator& s) { s.DropReplies(1000); };
    auto wrongAnswer = [](ctrlsim::Simulator& s) {
        s.device().Update([](ctrlsim::ControllerState& c) { c.wrongAnswerByte = true; });
    };
    auto unknownMode = [](ctrlsim::Simulator& s) {
        s.device().Update([](ctrlsim::ControllerState& c) { c.linkMode = 7; });
    };
    // Both fields matter: the answer kind 'G' together with link mode 1 is a combination the link
    // must refuse, although the reply itself arrives in time.
    auto gatewayNotMode3 = [](ctrlsim::Simulator& s) {
        s.device().Update([](ctrlsim::ControllerState& c) {
            c.answerKind = 'G';
            c.linkMode = 1;
        });
    };
    const std::vector<Case> cases = {
        {"silent, RTU", MB_MODE_RTU, silent, serialText},
        {"wrong answer byte, RTU", MB_MODE_RTU, wrongAnswer, serialText},
        {"unknown mode letter, ASCII", MB_MODE_ASCII, unknownMode, serialText},
        {"gateway answer outside mode 3, RTU", MB_MODE_RTU, gatewayNotMode3, serialText},
        {"silent, TCP", MB_MODE_TCP, silent, tcpText},
        {"wrong answer byte, TCP", MB_MODE_TCP, wrongAnswer, tcpText},
    };
    for (const Case& c : cases) {
        // A simulator of its own for each case starts with an empty log and no fault from the case
        // before, which the count of exactly one request depends on.
        ctrlsim::Simulator local;
        LinkSettings& s = link().Settings();
        s = LinkSettings();
        // The silent cases wait out the whole response time-out, so it is cut to 100 ms from the
        // 1000 ms set by the fixture. It must follow the reset to defaults, which would overwrite
        // it.
        s.TimerOutRec = 100;
        s.eMode = c.mode;
        if (c.mode == MB_MODE_TCP) {
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(local.ServeTcp(0));
        } else {
            std::strcpy(s.m_sComPath,
                        local.ServeSerial(c.mode == MB_MODE_RTU ? ctrlsim::Framing::Rtu : ctrlsim::Framing::Ascii)
                            .c_str());
        }
        // The fault goes in after the simulator is serving and before TryOpen, so the very first
        // handshake already meets it.
        c.fault(local);
        events.Clear();
        host.lines.clear();
        EXPECT_FALSE(link().TryOpen()) << c.name;
        EXPECT_FALSE(link().IsLinkOpen()) << c.name;
        EXPECT_FALSE(IsPlcOnLine()) << c.name;
        EXPECT_GE(events.Count(CMD_LINK_EVENT, LINK_CLOSED), 1) << c.name;
        EXPECT_EQ(events.Count(CMD_LINK_EVENT, LINK_UP), 0) << c.name;
        ASSERT_EQ(host.lines.size(), 1u) << c.name;
        EXPECT_EQ(host.lines[0].utf8_string(), c.text) << c.name;
        EXPECT_EQ(Wire().size(), 0u) << "nothing reached the fixture's own simulator";
        // at(0) throws on an empty log, so a handshake that never arrived fails the test instead
        // of reading past the end.
        EXPECT_EQ(ctrlsim::Hex(local.Requests().at(0).pdu.data(), 2), "45 01") << c.name;
        EXPECT_EQ(local.RequestCount(), 1u) << c.name << ": the greeting stops at the handshake";
    }
}

TEST_F(LinkOpen, UsbAndTcpOpenTexts)
{
    LinkSettings& s = link().Settings();
    s.eMode = MB_MODE_USB;
    std::strcpy(s.usbpath, "/dev/null");
    std::strcpy(s.m_sUsbID, "KV-USB");
    EXPECT_FALSE(link().TryOpen());
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].utf8_string(),
              "Unable to open the Controller USB Port, check the port settings and cable, PLC power supply is "
              "normal or not?...");
    // The notice names the USB id, the path and the default station 1, while the error line above
    // names no device at all.
    EXPECT_EQ(host.busy.at(0), "Remote Link USB: KV-USB ,/dev/null  uid:1Linking PLC Now, please wait...");

    host.lines.clear();
    s.eMode = MB_MODE_TCP;
    std::strcpy(s.m_sHost, "127.0.0.1");
    // With no listener on the port the connection itself fails, and the text names host and port.
    // The TCP cases of ControllerThatDoesNotGreetBack do connect and get the other text.
    s.m_wPort = static_cast<uint16_t>(peers::FreePort());
    EXPECT_FALSE(link().TryOpen());
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].utf8_string(), "Unable to open Controller127.0.0.1:" + std::to_string(s.m_wPort) +
                                               ", detection of IP, Port cable, ect. and then try again!");
}

TEST_F(LinkOpen, StatisticsTextIsReadWhileAnExchangeWaits)
{
    // The window reads the text on every idle event; it must not wait for an
    // exchange another thread is in.
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    // The time-out must stay above the 800 ms delay set below, or the ask would end by time-out
    // and not by the late reply.
    link().Settings().TimerOutRec = 3000;
    const size_t before = sim.RequestCount();
    sim.DelayNextReply(800);
    std::atomic<bool> done {false};
    std::thread asker([&] {
        comm_PlcStatusRead();
        done.store(true);
    });
    // Waits up to about a second (500 times 2 ms) for the request to be logged. Only then is the
    // other thread known to be inside its exchange, which is the state the test needs.
    for (int i = 0; i < 500 && sim.RequestCount() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(sim.RequestCount(), before) << "the request never went out";
    wxString stat;
    link().GetStatText(stat);
    // The reply comes 800 ms late; the text does not wait for it.
    EXPECT_FALSE(done.load()) << "the text was read only after the exchange";
    asker.join();
    EXPECT_FALSE(stat.empty());
}

TEST_F(LinkOpen, StatisticsFollowTheWire)
{
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    // Greeting: 3 transactions. Then one failed ask, and one that succeeds on its retry.
    sim.DropReplies(1);
    // This ask makes a single attempt: only one reply is dropped, so a retry would have been
    // answered and the call would have returned true.
    EXPECT_FALSE(comm_PlcStatusRead());
    sim.DropReplies(1);
    StrModbusReq q;
    ModbusReq_Ctrl(q, CTRL_STATUS);
    EXPECT_TRUE(link().ModbusMasterAsk(q, 2));
    wxString stat;
    link().GetStatText(stat);
    std::smatch m;
    const std::string text = stat.utf8_string();
    ASSERT_TRUE(std::regex_match(text, m, std::regex(R"((\d+) T:(\d+) E:C= (\d+):(\d+) avg:(\d+)/s T:(\d+)s)")))
        << text;
    // Worked through: 3 greeting transactions, 1 failed ask and 1 retried ask give 5 transactions,
    // 1 retry and 1 failure. The wire then carries 5 + 1 = 6 requests. The retried ask counts once
    // as a transaction and not as a failure, because it succeeded in the end.
    const int transactions = std::stoi(m[1]), retries = std::stoi(m[2]), failures = std::stoi(m[3]);
    EXPECT_EQ(transactions, 5);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(std::stoi(m[4]), MB_ERR_TIMEOUT) << "the last code";
    // Every attempt is one request on the wire.
    EXPECT_EQ(static_cast<int>(sim.RequestCount()), transactions + retries);
}

TEST_F(LinkOpen, LinkDescription)
{
    struct Case {
        const char* name;
        std::function<void(LinkSettings&)> set;
        bool connected;
        std::string text;
    };
    // Puts /dev/null on the port list so that it gets a number. A listed path is described as COM
    // and that number, an unlisted one by the path itself.
    ComPorts_AddExtraPath("/dev/null");
    const int nullNumber = ComPorts_NumberOf("/dev/null");
    const std::vector<Case> cases = {
        {"RTU on port 3, even parity",
         [](LinkSettings& s) {
             s.ucPort = 3;
             s.eParity = 2;
         },
         true, "connect...\nCOM3-115200-8-E-1\n protocol:RTUDevice mode:1"},
        {"ASCII, odd parity, station 7, closed",
         [](LinkSettings& s) {
             s.eMode = MB_MODE_ASCII;
             s.ucPort = 12;
             s.ulBaudRate = 9600;
             s.eParity = 1;
             s.nSlaveUid = 7;
         },
         false, "break...\nCOM12-9600-8-O-1\n protocol:AscIIDevice mode:7"},
        {"a device path not in the port list",
         [](LinkSettings& s) { std::strcpy(s.m_sComPath, "/tmp/links/ptyB"); }, true,
         "connect...\n/tmp/links/ptyB-115200-8-N-1\n protocol:RTUDevice mode:1"},
        {"a device path in the port list",
         [](LinkSettings& s) { std::strcpy(s.m_sComPath, "/dev/null"); }, true,
         "connect...\nCOM" + std::to_string(nullNumber) + "-115200-8-N-1\n protocol:RTUDevice mode:1"},
        {"TCP",
         [](LinkSettings& s) {
             s.eMode = MB_MODE_TCP;
             std::strcpy(s.m_sHost, "192.0.2.5");
             s.m_wPort = 1502;
             s.nSlaveUid = 3;
         },
         true, "connect...\nTCP 192.0.2.5:1502  uid:3"},
        {"USB",
         [](LinkSettings& s) {
             s.eMode = MB_MODE_USB;
             std::strcpy(s.m_sUsbID, "KV-USB");
         },
         false, "break...\nUSB KV-USB  uid:1"},
    };
    for (const Case& c : cases) {
        // Each row states only what differs from the defaults: 115200 baud, 8 data bits, no parity
        // (N), 1 stop bit, station 1. Parity 1 reads O and parity 2 reads E.
        link().Settings() = LinkSettings();
        c.set(link().Settings());
        wxString text;
        link().GetLinkDescription(text, c.connected);
        EXPECT_EQ(text.utf8_string(), c.text) << c.name;
    }
    // The port list is shared by the process, so the extra path is removed for the tests that
    // follow.
    InstallComPortExtraPaths({});
}

TEST_F(LinkOpen, WaitTextShowsTheParity)
{
    Serve(MB_MODE_RTU);
    link().Settings().eParity = 2;  // a pseudo-terminal refuses parity: the open fails
    EXPECT_FALSE(link().TryOpen());
    ASSERT_FALSE(host.busy.empty());
    const std::string wait = host.busy[0].utf8_string();
    // The notice goes up before the port is opened, so it is there although the open fails. Only
    // its tail is compared, since the pseudo-terminal's path differs from run to run.
    EXPECT_NE(wait.find("-115200-8-E-1[PLC node:1]Connecting PLC Now, please wait..."), std::string::npos) << wait;
}

TEST_F(LinkOpen, SettingsTrial)
{
    Serve(MB_MODE_RTU);
    // Copied after Serve, so that it holds the simulator's path; every trial below starts from it.
    const LinkSettings good = link().Settings();

    LinkSettings unopenable = good;
    std::strcpy(unopenable.m_sComPath, "/nonexistent/ttyX");
    // The results differ in what they leave behind: -2 (cannot be opened) keeps the tried
    // settings, -1 (no valid handshake) restores the old ones, and 0 keeps the new ones. The link
    // is closed after each of them.
    EXPECT_EQ(link().SetSettings(unopenable), -2);
    EXPECT_STREQ(link().Settings().m_sComPath, "/nonexistent/ttyX") << "the tried settings stay";
    EXPECT_FALSE(link().IsLinkOpen());

    // The failed open left the bad path in place, so the good settings are put back by hand;
    // otherwise the next trial would have nothing usable to fall back to.
    link().Settings() = good;
    LinkSettings otherStation = good;
    otherStation.nSlaveUid = 9;  // nobody answers there
    EXPECT_EQ(link().SetSettings(otherStation), -1);
    EXPECT_EQ(link().Settings().nSlaveUid, 1) << "the old settings are back";
    EXPECT_FALSE(link().IsLinkOpen());

    sim.device().Update([](ctrlsim::ControllerState& c) { c.wrongAnswerByte = true; });
    EXPECT_EQ(link().SetSettings(otherStation), -1);
    sim.device().Update([](ctrlsim::ControllerState& c) { c.wrongAnswerByte = false; });

    LinkSettings slower = good;
    slower.TimerOutRec = 250;
    EXPECT_EQ(link().SetSettings(slower), 0);
    EXPECT_EQ(link().Settings().TimerOutRec, 250);
    EXPECT_FALSE(link().IsLinkOpen());
    EXPECT_EQ(Wire().back(), "45 01") << "the trial is the handshake alone";
}

// A host that runs other link commands while it shows the busy notice, as a GUI
// processing its pending events would.
class ReenteringHost : public RecordingHost
{
public:
    void Busy(bool on, const wxString& text) override
    {
        RecordingHost::Busy(on, text);
        // Only the showing of a notice triggers the commands. A refused command must not show a
        // notice of its own, or this method would re-enter itself and inner would grow past three
        // entries.
        if (on) {
            inner.push_back(GetRS232().TryOpen());
            inner.push_back(comm_PlcRun());
            inner.push_back(comm_PlcStatusRead());
        }
    }
    std::vector<bool> inner;
};

TEST_F(LinkOpen, NoOpenWithinAnOpen)
{
    ReenteringHost reentering;
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    // Three refusals for one notice, while the outer open still succeeds.
    EXPECT_EQ(reentering.inner, (std::vector<bool> {false, false, false}));
    EXPECT_EQ(Wire(), kGreeting) << "one greeting, nothing else";
    // A mode switch refuses them the same way.
    reentering.inner.clear();
    EXPECT_TRUE(comm_PlcRun());
    EXPECT_EQ(reentering.inner, (std::vector<bool> {false, false, false}));
}

// Starts at -2, which is neither a descriptor nor the -1 passed further down, so a value of 0 or
// more proves that the login ran with an open socket.
int g_cloudFd = -2;
bool RecordCloudLogin(int fd)
{
    g_cloudFd = fd;
    // Reports the login as not sent, which must make TryOpen fail.
    return false;
}

TEST_F(LinkOpen, CloudLoginAfterATcpConnect)
{
    Serve(MB_MODE_TCP);
    InstallTcpCloudLogin(RecordCloudLogin);
    RecordingHost host;
    EXPECT_FALSE(link().TryOpen()) << "a login that was not sent stops the open";
    EXPECT_GE(g_cloudFd, 0);
    EXPECT_FALSE(link().IsLinkOpen());
    ASSERT_FALSE(host.lines.empty());
    EXPECT_TRUE(host.lines.back().Contains("cloud relay")) << host.lines.back();
    // The hook outlives the test unless it is removed. With it gone, the same settings open at the
    // end, which shows that the login alone had stopped the first attempt.
    InstallTcpCloudLogin(nullptr);
    EXPECT_TRUE(CommTcpCloudLogin(-1)) << "with the cloud switch off nothing is sent";
    EXPECT_TRUE(link().TryOpen());
}

} // namespace

namespace {

// The simulator as a program: settings on its command line, requests on its output.
TEST_F(LinkOpen, SimulatorProgram)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case {"tcp", {"tcp", "0"}}, Case {"rtu", {"rtu"}}, Case {"ascii", {"ascii"}}}) {
        testutil::TempDir dir;
        peers::Process program;
        std::vector<std::string> argv = {testutil::BuildDir() + "/bin/ctrlsim"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The station must match nSlaveUid below, or the program would not answer; model and run
        // state are read back through the greeting.
        argv.insert(argv.end(), {"--model", "4", "--running", "--station", "3"});
        ASSERT_TRUE(program.Start(argv, dir.file("out.txt"))) << c.name;
        const char* marker = c.args[0] == "tcp" ? "listening 127.0.0.1:" : "serving ";
        // Waiting for the line end ensures that the whole address has been written before it is
        // cut out.
        ASSERT_TRUE(program.WaitOutput("\n", 10000)) << c.name << ": " << program.Output();
        const std::string out = program.Output();
        const size_t at = out.find(marker);
        ASSERT_NE(at, std::string::npos) << out;
        const std::string where = out.substr(at + std::strlen(marker), out.find('\n', at) - at - std::strlen(marker));
        LinkSettings& s = link().Settings();
        s = LinkSettings();
        s.nSlaveUid = 3;
        if (c.args[0] == "tcp") {
            s.eMode = MB_MODE_TCP;
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(std::stoi(where));
        } else {
            s.eMode = c.args[0] == "rtu" ? MB_MODE_RTU : MB_MODE_ASCII;
            std::strcpy(s.m_sComPath, where.c_str());
        }
        // Clears what the previous case read, so that model 4 and the running state must come from
        // this program.
        GetVirtualPlc().Reset();
        ASSERT_TRUE(link().TryOpen()) << c.name;
        EXPECT_EQ(GetVirtualPlc().GetOnlinePlcType(), 4) << c.name;
        EXPECT_TRUE(GetVirtualPlc().IsPlcRunning()) << c.name;
        link().Close();
        // The program's output arrives with a delay, so the last greeting request, 45 02 to
        // station 3, is waited for. The handshake was sent before it and can then be looked up
        // without waiting.
        ASSERT_TRUE(program.WaitOutput(" 03 45 02", 5000)) << program.Output();
        EXPECT_NE(program.Output().find(" 03 45 01 4B 56 "), std::string::npos) << program.Output();
    }
}

} // namespace
