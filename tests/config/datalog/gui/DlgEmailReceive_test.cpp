// The e-mail receiver dialog on real windows: a record loaded within the
// model's tables, the mask, trigger mode and time OK writes, the address check
// that keeps the dialog open, and the entry's length. The dialogs are shown
// modelessly here (OK and Cancel hide them); the list runs them modally.
#include <gtest/gtest.h>

#include <cstring>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/datalog/gui/DlgEmailReceive.h"
#include "tests/config/datalog/EmailReceiverRecord.h"
#include "tests/config/datalog/gui/EventPageTestEnv.h"

namespace {

// The entries are separated by bars, and each gives a name, a lowest and a highest time. The
// position is the stored trigger mode, so "Minute_Ex" is mode 2 and "Hour_Ex" is mode 3.
const char kModes[] = "[EMAIL]\ntoTriggerProp=<None>,0,0|ExTrigger,0,0|Minute_Ex,10,1000|Hour_Ex,1,5000\n";

using emailtest::Bytes;
using emailtest::Receiver;
using eventpage::Pick;

// Yields after the click so that whatever the button set off is done before a test looks at the
// dialog or its record.
void Press(wxDialog* dialog, int id)
{
    eventpage::Click(dialog, id);
    guitest::Yield();
}

// Holds one parent frame and at most one dialog at a time. Tests get their dialog from Open, which
// replaces the previous one, so a dialog pointer from an earlier call must not be used again.
class ReceiverDialogTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "receivers", wxDefaultPosition, wxSize(600, 400));
        frame->Show();
    }
    // Undoes SetUp in reverse: the dialog goes before its parent frame, and the yield lets pending
    // window deletions run before the base class takes its environment down.
    void TearDown() override
    {
        CloseDialog();
        frame->Destroy();
        guitest::Yield();
        ModelTest::TearDown();
    }
    // A shown dialog on `record` (may be null) over the model `section`.
    dlg_emailrecive* Open(_str_eMailTox1* record, const std::string& section = "")
    {
        // The old dialog must go before Load replaces the model it was built from.
        CloseDialog();
        EXPECT_TRUE(Load("[NAME]\nDevice=D\n" + section));
        dialog = new dlg_emailrecive;
        EXPECT_TRUE(dialog->Create(record, frame, DlgEmailReceiveId::Dialog, "email receive"));
        dialog->Show();
        guitest::Yield();
        return dialog;
    }
    // Can be called with no dialog open, as the first Open of a test does. Destroy may delete a
    // top-level window later rather than at once, so the pointer is cleared here and the yield
    // gives the deletion its turn.
    void CloseDialog()
    {
        if (dialog)
            dialog->Destroy();
        dialog = nullptr;
        guitest::Yield();
    }

    wxFrame* frame = nullptr;
    dlg_emailrecive* dialog = nullptr;
};

} // namespace

