// The master command edit dialog on real windows: the record shown, the grid
// per function, OK with fields that fail, the trigger dialog, the keyboard
// (Tab order, Enter and Escape pressed on the test display), and the dialog
// as the command list's editor.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/commands/MbmCmdDialog.h"
#include "config/channels/gui/commands/ScanTriggerDialog.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/FocusWalk.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/doc/DevParamFixture.h"

using guitest::Pick;

namespace {

// Gives each test a parent frame on top of the parameter fixture. The dialogs live on the stack of
// the test and are filled by Open, since their constructor takes no record.
class MbmCmdDialogTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(600, 400));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
        DevParamTest::TearDown();
    }
    void Open(dlg_mbmcmd& dlg, _mbmcmdShortStd* record)
    {
        // The dialog works on the caller's record through the pointer: it fills its fields from it
        // and writes back on an accepted OK. The record therefore has to outlive the dialog.
        ASSERT_TRUE(dlg.Create(record, frame, CmdListId::MbmCmdEditWindowId, "modbus command", wxDefaultPosition,
                               wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, 288));
    }
    // Presses OK inside the modal loop; the answer of ShowModal (-2: still open).
    static int PressOk(wxDialog& dlg)
    {
        wxTimer timer;
        // ShowModal blocks, so the click comes from a timer running in the modal loop. An accepted
        // OK has ended the loop by the time Click returns. If a field was refused the dialog is
        // still modal, and ending it with -2 lets the caller tell this from wxID_OK.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            guitest::Click(&dlg, wxID_OK);
            if (dlg.IsModal())
                dlg.EndModal(-2);
        });
        timer.StartOnce(100);
        return dlg.ShowModal();
    }

    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(MbmCmdDialogTest, NewCommandAndTheGridPerFunction)
{
    _mbmcmdShortStd record;
    dlg_mbmcmd dlg;
    Open(dlg, &record);
    EXPECT_NE(wxClassInfo::FindClass("dlg_mbmcmd"), nullptr);
    EXPECT_EQ(dlg.Field(MbmCmdId::Slave)->GetValue(), "1");
    EXPECT_EQ(dlg.FunctionChoice()->GetStringSelection(), "03 READ_HOLD_REG(4x)");
    EXPECT_EQ(dlg.Field(MbmCmdId::Address)->GetValue(), "1");
    EXPECT_EQ(dlg.Field(MbmCmdId::Quantity)->GetValue(), "1");
    EXPECT_EQ(dlg.FirstAreaChoice()->GetStringSelection(), "VB");
    EXPECT_EQ(dlg.Field(MbmCmdId::FirstValue)->GetValue(), "0");
    EXPECT_EQ(dlg.Field(MbmCmdId::Scan)->GetValue(), "1000");
    EXPECT_EQ(dlg.ScanLabel()->GetLabel(), "Scan(ms)");
    EXPECT_TRUE(dlg.Field(MbmCmdId::Quantity)->IsShown());
    EXPECT_FALSE(dlg.SecondAreaChoice()->IsShown());
    EXPECT_EQ(dlg.FirstAreaChoice()->GetCount(), 8u);

    // The number is the position in the list, not the function code: 2 is 03, 4 is 05, 5 is 06 and
    // 8 is 22.
    Pick(dlg.FunctionChoice(), 4); // 05
    EXPECT_EQ(dlg.FirstAreaChoice()->GetCount(), 9u);
    EXPECT_EQ(dlg.FirstAreaChoice()->GetString(8), "Const");
    EXPECT_EQ(dlg.FirstAreaLabel()->GetLabel(), "Read form");
    EXPECT_EQ(dlg.FirstValueLabel()->GetLabel(), "Val.bit");
    EXPECT_FALSE(dlg.Field(MbmCmdId::Quantity)->IsShown());
    Pick(dlg.FirstAreaChoice(), 8);
    EXPECT_EQ(dlg.FirstValueLabel()->GetLabel(), "Val");
    Pick(dlg.FunctionChoice(), 2); // back to 03: "Const" goes, the area needs a new choice
    EXPECT_EQ(dlg.FirstAreaChoice()->GetCount(), 8u);
    EXPECT_EQ(dlg.FirstAreaLabel()->GetLabel(), "Save to");
    EXPECT_EQ(dlg.FirstAreaChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dlg.Field(MbmCmdId::Address)->GetValue(), "1"); // typed texts stay
    // Typed texts survive the change of function but the area does not, so OK is refused until an
    // area is picked again.
    EXPECT_EQ(PressOk(dlg), -2);
    EXPECT_EQ(dlg.FailedField(), MbmCmdField::FirstArea);
    EXPECT_EQ(record.function, 3);
    Pick(dlg.FunctionChoice(), 8); // 22
    EXPECT_TRUE(dlg.SecondAreaChoice()->IsShown());
    EXPECT_EQ(dlg.FirstAreaLabel()->GetLabel(), "And Mask Read form");
    // Position 8 is "Const" again, which function 22 offers as 05 does: the mask can be a number
    // in place of a memory area.
    Pick(dlg.FirstAreaChoice(), 8);
    dlg.Field(MbmCmdId::Address)->SetValue("10");
    dlg.Field(MbmCmdId::FirstValue)->SetValue("255");
    Pick(dlg.SecondAreaChoice(), 2);
    dlg.Field(MbmCmdId::SecondValue)->SetValue("4");
    dlg.Field(MbmCmdId::Scan)->SetValue("500");
    EXPECT_EQ(PressOk(dlg), wxID_OK);
    // Two-byte values are stored low byte first. After slave 1 and function 0x16 (22) come address
    // 10 as 0A 00, the first area 8 and value 255 as 08 00 FF 00, the second area 2 and value 4 as
    // 02 00 04 00, and scan 500, which is 0x01F4, as F4 01.
    uint8_t bytes[14];
    MbmCmd_Encode(record, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 14),
              (std::vector<uint8_t>{0x01, 0x16, 0x0A, 0x00, 0x08, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x04, 0x00, 0xF4,
                                    0x01}));
}

