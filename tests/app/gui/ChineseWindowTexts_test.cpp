// KavelStudio in Chinese, in the test application, once without the system's
// Chinese locale and once with it, driven through the display: the SD viewer
// (Tools > "SD文件...") and the converter page (the workspace tree's
// "文件转Execl" in the file browser mode) name the value formats of a log in
// Chinese, and their "Format Set" menu offers "无"; the workspace pane's caption
// is "工作区"; the About box (Help > About) describes the program in Chinese;
// the data-log page offers its trigger modes in Chinese, and one is chosen with
// the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/ShellApp.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/CommandIds.h"
#include "config/datalog/gui/DlogFilePage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/ModelLoader.h"
#include "config/gui/WidgetsPage.h"
#include "editor/views/SysBlockPlan.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "tests/app/gui/ChineseAppRun.h"
#include "tests/common/TestUtil.h"
#include "tests/common/WxText.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/WindowTree.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

// The file's own names (a batch of the unity build holds other files).
namespace chinese_window_texts {

using testutil::Utf8;

// The whole display, as it shows the windows and their pop-ups.
wxBitmap CaptureScreen()
{
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC mem(bmp);
    mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    mem.SelectObject(wxNullBitmap);
    return bmp;
}

// The texts of one column of a list, top to bottom.
std::vector<std::string> Column(wxListCtrl* list, int column)
{
    std::vector<std::string> texts;
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(Utf8(list->GetItemText(row, column)));
    return texts;
}

// Chooses the item `id` of a menu of `frame`'s bar with the keys: Alt and the
// menu's letter open it, Up from its bottom (the same whether GTK selected the
// first item or none) reaches the item, Return.
bool ChooseWithArrows(wxFrame* frame, char menuLetter, int id)
{
    wxMenu* menu = nullptr;
    if (!frame->GetMenuBar() || !frame->GetMenuBar()->FindItem(id, &menu) || !menu)
        return false;
    int up = 0;
    bool below = false;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetId() == id)
            below = true;
        if (below && !item->IsSeparator())
            ++up;
    }
    wxUIActionSimulator sim;
    const wxRect r = frame->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    if (!guitest::SettleInput(sim))
        return false;
    sim.Char(menuLetter, wxMOD_ALT);
    if (!guitest::SettleInput(sim))
        return false;
    for (int i = 0; i < up; ++i) {
        sim.Char(WXK_UP);
        if (!guitest::SettleInput(sim))
            return false;
    }
    sim.Char(WXK_RETURN);
    return guitest::SettleInput(sim);
}

wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text)
{
    if (!item.IsOk())
        return wxTreeItemId();
    if (tree->GetItemText(item) == text)
        return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        if (const wxTreeItemId found = FindItem(tree, child, text); found.IsOk())
            return found;
    return wxTreeItemId();
}

// A log of three value formats (a signed 16-bit, an unsigned 8-bit and a float
// column), three records.
const char* const kThreeFormats = "--version 2 --stamp 0 --col VB:int_16:100:3 --col MB:uint_8:0:2 "
                                  "--col VB:float:20:1 --records 3";
const std::vector<std::string> kThreeFormatNames = {"有符号16位整数", "无符号8位整数", "浮点数"};

