// The digital input and output pages on real windows: columns by card kind,
// the byte texts, the edit modes and their clicks, Apply, the start with its
// comparison, the read runs and replies, typed counters, forced outputs and
// the stop.
#include <wx/log.h>
#include <wx/stattext.h>

#include "config/io/DiCards.h"
#include "config/io/DoCards.h"
#include "config/io/gui/DamDiPage.h"
#include "config/io/gui/DamDoPage.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/config/io/gui/DamPageFixture.h"

using namespace damtest;

namespace {

// Loads a list of digital cards from configuration text, opens the page on it and checks what the
// grid, the model arrays, the parameter image and the recording link hold afterwards. The tests go
// through Inputs or Outputs, which load the cards before the page is made, so the page is built on
// those cards. The page and the test share the arrays behind DamDi_Cards() and DamDo_Cards(), so a
// byte set there can be read back as cell text. In the bit grids column 0 is bit 7 and column 7 is
// bit 0. The two offsets are where the cards' settings start in the parameter image.
constexpr size_t kDiOffset = 0x340C, kDoOffset = 0x348C;

class DigitalPages : public DamPageTest
{
protected:
    // The load is checked with EXPECT because ASSERT needs a function that returns void. The page
    // can come back null, so callers assert the pointer before they use it.
    DamDi* Inputs(const std::string& cards)
    {
        EXPECT_TRUE(LoadBaseIo(cards));
        return Open<DamDi>(0x90000);
    }
    DamDo* Outputs(const std::string& cards)
    {
        EXPECT_TRUE(LoadBaseIo(cards));
        return Open<DamDo>(0x90100);
    }
};

} // namespace

TEST_F(DigitalPages, InputColumnsByCardKind)
{
    struct Case {
        const char* cards;
        int cols;
        bool counters;
        const char* lastTitle;
        bool modeSelect;
    };
    // Eight bit columns and the value text make 9. A mask of reversible inputs adds a column and a
    // mask of countable inputs adds another: 11 with both, 10 when the reversible mask is 00.
    const Case cases[] = {
        {"DICards=1\nDICard0=IB0\n", 9, false, "Current Val", false},
        {"DICards=1\nDICard0=IB2,0F,03,0C\n", 11, true, "Cnt Enable", true},
        // Countable only: count settings still editable through the mode tool.
        {"DICards=1\nDICard0=QB1,FF,00,FF\n", 10, true, "Cnt Enable", true},
    };
    for (const Case& c : cases) {
        DamDi* page = Inputs(c.cards);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Grid()->GetNumberCols(), c.cols) << c.cards;
        EXPECT_EQ(page->Grid()->GetColLabelValue(c.cols - 1), c.lastTitle) << c.cards;
        EXPECT_EQ(page->CounterGrid()->IsShownOnScreen(), c.counters) << c.cards;
        EXPECT_EQ(ToolEnabled(page, ID_MONITOR_MODE), c.modeSelect) << c.cards;
        // The page goes before the next case replaces the cards it shows.
        page->Destroy();
        guitest::Yield(10);
    }
    DamDi* page = Inputs("DICards=1\nDICard0=IB2,0F,03,0C\n");
    ASSERT_NE(page, nullptr);
    wxGridTableBase_* table = static_cast<wxGridTableBase_*>(page->Grid()->GetTable());
    // Presence mask 0F means that bits 3 to 0 exist, which are columns 4 to 7; the other cells are
    // no check boxes.
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(table->IsBoolCell(0, col), col >= 4) << col;
    // Count mask 0C gives bits 2 and 3 a counter row each. Counters are numbered by input, so I2.2
    // has counter 2 * 8 + 2 = 18.
    EXPECT_EQ(page->CounterGrid()->GetNumberRows(), 2);
    EXPECT_EQ(page->CounterGrid()->GetRowLabelValue(0), "I2.2 ( c018 )");
    wxString heading = page->Heading()->GetLabel();
    heading.Replace("\n", " "); // the heading wraps at its width
    EXPECT_NE(heading.Find("counting function"), wxNOT_FOUND);
    // The cell text is formed from the model when it is asked for, so no refresh is needed between
    // the two values.
    DamDi_Cards()[0].live = 0xA5;
    EXPECT_EQ(page->Grid()->GetCellValue(0, 8), "1010-0101 (0xA5)");
    DamDi_Cards()[0].live = 0;
    EXPECT_EQ(page->Grid()->GetCellValue(0, 8), "0000-0000 (0x00)");
    Screenshot(page, "digital-input-page");
}

