// The rung grid: new grids, inserting and deleting rows and columns with their
// vertical links and box cells, the size limit, geometry, symbol use counts and
// the cross-reference order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::Cells;
using laddertest::LadderEnv;
using laddertest::LayoutEnv;
using laddertest::MakeRung;
using Rows = std::vector<std::string>;

struct Pos {
    int row;
    int column;
};

// Reads the position back from the cell's own parent row and column, so the tests compare where
// the cursor landed and not which object it is. A null cell gives column -1.
Pos PosOf(const CRung& rung, const CElement* e)
{
    return {rung.IndexOfRow(e ? e->GetParentRow() : nullptr), e ? e->GetColumn() : -1};
}

std::vector<int> ColumnX(const CRung& rung)
{
    std::vector<int> xs;
    for (int j = 0; j < rung.GetColumnCount(); ++j)
        xs.push_back(rung.GetColumnCell(j)->GetX());
    return xs;
}

// Every cell points at its own column record.
void ExpectBound(const CRung& rung)
{
    // ASSERT_EQ in a helper returns from the helper alone; the calling test goes on. It is needed
    // here because the inner loop asks for every column of the row, and a short row would be read
    // past its end.
    for (int i = 0; i < rung.GetRowCount(); ++i) {
        ASSERT_EQ(rung.GetRow(i)->GetCount(), rung.GetColumnCount()) << "row " << i;
        for (int j = 0; j < rung.GetColumnCount(); ++j) {
            const CElement* e = rung.GetElementAt(i, j);
            // Compares pointers, not indexes: after a column is inserted or deleted, a cell still
            // bound to its old column record would take its x and width from the wrong column even
            // if the row looked right.
            EXPECT_EQ(e->GetPosition().column, rung.GetColumnCell(j)) << i << "," << j;
            EXPECT_EQ(e->GetParentRow(), rung.GetRow(i));
            EXPECT_EQ(e->GetRung(), &rung);
        }
    }
}

} // namespace

// InitGrid takes its size from the layout metrics, so each case sets initColumns before the rung
// is built. Columns start at x 40 and are 32 apart: three columns give 40, 40 + 32 = 72 and 40 +
// 64 = 104.
TEST(RungGrid, NewRungsAreOneWiredRow)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Case {
        int columns;
        Rows cells;
        std::vector<int> x;
    };
    const Case cases[] = {
        {3, {"H H N"}, {40, 72, 104}},
        {5, {"H H H H N"}, {40, 72, 104, 136, 168}},
        {1, {"N"}, {40}},
    };
    for (const Case& c : cases) {
        layout.metrics.initColumns = c.columns;
        CRung rung;
        rung.InitGrid();
        EXPECT_EQ(Cells(rung), c.cells) << c.columns;
        EXPECT_EQ(ColumnX(rung), c.x);
        EXPECT_EQ(rung.GetColumnCell(c.columns - 1)->GetWidth(), 100) << "the output column has the coil width";
        // With a single column, column 0 is also the output column and is 100 wide, so the check
        // for 32 would fail.
        if (c.columns > 1) {
            EXPECT_EQ(rung.GetColumnCell(0)->GetWidth(), 32);
        }
        ExpectBound(rung);
        // The head element belongs to the rung but lies outside the grid: it has no parent row,
        // and none of the row loops reaches it.
        EXPECT_EQ(rung.GetHeadElement()->GetType(), ElemId::RUNLABLE);
        EXPECT_EQ(rung.GetHeadElement()->GetParentRow(), nullptr);
    }
}

