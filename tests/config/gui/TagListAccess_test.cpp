// The usable tags of the document on a report list and a grid table.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/TagArea.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/gui/tagedit/TagListAccess.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"

// Checks two ways of showing tags: a report list filled from the current document, and a grid
// table loaded from the live image. The model is written and loaded first, and the list is filled
// once without a document and twice with one. The table part then uses a separate local tag list,
// so it does not depend on the document's tags.
TEST_F(ModelTest, TagListOnAListAndAGrid)
{
    WriteModel("S", "T", "[NAME]\nDevice=D\n[taghash]\nsize=4096\n");
    cfgMachine_LoadAll();
    ConfigDoc_Release();
    TagName_Reset();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tags");
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    frame->Show();
    TagList_FillListCtrl(list); // no document: untouched
    EXPECT_EQ(list->GetColumnCount(), 0);

    ConfigDoc_Create("T");
    CTagList* tags = TagList_GetCurrent();
    ASSERT_NE(tags, nullptr);
    // Only T1 and T3 are usable: the second line has a bad address and the fourth has no name.
    // List row 1 is therefore the tag at index 2.
    tags->LoadText("T1,vw0,first\r\nbad,qq\r\nT3,v0.1,third\r\n,vw4\r\n");
    TagList_FillListCtrl(list);
    ASSERT_EQ(list->GetColumnCount(), 3);
    wxListItem column;
    // The mask selects which fields GetColumn fills in; the title is only fetched with the text
    // bit set.
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(2, column);
    EXPECT_EQ(column.GetText(), "description");
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), "T3");
    EXPECT_EQ(list->GetItemText(1, 1), "V0.1");
    EXPECT_EQ(list->GetItemText(1, 2), "third");
    // Each row carries the address of the tag itself, so it is only valid while that tag exists.
    EXPECT_EQ(reinterpret_cast<CTag*>(list->GetItemData(0)), tags->At(0));

    // A list that has three columns keeps them.
    list->SetColumnWidth(0, 77);
    TagList_FillListCtrl(list);
    EXPECT_EQ(list->GetColumnWidth(0), 77);
    EXPECT_EQ(list->GetItemCount(), 2);

    // The grid table takes the live image's tag text.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "A,vw0\r\nB,vw2\r\n", nullptr));
    CTagList shown;
    CTagGridTable table(&shown);
    // The old tag shows that loading replaces: 2 tags remain afterwards, not 3.
    shown.LoadText("old,vw0\r\n");
    TagTable_LoadFromImage(table);
    ASSERT_EQ(shown.Count(), 2u);
    EXPECT_EQ(shown.At(1)->m_TagName, "B");
    // An image made without tag text empties the list rather than leaving A and B in place.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, nullptr, nullptr));
    TagTable_LoadFromImage(table);
    EXPECT_EQ(shown.Count(), 0u);

    ConfigDoc_Release();
    frame->Destroy();
    guitest::Yield();
    TagName_Reset();
}
