// The network list of a block: inserting, pasting, deleting and replacing
// rungs, numbering and lookup, cursor moves, layout, the search walk and the
// MCS nesting dump; and that nothing keeps pointing into rungs after edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::LadderEnv;
using laddertest::LayoutEnv;

// Keeps the codes in the order they arrive, so tests can check how often an edit reports as well
// as what it reports.
struct Sink : INetworkListOwner {
    std::vector<int> codes;
    void OnNetworkListChanged(int code) override { codes.push_back(code); }
};

// A list of `count` rungs numbered 1..count; each rung's first contact names
// its number so the rungs can be told apart.
void Fill(CNetworkList& list, int count)
{
    // Appends to whatever the list already holds and then numbers the whole list, so a list of
    // three filled with three more runs from 1 to 6.
    list.AppendRungs(count);
    list.Renumber();
}

// Gives the numbers in list order by following NextRung until it returns null. They can repeat or
// leave gaps, as most edits do not renumber.
std::vector<int> Numbers(const CNetworkList& list)
{
    std::vector<int> n;
    for (CRung* r = list.GetFirstRung(); r; r = list.NextRung(r))
        n.push_back(r->GetNumber());
    return n;
}

// Each string is a row with one letter per cell. The caller owns the result until a list accepts
// it; rungs meant for a call that refuses them are therefore held in a unique_ptr or on the stack.
CRung* NewRung(std::vector<std::string> rows)
{
    auto* rung = new CRung;
    laddertest::FillRung(*rung, rows);
    return rung;
}

} // namespace

TEST(NetworkList, InsertingRungsMovesTheCursorToTheFarthestNewRung)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // 1 inserts below the cursor's rung, 0 above it.
    for (int where : {1, 0}) {
        CNetworkList list;
        Fill(list, 3);
        CRung* middle = list.GetRung(1);
        CElement* cursor = middle->GetElementAt(0, 1);
        // The cursor is passed by address because a successful insert moves it to the first cell
        // of a new rung.
        ASSERT_TRUE(list.InsertRungs(&cursor, where, 2));
        ASSERT_EQ(list.GetRungCount(), 5);
        EXPECT_EQ(list.IndexOfRung(middle), where == 1 ? 1 : 3);
        // Below: positions 2 and 3, the cursor at 3; above: positions 1 and 2, the cursor at 1.
        EXPECT_EQ(list.IndexOfRung(cursor->GetRung()), where == 1 ? 3 : 1) << where;
        EXPECT_EQ(cursor, cursor->GetRung()->GetElementAt(0, 0));
        // New rungs carry number 1 and old ones keep theirs. Below rung 2 that gives 1, 2, then
        // the new 1, 1, then 3.
        EXPECT_EQ(Numbers(list), where == 1 ? (std::vector<int>{1, 2, 1, 1, 3}) : (std::vector<int>{1, 1, 1, 2, 3}))
            << "numbers stay until renumbering";
        for (int i = 0; i < list.GetRungCount(); ++i)
            EXPECT_EQ(list.GetRung(i)->GetOwner(), &list);
    }
    CNetworkList list;
    Fill(list, 1);
    // This element lies in no rung of the list, so there is no place to insert at and the list
    // must stay as it is.
    CElement stray;
    CElement* cursor = &stray;
    EXPECT_FALSE(list.InsertRungs(&cursor, 1, 1));
    EXPECT_EQ(list.GetRungCount(), 1);
}

