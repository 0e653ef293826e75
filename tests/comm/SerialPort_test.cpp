// The termios serial layer on a socat pseudo-terminal pair.
#include "comm/serial/SerialPort.h"
#include "tests/comm/Peers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Sets only rate and parity. A test that needs another field changes the returned copy, as
// RefusedOpens does with dataBits.
SerialLineSettings Line(uint32_t baud = 115200, uint8_t parity = 0)
{
    SerialLineSettings l;
    l.baud = baud;
    l.parity = parity;
    return l;
}

// Reads until n bytes came or timeoutMs passed.
std::string ReadSome(SerialPort& p, size_t n, int timeoutMs)
{
    std::string got;
    // The steady clock keeps the deadline right even if the system time is changed during the
    // test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        // Waits in slices of 10 ms so that the deadline is looked at often. A failed wait is
        // treated like an empty one: the loop goes on until time runs out.
        if (p.WaitInput(10) != 1)
            continue;
        char buf[256];
        // Asks for up to 256 bytes whatever n is, so the result can be longer than n. Surplus
        // bytes then make the caller's comparison fail instead of going unnoticed.
        const long r = p.Read(buf, sizeof buf);
        if (r < 0)
            break;
        got.append(buf, static_cast<size_t>(r));
    }
    return got;
}

class SerialPortPty : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // terminals.
    void SetUp() override { ASSERT_TRUE(pty.Ok()) << "socat did not make the pseudo-terminals"; }
    testutil::TempDir dir;
    peers::PtyPair pty {dir.path()};
};

TEST_F(SerialPortPty, BytesPassBothWaysUnchanged)
{
    SerialPort a, b;
    ASSERT_TRUE(a.Open(pty.A(), Line())) << a.LastError();
    ASSERT_TRUE(b.Open(pty.B(), Line())) << b.LastError();
    // Every byte value, including the ones a cooked terminal would act on.
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256. The first byte is zero,
    // hence the explicit lengths below.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    ASSERT_TRUE(b.Write(all.data(), all.size(), 1000));
    EXPECT_EQ(ReadSome(a, all.size(), 2000), all);
    // Carriage return and line feed are subject to translation, and 0x11 and 0x13 are the XON and
    // XOFF of software flow control. This sends them in the other direction, from a to b.
    ASSERT_TRUE(a.Write("\r\n\x11\x13", 4, 1000));
    EXPECT_EQ(ReadSome(b, 4, 2000), std::string("\r\n\x11\x13", 4));
}

TEST_F(SerialPortPty, WaitAndPurge)
{
    SerialPort a, b;
    ASSERT_TRUE(a.Open(pty.A(), Line()));
    ASSERT_TRUE(b.Open(pty.B(), Line()));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(b.WaitInput(60), 0);
    // Allows 5 ms less than the 60 asked for, so that timer rounding does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(55));
    char buf[16];
    EXPECT_EQ(b.Read(buf, sizeof buf), 0) << "nothing waits: 0, not a failure";

    ASSERT_TRUE(a.Write("stale", 5, 1000));
    ASSERT_EQ(b.WaitInput(2000), 1);
    // WaitInput may return once the first byte is there. The pause lets the rest of "stale"
    // arrive, as bytes coming after the purge would survive it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.Purge(true, false);
    EXPECT_EQ(b.Read(buf, sizeof buf), 0);
    ASSERT_TRUE(a.Write("new", 3, 1000));
    EXPECT_EQ(ReadSome(b, 3, 2000), "new");
}

TEST_F(SerialPortPty, RefusedOpens)
{
    SerialPort first;
    ASSERT_TRUE(first.Open(pty.B(), Line()));
    SerialPort second;
    EXPECT_FALSE(second.Open(pty.B(), Line())) << "the port is held exclusively";
    EXPECT_NE(second.LastError().find("in use"), std::string::npos) << second.LastError();
    first.Close();
    EXPECT_TRUE(second.Open(pty.B(), Line())) << second.LastError();
    // Frees the device for the table below. Otherwise its cases on pty.B() would be refused for
    // being in use and not for their settings.
    second.Close();

    struct Case {
        const char* name;
        std::string path;
        SerialLineSettings line;
    };
    const std::string file = dir.file("plain");
    testutil::WriteFile(file, "x");
    // Despite its name this holds 6 data bits, for the last-but-one case of the table.
    SerialLineSettings sevenTwo = Line();
    sevenTwo.dataBits = 6;
    const std::vector<Case> cases = {
        {"no such device", dir.file("nothing"), Line()},
        {"not a terminal", file, Line()},
        {"unsupported rate", pty.B(), Line(12345)},
        {"unknown parity", pty.B(), Line(115200, 3)},
        {"6 data bits", pty.B(), sevenTwo},
        // Pseudo-terminals take no parity: the refusal must surface, not be ignored.
        {"even parity on a pseudo-terminal", pty.B(), Line(115200, 2)},
    };
    for (const Case& c : cases) {
        SerialPort p;
        EXPECT_FALSE(p.Open(c.path, c.line)) << c.name;
        EXPECT_FALSE(p.IsOpen()) << c.name;
        EXPECT_NE(p.LastError(), "") << c.name;
    }
    // A refused open leaves the device free.
    SerialPort again;
    EXPECT_TRUE(again.Open(pty.B(), Line())) << again.LastError();
}

TEST_F(SerialPortPty, HangUpIsAFailure)
{
    SerialPort b;
    ASSERT_TRUE(b.Open(pty.B(), Line()));
    pty.Stop();
    int w = 0;
    // At most 200 waits of 10 ms, so about two seconds for the hang-up to be noticed.
    for (int i = 0; i < 200 && w != -1; ++i) {
        w = b.WaitInput(10);
        // A hang-up can first look like readable input, with the failure showing only in the read.
        // Either way of reporting it is accepted.
        if (w == 1) {
            char buf[64];
            if (b.Read(buf, sizeof buf) < 0)
                w = -1;
        }
    }
    EXPECT_EQ(w, -1);
}

} // namespace
