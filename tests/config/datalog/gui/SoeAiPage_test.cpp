// The analogue-input event recording page on real windows: a new
// configuration's ranges and rows, range changes with their names, labels and
// offset limits, the enable clicks, limits through Apply and reload, the
// model's channel counts, the grid's height on the test screen, and the
// key/value form its ranges give.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "config/datalog/gui/DatalogPages.h"
#include "config/datalog/gui/SoeAiPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/datalog/gui/EventPageTestEnv.h"

namespace {

using eventpage::Pick;
using guitest::Spin;
using eventpage::Enabled;

std::string StoredSoeAiBlock() { return eventpage::StoredBlock(DevBlk::SoeAi, 144); }

class SoeAiPageTest : public eventpage::PageTest<soeai>
{
protected:
    SoeAiPageTest() : PageTest(DevBlk::SoeAi, "soeai", 900) {}
};

} // namespace

TEST_F(SoeAiPageTest, NewConfigurationAndItsRanges)
{
    soeai* page = Page();
    EXPECT_EQ(page->ChannelBox()->GetLabel(), "32 channels");
    EXPECT_EQ(page->Range1Label()->GetLabel(), "chn0 - chn0:");
    EXPECT_EQ(page->Range2Label()->GetLabel(), "chn1 - chn31:");
    EXPECT_EQ(page->Area1()->GetStringSelection(), "<None>");
    EXPECT_FALSE(page->Area2()->IsEnabled());
    EXPECT_FALSE(page->Offset2()->IsEnabled());
    wxGrid* grid = page->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 32);
    for (int r = 0; r < 32; ++r)
        ASSERT_EQ(grid->GetCellValue(r, 0), "<None>") << r;
    EXPECT_EQ(grid->GetCellValue(0, 4), "50000");
    EXPECT_EQ(grid->GetCellValue(0, 5), "1000");
    EXPECT_EQ(grid->GetRowLabelValue(3), "CH3");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A ticked box on a "<None>" row stores no enable bit.
    page->Table()->SetValueAsBool(0, SOEAiGridTable::ColEnable, true);
    ASSERT_TRUE(page->Apply());
    EXPECT_EQ(StoredSoeAiBlock().substr(8, 4), std::string(4, '\0'));
    EXPECT_EQ(StoredSoeAiBlock().substr(76, 4), std::string(4, '\0'));

    // Count 1 at 32: no range 2.
    Spin(page->Count1(), 32);
    EXPECT_EQ(page->Count2()->GetValue(), 0);
    EXPECT_EQ(page->Range2Label()->GetLabel(), "chn<None>:");
    EXPECT_EQ(page->Area2()->GetSelection(), 0);
    EXPECT_FALSE(page->Area2()->IsEnabled());
    EXPECT_EQ(page->Offset2()->GetMax(), 0);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // Range 1 on AIW with 8 channels, range 2 on VW with 24.
    Spin(page->Count1(), 8);
    Pick(page->Area1(), 1);
    EXPECT_EQ(page->Offset1()->GetMax(), 24);
    EXPECT_TRUE(page->Area2()->IsEnabled());
    Spin(page->Offset1(), 3);
    Pick(page->Area2(), 2);
    EXPECT_EQ(page->Offset2()->GetMax(), 5072);
    Spin(page->Offset2(), 100);
    EXPECT_EQ(grid->GetCellValue(0, 0), "AIW3");
    EXPECT_EQ(grid->GetCellValue(7, 0), "AIW10");
    EXPECT_EQ(grid->GetCellValue(8, 0), "VW100");
    EXPECT_EQ(grid->GetCellValue(15, 0), "VW114");
    EXPECT_EQ(page->Range2Label()->GetLabel(), "chn8 - chn31:");

    // "ch en" on a row with only the low enable clears both, then sets both.
    page->Table()->SetChannel(1, {false, true, 10, 20});
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 1, SOEAiGridTable::ColEnable);
    grid->ProcessWindowEvent(click);
    EXPECT_FALSE(page->Table()->GetChannel(1).lowEnable);
    EXPECT_FALSE(page->Table()->GetChannel(1).highEnable);
    grid->ProcessWindowEvent(click);
    EXPECT_TRUE(page->Table()->GetChannel(1).lowEnable);
    EXPECT_TRUE(page->Table()->GetChannel(1).highEnable);

    // Limits of 70000 and -1 read back as 4464 and 65535.
    page->Table()->SetValueAsLong(2, SOEAiGridTable::ColHigh, 70000);
    page->Table()->SetValueAsLong(2, SOEAiGridTable::ColLow, -1);
    ASSERT_TRUE(page->Apply());
    page->LoadFromDoc();
    EXPECT_EQ(grid->GetCellValue(2, 4), "4464");
    EXPECT_EQ(grid->GetCellValue(2, 5), "65535");
    EXPECT_EQ(grid->GetCellValue(8, 0), "VW100");
    const std::string block = StoredSoeAiBlock();
    EXPECT_EQ(testutil::Hex(block.substr(0, 8)), "08 01 03 00 18 02 64 00");
    EXPECT_EQ(static_cast<uint8_t>(block[8]), 0x03) << "channels 0 and 1, now on AIW, high enables";

    // Label clicks select nothing.
    wxGridEvent label(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, 4, -1);
    grid->ProcessWindowEvent(label);
    EXPECT_FALSE(label.IsAllowed());
}