TEST(NetworkList, PastedRungsAreNumberedInPlace)
{
    LadderEnv ladder;
    LayoutEnv layout;
    Sink sink;
    CNetworkList list;
    list.SetOwnerSink(&sink);
    Fill(list, 5);
    CRung* a = NewRung({"K O"});
    CRung* b = NewRung({"K K O"});
    // The paste goes in front of the cursor's rung: a and b take positions 3 and 4 and the old
    // third rung moves to fifth.
    ASSERT_TRUE(list.InsertRungList(list.GetRung(2)->GetElementAt(0, 0), {a, b}));
    // Pasted rungs are numbered by position while the old ones keep their numbers, so 3 and 4
    // occur twice until Renumber.
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3, 4, 3, 4, 5}));
    EXPECT_EQ(list.GetRung(2), a);
    EXPECT_EQ(a->GetOwner(), &list);
    // One report in all, though two rungs were pasted and the sink was attached before Fill.
    EXPECT_EQ(sink.codes, std::vector<int>{1});
    // Lookup by number finds the pasted rung at its position and an old one by
    // the linear search.
    EXPECT_EQ(list.FindRungByNumber(3), a);
    // The fifth rung carries the old number 3, so looking at the position alone misses; the rung
    // numbered 5 is the seventh.
    EXPECT_EQ(list.FindRungByNumber(5), list.GetRung(6));
    // The first argument is a rung number, not an index: number 4 is b, at index 3.
    EXPECT_EQ(list.GetElementAt(4, 0, 1), b->GetElementAt(0, 1));
    EXPECT_EQ(list.FindRungByNumber(9), nullptr);
    list.Renumber();
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // Refused pastes take nothing.
    auto tooBig = std::make_unique<CRung>();
    for (int i = 0; i < 2; ++i)
        tooBig->AppendColumn(32);
    for (int i = 0; i < CRung::MaxRows; ++i) {
        auto* row = new CRungRow(tooBig.get());
        ASSERT_TRUE(tooBig->AppendRow(row));
        row->FillFree();
    }
    ASSERT_TRUE(tooBig->InsertColumns(tooBig->GetElementAt(0, 0), 1, CRung::MaxColumns - 2));
    auto fits = std::unique_ptr<CRung>(NewRung({"K O"}));
    // Pasting nothing counts as success.
    EXPECT_TRUE(list.InsertRungList(list.GetRung(0)->GetElementAt(0, 0), {}));
    EXPECT_FALSE(list.InsertRungList(nullptr, {fits.get()}));
    // The null comes after a good rung, so the whole input has to be checked before any of it is
    // taken. Otherwise fits would belong to both the list and its unique_ptr.
    EXPECT_FALSE(list.InsertRungList(list.GetRung(0)->GetElementAt(0, 0), {fits.get(), nullptr}));
    // A rung named twice, or one already in the list as in the next call, would end up in the list
    // twice and be deleted twice.
    EXPECT_FALSE(list.InsertRungList(list.GetRung(0)->GetElementAt(0, 0), {fits.get(), fits.get()}));
    EXPECT_FALSE(list.InsertRungList(list.GetRung(0)->GetElementAt(0, 0), {a}));
    EXPECT_EQ(list.GetRungCount(), 7);
}