// With the system's locale or without it.
class ChineseWindows : public ChineseAppRun
{
protected:
    ChineseWindows()
    {
        if (!constructed)
            return;
        // The file chooser keeps its settings in memory, not in the desktop's store.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        g_SdState.Reset();
        SdCfg_ResetState();
    }
    ~ChineseWindows() override
    {
        g_SdState.Reset();
        SdCfg_ResetState();
    }
    void StartIn(const std::vector<std::string>& args)
    {
        if (!constructed)
            GTEST_SKIP() << "localedef could not compile zh_CN.UTF-8 here";
        ASSERT_NE(Start(args), nullptr);
        ASSERT_EQ(AppLanguage_Chosen(), 2);
        ASSERT_TRUE(guitest::YieldUntil([&] { return frame->IsShownOnScreen(); }));
        guitest::Yield(100);
    }
    // File > Open of the window `top` shows (Alt+F, O), `path` typed into the
    // chooser; true once the report names the file.
    bool OpenLog(wxFrame* top, wxTextCtrl* report, const std::string& path)
    {
        sdgui::FileChooserHand hand({path});
        return sdgui::ChooseByMnemonics(top, 'f', 'o') && guitest::YieldUntil([&] { return hand.Done(); }) &&
               guitest::YieldUntil([&] { return report->GetValue().StartsWith(wxString::FromUTF8(path)); });
    }
    std::string Name(const std::string& what) const
    {
        return what + (GetParam() ? "-with-locale" : "-without-locale");
    }
};

TEST_P(ChineseWindows, TheSdViewerNamesTheValueFormatsInChinese)
{
    StartIn({});
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string path = home.path() + "/231231";
    ASSERT_TRUE(sdtest::WriteLog(path, kThreeFormats));

    ASSERT_TRUE(ChooseWithArrows(frame, 't', Cmd::SdLogFile));
    ASSERT_TRUE(guitest::YieldUntil([] { return g_SdFrame && g_SdFrame->IsShownOnScreen(); }));
    sdfilefram* viewer = g_SdFrame;
    viewer->SetSize(1000, 700);
    // The viewer in front of the main frame, with the keyboard.
    viewer->Raise();
    viewer->SetFocus();
    ASSERT_TRUE(guitest::WaitForKeyboardFocus(viewer, 10));
    guitest::Yield(100);
    ASSERT_TRUE(OpenLog(viewer, viewer->Report(), path));
    ASSERT_EQ(viewer->HeadList()->GetItemCount(), 3);
    EXPECT_EQ(Column(viewer->HeadList(), 3), kThreeFormatNames);
    EXPECT_EQ(sdgui::FormatSetItems(viewer->GetMenuBar()), (std::vector<wxString>{wxString::FromUTF8("无*")}));
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(viewer), Name("chinese-sd-viewer"));
    viewer->Destroy();
    guitest::Yield(50);
}

