// The analogue input page monitoring through the program's link at the
// controller simulator, over loopback TCP and a pseudo-terminal in RTU: the
// requests it sends and the readings it shows; its start after a real download,
// with the real upload of its records and that upload cancelled.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>

#include "comm/device/DevParamTransfer.h"
#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/io/AiChannels.h"
#include "config/io/gui/DamAiPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/common/RecordingHost.h"
#include "tests/config/io/AiTestChannels.h"
#include "tests/config/io/gui/PageAtSimulator.h"

using namespace damsim;

namespace {

// Runs the analogue input page against the controller simulator through the program's own link.
// The first fixture builds eleven channels with a gap and creates the page directly, to check the
// requests on the wire, the readings, and recovery from bad replies or a lost line. The second
// loads a three-channel document, so that a start goes through the real download, upload and
// comparison of the channel records. Tests note the simulator's request count before a step and
// look only at requests logged after it.
class DamAiAtSimulator : public PageAtSimulator
{
protected:
    void SetUp() override
    {
        PageAtSimulator::SetUp();
        ASSERT_NO_FATAL_FAILURE(iotest::MakeVoltageChannels("+/- 2V", "type0&12", 11));
        // Channel 8 drops out of the reads, which splits the eleven channels into 0 to 7 and 9 to
        // 10. This makes the page send two requests per cycle.
        DamAiModel().channels[8].area = 0; // runs (0, 8) and (9, 2)
    }
    DamAi* OpenPage()
    {
        auto* page = new DamAi(frame, wxID_ANY, 0x90200, 0);
        page->CreateControls();
        frame->Layout();
        return page;
    }
};

// A configuration document of a three-channel model whose pages the program's
// download and upload move.
class DamAiStartAtSimulator : public PageAtSimulator
{
protected:
    void SetUp() override
    {
        PageAtSimulator::SetUp();
        ASSERT_TRUE(LoadBaseIo("AIChns=3\nstype0=+/- 2V\ntype0=Single_Voltage,stype0\n"
                               "AICh0=type0&12\nAICh1=type0&12\nAICh2=type0&12\n"));
        ConfigDoc_InstallServices();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        // The empty function takes out any replacement for the page upload, so a start reads the
        // records from the simulator.
        InstallDamPageUpload({});
    }
    void TearDown() override
    {
        // The document is released while its services are still installed; only then are the
        // services and the base fixture taken down.
        ConfigDoc_Release();
        ConfigDoc_RemoveServices();
        PageAtSimulator::TearDown();
    }
    static constexpr size_t kRecords = 13516; // the three channel records, 12 bytes each
    static constexpr size_t kRecordBytes = 36;
    static bool RecordsMatch()
    {
        return std::memcmp(DevParam_RefImage() + kRecords, DevParam_LiveImage() + kRecords, kRecordBytes) == 0;
    }
    bool Logged(const char* text) const
    {
        return std::find(log.lines.begin(), log.lines.end(), wxString::FromUTF8(text)) != log.lines.end();
    }
    // Block reads of the channel records the simulator logged from request `from` on.
    size_t RecordReads(size_t from)
    {
        size_t n = 0;
        // The log is copied once, so requests that arrive during the loop do not change what is
        // counted.
        const std::vector<ctrlsim::LoggedRequest> all = sim.Requests();
        for (size_t i = from; i < all.size(); ++i) {
            const ctrlsim::Bytes& p = all[i].pdu;
            // The size test comes first, so a short request is never indexed beyond its end. Debug
            // reads carry 0F in byte 2 and are not counted. The comparison adds 1 or 0.
            n += p.size() > 5 && p[0] == 0x48 && p[2] == 0x02 && p[3] == 0x09;
        }
        return n;
    }
};

} // namespace

TEST_F(DamAiAtSimulator, MonitorsOverTcpAndRtu)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's log";
    for (uint32_t mode : {uint32_t(MB_MODE_TCP), uint32_t(MB_MODE_RTU)}) {
        SCOPED_TRACE(mode);
        Serve(mode);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        // Two bytes for each of the 11 channels, low byte first: D0 07 in channel 0 is 0x07D0, or
        // 2000.
        ctrlsim::Bytes block(2 * 11, 0);
        block[0] = 0xD0;
        block[1] = 0x07;
        sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockIoDebug] = block; });
        DamAi* page = OpenPage();
        // Taken before the start, so that the first two debug reads found below are the page's
        // first cycle.
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        // The wait has to yield itself, because the cell changes only when the event loop runs.
        ASSERT_TRUE(WaitFor([&] {
            guitest::Yield(5);
            return sim.RequestCount() >= before + 2 && page->Grid()->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000";
        }));
        const std::vector<std::string> pdus = DebugPdus(before, 6);
        ASSERT_GE(pdus.size(), 2u);
        // 41 49 is the tag "AI", followed by the address and the count, low byte first: channel 0
        // for 8, then channel 9 for 2. Byte 5 is 06 in a read and 07 in a write, which is what the
        // second argument of DebugPdus selects.
        EXPECT_EQ(pdus[0], "48 00 0F 09 00 06 00 41 49 00 00 08 00");
        EXPECT_EQ(pdus[1], "48 00 0F 09 00 06 00 41 49 09 00 02 00");
        // Closing a monitoring page ends its worker first.
        page->Destroy();
        guitest::Yield(20);
        // The next pass serves another mode and opens the link anew, so this pass closes it and
        // goes off line.
        link().Close();
        SetPlcOnLine(false);
    }
}