// DeleteRow takes the address of the cursor: the cell picks the row to delete, and on return the
// cursor must name a cell that still exists. PosOf then reads the new position through that cell.
TEST(RungGrid, DeletingRows)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Case {
        const char* what;
        Rows before;
        // Zero-based row and column, here and in the other tables of cases.
        Pos cursor;
        Rows after;
        Pos moved;
    };
    // The cursor keeps its column and goes one row up, or stays in row 0 when the first row was
    // deleted: {1, 2} becomes {0, 2}, and {0, 1} stays {0, 1}. A link is a pair, v in the upper
    // cell and ^ in the lower one. Deleting the middle row of three leaves v directly over ^, so
    // both stay; deleting one end must clear the mark in the other cell, or it would point at
    // nothing.
    const Case cases[] = {
        {"the only row is refilled, the cursor stays in its column", {"K K O"}, {0, 1}, {"H H N"}, {0, 1}},
        {"a wire passing through keeps the rows around linked", {"K Hv O", "F H| O", "F H^ O"}, {1, 0},
         {"K Hv O", "F H^ O"}, {0, 0}},
        {"the end of a wire clears the link above it", {"K Hv O", "F K^ O"}, {1, 2}, {"K H O"}, {0, 2}},
        {"the end of a wire clears the link below it", {"K Kv O", "F H^ O"}, {0, 1}, {"F H O"}, {0, 1}},
        {"the first row hands the cursor to the row below", {"K H O", "K K O"}, {0, 2}, {"K K O"}, {0, 2}},
        {"a box's row releases the box's cells", {"K H U", "F F P"}, {0, 0}, {"F F F"}, {0, 0}},
        {"a box's PIN row only shortens the box", {"K H U", "K H P"}, {1, 1}, {"K H U"}, {0, 1}},
    };
    for (const Case& c : cases) {
        auto rung = MakeRung(c.before);
        CElement* cursor = rung->GetElementAt(c.cursor.row, c.cursor.column);
        ASSERT_TRUE(rung->DeleteRow(&cursor)) << c.what;
        EXPECT_EQ(Cells(*rung), c.after) << c.what;
        const Pos moved = PosOf(*rung, cursor);
        EXPECT_EQ(moved.row, c.moved.row) << c.what;
        EXPECT_EQ(moved.column, c.moved.column) << c.what;
        ExpectBound(*rung);
    }
    // Refusals: a cell that is in no row, a null cursor and a null address each return false
    // instead of being followed.
    auto rung = MakeRung({"K O"});
    CElement stray;
    CElement* cursor = &stray;
    EXPECT_FALSE(rung->DeleteRow(&cursor));
    cursor = nullptr;
    EXPECT_FALSE(rung->DeleteRow(&cursor));
    EXPECT_FALSE(rung->DeleteRow(nullptr));
}

// The result tells which of three things happened, as the column is not removed in each case: the
// output column is emptied in place, a rung of two columns keeps both, and otherwise the column
// goes.
TEST(RungGrid, DeletingColumns)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Case {
        const char* what;
        Rows before;
        Pos cursor;
        ColumnDelete result;
        Rows after;
        Pos moved;
    };
    // In the third case column 0 is emptied but stays, so the cursor steps right from {1, 0} to
    // {1, 1}. In the fourth, column 1 goes and the cells that move into its place take over its
    // marks: the H of the first row becomes Hv and the empty cell below it becomes F^, which keeps
    // the two rows joined at the same spot.
    const Case cases[] = {
        {"the output column is cleared, links too", {"K H Ov", "K F O^"}, {1, 2}, ColumnDelete::OutputCleared,
         {"K H F", "K F F"}, {1, 2}},
        {"clearing the output column releases a box", {"K H U", "K F P"}, {0, 2}, ColumnDelete::OutputCleared,
         {"K H F", "K F F"}, {0, 2}},
        {"a two-column rung keeps its columns", {"K O", "K O"}, {1, 0}, ColumnDelete::KeptTwo, {"H O", "F O"},
         {1, 1}},
        {"links of the column go to the next one", {"K Hv H N", "F K^ F O"}, {0, 1}, ColumnDelete::Removed,
         {"K Hv N", "F F^ O"}, {0, 1}},
        {"column 0 hands the rail on", {"K K H N", "F K H N"}, {1, 0}, ColumnDelete::Removed, {"K H N", "K H N"},
         {1, 0}},
    };
    for (const Case& c : cases) {
        auto rung = MakeRung(c.before);
        CElement* cursor = rung->GetElementAt(c.cursor.row, c.cursor.column);
        EXPECT_EQ(rung->DeleteColumn(&cursor), c.result) << c.what;
        EXPECT_EQ(Cells(*rung), c.after) << c.what;
        const Pos moved = PosOf(*rung, cursor);
        EXPECT_EQ(moved.row, c.moved.row) << c.what;
        EXPECT_EQ(moved.column, c.moved.column) << c.what;
        ExpectBound(*rung);
    }
    // The columns close up behind a removed one.
    auto rung = MakeRung({"K K O"});
    // Gives the three columns their places, 40, 72 and 104, before the deletion. The check after
    // it then shows that DeleteColumn moves the remaining columns itself, to 40 and 72, with no
    // further layout call from here.
    rung->LayoutColumns(true);
    CElement* cursor = rung->GetElementAt(0, 0);
    EXPECT_EQ(rung->DeleteColumn(&cursor), ColumnDelete::Removed);
    EXPECT_EQ(ColumnX(*rung), (std::vector<int>{40, 72}));
}