TEST_F(DigitalPages, InputModesClicksAndApply)
{
    // Card 0 can reverse bits 3 to 0 and count bits 7 to 4; card 1 names no masks and can do
    // neither.
    DamDi* page = Inputs("DICards=2\nDICard0=IB0,FF,0F,F0\nDICard1=IB1\n");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Mode(), DamDiMode_Monitor);
    page->ClickCell(page->Grid(), 0, 7);
    EXPECT_FALSE(page->Modified()) << "monitor mode edits nothing";

    page->NextMode();
    ASSERT_EQ(page->Mode(), DamDiMode_PinInvert);
    page->ClickCell(page->Grid(), 0, 0); // bit 7: not reversible
    page->ClickCell(page->Grid(), 1, 7); // a card without reversible inputs
    guitest::Yield(10);
    EXPECT_FALSE(page->Modified());
    page->ClickCell(page->Grid(), 0, 7); // bit 0
    guitest::Yield(10);
    EXPECT_EQ(DamDi_Cards()[0].reverse, 0x01);
    EXPECT_TRUE(page->Modified());
    // The start tool is greyed while a change still waits for Apply.
    EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_START));
    // Two more toggles of bit 0 go from 01 to 00 and back to 01. If one of them were swallowed, 00
    // would remain.
    page->ClickCell(page->Grid(), 0, 7);
    page->ClickCell(page->Grid(), 0, 7);
    EXPECT_EQ(DamDi_Cards()[0].reverse, 0x01) << "click plus double click: twice more";

    page->NextMode();
    ASSERT_EQ(page->Mode(), DamDiMode_CountEnable);
    page->ClickCell(page->Grid(), 0, 0); // bit 7: countable
    EXPECT_EQ(DamDi_Cards()[0].countEnable, 0x80);
    // Space on the current bit cell is one click.
    page->Grid()->SetGridCursor(0, 1);
    // The cursor stands on column 1, which is bit 6, so the key adds 40 to the 80 already set and
    // gives C0. The event is handed to the grid directly, so the test does not depend on keyboard
    // focus.
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(page->Grid());
    page->Grid()->GetEventHandler()->ProcessEvent(space);
    EXPECT_EQ(DamDi_Cards()[0].countEnable, 0xC0);
    page->NextMode();
    EXPECT_EQ(page->Mode(), DamDiMode_Monitor);

    guitest::Click(page, wxID_APPLY);
    EXPECT_FALSE(page->Modified());
    // A card takes four bytes, the reverse bits first and the count bits second: 01 C0 for card 0,
    // 00 00 for card 1. The length is passed because the expected text contains zero bytes, which
    // would otherwise end it.
    EXPECT_EQ(Image(kDiOffset, 8), std::string("\x01\xC0\xFF\xFF\x00\x00\xFF\xFF", 8));
}

