// Reading the event records page by page against the simulator: how many reads
// a count takes, a failure part way, no link, the texts, the user's cancel and
// a controller that never ends its pages.
#include <gtest/gtest.h>

#include "config/livestate/SoeRecords.h"
#include "tests/comm/link/LinkFixture.h"

using namespace linktest;

namespace {

// Fills the simulator with event records, reads them through SoeRecords_ReadAll and compares the
// list and the start indexes that were asked for. A record here is 12 bytes: date and time in BCD,
// the milliseconds in BCD with the low byte first (89 07 is 789), the node number and the event
// code. OnLine must run before a read that is to reach the simulator, as it sets the records,
// opens the link and then forgets earlier requests. Starts then sees the reads of the test alone.
ctrlsim::Bytes SoeRecord(int i)
{
    return {0x23, 0x05, 0x06, 0x12, 0x34, 0x56, 0x89, 0x07, static_cast<uint8_t>(i), 0, 1, 0};
}

class SoeRead : public LinkOnSimulator
{
protected:
    void OnLine(size_t records)
    {
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.eventsPaged = true;
            c.events.clear();
            for (size_t i = 0; i < records; ++i)
                c.events.push_back(SoeRecord(static_cast<int>(i)));
        });
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        sim.ClearRequests();
    }
    // The start index of every 0x18 request.
    std::vector<int> Starts()
    {
        // The index is sent high byte first; the length of 3 and the code 0x18 pick these requests
        // out of any others.
        std::vector<int> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests())
            if (r.pdu.size() == 3 && r.pdu[0] == 0x18)
                out.push_back(r.pdu[1] << 8 | r.pdu[2]);
        return out;
    }
};

TEST_F(SoeRead, PagesOfTwentyUntilAShortOne)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's records";
    struct Case {
        size_t records;
        std::vector<int> starts;
    };
    // A page shorter than 20 ends the reading. 45 records come as 20, 20 and 5, while 40 need a
    // third, empty page because the second was still full.
    for (const Case& c : {Case {45, {0, 20, 40}}, Case {40, {0, 20, 40}}, Case {0, {0}}, Case {19, {0}}}) {
        SCOPED_TRACE(c.records);
        link().Close();
        OnLine(c.records);
        wxArrayString list;
        // The list is new in each round because the result is the length of the whole list, not
        // the number of records added.
        EXPECT_EQ(SoeRecords_ReadAll(list), static_cast<int>(c.records));
        EXPECT_EQ(Starts(), c.starts);
        if (c.records) {
            EXPECT_EQ(list[0], "2023-05-06 12:34:56 789ms Device Node:D000 L2H");
            EXPECT_EQ(list[3], "2023-05-06 12:34:56 789ms Device Node:D003 L2H");
        }
    }
}

TEST_F(SoeRead, AFailureKeepsWhatWasReadAndNoLinkReadsNothing)
{
    if (!InProcess())
        GTEST_SKIP() << "drops the simulator's replies";
    wxArrayString list;
    list.Add("kept");
    EXPECT_EQ(SoeRecords_ReadAll(list), 1) << "no link: the list as it was";
    OnLine(60);
    sim.DropReplies(1, 2);
    list.clear();
    // Two pages of 20 arrive and the third read gets no reply. Start 40 appears once in the
    // requests, so the failed page is not asked for again.
    EXPECT_EQ(SoeRecords_ReadAll(list), 40);
    EXPECT_EQ(Starts(), (std::vector<int> {0, 20, 40}));
}

TEST_F(SoeRead, TextsOfMillisecondsAndUnknownEvents)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's records";
    OnLine(0);
    sim.device().Update([](ctrlsim::ControllerState& c) {
        // The milliseconds keep three digits: 05 00 gives 005, 99 09 gives 999 and 00 01 gives
        // 100. Event code 5 also changes the node's letter from D to A.
        c.events = {{0x23, 0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x00, 12, 0, 0, 0},
                    {0x23, 0x01, 0x02, 0x03, 0x04, 0x05, 0x99, 0x09, 7, 0, 5, 0},
                    {0x23, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x01, 7, 0, 9, 0}};
    });
    wxArrayString list;
    ASSERT_EQ(SoeRecords_ReadAll(list), 3);
    EXPECT_EQ(list[0], "2023-01-02 03:04:05 005ms Device Node:D012 H2L");
    EXPECT_EQ(list[1], "2023-01-02 03:04:05 999ms Device Node:A007 H2N");
    EXPECT_TRUE(list[2].StartsWith("2023-01-02 03:04:05 100ms Device Node:")) << list[2];
    EXPECT_FALSE(list[2].Contains("%")) << "a code without a text of its own reads neutrally";
}

TEST_F(SoeRead, TheUserCancelsAndEndlessPagesStopAtTheLastIndex)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's records";
    // Thousands of reads, each of which must come: no reply may miss its time-out
    // on a loaded machine.
    link().Settings().TimerOutRec = 10000;
    OnLine(100);
    host.cancelAfter = 2;
    wxArrayString list;
    EXPECT_EQ(SoeRecords_ReadAll(list), 40) << "the records read before the cancel stay";
    EXPECT_EQ(Starts(), (std::vector<int> {0, 20}));

    // Turns the cancel off again, so that only the page limit can end the next read.
    host.cancelAfter = -1;
    sim.device().Update([](ctrlsim::ControllerState& c) { c.eventsEndless = true; });
    sim.ClearRequests();
    host.lines.clear();
    list.clear();
    EXPECT_EQ(SoeRecords_ReadAll(list), kSoeMaxPages * kSoePageRecords);
    const std::vector<int> starts = Starts();
    ASSERT_EQ(starts.size(), static_cast<size_t>(kSoeMaxPages));
    // With 20 records a page, 65520 is the last multiple of 20 that fits in 16 bits; one more page
    // would wrap the index.
    EXPECT_EQ(starts.back(), (kSoeMaxPages - 1) * kSoePageRecords) << "the last start the 16 bits hold";
    // The limit is reported once, not for every page.
    EXPECT_EQ(host.lines.size(), 1u);
}

} // namespace
