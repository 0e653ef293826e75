// The analogue input and output pages on real windows: their grids, edits,
// Apply, the start with its upload and comparison, the live readings, new
// output values written at once, the stop and the locked page.
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "config/io/AiChannels.h"
#include "config/io/AiPageRules.h"
#include "config/io/AoTables.h"
#include "config/io/gui/DamAiPage.h"
#include "config/io/gui/DamAoPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/config/io/gui/DamPageFixture.h"
#include "tests/config/io/DamImageOffsets.h"

using namespace damtest;

namespace {

using iotest::kAiOffset;

// Drives the analogue output and input pages against a link in memory that records each request
// and answers it at once. One configuration text gives both pages three channels. A test opens a
// page, starts monitoring, waits for the requests and then compares the grid with the channel
// model, which also takes edits and is set directly in places. Requests come from the page's
// worker, so a test must yield to the event loop before it reads the grid. Apply is checked by the
// bytes it leaves in the live image.
const char kAnalogue[] = "AIChns=3\n"
                         "stype0=+/- 2V,0 - 5V@+/- 2V\n"
                         "type0=Single_Voltage,stype0\n"
                         "AICh0=type0&12\nAICh1=type0&12\nAICh2=type0&12\n"
                         "AOChns=3\n"
                         "ValFormatTypeCout=1\nValFormatType0=mA@4,20@mA\nValFormatTypeGCount=1\nValFormatTypeG0=0\n"
                         "AoCh0=12|0|mA|u\nAoCh1=-16|0\nAoCh2=12|0|mA|u\n";

class AnaloguePages : public DamPageTest
{
protected:
    void SetUp() override
    {
        DamPageTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test opens a page on a
        // configuration that did not load.
        ASSERT_TRUE(LoadBaseIo(kAnalogue));
    }
    // Row `row` of the output page: its DAC value and its output value.
    static wxString DacAndReal(wxGrid* grid, int row)
    {
        return grid->GetCellValue(row, DamAoCol_Dac) + " " + grid->GetCellValue(row, DamAoCol_Real);
    }
};

} // namespace

TEST_F(AnaloguePages, OutputValuesAreWrittenOnlyWhileMonitoring)
{
    auto* page = Open<DamAo>(0x90400);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 3);
    ASSERT_EQ(grid->GetNumberCols(), 5);
    EXPECT_EQ(grid->GetCellValue(0, DamAoCol_Range), "4 ... 20mA");
    EXPECT_TRUE(grid->IsReadOnly(0, DamAoCol_NewValue));
    EXPECT_TRUE(ToolEnabled(page, ID_MONITOR_START));
    EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_MODE));

    // Each channel is two bytes, low byte first: 00 04 is 1024 for channel 0, 34 12 is 0x1234 or
    // 4660 for channel 1, and channel 2 stays 0.
    link.Set(DamArea::AQ, 0, {0x00, 0x04, 0x34, 0x12, 0x00, 0x00});
    page->StartMonitor();
    EXPECT_EQ(uploads, 0) << "the output page neither uploads nor compares";
    ASSERT_TRUE(page->Monitoring());
    EXPECT_FALSE(grid->IsReadOnly(2, DamAoCol_NewValue));
    ASSERT_TRUE(WaitAsks(1));
    // Adjacent channels are read together, so one request from address 0 with count 3 covers the
    // whole page.
    const Asked read = link.Asks()[0];
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.area, DamArea::AQ);
    EXPECT_EQ(read.address, 0);
    EXPECT_EQ(read.count, 3);
    // The ask is recorded before its reply reaches the page, so having seen the request is not
    // enough and the cell has to be waited for.
    EXPECT_TRUE(guitest::YieldUntil([&] { return grid->GetCellValue(1, DamAoCol_Dac) == "4660"; }));
    EXPECT_EQ(grid->GetCellValue(0, DamAoCol_Dac), "1024");
    EXPECT_EQ(grid->GetCellValue(1, DamAoCol_Dac), "4660");

    // 12 on 4..20 over DAC 0..4095 is written as 00 08 and shown after the answer.
    link.Clear();
    page->StopMonitor();
    page->StartMonitor();
    guitest::Yield(30);
    link.Clear();
    // (12 - 4) / (20 - 4) * 4095 is 2047.5, which goes out as 2048, or 0x0800. The address counts
    // channels, not bytes, hence 2 for the third one.
    Type(grid, 2, DamAoCol_NewValue, "12");
    const std::vector<Asked> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].area, DamArea::AQ);
    EXPECT_EQ(writes[0].address, 2);
    EXPECT_EQ(writes[0].count, 1);
    EXPECT_EQ(writes[0].value, 0x0800u);
    // A read the worker made before the write may show the old value for one cycle.
    EXPECT_TRUE(guitest::YieldUntil([&] { return DacAndReal(grid, 2) == "2048 12mA"; })) << DacAndReal(grid, 2);

    page->StopMonitor();
    EXPECT_FALSE(page->HasWorker());
    EXPECT_TRUE(grid->IsReadOnly(2, DamAoCol_NewValue));
    // Stopping clears the channel model as well as locking the cells, so a later start cannot show
    // values from the earlier run.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(DamAo_Channels()[n].dac, 0);
        EXPECT_EQ(DamAo_Channels()[n].real, 0);
        EXPECT_EQ(DamAo_Channels()[n].newValue, 0);
    }
    Screenshot(page, "analog-output-page");
}

