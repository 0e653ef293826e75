// The project password dialog, typed into and clicked as the user does.
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>
#include <wx/statbmp.h>

#include "app/projectdlg/gui/PasswordDlg.h"
#include "support/gui/PasswordTextCtrl.h"
#include "tests/app/projectdlg/gui/ProjectDialogsGuiEnv.h"

namespace {

enum class Mark { None, Tick, Cross };

class PasswordDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(600, 400));
        owner->Show();
        // As the main frame opens it: empty fields, both taken as confirmed.
        dlg = new CPasswordDlg(owner, wxID_ANY, wxString::FromUTF8("输入密码"), wxDefaultPosition, wxSize(400, 300),
                               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        dlg->SetPassword(wxString());
        dlg->Show();
        guitest::Yield(200);
    }
    void TearDown() override
    {
        dlg->Destroy();
        owner->Destroy();
        guitest::Yield(50);
    }

    Mark MarkOf(wxStaticBitmap* mark) const
    {
        const wxBitmap shown = mark->GetBitmap();
        if (!shown.IsOk())
            return Mark::None;
        const wxImage image = shown.ConvertToImage();
        const wxImage tick = PasswordStateBitmap(0).ConvertToImage();
        const wxImage cross = PasswordStateBitmap(1).ConvertToImage();
        auto same = [&](const wxImage& a) {
            return a.GetSize() == image.GetSize() &&
                   std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, image.GetData());
        };
        if (same(tick))
            return Mark::Tick;
        if (same(cross))
            return Mark::Cross;
        return Mark::None;
    }
    // OK, and whether the dialog ended with it (shown without a modal loop, an
    // ended dialog hides).
    bool PressOk()
    {
        ui.ClickButton(*dlg, wxID_OK);
        return !dlg->IsShown();
    }

    wxFrame* owner = nullptr;
    CPasswordDlg* dlg = nullptr;
    projectdlgtest::Driver ui;
};

} // namespace

TEST_F(PasswordDlgTest, OkAtOnceGivesTheEmptyPasswordAndCancelEnds)
{
    EXPECT_TRUE(dlg->FirstField()->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(dlg->RepeatField()->HasFlag(wxTE_PASSWORD));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dlg->GetPassword(), "");

    dlg->Show();
    guitest::Yield(100);
    ui.ClickButton(*dlg, wxID_CANCEL);
    EXPECT_FALSE(dlg->IsShown());
}

TEST_F(PasswordDlgTest, TypedEntriesAreMarkedAndOnlyAConfirmedOneCloses)
{
    struct Case {
        const char* first;
        const char* repeat;
        Mark firstMark, repeatMark;
        bool closes;
    };
    const Case cases[] = {
        {"Secret1", "Secret2", Mark::Tick, Mark::Cross, false}, // differ in the last character
        {"Secret1", "Secret1", Mark::Tick, Mark::Tick, true},
        {"Abc", "abc", Mark::Tick, Mark::Cross, false}, // letter case counts
        {"x!~y", "x!~y", Mark::Tick, Mark::Tick, true},
        {"a b", "ab", Mark::Tick, Mark::Tick, true}, // the space is not typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.repeat);
        dlg->FirstField()->ChangeValue("");
        dlg->RepeatField()->ChangeValue("");
        ui.Type(dlg->FirstField(), c.first);
        ui.Type(dlg->RepeatField(), c.repeat);
        EXPECT_EQ(MarkOf(dlg->FirstMark()), c.firstMark);
        EXPECT_EQ(MarkOf(dlg->RepeatMark()), c.repeatMark);
        EXPECT_EQ(PressOk(), c.closes);
        if (c.closes) {
            EXPECT_EQ(dlg->GetPassword(), c.repeat);
            dlg->Show();
            guitest::Yield(100);
        }
    }
}

TEST_F(PasswordDlgTest, CorrectingTheRepeatTurnsTheCrossIntoATickAndTypingTheFirstRechecks)
{
    ui.Type(dlg->FirstField(), "Pass9");
    ui.Type(dlg->RepeatField(), "Pass8");
    EXPECT_EQ(MarkOf(dlg->RepeatMark()), Mark::Cross);
    EXPECT_FALSE(PressOk());
    ui.Key(dlg->RepeatField(), WXK_BACK);
    ui.Type(dlg->RepeatField(), "9");
    EXPECT_EQ(MarkOf(dlg->RepeatMark()), Mark::Tick);
    // A matching repeat turns into a cross as soon as the first field changes.
    ui.Type(dlg->FirstField(), "x");
    EXPECT_EQ(MarkOf(dlg->FirstMark()), Mark::Tick);
    EXPECT_EQ(MarkOf(dlg->RepeatMark()), Mark::Cross);
    EXPECT_FALSE(PressOk());
    ui.Type(dlg->RepeatField(), "x");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(dlg->GetPassword(), "Pass9x");
}

TEST_F(PasswordDlgTest, TypingLimitsAndShowPassword)
{
    const std::string forty(40, 'k');
    ui.Type(dlg->FirstField(), forty);
    ui.Type(dlg->RepeatField(), forty);
    EXPECT_EQ(dlg->FirstField()->GetValue().length(), 31u);
    EXPECT_EQ(dlg->RepeatField()->GetValue().length(), 31u);

    // Shown: one clear field taking 32, the repeat row hidden.
    ui.ClickCheck(dlg->ShowBox());
    ASSERT_TRUE(dlg->ShowBox()->IsChecked());
    EXPECT_FALSE(dlg->FirstField()->HasFlag(wxTE_PASSWORD));
    EXPECT_FALSE(dlg->RepeatField()->IsShown());
    EXPECT_FALSE(dlg->RepeatMark()->IsShown());
    EXPECT_EQ(dlg->FirstField()->GetValue(), wxString(31, 'k'));
    ui.Type(dlg->FirstField(), "zzz");
    EXPECT_EQ(dlg->FirstField()->GetValue(), wxString(31, 'k') + "z");

    // Unchecking copies the entry into the repeat (not bound by its typing limit).
    ui.ClickCheck(dlg->ShowBox());
    ASSERT_FALSE(dlg->ShowBox()->IsChecked());
    EXPECT_TRUE(dlg->FirstField()->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(dlg->RepeatField()->IsShown());
    EXPECT_EQ(dlg->RepeatField()->GetValue(), wxString(31, 'k') + "z");
    EXPECT_EQ(MarkOf(dlg->FirstMark()), Mark::Tick);
    EXPECT_EQ(MarkOf(dlg->RepeatMark()), Mark::Tick);
    // The first field keeps its limit of 32 once switched, the repeat its 31.
    ui.Type(dlg->FirstField(), "y");
    EXPECT_EQ(dlg->FirstField()->GetValue().length(), 32u);
    EXPECT_EQ(static_cast<PasswordTextCtrl*>(dlg->RepeatField())->TypedLimit(), 31u);

    // With the box checked, OK confirms any first entry up to 32 characters.
    ui.ClickCheck(dlg->ShowBox());
    dlg->FirstField()->ChangeValue(wxString(32, 'q'));
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(dlg->GetPassword(), wxString(32, 'q'));
}

TEST_F(PasswordDlgTest, ThirtyThreeCharactersAreRefused)
{
    // Only the program can put so many in; the marks then refuse it.
    ui.ClickCheck(dlg->ShowBox());
    dlg->FirstField()->SetValue(wxString(33, 'w'));
    EXPECT_EQ(MarkOf(dlg->FirstMark()), Mark::Cross);
    EXPECT_FALSE(PressOk());
    EXPECT_TRUE(dlg->IsShown());
}
