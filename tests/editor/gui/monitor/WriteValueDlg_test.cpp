// The value write dialog on real windows: the operand's type and hint, the
// radix buttons, Enter and Escape, and the blink of a refused value.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "editor/gui/monitor/WriteValueDlg.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/OperandKinds.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/model/LadderTestEnv.h"

namespace {

// Drives a shown, non-modal write dialog by handing events straight to its handlers, then reads
// the outcome from its return code, value and widgets. Setup parses the operand VW100 and gives it
// to the dialog, so each test starts with the 16-bit type and hint in place. Key and timer events
// are processed synchronously, so no test waits for real input or for the blink interval.
class WriteValueDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
        operand = std::make_unique<CElementParam>(OperandKind::TAB_INTOUTPUT, nullptr);
        operand->SetText("VW100");
        operand->Parse();
        dlg = new CWriteValueDlg(frame, wxID_ANY, wxString::FromUTF8("数字输入"));
        dlg->SetOperand(operand.get());
        dlg->Show();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        // The dialog goes before its parent frame, and the yield lets pending deletions run while
        // the operand given to the dialog still exists, since members are destroyed only after
        // TearDown.
        dlg->Destroy();
        frame->Destroy();
        guitest::Yield();
    }

    void Key(wxWindow* target, int code)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(key);
    }
    void Tick()
    {
        // Stands in for one expiry of the one-shot timer, so nine blink steps run without waiting
        // nine times 300 ms.
        wxTimerEvent tick(dlg->GetTimer());
        dlg->GetEventHandler()->ProcessEvent(tick);
    }

    laddertest::LadderEnv models;
    std::unique_ptr<CElementParam> operand;
    wxFrame* frame = nullptr;
    CWriteValueDlg* dlg = nullptr;
};

} // namespace

TEST_F(WriteValueDialog, OperandTypeHintAndRadix)
{
    EXPECT_EQ(dlg->GetName(), "dialog");
    EXPECT_EQ(dlg->GetAddressField()->GetValue(), "VW100");
    EXPECT_FALSE(dlg->GetAddressField()->IsEnabled());
    EXPECT_FALSE(dlg->GetTypeList()->IsEnabled());
    EXPECT_EQ(dlg->GetTypeList()->GetCount(), 8u);
    EXPECT_EQ(dlg->GetTypeList()->GetSelection(), DataType::I16);
    EXPECT_EQ(dlg->GetTypeList()->GetStringSelection(), "16INT");
    EXPECT_EQ(dlg->GetHintLine()->GetLabel(), "DEC:-32768~32767\nHEX:8000~7FFF");
    const int radios[] = {WriteValueId::Hex, WriteValueId::Dec, WriteValueId::Octal, WriteValueId::Bin};
    for (int id : radios)
        EXPECT_FALSE(dlg->GetRadio(id)->GetValue()) << id;

    // Ticking one radix unticks the others.
    for (int id : radios) {
        dlg->GetRadio(id)->SetValue(true);
        for (int other : radios)
            EXPECT_EQ(dlg->GetRadio(other)->GetValue(), other == id) << id << " " << other;
    }

    // BIN is ticked: Enter in the value field accepts 1000000000000000 as FFFF8000.
    dlg->GetValueField()->SetValue("1000000000000000");
    Key(dlg->GetValueField(), WXK_RETURN);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    // Binary 1000000000000000 is 8000 hex, which is -32768 as a 16-bit integer; sign-extended to
    // 32 bits it becomes FFFF8000.
    EXPECT_EQ(dlg->GetValue(), 0xFFFF8000u);
}

TEST_F(WriteValueDialog, EscapeCancels)
{
    dlg->GetValueField()->SetValue("12");
    Key(dlg->GetValueField(), WXK_ESCAPE);
    EXPECT_EQ(dlg->GetReturnCode(), wxID_CANCEL);
}

TEST_F(WriteValueDialog, RefusedValueBlinksTheHintNineSteps)
{
    // Label and colour are taken before the refusal, because OnOK turns the hint red and the end
    // of the blink must restore both.
    const wxString hint = dlg->GetHintLine()->GetLabel();
    const wxColour normal = dlg->GetHintLine()->GetForegroundColour();
    // 70000 exceeds the 32767 limit in decimal, and read as hex it needs more than 16 bits.
    dlg->GetValueField()->SetValue("70000");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dlg->OnOK(ok);
    EXPECT_NE(dlg->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(dlg->GetTimer().IsRunning());
    EXPECT_TRUE(dlg->GetTimer().IsOneShot());
    EXPECT_EQ(dlg->GetTimer().GetInterval(), 300);
    EXPECT_EQ(dlg->GetHintLine()->GetForegroundColour(), wxColour(255, 0, 0));

    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE(step);
        if (step == 3) {
            // OK again during the blink restarts the step, not the count.
            dlg->OnOK(ok);
            // Two ticks have passed, so 9 - 2 = 7 are left; the tick below brings it to 6,
            // matching 9 - step for step 3.
            EXPECT_EQ(dlg->GetBlinkCounter(), 7);
        }
        Tick();
        if (step < 9) {
            EXPECT_EQ(dlg->GetHintLine()->GetLabel(), step % 2 == 0 ? WriteValue_ErrorText() : hint);
            EXPECT_TRUE(dlg->GetTimer().IsRunning());
            EXPECT_EQ(dlg->GetBlinkCounter(), 9 - step);
        }
    }
    // The ninth tick reloads the counter to 9 instead of leaving it at 0, ready for the next
    // refusal.
    EXPECT_EQ(dlg->GetBlinkCounter(), 9);
    EXPECT_FALSE(dlg->GetTimer().IsRunning());
    EXPECT_EQ(dlg->GetHintLine()->GetLabel(), hint);
    EXPECT_EQ(dlg->GetHintLine()->GetForegroundColour(), normal);
}