// A column goes in across all rows, though a single cell names the place. The side is 1 for right
// of that cell and 0 for left of it.
TEST(RungGrid, InsertingColumns)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Case {
        const char* what;
        Rows before;
        Pos at;
        int where;
        int count;
        Rows after;
    };
    // On the left side the vertical links stay with the edge, not with the old cell: K Hv O with
    // two new columns left of the Hv becomes K Hv H H O, so the old cell has lost its v. A box in
    // the output column moves right as a whole, from column 2 to 3. The new cell before its first
    // row and before its PIN is a wire, the one before a BODY cell is empty.
    const Case cases[] = {
        {"to the right of a cell: wires run through, empty cells stay empty", {"K H O", "F F O"}, {0, 0}, 1, 1,
         {"K H H O", "F F F O"}},
        {"to the left: the links move to the new left edge", {"K Hv O", "F H^ O"}, {0, 1}, 0, 1,
         {"K Hv H O", "F H^ H O"}},
        {"two to the left: the leftmost new cell has the links", {"K Hv O", "F H^ O"}, {1, 1}, 0, 2,
         {"K Hv H H O", "F H^ H H O"}},
        {"right of the output column goes to its left", {"K H U", "F F P", "F F B"}, {0, 2}, 1, 1,
         {"K H H U", "F F H P", "F F F B"}},
        {"left of column 0 takes the rail", {"K O"}, {0, 0}, 0, 1, {"H K O"}},
    };
    for (const Case& c : cases) {
        auto rung = MakeRung(c.before);
        ASSERT_TRUE(rung->InsertColumns(rung->GetElementAt(c.at.row, c.at.column), c.where, c.count)) << c.what;
        EXPECT_EQ(Cells(*rung), c.after) << c.what;
        ExpectBound(*rung);
    }
    auto rung = MakeRung({"K H O"});
    rung->LayoutColumns(true);
    // Two columns go in behind column 1, so the output column moves from index 2 to 4 and from x
    // 104 to 40 + 4 x 32 = 168.
    ASSERT_TRUE(rung->InsertColumns(rung->GetElementAt(0, 1), 1, 2));
    EXPECT_EQ(ColumnX(*rung), (std::vector<int>{40, 72, 104, 136, 168}));
    CElement stray;
    EXPECT_FALSE(rung->InsertColumns(&stray, 1, 1));
    EXPECT_FALSE(rung->InsertColumns(nullptr, 1, 1));
}

// As with columns, 1 inserts after the given cell, here below it, and 0 before it, here above it.
// New rows are empty apart from what must pass through them: links and the body of a box.
TEST(RungGrid, InsertingRows)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Case {
        const char* what;
        Rows before;
        Pos at;
        int where;
        Rows after;
    };
    // In the first case the new cell is F|, empty but linked both ways; without the mark, the v
    // above and the ^ below would no longer meet. In the second, the PIN moves from row 1 to row 2
    // and the BODY cell fills the hole between it and the first row of the box.
    const Case cases[] = {
        {"between two linked cells the new cell carries both links", {"K Hv O", "F H^ O"}, {0, 0}, 1,
         {"K Hv O", "F F| F", "F H^ O"}},
        {"below a box's first row the box grows by a BODY cell", {"K H U", "F F P"}, {0, 1}, 1,
         {"K H U", "F F B", "F F P"}},
        {"above a box nothing is claimed", {"K H U", "F F P"}, {0, 1}, 0, {"F F F", "K H U", "F F P"}},
    };
    for (const Case& c : cases) {
        auto rung = MakeRung(c.before);
        ASSERT_TRUE(rung->InsertRows(rung->GetElementAt(c.at.row, c.at.column), c.where, 1)) << c.what;
        EXPECT_EQ(Cells(*rung), c.after) << c.what;
        ExpectBound(*rung);
    }
    // The new BODY cell belongs to the box.
    auto rung = MakeRung({"K H U", "F F P"});
    // Two rows go in below row 0, so the PIN moves from row 1 to row 3. All three cells under the
    // box must name the cell in row 0 as their owner.
    ASSERT_TRUE(rung->InsertRows(rung->GetElementAt(0, 0), 1, 2));
    EXPECT_EQ(rung->GetElementAt(1, 2)->GetBoxOwner(), rung->GetElementAt(0, 2));
    EXPECT_EQ(rung->GetElementAt(2, 2)->GetBoxOwner(), rung->GetElementAt(0, 2));
    EXPECT_EQ(rung->GetElementAt(3, 2)->GetBoxOwner(), rung->GetElementAt(0, 2));
}

