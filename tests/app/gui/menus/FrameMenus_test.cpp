// The bars and toolbars on the real main frame and its views: which bar each
// window gets, the locked project, file-browser mode, the update rules on the
// document bar while monitoring, the items no window handles, Exit from the SD
// pages.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/gui/menus/MenuBuilders.h"
#include "app/shell/CommandIds.h"
#include "comm/link/Rs232.h"
#include "ladder/doc/ProgramBlocks.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdPages.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/WxText.h"

using namespace shelltest;

namespace {

using testutil::U8;

// Gives the labels in bar order with their "&" marks kept, so the expected lists must spell the
// marks too. A null bar yields an empty list because the loop condition tests the pointer first;
// the comparison then fails instead of crashing.
std::vector<wxString> Titles(wxMenuBar* bar)
{
    std::vector<wxString> titles;
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i));
    return titles;
}

// Sends the command straight through the window's handlers, so they have run when
// ProcessWindowEvent returns. Being a command event, it climbs to the parent windows when the
// first one does not take it. The yield afterwards lets work the handlers queued take place before
// the caller looks at the result.
void MenuCommand(wxWindow* window, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(window);
    window->ProcessWindowEvent(e);
    guitest::Yield(30);
}

// Counts the frames and dialogs in the library's global list. Comparing two counts shows whether a
// command opened or closed one.
size_t TopWindows()
{
    return wxTopLevelWindows.GetCount();
}

class FrameMenus : public ::testing::Test
{
protected:
    // The debug-run flag outlives a single test, so it is cleared here, where it happens even when
    // a fatal assertion left the body early. The body runs before env is destroyed.
    ~FrameMenus() override { SetPlcDebugRun(false); }
    ShellEnv env;
};

