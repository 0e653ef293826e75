// The digital input and output pages monitoring through the program's link at
// the controller simulator: the byte, bit and counter requests they send, the
// simulator's inputs, outputs and counters in the grids, a typed counter and a
// forced output arriving in the simulator's memory.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "config/io/DiCards.h"
#include "config/io/DoCards.h"
#include "config/io/gui/DamDiPage.h"
#include "config/io/gui/DamDoPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/config/io/gui/PageAtSimulator.h"

using namespace damsim;

namespace {

using Pdus = std::vector<std::string>;

// Checks the digital input and output pages against the simulator, from the card configuration to
// the requests and the grid cells. The helpers put bytes into the simulator's input, output and
// counter areas, read them back, and send clicks to a grid. Tests load a card list, open the page
// by its code and start monitoring, then wait for enough reads before comparing cells. Typed
// counters and forced outputs are followed both as requests and as changed memory, and the next
// reads must confirm them.
class DigitalPagesAtSimulator : public PageAtSimulator
{
protected:
    void SetIo(uint16_t tag, ctrlsim::Bytes bytes)
    {
        sim.device().Update([&](ctrlsim::ControllerState& c) { c.ioAreas[tag] = bytes; });
    }
    ctrlsim::Bytes Io(uint16_t tag) { return sim.device().State().ioAreas[tag]; }
    static void Click(wxGrid* grid, int row, int col)
    {
        wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
        // The event is handled before the call returns, so a write caused by the click can be
        // looked for straight away.
        grid->GetEventHandler()->ProcessEvent(click);
    }
};

} // namespace

TEST_F(DigitalPagesAtSimulator, ReadRunsByCardModel)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's log";
    struct Case {
        const char* keys;
        int32_t code;
        Pdus reads;
    };
    // Neighbouring bytes of one area share a read; a gap or another area starts a new one, as QB0
    // and QB2 or IB0, MB1 and IB2 show. In the first case the third card's 0C picks bits 2 and 3,
    // counters 16 + 2 = 18 and 19. They follow counters 0 to 15, so the counter reads are 0 for 16
    // and 18 (hex 12) for 2.
    const Case cases[] = {
        // Three consecutive input bytes in one request, counters in runs of numbers.
        {"DICards=3\nDICard0=IB0,FF,00,FF\nDICard1=IB1,FF,00,FF\nDICard2=IB2,0F,03,0C\n", 0x90000,
         {"48 00 0F 09 00 06 00 49 42 00 00 03 00", "48 00 0F 09 00 06 00 63 63 00 00 10 00",
          "48 00 0F 09 00 06 00 63 63 12 00 02 00"}},
        {"DICards=3\nDICard0=IB0\nDICard1=MB1\nDICard2=IB2\n", 0x90000,
         {"48 00 0F 09 00 06 00 49 42 00 00 01 00", "48 00 0F 09 00 06 00 4D 42 01 00 01 00",
          "48 00 0F 09 00 06 00 49 42 02 00 01 00"}},
        {"DOCards=4\nDOCard0=QB0\nDOCard1=QB1\nDOCard2=QB2\nDOCard3=MB5\n", 0x90100,
         {"48 00 0F 09 00 06 00 51 42 00 00 03 00", "48 00 0F 09 00 06 00 4D 42 05 00 01 00"}},
        {"DOCards=2\nDOCard0=QB0\nDOCard1=QB2\n", 0x90100,
         {"48 00 0F 09 00 06 00 51 42 00 00 01 00", "48 00 0F 09 00 06 00 51 42 02 00 01 00"}},
    };
    Connect(MB_MODE_TCP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(LoadBaseIo(c.keys));
        DamPage* page = Open<DamPage>(c.code);
        ASSERT_NE(page, nullptr);
        const size_t before = sim.RequestCount();
        page->StartMonitor();
        ASSERT_TRUE(page->Monitoring());
        // Two full cycles are needed, the second to show that the reads repeat in the same order.
        ASSERT_TRUE(WaitShown([&] { return DebugPdus(before, 6).size() >= 2 * c.reads.size(); }));
        page->StopMonitor();
        Pdus cycle = DebugPdus(before, 6);
        ASSERT_GE(cycle.size(), 2 * c.reads.size());
        EXPECT_EQ(Pdus(cycle.begin(), cycle.begin() + long(c.reads.size())), c.reads);
        EXPECT_EQ(Pdus(cycle.begin() + long(c.reads.size()), cycle.begin() + long(2 * c.reads.size())), c.reads)
            << "asked in turn";
        page->Destroy();
        guitest::Yield(10);
    }
}

