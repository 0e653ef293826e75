// The analogue output workbench's requests and rules over a recorded link.
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "comm/device/DeviceRequests.h"
#include "config/controller/AoCalibration.h"

namespace {

// One request as the link saw it. values is filled for function 16 only, so a read is compared
// with an empty list.
struct Request {
    int station, function, start, quantity;
    std::vector<uint16_t> values;
    bool operator==(const Request&) const = default;
};

// A bus in memory: registers are kept per station and address, and one never written reads as 0. A
// station in silent does not answer.
class FakeCalibrationLink
{
public:
    bool Ask(const MbmRequestDesc& d, uint16_t* words)
    {
        Request r{d.station, d.function, d.start, d.quantity, {}};
        if (d.function == 16)
            r.values.assign(words, words + d.quantity);
        // Recorded before the silence check, so an unanswered request is still listed, though it
        // changes neither words nor registers.
        requests.push_back(r);
        if (silent.count(d.station))
            return false;
        if (d.function == 3)
            for (int i = 0; i < d.quantity; ++i)
                words[i] = registers[{d.station, d.start + i}];
        else
            for (int i = 0; i < d.quantity; ++i)
                registers[{d.station, d.start + i}] = words[i];
        return true;
    }
    std::map<std::pair<int, int>, uint16_t> registers;
    std::set<int> silent;
    std::vector<Request> requests;
};

class AoCalibrationTest : public ::testing::Test
{
protected:
    // The reference station is taken from ref through a callback, so a test can change it after
    // Make. Pauses are noted, not slept. The callbacks hold this fixture, so the object must not
    // outlive it.
    AoCalibration Make()
    {
        return AoCalibration([this](const MbmRequestDesc& d, uint16_t* w) { return link.Ask(d, w); },
                             [] { return uint8_t(1); }, [this] { return ref; },
                             [this](int ms) { waits.push_back(ms); });
    }
    FakeCalibrationLink link;
    uint8_t ref = 2;
    std::vector<int> waits;
};

} // namespace

TEST(AoCalTexts, OutputCellsAndStepTargets)
{
    // 400 counts make one volt: 1234 / 400 = 3.085.
    EXPECT_EQ(AoCal_OutputText(400), "0400 (1v)");
    EXPECT_EQ(AoCal_OutputText(4000), "4000 (10v)");
    EXPECT_EQ(AoCal_OutputText(1234), "1234 (3.085v)");
    EXPECT_EQ(AoCal_OutputText(0), "0000 (0v)");
    // A step starts from the whole volt at or below the value: 1234 lies at 1200, so up is 1600
    // and down 800. Results stay within 0 to 4000; 9999 counts as 4000, and text without a leading
    // number as 0.
    struct Case {
        const char* cell;
        int up, down;
    } cases[] = {
        {"4000 (10v)", 4000, 3600}, {"", 400, 0},         {"0400 (1v)", 800, 0},
        {"1234 (3.085v)", 1600, 800}, {"9999", 4000, 3600}, {"x12", 400, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AoCal_StepTarget(c.cell, true), c.up) << c.cell;
        EXPECT_EQ(AoCal_StepTarget(c.cell, false), c.down) << c.cell;
    }
}

TEST_F(AoCalibrationTest, ReadsAndTheirTexts)
{
    for (int i = 0; i < 6; ++i)
        link.registers[{2, i}] = static_cast<uint16_t>(i == 1 ? 0xFFFE : 100 * i);
    link.registers[{1, 561}] = 0xFFFE;
    // A scale is a float over two registers, low word first: 0x0000 and 0x3F80 form 0x3F800000,
    // which is 1.0.
    link.registers[{1, 570}] = 0x0000;
    link.registers[{1, 571}] = 0x3F80;
    link.registers[{1, 572}] = 0xCCCD;
    link.registers[{1, 573}] = 0x3F8C;
    link.registers[{1, 100}] = 400;
    link.registers[{1, 103}] = 4000;
    AoCalibration cal = Make();
    wxArrayString t;
    ASSERT_TRUE(cal.ReadRefInputs(t));
    EXPECT_EQ(wxJoin(t, ','), "0,-2,200,300,400,500");
    ASSERT_TRUE(cal.ReadOffsets(t));
    EXPECT_EQ(wxJoin(t, ','), "0,-2,0,0");
    ASSERT_TRUE(cal.ReadScales(t));
    EXPECT_EQ(wxJoin(t, ','), "1,1.1,0,0");
    ASSERT_TRUE(cal.ReadOutputs(t));
    EXPECT_EQ(wxJoin(t, ','), "0400 (1v),0000 (0v),0000 (0v),4000 (10v)");
    const std::vector<Request> want = {{2, 3, 0, 6, {}}, {1, 3, 560, 4, {}}, {1, 3, 570, 8, {}}, {1, 3, 100, 4, {}}};
    EXPECT_EQ(link.requests, want);

    link.silent = {1};
    t = wxArrayString(1, wxString("kept"));
    // A failed read must leave the caller's texts as they were.
    EXPECT_FALSE(cal.ReadOutputs(t));
    EXPECT_EQ(t[0], "kept");
}

TEST_F(AoCalibrationTest, StepAndLineCheck)
{
    AoCalibration cal = Make();
    // The fake's register 102 still holds 0, so 3600 shows that the step starts from the cell's
    // text, not from the device.
    ASSERT_TRUE(cal.StepOutput(2, "4000 (10v)", false));
    EXPECT_EQ(link.requests.back(), (Request{1, 16, 102, 1, {3600}}));

    // Each reference input gets its own value, so -7 proves that channel 1 was read, and read as
    // signed.
    for (int k = 0; k < 4; ++k)
        link.registers[{2, k}] = static_cast<uint16_t>(-7 * k);
    link.requests.clear();
    std::array<int16_t, AoCal_Steps> measured{};
    ASSERT_TRUE(cal.LineCheck(1, measured));
    // Eleven steps, 0 to 4000 by 400, with one write and one read each.
    ASSERT_EQ(link.requests.size(), 22u);
    for (int k = 0; k < AoCal_Steps; ++k) {
        EXPECT_EQ(link.requests[2 * k], (Request{1, 16, 101, 1, {uint16_t(400 * k)}}));
        EXPECT_EQ(link.requests[2 * k + 1], (Request{2, 3, 1, 1, {}}));
        EXPECT_EQ(measured[k], -7);
    }
    // One 200 ms pause per step; StepOutput added none, or it would still be in this list.
    EXPECT_EQ(waits, std::vector<int>(11, 200));
    // The check leaves the output at its last step, 10 V.
    EXPECT_EQ(link.registers[(std::pair<int, int>{1, 101})], 4000);

    // The reference device switched off: 0 V written, the first read fails.
    ref = 5;
    link.silent = {5};
    link.requests.clear();
    EXPECT_FALSE(cal.LineCheck(0, measured));
    // The first failed read ends the check, so no higher voltage is written.
    EXPECT_EQ(link.requests, (std::vector<Request>{{1, 16, 100, 1, {0}}, {5, 3, 0, 1, {}}}));
    EXPECT_EQ(link.registers[(std::pair<int, int>{1, 100})], 0);
}