TEST(NetworkList, DeletingAndReplacingRungs)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    Fill(list, 6);
    CRung* third = list.GetRung(2);
    // Takes a position counted from 1 and a count, and returns how many rungs went. The remaining
    // numbers are not closed up.
    EXPECT_EQ(list.DeleteRungs(2, 2), 2);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 4, 5, 6}));
    // Here position and number differ: the fourth rung is number 6, the last one, so only one rung
    // goes and number 4 is still there for DeleteRungByNumber.
    EXPECT_EQ(list.DeleteRungs(4, 5), 1) << "stops at the end";
    EXPECT_EQ(list.DeleteRungs(0, 1), 0);
    EXPECT_TRUE(list.DeleteRungByNumber(4));
    EXPECT_FALSE(list.DeleteRungByNumber(4));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 5}));
    (void)third;

    CRung* replacement = NewRung({"K O"});
    // Looks the rung up by number, not by position: number 5 is the second rung. The replacement
    // takes over that number.
    ASSERT_TRUE(list.ReplaceRung(5, replacement));
    EXPECT_EQ(list.GetRung(1), replacement);
    EXPECT_EQ(replacement->GetNumber(), 5);
    auto orphan = std::unique_ptr<CRung>(NewRung({"K O"}));
    // No rung has number 7, so the new rung is not taken and stays with the caller.
    EXPECT_FALSE(list.ReplaceRung(7, orphan.get()));

    // Positions run from 1 to the count plus one. With two rungs in the list, 0 and 4 are refused
    // and 3 appends.
    EXPECT_FALSE(list.InsertRungAt(orphan.get(), 0));
    EXPECT_FALSE(list.InsertRungAt(orphan.get(), 4));
    ASSERT_TRUE(list.InsertRungAt(orphan.get(), 3));
    // The list owns the rung since the insert, so the unique_ptr has to let go of it here or it
    // would be deleted twice.
    EXPECT_EQ(list.GetRung(2), orphan.release());

    CRung stray;
    list.DeleteRung(&stray); // not in the list: nothing but the layout
    EXPECT_EQ(list.GetRungCount(), 3);

    // A selection of rungs at once: a rung named twice goes once, one of no
    // list stays, the others keep their order.
    Fill(list, 3);
    // Of six rungs, indexes 1 and 4 go, so the rung at index 3 moves up to index 2.
    CRung* keep = list.GetRung(3);
    CRung* a = list.GetRung(1);
    CRung* b = list.GetRung(4);
    EXPECT_EQ(list.DeleteRungs(std::vector<CRung*>{b, &stray, a, b}), 2);
    ASSERT_EQ(list.GetRungCount(), 4);
    EXPECT_EQ(list.GetRung(2), keep);
    EXPECT_EQ(list.DeleteRungs(std::vector<CRung*>{}), 0);
}

TEST(NetworkList, RemovingEmptyRungs)
{
    LadderEnv ladder;
    LayoutEnv layout;
    Sink sink;
    CNetworkList list;
    list.SetOwnerSink(&sink);
    ASSERT_TRUE(list.InsertRungAt(NewRung({"F F F", "F B F"}), 1));
    ASSERT_TRUE(list.InsertRungAt(NewRung({"K H O", "F F F"}), 2));
    ASSERT_TRUE(list.InsertRungAt(NewRung({"F F", "F F"}), 3));
    // Returns the rungs deleted, not the rows: the first and the third go entirely, while the
    // second only loses its lower row.
    EXPECT_EQ(list.RemoveEmptyRungs(), 2);
    ASSERT_EQ(list.GetRungCount(), 1);
    EXPECT_EQ(laddertest::Cells(*list.GetRung(0)), (std::vector<std::string>{"K H O"}));
    // The rows removed are 2 from the first rung, 1 from the second and 2 from the third, which
    // makes 5; the 2 deleted rungs bring it to 7.
    EXPECT_EQ(std::count(sink.codes.begin(), sink.codes.end(), 1), 5 + 2) << "one per removed row, one per deleted rung";

    // No rung is kept back when all are empty, so callers must cope with a list of none.
    CNetworkList blank;
    ASSERT_TRUE(blank.InsertRungAt(NewRung({"F F F"}), 1));
    ASSERT_TRUE(blank.InsertRungAt(NewRung({"F F"}), 2));
    blank.RemoveEmptyRungs();
    EXPECT_EQ(blank.GetRungCount(), 0);
}

TEST(NetworkList, CursorMovesAcrossRungs)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    ASSERT_TRUE(list.InsertRungAt(NewRung({"K K K K O", "K F F F F"}), 1));
    ASSERT_TRUE(list.InsertRungAt(NewRung({"K K O"}), 2));
    CRung* wide = list.GetRung(0);
    CRung* narrow = list.GetRung(1);
    // A move down keeps the column and goes through the rows of the rung first, then on to the
    // first row of the next rung.
    EXPECT_EQ(list.NextElement(wide->GetElementAt(0, 4)), wide->GetElementAt(1, 4));
    EXPECT_EQ(list.NextElement(wide->GetElementAt(1, 4)), narrow->GetElementAt(0, 2)) << "a shorter row gives its last";
    EXPECT_EQ(list.NextElement(wide->GetElementAt(1, 1)), narrow->GetElementAt(0, 1));
    EXPECT_EQ(list.NextElement(narrow->GetElementAt(0, 0)), nullptr);
    // Moving up enters the previous rung at its last row, not its first.
    EXPECT_EQ(list.PrevElement(narrow->GetElementAt(0, 2)), wide->GetElementAt(1, 2));
    EXPECT_EQ(list.PrevElement(wide->GetElementAt(0, 0)), nullptr);
    EXPECT_EQ(list.NextElement(nullptr), nullptr);
    // The head element is not a cell of the grid, so it has no neighbour and does not count as
    // contained.
    EXPECT_EQ(list.NextElement(wide->GetHeadElement()), nullptr);
    EXPECT_TRUE(list.ContainsElement(narrow->GetElementAt(0, 1)));
    EXPECT_FALSE(list.ContainsElement(narrow->GetHeadElement()));
}

