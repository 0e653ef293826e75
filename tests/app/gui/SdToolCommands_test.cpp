// The main frame's commands of the SD pages, the SD viewer frame and the remote
// I/O configuration tool, on a real main frame.
#include <wx/listbox.h>

#include "app/gui/frame/OutputListBox.h"
#include "app/shell/CommandIds.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tools/gui/IOConfigFrame.h"
#include "tools/gui/IOConfigIds.h"

using namespace shelltest;

namespace {

// The event goes through the frame's own handlers before ProcessWindowEvent returns; the yield
// then lets work they queued run, so callers can check the result at once.
void SdCommand(CMainFrame* f, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(f);
    f->ProcessWindowEvent(e);
    guitest::Yield(20);
}

} // namespace

TEST(SdToolCommands, PagesViewerAndToolOpenOnceEach)
{
    ShellEnv env;
    RecordingHost host;
    CMainFrame* f = env.MakeFrame();
    wxAuiNotebook* book = f->GetNotebook();
    // The frame may start with pages of its own, so later counts are taken relative to this one.
    const size_t pages = book->GetPageCount();

    SdCommand(f, Cmd::SdFileConverter);
    ASSERT_TRUE(g_SdConvertPage);
    SysSdFileConvertFrame* converter = g_SdConvertPage;
    SdCommand(f, Cmd::SdFileConverter);
    EXPECT_EQ(g_SdConvertPage, converter);
    SdCommand(f, Cmd::SdFileBrowser);
    ASSERT_TRUE(g_SdBrownPage);
    SysSdFileBrownFrame* browser = g_SdBrownPage;
    SdCommand(f, Cmd::SdFileBrowser);
    EXPECT_EQ(g_SdBrownPage, browser);
    // Four commands have run, two for each page, yet the notebook has grown by two.
    EXPECT_EQ(book->GetPageCount(), pages + 2);
    EXPECT_EQ(book->GetPage(book->GetSelection()), browser) << "the second command selects the page";
    // The browser page is selected at this point, so the converter's command has to move the
    // selection back without making a page.
    SdCommand(f, Cmd::SdFileConverter);
    EXPECT_EQ(book->GetPage(book->GetSelection()), converter);

    // The converter page's open step empties the main frame's output pane.
    f->OutBarAppend("before");
    // Without a line in the pane first, the zero count below would prove nothing.
    ASSERT_GT(f->GetOutputPane()->GetCount(), 0u);
    testutil::TempDir tmp;
    ASSERT_TRUE(testutil::WriteFile(tmp.file("230101"), ""));
    EXPECT_EQ(converter->Panel()->SdFileCheck(wxString::FromUTF8(tmp.file("230101"))), 1);
    EXPECT_EQ(f->GetOutputPane()->GetCount(), 0u);

    SdCommand(f, Cmd::SdLogFile);
    ASSERT_TRUE(g_SdFrame);
    sdfilefram* viewer = g_SdFrame;
    SdCommand(f, Cmd::SdLogFile);
    EXPECT_EQ(g_SdFrame, viewer);
    viewer->Destroy();
    // A top-level window's Destroy is deferred until the event loop is idle, so the pointer is
    // checked only after a yield.
    guitest::Yield(20);
    EXPECT_EQ(g_SdFrame, nullptr);

    SdCommand(f, ID_TOOLS_IOCONFIG);
    ASSERT_TRUE(f->IoConfig().Frame());
    CIOConfigFrame* tool = f->IoConfig().Frame();
    SdCommand(f, ID_TOOLS_IOCONFIG);
    EXPECT_EQ(f->IoConfig().Frame(), tool);

    env.DestroyFrame();
    EXPECT_EQ(g_SdConvertPage, nullptr);
    EXPECT_EQ(g_SdBrownPage, nullptr);
    // This state is global and outlives the frame; resetting it keeps it from reaching later tests
    // in the same process.
    g_SdState.Reset();
}