TEST_F(DamAiAtSimulator, RepliesOfOtherDataAndOffLineChangeNothing)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's state";
    Connect(MB_MODE_TCP);
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioAreas[DamArea::AI] = {0xD0, 0x07}; });
    DamAi* page = OpenPage();
    wxGrid* grid = page->Grid();
    struct Case {
        const char* name;
        std::function<void(bool on)> fault;
    };
    // Each fault can be switched on and off while the page monitors. The last one works the other
    // way round, since switching the fault on means going off line.
    const Case cases[] = {
        {"a reply one byte short", [&](bool on) {
             sim.device().Update([&](ctrlsim::ControllerState& c) { c.ioReplyShortBy = on ? 1 : 0; });
         }},
        {"a reply about another address", [&](bool on) {
             sim.device().Update([&](ctrlsim::ControllerState& c) { c.ioEchoSkew = on ? 1 : 0; });
         }},
        {"the link off line", [&](bool on) { SetPlcOnLine(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(true);
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        guitest::Yield(10);
        // Four reads are two cycles of the two runs. The result is not checked, because with the
        // link off line the requests need not appear; the 500 limit ends the wait and the cell
        // decides.
        WaitShown([&] { return DebugPdus(before, 6).size() >= 4; }, 500);
        EXPECT_EQ(grid->GetCellValue(0, DamAiCol_Read), "0x0000, 0");
        // Without a restart the next good reply shows.
        c.fault(false);
        EXPECT_TRUE(WaitShown([&] { return grid->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000"; }));
        // Stopping sets the reading back to zero. Without it the next case would begin with 2000
        // in the cell, and its check for an unchanged reading would fail.
        page->StopMonitor();
    }
    page->Destroy();
}

TEST_F(DamAiStartAtSimulator, StartUploadsTheDownloadedRecordsAndCancelCountsAsAFailedUpload)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's state";
    Connect(MB_MODE_TCP);
    // The host records the progress shown and can cancel it, which the cases below rely on.
    auto* shown = dynamic_cast<RecordingHost*>(&Host());
    ASSERT_NE(shown, nullptr);
    DamAi* page = Open<DamAi>(0x90200);
    ASSERT_NE(page, nullptr);
    // Channel 1 disabled and applied, then the configuration downloaded.
    page->ClickCell(1, DamAiCol_Disable, false);
    guitest::Click(page, wxID_APPLY);
    ASSERT_FALSE(page->Modified());
    ASSERT_EQ(DevParam_LiveImage()[kRecords + 12] & 0x80, 0x80);
    // The download returns true for failure. After it the simulator holds the same records as the
    // live image, channel 1's disabled bit included.
    ASSERT_FALSE(comApp_DevParamDownload());
    sim.device().Update([](ctrlsim::ControllerState& c) { c.ioAreas[DamArea::AI] = {0xD0, 0x07}; });

    struct Case {
        const char* name;
        bool cancel;        // Cancel on the upload's progress after its first record
        bool referenceKept; // the reference copy already holds the records
        bool monitors;
        bool comparisonFails;
    };
    const Case cases[] = {
        {"the upload brings the device's records", false, false, true, false},
        {"cancelled, the reference copy holds other records", true, false, false, true},
        {"cancelled, the reference copy holds these records", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is either equal to the live image already or filled with 0xEE over the
        // records. In the second state the records can match only if the upload brings them.
        if (c.referenceKept)
            std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
        else
            std::memset(DevParam_RefImage() + kRecords, 0xEE, kRecordBytes);
        log.lines.clear();
        shown->progress.clear();
        // -1 means no cancel. The value is put back right after the start, so that no later
        // progress is cancelled.
        shown->cancelAfter = c.cancel ? 2 : -1;
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        shown->cancelAfter = -1;

        ASSERT_FALSE(shown->progress.empty()) << "the upload shows its progress";
        EXPECT_EQ(shown->progress.front(), 0);
        // Progress runs to 100 even when the upload is cancelled.
        EXPECT_EQ(shown->progress.back(), 100);
        // Each of the three records is read by its own request, and a cancelled upload stops after
        // the first.
        EXPECT_EQ(RecordReads(before), c.cancel ? 1u : 3u);
        EXPECT_EQ(Logged("analog input DevParamSingleDebugUpload not success."), c.cancel);
        EXPECT_EQ(Logged("analog input ParamComp not success."), c.comparisonFails);
        // In the second case the records never read still hold 0xEE, so the comparison fails. In
        // the third the reference matched beforehand, and monitoring starts although the upload
        // counts as failed.
        EXPECT_EQ(RecordsMatch(), !c.comparisonFails);
        ASSERT_EQ(page->Monitoring(), c.monitors);
        if (c.monitors) {
            // 2000 on a 12-bit "+/- 2V" channel in format 0.
            EXPECT_TRUE(WaitShown([&] { return page->Grid()->GetCellValue(0, DamAiCol_Read) == "0x07D0, 2000"; }));
            const wxString value = page->Grid()->GetCellValue(0, DamAiCol_Value);
            // 2000 lies below the middle of the 12-bit codes 0 to 4095, so both figures are
            // negative. Only parts of the text are looked for, which leaves further digits open.
            EXPECT_NE(value.Find("-0.0475"), wxNOT_FOUND) << value;
            EXPECT_NE(value.Find("V, -2.319"), wxNOT_FOUND) << value;
            page->StopMonitor();
        }
    }
}