TEST_F(ReceiverDialogTest, ARecordOpensWithinTheModel)
{
    struct Case {
        const char* section;
        int dlogs;
        const char* named5; // the label of system event 5, "REV" when reserved
    };
    // These are the default model with 4 logs, a model that offers 16 and names event 5, and one
    // that offers none. The label, the enabled boxes and the saved mask must follow the log count.
    const Case cases[] = {
        {"", 4, "REV"},
        {"[EMAIL]\ntoEs=0,sys log|1,controller log|5,door open\n[DLOGFS]\ncount=16\n", 16, "door open"},
        {"[DLOGFS]\ncount=0\n", 0, "REV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Bits 24-31 set, a trigger mode beyond the table, every event bit set
        // but the reserved event 3.
        _str_eMailTox1 record = Receiver("a@b.c", 4, 77, 0xFFFFFFF7u);
        // The trigger table has 4 entries, 0 to 3, so mode 4 is just past its end. Loading already
        // changes the caller's record, as the mode is reset before OK is pressed.
        dlg_emailrecive* d = Open(&record, c.section);
        EXPECT_EQ(d->GetName(), "dialog");
        EXPECT_EQ(record.triggerMode, 0) << "reset on load";
        EXPECT_EQ(d->TriggerChoice()->GetStringSelection(), "<None>");
        EXPECT_EQ(d->TriggerChoice()->GetCount(), 4u);
        // Mode 0 has the range 0 to 0, so the stored time of 77 cannot survive. OK writes 0
        // further down.
        EXPECT_EQ(d->TimeSpin()->GetMin(), 0);
        EXPECT_EQ(d->TimeSpin()->GetMax(), 0);
        EXPECT_EQ(d->AddressText()->GetValue(), "a@b.c");
        EXPECT_EQ(d->DataLogBox()->GetLabel(), wxString::Format("Number of data log ( dlog1 - %d)", c.dlogs));

        EXPECT_EQ(d->EventBox(0)->GetLabel(), "sys log");
        EXPECT_EQ(d->EventBox(1)->GetLabel(), "controller log");
        EXPECT_EQ(d->EventBox(5)->GetLabel(), c.named5);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d->FindWindow(DlgEmailReceiveId::SystemEvents[i]), d->EventBox(i));
            // A reserved event is recognised by its label. Its box is disabled but still shows the
            // stored bit, so that OK can write the bit back unchanged.
            const bool reserved = d->EventBox(i)->GetLabel() == "REV";
            EXPECT_EQ(d->EventBox(i)->IsEnabled(), !reserved);
            EXPECT_EQ(d->EventBox(i)->GetValue(), i != 3);
        }
        for (int k = 0; k < 16; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(d->FindWindow(DlgEmailReceiveId::DataLogs[k]), d->EventBox(8 + k));
            EXPECT_EQ(d->DataLogLabel(k)->GetLabel(), wxString::Format("%d", k + 1));
            EXPECT_EQ(d->EventBox(8 + k)->IsEnabled(), k < c.dlogs);
            EXPECT_EQ(d->DataLogLabel(k)->IsEnabled(), k < c.dlogs);
            // The record has the bits of all 16 logs set, yet a log the model does not offer opens
            // unticked and disabled.
            EXPECT_EQ(d->EventBox(8 + k)->GetValue(), k < c.dlogs);
        }

        // OK: the offered logs only, reserved events as stored (3 stays clear,
        // 2 stays set though its box cannot be changed), bits 24-31 clear.
        d->EventBox(0)->SetValue(false);
        Press(d, wxID_OK);
        EXPECT_FALSE(d->IsShown());
        // The log bits start at bit 8. With 4 logs this gives 0xF << 8 = 0xF00, with 16 it gives
        // 0xFFFF00 and with none it gives 0. The low byte was 0xF7 and loses bit 0 to the box
        // unticked above, which leaves 0xF6.
        const uint32_t logs = ((1u << c.dlogs) - 1) << 8;
        EXPECT_EQ(record.eventMask, 0xF6u | logs) << std::hex << record.eventMask;
        EXPECT_EQ(record.triggerMode, 0);
        EXPECT_EQ(record.triggerTime, 0);
    }
}

TEST_F(ReceiverDialogTest, TheTimeFollowsTheTriggerMode)
{
    _str_eMailTox1 record = Receiver("a@b.c", 2, 10, 0);
    dlg_emailrecive* d = Open(&record, kModes);
    wxSpinCtrl* time = d->TimeSpin();
    EXPECT_EQ(d->TriggerChoice()->GetStringSelection(), "Minute_Ex");
    EXPECT_EQ(time->GetMin(), 10);
    EXPECT_EQ(time->GetMax(), 1000);
    EXPECT_EQ(time->GetValue(), 10);

    // "Hour_Ex" of the model goes to 5000: the range ends at 1000, the time stays.
    Pick(d->TriggerChoice(), 3);
    EXPECT_EQ(time->GetMin(), 1);
    EXPECT_EQ(time->GetMax(), 1000);
    EXPECT_EQ(time->GetValue(), 10);
    time->SetValue(999);
    Press(d, wxID_OK);
    EXPECT_EQ(record.triggerMode, 3);
    EXPECT_EQ(record.triggerTime, 999);

    // "<None>" takes the time to 0.
    d = Open(&record, kModes);
    // The dialog was opened again on the same record, so this 999 is what the previous OK stored.
    EXPECT_EQ(d->TimeSpin()->GetValue(), 999);
    Pick(d->TriggerChoice(), 0);
    // The range shrinks to 0 to 0, which forces the 999 down to 0 without the time being edited.
    EXPECT_EQ(d->TimeSpin()->GetMax(), 0);
    Press(d, wxID_OK);
    EXPECT_EQ(record.triggerMode, 0);
    EXPECT_EQ(record.triggerTime, 0);

    // A stored time outside its mode's range opens inside it.
    record = Receiver("a@b.c", 2, 4000, 0);
    d = Open(&record, kModes);
    EXPECT_EQ(d->TimeSpin()->GetValue(), 1000);
    Press(d, wxID_OK);
    EXPECT_EQ(record.triggerTime, 1000);
}