TEST(NetworkList, LayoutLeavesAGapBetweenRungs)
{
    LadderEnv ladder;
    LayoutEnv layout;
    layout.metrics.showRungComment = false;
    for (double scale : {1.0, 1.5}) {
        layout.metrics.scale = scale;
        CNetworkList list;
        Fill(list, 3);
        // The cast cuts off the fraction: at scale 1.5 the gap is 7, not 7.5, so the rungs start
        // at 0, 62 and 124. The rung height of 55 stays the same at both scales.
        const int gap = static_cast<int>(5 * scale);
        const int total = list.LayoutRungs();
        EXPECT_EQ(list.GetRung(0)->GetTop(), 0);
        EXPECT_EQ(list.GetRung(1)->GetTop(), 55 + gap);
        EXPECT_EQ(list.GetRung(2)->GetTop(), 2 * (55 + gap));
        // The total includes a gap after the last rung: 180 at scale 1 and 186 at 1.5.
        EXPECT_EQ(total, 3 * (55 + gap));
    }
}

TEST(NetworkList, SearchWalkNumbersTheRungs)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    ASSERT_TRUE(list.InsertRungAt(NewRung({"K K O"}), 1));
    ASSERT_TRUE(list.InsertRungAt(NewRung({"K O", "K O"}), 2));
    // A wrong number on purpose: the walk has to put it back to 1 as it passes.
    list.GetRung(0)->SetNumber(7);
    list.GetRung(0)->GetElementAt(0, 1)->SetParamText(0, "I0.3");
    // Written in lower case to show that the search ignores case.
    list.GetRung(1)->GetElementAt(1, 0)->SetParamText(0, "i0.3");
    std::vector<CCrossRefEntry> found;
    list.VisitElements(found, "I0.3", 0);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rung, list.GetRung(0));
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].column, 1);
    EXPECT_EQ(found[1].rung, list.GetRung(1));
    EXPECT_EQ(found[1].row, 1);
    EXPECT_EQ(found[1].column, 0);
}

TEST(NetworkList, DumpShowsTheMcsNesting)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    Fill(list, 8);
    CElement* a = list.GetRung(0)->GetElementAt(0, 0);
    CElement* b = list.GetRung(1)->GetElementAt(0, 0);
    // Depth follows from changes between neighbours: a opens level 1, the second a stays there, b
    // opens level 2, the return to a drops back to 1, and null ends at 0.
    CElement* contexts[] = {nullptr, a, a, b, a, nullptr};
    for (int i = 0; i < 6; ++i)
        list.GetRung(i)->SetMcsContext(contexts[i]);
    // The last two rungs go: the dump covers six.
    list.GetRung(6)->SetMcsContext(nullptr);
    list.GetRung(7)->SetMcsContext(nullptr);
    wxString text;
    list.Dump(text);
    const wxArrayString lines = wxSplit(text, '\n');
    const int depths[] = {0, 1, 1, 2, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const wxString line = lines[i];
        size_t tabs = 0;
        while (tabs < line.length() && line[tabs] == '\t')
            ++tabs;
        EXPECT_EQ(tabs, static_cast<size_t>(depths[i])) << i;
        const wxString rest = line.substr(tabs);
        // Rungs 7 and 8 have no entry in contexts; index 0 stands in for them because it is null
        // too.
        if (!contexts[i < 6 ? i : 0]) {
            // Lines end in a carriage return and a newline, and splitting at the newline leaves
            // the carriage return in place.
            EXPECT_EQ(rest, wxString::Format("NULL:Network %d\r", i + 1));
        } else {
            // The identifier differs from run to run, so only its shape is checked: each ? matches
            // any one character.
            EXPECT_TRUE(rest.Matches(wxString::Format("0x????????:Network %d\r", i + 1))) << rest;
        }
    }
    // One element always prints the same identifier, two elements differ.
    EXPECT_EQ(lines[1].AfterFirst('\t').BeforeFirst(':'), lines[2].AfterFirst('\t').BeforeFirst(':'));
    EXPECT_NE(lines[1].AfterFirst('\t').BeforeFirst(':'), lines[3].AfterLast('\t').BeforeFirst(':'));
}

