// The tag grid table on a real TagGrid: rows, edits, deletions and the change
// notification to the grid's parent.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "config/gui/tagedit/TagGridTable.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "support/gui/grid/TagGrid.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/TestUtil.h"

namespace {

// Drives a tag table through a live grid and checks each step in three places: the tag list, the
// grid's row count and the number of change events reaching the frame. The frame counts choice
// events whose id is -1, which arrive from its child grid. Events are run after the edits and
// before the counts are read. The steps build on each other, so the tags left by one block are the
// starting point of the next.
class Parent : public wxFrame
{
public:
    Parent() : wxFrame(nullptr, wxID_ANY, "tags")
    {
        Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            if (e.GetId() == -1)
                ++changes;
        });
    }
    int changes = 0;
};

} // namespace

TEST(TagGridTable, RowsEditsAndNotifications)
{
    TagName_Reset();
    g_RegEx_Sel = 0;
    CTagList list;
    // Gives T1,vw2 up to T5,vw10. No name or address repeats, so any duplicate mark seen later
    // comes from an edit.
    for (int i = 1; i <= 5; ++i)
        list.AddFromText(wxString::Format("T%d,vw%d", i, 2 * i), -1);
    Parent* frame = new Parent;
    TagGrid* grid = new TagGrid(frame);
    auto* table = new CTagGridTable(&list);
    // The grid owns the table and deletes it, but the table works on the local list, which
    // therefore has to outlive the frame.
    grid->SetTable(table, true);
    frame->Show();
    guitest::Yield();

    // Ten empty rows follow the tags: 5 tags give 15 rows, and later 8 give 18 and 3 give 13.
    EXPECT_EQ(grid->GetNumberRows(), 15);
    EXPECT_EQ(grid->GetNumberCols(), 4);
    EXPECT_EQ(table->GetColLabelValue(1), "tag name");
    EXPECT_EQ(table->GetRowLabelValue(0), "1");
    EXPECT_TRUE(table->CanGetValueAs(3, 0, wxGRID_VALUE_BOOL));
    EXPECT_FALSE(table->CanGetValueAs(3, 1, wxGRID_VALUE_BOOL));
    EXPECT_FALSE(table->CanGetValueAs(3, 1, wxGRID_VALUE_NUMBER));

    // The third empty row: tags 6, 7 and 8 appear and tag 8 gets the text.
    grid->SetCellValue(7, 2, "vw0100");
    guitest::Yield();
    EXPECT_EQ(list.Count(), 8u);
    EXPECT_EQ(grid->GetNumberRows(), 18);
    EXPECT_EQ(list.At(7)->m_ValueName, "VW100");
    EXPECT_EQ(list.At(5)->m_ValueName, "");
    EXPECT_EQ(frame->changes, 1);

    // Duplicate marks follow the names.
    grid->SetCellValue(6, 1, "T1");
    guitest::Yield();
    EXPECT_EQ(table->GetValue(0, 0), "Y");
    EXPECT_TRUE(table->GetValueAsBool(6, 0));
    EXPECT_EQ(table->GetValue(6, 0), "Y");
    EXPECT_EQ(frame->changes, 2);
    grid->SetCellValue(6, 3, "d");
    guitest::Yield();
    EXPECT_EQ(list.At(6)->m_Description, "d");
    EXPECT_EQ(frame->changes, 3);

    // Rows 4 to 8 of a table with 5 tags remove tags 4 and 5 only.
    table->DeleteRows(6, 2);
    table->DeleteRows(5, 1);
    guitest::Yield();
    ASSERT_EQ(list.Count(), 5u);
    frame->changes = 0;
    EXPECT_TRUE(table->DeleteRows(3, 5));
    guitest::Yield();
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(2)->m_TagName, "T3");
    EXPECT_EQ(grid->GetNumberRows(), 13);
    EXPECT_EQ(frame->changes, 1);
    EXPECT_TRUE(table->DeleteRows(3, 2)); // an empty row: nothing
    // Two blank tags go in before T2, which moves from index 1 to 3. The count of 2 below also
    // shows that deleting the empty rows sent no event.
    EXPECT_TRUE(table->InsertRows(1, 2));
    guitest::Yield();
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.At(3)->m_TagName, "T2");
    EXPECT_EQ(grid->GetNumberRows(), 15);
    EXPECT_EQ(frame->changes, 2);

    // Loading: the text's tags replace the list.
    CTagGridTable_LoadText(*table, "A,vw0\r\nB,qq\r\n");
    guitest::Yield();
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(grid->GetNumberRows(), 12);
    // Column 2 of the second tag is flagged because qq is not accepted as a value name, while vw0
    // is.
    EXPECT_TRUE(table->IsCellFlagged(1, 2));
    EXPECT_FALSE(table->IsCellFlagged(0, 2));
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("t.csv"), "C,vw4\r\n"));
    frame->changes = 0;
    EXPECT_EQ(grid->ImportFile(dir.file("t.csv").c_str()), 0);
    guitest::Yield();
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(frame->changes, 1);
    EXPECT_EQ(table->LoadFile(dir.file("none.csv").c_str()), -1);

    frame->Destroy();
    guitest::Yield();
    TagName_Reset();
}
