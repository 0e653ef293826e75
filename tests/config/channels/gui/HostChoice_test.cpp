// The host choice on real windows: its items, loads that open no dialog, the
// entry dialogs that ask again until the text is accepted, and the one choice
// event every pick sends to the page.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "config/channels/gui/fields/HostChoice.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

namespace {

class HostChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "page");
        panel = new wxPanel(frame);
        // Only an event without an object and with the id wxID_ANY is counted. That is the form in
        // which the control tells the page of a pick; an ordinary choice event carries the control
        // and its id 10100 and is left out.
        panel->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            if (e.GetEventObject() == nullptr && e.GetId() == wxID_ANY)
                ++events;
        });
        choice = new HostChoice(panel, 10100, wxDefaultPosition, wxSize(200, -1));
        frame->Show();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
    }
    // The user picks item n: the selection changes, then the control hears of it.
    void Pick(int n)
    {
        // For the address and name items this returns after the entry dialogs have closed, so the
        // script or the timer that answers them must be ready beforehand.
        guitest::Pick(choice, n);
        guitest::Yield();
    }
    // An answer that checks the dialog, enters `text` and presses `button`.
    static ScriptedDialogs::Answer Enter(const wxString& expectShown, const wxString& text, int button = wxID_OK)
    {
        // The answer runs long after Enter has returned, when the dialog comes up, so it captures
        // the texts and the button by value.
        return [=](wxDialog* d) -> int {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
            EXPECT_NE(entry, nullptr);
            // EXPECT_NE does not stop the lambda. Cancelling ends the asking and keeps the null
            // pointer from being used below.
            if (!entry)
                return wxID_CANCEL;
            EXPECT_EQ(entry->GetTitle(), "Please enter a string");
            EXPECT_EQ(entry->GetValue(), expectShown);
            entry->SetValue(text);
            return button;
        };
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    HostChoice* choice = nullptr;
    int events = 0;
};

std::vector<wxString> ChoiceItems(const wxChoice* c)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < c->GetCount(); ++i)
        out.push_back(c->GetString(i));
    return out;
}

} // namespace

TEST_F(HostChoiceTest, ItemsAndLoadsOpenNoDialog)
{
    EXPECT_EQ(choice->GetCount(), 0u);
    EXPECT_EQ(choice->GetName(), "choice");
    // No answers are scripted here; the object is in place to count dialogs, and the test ends by
    // checking that there were none.
    ScriptedDialogs dialogs;

    choice->Setup(true);
    EXPECT_EQ(ChoiceItems(choice), (std::vector<wxString>{"<None>", "0.0.0.0", HostChoice::DefaultName()}));
    EXPECT_EQ(choice->GetSelection(), 0);
    // Our own default and examples name no real host.
    EXPECT_TRUE(HostChoice::DefaultName().EndsWith(".example.com"));
    EXPECT_TRUE(HostChoice::AddressPrompt().EndsWith("\n192.0.2.10"));
    EXPECT_TRUE(HostChoice::NamePrompt().EndsWith(".example.com"));

    // The lowest byte is the first part of the address: 0x0302010A holds 0A, 01, 02, 03 from the
    // bottom up, which reads 10.1.2.3.
    choice->SetIp(0x0302010Au);
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(choice->GetString(1), "10.1.2.3");
    choice->SetDns("dc.example.com");
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_EQ(choice->GetString(2), "dc.example.com");
    // A second set-up rebuilds from the stored members and selects "<None>".
    choice->Setup(true);
    EXPECT_EQ(ChoiceItems(choice), (std::vector<wxString>{"<None>", "10.1.2.3", "dc.example.com"}));
    EXPECT_EQ(choice->GetSelection(), 0);

    // Without names: two items, and a name changes nothing shown.
    choice->Setup(false);
    EXPECT_EQ(ChoiceItems(choice), (std::vector<wxString>{"<None>", "10.1.2.3"}));
    // With the name item gone, setting a name must neither add an item nor move the selection.
    choice->SetDns("other.example.com");
    EXPECT_EQ(ChoiceItems(choice), (std::vector<wxString>{"<None>", "10.1.2.3"}));
    EXPECT_EQ(choice->GetSelection(), 0);
    choice->SetIp(std::array<uint8_t, 4>{0, 0, 0, 0});
    EXPECT_EQ(choice->GetString(1), "0.0.0.0");
    EXPECT_EQ(choice->GetSelection(), 1);

    // Events still waiting in the queue are delivered first, otherwise the zero count could be
    // read too early.
    guitest::Yield();
    EXPECT_EQ(dialogs.Shown(), 0);
    EXPECT_EQ(events, 0);
}

