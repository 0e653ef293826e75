// The remembering splitter: its memory of the two panes, replacement, and the
// split it makes again after a user unsplit.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "support/gui/splitter/MySplitterWindow.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

class Splitter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(20, 20), wxSize(400, 300));
        splitter = new MySplitterWindow(frame);
        top = new wxPanel(splitter);
        bottom = new wxPanel(splitter);
        other = new wxPanel(splitter);
        other->Hide();
        frame->Show();
        guitest::Yield(50);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield(20);
    }
    // The user's double-click on the sash, through the pointer.
    void DoubleClickSash()
    {
        guitest::Yield(50);
        const int y = splitter->GetSashPosition() + splitter->GetSashSize() / 2;
        const wxPoint at = splitter->ClientToScreen(wxPoint(splitter->GetClientSize().x / 2, y));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.MouseDblClick();
        EXPECT_TRUE(guitest::SettleInput(sim));
    }

    wxFrame* frame = nullptr;
    MySplitterWindow* splitter = nullptr;
    wxPanel* top = nullptr;
    wxPanel* bottom = nullptr;
    wxPanel* other = nullptr;
};

TEST_F(Splitter, NameStyleAndEmptyMemory)
{
    EXPECT_EQ(splitter->GetName(), "splitter");
    const long style = splitter->GetWindowStyleFlag();
    for (long bit : {long(wxSP_3DBORDER), long(wxSP_3DSASH), long(wxSP_LIVE_UPDATE), long(wxCLIP_CHILDREN)})
        EXPECT_TRUE(style & bit) << bit;
    EXPECT_EQ(splitter->FirstPane(), nullptr);
    EXPECT_EQ(splitter->SecondPane(), nullptr);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 0);
}

TEST_F(Splitter, ReplacementKeepsTheMemoryInStep)
{
    ASSERT_TRUE(splitter->SplitHorizontally(top, bottom, 100));
    EXPECT_EQ(splitter->FirstPane(), top);
    EXPECT_EQ(splitter->SecondPane(), bottom);

    // A window that is neither pane changes neither memory (and the library refuses it).
    wxPanel* stranger = new wxPanel(splitter);
    {
        guitest::AssertCatcher library; // the library asserts that the window is not its own
        EXPECT_FALSE(splitter->ReplaceWindow(stranger, other));
    }
    EXPECT_EQ(splitter->FirstPane(), top);
    EXPECT_EQ(splitter->SecondPane(), bottom);

    // Replacing the upper pane changes only the upper memory.
    EXPECT_TRUE(splitter->ReplaceWindow(top, other));
    EXPECT_EQ(splitter->FirstPane(), other);
    EXPECT_EQ(splitter->SecondPane(), bottom);
    EXPECT_EQ(splitter->GetWindow1(), other);
}

TEST_F(Splitter, UserUnsplitIsUndoneWithTheReplacement)
{
    ASSERT_TRUE(splitter->SplitHorizontally(top, bottom, 120));
    other->Show();
    ASSERT_TRUE(splitter->ReplaceWindow(bottom, other));
    bottom->Hide();
    EXPECT_EQ(splitter->SecondPane(), other);

    DoubleClickSash();
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetWindow1(), top);
    EXPECT_EQ(splitter->GetWindow2(), other);
    EXPECT_EQ(splitter->GetSashPosition(), 1);
    EXPECT_TRUE(top->IsShown());
    EXPECT_TRUE(other->IsShown());
}

TEST_F(Splitter, NeverSplitThisWayIgnoresTheUnsplit)
{
    // Split through the library's own entry: nothing is remembered.
    ASSERT_TRUE(splitter->wxSplitterWindow::SplitHorizontally(top, bottom, 120));
    DoubleClickSash();
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_EQ(splitter->FirstPane(), nullptr);
}

TEST_F(Splitter, ProgramUnsplitStaysUnsplit)
{
    ASSERT_TRUE(splitter->SplitHorizontally(top, bottom, 120));
    EXPECT_TRUE(splitter->Unsplit(bottom));
    guitest::Yield(50);
    EXPECT_FALSE(splitter->IsSplit());
}

} // namespace