TEST_F(AnaloguePages, ATypedOutputValueIsWrittenWhenAReadAnswersBeforeTheWrite)
{
    auto* page = Open<DamAo>(0x90400);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    page->StartMonitor();
    ASSERT_TRUE(WaitAsks(1));
    // The handler is bound last and therefore runs first. It feeds six zero bytes into read
    // request 0 and then skips the event, so the page's own handler still sends the write. The
    // request list must already be filled, which the wait above ensures.
    AnswerBeforeTheWrite(page, grid, 0, std::vector<uint8_t>(6, 0));
    link.Clear();
    Type(grid, 2, DamAoCol_NewValue, "12");
    const std::vector<Asked> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    // The reply has just set channel 2 to 0. A write that took its value from the channel at this
    // point would send 0 instead of 2048.
    EXPECT_EQ(writes[0].value, 0x0800u) << "the value typed, not the one the read brought";
    EXPECT_TRUE(guitest::YieldUntil([&] { return DacAndReal(grid, 2) == "2048 12mA"; })) << DacAndReal(grid, 2);
    page->StopMonitor();
}

TEST_F(AnaloguePages, OutputWritesThatCannotBeSentOrFail)
{
    auto* page = Open<DamAo>(0x90400);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    page->StartMonitor();
    guitest::Yield(30);

    // An empty range has no DAC value: nothing is sent.
    DamAo_Channels()[0].high = DamAo_Channels()[0].low;
    link.Clear();
    Type(grid, 0, DamAoCol_NewValue, "12");
    for (const Asked& a : link.Asks())
        EXPECT_TRUE(a.read) << "no write for an empty range";

    // A failed write goes back to the value last read.
    link.Set(DamArea::AQ, 4, {0x00, 0x02});
    // The next ask already reads the new bytes. When the one after it is recorded, the worker has
    // finished with that reply, so the value is in the model.
    ASSERT_TRUE(WaitAsks(link.Asks().size() + 2));
    guitest::Yield(30);
    ASSERT_EQ(DamAo_Channels()[2].dac, 512);
    link.failWrites = true;
    // 20 is the top of the range and would give 4095, so finding 512 afterwards shows that the
    // typed value was dropped. The link refuses the write before it touches its memory.
    Type(grid, 2, DamAoCol_NewValue, "20");
    EXPECT_EQ(DamAo_Channels()[2].dac, 512);
    EXPECT_EQ(grid->GetCellValue(2, DamAoCol_Dac), "512");
    page->StopMonitor();
}

TEST_F(AnaloguePages, OutputApplyWritesZeroRecordsAndFormatsChange)
{
    // The bytes are made non-zero first, so the zeros found later can only have been written by
    // Apply.
    std::memset(DevParam_LiveImage() + 0x3B40, 0x5A, 18);
    auto* page = Open<DamAo>(0x90400);
    ASSERT_NE(page, nullptr);
    page->SetModified();
    // Start stays disabled while the page has edits that are not applied.
    EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_START));
    guitest::Click(page, wxID_APPLY);
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(Image(0x3B40, 18), std::string(18, '\0'));

    // "DAC Format": the DAC range, no unit, the output value is the DAC value.
    DamAo_SetFormat(0, DamAo_EndCode, DamAo_Channels()[0].format);
    // In the mA format a DAC value of 100 would show as about 4.39mA (4 + 100 / 4095 * 16). Here
    // the plain 100 is expected. The grid shows the change with no refresh asked of the page.
    DamAo_SetDacValue(DamAo_Channels()[0], 100);
    EXPECT_EQ(page->Grid()->GetCellValue(0, DamAoCol_Range), "0 ... 4095");
    EXPECT_EQ(page->Grid()->GetCellValue(0, DamAoCol_Real), "100");
}

