// Symbols, the symbol index and the symbol tables of a project.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::LayoutEnv;

// Records what the tables ask of the document and the symbol view.
struct RecordingTablesHost : ISymbolTablesHost {
    // One log for everything the tables ask of the host, in the order asked. The tests clear it
    // between steps and compare the whole list, so an extra, missing or reordered call fails them.
    std::vector<std::string> calls;
    bool locked = false;
    std::vector<std::pair<wxString, wxString>> blocks;
    CSymbolTables* tables = nullptr;
    std::vector<CSymbol*> recountUses; // symbols a recount finds in use

    void SetModified(bool m) override { calls.push_back(m ? "modified" : "unmodified"); }
    // Only the pending count of each listed symbol grows here; turning it into the use count is
    // left to the table code. A symbol listed twice gains two uses.
    void RecountAllSymbolUse() override
    {
        calls.push_back("recount");
        for (CSymbol* s : recountUses)
            s->AddRecount(1);
    }
    void NotifyAllBlocks(int code) override { calls.push_back("blocks " + std::to_string(code)); }
    bool IsLocked() const override { return locked; }
    std::vector<std::pair<wxString, wxString>> ProgramBlockNames() const override { return blocks; }
    void ShowSymbolTablePage(CSymbolTable& t, bool activate) override
    {
        calls.push_back("show " + std::to_string(t.GetNumber()) + (activate ? " active" : ""));
    }
    void CloseSymbolTablePage(CSymbolTable& t) override { calls.push_back("close " + std::to_string(t.GetNumber())); }
    void EnsureSymbolView() override { calls.push_back("ensure view"); }
    void CloseSymbolView() override { calls.push_back("close view"); }
};

// Attaching works in both directions: the view keeps the table and registers itself with it, so
// the table can send hints and let the view go. A null table only clears the pointer, and attaches
// does not count it.
struct View : ISymbolTableView {
    CSymbolTable* table = nullptr;
    std::vector<int> hints;
    int attaches = 0;
    void SetTable(CSymbolTable* t) override
    {
        table = t;
        if (t) {
            ++attaches;
            t->SetView(this);
        }
    }
    void OnViewHint(int hint) override { hints.push_back(hint); }
};

std::vector<int> TableNumbers(const CSymbolTables& tables)
{
    std::vector<int> n;
    for (int i = 0; i < tables.GetCount(); ++i)
        n.push_back(tables.GetTable(i)->GetNumber());
    return n;
}

} // namespace

TEST(SymbolHash, IndexesDuplicatesAndWidths)
{
    LayoutEnv layout; // 8 pixels per character
    CSymbolHash hash;
    // These symbols cover the cases Rebuild has to tell apart: an address used twice (VW0), an
    // address used once (VW2), a name used twice (Start) and a symbol with no name.
    CSymbol* a = hash.Append("Start", "VW0", "");
    CSymbol* b = hash.Append("Stop", "VW0", "");
    CSymbol* c = hash.Append("Speed", "VW2", "");
    CSymbol* again = hash.Append("Start", "VW4", "second of that name");
    CSymbol* nameless = hash.Append("", "VW6", "");
    EXPECT_EQ(hash.FindByName("Start"), nullptr) << "unknown until rebuilt";
    hash.Rebuild();
    // Both holders of VW0 are flagged, not only the later one.
    EXPECT_TRUE(a->IsAddressDuplicated());
    EXPECT_TRUE(b->IsAddressDuplicated());
    EXPECT_FALSE(c->IsAddressDuplicated());
    EXPECT_FALSE(nameless->IsAddressDuplicated());
    EXPECT_EQ(hash.FindByName("Start"), a) << "the first of a name keeps the entry";
    EXPECT_EQ(hash.FindByAddress("VW0"), a);
    EXPECT_EQ(hash.FindByAddress("VW6"), nameless);
    // "Start" has 5 characters, 5 * 8 = 40 pixels; "VW0" has 3, 3 * 8 = 24.
    EXPECT_EQ(a->GetNameWidth(), 40);
    EXPECT_EQ(a->GetAddressWidth(), 24);
    EXPECT_EQ(again->GetNameWidth(), 0) << "only the first of a name is measured";
    // A symbol with no name is found by its address, as checked above, but its address is not
    // measured and the width stays 0.
    EXPECT_EQ(nameless->GetAddressWidth(), 0);
    // An empty name finds nothing, even though the list holds a symbol whose name is empty.
    EXPECT_EQ(hash.FindByName(""), nullptr);
    EXPECT_EQ(hash.FindByName("start"), nullptr) << "names are exact";
    EXPECT_EQ(hash.FindInOrder("Speed"), c);

    // Changing an address clears the flag at the next rebuild.
    b->SetAddress("VW8");
    // With b moved to VW8, a is the only holder of VW0. Its flag has to go as well although a
    // itself did not change, so a rebuild works the flags out afresh for the whole list.
    hash.Rebuild();
    EXPECT_FALSE(a->IsAddressDuplicated());
    EXPECT_FALSE(b->IsAddressDuplicated());
}