TEST_F(DigitalPagesAtSimulator, InputsCountersAndTypedCounter)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's state";
    Connect(MB_MODE_RTU);
    ASSERT_TRUE(LoadBaseIo("DICards=3\nDICard0=IB0,FF,00,FF\nDICard1=IB1,FF,00,FF\nDICard2=IB2,0F,03,0C\n"));
    SetIo(DamArea::IB, {0x5A, 0x01, 0xFF});
    // Twenty counters of four bytes, low byte first, so setting the first byte is enough for the
    // small values in counters 3 and 19.
    ctrlsim::Bytes counters(4 * 20, 0);
    counters[4 * 3] = 16;
    counters[4 * 19] = 7;
    SetIo(DamArea::Counter, counters);
    auto* page = Open<DamDi>(0x90000);
    ASSERT_NE(page, nullptr);
    wxGrid* inputs = page->Grid();
    wxGrid* cnt = page->CounterGrid();
    // 16 counters of the first two cards and 2 of the third. Rows are not counter numbers: row 16
    // is c018 and row 17 is c019.
    ASSERT_EQ(cnt->GetNumberRows(), 18);
    ASSERT_EQ(cnt->GetRowLabelValue(16), "I2.2 ( c018 )");
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());
    // Counter 19 is in the last read of the cycle, so once it shows, the inputs and the other
    // counters have been answered too.
    ASSERT_TRUE(WaitShown([&] { return cnt->GetCellValue(17, 1) == "7"; }));
    EXPECT_EQ(inputs->GetCellValue(0, 8), "0101-1010 (0x5A)");
    EXPECT_EQ(inputs->GetCellValue(1, 8), "0000-0001 (0x01)");
    EXPECT_EQ(inputs->GetCellValue(2, 8), "0000-1111 (0x0F)") << "inputs outside the card stay 0";
    EXPECT_EQ(cnt->GetCellValue(3, 1), "16");

    // 1234 typed into counter c018 goes out as one 4-byte "cc" unit.
    const size_t before = sim.RequestCount();
    cnt->SetGridCursor(16, 1);
    ASSERT_TRUE(cnt->CanEnableCellControl());
    cnt->EnableCellEditControl();
    wxGridCellEditor* editor = cnt->GetCellEditor(16, 1);
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(text, nullptr);
    text->SetValue("1234");
    cnt->SaveEditControlValue();
    cnt->DisableCellEditControl();
    // Hex 12 is counter 18, and 1234 is 0x04D2, sent as D2 04 00 00.
    EXPECT_EQ(DebugPdus(before, 7), Pdus({"48 00 0F 09 00 07 00 63 63 12 00 01 00 D2 04 00 00"}));
    const ctrlsim::Bytes held = Io(DamArea::Counter);
    // Counter 18 occupies bytes 72 to 75.
    EXPECT_EQ(ctrlsim::Bytes(held.begin() + 4 * 18, held.begin() + 4 * 19), (ctrlsim::Bytes {0xD2, 0x04, 0, 0}));
    // Read back in the next counter cycles as well.
    const size_t written = sim.RequestCount();
    // A cycle has three reads, so the first three of any four include counter 18, and the fourth
    // shows that they were answered.
    ASSERT_TRUE(WaitShown([&] { return DebugPdus(written, 6).size() >= 4; }));
    EXPECT_EQ(cnt->GetCellValue(16, 1), "1234");

    page->StopMonitor();
    EXPECT_EQ(inputs->GetCellValue(0, 8), "0000-0000 (0x00)");
    EXPECT_EQ(cnt->GetCellValue(16, 1), "0");
    // After the stop a counter can no longer be typed, as there is no monitoring to send it.
    EXPECT_TRUE(cnt->IsReadOnly(16, 1));
}

TEST_F(DigitalPagesAtSimulator, ForcedOutputsReachTheOutputBits)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's state";
    Connect(MB_MODE_TCP);
    ASSERT_TRUE(LoadBaseIo("DOCards=3\nDOCard0=QB0\nDOCard1=QB1,7F\nDOCard2=QB2,0F\n"));
    // The masks hide part of these bytes: 0x80 with 7F shows 0, and 0xF3 with 0F shows 0x03.
    SetIo(DamArea::QB, {0x00, 0x80, 0xF3});
    auto* page = Open<DamDo>(0x90100);
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());
    ASSERT_TRUE(WaitShown([&] { return grid->GetCellValue(2, 8) == "0000-0011 (0x03)"; }))
        << "bits outside the present mask never show";
    EXPECT_EQ(grid->GetCellValue(1, 8), "0000-0000 (0x00)");

    // Output 3 of QB1 (column 4): bit address 11 written with the inverted value.
    struct Step {
        uint8_t value;
        uint8_t qb1;
        bool shown;
    };
    // Starting from 0x80, the first click sets bit 3 and gives 0x88; the second clears it and
    // gives 0x80 again. Bit 7 is not present on the card, yet it must survive both writes.
    for (const Step& s : {Step {1, 0x88, true}, Step {0, 0x80, false}}) {
        SCOPED_TRACE(int(s.value));
        const size_t before = sim.RequestCount();
        Click(grid, 1, 4);
        // 51 2E is "Q.", and 0B is the bit address 1 * 8 + 3 = 11.
        EXPECT_EQ(DebugPdus(before, 7),
                  Pdus({std::string("48 00 0F 09 00 07 00 51 2E 0B 00 01 00 ") + (s.value ? "01" : "00")}));
        EXPECT_EQ(Io(DamArea::QB), (ctrlsim::Bytes {0x00, s.qb1, 0xF3})) << "only that bit changes";
        EXPECT_EQ(grid->GetTable()->GetValueAsBool(1, 4), s.shown) << "the box follows the answer";
        const size_t written = sim.RequestCount();
        // All three output bytes come in one read, so the second read shows that the first one
        // after the write was answered.
        ASSERT_TRUE(WaitShown([&] { return DebugPdus(written, 6).size() >= 2; }));
        EXPECT_EQ(grid->GetTable()->GetValueAsBool(1, 4), s.shown) << "and the next read";
    }
    // An absent output is never forced.
    const size_t before = sim.RequestCount();
    // Column 0 is bit 7, so this is bit 7 of QB1, outside 7F; the next click is bit 6 of QB2,
    // outside 0F.
    Click(grid, 1, 0);
    Click(grid, 2, 1);
    EXPECT_TRUE(DebugPdus(before, 7).empty());
    page->StopMonitor();
    EXPECT_EQ(grid->GetCellValue(2, 8), "0000-0000 (0x00)");
}
