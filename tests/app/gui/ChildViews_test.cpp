// Child views of the main frame: lookup by key, the openers with their
// captions and page images, the locked frame, the system block view, the
// welcome page, the tree book, and the document's view requests.
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/gui/frame/StandInWindows.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "app/shell/CommandIds.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/gui/LayoutCheck.h"

using namespace shelltest;

namespace {

// Each test gets its own environment and main frame. The frame is made in SetUp, once env is fully
// constructed.
class ChildViews : public ::testing::Test
{
protected:
    void SetUp() override { frame = env.MakeFrame(); }
    int PageOf(wxWindow* child) { return frame->GetNotebook()->GetPageIndex(child); }
    size_t Pages() { return frame->GetNotebook()->GetPageCount(); }

    ShellEnv env;
    CMainFrame* frame = nullptr;
};

// The openers are plain function pointers, which lambdas without captures convert to, so one loop
// can run the same checks on every row.
struct OpenerRow {
    wxAuiMDIChildFrame* (*open)(CMainFrame&);
    const char* key;
    const char* caption;
};
// Captions are UTF-8 and compared whole, so each must match the frame's title character for
// character.
const OpenerRow kOpeners[] = {
    {[](CMainFrame& f) { return f.OpenCrossView(); }, "cross", "Cross Referece索引参考"},
    {[](CMainFrame& f) { return f.OpenLadderView(); }, "ld", "Ladder View 梯形图"},
    {[](CMainFrame& f) { return f.OpenMemoryView(); }, "memory", "Memory View 内存表"},
    {[](CMainFrame& f) { return f.OpenStatusView(); }, "status", "Status View 状态表"},
    {[](CMainFrame& f) { return f.OpenStlView(); }, "stlv", "STL View 指令表"},
    {[](CMainFrame& f) { return f.OpenSymbolView(); }, "symbol", "Symbol View 符合表"},
};

TEST_F(ChildViews, OpenersMakeAFrameUnderTheirKey)
{
    for (const OpenerRow& row : kOpeners) {
        wxAuiMDIChildFrame* child = row.open(*frame);
        ASSERT_NE(child, nullptr) << row.key;
        // No project is open here, so the ordinary view frame is expected and not the locked one.
        EXPECT_NE(dynamic_cast<CViewFrameStandIn*>(child), nullptr) << row.key;
        EXPECT_EQ(child->GetName(), row.key);
        EXPECT_EQ(child->GetTitle(), wxString::FromUTF8(row.caption));
        EXPECT_EQ(frame->FindChildView(row.key), child);
        const int i = PageOf(child);
        // Checked before the cast below: wxNOT_FOUND is -1 and would turn into a huge page number.
        ASSERT_NE(i, wxNOT_FOUND) << row.key;
        EXPECT_TRUE(frame->GetNotebook()->GetPageBitmap(static_cast<size_t>(i)).IsOk()) << row.key;
    }
    // The ladder view is made maximised.
    EXPECT_TRUE(dynamic_cast<CViewFrameStandIn*>(frame->FindChildView("ld"))->CreatedStyle() & wxMAXIMIZE);
    // The cross view is the contrast: it shows that the maximise style is not simply given to
    // every view.
    EXPECT_FALSE(dynamic_cast<CViewFrameStandIn*>(frame->FindChildView("cross"))->CreatedStyle() & wxMAXIMIZE);
    // Keys compare exactly; the two keys no view makes find nothing.
    for (const char* key : {"LD", "Ld", "ld ", "", "ioconfig", "VN5config", "sysblock", "wel"})
        EXPECT_EQ(frame->FindChildView(key), nullptr) << key;
}

// A child view is a frame class made as a child window: nothing meant for a
// top-level window may reach its widget.
TEST(ChildViewsOnScreen, TheMainFrameAndEveryViewShowWithoutGtkMessages)
{
    ShellEnv env;
    // Stands before MakeFrame so that messages raised while the main frame is being made count
    // too.
    guitest::StderrCatcher catcher;
    CMainFrame* frame = env.MakeFrame();
    for (const OpenerRow& row : kOpeners)
        ASSERT_NE(row.open(*frame), nullptr) << row.key;
    EXPECT_NE(frame->OpenWelcomeView(), nullptr);
    // GTK can complain as late as layout, so the messages are read only after the windows have
    // settled.
    guitest::WaitLaidOut(frame);
    EXPECT_EQ(catcher.GtkMessages(), std::vector<std::string>());
}

// Openers do not reuse an open frame, so two pages can share a key; the lookup must then settle on
// the lower one and move on when it goes.
TEST_F(ChildViews, TwoFramesOfOneKeyFindTheLowerPage)
{
    wxAuiMDIChildFrame* first = frame->OpenStatusView();
    // A view of another key is opened between the two, so the lookup also has to pass over a page
    // that does not match.
    frame->OpenSymbolView();
    wxAuiMDIChildFrame* second = frame->OpenStatusView();
    ASSERT_NE(first, second);
    EXPECT_LT(PageOf(first), PageOf(second));
    EXPECT_EQ(frame->FindChildView("status"), first);
    first->Close();
    // Closing finishes in the event loop, hence the wait; the check after it decides the result.
    guitest::YieldUntil([&] { return frame->FindChildView("status") == second; });
    EXPECT_EQ(frame->FindChildView("status"), second);
}

TEST_F(ChildViews, LockedProjectGetsTheLockedFrameUnderEveryKey)
{
    CLadderDoc* doc = env.NewProject();
    // Set before any view is opened, because the kind of frame is chosen at the moment of opening.
    doc->SetLocked(true);
    for (const OpenerRow& row : kOpeners) {
        wxAuiMDIChildFrame* child = row.open(*frame);
        ASSERT_NE(dynamic_cast<CLockedFrameStandIn*>(child), nullptr) << row.key;
        EXPECT_EQ(child->GetName(), row.key);
        EXPECT_EQ(child->GetTitle(), wxString::FromUTF8(row.caption));
        EXPECT_EQ(frame->FindChildView(row.key), child);
    }
    // The locked panel posts the typed text as 6008 with 8888.
    CommandCounter password(frame, Cmd::ProjectPassword);
    auto* locked = dynamic_cast<CLockedFrameStandIn*>(frame->FindChildView("ld"));
    // ChangeValue sets the text without sending a text event, so the only command counted comes
    // from SendPassword.
    locked->PasswordEntry()->ChangeValue("secret");
    locked->SendPassword();
    guitest::YieldUntil([&] { return !password.values.empty(); });
    // Exactly one command must arrive; the indexing below relies on it.
    ASSERT_EQ(password.values.size(), 1u);
    EXPECT_EQ(password.values[0], CmdValue::PasswordFromPanel);
    EXPECT_EQ(password.texts[0], "secret");
    // The typed password must not stay in the entry once it has been sent.
    EXPECT_TRUE(locked->PasswordEntry()->GetValue().empty());

    // A project that is not open is not locked for the views.
    doc->SetOpen(false);
    // The document still has its lock set, but it no longer counts. The returned frame is checked
    // rather than looked up by key, since the locked "cross" frame is still open on a lower page
    // and would be found first.
    EXPECT_NE(dynamic_cast<CViewFrameStandIn*>(frame->OpenCrossView()), nullptr);
}

TEST_F(ChildViews, SysBlockViewNeedsAConfigurationDocument)
{
    // Without a configuration document the opener gives null and must not leave an empty page
    // behind.
    EXPECT_EQ(frame->OpenSysBlockView(), nullptr);
    EXPECT_EQ(Pages(), 0u);

    // Nothing is passed to the opener: that this object exists is enough for the view to be made.
    ConfigDocDouble config;
    wxAuiMDIChildFrame* sysblock = frame->OpenSysBlockView();
    ASSERT_NE(sysblock, nullptr);
    EXPECT_EQ(sysblock->GetName(), "sysblock");
    EXPECT_EQ(sysblock->GetTitle(), wxString::FromUTF8("SysBlock 参数配置"));
    EXPECT_TRUE(frame->GetNotebook()->GetPageBitmap(static_cast<size_t>(PageOf(sysblock))).IsOk());

    wxAuiMDIChildFrame* other = frame->OpenMemoryView();
    // Selects the other page first, so that the selection check after the second opening proves a
    // real switch.
    frame->ActivateChild(other);
    ASSERT_EQ(frame->GetNotebook()->GetSelection(), PageOf(other));
    // The second time: the same frame, selected, nothing new.
    EXPECT_EQ(frame->OpenSysBlockView(), sysblock);
    // The two pages are the system block and the memory view; a third would mean that the second
    // call made a new frame.
    EXPECT_EQ(Pages(), 2u);
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), PageOf(sysblock));
}

