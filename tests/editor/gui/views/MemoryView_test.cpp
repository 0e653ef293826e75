// The memory view in a real window over a fixed image with a live and a
// stored buffer: pages of tables, start and stop, set range, closing.
#include <gtest/gtest.h>

#include <vector>

#include <wx/toolbar.h>

#include "editor/InstallPoints.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/TestModels.h"

namespace {

using testutil::kM20Model;

// Gives the view a model and an image through the two installed sources, so the tests decide every
// byte it reads and need no controller.
class MemoryView : public ::testing::Test
{
protected:
    MemoryView()
    {
        // Both buffers cover the model's whole RAM, so an operand address can be used as an index
        // into either of them.
        live.assign(static_cast<size_t>(PlcModule_RamSize(kM20Model)), 0);
        stored.assign(live.size(), 0);
        InstallMemoryViewModelSource([] { return kM20Model; });
        // The reader captures this and looks at the buffers on each call, so a later PutVb is seen
        // without installing anything again.
        InstallMemoryViewImageSource([this] {
            MemoryImageAccess access;
            access.ramSize = static_cast<int>(live.size());
            access.read = [this](bool isLive, int address, int count, uint8_t* out) {
                const std::vector<uint8_t>& from = isLive ? live : stored;
                std::copy(from.begin() + address, from.begin() + address + count, out);
            };
            return access;
        });
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 600));
        main->Show();
        frame = new CMemoryChildFrame(main, wxID_ANY, wxString::FromUTF8("Memory View 内存表"));
        // After the reset there is a table at index 0, which the tests use without adding it.
        tables.Reset();
        guitest::Yield(30);
    }
    ~MemoryView() override
    {
        // Walks a copy of the child list, because deleting a child takes it out of the original.
        // The children are looked up rather than taken from frame, which a test may already have
        // closed or deleted.
        for (wxWindow* w : wxWindowList(main->GetClientWindow()->GetChildren()))
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
        main->Destroy();
        guitest::Yield(30);
        // The sources go after the windows, since a page could still read through them until then,
        // and before the buffers they point to.
        InstallMemoryViewModelSource(nullptr);
        InstallMemoryViewImageSource(nullptr);
    }
    void Command(CMemoryPanel* panel, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        panel->GetEventHandler()->ProcessEvent(e);
    }
    bool Enabled(CMemoryPanel* panel, int id)
    {
        // Asks the way wxWidgets does when it updates a tool or menu item: the handler writes the
        // state into the event.
        wxUpdateUIEvent e(id);
        panel->GetEventHandler()->ProcessEvent(e);
        return e.GetEnabled();
    }
    void PutVb(int address, uint8_t liveValue, uint8_t storedValue)
    {
        // Writes both buffers at the same address. With different values, the cell's text tells
        // which buffer was read.
        const int at = PlcModule_OperandAddr(kM20Model, OperandType::VB, static_cast<uint32_t>(address));
        live[static_cast<size_t>(at)] = liveValue;
        stored[static_cast<size_t>(at)] = storedValue;
    }

    // Members are built before the constructor body runs, so the models are there when it asks for
    // the RAM size.
    moduletest::ModuleTable models;
    std::vector<uint8_t> live, stored;
    wxAuiMDIParentFrame* main = nullptr;
    CMemoryChildFrame* frame = nullptr;
    CMemoryTables tables;
};

