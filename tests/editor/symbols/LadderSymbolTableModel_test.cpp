// The rows of a block's local symbol grid over a real program block.
#include <gtest/gtest.h>

#include <memory>

#include "editor/symbols/LadderSymbolTableModel.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/symbols/Symbol.h"

namespace {

class RecordingPage : public ILadderPage
{
public:
    std::vector<int> codes;
    void OnViewHint(int code) override { codes.push_back(code); }
    void SetProgramBlock(CProgramBlock*) override {}
    CElement* ShowElement(CElement* e) override { return e; }
    void PostClose() override {}
};

class SymbolTableModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        block = doc.GetBlocks()->CreateBlock(BlockType::Main);
        ASSERT_NE(block, nullptr);
        if (!block->GetNetworks()) {
            ASSERT_TRUE(block->CreateNetworks());
        }
        doc.SetModified(false);
        block->SetLadderPage(&page);
        model = CLadderSymbolTableModel(block->GetNetworks());
    }
    void TearDown() override { block->SetLadderPage(nullptr); }

    CLadderDoc doc;
    RecordingPage page;
    CProgramBlock* block = nullptr;
    CLadderSymbolTableModel model;
};

} // namespace

TEST_F(SymbolTableModel, TypingAnAddressAppendsASymbol)
{
    EXPECT_EQ(model.GetNumberRows(), 2);
    EXPECT_EQ(model.SetValue(0, CLadderSymbolTableModel::AddressColumn, " m0.1 "), 1);
    ASSERT_EQ(model.GetCount(), 1);
    EXPECT_EQ(model.GetValue(0, CLadderSymbolTableModel::AddressColumn), "M0.1");
    EXPECT_EQ(model.GetNumberRows(), 3);
    EXPECT_EQ(page.codes, std::vector<int>{ViewCode::SymbolsChanged});
    EXPECT_TRUE(doc.IsModified());
    // Operands find the symbol by the address text once the index is rebuilt.
    EXPECT_NE(block->GetNetworks()->SymbolHash().FindByName("M0.1"), nullptr);

    // The same text again changes nothing; the address in lower case still counts.
    page.codes.clear();
    doc.SetModified(false);
    model.SetValue(0, CLadderSymbolTableModel::AddressColumn, "M0.1");
    EXPECT_TRUE(page.codes.empty());
    EXPECT_FALSE(doc.IsModified());
    model.SetValue(0, CLadderSymbolTableModel::AddressColumn, "m0.1");
    EXPECT_EQ(page.codes.size(), 1u);
    EXPECT_EQ(model.GetValue(0, CLadderSymbolTableModel::AddressColumn), "M0.1");

    // Symbol and comment keep their case; a row two past the end appends two.
    EXPECT_EQ(model.SetValue(2, CLadderSymbolTableModel::SymbolColumn, "Pump"), 2);
    EXPECT_EQ(model.GetCount(), 3);
    EXPECT_EQ(model.GetValue(2, CLadderSymbolTableModel::SymbolColumn), "Pump");
    EXPECT_EQ(model.SetValue(0, 3, "x"), 0);
}

TEST_F(SymbolTableModel, RowOperationsAndRanges)
{
    model.AppendRows(2);
    EXPECT_EQ(model.GetCount(), 2);
    EXPECT_EQ(model.GetNumberRows(), 4);
    model.SetValue(1, CLadderSymbolTableModel::CommentColumn, "second");
    page.codes.clear();
    doc.SetModified(false);

    // Deletes beyond the symbols fail and change nothing.
    EXPECT_EQ(model.DeleteRows(2, 1), -1);
    EXPECT_EQ(model.DeleteRows(-1, 1), -1);
    EXPECT_EQ(model.GetCount(), 2);
    EXPECT_TRUE(page.codes.empty());
    EXPECT_FALSE(doc.IsModified());

    EXPECT_FALSE(model.InsertRows(4, 1));
    EXPECT_TRUE(model.InsertRows(0, 1));
    EXPECT_EQ(model.GetValue(2, CLadderSymbolTableModel::CommentColumn), "second");
    EXPECT_TRUE(model.InsertRows(3, 2)); // at the end: appended
    EXPECT_EQ(model.GetCount(), 5);

    // A delete is cut to the symbols there.
    EXPECT_EQ(model.DeleteRows(1, 100), 4);
    EXPECT_EQ(model.GetCount(), 1);

    // Out-of-range reads are empty.
    for (auto [row, col] : {std::pair{-1, 0}, {1, 0}, {5, 2}, {0, 3}, {0, -1}})
        EXPECT_EQ(model.GetValue(row, col), "");

    EXPECT_EQ(model.ClearAll(), 1);
    EXPECT_EQ(model.GetNumberRows(), 2);

    CLadderSymbolTableModel unbound;
    EXPECT_EQ(unbound.GetNumberRows(), 0);
    EXPECT_EQ(unbound.SetValue(0, 0, "x"), 0);
    EXPECT_EQ(unbound.DeleteRows(0, 1), -1);
    EXPECT_EQ(CLadderSymbolTableModel::ColumnTitle(1), wxString::FromUTF8("地址"));
}