TEST_F(DigitalPages, InputMonitoringRunsRepliesAndCounterWrites)
{
    DamDi* page = Inputs("DICards=2\nDICard0=IB0,FF,00,FF\nDICard1=IB1,FF,00,FF\n");
    ASSERT_NE(page, nullptr);
    deviceHoldsImage = false;
    // EE over the 8 bytes of both cards makes the reference image differ from the working
    // settings, so the comparison at the start fails and monitoring stays off.
    std::memset(DevParam_RefImage() + kDiOffset, 0xEE, 8);
    page->StartMonitor();
    EXPECT_FALSE(page->Monitoring());
    EXPECT_TRUE(Logged("digital input ParamComp not success."));

    deviceHoldsImage = true;
    link.Set(DamArea::IB, 0, {0x5A, 0x01});
    // A counter is four bytes, low byte first, so counter 3 starts at byte 12 and 10 00 00 00
    // reads as 16.
    link.Set(DamArea::Counter, 4 * 3, {0x10, 0x00, 0x00, 0x00});
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());
    ASSERT_TRUE(WaitAsks(2));
    const std::vector<Asked> reads = Reads();
    ASSERT_GE(reads.size(), 2u);
    // The cards' bytes are adjacent and join in one read of 2. Their 16 counters form a second
    // read, whose address and count are in counters, not bytes.
    EXPECT_EQ(reads[0].area, DamArea::IB);
    EXPECT_EQ(reads[0].address, 0);
    EXPECT_EQ(reads[0].count, 2);
    EXPECT_EQ(reads[1].area, DamArea::Counter);
    EXPECT_EQ(reads[1].address, 0);
    EXPECT_EQ(reads[1].count, 16);
    // A request that has been asked may not have its answer on the grid yet, so events are handled
    // until the cell shows it.
    EXPECT_TRUE(guitest::YieldUntil([&] { return page->CounterGrid()->GetCellValue(3, 1) == "16"; }));
    EXPECT_EQ(page->Grid()->GetCellValue(0, 8), "0101-1010 (0x5A)");
    EXPECT_EQ(page->CounterGrid()->GetCellValue(3, 1), "16");
    EXPECT_FALSE(page->CounterGrid()->IsReadOnly(3, 1));

    // 1234 typed into counter 2 is written as one "cc" unit.
    link.Clear();
    Type(page->CounterGrid(), 2, 1, "1234");
    const std::vector<Asked> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].area, DamArea::Counter);
    EXPECT_EQ(writes[0].address, 2);
    EXPECT_EQ(writes[0].count, 1);
    EXPECT_EQ(writes[0].value, 0x04D2u);

    // Stopping zeroes the live values in the model and makes the counter cells read-only again.
    page->StopMonitor();
    EXPECT_EQ(DamDi_Cards()[0].live, 0);
    EXPECT_EQ(DamDi_Cnts()[3].live, 0);
    EXPECT_TRUE(page->CounterGrid()->IsReadOnly(3, 1));
}

// A read that answers between the typing and the write brings 0 for counter 2. A write that took
// its value from the refreshed model would then send 0 instead of 1234.
TEST_F(DigitalPages, ATypedCounterIsWrittenWhenAReadAnswersBeforeTheWrite)
{
    DamDi* page = Inputs("DICards=2\nDICard0=IB0,FF,00,FF\nDICard1=IB1,FF,00,FF\n");
    ASSERT_NE(page, nullptr);
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());
    ASSERT_TRUE(WaitAsks(2));
    ASSERT_EQ(page->Requests().size(), 2u);
    // Request 1 is the counter read; its answer here is 16 counters of 4 zero bytes.
    AnswerBeforeTheWrite(page, page->CounterGrid(), 1, std::vector<uint8_t>(4 * 16, 0));
    link.Clear();
    Type(page->CounterGrid(), 2, 1, "1234");
    const std::vector<Asked> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, 2);
    EXPECT_EQ(writes[0].value, 0x04D2u) << "the value typed, not the one the read brought";
    EXPECT_TRUE(guitest::YieldUntil([&] { return page->CounterGrid()->GetCellValue(2, 1) == "1234"; }));
    page->StopMonitor();
}

TEST_F(DigitalPages, InputRunsBreakAtAreasAndAddresses)
{
    // Addresses 0, 1 and 2 follow one another, but the area changes at each step, so no two cards
    // share a read. IB0 and IB2 are not brought together past the MB1 between them.
    DamDi* page = Inputs("DICards=3\nDICard0=IB0\nDICard1=MB1\nDICard2=IB2\n");
    ASSERT_NE(page, nullptr);
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring()) << "free cards compare nothing";
    EXPECT_EQ(page->Requests().size(), 3u);
    page->StopMonitor();
}