TEST_F(ChildViews, WelcomePageTellsTheFrameWhenItCloses)
{
    wxAuiMDIChildFrame* welcome = frame->OpenWelcomeView();
    // The main frame keeps its own pointer to the welcome page besides the lookup by key. Closing
    // the page must clear both, or the pointer would dangle.
    frame->SetWelcomeFrame(welcome);
    EXPECT_EQ(welcome->GetName(), "wel");
    EXPECT_EQ(welcome->GetTitle(), wxString::FromUTF8("::Welcome 欢迎::"));
    EXPECT_TRUE(frame->GetNotebook()->GetPageBitmap(static_cast<size_t>(PageOf(welcome))).IsOk());
    EXPECT_EQ(frame->FindChildView("wel"), welcome);
    welcome->Close();
    guitest::YieldUntil([&] { return !frame->GetWelcomeFrame() && !frame->FindChildView("wel"); });
    EXPECT_EQ(frame->GetWelcomeFrame(), nullptr);
    EXPECT_EQ(frame->FindChildView("wel"), nullptr);
}

TEST_F(ChildViews, DocumentShowsItsBlocksInTheLadderView)
{
    CLadderDoc* doc = env.NewProject();
    // Null names no particular block; the checks below expect the main block to be shown, in a
    // ladder view that the document had opened by itself.
    doc->GetBlocks()->ShowBlock(nullptr);
    guitest::YieldUntil([&] { return frame->IsViewOpen("ld"); });
    auto* ld = dynamic_cast<CViewFrameStandIn*>(frame->FindChildView("ld"));
    ASSERT_NE(ld, nullptr);
    // One page per block, the main block shown.
    EXPECT_EQ(ld->Pages()->GetPageCount(), doc->GetBlocks()->AllBlocks().size());
    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    EXPECT_EQ(frame->ShownBlock("ld"), main);
    // The block keeps a pointer to its page, which must be the very page that the view holds for
    // it.
    EXPECT_EQ(main->GetLadderPage(), ld->PageOf(*main));
    EXPECT_TRUE(frame->IsViewOpen("ld"));
    EXPECT_FALSE(frame->IsViewOpen("stlv"));

    // View codes reach the pages and the frame.
    doc->GetBlocks()->NotifyAll(ViewCode::TextsChanged);
    // Only the last code is compared, as the page may have received others while it was being
    // built.
    EXPECT_EQ(ld->PageOf(*main)->codes.back(), ViewCode::TextsChanged);
    frame->SendViewCode("ld", ViewCode::CloseFind);
    // The whole list is compared, so the code sent to all blocks must not have reached the frame
    // itself.
    EXPECT_EQ(ld->frameCodes, std::vector<int>{ViewCode::CloseFind});

    // Closing the project detaches and removes the view.
    doc->CloseProject();
    guitest::YieldUntil([&] { return !frame->IsViewOpen("ld"); });
    EXPECT_FALSE(frame->IsViewOpen("ld"));
}