TEST(RungGrid, RemovingEmptyRows)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // Declared before the list and so destroyed after it, which keeps the pointer held by the list
    // valid for the list's whole life.
    struct Sink : INetworkListOwner {
        std::vector<int> codes;
        void OnNetworkListChanged(int code) override { codes.push_back(code); }
    } sink;
    CNetworkList list;
    list.SetOwnerSink(&sink);
    auto* rung = new CRung(&list);
    // Rows 1 and 3 count as empty although they hold BODY cells and, in row 3, a link. The single
    // wire in row 2 is enough to keep that row.
    laddertest::FillRung(*rung, {"K H U", "F F B", "F H F", "F| F B"});
    ASSERT_TRUE(list.InsertRungAt(rung, 1));
    EXPECT_EQ(rung->RemoveEmptyRows(), 2);
    EXPECT_EQ(Cells(*rung), (Rows{"K H U", "F H F"}));
    // Covers everything since the sink was set, the insertion of the rung included: two
    // notifications, both with code 1.
    EXPECT_EQ(sink.codes, (std::vector<int>{1, 1}));
    ExpectBound(*rung);
}

// A net id holds the row in the bits above the low byte and the column in the low byte. Column
// indexes up to 255 just fit, while a 257th column would run into the row bits. The largest id is
// 98 x 256 + 255 = 25343.
TEST(RungGrid, SizeLimitKeepsNetIdsBelowTheRightRail)
{
    LadderEnv ladder;
    LayoutEnv layout;
    EXPECT_TRUE(CRung::IsSizeAllowed(99, 256));
    EXPECT_FALSE(CRung::IsSizeAllowed(100, 3));
    EXPECT_FALSE(CRung::IsSizeAllowed(3, 257));
    // (98 << 8) | 255 is the largest id a grid within the limit can give.
    EXPECT_LT((98 << 8) | 255, static_cast<int>(NetId::Gnd));

    // A new grid is cut down to the limit, 99 by 256, whereas an edit that goes beyond it is
    // refused.
    layout.metrics.initRows = 500;
    layout.metrics.initColumns = 300;
    CRung huge;
    huge.InitGrid();
    EXPECT_EQ(huge.GetRowCount(), CRung::MaxRows);
    EXPECT_EQ(huge.GetColumnCount(), CRung::MaxColumns);

    auto rung = MakeRung({"K H O"});
    CElement* top = rung->GetElementAt(0, 0);
    // 1 + 97 = 98 rows. Two more would make 100, so none is added, not even the one that would
    // fit; a single row then brings the rung to 99.
    ASSERT_TRUE(rung->InsertRows(top, 1, 97));
    EXPECT_FALSE(rung->InsertRows(top, 1, 2)) << "an edit beyond the limit is refused whole";
    EXPECT_EQ(rung->GetRowCount(), 98);
    EXPECT_TRUE(rung->InsertRows(top, 1, 1));
    EXPECT_FALSE(rung->InsertRows(top, 0, 1));
    // AppendRow gets a plain pointer, so the unique_ptr still frees the row after the refusal.
    auto extra = std::make_unique<CRungRow>(rung.get());
    EXPECT_FALSE(rung->AppendRow(extra.get())) << "nor can a loaded row exceed it";
    ASSERT_TRUE(rung->InsertColumns(top, 1, 253));
    EXPECT_FALSE(rung->InsertColumns(top, 1, 1));
    EXPECT_EQ(rung->GetColumnCount(), 256);

    // A box at the bottom of a full rung cannot grow the rung for its input.
    CElement ctu;
    ctu.Init(ElemId::CTU, nullptr, nullptr, 0);
    // The last cell of the grid, row 98 and column 255. The box is still placed there, but the row
    // count has to stay at 99.
    CElement* last = rung->GetElementAt(98, 255);
    CElement::PlaceBox(last, &ctu);
    EXPECT_EQ(last->GetType(), ElemId::CTU);
    EXPECT_EQ(rung->GetRowCount(), 99);
}