TEST_F(DigitalPages, OutputColumnsPowerOnAndApply)
{
    DamDo* page = Outputs("DOCards=1\nDOCard0=QB0,0F,03\n");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Grid()->GetNumberCols(), 10);
    wxGridTableBase_* table = static_cast<wxGridTableBase_*>(page->Grid()->GetTable());
    // Presence mask 0F gives boxes in columns 4 to 7, and power-on mask 03 gives an icon in
    // columns 6 and 7 alone. A negative icon number stands for no icon.
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(table->IsBoolCell(0, col), col >= 4) << col;
        EXPECT_EQ(table->GetCellIcon(0, col) >= 0, col >= 6) << col;
    }
    page->ClickCell(0, 6, false);
    EXPECT_FALSE(page->Modified()) << "mode 0 idle: nothing";
    page->NextMode();
    ASSERT_EQ(page->Mode(), DamDoMode_PowerOn);
    page->ClickCell(0, 5, false); // outside the power-on mask
    guitest::Yield(10);
    EXPECT_FALSE(page->Modified());
    page->ClickCell(0, 6, false);
    guitest::Yield(10);
    // Column 6 is bit 1, hence 02.
    EXPECT_EQ(DamDo_Cards()[0].powerOn, 0x02);
    EXPECT_TRUE(page->Modified());
    EXPECT_FALSE(ToolEnabled(page, ID_MONITOR_START));
    guitest::Click(page, wxID_APPLY);
    EXPECT_EQ(Image(kDoOffset, 2), std::string("\x02\x00", 2));
    Screenshot(page, "digital-output-page");

    page->Destroy();
    DamDo_Cards()[0].powerOn = 0;
    page = Outputs("DOCards=1\nDOCard0=QB0,FF,FF\n");
    ASSERT_NE(page, nullptr);
    // A5 has bits 7, 5, 2 and 0 set, so columns 0, 2, 5 and 7 show icon 1. The mask is FF this
    // time, so the other columns show icon 0 rather than none.
    DamDo_Cards()[0].powerOn = 0xA5;
    table = static_cast<wxGridTableBase_*>(page->Grid()->GetTable());
    EXPECT_EQ(page->Grid()->GetCellValue(0, 9), "1010-0101 (0xA5)");
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(table->GetCellIcon(0, col), (col == 0 || col == 2 || col == 5 || col == 7) ? 1 : 0) << col;
}

TEST_F(DigitalPages, OutputMonitoringAndForcing)
{
    // QB0 to QB2 make one run of 3, and MB5 is a run of its own. QB1 receives FF but keeps FF & F7
    // = F7, because its mask lacks bit 3.
    DamDo* page = Outputs("DOCards=4\nDOCard0=QB0\nDOCard1=QB1,F7\nDOCard2=QB2\nDOCard3=MB5\n");
    ASSERT_NE(page, nullptr);
    link.Set(DamArea::QB, 0, {0x00, 0xFF, 0x00});
    page->StartMonitor();
    ASSERT_TRUE(page->Monitoring());
    ASSERT_EQ(page->Requests().size(), 2u);
    EXPECT_EQ(page->Requests()[0]->area, DamArea::QB);
    EXPECT_EQ(page->Requests()[0]->count, 3);
    EXPECT_EQ(page->Requests()[1]->area, DamArea::MB);
    EXPECT_EQ(page->Requests()[1]->address, 5);
    ASSERT_TRUE(WaitAsks(2));
    guitest::Yield(50);
    EXPECT_EQ(DamDo_Cards()[1].current, 0xF7) << "absent outputs never show";

    // Output 3 of QB1 (column 4) is absent: nothing is sent.
    link.Clear();
    page->ClickCell(1, 4, false);
    EXPECT_TRUE(Writes().empty());
    // Output 2 (column 5): bit address 10 with the inverted value; a double
    // click sends once.
    page->ClickCell(1, 5, false);
    // The last argument marks the second press of a double click. Were it sent as well, two writes
    // would be recorded instead of one.
    page->ClickCell(1, 5, true);
    const std::vector<Asked> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].area, DamTag('Q', '.'));
    // Byte 1 times 8 plus bit 2 gives 10. The output was shown as 1, so 0 is sent.
    EXPECT_EQ(writes[0].address, 10);
    EXPECT_EQ(writes[0].count, 1);
    EXPECT_EQ(writes[0].value, 0u);
    EXPECT_EQ(DamDo_Cards()[1].current & 0x04, 0) << "the box follows the answer";

    page->StopMonitor();
    EXPECT_EQ(DamDo_Cards()[1].current, 0);
}

TEST_F(DigitalPages, LockedOutputPage)
{
    // The asterisk at the start of the name locks the page: it stays visible in the heading and
    // the whole grid is disabled.
    DamDo* page = Outputs("doname=*DO\nDOCards=1\nDOCard0=QB0\n");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_Locked);
    EXPECT_TRUE(page->Heading()->GetLabel().StartsWith("*"));
    EXPECT_FALSE(page->Grid()->IsEnabled());
}