TEST_F(SoeAiPageTest, ChannelCountsAreasAndHeight)
{
    soeai* page = Page("[SOE]\naiChannelCount=16\n");
    ASSERT_EQ(page->Grid()->GetNumberRows(), 16);
    ASSERT_TRUE(page->Apply());
    const std::string block = StoredSoeAiBlock();
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(block.substr(12 + 2 * i, 2), std::string(2, '\0')) << i;
        EXPECT_EQ(block.substr(80 + 2 * i, 2), std::string(2, '\0')) << i;
    }
    page->Destroy();
    page = Page("[SOE]\naiChannelCount=40\n");
    EXPECT_EQ(page->Grid()->GetNumberRows(), 32);
    page->Destroy();

    // A stored area beyond the model's list shows as entry 0.
    std::string stored(144, '\0');
    stored[0] = 4;
    stored[1] = 9;
    stored[4] = 28;
    DevParamOpReq write(DevBlk::SoeAi, DevOp::ap_w, reinterpret_cast<uint8_t*>(&stored[0]));
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), write));
    soeai* odd = Page();
    EXPECT_EQ(odd->Area1()->GetSelection(), 0);
    EXPECT_EQ(odd->Grid()->GetCellValue(0, 0), "<None>");

    // On the 1280 x 1024 test screen the 32 rows do not fit: the grid is cut
    // to the screen height less 420 and scrolls to its last row.
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1280, 1024));
    wxGrid* grid = odd->Grid();
    ASSERT_GT(grid->GetRowSize(0) * 32, 1024 - 420);
    EXPECT_EQ(grid->GetMinSize().GetHeight(), 1024 - 420);
    // A frame just as tall as the page needs shows the grid at that height.
    frame->SetClientSize(frame->GetClientSize().GetWidth(), odd->GetBestSize().GetHeight());
    frame->Layout();
    guitest::Yield(50);
    EXPECT_EQ(grid->GetSize().GetHeight(), 1024 - 420);
    EXPECT_FALSE(grid->IsVisible(31, 0));
    grid->MakeCellVisible(31, 0);
    guitest::Yield(50);
    EXPECT_TRUE(grid->IsVisible(31, 0));
    EXPECT_GT(grid->GetViewStart().y, 0);
}

TEST_F(SoeAiPageTest, KeyValueFormPacksTheUsedChannels)
{
    // The form the page's ranges give: its size and the two group counts.
    auto form = [](int& count1, int& count2) {
        DevParamOpReq req(DevBlk::SoeAi, DevOp::key_val_pack);
        EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
        count1 = req.buffer[0];
        count2 = req.buffer[4];
        const uint32_t size = req.len;
        if (req.flag == 1)
            delete[] req.buffer;
        return size;
    };
    soeai* page = Page();
    Spin(page->Count1(), 8);
    Pick(page->Area1(), 1);
    Pick(page->Area2(), 2);
    ASSERT_TRUE(page->Apply());
    int count1 = -1, count2 = -1;
    EXPECT_EQ(form(count1, count2), 8u + 2 * 4 + 4 * 32) << "32 channels";
    EXPECT_EQ(count1, 8);
    EXPECT_EQ(count2, 24);

    // Range 1 on "<None>" takes range 2 off: no channel is packed.
    Pick(page->Area1(), 0);
    EXPECT_FALSE(page->Area2()->IsEnabled());
    ASSERT_TRUE(page->Apply());
    EXPECT_EQ(form(count1, count2), 8u);
    EXPECT_EQ(count1, 0);
    EXPECT_EQ(count2, 0);
}
