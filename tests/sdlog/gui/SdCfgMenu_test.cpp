// The "Format Set" menu on a real frame, and the header descriptor list.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/SdCfgMenu.h"
#include "sdlog/gui/SdFileFields.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/sdlog/SdlogFixture.h"

namespace {

// Each item as "label" with "*" for a checked radio item and "-" for a separator.
std::vector<std::string> Items(wxMenu* menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            out.push_back("-");
            continue;
        }
        // GetItemLabel() keeps the mnemonic marks, so a set called "R&D" must read "R&&D" here. A
        // single "&" would be taken as a shortcut mark and vanish from the display.
        std::string s = item->GetItemLabel().ToStdString(wxConvUTF8);
        if (item->IsRadio() && item->IsChecked())
            s += "*";
        out.push_back(s);
    }
    return out;
}

void Store(const sdtest::StateGuard& g, const std::string& name, const std::string& text)
{
    // The set folder may not exist yet in a fresh state, and writing the file would fail without
    // it.
    std::filesystem::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + name + ".txls", text));
}

} // namespace

TEST(SdCfgMenu, ItemsOfTheMenu)
{
    // The stored files, the remembered set name and the menu that must result. A missing or empty
    // name falls back to the first set in the sorted order A, a, b, or to "None" when no set is
    // stored. With a stored set called "None" the label appears twice and the fixed first item is
    // the one checked.
    struct Case {
        std::vector<std::string> files;
        const char* current;
        std::vector<std::string> items;
    } cases[] = {
        {{}, "", {"None*", "-", "Format Set", "Paras test..."}},
        {{"b", "A", "a"}, "", {"None", "A*", "a", "b", "-", "Format Set", "Paras test..."}},
        {{"b", "A"}, "gone", {"None", "A*", "b", "-", "Format Set", "Paras test..."}},
        {{}, "gone", {"None*", "-", "Format Set", "Paras test..."}},
        {{"None", "x"}, "None", {"None*", "None", "x", "-", "Format Set", "Paras test..."}},
        {{"R&D"}, "R&D", {"None", "R&&D*", "-", "Format Set", "Paras test..."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.current);
        // A new guard for each case, so sets stored for one case do not appear in the menu of the
        // next.
        sdtest::StateGuard g;
        for (const std::string& f : c.files)
            Store(g, f, "[colinfo]\ncols=1\n[col0]\nalias=" + f + "\n");
        // The name has to be set before the menu is built, because building it decides which item
        // is checked.
        g_SdCfgName = c.current;
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "menu");
        wxMenuBar* bar = new wxMenuBar;
        wxMenu* menu = SdCfg_FormatSetMenu(nullptr);
        // The bar takes over the menu and the frame takes over the bar, so destroying the frame at
        // the end of the case frees them together.
        bar->Append(menu, "Format Set");
        frame->SetMenuBar(bar);
        frame->Show();
        guitest::Yield();
        EXPECT_EQ(Items(menu), c.items);
        // Names and items run in parallel: item k has the id SdCfg_IdFirstSet + k, with the fixed
        // "None" at k = 0. A set command finds its name by that difference.
        ASSERT_EQ(g_SdCfgMenuItems.size(), g_SdCfgNames.size());
        for (size_t k = 0; k < g_SdCfgMenuItems.size(); ++k)
            EXPECT_EQ(g_SdCfgMenuItems[k]->GetId(), SdCfg_IdFirstSet + int(k));
        EXPECT_EQ(menu->FindItem(SdCfg_IdFormatEditor)->GetHelp(), "Set Export excel file foramt...");
        EXPECT_EQ(menu->FindItem(SdCfg_IdParserTest)->GetHelp(), "Paras test...");
        // The chosen set is loaded (also a stored "None"), not applied.
        if (std::filesystem::exists(g.setDir() + g_SdCfgName.ToStdString() + ".txls")) {
            ASSERT_EQ(g_SdCfgList.size(), 1u);
            EXPECT_EQ(g_SdCfgList[0]->alias, g_SdCfgName);
        } else {
            EXPECT_TRUE(g_SdCfgList.empty());
        }
        // Loading a set fills g_SdCfgList only; the view list stays empty as long as no log is
        // shown with the set.
        EXPECT_TRUE(g_SetViewList.empty());
        // Destroy() is carried out later, from the event loop, so the Yield finishes this frame
        // before the next case builds its own.
        frame->Destroy();
        guitest::Yield();
    }
}

TEST(SdCfgMenu, HeaderListOfTheFixture)
{
    sdtest::StateGuard g;
    const std::string path = g.file("fixture");
    // Two descriptors of different width. The bytes column is quantity times size: 3 values of 2
    // bytes make 6, and 2 values of 4 bytes make 8.
    ASSERT_TRUE(sdtest::WriteLog(path, "--version 2 --col VB:int_16:100:3 --col AIW:uint_32:4:2 --records 5"));
    ASSERT_EQ(SdFile_Open(path), SdCheck_Ok);
    DataTypeNames_Init();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "list");
    wxListCtrl* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 150), wxLC_REPORT);
    SdFile_InitHeadList(list);
    frame->Show();
    ASSERT_EQ(list->GetColumnCount(), 5);
    const char* titles[] = {"MType", "Address", "Qty", "Format", "Bytes"};
    // The text has to be measured in the list's own font, or the width check below would compare
    // against another text size.
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    for (int c = 0; c < 5; ++c) {
        wxListItem col;
        // GetColumn() fills only the fields named in the mask, so text and alignment must be asked
        // for first.
        col.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(c, col);
        EXPECT_EQ(col.GetText(), titles[c]);
        EXPECT_EQ(col.GetAlign(), wxLIST_FORMAT_LEFT);
    }
    // Wide enough for the Chinese sample of the format column.
    EXPECT_GE(list->GetColumnWidth(3), dc.GetTextExtent(wxString::FromUTF8("有符号32位整数W")).x + 12);

    SdFile_FillHeadList(list, g_SdState.g_SdHead);
    SdFile_FillHeadList(list, g_SdState.g_SdHead);  // rows are replaced, not added
    // Two rows after two fills; adding instead of replacing would give four.
    ASSERT_EQ(list->GetItemCount(), 2);
    const std::vector<std::vector<wxString>> rows = {{"VB", "100", "3", "int_16", "6"},
                                                     {"AIW", "4", "2", "uint_32", "8"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(list->GetItemText(r, c), rows[r][c]) << r << "," << c;
    frame->Destroy();
    guitest::Yield();
}