TEST(NetworkList, DumpDepthStaysWithinItsStack)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    Fill(list, 14);
    // Contexts that change without nesting would push past the stack.
    for (int i = 0; i < 14; ++i)
        list.GetRung(i)->SetMcsContext(list.GetRung(i)->GetElementAt(0, 1));
    wxString text;
    list.Dump(text);
    const wxArrayString lines = wxSplit(text, '\n');
    for (int i = 0; i < 14; ++i) {
        // The index of the first character that is not a tab equals the number of tabs.
        const size_t tabs = lines[i].find_first_not_of('\t');
        EXPECT_EQ(tabs, static_cast<size_t>(std::min(i + 1, 9))) << i;
    }
}

TEST(NetworkList, EditsDropWhatTheCompileLeftPointingIntoTheGrid)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // Each edit runs on a freshly "compiled" list of three rungs: row vectors and
    // net groups built, rung 3 governed by an MCS in rung 2, a message on rung 2.
    struct Edit {
        // The name goes into the failure messages. The edits are lambdas without captures, so they
        // convert to plain function pointers.
        const char* what;
        void (*run)(CNetworkList&);
    };
    const Edit edits[] = {
        {"delete rung 2", [](CNetworkList& l) { l.DeleteRung(l.GetRung(1)); }},
        {"replace rung 2", [](CNetworkList& l) { l.ReplaceRung(2, NewRung({"K O"})); }},
        {"delete rungs 2..3", [](CNetworkList& l) { l.DeleteRungs(2, 2); }},
        {"delete a row of rung 2",
         [](CNetworkList& l) {
             // A local cursor is enough: the call wants its address, and the test does not look at
             // where it ends up.
             CElement* c = l.GetRung(1)->GetElementAt(1, 0);
             l.GetRung(1)->DeleteRow(&c);
         }},
        {"delete a column of rung 2",
         [](CNetworkList& l) {
             CElement* c = l.GetRung(1)->GetElementAt(0, 0);
             l.GetRung(1)->DeleteColumn(&c);
         }},
        {"insert a row in rung 1", [](CNetworkList& l) { l.GetRung(0)->InsertRows(l.GetRung(0)->GetElementAt(0, 0), 1, 1); }},
        {"insert columns in rung 3",
         [](CNetworkList& l) { l.GetRung(2)->InsertColumns(l.GetRung(2)->GetElementAt(0, 0), 1, 2); }},
        {"refill a row", [](CNetworkList& l) { l.GetRung(1)->GetRow(0)->FillFree(); }},
        {"tidy empty rows", [](CNetworkList& l) { l.RemoveEmptyRungs(); }},
        {"clear the list", [](CNetworkList& l) { l.Clear(); }},
    };
    for (const Edit& edit : edits) {
        CNetworkList list;
        ASSERT_TRUE(list.InsertRungAt(NewRung({"K H O"}), 1));
        // The second row gives the row deletion and the tidying of empty rows something to remove;
        // without it the latter would change nothing.
        ASSERT_TRUE(list.InsertRungAt(NewRung({"K M O", "F F F"}), 2));
        ASSERT_TRUE(list.InsertRungAt(NewRung({"K H O"}), 3));
        list.Renumber();
        for (int i = 0; i < 3; ++i) {
            CRung* r = list.GetRung(i);
            // Takes the place of a real compile: every cell gets left net 0 before the row and
            // cell arrays are built from the grid.
            for (int row = 0; row < r->GetRowCount(); ++row)
                for (int col = 0; col < r->GetColumnCount(); ++col)
                    r->GetElementAt(row, col)->GetState().leftNet = 0;
            r->BuildRowArrays();
            r->BuildCellArrays();
        }
        // Rung 3 now points at a cell of rung 2, so deleting or replacing rung 2 would leave both
        // its contexts dangling if the edit did not clear them.
        CElement* mcs = list.GetRung(1)->GetElementAt(0, 1);
        list.GetRung(2)->SetMcsContext(mcs);
        list.GetRung(2)->SetScrContext(mcs);
        // The message points into the second row of rung 2, which some of the edits free.
        list.SetCompileMsg(5, list.GetRung(1)->GetElementAt(1, 0));

        edit.run(list);

        EXPECT_EQ(list.CompileMsg().GetIndex(), 0) << edit.what;
        EXPECT_EQ(list.CompileMsg().GetElement(), nullptr) << edit.what;
        // Checks whatever rungs are left, including those the edit did not touch, since they too
        // may point into the changed one. After clearing the list there are none.
        for (int i = 0; i < list.GetRungCount(); ++i) {
            CRung* r = list.GetRung(i);
            EXPECT_EQ(r->GetMcsContext(), nullptr) << edit.what;
            EXPECT_EQ(r->GetScrContext(), nullptr) << edit.what;
            EXPECT_TRUE(r->GetRowArrays().empty()) << edit.what;
            EXPECT_FALSE(r->HasNetGroups()) << edit.what;
            // The monitor may still run: it skips rungs without fresh groups.
            r->EvaluatePowerFlow(nullptr);
        }
    }
}