TEST_F(AnaloguePages, InputEditsApplyAndModified)
{
    auto* page = Open<DamAi>(0x90200);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetCellValue(0, DamAiCol_Range), "+/- 2V");
    EXPECT_FALSE(page->Modified());

    // A click on the check box disables the channel and marks the page.
    page->ClickCell(1, DamAiCol_Disable, false);
    guitest::Yield(20);
    EXPECT_TRUE(DamAiModel().channels[1].disabled);
    EXPECT_TRUE(page->Modified());
    EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_START));
    // A double click is a click and a double click: as it was.
    page->ClickCell(1, DamAiCol_Disable, false);
    // The single click enables channel 1 again and the double click event disables it once more.
    // If the page ignored the second event, the channel would be left enabled.
    page->ClickCell(1, DamAiCol_Disable, true);
    EXPECT_TRUE(DamAiModel().channels[1].disabled);

    // The offset takes the leading number of what is typed.
    Type(grid, 0, DamAiCol_Offset, "12.5(mV)");
    EXPECT_DOUBLE_EQ(DamAiModel().channels[0].offsetMv, 12.5);

    guitest::Click(page, wxID_APPLY);
    EXPECT_FALSE(page->Modified());
    // Records are 12 bytes each, so channel 1 starts 12 bytes after channel 0. Bit 0x80 of its
    // first byte carries the disabled state.
    const std::string ch1 = Image(kAiOffset + 12, 12);
    EXPECT_EQ(uint8_t(ch1[0]) & 0x80, 0x80) << "disabled channel";
    EXPECT_EQ(ch1[2], 0) << "the choice shows channel 0's stored format";
    EXPECT_TRUE(ToolEnabled(page, ID_MONITOR_START));
}

TEST_F(AnaloguePages, InputStartComparesMonitorsAndStops)
{
    auto* page = Open<DamAi>(0x90200);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();

    // The device holds other records: no monitoring.
    deviceHoldsImage = false;
    // The upload reports success but leaves the reference image alone. The 0xEE bytes over all
    // three records (3 * 12 = 36) then differ from the live image, and the comparison alone
    // refuses the start.
    std::memset(DevParam_RefImage() + kAiOffset, 0xEE, 36);
    page->StartMonitor();
    EXPECT_FALSE(page->Monitoring());
    EXPECT_EQ(uploadedCode, 0x90200u);
    EXPECT_TRUE(Logged("analog input ParamComp not success."));

    // A failed upload is logged and the comparison decides.
    deviceHoldsImage = true;
    // The upload function returns true for failure. The reference image is made equal to the live
    // one, so monitoring may still begin.
    uploadFails = true;
    std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
    link.Set(DamArea::AI, 0, {0xD0, 0x07});
    page->StartMonitor();
    EXPECT_TRUE(Logged("analog input DevParamSingleDebugUpload not success."));
    ASSERT_TRUE(page->Monitoring());
    EXPECT_FALSE(page->FormatChoice()->IsEnabled());
    for (int col = 0; col < DamAiCol_Count; ++col)
        EXPECT_TRUE(grid->IsReadOnly(0, col)) << col;
    // The second ask shows that the first has been answered; the yield then lets the grid take in
    // the reading.
    ASSERT_TRUE(WaitAsks(2));
    guitest::Yield(50);
    EXPECT_EQ(grid->GetCellValue(0, DamAiCol_Read), "0x07D0, 2000");
    page->ClickCell(0, DamAiCol_Disable, false);
    EXPECT_FALSE(DamAiModel().channels[0].disabled) << "no edits while monitoring";
    Screenshot(page, "analog-input-page");

    page->StopMonitor();
    EXPECT_TRUE(page->FormatChoice()->IsEnabled());
    EXPECT_EQ(grid->GetCellValue(0, DamAiCol_Read), "0x0000, 0");
    EXPECT_FALSE(grid->IsReadOnly(0, DamAiCol_Offset));
    // Stopping unlocks the offset again, but the reading column is read-only at all times.
    EXPECT_TRUE(grid->IsReadOnly(0, DamAiCol_Read));
}

TEST_F(AnaloguePages, LockedPagesByTheirModuleName)
{
    struct Case {
        bool developer;
        bool enabled;
    };
    // A leading '*' in the module name locks the page. The lock flag is set in both cases, but in
    // developer mode the grid stays enabled.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        ASSERT_TRUE(LoadBaseIo(std::string("ainame=*AI module\naoname=*AO module\n") + kAnalogue));
        CConfigShellRecord shell;
        shell.devMode = c.developer;
        IConfigShell* before = InstallConfigShell(&shell);
        auto* ai = Open<DamAi>(0x90200);
        auto* ao = Open<DamAo>(0x90400);
        ASSERT_TRUE(ai && ao);
        EXPECT_EQ(ai->m_Title[0], '*');
        EXPECT_TRUE(ai->m_Locked);
        EXPECT_EQ(ai->Grid()->IsEnabled(), c.enabled);
        EXPECT_EQ(ao->Grid()->IsEnabled(), c.enabled);
        // The shell record lives only for this pass of the loop, so the previous shell is put back
        // before the record goes out of scope.
        InstallConfigShell(before);
        ai->Destroy();
        ao->Destroy();
        guitest::Yield(10);
    }
}
