// The digital-input event recording page on real windows: rows and caption of
// the model, bit clicks and "selete all", Apply and reload, label clicks, and
// copy and paste of the block in its own format.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/stattext.h>

#include "config/InstallPoints.h"
#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/DatalogPages.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/datalog/gui/SoeDiPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/datalog/gui/EventPageTestEnv.h"

namespace {

using eventpage::Click;
using eventpage::Enabled;

// Sends the event straight to the grid, so no pointer or cell geometry is involved, then yields to
// let pending events run. Columns are the grid's: 1 is "selete all", 2 the bits text, and bit b
// sits in column 10 - b, so bit 7 is column 3.
void CellClick(soedi* page, int row, int col, wxEventType type = wxEVT_GRID_CELL_LEFT_CLICK)
{
    wxGridEvent event(page->Grid()->GetId(), type, page->Grid(), row, col);
    page->Grid()->ProcessWindowEvent(event);
    guitest::Yield();
}

// Twelve bytes, one per row: row r is byte r, also when the model shows fewer rows.
std::string StoredSoeDiBlock() { return eventpage::StoredBlock(DevBlk::SoeDi, 12); }

class SoeDiPageTest : public eventpage::PageTest<soedi>
{
protected:
    SoeDiPageTest() : PageTest(DevBlk::SoeDi, "soedi", 700) {}
};

} // namespace

TEST_F(SoeDiPageTest, RowsBitsApplyAndReload)
{
    soedi* page = Page();
    EXPECT_EQ(page->m_Title, "soedi");
    EXPECT_EQ(page->Caption()->GetLabel(), "12 channel di soe, total 96 bit.");
    wxGrid* grid = page->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 12);
    ASSERT_EQ(grid->GetNumberCols(), 11);
    const char* names[] = {"IB0", "IB1", "QB0", "QB1", "MB0", "MB1", "MB2", "MB3", "MB4", "MB5", "MB6", "MB7"};
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(grid->GetCellValue(r, 0), names[r]);
        // Row labels count from 1 while rows and block bytes count from 0, so row 2 is labelled
        // "3".
        EXPECT_EQ(grid->GetRowLabelValue(r), wxString::Format("%d", r + 1));
    }
    EXPECT_EQ(grid->GetColLabelValue(1), "selete all");
    EXPECT_EQ(grid->GetColLabelValue(2), "bits val");
    EXPECT_EQ(grid->GetColLabelValue(3), "7");
    EXPECT_EQ(grid->GetColLabelValue(10), "0");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // Bits 7 and 0 of row 2.
    CellClick(page, 2, 3);
    // Column 3 sets 0x80 and column 10 sets 0x01, which together give the 0x81 expected in the
    // text, the table and the stored byte.
    CellClick(page, 2, 10);
    EXPECT_EQ(grid->GetCellValue(2, 2), "1000-0001");
    // The "selete all" box is ticked as soon as one bit is set, not only at 0xFF.
    EXPECT_TRUE(page->Table()->GetValueAsBool(2, 1));
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    // The cast matters where char is signed: 0x81 would otherwise compare as -127.
    EXPECT_EQ(static_cast<uint8_t>(StoredSoeDiBlock()[2]), 0x81);

    // "selete all" clears a row with any bit and fills an empty one.
    CellClick(page, 2, 1);
    EXPECT_EQ(page->Table()->Bits(2), 0x00);
    // A double click must toggle like a single one; the row is empty after the click before, so
    // this one fills it.
    CellClick(page, 2, 1, wxEVT_GRID_CELL_LEFT_DCLICK);
    EXPECT_EQ(page->Table()->Bits(2), 0xFF);

    // A stored 0xA5 after a reload, which leaves the modified bit as it was.
    std::string stored(12, '\0');
    stored[5] = static_cast<char>(0xA5);
    DevParamOpReq write(DevBlk::SoeDi, DevOp::ap_w, reinterpret_cast<uint8_t*>(&stored[0]));
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), write));
    page->LoadFromDoc();
    EXPECT_EQ(grid->GetCellValue(5, 2), "1010-0101");
    // The 0xFF in row 2 was never applied, so the reload replaces it with the zero of the written
    // block.
    EXPECT_EQ(page->Table()->Bits(2), 0x00);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // Label clicks select nothing.
    for (int col : {-1, 4}) {
        // A -1 marks the label side: row 3 with column -1 is a row label, row -1 with column 4 a
        // column label.
        wxGridEvent event(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, col == -1 ? 3 : -1, col);
        grid->ProcessWindowEvent(event);
        EXPECT_FALSE(event.IsAllowed());
    }
    EXPECT_FALSE(grid->IsSelection());
}