TEST_F(MbmCmdDialogTest, StoredRecordsAndRefusedFields)
{
    _mbmcmdShortStd constSource;
    // The function must be one that writes, since "Const" is not in the area list of a reading
    // function such as 03.
    constSource.function = 6;
    constSource.word = {MbmArea::Const, 1234, 0, 0};
    {
        dlg_mbmcmd dlg;
        Open(dlg, &constSource);
        EXPECT_EQ(dlg.FirstAreaChoice()->GetStringSelection(), "Const");
        EXPECT_EQ(dlg.Field(MbmCmdId::FirstValue)->GetValue(), "1234");
    }
    // A stored function that the list does not know leaves the choice empty and the grid hidden.
    // OK is refused and the record keeps its 7, until the user picks a known function and the grid
    // appears.
    _mbmcmdShortStd unknown;
    unknown.function = 7;
    {
        dlg_mbmcmd dlg;
        Open(dlg, &unknown);
        EXPECT_EQ(dlg.FunctionChoice()->GetSelection(), wxNOT_FOUND);
        EXPECT_FALSE(dlg.GridShown());
        EXPECT_FALSE(dlg.Field(MbmCmdId::Address)->IsShown());
        EXPECT_EQ(PressOk(dlg), -2);
        EXPECT_EQ(unknown.function, 7);
        Pick(dlg.FunctionChoice(), 5); // 06
        EXPECT_TRUE(dlg.GridShown());
    }
    _mbmcmdShortStd record;
    dlg_mbmcmd dlg;
    Open(dlg, &record);
    struct Case {
        int id;
        const char* text;
        MbmCmdField field;
    };
    // 256 is one above what a byte holds and 70000 is above the 65535 of a 16-bit word. A scan of
    // 40000 would fit such a word and is refused all the same, so the scan has a narrower range; 0
    // lies outside it too.
    const Case cases[] = {
        {MbmCmdId::Slave, "256", MbmCmdField::Slave},
        {MbmCmdId::Address, "70000", MbmCmdField::Address},
        {MbmCmdId::Quantity, "", MbmCmdField::Quantity},
        {MbmCmdId::Scan, "40000", MbmCmdField::Scan},
        {MbmCmdId::Scan, "0", MbmCmdField::Scan},
    };
    for (const Case& c : cases) {
        wxTextCtrl* field = dlg.Field(c.id);
        // The good text is put back after each case, so that one field at a time is wrong and
        // FailedField names that one.
        const wxString kept = field->GetValue();
        field->SetValue(c.text);
        EXPECT_EQ(PressOk(dlg), -2) << c.text;
        EXPECT_EQ(dlg.FailedField(), c.field) << c.text;
        // A refused OK writes nothing at all: the record still equals a new one, including the
        // fields that were valid.
        EXPECT_EQ(record, _mbmcmdShortStd()) << c.text;
        field->SetValue(kept);
    }
    dlg.Field(MbmCmdId::Slave)->SetValue("255");
    EXPECT_EQ(PressOk(dlg), wxID_OK);
    EXPECT_EQ(record.slave, 255);
    EXPECT_EQ(record.function, 3);
}

