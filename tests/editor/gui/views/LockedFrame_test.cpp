// The locked-project frame under real clicks and key presses: what it posts to
// the main window, where the picture stands at each size, and two frames at once.
#include <gtest/gtest.h>

#include <vector>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/bmpbuttn.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "editor/gui/views/LockedFrame.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// The main window's part: it keeps the unlock requests it is sent.
class RecordingMain : public wxAuiMDIParentFrame
{
public:
    // Holds copies of what a command event carried, since the event itself is gone once the
    // handler returns.
    struct Request {
        int command;
        int tag;
        wxString text;
    };

    RecordingMain() : wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(700, 520))
    {
        // No id is given to Bind, so every menu command that reaches the main window is recorded.
        // A stray one would therefore break the tests' request counts.
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) { requests.push_back({e.GetId(), e.GetInt(), e.GetString()}); });
    }

    std::vector<Request> requests;
};

class LockedFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = new RecordingMain;
        main->Show();
        ladder = Add(wxString::FromUTF8("Ladder View 梯形图"), "ld");
        // The windows need time to appear and be laid out, because the clicks below aim at real
        // screen positions.
        guitest::Yield(200);
    }
    void TearDown() override
    {
        // The children go before the main window, as when the program closes.
        for (CLockedFrame* frame : frames)
            frame->Destroy();
        // Pending events of the children are handled here, while their parent still exists.
        guitest::Yield(50);
        main->Destroy();
        guitest::Yield(50);
    }
    CLockedFrame* Add(const wxString& title, const char* key)
    {
        frames.push_back(new CLockedFrame(main, title, key));
        return frames.back();
    }
    void Click(wxWindow* w)
    {
        // The simulator works in screen coordinates. Half the size hits the middle: a control of
        // 80 by 24 is clicked at its own point (40, 12).
        sim.MouseMove(w->ClientToScreen(wxPoint(w->GetSize().x / 2, w->GetSize().y / 2)));
        ASSERT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    void Type(CLockedFrame* frame, const char* text)
    {
        // Key presses go to whichever window has the focus, so the box is clicked, given the focus
        // and waited for before a character is sent.
        Click(frame->Panel()->PasswordCtrl());
        wxTextCtrl* box = frame->Panel()->PasswordCtrl();
        box->SetFocus();
        ASSERT_TRUE(guitest::YieldUntil([box] { return wxWindow::FindFocus() == box; }));
        sim.Text(text);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }

    RecordingMain* main = nullptr;
    CLockedFrame* ladder = nullptr;
    std::vector<CLockedFrame*> frames;
    wxUIActionSimulator sim;
};

} // namespace

TEST_F(LockedFrameTest, TitleKeyAndMaskedBox)
{
    EXPECT_EQ(ladder->GetName(), "ld");
    EXPECT_EQ(ladder->GetTitle(), wxString::FromUTF8("Ladder View 梯形图"));
    wxTextCtrl* box = ladder->Panel()->PasswordCtrl();
    EXPECT_TRUE(box->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(box->GetValue().empty());
    EXPECT_EQ(ladder->Panel()->GetSize(), ladder->GetClientSize());
}

TEST_F(LockedFrameTest, ButtonPostsTheTypedTextAndEmptiesTheBox)
{
    struct Case {
        const char* typed;
    };
    // An empty box is posted too: the main window decides.
    const Case cases[] = {{"Secret9!"}, {""}, {"a b"}};
    // Kept apart from the typed text because the two differ: "a b" typed through the simulator is
    // expected as "ab", without the space.
    const char* const expected[] = {"Secret9!", "", "ab"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        // Drops the requests of the case before, so that the count of one below belongs to this
        // click alone.
        main->requests.clear();
        // The empty case types nothing and relies on the box having been emptied by the click of
        // the previous case.
        if (*cases[i].typed)
            Type(ladder, cases[i].typed);
        Click(ladder->Panel()->UnlockButton());
        ASSERT_EQ(main->requests.size(), 1u);
        EXPECT_EQ(main->requests[0].command, LockedPanel_UnlockCommand);
        EXPECT_EQ(main->requests[0].tag, LockedPanel_UnlockTag);
        EXPECT_EQ(main->requests[0].text, expected[i]);
        // The next case needs this too: text left behind would be posted in front of its own.
        EXPECT_TRUE(ladder->Panel()->PasswordCtrl()->GetValue().empty());
    }
    // The plain numbers are pinned as well, so changing a constant fails here even though the
    // checks above would follow it.
    EXPECT_EQ(LockedPanel_UnlockCommand, 6008);
    EXPECT_EQ(LockedPanel_UnlockTag, 8888);
}

TEST_F(LockedFrameTest, PictureStaysCentredAndIsClippedWhenTheTabIsSmall)
{
    CLockedPanel* panel = ladder->Panel();
    const wxSize picture = panel->PictureCtrl()->GetSize();
    ASSERT_EQ(picture, panel->FromDIP(wxSize(120, 120)));
    // With a picture of 120 by 120 and a client area of the full size, the corners are (240, 140),
    // (0, 90), (-20, -30) and (0, -1). Integer division drops the fraction towards zero, so 119
    // gives -1 / 2 = 0 and 117 gives -3 / 2 = -1.
    const wxSize sizes[] = {{600, 400}, {121, 300}, {80, 60}, {119, 117}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).ToStdString());
        panel->SetSize(size);
        guitest::Yield(50);
        const wxSize client = panel->GetClientSize();
        const wxPoint at((client.x - picture.x) / 2, (client.y - picture.y) / 2);
        EXPECT_EQ(panel->PictureCtrl()->GetPosition(), at);
        const int gap = panel->FromDIP(5);
        EXPECT_EQ(panel->PasswordCtrl()->GetPosition(), wxPoint(at.x, at.y + picture.y + gap));
        EXPECT_EQ(panel->UnlockButton()->GetPosition(),
                  wxPoint(at.x + panel->PasswordCtrl()->GetSize().x + gap, at.y + picture.y + gap));
        // Smaller than the picture: it starts above or left of the tab.
        if (client.x + 2 <= picture.x) {
            // One pixel short still divides to 0. Only from two pixels on is the offset surely
            // negative, hence the + 2 in the condition.
            EXPECT_LT(at.x, 0);
        }
        if (client.y + 2 <= picture.y) {
            EXPECT_LT(at.y, 0);
        }
    }
    // The frame keeps its panel at its own client size.
    ladder->SetSize(wxSize(300, 250));
    guitest::Yield(50);
    EXPECT_EQ(panel->GetSize(), ladder->GetClientSize());
}

TEST_F(LockedFrameTest, EachOfTwoFramesPostsItsOwnBox)
{
    CLockedFrame* symbol = Add(wxString::FromUTF8("Symbol View 符合表"), "symbol");
    guitest::Yield(200);
    main->requests.clear();
    Type(symbol, "fromSymbol");
    Click(symbol->Panel()->UnlockButton());
    // Real clicks land on what is visible, so the ladder tab has to come to the front before its
    // box can be used.
    ladder->Activate();
    guitest::Yield(100);
    Type(ladder, "fromLadder");
    Click(ladder->Panel()->UnlockButton());
    // Both frames post to the same main window. The texts, in click order, show that each button
    // read the box of its own panel.
    ASSERT_EQ(main->requests.size(), 2u);
    EXPECT_EQ(main->requests[0].text, "fromSymbol");
    EXPECT_EQ(main->requests[1].text, "fromLadder");
}