TEST(RungGrid, Geometry)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // A rung without InitGrid has no rows or columns; the getters must still answer, with these
    // fixed values.
    CRung empty;
    EXPECT_EQ(empty.GetRightEdge(), 3000);
    EXPECT_EQ(empty.GetFirstRowY(), -1);
    EXPECT_EQ(empty.GetSpacerHeight(), 0);

    struct Case {
        bool comments;
        bool symbols;
        double scale;
        int title;  // comment box height in the layout
        // The bottom includes the top of 10 but not the strip below the rung; the height is the
        // other way round. The first case gives 10 + 26 + 116 = 152 and 26 + 116 + 5 = 147. At
        // scale 1.5 just the strip grows, 5 x 1.5 = 7.5, cut to 7.
        int bottom; // Layout's result
        int height;
    };
    // Two rows of 55 + gap 3; the comment box is one line (16) + 10; two symbol
    // names give (2 + 1) x (16 + 3) + 10 = 67.
    const Case cases[] = {
        {true, false, 1.0, 26, 10 + 26 + 116, 26 + 116 + 5},
        {false, false, 1.0, 0, 10 + 116, 116 + 5},
        {true, true, 1.0, 26, 10 + 26 + 116 + 67, 26 + 116 + 67 + 5},
        {false, false, 1.5, 0, 10 + 116, 116 + 7},
    };
    for (const Case& c : cases) {
        layout.metrics.showRungComment = c.comments;
        layout.metrics.showSymbolRows = c.symbols;
        layout.metrics.scale = c.scale;
        auto rung = MakeRung({"K K O", "K F F"});
        // One operand gets its own address while the others keep the default they share, which
        // makes two different names.
        rung->GetElementAt(0, 1)->SetParamText(0, "I0.1");
        rung->UpdateSymbolRows(false);
        ASSERT_EQ(rung->GetSymbolNames().size(), 2u);
        rung->GetRow(0)->SetGap(3);
        rung->GetRow(1)->SetGap(3);
        rung->SetTop(10);
        EXPECT_EQ(rung->Layout(), c.bottom);
        EXPECT_EQ(rung->GetTitleText().GetX(), 42);
        EXPECT_EQ(rung->GetTitleText().GetY(), 10);
        EXPECT_EQ(rung->GetFirstRowY(), 10 + c.title);
        EXPECT_EQ(rung->GetRow(1)->GetY(), 10 + c.title + 58);
        // The symbol rows have their top right under the last row even when they are hidden; then
        // they just add nothing to the bottom or the height.
        EXPECT_EQ(rung->GetSymbolRows().GetTop(), 10 + c.title + 116);
        EXPECT_EQ(rung->GetBodyHeight(), 116);
        EXPECT_EQ(rung->GetHeight(), c.height);
    }
    auto rung = MakeRung({"K K O"});
    rung->GetColumnCell(1)->SetWidth(90);
    // With false the columns keep their widths: the third starts at 72 + 90 = 162. With true,
    // below, the widened column goes back to 32 and the third to 104.
    rung->LayoutColumns(false);
    EXPECT_EQ(ColumnX(*rung), (std::vector<int>{40, 72, 162}));
    EXPECT_EQ(rung->GetRightEdge(), 162 + 32);
    rung->LayoutColumns(true);
    EXPECT_EQ(ColumnX(*rung), (std::vector<int>{40, 72, 104}));
}

namespace {

// A project whose symbol tables the rungs reach.
class SymbolProject : public laddertest::TestProject
{
public:
    // Not owned. A test may set it to null to take the tables away from the rungs.
    CSymbolTables* tables = nullptr;
    CSymbolTables* SymbolTables() const override { return tables; }
};

struct RecordingView : ISymbolTableView {
    std::vector<int> hints;
    CSymbolTable* table = nullptr;
    void SetTable(CSymbolTable* t) override { table = t; }
    void OnViewHint(int hint) override { hints.push_back(hint); }
};

std::vector<std::string> Names(const wxArrayString& names)
{
    std::vector<std::string> out;
    for (const wxString& n : names)
        out.push_back(n.ToStdString());
    return out;
}

} // namespace