TEST_F(MemoryView, StartShowsTheLiveBufferAndStopTheStoredOne)
{
    CMemoryTable& table = *tables.GetTable(0);
    PutVb(0, 7, 3);
    CMemoryPanel* panel = frame->AddTablePage(table, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(frame->Notebook()->GetPageText(0), table.GetTitle());
    // Adding a table that already has a page gives back that page, and the notebook does not grow.
    EXPECT_EQ(frame->AddTablePage(table, true), panel);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
    wxGridTableBase* grid = panel->Grid()->GetTable();
    EXPECT_EQ(grid->GetNumberRows(), 10);
    EXPECT_EQ(grid->GetValue(0, 0), "VB0  = 3");
    // 6166 starts monitoring, 6167 stops it and 6168 sets the range. A stopped page allows start
    // and set range, a running one only stop.
    EXPECT_TRUE(Enabled(panel, 6166));
    EXPECT_FALSE(Enabled(panel, 6167));
    EXPECT_TRUE(Enabled(panel, 6168));

    int refreshes = 0;
    panel->onRefresh = [&refreshes] { ++refreshes; };
    Command(panel, 6166);
    EXPECT_TRUE(panel->IsMonitoring());
    EXPECT_EQ(grid->GetValue(0, 0), "VB0  = 7");
    EXPECT_FALSE(Enabled(panel, 6166));
    EXPECT_FALSE(Enabled(panel, 6168));
    EXPECT_TRUE(Enabled(panel, 6167));
    // A value changed in the live buffer shows at the next refresh.
    PutVb(0, 9, 3);
    // Waits for two refreshes, so that at least one follows the change even if the start itself
    // counted as one. It gives up after 100 rounds of 20 ms, about two seconds.
    for (int i = 0; i < 100 && refreshes < 2; ++i)
        guitest::Yield(20);
    EXPECT_GE(refreshes, 2);
    EXPECT_EQ(grid->GetValue(0, 0), "VB0  = 9");
    // Set range does nothing while the page monitors.
    bool asked = false;
    // The assignment is also the return value, so a call would both leave its mark and accept the
    // range.
    panel->askRange = [&asked](CMemoryTable&, MemoryRange&) { return asked = true; };
    Command(panel, 6168);
    EXPECT_FALSE(asked);
    Command(panel, 6167);
    EXPECT_FALSE(panel->IsMonitoring());
    EXPECT_EQ(grid->GetValue(0, 0), "VB0  = 3");
    const int after = refreshes;
    // Long enough for a timer that was still running to raise the count.
    guitest::Yield(300);
    EXPECT_EQ(refreshes, after);
}

TEST_F(MemoryView, SetRangeKeepsTheSixthValueAndRetitlesThePage)
{
    CMemoryTable& table = *tables.GetTable(0);
    MemoryRange first = table.GetRange();
    first.hideAddress = 5;
    table.SetRange(first);
    CMemoryPanel* panel = frame->AddTablePage(table, true);
    MemoryRange preset;
    // Takes the dialog's place: it notes the table's range at the moment of asking and fills in a
    // new one. Returning true means OK.
    panel->askRange = [&preset](CMemoryTable& t, MemoryRange& range) {
        preset = t.GetRange();
        range.area = OperandType::MB;
        range.start = 2;
        range.count = 4;
        range.dataLength = 1;
        range.displayType = 2;
        range.hideAddress = 1; // the dialog's "Hide Address in Cell"
        return true;
    };
    PutVb(0, 0, 0);
    Command(panel, 6168);
    EXPECT_EQ(preset.area, OperandType::VB);
    EXPECT_EQ(table.GetRange().area, OperandType::MB);
    EXPECT_EQ(table.GetRange().start, 2);
    // The 1 set by the callback is dropped and the table's own 5 stays.
    EXPECT_EQ(table.GetRange().hideAddress, 5);
    EXPECT_EQ(frame->Notebook()->GetPageText(0), table.GetTitle());
    wxGridTableBase* grid = panel->Grid()->GetTable();
    // Four one-byte values fit in a single row. The cell has no "MB2 =" in front because the kept
    // 5 is not zero and so hides the address.
    EXPECT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(grid->GetValue(0, 0), "00");
    // A cancelled dialog changes nothing.
    panel->askRange = [](CMemoryTable&, MemoryRange&) { return false; };
    Command(panel, 6168);
    EXPECT_EQ(table.GetRange().start, 2);
}

TEST_F(MemoryView, ClosingTheLastPageClosesTheView)
{
    CMemoryTable* second = tables.AddTable(MemoryRange{});
    CMemoryPanel* a = frame->AddTablePage(*tables.GetTable(0), false);
    CMemoryPanel* b = frame->AddTablePage(*second, true);
    EXPECT_EQ(frame->GetCurrentPage(), b);
    // Becomes null when the window is destroyed, which a plain pointer could not show.
    wxWeakRef<wxWindow> alive(frame);
    wxCommandEvent close(wxEVT_MENU, 6131);
    // The close command carries the page to close as its client data.
    close.SetClientData(b);
    frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
    // A page that is not there any more is ignored.
    frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
    close.SetClientData(a);
    frame->GetEventHandler()->ProcessEvent(close);
    // The frame may be destroyed only once pending events are handled, so the check waits for
    // them.
    guitest::Yield(50);
    EXPECT_FALSE(alive);
}

TEST_F(MemoryView, RemovedTableLeavesItsPageAtOnceAndThePostedCloseRemovesIt)
{
    CMemoryTable* second = tables.AddTable(MemoryRange{});
    CMemoryPanel* a = frame->AddTablePage(*tables.GetTable(0), false);
    CMemoryPanel* b = frame->AddTablePage(*second, true);
    // Table and page point at each other, so whichever goes first has to clear the other's
    // pointer. Both orders are tried below.
    EXPECT_EQ(second->GetView(), b);
    EXPECT_EQ(tables.GetTable(0)->GetView(), a);
    // Removing the table while its page monitors is the harder case, since the page has been
    // refreshing from that table.
    Command(b, 6166);
    ASSERT_TRUE(tables.RemoveTable(second));
    // The page holds nothing of the table before the close arrives.
    EXPECT_EQ(b->Table(), nullptr);
    EXPECT_EQ(b->Grid()->GetNumberRows(), 0);
    // The page is empty but still in the notebook. Its close was posted and is handled during the
    // wait that follows, which brings the count from 2 to 1.
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 2u);
    guitest::Yield(50);
    EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
    EXPECT_EQ(frame->GetCurrentPage(), a);

    // A page that goes first lets go of its table.
    delete frame;
    // Cleared because the frame is gone. The destructor finds no child left and does not use this
    // pointer.
    frame = nullptr;
    // With the view pointer cleared, removing the table next has no deleted page to reach.
    EXPECT_EQ(tables.GetTable(0)->GetView(), nullptr);
    tables.RemoveTable(tables.GetTable(0));
    guitest::Yield(30);
    EXPECT_EQ(tables.GetCount(), 0);
}

} // namespace