TEST_F(FrameMenus, EachWindowKindGetsItsBar)
{
    CMainFrame* frame = env.MakeFrame();
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(Titles(frame->GetMenuBar()),
              (std::vector<wxString> {U8("&File文件"), U8("&Edit编辑"), U8("&VN5控制器"), U8("&View视图"),
                                      "&Tools", U8("&Window窗口"), U8("&Help帮助")}));
    // The frame's Tools menu also opens the remote I/O tool and the analogue calibrations.
    wxMenu* tools = frame->GetMenuBar()->GetMenu(4);
    // The count is unsigned: with two items, n - 3 would wrap to a huge position, so this has to
    // stop the test first.
    ASSERT_GE(tools->GetMenuItemCount(), 3u);
    const size_t n = tools->GetMenuItemCount();
    // Positions are taken from the end, so items added higher up in the Tools menu do not disturb
    // these checks.
    EXPECT_EQ(tools->FindItemByPosition(n - 3)->GetItemLabelText(), "I/O Configuration...");
    EXPECT_EQ(tools->FindItemByPosition(n - 2)->GetItemLabelText(), "ADJ AI...");
    EXPECT_EQ(tools->FindItemByPosition(n - 1)->GetItemLabelText(), "ADJ AO...");
    EXPECT_EQ(tools->FindItemByPosition(n - 1)->GetId(), 6386);

    wxAuiMDIChildFrame* welcome = frame->OpenWelcomeView();
    ASSERT_NE(welcome->GetMenuBar(), nullptr);
    // Six is the frame's seven titles less Edit, which the next check confirms. FindMenu ignores
    // the "&" mark, so the title is given without it.
    EXPECT_EQ(welcome->GetMenuBar()->GetMenuCount(), 6u);
    EXPECT_EQ(welcome->GetMenuBar()->FindMenu(U8("Edit编辑")), wxNOT_FOUND);

    CLadderDoc* doc = env.NewProject();
    // Showing a null block is enough to bring up the "ld" child view, which is looked up only
    // after events have run.
    doc->GetBlocks()->ShowBlock(nullptr);
    guitest::Yield(50);
    wxAuiMDIChildFrame* ladder = frame->FindChildView("ld");
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(ladder->GetMenuBar(), nullptr);
    EXPECT_EQ(Titles(ladder->GetMenuBar()),
              (std::vector<wxString> {U8("&File文件"), U8("&Edit编辑"), U8("&VN5控制器"), U8("&Debug监控"),
                                      U8("&View视图"), "&Tools", U8("&Window窗口"), U8("&Help帮助")}));
    wxAuiMDIChildFrame* symbol = frame->OpenSymbolView();
    ASSERT_NE(symbol->GetMenuBar(), nullptr);
    EXPECT_EQ(symbol->GetMenuBar()->GetMenuCount(), 8u);
    // The symbol bar and the other document bars both hold eight menus, so the count cannot tell
    // them apart. Item 6174 marks the table Edit menu and 6015 the ordinary one; the loop below
    // expects 6015 in the other views.
    EXPECT_NE(symbol->GetMenuBar()->FindItem(6174), nullptr) << "the table Edit menu";
    EXPECT_EQ(symbol->GetMenuBar()->FindItem(6015), nullptr);
    for (wxAuiMDIChildFrame* view : {frame->OpenStlView(), frame->OpenMemoryView(), frame->OpenCrossView()}) {
        ASSERT_NE(view->GetMenuBar(), nullptr) << view->GetName();
        EXPECT_EQ(view->GetMenuBar()->GetMenuCount(), 8u) << view->GetName();
        EXPECT_NE(view->GetMenuBar()->FindItem(6015), nullptr) << view->GetName();
    }

    // While the project waits for its password a view opens its locked frame, without a bar.
    ASSERT_TRUE(doc->SetPassword("pw"));
    // The lock has to be on before the status view opens, since this checks what a newly opened
    // view gets.
    doc->SetLocked(true);
    wxAuiMDIChildFrame* locked = frame->OpenStatusView();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetMenuBar(), nullptr);
    // Unlocked again so that the system block view below opens with its ordinary bar.
    doc->SetLocked(false);

    // The build and view toolbars; both display switches on at start.
    for (const char* pane : {"File", "Edit", "Bulid", "view"})
        EXPECT_TRUE(frame->GetAuiManager().GetPane(pane).IsOk()) << pane;
    // An unknown pane name gives a pane without a window, and the cast of that null pointer is
    // null as well, so the assertion covers both a missing pane and a wrong window type.
    auto* view = dynamic_cast<wxToolBar*>(frame->GetAuiManager().GetPane("view").window);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetToolState(Cmd::BlockTitle));
    EXPECT_TRUE(view->GetToolState(Cmd::CommentTable));
    auto* build = dynamic_cast<wxToolBar*>(frame->GetAuiManager().GetPane("Bulid").window);
    ASSERT_NE(build, nullptr);
    // The size is compared after FromDIP, so the check also holds on displays where 16 logical
    // pixels are more than 16 physical ones.
    EXPECT_EQ(build->GetToolBitmapSize(), frame->FromDIP(wxSize(16, 16)));
    // Separators count as tools here.
    EXPECT_EQ(build->GetToolsCount(), 10u);

    // The system block frame: the configuration's File and Controller menus.
    ConfigDocDouble config;
    wxAuiMDIChildFrame* sysblock = frame->OpenSysBlockView();
    ASSERT_NE(sysblock, nullptr);
    EXPECT_EQ(Titles(sysblock->GetMenuBar()),
              (std::vector<wxString> {"&File", "&Controller", "&Tools", "&Help"}));
}

TEST_F(FrameMenus, FileBrowserModeHasTheShortBarsAndNoToolbars)
{
    CMainFrame* frame = env.MakeFrame(true);
    EXPECT_EQ(Titles(frame->GetMenuBar()), (std::vector<wxString> {"&File", U8("&Help帮助")}));
    for (const char* pane : {"File", "Edit", "Bulid", "view"})
        EXPECT_FALSE(frame->GetAuiManager().GetPane(pane).IsOk()) << pane;
    // A project can still be opened in this mode, and its ladder view must get the same short bar
    // as the frame.
    env.NewProject()->GetBlocks()->ShowBlock(nullptr);
    guitest::Yield(50);
    wxAuiMDIChildFrame* ladder = frame->FindChildView("ld");
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(ladder->GetMenuBar(), nullptr);
    EXPECT_EQ(Titles(ladder->GetMenuBar()), (std::vector<wxString> {"&File", U8("&Help帮助")}));
    wxMenu* help = ladder->GetMenuBar()->GetMenu(1);
    EXPECT_EQ(help->GetMenuItemCount(), 5u);
    EXPECT_EQ(help->FindItem(Cmd::UpdateCheck), nullptr);
}

