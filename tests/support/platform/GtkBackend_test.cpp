// Whether an X server is reachable, as the display choice asks before GTK starts:
// only a server that answers the X11 connection setup with success is, and the
// question never waits without end (a full listen queue, a server that never
// answers). The setup request carries the X authority file's cookie byte for byte
// as libX11 sends it (xdotool's request to the same stand-in), and a real Xvfb with
// access control takes the right cookie only.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/platform/GtkBackend.h"
#include "tests/common/ScopedEnvironment.h"
#include "tests/common/TestUtil.h"
#include "tests/common/XServers.h"

namespace {

using xtest::FakeXServer;

// The answer of GtkBackend_XServerReachable(display), asked on a thread of its own;
// no answer within a minute (the call hangs) is a failure, and the thread is left.
::testing::AssertionResult Reachable(const std::string& display, bool& answer)
{
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    std::thread([promise, display] { promise->set_value(GtkBackend_XServerReachable(display.c_str())); }).detach();
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        return ::testing::AssertionFailure() << "no answer for " << display << " within a minute";
    answer = result.get();
    return ::testing::AssertionSuccess();
}

// An X authority file of `entries` ("<display> <hex cookie>" each) written by xauth.
std::string AuthorityFile(const testutil::TempDir& dir, const std::string& name,
                          const std::vector<std::string>& entries)
{
    const std::string file = dir.file(name);
    if (const std::string failed = xtest::WriteAuthority(file, entries); !failed.empty())
        ADD_FAILURE() << failed;
    return file;
}

} // namespace

TEST(XServerReachable, OnlyAServerThatTakesTheClientIs)
{
    testutil::TempDir dir;
    const testutil::ScopedEnvironment noCookie({{"XAUTHORITY", dir.file("none")}});
    struct Case {
        const char* what;
        FakeXServer::Behaviour behaviour;
        unsigned char answer;
        bool reachable;
    };
    const Case cases[] = {
        {"a full listen queue (a stopped server)", FakeXServer::Behaviour::FullQueue, 0, false},
        {"takes the connection, never answers", FakeXServer::Behaviour::Silent, 0, false},
        {"answers Failed (authorization required)", FakeXServer::Behaviour::Answer, 0, false},
        {"answers Authenticate", FakeXServer::Behaviour::Answer, 2, false},
        {"answers Success", FakeXServer::Behaviour::Answer, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeXServer server;
        ASSERT_TRUE(server.Start(c.behaviour, c.answer));
        const std::string n = std::to_string(server.number());
        // The forms of a local display, where an answer comes; once where none does.
        std::vector<std::string> displays = {":" + n};
        if (c.behaviour == FakeXServer::Behaviour::Answer)
            displays.insert(displays.end(), {"unix:" + n, ":" + n + ".0"});
        for (const std::string& display : displays) {
            bool reachable = !c.reachable;
            ASSERT_TRUE(Reachable(display, reachable));
            EXPECT_EQ(reachable, c.reachable) << display;
        }
        if (c.behaviour != FakeXServer::Behaviour::FullQueue) {
            EXPECT_EQ(server.Requests().size(), displays.size()) << "each question sent the connection setup";
        }
    }
    bool reachable = true;
    ASSERT_TRUE(Reachable(":31999", reachable));
    EXPECT_FALSE(reachable) << "no server there";
}

// The request the probe sends equals the one libX11 sends (xdotool, an Xlib client,
// to the same stand-in and with the same authority file): the cookie of this
// display, not of another one listed before it; without a cookie both send none.
TEST(XServerReachable, SendsTheConnectionSetupAsLibX11Does)
{
    testutil::TempDir dir;
    FakeXServer server;
    ASSERT_TRUE(server.Start(FakeXServer::Behaviour::Answer, 0));
    const std::string display = server.display();
    const std::string other = ":" + std::to_string(server.number() + 1);
    const std::string cookie = "00112233445566778899aabbccddeeff";
    const std::string withCookie =
        AuthorityFile(dir, "auth", {other + " ffeeddccbbaa99887766554433221100", display + " " + cookie});
    for (const std::string& authority : {withCookie, dir.file("none")}) {
        SCOPED_TRACE(authority);
        const testutil::ScopedEnvironment file({{"XAUTHORITY", authority}});
        std::string out;
        testutil::Run("DISPLAY=" + display + " xdotool getmouselocation 2>&1", &out);
        bool reachable = true;
        ASSERT_TRUE(Reachable(display, reachable));
        EXPECT_FALSE(reachable);
        const std::vector<std::string> requests = server.Requests();
        ASSERT_GE(requests.size(), 2u) << out;
        const std::string& libX11 = requests[requests.size() - 2];
        const std::string& ours = requests.back();
        EXPECT_EQ(testutil::Hex(ours), testutil::Hex(libX11));
        ASSERT_GE(ours.size(), 12u);
        EXPECT_EQ(ours.substr(0, 6), std::string("l\0\x0b\0\0\0", 6)) << "little-endian, protocol 11.0";
        if (authority == withCookie) {
            EXPECT_NE(ours.find("MIT-MAGIC-COOKIE-1"), std::string::npos);
            EXPECT_NE(testutil::Hex(ours).find(testutil::Hex(std::string(
                          "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16))),
                      std::string::npos);
        } else {
            EXPECT_EQ(ours.size(), 12u) << "no cookie";
        }
        server.Stop();
        ASSERT_TRUE(server.Start(FakeXServer::Behaviour::Answer, 0));
    }
}

// A real X server with access control: reachable with the cookie it was given,
// not with another one or without any.
TEST(XServerReachable, AnXvfbWithAccessControlTakesTheRightCookieOnly)
{
    testutil::TempDir dir;
    const std::string cookie = "0123456789abcdef0123456789abcdef";
    const std::string serverAuthority = AuthorityFile(dir, "server", {":0 " + cookie});
    xtest::Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start({"-auth", serverAuthority}));
    const struct {
        const char* what;
        std::string authority;
        bool reachable;
    } cases[] = {
        {"the server's cookie", AuthorityFile(dir, "right", {xvfb.display() + " " + cookie}), true},
        {"another cookie", AuthorityFile(dir, "wrong", {xvfb.display() + " fedcba9876543210fedcba9876543210"}), false},
        {"no cookie", dir.file("none"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testutil::ScopedEnvironment file({{"XAUTHORITY", c.authority}});
        bool reachable = !c.reachable;
        ASSERT_TRUE(Reachable(xvfb.display(), reachable));
        EXPECT_EQ(reachable, c.reachable);
    }
}
