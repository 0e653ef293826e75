// The symbol view's grid rules over a project's symbol tables: rows, edits,
// marks, row insertion and deletion, and the read-only first table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/views/SymbolTableGrid.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/editor/views/CrossTestEnv.h"
#include "tests/common/WxText.h"

namespace {

using testutil::Utf8;

class SymbolTableGrid : public ::testing::Test
{
protected:
    SymbolTableGrid()
    {
        table = project.doc->GetSymbolTables()->GetTable(1);
        for (const char* name : {"Pump", "Valve", "Fan", "Lamp", "Horn"})
            table->Symbols().Append(name, "M0.0", "");
        table->Symbols().Rebuild();
        project.doc->SetModified(false);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const CSymbol* s : table->Symbols().Symbols())
            names.push_back(Utf8(s->GetName()));
        return names;
    }

    crosstest::ProjectEnv<> project;
    CSymbolTable* table = nullptr;
};

TEST_F(SymbolTableGrid, RowsEditsAndAppendedSymbols)
{
    CSymbolTableGridModel grid(table);
    EXPECT_EQ(grid.Rows(), 15);
    EXPECT_FALSE(grid.ReadOnly());
    EXPECT_EQ(Utf8(grid.ColumnLabel(2)), "符号");
    EXPECT_EQ(Utf8(grid.ColumnLabel(3)), "地址");
    EXPECT_EQ(Utf8(grid.ColumnLabel(4)), "注释");
    EXPECT_EQ(Utf8(grid.ColumnLabel(0)), "");
    EXPECT_EQ(Utf8(grid.RowLabel(0)), "1");
    EXPECT_EQ(Utf8(grid.Value(1, 2)), "Valve");
    EXPECT_EQ(Utf8(grid.Value(7, 2)), "");

    // A name typed into row n + 4: five symbols appended, ten spare rows below.
    const CSymbolTableGridModel::Edit edit = grid.SetValue(9, 2, "  Motor ");
    EXPECT_EQ(edit.appended, 5);
    EXPECT_TRUE(edit.stored);
    EXPECT_EQ(grid.SymbolCount(), 10);
    EXPECT_EQ(grid.Rows(), 20);
    EXPECT_EQ(Utf8(grid.Value(9, 2)), "Motor");
    EXPECT_TRUE(project.doc->IsModified());

    // Addresses trimmed and in upper case; retyped in lower case they count as a change.
    EXPECT_TRUE(grid.SetValue(0, 3, "  q0.1 ").stored);
    EXPECT_EQ(Utf8(grid.Value(0, 3)), "Q0.1");
    EXPECT_TRUE(grid.SetValue(0, 3, "q0.1").stored);
    EXPECT_FALSE(grid.SetValue(0, 3, "Q0.1").stored);
    EXPECT_FALSE(grid.SetValue(0, 2, "Pump").stored);
    // The mark columns take no text.
    EXPECT_FALSE(grid.SetValue(0, 0, "x").stored);
}

TEST_F(SymbolTableGrid, DuplicateAndUnusedMarks)
{
    CSymbolTableGridModel grid(table);
    EXPECT_FALSE(grid.Mark(0, 0));
    grid.SetValue(2, 2, "Pump");
    EXPECT_TRUE(grid.Mark(0, 0));
    EXPECT_TRUE(grid.Mark(2, 0));
    EXPECT_EQ(Utf8(grid.Value(2, 0)), "Y");
    EXPECT_FALSE(grid.Mark(1, 0));
    grid.SetValue(2, 2, "Heater");
    EXPECT_FALSE(grid.Mark(0, 0));
    EXPECT_FALSE(grid.Mark(2, 0));

    // No rung uses these symbols; an empty symbol and a spare row show no mark.
    EXPECT_TRUE(grid.Mark(1, 1));
    grid.InsertRows(1, 1);
    EXPECT_EQ(Utf8(grid.Value(1, 2)), "");
    EXPECT_FALSE(grid.Mark(1, 1));
    EXPECT_FALSE(grid.Mark(12, 1));
}

TEST_F(SymbolTableGrid, InsertingAndDeletingRows)
{
    CSymbolTableGridModel grid(table);
    // Row 2 of 5 symbols: before the third.
    ASSERT_TRUE(grid.InsertRows(2, 1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pump", "Valve", "", "Fan", "Lamp", "Horn"}));
    // On a spare row at the end: appended.
    ASSERT_TRUE(grid.InsertRows(9, 1));
    EXPECT_EQ(grid.SymbolCount(), 7);
    EXPECT_EQ(Names().back(), "");
    EXPECT_FALSE(grid.InsertRows(grid.Rows(), 1));
    // Whole rows 5 .. 11, spare rows included: only the symbols go.
    EXPECT_EQ(grid.DeleteRows(5, 7), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pump", "Valve", "", "Fan", "Lamp"}));
    EXPECT_EQ(grid.DeleteRows(5, 1), -1);
    EXPECT_TRUE(grid.AppendRows(2));
    EXPECT_EQ(grid.SymbolCount(), 7);
    grid.DeleteAll();
    EXPECT_EQ(grid.SymbolCount(), 0);
    EXPECT_EQ(grid.Rows(), 10);
}

TEST_F(SymbolTableGrid, TheFirstTableAndADetachedGridChangeNothing)
{
    CSymbolTable* first = project.doc->GetSymbolTables()->GetTable(0);
    CSymbolTableGridModel grid(first);
    EXPECT_TRUE(grid.ReadOnly());
    const int count = grid.SymbolCount();
    const CSymbolTableGridModel::Edit edit = grid.SetValue(count + 2, 2, "New");
    EXPECT_EQ(edit.appended, 0);
    EXPECT_FALSE(edit.stored);
    EXPECT_EQ(grid.SymbolCount(), count);

    // Detached (its table removed): no rows, nothing read or written.
    CSymbolTableGridModel user(table);
    user.Detach();
    EXPECT_EQ(user.Rows(), 0);
    EXPECT_EQ(Utf8(user.Value(0, 2)), "");
    EXPECT_FALSE(user.SetValue(0, 2, "x").stored);
    EXPECT_FALSE(user.InsertRows(0, 1));
    EXPECT_EQ(user.DeleteRows(0, 1), -1);
}

} // namespace