TEST_F(HostChoiceTest, PickingNoneOpensNoDialogAndTellsThePage)
{
    choice->Setup(true);
    ScriptedDialogs dialogs;
    Pick(0);
    EXPECT_EQ(dialogs.Shown(), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(choice->GetSelection(), 0);
}

TEST_F(HostChoiceTest, AddressDialogAsksUntilAccepted)
{
    choice->Setup(true);
    {
        // Refused texts come back in the dialog as entered; the accepted one is shown trimmed.
        ScriptedDialogs dialogs;
        // Each first argument is the text refused just before. 256 is too large for one part,
        // "10.0.0" has only three parts, and letters are no numbers; the fourth text passes once
        // its blanks are cut. Four dialogs make one pick, so one event.
        dialogs.Then(Enter("0.0.0.0", "10.0.0.256"))
            .Then(Enter("10.0.0.256", "10.0.0"))
            .Then(Enter("10.0.0", "a.b.c.d"))
            .Then(Enter("a.b.c.d", " 10.0.0.1 "));
        Pick(1);
        EXPECT_EQ(dialogs.Shown(), 4);
        EXPECT_EQ(choice->GetString(1), "10.0.0.1");
        EXPECT_EQ(choice->GetSelection(), 1);
        EXPECT_EQ(events, 1);
    }
    // The stored address is the one a load gave, not the edit.
    EXPECT_EQ(choice->StoredIp(), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    {
        // Cancel keeps the text; the picked item stays selected.
        ScriptedDialogs dialogs;
        dialogs.Then(Enter("10.0.0.1", "192.0.2.1", wxID_CANCEL));
        // Changing the selection from code sends no event, so the count goes from 1 to 2 through
        // the pick alone, even though its dialog is cancelled.
        choice->SetSelection(0);
        Pick(1);
        EXPECT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(choice->GetString(1), "10.0.0.1");
        EXPECT_EQ(choice->GetSelection(), 1);
        EXPECT_EQ(events, 2);
    }
}

TEST_F(HostChoiceTest, NameDialogAsksUntilAccepted)
{
    choice->Setup(true);
    ScriptedDialogs dialogs;
    // Refused in turn are an address in place of a name, an empty part between two dots, a leading
    // dot and a blank. A dot at the end is accepted and kept.
    dialogs.Then(Enter(HostChoice::DefaultName(), "10.0.0.1"))
        .Then(Enter("10.0.0.1", "a..b"))
        .Then(Enter("a..b", ".a"))
        .Then(Enter(".a", "my host"))
        .Then(Enter("my host", "host.example."));
    Pick(2);
    EXPECT_EQ(dialogs.Shown(), 5);
    EXPECT_EQ(choice->GetString(2), "host.example.");
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_EQ(events, 1);

    ScriptedDialogs cancel;
    // The text entered here has nothing wrong with it, so it is the Cancel button that keeps it
    // out.
    cancel.Then(Enter("host.example.", "peer.example", wxID_CANCEL));
    Pick(2);
    EXPECT_EQ(choice->GetString(2), "host.example.");
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_EQ(events, 2);
}

TEST_F(HostChoiceTest, EntryFieldTakesThirtyOneCharacters)
{
    choice->Setup(true);
    ScriptedDialogs dialogs;
    size_t kept = 0;
    dialogs.Then([&](wxDialog* d) -> int {
        for (wxWindow* w : d->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
                text->Clear();
                // The letters go in one at a time, as in typing: of the 40, the last 9 find the
                // field full.
                for (int i = 0; i < 40; ++i)
                    text->WriteText("a");
                kept = text->GetValue().length();
            }
        return wxID_CANCEL;
    });
    Pick(2);
    EXPECT_EQ(kept, 31u);
}

// Enter and Escape in the real modal dialog, typed through the display.
TEST_F(HostChoiceTest, EnterAndEscapeInTheDialog)
{
    choice->Setup(true);
    wxUIActionSimulator sim;
    struct Case {
        int key;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{WXK_RETURN, "192.0.2.9", "192.0.2.9"}, Case{WXK_ESCAPE, "192.0.2.77", "192.0.2.9"}}) {
        bool stuck = false;
        wxTimer timer;
        // Pick blocks inside the modal dialog, so the keys have to come from a timer that fires in
        // the dialog's own event loop. It is started before the pick for that reason.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxTextEntryDialog* dlg = nullptr;
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxTextEntryDialog*>(w); d && d->IsModal())
                    dlg = d;
            if (!dlg) {
                stuck = true;
                return;
            }
            wxTextCtrl* field = nullptr;
            for (wxWindow* w : dlg->GetChildren())
                if (!field)
                    field = dynamic_cast<wxTextCtrl*>(w);
            field->ChangeValue(c.typed);
            sim.MouseMove(field->ClientToScreen(wxPoint(5, 5)));
            EXPECT_TRUE(guitest::SettleInput(sim));
            field->SetFocus();
            guitest::Yield(100);
            sim.Char(c.key);
            sim.MouseMove(wxGetMousePosition());
            EXPECT_TRUE(guitest::SettleInput(sim));
            // The key should have closed the dialog by now. If it did not, the dialog is ended
            // here so that the test fails on `stuck` and does not hang in Pick.
            if (dlg->IsModal()) {
                stuck = true;
                dlg->EndModal(wxID_CANCEL);
            }
        });
        timer.StartOnce(300);
        Pick(1);
        EXPECT_FALSE(stuck) << c.key;
        EXPECT_EQ(choice->GetString(1), c.shown) << c.key;
    }
}