// UpdateSymbolRows collects the operand names of the rung, finds their symbols in any of the
// tables and raises the use count of each. The rung remembers what it counted, so that the next
// update can take it back first or leave it alone.
TEST(RungGrid, SymbolUseCounts)
{
    LadderEnv ladder;
    LayoutEnv layout;
    SymbolProject project;
    CSymbolTables tables;
    tables.Reset();
    project.tables = &tables;
    InstallLadderContext(&project);
    CSymbol* start = tables.GetTable(1)->Symbols().Append("I0.0", "I0.0", "start");
    CSymbol* stop = tables.AddTable()->Symbols().Append("I0.1", "I0.1", "stop");
    tables.GetTable(1)->Symbols().Rebuild();
    tables.GetTable(2)->Symbols().Rebuild();
    RecordingView view;
    tables.GetTable(1)->SetView(&view);

    auto rung = MakeRung({"K K K O", "K F F F"});
    rung->GetElementAt(0, 0)->SetParamText(0, "I0.0");
    rung->GetElementAt(0, 1)->SetParamText(0, "I0.1");
    rung->GetElementAt(0, 2)->SetParamText(0, "I0.0");
    rung->GetElementAt(1, 0)->SetParamText(0, "Q9999.0"); // invalid: not a symbol row
    rung->UpdateSymbolRows(false);
    // M0.0 is the operand of the output, which was left at its default. No table has a symbol for
    // it, so it is shown but not counted.
    EXPECT_EQ(Names(rung->GetSymbolNames()), (std::vector<std::string>{"I0.0", "I0.1", "M0.0"}));
    EXPECT_EQ(Names(rung->GetCountedNames()), (std::vector<std::string>{"I0.0", "I0.1"}));
    // The count goes by rung, not by operand: I0.0 is used twice here and I0.1 once, yet both
    // stand at 2. One of the two was there before the update, as the later drop of stop to 1
    // shows.
    EXPECT_EQ(start->GetUseCount(), 2);
    EXPECT_EQ(stop->GetUseCount(), 2);
    EXPECT_EQ(view.hints, std::vector<int>{2});

    // Updating again counts the rung once; losing an operand uncounts it.
    rung->UpdateSymbolRows(false);
    EXPECT_EQ(start->GetUseCount(), 2);
    // I0.2 has no symbol, so the update takes one use from stop and gives none to another symbol.
    rung->GetElementAt(0, 1)->SetParamText(0, "I0.2");
    rung->UpdateSymbolRows(false);
    EXPECT_EQ(stop->GetUseCount(), 1);

    // The full recount counts into the recount counters.
    rung->UpdateSymbolRows(true);
    EXPECT_EQ(start->GetRecount(), 1);
    EXPECT_EQ(start->GetUseCount(), 2);
    // The commit replaces the use counts with the recounted ones. start falls from 2 to 1, the
    // single rung that uses it, and stop falls to 0, since no rung names it now.
    tables.CommitRecount();
    EXPECT_EQ(start->GetUseCount(), 1);
    EXPECT_EQ(stop->GetUseCount(), 0);
    EXPECT_TRUE(stop->IsNotUsed());

    // Without tables nothing is counted.
    project.tables = nullptr;
    rung->UpdateSymbolRows(false);
    // The earlier count is not taken back either: start stays at 1.
    EXPECT_EQ(start->GetUseCount(), 1);
    // The view is declared after the tables and so destroyed before them; without this the table
    // would be left with a dangling pointer.
    tables.GetTable(1)->SetView(nullptr);
}

TEST(RungGrid, CrossReferencesGoColumnByColumn)
{
    LadderEnv ladder;
    LayoutEnv layout;
    struct Sink : ICrossRefSink {
        std::vector<CCrossRefEntry> entries;
        void AddEntry(const CCrossRefEntry& e) override { entries.push_back(e); }
    } sink;
    auto rung = MakeRung({"K K O", "K F O"});
    rung->RegisterCrossRefs(sink, nullptr);
    EXPECT_TRUE(sink.entries.empty()) << "nothing without row vectors";
    // Registration walks the row vectors, which exist once this call has built them; before it,
    // the same call reports nothing.
    rung->BuildRowArrays();
    rung->RegisterCrossRefs(sink, nullptr);
    std::vector<std::pair<int, int>> order;
    for (const CCrossRefEntry& e : sink.entries) {
        order.emplace_back(e.row, e.column);
        EXPECT_EQ(e.rung, rung.get());
        EXPECT_EQ(e.element, rung->GetElementAt(e.row, e.column));
    }
    // Columns form the outer loop and rows the inner one, so (1, 0) comes before (0, 1). The empty
    // cell at (1, 1) gives no entry.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}}));
}