TEST(SymbolHash, RemovingSymbolsNeverLeavesThemInTheIndex)
{
    LayoutEnv layout;
    CSymbolHash hash;
    hash.Append("Start", "I0.0", "");
    CSymbol* stop = hash.Append("Stop", "I0.1", "");
    hash.Rebuild();
    // No Rebuild follows either removal, so Remove itself has to take the symbol out of the name
    // and address lookups and leave the other entries usable.
    ASSERT_TRUE(hash.Remove(0));
    EXPECT_EQ(hash.FindByName("Start"), nullptr);
    EXPECT_EQ(hash.FindByAddress("I0.0"), nullptr);
    EXPECT_EQ(hash.FindByName("Stop"), stop);
    // One symbol is left, so index 5 is out of range and is refused with false.
    EXPECT_FALSE(hash.Remove(5));
    EXPECT_TRUE(hash.Remove(stop));
    EXPECT_EQ(hash.FindByName("Stop"), nullptr);

    // Clearing empties the index: the lookups run while every operand is drawn.
    for (int i = 0; i < 50; ++i)
        hash.Append(wxString::Format("S%d", i), wxString::Format("VW%d", 2 * i), "");
    hash.Rebuild();
    // Again there is no Rebuild afterwards: Clear alone must make all 50 names and addresses
    // unknown.
    hash.Clear();
    EXPECT_TRUE(hash.IsEmpty());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(hash.FindByName(wxString::Format("S%d", i)), nullptr);
        EXPECT_EQ(hash.FindByAddress(wxString::Format("VW%d", 2 * i)), nullptr);
    }
}

// A new symbol counts as used once. CommitRecount replaces that value instead of adding to it: a
// recount of 3 gives 3, not 4, and a recount of 0 gives 0. The exception is a row with name,
// address and comment all empty, which ends at 1; a comment alone is enough to make the row count
// as not used.
TEST(Symbol, RecountCommit)
{
    struct Case {
        const char* name;
        const char* address;
        const char* comment;
        int recount;
        int used;
    };
    const Case cases[] = {
        {"Start", "I0.0", "", 3, 3},
        {"Start", "I0.0", "", 0, 0},
        {"", "", "", 0, 1}, // an empty row is not reported as not used
        {"", "", "only a comment", 0, 0},
    };
    for (const Case& c : cases) {
        CSymbol s(c.name, c.address, c.comment);
        EXPECT_EQ(s.GetUseCount(), 1);
        s.AddRecount(c.recount);
        s.CommitRecount();
        EXPECT_EQ(s.GetUseCount(), c.used) << c.name << "/" << c.comment;
        // The pending count is back at 0, so the next recount does not start from old uses.
        EXPECT_EQ(s.GetRecount(), 0);
        EXPECT_EQ(s.IsNotUsed(), c.used <= 0);
        EXPECT_FALSE(s.IsAddressDuplicated());
    }
}

TEST(SymbolTables, Titles)
{
    CSymbolTables tables;
    tables.Reset();
    struct Case {
        int number;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {0, "", "POU符号(SYS1)"},
        {3, "", "用户定义3(USR3)"},
        {3, "name", "name(USR3)"},
        {1, "Motors", "Motors(USR1)"},
    };
    for (const Case& c : cases) {
        // Number 0 is built as the block table and the others as user tables. A user table without
        // a name gets a default made from its number, and the suffix carries the number in either
        // case.
        CSymbolTable table(&tables, c.number, c.number ? SymbolTableKind::User : SymbolTableKind::Blocks);
        table.SetName(wxString::FromUTF8(c.name));
        EXPECT_EQ(table.GetTitle(), wxString::FromUTF8(c.title)) << c.title;
    }
}

