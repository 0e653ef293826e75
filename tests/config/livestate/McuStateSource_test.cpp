// The MCU live state values: their texts, where a tick takes them from by link
// mode and ticked boxes, failed reads, the clock actions, and a tick that comes
// while the previous one still waits.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "config/livestate/McuStateSource.h"
#include "tests/common/FixedClock.h"

namespace {

// Checks which values a tick of the live state source asks of the link, in what order, and which
// texts it returns. The fake link hands out preset bytes and notes each transfer by name in
// `calls`, so a test compares that list to see the traffic. In mode 3 the source cuts everything
// from one copy of the run status; in the other mode tested it makes a read for each value.
// FixedClock holds the PC time still, so the PC clock text can be compared exactly. IsOnLine and
// Mode are not noted, which lets an empty list mean that nothing was sent.
class FakeMcuLink : public IMcuLink
{
public:
    bool IsOnLine() override { return online; }
    int Mode() override { return mode; }
    void RunStatus(uint8_t out[24]) override
    {
        calls.push_back("status");
        std::memcpy(out, run, 24);
    }
    // The bytes are copied out even when the read reports failure, so a source that ignored the
    // result would show them and be caught.
    bool ReadScanTimes(uint8_t out[8]) override
    {
        calls.push_back("10F01");
        std::memcpy(out, scan, 8);
        return readsOk;
    }
    bool ReadVoltage(uint8_t out[4]) override
    {
        calls.push_back("10F02");
        std::memcpy(out, volt, 4);
        return readsOk;
    }
    bool ReadClock(uint8_t out[10]) override
    {
        calls.push_back("10F03");
        // The hook runs before the clock bytes are handed over, so whatever it calls on the source
        // arrives while the outer tick is still inside this read.
        if (during)
            during();
        std::memcpy(out, clock, 10);
        return readsOk;
    }
    void SetClockFromPc(bool mode3) override { calls.push_back(mode3 ? "fn09" : "write 10F03"); }
    void AskNtp(bool mode3) override { calls.push_back(mode3 ? "single 10F04" : "ask 10F04"); }