TEST_P(ChineseWindows, TheConverterPageFromTheTreeNamesTheValueFormatsInChinese)
{
    StartIn({"-f"});
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string path = home.path() + "/231231";
    ASSERT_TRUE(sdtest::WriteLog(path, kThreeFormats));
    // The workspace pane under its Chinese caption.
    const wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane("BROW");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(Utf8(pane.caption), "工作区");

    // A click on the tree's "文件转Execl" opens the converter page.
    ASSERT_NE(frame->GetWorkspacePanel(), nullptr);
    wxTreeCtrl* tree = guitest::FindBelow<wxTreeCtrl>(frame->GetWorkspacePanel()->Window());
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId item = FindItem(tree, tree->GetRootItem(), wxString::FromUTF8("文件转Execl"));
    ASSERT_TRUE(item.IsOk());
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
    {
        wxUIActionSimulator sim;
        sim.MouseMove(tree->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
        ASSERT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    ASSERT_TRUE(guitest::YieldUntil([] { return g_SdConvertPage && g_SdConvertPage->IsShownOnScreen(); }));
    SysSdFileConvert* panel = g_SdConvertPage->Panel();
    guitest::Yield(100);

    ASSERT_TRUE(OpenLog(frame, panel->Report(), path));
    ASSERT_EQ(panel->HeadList()->GetItemCount(), 3);
    EXPECT_EQ(Column(panel->HeadList(), 3), kThreeFormatNames);
    EXPECT_EQ(sdgui::FormatSetItems(frame->GetMenuBar()), (std::vector<wxString>{wxString::FromUTF8("无*")}));
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(frame), Name("chinese-sd-converter"));
}

TEST_P(ChineseWindows, TheAboutBoxDescribesTheProgramInChinese)
{
    StartIn({});
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<std::string> texts;
    sdgui::ModalDriver driver;
    driver.Expect([](wxDialog*) { return true; },
                  [&](wxDialog* about) {
                      guitest::Yield(200);
                      guitest::CollectStaticTexts(about, texts);
                      guitest::SaveScreenshot(CaptureScreen(), Name("chinese-about-box"));
                      EXPECT_TRUE(sdgui::ClickOn(about->FindWindow(wxID_OK)));
                  });
    ASSERT_TRUE(sdgui::ChooseByMnemonics(frame, 'h', 'a'));
    ASSERT_TRUE(guitest::YieldUntil([&] { return driver.Pending() == 0 && !texts.empty(); }));
    guitest::Yield(100);
    EXPECT_TRUE(guitest::AnyContains(texts, "本软件界面简洁，使用方便。")) << texts.size();
    EXPECT_TRUE(guitest::AnyContains(texts, "图形界面库："));
    EXPECT_TRUE(guitest::AnyContains(texts, "运行于 "));
    EXPECT_TRUE(guitest::AnyContains(texts, "编译器：g++ "));
    EXPECT_TRUE(guitest::AnyContains(texts, "编译于 "));
    EXPECT_FALSE(guitest::AnyContains(texts, "This software interface"));
}

TEST_P(ChineseWindows, TheDataLogPageOffersItsTriggerModesInChinese)
{
    StartIn({});
    if (IsSkipped() || HasFatalFailure())
        return;
    cfgMachine_LoadAll();
    ASSERT_TRUE(ConfigDoc_Create("KV-M20"));
    auto* sysblock = dynamic_cast<CSysBlockFrame*>(frame->OpenSysBlockView());
    ASSERT_NE(sysblock, nullptr);
    guitest::Yield(30);
    int node = -1;
    for (int n = 0; n < sysblock->NodeCount(); ++n)
        if (Utf8(sysblock->Book()->GetPageText(static_cast<size_t>(n))) == "数据记录1")
            node = n;
    ASSERT_NE(node, -1);
    wxCommandEvent select(wxEVT_MENU, SysBlock_SelectFirst + node);
    sysblock->GetEventHandler()->ProcessEvent(select);
    guitest::Yield(50);
    auto* page = dynamic_cast<dlog_file*>(sysblock->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    wxChoice* trigger = page->TriggerChoice();
    ASSERT_TRUE(guitest::YieldUntil([&] { return trigger->IsShownOnScreen(); }));
    std::vector<std::string> modes;
    for (unsigned i = 0; i < trigger->GetCount(); ++i)
        modes.push_back(Utf8(trigger->GetString(i)));
    EXPECT_EQ(modes, (std::vector<std::string>{"<无>", "外部触发", "毫秒定时", "秒定时"}));

    // The list as GTK shows it, opened with a click; the arrow keys and Return
    // choose "毫秒定时" there, whose time runs from 100.
    trigger->SetSelection(0);
    wxUIActionSimulator sim;
    const wxRect r = trigger->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.MouseClick();
    ASSERT_TRUE(guitest::SettleInput(sim));
    guitest::Yield(300);
    guitest::SaveScreenshot(CaptureScreen(), Name("chinese-datalog-triggers"));
    for (int key : {WXK_DOWN, WXK_DOWN, WXK_RETURN}) {
        sim.Char(key);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    ASSERT_TRUE(guitest::YieldUntil([&] { return trigger->GetSelection() == 2; }, 10));
    EXPECT_EQ(trigger->GetSelection(), 2);
    EXPECT_EQ(Utf8(trigger->GetStringSelection()), "毫秒定时");
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(frame), Name("chinese-datalog-trigger-chosen"));
    auto* time = dynamic_cast<wxSpinCtrl*>(page->FindWindow(DlogFileId::Time));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetMin(), 100);
}

INSTANTIATE_TEST_SUITE_P(SystemLocale, ChineseWindows, ::testing::Values(false, true), ChineseAppRun::LocaleName);

} // namespace chinese_window_texts
