// The PXM4100 poll period dialog on real windows: its description, the spin's
// range, OK and Cancel, Enter and Escape.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "config/channels/PxmCmd.h"
#include "config/channels/gui/commands/PxmCmdEditDialog.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Holds the parent frame and a description made for a period of 2000 ms. Tests that need the modal
// loop go through RunModal, since ShowModal does not return until the dialog ends.
class PxmCmdEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list");
        frame->Show();
        _PxmCmdStd poll;
        poll.index = 3;
        poll.period = 2000;
        // The address in the text is the base 100 plus the index 3, shown as 4x00103.
        description = PxmCmd_Describe(poll, 100);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy on a frame only schedules its deletion; handling the pending events here lets it
        // happen before the next test.
        guitest::Yield();
    }
    // Shows the dialog modally; `act` runs inside its modal loop.
    int RunModal(dlgpxmcmdedit& dlg, std::function<void()> act)
    {
        bool ran = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ran = true;
            act();
            if (dlg.IsModal())
                dlg.EndModal(-2);  // what was done did not end the dialog
        });
        timer.StartOnce(300);
        const int result = dlg.ShowModal();
        // Fails when the dialog closed before the timer fired, as the result would then not come
        // from the action.
        EXPECT_TRUE(ran);
        return result;
    }

    wxFrame* frame = nullptr;
    wxString description;
};

} // namespace

TEST_F(PxmCmdEditTest, ShowsTheDescriptionAndTheSpinRange)
{
    dlgpxmcmdedit dlg(description, 2000, frame, 10211, "PXM4100 communication edit");
    EXPECT_EQ(dlg.GetName(), "dialog");
    EXPECT_EQ(dlg.GetId(), 10211);
    EXPECT_STREQ(dlg.GetClassInfo()->GetClassName(), L"dlgpxmcmdedit");
    // The class must also be found by name in the run-time class table of wxWidgets.
    EXPECT_NE(wxClassInfo::FindClass("dlgpxmcmdedit"), nullptr);
    wxTextCtrl* text = dlg.DescriptionField();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetId(), PxmCmdEditId::Description);
    EXPECT_EQ(text->GetValue(),
              "Instruction:GE\r\nGET ENERGY SETPOINT\r\ndata map to HoldReg Adress:4x00103\r\npoll scan time:2000ms");
    EXPECT_FALSE(text->IsEditable());
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_TRUE(text->IsMultiLine());

    wxSpinCtrl* spin = dlg.ScanTimeSpin();
    EXPECT_EQ(spin->GetId(), PxmCmdEditId::ScanTime);
    EXPECT_EQ(spin->GetValue(), 2000);
    EXPECT_EQ(spin->GetMin(), 10);
    EXPECT_EQ(spin->GetMax(), 10000);
    // One value below the range, both limits and one above: 5 becomes 10 and 20000 becomes 10000.
    for (int asked : {5, 10, 10000, 20000}) {
        spin->SetValue(asked);
        EXPECT_EQ(spin->GetValue(), std::clamp(asked, 10, 10000)) << asked;
    }
    // The spin now stands at 10000, yet the period is still the one passed in, because no OK has
    // taken it over.
    EXPECT_EQ(dlg.GetScanTime(), 2000);
}

TEST_F(PxmCmdEditTest, OkTakesTheSpinCancelKeepsThePeriod)
{
    struct Case {
        int button;
        int result;
        uint16_t period;
    };
    // Both rounds set the spin to 500 and start from 20: OK returns 500, Cancel keeps 20.
    for (const Case& c : {Case{wxID_OK, wxID_OK, 500}, Case{wxID_CANCEL, wxID_CANCEL, 20}}) {
        dlgpxmcmdedit dlg(description, 20, frame);
        const int result = RunModal(dlg, [&] {
            dlg.ScanTimeSpin()->SetValue(500);
            // Sends the event straight to the button's handler, so the test does not depend on
            // mouse position or focus.
            wxCommandEvent press(wxEVT_BUTTON, c.button);
            press.SetEventObject(dlg.FindWindow(c.button));
            dlg.FindWindow(c.button)->GetEventHandler()->ProcessEvent(press);
        });
        EXPECT_EQ(result, c.result) << c.button;
        EXPECT_EQ(dlg.GetScanTime(), c.period) << c.button;
    }
}

TEST_F(PxmCmdEditTest, EnterIsOkEscapeIsCancel)
{
    wxUIActionSimulator sim;
    struct Case {
        int key;
        int result;
        uint16_t period;
    };
    // Both rounds set the spin to 700: Enter takes it, Escape keeps 2000.
    for (const Case& c : {Case{WXK_RETURN, wxID_OK, 700}, Case{WXK_ESCAPE, wxID_CANCEL, 2000}}) {
        dlgpxmcmdedit dlg(description, 2000, frame);
        const int result = RunModal(dlg, [&] {
            wxSpinCtrl* spin = dlg.ScanTimeSpin();
            spin->SetValue(700);
            sim.MouseMove(spin->ClientToScreen(wxPoint(5, 5)));
            EXPECT_TRUE(guitest::SettleInput(sim));
            // The key goes to the focused window, so this tests that Enter and Escape typed in the
            // spin reach the dialog.
            spin->SetFocus();
            guitest::Yield(100);
            sim.Char(c.key);
            sim.MouseMove(wxGetMousePosition());
            EXPECT_TRUE(guitest::SettleInput(sim));
        });
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_EQ(dlg.GetScanTime(), c.period) << c.key;
    }
}