    bool online = true;
    int mode = 1;
    bool readsOk = true;
    uint8_t run[24] = {};
    uint8_t scan[8] = {};
    uint8_t volt[4] = {};
    uint8_t clock[10] = {};
    std::function<void()> during;
    std::vector<std::string> calls;
};

wxDateTime At(int second) { return wxDateTime(23, wxDateTime::Mar, 2023, 14, 5, second, 250); }

TEST(McuStateTexts, TenthsAndClocks)
{
    struct Case {
        uint16_t value;
        const char* text;
    };
    // The last digit is the tenth: 7 needs a leading zero and becomes 0.7. 65535 shows that the
    // value is taken as unsigned over its full 16 bits.
    for (const Case& c : {Case {53, "5.3"}, Case {7, "0.7"}, Case {240, "24.0"}, Case {0, "0.0"}, Case {65535, "6553.5"}})
        EXPECT_EQ(McuState_TenthsText(c.value), c.text) << c.value;
    // Six bytes from year to second; the year counts from 2000.
    const uint8_t clock[6] = {0x05, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(McuState_ClockText(clock), "2005-01-02 03:04:05");
    EXPECT_EQ(McuState_PcTimeText(At(9)), "2023-03-23 14:05:09");
}

TEST(McuStateSource, ModeThreeTakesTheRunStatusAndSendsNothing)
{
    FakeMcuLink link;
    link.mode = 3;
    // Copied to offset 8 of the block: shortest scan at 8, longest at 10, voltage at 12, each low
    // byte first, then the six clock bytes from 14. So 53, 0 is 53 tenths, or 5.3.
    const uint8_t tail[12] = {53, 0, 0xFF, 0xFF, 240, 0, 23, 3, 23, 14, 5, 9};
    std::memcpy(link.run + 8, tail, sizeof tail);
    FixedClock pc(At(9).GetTicks(), 250);
    McuStateSource source(link);
    const McuTexts t = source.Tick(true, true, true);
    EXPECT_EQ(link.calls, (std::vector<std::string> {"status"})) << "one copy of the block, no request";
    EXPECT_EQ(t.minScan.value_or("-"), "5.3");
    EXPECT_EQ(t.maxScan.value_or("-"), "6553.5");
    EXPECT_EQ(t.voltage.value_or("-"), "24.0");
    EXPECT_EQ(t.clock.value_or("-"), "2023-03-23 14:05:09");
    EXPECT_EQ(t.pcClock, "2023-03-23 14:05:09");
    // Only the ticked boxes are filled.
    const McuTexts some = source.Tick(false, true, false);
    EXPECT_FALSE(some.minScan || some.maxScan || some.clock);
    EXPECT_TRUE(some.voltage);
}

TEST(McuStateSource, OtherModesReadClockVoltageAndScanTimesInThatOrder)
{
    FakeMcuLink link;
    // The shortest scan is at bytes 2 and 3 and the longest at 4 and 5: 10 27 is 0x2710 = 10000
    // tenths, shown as 1000.0.
    const uint8_t scan[8] = {0, 0, 7, 0, 0x10, 0x27, 0, 0};
    std::memcpy(link.scan, scan, 8);
    link.volt[0] = 240;
    const uint8_t clock[10] = {5, 1, 2, 3, 4, 5, 0, 0, 0, 0};
    std::memcpy(link.clock, clock, 10);
    FixedClock pc(At(0).GetTicks(), 250);
    McuStateSource source(link);
    McuTexts t = source.Tick(true, true, true);
    EXPECT_EQ(link.calls, (std::vector<std::string> {"10F03", "10F02", "10F01"}));
    EXPECT_EQ(t.minScan.value_or("-"), "0.7");
    EXPECT_EQ(t.maxScan.value_or("-"), "1000.0");
    EXPECT_EQ(t.voltage.value_or("-"), "24.0");
    EXPECT_EQ(t.clock.value_or("-"), "2005-01-02 03:04:05");

    // A failed read leaves the fields as they are.
    link.readsOk = false;
    t = source.Tick(true, true, true);
    // Empty optionals, not empty texts, tell the page to leave a field alone. The PC clock needs
    // no read and is still filled.
    EXPECT_FALSE(t.minScan || t.maxScan || t.voltage || t.clock);
    EXPECT_EQ(t.pcClock, "2023-03-23 14:05:00");

    // The buttons read one value each.
    link.readsOk = true;
    link.calls.clear();
    EXPECT_TRUE(source.ReadScanTimes().minScan);
    EXPECT_TRUE(source.ReadVoltage().voltage);
    EXPECT_EQ(link.calls, (std::vector<std::string> {"10F01", "10F02"}));
}

TEST(McuStateSource, OffLineOnlyThePcClockMoves)
{
    FakeMcuLink link;
    link.online = false;
    FixedClock pc(At(0).GetTicks(), 250);
    McuStateSource source(link);
    const McuTexts a = source.Tick(true, true, true);
    // One second further on, the text must differ, since it shows whole seconds.
    pc.Advance(1000);
    const McuTexts b = source.Tick(true, true, true);
    EXPECT_NE(a.pcClock, b.pcClock);
    EXPECT_FALSE(a.minScan || a.voltage || a.clock);
    EXPECT_FALSE(source.ReadScanTimes().minScan);
    EXPECT_FALSE(source.ReadVoltage().voltage);
    source.PcSync();
    source.NtpSync();
    EXPECT_TRUE(link.calls.empty());
}

TEST(McuStateSource, TheClockActionsFollowTheLinkMode)
{
    FakeMcuLink link;
    McuStateSource source(link);
    // Mode 3 comes first, so the first two entries are its pair of actions and the last two those
    // of mode 1.
    for (int mode : {3, 1}) {
        link.mode = mode;
        source.PcSync();
        source.NtpSync();
    }
    EXPECT_EQ(link.calls, (std::vector<std::string> {"fn09", "single 10F04", "write 10F03", "ask 10F04"}));
}

TEST(McuStateSource, ATickWhileThePreviousOneWaitsSendsNothing)
{
    FakeMcuLink link;
    FixedClock pc(At(1).GetTicks(), 250);
    McuStateSource source(link);
    McuTexts nested;
    bool once = false;
    link.during = [&] {
        if (once)
            return;
        // Set before the nested tick: if that tick did reach the link, its clock read would call
        // the hook again without end.
        once = true;
        nested = source.Tick(true, true, true);
        source.PcSync();
    };
    source.Tick(true, true, true);
    // Just the outer tick's three reads are there, so neither the nested tick nor the nested
    // PcSync sent anything. The nested tick still returns the PC time.
    EXPECT_EQ(link.calls, (std::vector<std::string> {"10F03", "10F02", "10F01"}));
    EXPECT_EQ(nested.pcClock, "2023-03-23 14:05:01");
    EXPECT_FALSE(nested.clock);
}

} // namespace
