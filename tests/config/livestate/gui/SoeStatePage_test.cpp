// The event record reading page on real windows against the simulator: the
// status and rows of a read, a read without records, the popup's enable rules
// and its Select All and Copy.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/livestate/SoeRecords.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/SoeStatePage.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/gui/GuiTestUtil.h"

using namespace linktest;

namespace {

// Feeds the simulator a chosen number of event records, presses the page's read button and
// compares the status label, the list rows and the popup's enabled items. Records can be called
// again in the middle of a test to change what the next Read finds, while OnLine also opens the
// link and is called once. The record texts live in a store outside the page, so SetUp and
// TearDown both clear it to keep one test's records out of the next.
class SoePageTest : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        LiveStatePages_Register();
        SoeRecords_Texts().clear();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(900, 800));
        frame->Show();
        const PageRegistry* r = PageRegistry_Find(0x50F00);
        ASSERT_NE(r, nullptr);
        page = dynamic_cast<SoeState*>(r->factory(frame, 0, 0x50F00, 0));
        ASSERT_NE(page, nullptr);
        page->CreateControls();
        frame->Layout();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Lets the deferred deletion of the frame and its page happen before the record texts are
        // cleared.
        guitest::Yield(20);
        SoeRecords_Texts().clear();
        LinkOnSimulator::TearDown();
    }
    void Records(size_t n)
    {
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.eventsPaged = true;
            c.events.clear();
            // Date and time are in BCD, so 0x23, 0x05, 0x06, 0x12, 0x34, 0x56 reads 2023-05-06
            // 12:34:56, and 0x89, 0x07 is 789 ms, low byte first. The index i becomes the node
            // number; the other bytes are the same in each record.
            for (size_t i = 0; i < n; ++i)
                c.events.push_back({0x23, 0x05, 0x06, 0x12, 0x34, 0x56, 0x89, 0x07, static_cast<uint8_t>(i), 0, 1, 0});
        });
    }
    void OnLine(size_t n)
    {
        Records(n);
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
    }
    // The event is handled before this returns, so the label and the rows can be checked at once.
    void Read()
    {
        wxCommandEvent e(wxEVT_BUTTON, SoeStateId::Read);
        e.SetEventObject(page->ReadButton());
        page->ReadButton()->ProcessWindowEvent(e);
    }
    // Builds a new menu on each call, so the answer follows the page's state at that moment.
    bool Enabled(int id)
    {
        wxMenu menu;
        page->List()->BuildMenu(menu);
        return menu.IsEnabled(id);
    }

    wxFrame* frame = nullptr;
    SoeState* page = nullptr;
};

TEST_F(SoePageTest, AReadShowsItsCountAndRows)
{
    EXPECT_EQ(page->m_Title, "SoeState");
    EXPECT_EQ(page->ReadButton()->GetLabel(), "Read SOE");
    EXPECT_EQ(page->List()->GetColumnCount(), 2);
    OnLine(45);
    Read();
    EXPECT_EQ(page->Status()->GetLabel(), "45 record read.");
    SoeList* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 45);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    // Row 3 holds the record with i = 3, hence D003, while the numbers in column 0 start at 1.
    EXPECT_EQ(list->GetItemText(3, 1), "2023-05-06 12:34:56 789ms Device Node:D003 L2H");
    EXPECT_EQ(list->GetItemText(44, 0), "45");
    EXPECT_TRUE(Enabled(SoeStateId::ClearAll));

    // No records: the count 0, the rows stay, and there is nothing to clear.
    Records(0);
    Read();
    EXPECT_EQ(page->Status()->GetLabel(), "0 record read.");
    EXPECT_EQ(list->GetItemCount(), 45);
    // Clear All follows the result of the last read, not the 45 rows still on screen.
    EXPECT_FALSE(Enabled(SoeStateId::ClearAll));

    // Without a link the same.
    link().Close();
    SetPlcOnLine(false);
    Read();
    EXPECT_EQ(page->Status()->GetLabel(), "0 record read.");
    EXPECT_EQ(list->GetItemCount(), 45);
}

TEST_F(SoePageTest, ThePopupFollowsTheRowUnderTheMouse)
{
    OnLine(3);
    Read();
    SoeList* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(Enabled(SoeStateId::MenuTitle));
    EXPECT_FALSE(Enabled(SoeStateId::SelectAll)) << "no current row yet";
    // A point below the last row is no row.
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(2, last));
    // 40 pixels under the last row's bottom edge gives -1; the middle of that row gives its index,
    // 2.
    EXPECT_EQ(list->RowAt(wxPoint(last.x + 5, last.GetBottom() + 40)), -1);
    EXPECT_EQ(list->RowAt(wxPoint(last.x + 5, last.y + last.height / 2)), 2);

    // An activated row is the current row; Select All takes every row, Copy the selected ones.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    // The row is set by hand because the event is made here and not by the list control.
    activated.m_itemIndex = 1;
    list->ProcessWindowEvent(activated);
    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_TRUE(Enabled(SoeStateId::SelectAll));
    // Both items become enabled through the current row, before Select All has been run.
    EXPECT_TRUE(Enabled(SoeStateId::Copy));
    wxCommandEvent all(wxEVT_MENU, SoeStateId::SelectAll);
    list->ProcessWindowEvent(all);
    EXPECT_EQ(list->GetSelectedItemCount(), 3);
    const wxString text = list->SelectedText();
    EXPECT_TRUE(text.StartsWith("1\t2023-05-06 12:34:56 789ms Device Node:D000 L2H\n")) << text;
    // One line end for each of the three rows, the last one included; number and text are parted
    // by a tab.
    EXPECT_EQ(text.Freq('\n'), 3);
}

} // namespace