// Requests by key reuse an open view, unlike the openers above, which add a frame on each call.
TEST_F(ChildViews, ViewRequestsOfTheDocument)
{
    CLadderDoc* doc = env.NewProject();
    frame->OpenView("symbol");
    wxAuiMDIChildFrame* symbol = frame->FindChildView("symbol");
    ASSERT_NE(symbol, nullptr);
    frame->OpenView("cross");
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), PageOf(frame->FindChildView("cross")));
    // Opening an open view only activates it.
    frame->OpenView("symbol");
    // Three requests, two pages: the second "symbol" request added none.
    EXPECT_EQ(Pages(), 2u);
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), PageOf(symbol));
    frame->ActivateView("cross");
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), PageOf(frame->FindChildView("cross")));

    frame->DestroyView("cross");
    // Checked without a wait: destroying must hide the view from the lookup at once, while the
    // close below may need the event loop.
    EXPECT_FALSE(frame->IsViewOpen("cross")) << "a destroyed view is not found any more";
    frame->CloseView("symbol");
    guitest::YieldUntil([&] { return !frame->IsViewOpen("symbol"); });
    EXPECT_FALSE(frame->IsViewOpen("symbol"));
    EXPECT_EQ(Pages(), 0u);
    // The memory image of the document is the link's.
    EXPECT_NE(doc->GetMemImage(), nullptr);
    EXPECT_EQ(doc->GetMemImage()->GetPlcType(), 8);
}

TEST_F(ChildViews, TreeBookWidth)
{
    // The two widths cover both cases: 0 hides the tree, while 200 shows it at exactly that width.
    for (int width : {0, 200}) {
        auto* book = new CSysBlockTreebook;
        ASSERT_TRUE(book->CreateSysBlockTree(frame, 6999, 0, width));
        wxTreeCtrl* tree = book->GetTreeCtrl();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetName(), "treeCtrl");
        EXPECT_TRUE(tree->HasFlag(wxTR_HIDE_ROOT));
        EXPECT_TRUE(tree->GetRootItem().IsOk());
        EXPECT_TRUE(book->HasFlag(wxBK_LEFT));
        EXPECT_TRUE(book->HasFlag(wxBORDER_NONE));
        if (width == 0) {
            EXPECT_FALSE(tree->IsShown());
        } else {
            EXPECT_TRUE(tree->IsShown());
            EXPECT_EQ(tree->GetSize().x, 200);
        }
        // Each pass removes its book, so the next one starts without a sibling of the same window
        // id under the frame.
        book->Destroy();
    }
}

} // namespace