TEST_F(ReceiverDialogTest, OkChecksTheAddress)
{
    struct Case {
        const char* typed;
        const char* stored; // null: refused, the dialog stays open
    };
    // Blanks around an address are trimmed before it is stored. The refused ones have no dot after
    // the @, two dots in a row, two @ signs, nothing before the @, a blank inside, characters
    // outside ASCII, or no text.
    const Case cases[] = {
        {"  new@example.org  ", "new@example.org"},
        {"a@b.c", "a@b.c"},
        {"a@bc", nullptr},
        {"a@b..c", nullptr},
        {"a@@b.c", nullptr},
        {"@b.c", nullptr},
        {"a b@c.d", nullptr},
        {"a@b.中国", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Bytes after the stored address's NUL are not all zero.
        _str_eMailTox1 record = Receiver("old@x.y", 2, 20, 1);
        // Fills the last 12 of the 32 address bytes. An accepted OK must clear them, since the
        // expected buffer is zero after its text. A refused OK must leave them, since the whole
        // record is compared with its earlier bytes.
        std::memset(record.toAddr + 20, 0xEE, 12);
        const std::string before = Bytes(record);
        dlg_emailrecive* d = Open(&record);
        d->AddressText()->ChangeValue(wxString::FromUTF8(c.typed));
        // Mask, mode and address are all changed before OK, so a refusal that had already stored
        // one of them would show in the byte comparison. When OK succeeds, bit 1 joins the stored
        // bit 0 and the mask is 3.
        d->EventBox(1)->SetValue(true);
        Pick(d->TriggerChoice(), 3);
        Press(d, wxID_OK);
        if (c.stored) {
            EXPECT_FALSE(d->IsShown());
            char expected[32] = {};
            std::strcpy(expected, c.stored);
            EXPECT_EQ(std::string(record.toAddr, 32), std::string(expected, 32));
            EXPECT_EQ(record.eventMask, 3u);
            EXPECT_EQ(record.triggerMode, 3);
            EXPECT_EQ(record.triggerTime, 20);
        } else {
            EXPECT_TRUE(d->IsShown());
            EXPECT_EQ(Bytes(record), before) << "a refused OK writes nothing";
            Press(d, wxID_CANCEL);
            EXPECT_FALSE(d->IsShown());
            EXPECT_EQ(Bytes(record), before);
        }
    }
}

TEST_F(ReceiverDialogTest, TheAddressEntryTakesTheModelsLength)
{
    struct Case {
        const char* section;
        long chars;
    };
    // One place is kept for the closing NUL, so a length of 12 lets 11 characters in. The 32-byte
    // field of the record sets the upper limit, so 64 still gives 31.
    for (const Case& c : {Case{"", 31}, Case{"[EMAIL]\nLenToAddr=12\n", 11}, Case{"[EMAIL]\nLenToAddr=64\n", 31}}) {
        SCOPED_TRACE(c.section);
        _str_eMailTox1 record{};
        dlg_emailrecive* d = Open(&record, c.section);
        eventpage::Type(d->AddressText(), 40);
        EXPECT_EQ(d->AddressText()->GetLastPosition(), c.chars);
    }
}

TEST_F(ReceiverDialogTest, WithoutARecordOkAndTheChoiceDoNothing)
{
    auto* made = wxCreateDynamicObject("dlg_emailrecive");
    ASSERT_NE(made, nullptr);
    auto* bare = dynamic_cast<dlg_emailrecive*>(made);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->AddressText(), nullptr) << "no controls until created";
    // This object was never given a window by Create, so a plain delete is enough.
    delete bare;

    dlg_emailrecive* d = Open(nullptr, kModes);
    EXPECT_EQ(d->TriggerChoice()->GetCount(), 4u);
    // With no record the range stays at 0 to 4095, and choosing a mode does not narrow it. With a
    // record, mode 2 of this model would give 10 to 1000.
    EXPECT_EQ(d->TimeSpin()->GetMax(), 4095);
    Pick(d->TriggerChoice(), 2);
    EXPECT_EQ(d->TimeSpin()->GetMin(), 0);
    EXPECT_EQ(d->TimeSpin()->GetMax(), 4095);
    d->AddressText()->ChangeValue("a@b.c");
    Press(d, wxID_OK);
    // The address is valid, so it is the absent record that keeps OK from closing the dialog.
    EXPECT_TRUE(d->IsShown());
}
