// The memory and status table lists and their pages: opening, showing,
// detaching and removing, seen through a recording host and recording pages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ladder/model/symbols/MemoryTables.h"

namespace {

// What the lists asked of the main frame, in order.
class RecordingViewsHost : public ITableViewsHost
{
public:
    bool IsLocked() const override { return locked; }
    void EnsureTableView(const wxString& key) override { calls.push_back("ensure " + key.ToStdString()); }
    void CloseTableView(const wxString& key) override { calls.push_back("close " + key.ToStdString()); }
    // The two overloads log different prefixes, so a test sees which kind of table was shown. The
    // suffix appears just for a page that is to be activated.
    void ShowTablePage(CMemoryTable& table, bool activate) override
    {
        calls.push_back("memory " + table.GetTitle().ToStdString() + (activate ? " active" : ""));
    }
    void ShowTablePage(CStatusTable& table, bool activate) override
    {
        calls.push_back("status " + table.GetTitle().ToStdString() + (activate ? " active" : ""));
    }
    bool AskMemoryRange(MemoryRange& range) override
    {
        calls.push_back("ask");
        // Without an answer the dialog counts as cancelled: it returns false and leaves the range
        // as it was. The call is logged in both cases.
        if (!answer)
            return false;
        range = *answer;
        return true;
    }
    void RetitleTable(CMemoryTable& table) override { calls.push_back("retitle " + table.GetTitle().ToStdString()); }
    bool locked = false;
    std::optional<MemoryRange> answer;
    std::vector<std::string> calls;
};

// A page that records what its table tells it.
class RecordingTablePage : public ITablePage
{
public:
    // Counts the two steps apart: letting go of the table, and asking for the page to be closed.
    // Removing one table does both, while taking down a whole view detaches the pages without
    // closing each.
    void DetachTable() override { ++detached; }
    void PostClose() override { ++closes; }
    int detached = 0;
    int closes = 0;
};

// Keeps the list order and does not sort, so that the tests see where a new table was put.
std::vector<int> Numbers(const CStatusTables& tables)
{
    std::vector<int> numbers;
    for (int i = 0; i < tables.GetCount(); ++i)
        numbers.push_back(tables.GetTable(i)->GetNumber());
    return numbers;
}

} // namespace

TEST(TableLists, ResetGivesOneDefaultTableOfEachKind)
{
    CMemoryTables memory;
    CStatusTables status;
    memory.Reset();
    status.Reset();
    ASSERT_EQ(memory.GetCount(), 1);
    const MemoryRange& r = memory.GetTable(0)->GetRange();
    EXPECT_EQ(r.area, 14);
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.count, 100);
    EXPECT_EQ(r.dataLength, 1);
    EXPECT_EQ(r.displayType, 0);
    EXPECT_EQ(r.hideAddress, 0);
    // The number after the colon is start plus count, not the count: 0 + 100 here, and 4 + 8 = 12
    // for the MB4:12 of a later test.
    EXPECT_EQ(memory.GetTable(0)->GetTitle(), "VB0:100");
    ASSERT_EQ(status.GetCount(), 1);
    EXPECT_EQ(status.GetTable(0)->GetTitle(), "CHT0");

    // A reset over tables with pages closes those pages first.
    RecordingTablePage page;
    memory.GetTable(0)->SetView(&page);
    memory.Reset();
    EXPECT_EQ(page.detached, 1);
    EXPECT_EQ(page.closes, 1);
    EXPECT_EQ(memory.GetCount(), 1);
}

