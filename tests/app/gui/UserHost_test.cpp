// The user host of the program: output lines, message boxes and questions over
// the main frame, progress with Cancel, and the busy notice.
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/testing.h>

#include "app/gui/frame/MainFrameHost.h"
#include "app/gui/frame/OutputListBox.h"
#include "tests/app/gui/ShellTestEnv.h"

using namespace shelltest;

namespace {

// Checks the host that program code reaches through Host() while a main frame exists. The fixture
// makes a new environment and frame for each test; the calls go through Host(), and the results
// are read from the output pane, from the answers returned, or from the dialogs that
// CMainFrameHost exposes. Modal boxes are answered by wxTEST_DIALOG, the progress run by an event
// sent to its Cancel button.
class UserHost : public ::testing::Test
{
protected:
    void SetUp() override { frame = env.MakeFrame(); }

    ShellEnv env;
    CMainFrame* frame = nullptr;
};

TEST_F(UserHost, TheFrameIsTheHost)
{
    ASSERT_NE(dynamic_cast<CMainFrameHost*>(&Host()), nullptr);
    // The check below compares the whole pane, so lines written while the frame was made have to
    // go first.
    frame->GetOutputPane()->Clear();
    Host().OutputLine("compiled: 0 errors");
    EXPECT_EQ(Lines(frame->GetOutputPane()), std::vector<wxString>{"compiled: 0 errors"});
    env.DestroyFrame();
    EXPECT_EQ(dynamic_cast<CMainFrameHost*>(&Host()), nullptr) << "the host went with the frame";
}

TEST_F(UserHost, MessageBoxesAnswerWhatTheUserChose)
{
    int answer = 0;
    // wxTEST_DIALOG answers the box while the statement runs, so nothing blocks; a box of another
    // class, or none, fails the test.
    wxTEST_DIALOG(answer = Host().Message("Stored.", "Save", IHost::StyleOk | IHost::IconInfo),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the message"));
    EXPECT_EQ(answer, IHost::Ok);

    bool yes = false;
    wxTEST_DIALOG(yes = Host().AskYesNo("Run the controller?", "Run"), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_TRUE(yes);
    // The variable is still true from the question before, so the check below passes only if this
    // call really returns false.
    wxTEST_DIALOG(yes = Host().AskYesNo("Run the controller?", "Run"), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_FALSE(yes);

    wxTEST_DIALOG(answer = Host().Message("Save?", "", IHost::StyleYesNoCancel | IHost::IconQuestion),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(answer, IHost::Cancel);
}

TEST_F(UserHost, MessageBoxOpensOverTheMainFrame)
{
    class Check : public wxExpectModal<wxMessageDialog>
    {
    public:
        explicit Check(wxWindow** parent) : wxExpectModal<wxMessageDialog>(wxID_OK), parent_(parent) {}

    protected:
        // The method is const and the expectation is a temporary, so the parent is handed out
        // through a pointer to the caller's variable.
        int OnInvoked(wxMessageDialog* dlg) const override
        {
            *parent_ = dlg->GetParent();
            return wxID_OK;
        }

    private:
        wxWindow** parent_;
    };
    wxWindow* parent = nullptr;
    wxTEST_DIALOG(Host().Message("x", "y", IHost::StyleOk), Check(&parent));
    EXPECT_EQ(parent, frame);
}

// The progress dialog's Cancel button pressed at a chosen step.
TEST_F(UserHost, ProgressStopsAtTheStepTheUserCancels)
{
    // The second round also shows that a cancelled run does not stop the next one from starting.
    for (int cancelAt : {3, 6}) {
        ASSERT_TRUE(Host().Progress(0, "Wait until the Transfer or press [Cancel]"));
        wxProgressDialog* dlg = dynamic_cast<CMainFrameHost&>(Host()).ProgressDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetParent(), frame);
        int stoppedAt = -1;
        for (int step = 1; step <= 9; ++step) {
            if (step == cancelAt) {
                auto* cancel = dynamic_cast<wxButton*>(dlg->FindWindow(wxID_CANCEL));
                ASSERT_NE(cancel, nullptr);
                ASSERT_TRUE(cancel->IsEnabled());
                wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                press.SetEventObject(cancel);
                // The event is handled before this call returns, so the Progress call of the same
                // step already sees it. With cancelAt 3, steps 1 and 2 return true and
                // Progress(30) returns false.
                cancel->ProcessWindowEvent(press);
            }
            if (!Host().Progress(step * 10, wxString::Format("Transfer..., have transfer %d%% ", step * 10))) {
                stoppedAt = step;
                break;
            }
        }
        EXPECT_EQ(stoppedAt, cancelAt);
        EXPECT_FALSE(Host().Progress(100, "")) << "the run was cancelled";
        EXPECT_EQ(dynamic_cast<CMainFrameHost&>(Host()).ProgressDialog(), nullptr);
    }
    // A run nobody cancels ends true.
    ASSERT_TRUE(Host().Progress(0, "go"));
    // Reports 10, 40 and 70; 100 is kept for the call below, which ends the run.
    for (int p = 10; p < 100; p += 30)
        EXPECT_TRUE(Host().Progress(p, "go"));
    EXPECT_TRUE(Host().Progress(100, ""));
}

TEST_F(UserHost, BusyNoticeShowsAndGoes)
{
    auto notices = [] {
        int n = 0;
        // Counts the visible top-level windows whose parent is the main frame. Others may be open
        // already, so the test compares with the count taken before the notice.
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && w != GetMainWindow() && w->GetParent() == GetMainWindow())
                ++n;
        return n;
    };
    const int before = notices();
    Host().Busy(true, "Opening the link ...");
    guitest::Yield(50);
    EXPECT_NE(dynamic_cast<CMainFrameHost&>(Host()).BusyNotice(), nullptr);
    EXPECT_EQ(notices(), before + 1);
    Host().Busy(false, "");
    guitest::Yield(50);
    EXPECT_EQ(dynamic_cast<CMainFrameHost&>(Host()).BusyNotice(), nullptr);
    EXPECT_EQ(notices(), before);
}

} // namespace
