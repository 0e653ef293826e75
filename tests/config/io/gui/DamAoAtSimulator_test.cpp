// The analogue output page at the controller simulator over loopback TCP: a
// new value typed while monitoring reaches the simulator as a one-unit "AQ"
// write and comes back in the next read.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "config/io/AoTables.h"
#include "config/io/gui/DamAoPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/config/io/gui/PageAtSimulator.h"

using namespace damsim;

using DamAoAtSimulator = PageAtSimulator;

// Types 12 into the third output channel of a monitoring page and follows it to the simulator and
// back. The write is checked as sent, then in the simulator's memory, and at last in the grid
// after further reads.
TEST_F(DamAoAtSimulator, NewValueWrittenAndReadBack)
{
    if (!InProcess())
        GTEST_SKIP() << "needs the simulator's log";
    ASSERT_TRUE(LoadBaseIo("AOChns=3\nValFormatTypeCout=1\nValFormatType0=mA@4,20@mA\nValFormatTypeGCount=1\n"
                           "ValFormatTypeG0=0\nAoCh0=12|0|mA|u\nAoCh1=12|0|mA|u\nAoCh2=12|0|mA|u\n"));
    Connect(MB_MODE_TCP);
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockIoDebug] = ctrlsim::Bytes(6, 0); });
    auto* page = new DamAo(frame, wxID_ANY, 0x90400, 0);
    page->CreateControls();
    frame->Layout();
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());

    wxGrid* grid = page->Grid();
    grid->SetGridCursor(2, DamAoCol_NewValue);
    ASSERT_TRUE(grid->CanEnableCellControl());
    grid->EnableCellEditControl();
    wxGridCellEditor* editor = grid->GetCellEditor(2, DamAoCol_NewValue);
    dynamic_cast<wxTextCtrl*>(editor->GetControl())->SetValue("12");
    // GetCellEditor hands out a counted reference, which the caller must release.
    editor->DecRef();
    // Counted before the save, because saving the edit is what sends the write.
    const size_t before = sim.RequestCount();
    grid->SaveEditControlValue();
    grid->DisableCellEditControl();

    // "AQ", address 2, count 1, then 2048 as 00 08, low byte first.
    EXPECT_EQ(DebugPdus(0, 7), std::vector<std::string>({"48 00 0F 09 00 07 00 41 51 02 00 01 00 00 08"}));
    // Channel 2 starts at byte 2 * 2 = 4.
    EXPECT_EQ(sim.device().State().blocks.at(kDevBlockIoDebug)[4], 0x00);
    EXPECT_EQ(sim.device().State().blocks.at(kDevBlockIoDebug)[5], 0x08);
    // One of these requests is the write; the others are reads, whose replies need the yield to
    // reach the grid.
    ASSERT_TRUE(WaitFor([&] {
        guitest::Yield(5);
        return sim.RequestCount() > before + 2;
    }));
    EXPECT_EQ(grid->GetCellValue(2, DamAoCol_Dac), "2048");
    EXPECT_EQ(grid->GetCellValue(2, DamAoCol_Real), "12mA");
    page->StopMonitor();
}