TEST_F(MbmCmdDialogTest, TriggerButton)
{
    _mbmcmdShortStd record;
    dlg_mbmcmd dlg;
    Open(dlg, &record);
    wxTextCtrl* scan = dlg.Field(MbmCmdId::Scan);
    {
        ScriptedDialogs dialogs;
        // The script plays the user inside the trigger dialog. OnOkClick runs that dialog's own OK
        // handling on the entered values, and the returned id is the answer the command dialog
        // gets. The click on the trigger button below sets this off, so the script comes first.
        dialogs.Then([](wxDialog* d) {
            auto* trig = static_cast<dlg_mbmcmdtrig*>(d);
            EXPECT_EQ(trig->ScanField()->GetValue(), "1000");
            trig->TriggerRadio()->SetValue(true);
            trig->AddressField()->SetValue("100");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            trig->OnOkClick(ok);
            return wxID_OK;
        });
        wxCommandEvent click(wxEVT_BUTTON, MbmCmdId::Trigger);
        dlg.GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialogs.Shown(), 1);
    }
    EXPECT_EQ(scan->GetValue(), "4x00338(VW00100)");
    EXPECT_FALSE(scan->IsEditable());
    EXPECT_EQ(dlg.ScanLabel()->GetLabel(), "trigger:");
    {
        ScriptedDialogs dialogs; // cancelled: nothing changes
        wxCommandEvent click(wxEVT_BUTTON, MbmCmdId::Trigger);
        dlg.GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(scan->GetValue(), "4x00338(VW00100)");
    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog* d) {
            auto* trig = static_cast<dlg_mbmcmdtrig*>(d);
            // The trigger chosen before comes back when the dialog is opened again, although the
            // command dialog has not been confirmed and its record is unchanged.
            EXPECT_TRUE(trig->TriggerMode());
            EXPECT_EQ(trig->AddressField()->GetValue(), "100");
            trig->TriggerRadio()->SetValue(false);
            trig->ScanRadio()->SetValue(true);
            trig->ScanField()->SetValue("250");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            trig->OnOkClick(ok);
            return wxID_OK;
        });
        wxCommandEvent click(wxEVT_BUTTON, MbmCmdId::Trigger);
        dlg.GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(scan->GetValue(), "250");
    EXPECT_TRUE(scan->IsEditable());
    EXPECT_EQ(dlg.ScanLabel()->GetLabel(), "Scan(ms)");
    // A scan text that does not parse: the trigger dialog starts from the opened word.
    scan->SetValue("abc");
    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog* d) {
            // 1000 is the scan of the record as opened; the 250 set in between is not used as the
            // starting value.
            EXPECT_EQ(static_cast<dlg_mbmcmdtrig*>(d)->ScanField()->GetValue(), "1000");
            return wxID_CANCEL;
        });
        wxCommandEvent click(wxEVT_BUTTON, MbmCmdId::Trigger);
        dlg.GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialogs.Shown(), 1);
    }
}