// With 0 and 2 left after the removal, the next table gets number 1 and goes in at index 1, not at
// the end. So number and index agree again once the gap is filled.
TEST(TableLists, StatusTablesTakeTheLowestFreeNumberInNumberOrder)
{
    CStatusTables status;
    status.Reset();
    status.AddTable();
    status.AddTable();
    ASSERT_EQ(Numbers(status), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(status.RemoveTable(status.GetTable(1)));
    EXPECT_EQ(Numbers(status), (std::vector<int>{0, 2}));
    CStatusTable* added = status.AddTable();
    EXPECT_EQ(added->GetNumber(), 1);
    EXPECT_EQ(status.IndexOf(added), 1);
    EXPECT_EQ(Numbers(status), (std::vector<int>{0, 1, 2}));
    added->SetName("pumps");
    // A name goes in front and the number stays in brackets; without a name the title is the
    // number part alone, such as CHT0.
    EXPECT_EQ(added->GetTitle(), "pumps(CHT1)");
    // A table of no list is not removed.
    CStatusTable stranger(7);
    EXPECT_FALSE(status.RemoveTable(&stranger));
    EXPECT_EQ(status.GetCount(), 3);
}

TEST(TableLists, RemovingATableDetachesItsPageAtOnceAndAsksItsClose)
{
    // The pages outlive the list here (real pages let go of their tables when they go).
    RecordingTablePage shown, other;
    CMemoryTables memory;
    memory.Reset();
    // The fields are area, start, count, data length, display type and hide address, in that
    // order.
    CMemoryTable* second = memory.AddTable(MemoryRange{11, 4, 8, 0, 2, 1});
    EXPECT_EQ(second->GetTitle(), "MB4:12");
    second->SetView(&shown);
    memory.GetTable(0)->SetView(&other);
    EXPECT_TRUE(memory.RemoveTable(second));
    EXPECT_EQ(shown.detached, 1);
    EXPECT_EQ(shown.closes, 1);
    // The page of the table that stays must hear nothing.
    EXPECT_EQ(other.detached + other.closes, 0);
    EXPECT_EQ(memory.GetCount(), 1);

    // A table without a page leaves nothing to close.
    CStatusTables status;
    status.Reset();
    EXPECT_TRUE(status.RemoveTable(status.GetTable(0)));
    // The last table may go too; the list does not put a default one back, as Reset does.
    EXPECT_EQ(status.GetCount(), 0);
}

// OpenView first shows each page without activating it, in list order, and then the asked one once
// more with activation. That is why CHT2 is logged twice.
TEST(TableLists, OpenViewShowsEveryPageInListOrderThenTheAskedOneActive)
{
    RecordingViewsHost host;
    CStatusTables status(&host);
    status.Reset();
    status.AddTable();
    CStatusTable* third = status.AddTable();
    status.OpenView(third);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"status CHT0", "status CHT1", "status CHT2",
                                                    "status CHT2 active"}));

    host.calls.clear();
    CMemoryTables memory(&host);
    memory.Reset();
    // Unlike OpenView, this shows the page of this one table and no others.
    memory.GetTable(0)->ShowInView(true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"memory VB0:100 active"}));

    // While the project is locked only the view (its locked frame) is made.
    host.calls.clear();
    // The lock replaces the showing of pages: each list asks for its view by its key, and no page
    // call follows.
    host.locked = true;
    status.OpenView(third);
    memory.OpenView(memory.GetTable(0));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ensure status", "ensure memory"}));
}

TEST(TableLists, DetachViewsAndTheListsEndLetThePagesGoWithoutClosing)
{
    RecordingViewsHost host;
    // Declared outside the block, so both pages outlive the list, whose destructor still calls
    // them.
    RecordingTablePage a, b;
    {
        CMemoryTables memory(&host);
        memory.Reset();
        memory.GetTable(0)->SetView(&a);
        // Detaches the page, clears the table's pointer to it and closes the view as a whole. As
        // the pointer is gone, the end of the list does not reach page a again, and its count
        // stays at 1.
        memory.DetachViews();
        EXPECT_EQ(memory.GetTable(0)->GetView(), nullptr);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"close memory"}));
        // A page set after DetachViews is let go by the destructor of the list at the end of the
        // block.
        memory.GetTable(0)->SetView(&b);
    }
    EXPECT_EQ(a.detached, 1);
    EXPECT_EQ(b.detached, 1);
    EXPECT_EQ(a.closes + b.closes, 0);

    // DestroyAll: detached, view closed, list empty.
    host.calls.clear();
    RecordingTablePage c;
    CStatusTables status(&host);
    status.Reset();
    status.GetTable(0)->SetView(&c);
    status.DestroyAll();
    EXPECT_EQ(status.GetCount(), 0);
    EXPECT_EQ(c.detached, 1);
    EXPECT_EQ(c.closes, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close status"}));
}

// AddTable without a range asks the host for one. It returns null and leaves the list as it was
// when there is no host or the dialog is cancelled.
TEST(TableLists, NewMemoryTableTakesTheSettingsDialogsAnswer)
{
    // No document to ask: nothing is added.
    CMemoryTables alone;
    EXPECT_EQ(alone.AddTable(), nullptr);
    EXPECT_EQ(alone.GetCount(), 0);

    RecordingViewsHost host;
    CMemoryTables memory(&host);
    memory.Reset();
    EXPECT_EQ(memory.AddTable(), nullptr);
    EXPECT_EQ(memory.GetCount(), 1);
    host.answer = MemoryRange{11, 4, 8, 2, 3, 1};
    CMemoryTable* table = memory.AddTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(memory.GetCount(), 2);
    EXPECT_EQ(memory.GetTable(1), table);
    const MemoryRange& r = table->GetRange();
    EXPECT_EQ((std::vector<int>{r.area, r.start, r.count, r.dataLength, r.displayType, r.hideAddress}),
              (std::vector<int>{11, 4, 8, 2, 3, 1}));
    // Two calls, two questions: the cancelled one and the answered one. Adding a table does not
    // show its page.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ask", "ask"}));

    // A new range retitles the page and the tree item through the document.
    host.calls.clear();
    // A copy, since r refers to the range inside the table and is const.
    MemoryRange wider = r;
    wider.count = 20;
    table->SetRange(wider);
    // SetRange logs nothing by itself as far as the list of calls shows; the one entry has the
    // title as it is after the new range.
    EXPECT_TRUE(table->UpdateTitle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"retitle " + table->GetTitle().ToStdString()}));
    CMemoryTable stray(MemoryRange{});
    // A table that belongs to no list has no host to tell, so the call returns false.
    EXPECT_FALSE(stray.UpdateTitle());
}