TEST(SymbolTables, NumbersLookupAndTheBlockTable)
{
    LayoutEnv layout;
    RecordingTablesHost host;
    host.blocks = {{"Main", "OB0"}, {"SBR-1", "SBR1"}, {"INT-0", "INT0"}};
    CSymbolTables tables(&host);
    tables.Reset();
    // Reset leaves two tables: the block table as number 0 and a first user table as number 1.
    EXPECT_EQ(TableNumbers(tables), (std::vector<int>{0, 1}));
    EXPECT_EQ(tables.GetTable(0)->GetKind(), SymbolTableKind::Blocks);
    CSymbolTable* t2 = tables.AddTable();
    tables.AddTable();
    EXPECT_EQ(TableNumbers(tables), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(tables.RemoveTable(t2));
    EXPECT_EQ(host.calls.back(), "close 2");
    // With 0, 1 and 3 taken, the new table gets the free number 2 rather than 4, and it is listed
    // in number order, not at the end.
    EXPECT_EQ(tables.AddTable()->GetNumber(), 2);
    EXPECT_EQ(TableNumbers(tables), (std::vector<int>{0, 1, 2, 3}));

    // This table is made with new and not deleted here, since the tables take it over once they
    // accept it. The twin below can live on the stack because a refused table stays with its
    // caller.
    CSymbolTable* loaded = new CSymbolTable(&tables, 7, SymbolTableKind::User);
    EXPECT_TRUE(tables.InsertTable(loaded));
    CSymbolTable twin(&tables, 7, SymbolTableKind::User);
    EXPECT_FALSE(tables.InsertTable(&twin)) << "a taken number is refused";

    // The rows come from the host's block names: the first of each pair becomes the symbol's name,
    // the second its address.
    tables.RebuildBlockTable();
    const CSymbolHash& blocks = tables.GetTable(0)->Symbols();
    ASSERT_EQ(blocks.GetCount(), 3);
    EXPECT_EQ(blocks.Get(1)->GetName(), "SBR-1");
    EXPECT_EQ(blocks.Get(1)->GetAddress(), "SBR1");
    // Table 0 is never searched by name; the user tables are, in order.
    tables.GetTable(0)->Symbols().Rebuild();
    // Table 0 has just been rebuilt, so its own index knows "Main"; the null result comes from the
    // search passing that table over.
    EXPECT_EQ(tables.FindByName("Main"), nullptr);
    // Tables 2 and 7 both get a "Pump", so the result shows which table is asked first: number 2,
    // until it is cleared.
    CSymbol* first = tables.FindTable(2)->Symbols().Append("Pump", "Q0.0", "");
    CSymbol* second = tables.FindTable(7)->Symbols().Append("Pump", "Q0.1", "");
    tables.FindTable(2)->Symbols().Rebuild();
    tables.FindTable(7)->Symbols().Rebuild();
    EXPECT_EQ(tables.FindByName("Pump"), first);
    tables.FindTable(2)->Clear();
    EXPECT_EQ(tables.FindByName("Pump"), second) << "a cleared table is not found in any more";
    EXPECT_EQ(tables.FindByName(""), nullptr);
}

TEST(SymbolTables, ViewsAndChanges)
{
    LayoutEnv layout;
    RecordingTablesHost host;
    CSymbolTables tables(&host);
    tables.Reset();
    View blockView;
    View userView;
    blockView.SetTable(tables.GetTable(0));
    userView.SetTable(tables.GetTable(1));

    CSymbol* start = tables.GetTable(1)->Symbols().Append("Start", "I0.0", "");
    // The same symbol is listed twice, so the recount adds 2, and the use count read after the
    // change is 2.
    host.recountUses = {start, start};
    tables.GetTable(1)->OnChanged(true);
    // The order matters too: the document is marked modified, the uses are recounted, and only
    // then are the blocks notified.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"modified", "recount", "blocks 9"}));
    EXPECT_EQ(start->GetUseCount(), 2);
    EXPECT_EQ(userView.hints, std::vector<int>{2});
    EXPECT_EQ(tables.FindByName("Start"), start) << "rebuilt on the change";

    host.calls.clear();
    tables.OpenView(tables.GetTable(1));
    // A page is shown for each table without activating it, and the requested one is then shown
    // once more as the active page.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show 0", "show 1", "show 1 active"}));
    EXPECT_EQ(blockView.attaches, 2) << "the block table is attached again";
    host.calls.clear();
    host.locked = true;
    tables.OpenView(tables.GetTable(1));
    // While the host is locked, OpenView only makes sure the view exists and shows no page.
    EXPECT_EQ(host.calls, std::vector<std::string>{"ensure view"});

    // Removing a table lets its view go first; destroying all closes the view.
    host.calls.clear();
    tables.RemoveTable(tables.GetTable(1));
    EXPECT_EQ(userView.table, nullptr);
    tables.DestroyAll();
    EXPECT_EQ(blockView.table, nullptr);
    EXPECT_EQ(tables.GetCount(), 0);
    // The symbol view is closed before the last table goes. The host is still locked at this
    // point, which does not hold back either removal.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close 1", "close view", "close 0"}));
}