TEST_F(MbmCmdDialogTest, KeyboardAndTheListsEditor)
{
    _mbmcmdShortStd record;
    {
        dlg_mbmcmd dlg;
        Open(dlg, &record);
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            dlg.Field(MbmCmdId::Address)->SetValue("9");
            dlg.Field(MbmCmdId::Address)->SetFocus();
            // The key goes to the text field as a char hook event, which wxWidgets passes up
            // through the parents to the dialog. This checks the dialog's handling of Enter
            // without depending on the display's focus.
            wxKeyEvent enter(wxEVT_CHAR_HOOK);
            enter.m_keyCode = WXK_RETURN;
            enter.SetEventObject(dlg.Field(MbmCmdId::Address));
            dlg.Field(MbmCmdId::Address)->GetEventHandler()->ProcessEvent(enter);
            if (dlg.IsModal())
                dlg.EndModal(-2);
        });
        timer.StartOnce(100);
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(record.address, 9);
    }
    // The list's add goes through this dialog.
    cfgMachine().comm.cmd_romSize = 140;
    std::vector<_mbmcmdShortStd> v;
    auto* panel = new wxPanel(frame);
    auto* list = new MbmCmdList(&v, panel, wxID_ANY);
    {
        ScriptedDialogs dialogs;
        // No field is touched before OK, so the command added to the list must equal a new record.
        dialogs.Then([](wxDialog* d) {
            auto* m = static_cast<dlg_mbmcmd*>(d);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            m->OnOkClick(ok);
            return wxID_OK;
        });
        list->AddCmd();
        EXPECT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(dialogs.titles[0], "modbus command");
    }
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], _mbmcmdShortStd());
    EXPECT_EQ(list->GetItemText(0, 2), "Addr:1, Qty:1 ,save to:VB0");
    // The installed editor is shared by the whole program; it is taken out so that later tests do
    // not start with it.
    InstallMbmCmdEditor(nullptr);
}

TEST_F(MbmCmdDialogTest, TabOrderEnterAndEscapeFromTheKeyboard)
{
    using namespace MbmCmdId;
    // The fields in the order Tab reaches them, for a function with a
    // quantity and one with a second area.
    struct Case {
        // The position in the function list, as Pick takes it: 2 is function 03 and 8 is function
        // 22.
        int function;
        std::vector<int> order;
    };
    const Case cases[] = {
        {2, {Slave, Function, Address, Quantity, FirstArea, FirstValue, Scan, Trigger, wxID_OK, wxID_CANCEL}},
        {8, {Slave, Function, Address, FirstArea, FirstValue, SecondArea, SecondValue, Scan, Trigger, wxID_OK,
             wxID_CANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        _mbmcmdShortStd record;
        dlg_mbmcmd dlg;
        Open(dlg, &record);
        // The function decides which fields are shown, so it is picked before Focusable collects
        // the visible controls.
        Pick(dlg.FunctionChoice(), c.function);
        // Shown without a modal loop, so that the walk can run from the test body.
        dlg.Show();
        dlg.Raise();
        guitest::Yield(100);
        const std::vector<wxWindow*> controls = focuswalk::Focusable(&dlg);
        const std::vector<wxWindow*> reached = focuswalk::TabWalk(controls);
        std::vector<int> ids;
        for (wxWindow* w : reached)
            ids.push_back(w->GetId());
        // The ids are in the order Tab reached the controls, not in child order. A control that
        // Tab misses is absent from the list, so this comparison catches that as well.
        EXPECT_EQ(ids, c.order);
        dlg.Hide();
    }

    // Typed address and Enter: OK; typed address and Escape: the record stays.
    struct KeyCase {
        int key;
        int answer;
        uint16_t address;
    };
    // Both cases type 9. Enter stores it, while Escape leaves the 1 that a new record starts with.
    for (const KeyCase& k : {KeyCase{WXK_RETURN, wxID_OK, 9}, KeyCase{WXK_ESCAPE, wxID_CANCEL, 1}}) {
        SCOPED_TRACE(k.key);
        _mbmcmdShortStd record;
        dlg_mbmcmd dlg;
        Open(dlg, &record);
        wxTimer type, stop;
        type.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxTextCtrl* address = dlg.Field(Address);
            // Real key presses go to whatever has the focus on the display, so typing waits until
            // the address field has it.
            address->SetFocus();
            EXPECT_TRUE(guitest::YieldUntil([address] { return wxWindow::FindFocus() == address; }));
            // The field already holds "1". Selecting it makes the typed 9 replace it; otherwise
            // the two digits would stand side by side.
            address->SelectAll();
            wxUIActionSimulator keys;
            keys.Text("9");
            keys.Char(k.key);
            EXPECT_TRUE(guitest::SettleInput(keys));
        });
        stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (dlg.IsModal())
                dlg.EndModal(-2);
        });
        type.StartOnce(200);
        // In a normal run ShowModal returns long before this fires, and the timer stops when it
        // goes out of scope at the end of the round. If it does fire, the answer is -2 and the
        // test fails without hanging.
        stop.StartOnce(120000);  // a hang guard: the keys end the dialog
        EXPECT_EQ(dlg.ShowModal(), k.answer);
        EXPECT_EQ(record.address, k.address);
    }
}