TEST_F(FrameMenus, MonitoringDisablesTheTransfersAndCompilesAndTicksTheMonitor)
{
    CMainFrame* frame = env.MakeFrame();
    // The frame's starting bar has no Debug menu, so the document bar is put on the frame itself,
    // where DoMenuUpdates refreshes it.
    frame->SetMenuBar(MakeMenuBar_Document());
    CLadderDoc* doc = env.NewProject();
    // Returns enabled and ticked as a pair. The update rules run first, because an item otherwise
    // keeps the state of the last refresh. A missing item is reported and gives false for both,
    // and only checkable items are asked for their tick.
    auto state = [&](int id) {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        return std::make_pair(item && item->IsEnabled(), item && item->IsCheckable() && item->IsChecked());
    };
    const int idle[] = {Cmd::CompileBlock, Cmd::CompileProject};
    for (int id : idle)
        EXPECT_TRUE(state(id).first) << id;
    EXPECT_FALSE(state(Cmd::PlcMonitor).second);
    // Monitoring is set up from two sides, the global flag and the document's view mode; both are
    // undone below to show that the items recover.
    SetPlcDebugRun(true);
    doc->SetViewMode(true);
    const int transfers[] = {Cmd::PlcDownload, Cmd::PlcUpload, Cmd::CompileBlock, Cmd::CompileProject};
    for (int id : transfers)
        EXPECT_FALSE(state(id).first) << id;
    EXPECT_TRUE(state(Cmd::PlcMonitor).second);
    doc->SetViewMode(false);
    SetPlcDebugRun(false);
    EXPECT_FALSE(state(Cmd::PlcMonitor).second);
    EXPECT_TRUE(state(Cmd::CompileProject).first);
}

TEST_F(FrameMenus, ItemsNoWindowHandlesChangeNothing)
{
    CMainFrame* frame = env.MakeFrame();
    frame->SetMenuBar(MakeMenuBar_Document());
    env.NewProject();
    // Baselines for the loop: a command that opened a dialog, frame or notebook page would change
    // one of these counts.
    const size_t windows = TopWindows();
    const size_t pages = frame->GetNotebook()->GetPageCount();
    for (int id : {6052, 6055, 6057, 6058, 6059, 6060, 6061, 6271, 6272, 6274, 6275, 6276, 6391, 6518, 6519, 6520,
                   6521}) {
        // Items 6271 and 6391 may be absent from the bar; the other ids must be present. All of
        // them are sent as commands either way.
        ASSERT_NE(frame->GetMenuBar()->FindItem(id) != nullptr || id == 6271 || id == 6391, false) << id;
        wxCommandEvent e(wxEVT_MENU, id);
        // False means that no handler on the way took the event, which is stronger than seeing no
        // effect.
        EXPECT_FALSE(frame->ProcessWindowEvent(e)) << id << " has no handler";
        guitest::Yield(20);
        EXPECT_EQ(TopWindows(), windows) << id;
        EXPECT_EQ(frame->GetNotebook()->GetPageCount(), pages) << id;
    }
    // Clear has a handler that does nothing.
    MenuCommand(frame, Cmd::PlcClear);
    EXPECT_EQ(TopWindows(), windows);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), pages);
}

TEST_F(FrameMenus, ExitInTheSdPagesReachesTheMainFrame)
{
    CMainFrame* frame = env.MakeFrame();
    MenuCommand(frame, Cmd::SdFileConverter);
    MenuCommand(frame, Cmd::SdFileBrowser);
    // Opening the pages sets these globals, and everything below dereferences them.
    ASSERT_TRUE(g_SdConvertPage && g_SdBrownPage);
    wxMenuBar* converterBar = g_SdConvertPage->GetMenuBar();
    ASSERT_NE(converterBar, nullptr);
    EXPECT_EQ(Titles(converterBar), (std::vector<wxString> {"&File", "Format Set", U8("&Help帮助")}));
    wxMenuBar* browserBar = g_SdBrownPage->GetMenuBar();
    ASSERT_NE(browserBar, nullptr);
    EXPECT_EQ(Titles(browserBar), (std::vector<wxString> {"&File", U8("&VN5控制器"), U8("&Help帮助")}));
    EXPECT_NE(browserBar->FindItem(Cmd::CommSettings), nullptr);
    // The casts give both pages one type, which the braced list needs.
    for (wxWindow* page : {static_cast<wxWindow*>(g_SdConvertPage), static_cast<wxWindow*>(g_SdBrownPage)}) {
        // A new counter for each page, so a size of one means that this page's Exit arrived
        // exactly once.
        CommandCounter exits(frame, Cmd::Exit);
        MenuCommand(page, Cmd::Exit);
        EXPECT_EQ(exits.values.size(), 1u) << "the page leaves Exit to the main frame";
    }
}

} // namespace