TEST_F(SoeDiPageTest, ChannelCountsOfTheModel)
{
    // A count of 4 is taken as it is, 20 is cut to the 12 rows of the block, and the name property
    // changes neither the row count nor the last name.
    const struct {
        const char* section;
        int rows;
        const char* last;
    } cases[] = {{"[SOE]\ndiChannelCount=4\n", 4, "QB1"}, {"[SOE]\ndiChannelCount=20\n", 12, "MB7"},
                 {"[SOE]\ndiChannelNameProp=XB,2\n", 12, "MB7"}};
    for (const auto& c : cases) {
        soedi* page = Page(c.section);
        ASSERT_EQ(page->Grid()->GetNumberRows(), c.rows) << c.section;
        EXPECT_EQ(page->Grid()->GetCellValue(c.rows - 1, 0), c.last) << c.section;
        for (int r = 0; r < c.rows; ++r)
            page->Table()->Bits(r) = 0x11;
        ASSERT_TRUE(page->Apply());
        const std::string block = StoredSoeDiBlock();
        // Bytes past the shown rows must be zero: with 4 rows, bytes 0 to 3 hold 0x11 and bytes 4
        // to 11 hold 0.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(block[static_cast<size_t>(i)], i < c.rows ? 0x11 : 0) << c.section << " byte " << i;
        // The frame outlives the round, so the page goes before the next Page() puts another one
        // on it.
        page->Destroy();
    }
}

TEST_F(SoeDiPageTest, CopyAndPasteInItsOwnFormat)
{
    soedi* page = Page();
    page->Table()->Bits(0) = 0x42;
    ASSERT_TRUE(page->Apply());
    Click(page, wxID_COPY);
    EXPECT_TRUE(page->CanPaste());
    // Table and stored block are both zeroed, so the 0x42 seen after the paste can only come from
    // the clipboard.
    page->Table()->Bits(0) = 0;
    ASSERT_TRUE(page->Apply());
    Click(page, wxID_PASTE);
    EXPECT_EQ(static_cast<uint8_t>(StoredSoeDiBlock()[0]), 0x42);
    EXPECT_EQ(page->Table()->Bits(0), 0x42);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // An analogue record leaves Paste off; a record of the wrong size is refused.
    ASSERT_TRUE(PrivateClip_Put(PageClip_SoeAiFormat, PageClipRecord_Build(*PageClipRecord_Member(137), "")));
    EXPECT_FALSE(Enabled(page, wxID_PASTE));
    std::string wrong = PageClipRecord_Build(*PageClipRecord_Member(136), std::string(12, '\x7F'));
    wrong[4] = 21;
    // The added byte makes the record longer than the one that was built.
    ASSERT_TRUE(PrivateClip_Put(PageClip_SoeDiFormat, wrong + "x"));
    testutil::LogRecorder log;
    EXPECT_FALSE(page->_Paste());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], wxString::FromUTF8("剪贴板获取数据错误！"));
    // The refused paste must leave the earlier 0x42 in place, not the record's 0x7F.
    EXPECT_EQ(static_cast<uint8_t>(StoredSoeDiBlock()[0]), 0x42);
}
