// The order of the auto-detection's trials: rates from 115200 down, RTU then
// ASCII, stations 1 to 31 with the station search on.
#include "comm/link/AutoDetect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Trial {
    uint32_t baud;
    bool ascii;
    int station;
    bool operator==(const Trial& o) const { return baud == o.baud && ascii == o.ascii && station == o.station; }
};

// GoogleTest finds this operator when a comparison fails and prints a trial as "9600 RTU 1"
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Trial& t)
{
    return os << t.baud << (t.ascii ? " ASCII " : " RTU ") << t.station;
}

// Runs a scan against a controller that answers only `target` (none with station 0).
std::vector<Trial> ScanAgainst(uint8_t spinStation, bool search, Trial target, AutoDetectScan::Next& end)
{
    AutoDetectScan scan;
    scan.Start(spinStation, search);
    std::vector<Trial> trials;
    for (;;) {
        // Read before OnOutcome, which moves the scan on to the next trial.
        const Trial t {scan.Baud(), scan.Ascii(), scan.Station()};
        trials.push_back(t);
        EXPECT_EQ(scan.Trials(), static_cast<int>(trials.size()));
        end = scan.OnOutcome(t == target ? AUTODETECT_FOUND : AUTODETECT_NO_ANSWER);
        // The longest scan takes 31 * 16 = 496 trials, so the limit of 1000 is met only by a scan
        // that never ends.
        if (end != AutoDetectScan::Next::Trial || trials.size() > 1000)
            return trials;
    }
}

} // namespace

TEST(AutoDetectScan, SequencesOfTrials)
{
    AutoDetectScan::Next end;
    auto trials = ScanAgainst(1, false, {9600, false, 1}, end);
    EXPECT_EQ(end, AutoDetectScan::Next::Found);
    const std::vector<Trial> seven = {{115200, false, 1}, {57600, false, 1}, {38400, false, 1}, {28800, false, 1},
                                      {19200, false, 1},  {14400, false, 1}, {9600, false, 1}};
    EXPECT_EQ(trials, seven);

    // The station given, 9, plays no part with the search on: the trials start at station 1.
    trials = ScanAgainst(9, true, {4800, true, 2}, end);
    EXPECT_EQ(end, AutoDetectScan::Next::Found);
    ASSERT_EQ(trials.size(), 32u) << "station 1 in both framings, then station 2";
    for (size_t i = 0; i < 32; ++i) {
        // Rates change fastest, then framing, then station. Trial 8 is the first in ASCII, trial
        // 16 the first of station 2, and trial 31 uses kBauds[0] in ASCII at station 2, the
        // target.
        const Trial expected {AutoDetectScan::kBauds[7 - i % 8], (i / 8) % 2 == 1, static_cast<int>(1 + i / 16)};
        EXPECT_EQ(trials[i], expected) << i;
    }

    trials = ScanAgainst(1, true, {0, false, 0}, end);
    EXPECT_EQ(end, AutoDetectScan::Next::Exhausted);
    EXPECT_EQ(trials.size(), 31u * 16u);
    EXPECT_EQ(trials.back(), (Trial {4800, true, 31}));

    trials = ScanAgainst(200, false, {0, false, 0}, end);
    EXPECT_EQ(end, AutoDetectScan::Next::Exhausted);
    EXPECT_EQ(trials.size(), 16u) << "without the search one station, both framings";
    EXPECT_EQ(trials.front().station, 200);
}

TEST(AutoDetectScan, AnUnavailablePortEndsAtOnce)
{
    AutoDetectScan scan;
    scan.Start(1, true);
    EXPECT_EQ(scan.OnOutcome(AUTODETECT_NO_ANSWER), AutoDetectScan::Next::Trial);
    // A port that cannot be used ends the scan even though hundreds of trials are left, whereas a
    // missing answer just moves it on.
    EXPECT_EQ(scan.OnOutcome(AUTODETECT_NO_PORT), AutoDetectScan::Next::PortUnavailable);
}
