// Clipboard text of the grids: splitting pasted text, joining copied rows
// and placing pasted cells on clipboard columns.
#include <gtest/gtest.h>
#include <set>

#include "support/grid/GridClipText.h"

namespace {
// Goes through UTF-8 so that the Chinese cells do not depend on the locale.
std::vector<wxString> V(std::initializer_list<const char*> items)
{
    std::vector<wxString> v;
    for (const char* s : items)
        v.push_back(wxString::FromUTF8(s));
    return v;
}
} // namespace

TEST(GridClipText, SplitsLinesAndCells)
{
    // CR, LF and CR LF each end a line, and empty lines are dropped wherever they stand. A line
    // with just a tab is kept, since it holds two empty cells.
    const struct {
        const char* text;
        std::vector<wxString> lines;
    } lineCases[] = {
        {"", V({})},
        {"a", V({"a"})},
        {"a\r\nb\r\n", V({"a", "b"})},
        {"a\r\n\r\nb", V({"a", "b"})},
        {"a\rb\nc\n\r\n", V({"a", "b", "c"})},
        {"\r\n\n\r", V({})},
        {"\t\r\nx", V({"\t", "x"})},
    };
    for (const auto& c : lineCases)
        EXPECT_EQ(GridClip_SplitLines(wxString::FromUTF8(c.text)), c.lines) << c.text;

    // Unlike lines, empty cells count: two tabs give three cells. A space does not separate cells.
    const struct {
        const char* line;
        std::vector<wxString> cells;
    } cellCases[] = {
        {"a", V({"a"})},
        {"a\tb", V({"a", "b"})},
        {"a\t", V({"a", ""})},
        {"\ta", V({"", "a"})},
        {"\t\t", V({"", "", ""})},
        {"甲\t乙 丙", V({"甲", "乙 丙"})},
    };
    for (const auto& c : cellCases)
        EXPECT_EQ(GridClip_SplitCells(wxString::FromUTF8(c.line)), c.cells) << c.line;
}

TEST(GridClipText, JoinedRowsSplitBackIntoTheSameCells)
{
    EXPECT_EQ(GridClip_JoinRow(V({"v1", "v3"})), "v1\tv3\r\n");
    // A row without cells still ends its line, and splitting would drop that line, so the round
    // trip below leaves this case out.
    EXPECT_EQ(GridClip_JoinRow(V({})), "\r\n");
    for (const auto& row : {V({"a", "", "c"}), V({"x", ""}), V({"", "y"}), V({"one"})}) {
        const std::vector<wxString> lines = GridClip_SplitLines(GridClip_JoinRow(row));
        // The line ending of the joined row must not produce a second, empty line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(GridClip_SplitCells(lines[0]), row);
    }
}

TEST(GridClipText, PlacesCellsOnClipboardColumnsOnly)
{
    struct Case {
        const char* name;
        std::vector<wxString> cells;
        int start, cols;
        std::set<int> clip;
        std::vector<std::pair<int, const char*>> placed;
    };
    // In the first case the cells start at column 1. "A" goes there, column 2 is passed over
    // without using up a cell, and "B" lands in column 3. Cells left when the columns run out are
    // lost.
    const Case cases[] = {
        {"a column that is no clipboard column is skipped", V({"A", "B"}), 1, 4, {1, 3},
         {{1, "A"}, {3, "B"}}},
        {"the start column itself may be skipped", V({"A"}), 0, 4, {2}, {{2, "A"}}},
        {"a trailing empty cell is placed", V({"A", ""}), 0, 3, {0, 1, 2}, {{0, "A"}, {1, ""}}},
        {"cells beyond the last column are dropped", V({"1", "2", "3"}), 2, 4, {0, 1, 2, 3},
         {{2, "1"}, {3, "2"}}},
        {"no clipboard column takes nothing", V({"A"}), 0, 4, {}, {}},
        {"a negative start column counts from 0", V({"A"}), -1, 2, {0, 1}, {{0, "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid decides through this callback which columns take part.
        const auto got = GridClip_PlaceCells(c.cells, c.start, c.cols,
                                             [&](int col) { return c.clip.count(col) > 0; });
        // Stops on a wrong count, as the loop indexes both lists.
        ASSERT_EQ(got.size(), c.placed.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].col, c.placed[i].first);
            EXPECT_EQ(got[i].text, c.placed[i].second);
        }
    }
}