// The snapshots of a second compile go with the next edit as those of the
// first did, and so do those a rung brought with it into the list.
TEST(NetworkList, EverySnapshotGoesWithTheNextEdit)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // Leaves behind both kinds of snapshot: the built arrays and a context pointer, here to the
    // rung's own first cell.
    auto compiled = [](CRung& r) {
        r.BuildRowArrays();
        r.BuildCellArrays();
        r.SetMcsContext(r.GetElementAt(0, 0));
    };
    // True while either kind remains, so a false result means that both are gone.
    auto holds = [](const CRung& r) { return !r.GetRowArrays().empty() || r.GetMcsContext() != nullptr; };
    CNetworkList list;
    Fill(list, 4);
    // The second round shows that the first edit did not use up the list's record of which rungs
    // hold snapshots.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        compiled(*list.GetRung(0));
        compiled(*list.GetRung(3));
        // The edited rung is neither of the compiled ones, so the change has to reach the others
        // through the list.
        list.GetRung(1)->GetRow(0)->FillFree();
        EXPECT_FALSE(holds(*list.GetRung(0)));
        EXPECT_FALSE(holds(*list.GetRung(3)));
    }
    // Compiled while in no list, then pasted, then another rung is edited.
    CRung* pasted = NewRung({"K O"});
    compiled(*pasted);
    ASSERT_TRUE(list.InsertRungList(list.GetRung(1)->GetElementAt(0, 0), {pasted}));
    // After the paste at index 1, index 3 is one of the old rungs, so the edit does not touch the
    // pasted rung itself.
    list.GetRung(3)->GetRow(0)->FillFree();
    EXPECT_FALSE(holds(*pasted));
    CRung* appended = NewRung({"K O"});
    compiled(*appended);
    // One past the count is the append position, so this covers the other way a compiled rung can
    // enter the list.
    ASSERT_TRUE(list.InsertRungAt(appended, list.GetRungCount() + 1));
    list.GetRung(0)->GetRow(0)->FillFree();
    EXPECT_FALSE(holds(*appended));
}
