// The trigger and route edit dialogs (with their Tab order, Enter and Escape
// pressed on the test display), the two table pages and the GPRS text control
// on real windows.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/channels/GprsText.h"
#include "config/channels/gui/CmdTablePages.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/RouteEditDialog.h"
#include "config/channels/gui/commands/ScanTriggerDialog.h"
#include "config/channels/gui/fields/GprsTextCtrl.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/ChnLookup.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/FocusWalk.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// The dialogs, pages and controls of these tests hang on one visible frame, above a device image
// and a host that DevParamTest supplies. Stack dialogs end with their scope; controls made with
// new belong to the frame and go with it.
class CmdDialogTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(700, 500));
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion, so the events are run once more
        // before the fixture beneath the frame is taken down.
        frame->Destroy();
        guitest::Yield();
        DevParamTest::TearDown();
    }
    static bool OkEnabled(wxDialog& dlg)
    {
        // The dialog sets the state of its OK button in update events, which normally come in idle
        // time. Without this forced pass the button would still show the state from before the
        // last change.
        dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dlg.FindWindow(wxID_OK)->IsEnabled();
    }
    static void Radio(dlg_mbmcmdtrig& dlg, wxRadioButton* button)
    {
        // SetValue on a radio button sends no event, so the event is sent by hand; otherwise the
        // dialog would not switch its fields to the new mode.
        button->SetValue(true);
        wxCommandEvent e(wxEVT_RADIOBUTTON, button->GetId());
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
    }
    // Runs the dialog modally; `act` runs inside its loop, then the dialog
    // is cancelled unless `act` ended it.
    static int RunModal(wxDialog& dlg, std::function<void()> act)
    {
        // ShowModal blocks, so the action has to come from a timer that fires inside the modal
        // loop. The captures by reference hold because ShowModal returns before the timer and the
        // action go out of scope.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            act();
            // An action that ended the dialog keeps its own return code. The -2 equals neither
            // wxID_OK nor wxID_CANCEL, so a result of -2 means that the action did not close the
            // dialog.
            if (dlg.IsModal())
                dlg.EndModal(-2);
        });
        timer.StartOnce(200);
        return dlg.ShowModal();
    }

    wxFrame* frame = nullptr;
};

} // namespace

// The top bit of the word selects trigger mode and the other 15 bits hold the VW address, so
// 0x8000 is a trigger on address 0. A word with the top bit clear is a scan time, so 0 opens in
// scan mode with the address fields disabled.
TEST_F(CmdDialogTest, TriggerDialogOpensOnTheWord)
{
    {
        dlg_mbmcmdtrig dlg(frame, 0x8000, ScanTriggerId::WindowId, "dlg_mbmcmdtrig", wxDefaultPosition,
                           wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, 288);
        EXPECT_EQ(dlg.GetName(), "dialog");
        EXPECT_NE(wxClassInfo::FindClass("dlg_mbmcmdtrig"), nullptr);
        EXPECT_TRUE(dlg.TriggerRadio()->GetValue());
        EXPECT_FALSE(dlg.ScanField()->IsEnabled());
        EXPECT_EQ(dlg.AddressField()->GetValue(), "0");
        // The register is the last constructor argument plus half the byte address, here 288 + 0 /
        // 2 = 288.
        EXPECT_EQ(dlg.AddressLabel()->GetLabel(), "Modubs HoldReg Addr: 4x00288 ( VW:00000 )");
        EXPECT_EQ(dlg.AreaChoice()->GetStringSelection(), "VW");
        // Address 0 is accepted as it came.
        EXPECT_TRUE(OkEnabled(dlg));
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
        EXPECT_EQ(dlg.ScanWord(), 0x8000);
    }
    {
        dlg_mbmcmdtrig dlg(frame, 0, ScanTriggerId::WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                           wxDEFAULT_DIALOG_STYLE, 288);
        EXPECT_TRUE(dlg.ScanRadio()->GetValue());
        EXPECT_EQ(dlg.ScanField()->GetValue(), "0");
        EXPECT_FALSE(dlg.AddressField()->IsEnabled());
        EXPECT_FALSE(dlg.AreaChoice()->IsEnabled());
        EXPECT_EQ(dlg.AddressField()->GetValue(), "1000");
        EXPECT_EQ(dlg.AddressLabel()->GetLabel(), "Modubs HoldReg Addr: 4x02500 ( VW:01000 )");
        // Unlike address 0 in trigger mode, a scan time of 0 is not accepted, so OK is disabled as
        // soon as the dialog opens.
        EXPECT_FALSE(OkEnabled(dlg));
        // OK that cannot be taken leaves the dialog open.
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), -2);
        EXPECT_EQ(dlg.ScanWord(), 0);
    }
}

TEST_F(CmdDialogTest, TriggerDialogFieldsAndOk)
{
    dlg_mbmcmdtrig dlg(frame, 500, ScanTriggerId::WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE, 2000);
    EXPECT_EQ(dlg.ScanField()->GetValue(), "500");
    // Changing the mode swaps which fields are enabled but clears neither: the scan time 500
    // stays, and the address keeps the 1000 it was given at the start.
    Radio(dlg, dlg.TriggerRadio());
    EXPECT_FALSE(dlg.ScanField()->IsEnabled());
    EXPECT_TRUE(dlg.AddressField()->IsEnabled());
    EXPECT_EQ(dlg.ScanField()->GetValue(), "500");
    EXPECT_EQ(dlg.AddressField()->GetValue(), "1000");
    struct Case {
        const char* text;
        const char* label;
        bool ok;
    };
    // With 2000 as the first register, address 1000 gives 2000 + 500 = 2500 and 32766 gives 2000 +
    // 16383 = 18383. Odd addresses and text that is not a number turn the label into an error and
    // disable OK, while an empty field counts as address 0.
    const Case cases[] = {
        {"1000", "Modubs HoldReg Addr: 4x02500 ( VW:01000 )", true},
        {"1001", "Error Address，VW Addr must even number", false},
        {"12a", "Error Address", false},
        {"", "Modubs HoldReg Addr: 4x02000 ( VW:00000 )", true},
        {"32766", "Modubs HoldReg Addr: 4x18383 ( VW:32766 )", true},
    };
    for (const Case& c : cases) {
        dlg.AddressField()->SetValue(c.text);
        // One expected label contains a full-width comma, so the texts are converted from UTF-8
        // explicitly and do not depend on the locale.
        EXPECT_EQ(dlg.AddressLabel()->GetLabel(), wxString::FromUTF8(c.label)) << c.text;
        EXPECT_EQ(OkEnabled(dlg), c.ok) << c.text;
    }
    // The address is still 32766 from the last row of the table, so the order of the rows matters:
    // 0x8000 + 0x7FFE gives the word 0xFFFE.
    EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dlg.ScanWord(), 0xFFFE);

    Radio(dlg, dlg.ScanRadio());
    EXPECT_TRUE(dlg.ScanField()->IsEnabled());
    EXPECT_FALSE(dlg.AddressField()->IsEnabled());
    EXPECT_EQ(dlg.AddressField()->GetValue(), "32766");
    // The largest scan time is 32766, or 0x7FFE; 32767 would still fit the 15 bits but is refused.
    dlg.ScanField()->SetValue("32767");
    EXPECT_FALSE(OkEnabled(dlg));
    dlg.ScanField()->SetValue("32766");
    EXPECT_TRUE(OkEnabled(dlg));
    EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dlg.ScanWord(), 0x7FFE);
}

TEST_F(CmdDialogTest, TriggerDialogKeyboard)
{
    dlg_mbmcmdtrig dlg(frame, 0x83E8, ScanTriggerId::WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL, 2000);
    // Escape cancels and leaves the word as it came.
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           dlg.AddressField()->SetValue("20");
                           // The key goes in as a char hook event at the field and travels up to
                           // the dialog, so this test does not depend on real keyboard focus.
                           wxKeyEvent esc(wxEVT_CHAR_HOOK);
                           esc.m_keyCode = WXK_ESCAPE;
                           esc.SetEventObject(dlg.AddressField());
                           dlg.AddressField()->GetEventHandler()->ProcessEvent(esc);
                       }),
              wxID_CANCEL);
    // The field already said 20 when Escape came, so the word is written on OK and not while
    // typing.
    EXPECT_EQ(dlg.ScanWord(), 0x83E8);
    // Enter in a field is OK.
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           dlg.AddressField()->SetFocus();
                           // OK gets its current state before the Enter, since the field's text
                           // may have changed after the last idle pass.
                           dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                           wxKeyEvent enter(wxEVT_CHAR_HOOK);
                           enter.m_keyCode = WXK_RETURN;
                           enter.SetEventObject(dlg.AddressField());
                           dlg.AddressField()->GetEventHandler()->ProcessEvent(enter);
                       }),
              wxID_OK);
    // The 20 typed in the cancelled run is still in the field, and 0x8000 + 20 is 0x8014.
    EXPECT_EQ(dlg.ScanWord(), 0x8014);
}

namespace {

// Adds three channels to the machine description, COM1 with id 1, COM2 with id 2 and ETH1 with id
// 5, all marked hasMbm. The names are filled from it afterwards, so the channels have to be
// complete before that call.
class RouteDialogTest : public CmdDialogTest
{
protected:
    void SetUp() override
    {
        CmdDialogTest::SetUp();
        CommSection& c = cfgMachine().comm;
        c.uartCount = 2;
        c.tcpCount = 1;
        for (ChnDesc* d : {&c.uart[0], &c.uart[1], &c.tcp[0]})
            d->hasMbm = true;
        c.uart[0].id = 1;
        c.uart[0].name = "COM1";
        c.uart[1].id = 2;
        c.uart[1].name = "COM2";
        c.tcp[0].id = 5;
        c.tcp[0].name = "ETH1";
        Chn_FillNames(names);
    }
    wxArrayString names;
};

} // namespace

// A route is a text of three parts: 32 digits with unit box 0 first, the same mask in hex, and the
// name of the master channel. Ticking box 0 alone gives 1000-0000 and so on with 0x00000001.
TEST_F(RouteDialogTest, LoadsAndGivesBackTheRoute)
{
    ASSERT_NE(names.Index("COM2"), wxNOT_FOUND);
    const wxString empty = "0000-0000 0000-0000 0000-0000 0000-0000|0x00000000|<None>";
    {
        dlg_routerEdit dlg;
        ASSERT_TRUE(dlg.Create(0, empty, "COM1", frame, RouteEdit_WindowId, "route table edit", wxDefaultPosition,
                               wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL));
        EXPECT_EQ(dlg.GetName(), "dialog");
        for (int i = 0; i < 32; ++i)
            EXPECT_FALSE(dlg.UidBox(i)->GetValue()) << i;
        // The name <None> leaves the choice without a selection, and OK turns that back into
        // <None>.
        EXPECT_EQ(dlg.MasterChoice()->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(dlg.MasterChoice()->FindString("COM1", true), wxNOT_FOUND);
        // The list lacks exactly one name, the channel's own, so a channel cannot be routed to
        // itself.
        EXPECT_EQ(dlg.MasterChoice()->GetCount() + 1, names.size());
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
        EXPECT_EQ(dlg.Result(), empty);
    }
    {
        dlg_routerEdit dlg;
        dlg.Create(1, empty, "COM1", frame, RouteEdit_WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                   wxDEFAULT_DIALOG_STYLE);
        // A row covers 32 units and its first one is row * 32 + 1, so row 1 starts at 33.
        EXPECT_EQ(dlg.FirstUid(), 33);
        dlg.UidBox(0)->SetValue(true);
        dlg.MasterChoice()->SetStringSelection("COM2");
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
        EXPECT_EQ(dlg.Result(), "1000-0000 0000-0000 0000-0000 0000-0000|0x00000001|COM2");
    }
    {
        dlg_routerEdit dlg;
        // The boxes come from the hex part, with or without the 0x, and the digits are not read:
        // the x in their place does no harm. 0x1F ticks boxes 0 to 4.
        dlg.Create(3, "x|1F|COM2", "COM1", frame, RouteEdit_WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                   wxDEFAULT_DIALOG_STYLE);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(dlg.UidBox(i)->GetValue(), i < 5) << i;
        EXPECT_EQ(dlg.MasterChoice()->GetStringSelection(), "COM2");
        guitest::Click(&dlg, RouteEditId::SelectAll);
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
        EXPECT_EQ(dlg.Result(), "1111-1111 1111-1111 1111-1111 1111-1111|0xFFFFFFFF|COM2");
        // The same dialog is used a second time, so the result has to be built anew on each OK.
        guitest::Click(&dlg, RouteEditId::ClearAll);
        dlg.MasterChoice()->SetSelection(wxNOT_FOUND);
        EXPECT_EQ(RunModal(dlg, [&] { guitest::Click(&dlg, wxID_OK); }), wxID_OK);
        EXPECT_EQ(dlg.Result(), empty);
    }
}

// Unlike TriggerDialogKeyboard, this test sends real key presses through the display, so the focus
// and the dialog's own key handling are part of what it checks.
TEST_F(RouteDialogTest, TabOrderEnterAndEscapeFromTheKeyboard)
{
    namespace T = ScanTriggerId;
    std::vector<int> route = {RouteEditId::Master};
    // The 32 unit boxes share one id, which therefore stands 32 times in the expected order.
    route.insert(route.end(), 32, RouteEditId::UidBox);
    route.insert(route.end(), {RouteEditId::ClearAll, RouteEditId::SelectAll, wxID_OK, wxID_CANCEL});
    const wxString none = "0000-0000 0000-0000 0000-0000 0000-0000|0x00000000|<None>";
    // Each dialog: the ids in the order Tab reaches them (the trigger
    // dialog's standard button row puts Cancel first, as GTK shows it), the focus and keys
    // typed before Enter or Escape, and what the dialog gives back.
    struct Case {
        const char* name;
        std::function<wxDialog*()> make;
        std::vector<int> order;
        std::function<wxWindow*(wxDialog*)> focus;
        const char* typed;
        std::function<wxString(wxDialog*)> result;
        wxString afterEnter;
        wxString afterEscape;
    };
    auto trigger = [this](uint16_t word) {
        // The word is captured by value because the returned function outlives the call that
        // received it.
        return [this, word]() -> wxDialog* {
            return new dlg_mbmcmdtrig(frame, word, T::WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                                      wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL, 2000);
        };
    };
    // The word is turned into hex text so that the trigger and route dialogs can share one result
    // type.
    auto word = [](wxDialog* d) { return wxString::Format("%04X", static_cast<dlg_mbmcmdtrig*>(d)->ScanWord()); };
    // The fields of the inactive mode are disabled and missing from the tab order, and of the two
    // radio buttons only the chosen one is visited. The typed 700 becomes 02BC, while Escape
    // leaves 500 as 01F4.
    const Case cases[] = {
        {"trigger mode", trigger(0x83E8), {T::TriggerMode, T::Area, T::Address, wxID_CANCEL, wxID_OK},
         [](wxDialog* d) { return static_cast<dlg_mbmcmdtrig*>(d)->AddressField(); }, "20", word, "8014", "83E8"},
        {"scan mode", trigger(500), {T::ScanMode, T::ScanTime, wxID_CANCEL, wxID_OK},
         [](wxDialog* d) { return static_cast<dlg_mbmcmdtrig*>(d)->ScanField(); }, "700", word, "02BC", "01F4"},
        {"route row 0",
         [this, none]() -> wxDialog* {
             auto* d = new dlg_routerEdit;
             d->Create(0, none, "COM1", frame, RouteEdit_WindowId, "t", wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
             return d;
         },
         route, [](wxDialog* d) { return static_cast<dlg_routerEdit*>(d)->UidBox(0); }, " ",
         [](wxDialog* d) { return static_cast<dlg_routerEdit*>(d)->Result(); },
         "1000-0000 0000-0000 0000-0000 0000-0000|0x00000001|<None>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Every run makes a new dialog, one for the tab walk and one for each key, so no typed
            // text or result carries over from the run before.
            std::unique_ptr<wxDialog> dlg(c.make());
            dlg->Show();
            dlg->Raise();
            guitest::Yield(100);
            std::vector<int> ids;
            for (wxWindow* w : focuswalk::TabWalk(focuswalk::Focusable(dlg.get())))
                ids.push_back(w->GetId());
            EXPECT_EQ(ids, c.order);
        }
        for (int key : {WXK_RETURN, WXK_ESCAPE}) {
            std::unique_ptr<wxDialog> dlg(c.make());
            // Both timers are declared after the dialog and so are destroyed before it, which also
            // cancels the long guard timer before it could reach a later dialog.
            wxTimer type, stop;
            type.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                wxWindow* w = c.focus(dlg.get());
                w->SetFocus();
                // The focus arrives asynchronously, and keys sent too early would go to whichever
                // window has it at that moment.
                EXPECT_TRUE(guitest::YieldUntil([w] { return wxWindow::FindFocus() == w; }));
                // Selecting the old text lets the typed digits replace it; without that, 20 would
                // be added to the 1000 already there. A unit box is not a text field and simply
                // gets the space that ticks it.
                if (auto* text = dynamic_cast<wxTextCtrl*>(w))
                    text->SelectAll();
                wxUIActionSimulator keys;
                keys.Text(c.typed);
                keys.Char(key);
                EXPECT_TRUE(guitest::SettleInput(keys));
            });
            stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (dlg->IsModal())
                    dlg->EndModal(-2);
            });
            type.StartOnce(200);
            stop.StartOnce(120000);  // a hang guard: the keys end the dialog
            // If the guard timer had to end the dialog, the result would be -2 and fail for either
            // key.
            EXPECT_EQ(dlg->ShowModal(), key == WXK_RETURN ? wxID_OK : wxID_CANCEL) << key;
            EXPECT_EQ(c.result(dlg.get()), key == WXK_RETURN ? c.afterEnter : c.afterEscape) << key;
        }
    }
}

TEST_F(RouteDialogTest, UidLabelsAndTheInstalledOpener)
{
    dlg_routerEdit dlg;
    dlg.Create(2, "", "", frame, RouteEdit_WindowId, "t", wxDefaultPosition, wxSize(400, 300),
               wxDEFAULT_DIALOG_STYLE);
    // The unit labels have no accessor, so the walk goes through the children of the boxes' parent
    // and keeps the static texts that read as numbers. Row 2 must give 2 * 32 + 1 = 65 up to 96.
    std::vector<int> labels;
    for (wxWindow* w = dlg.UidBox(0)->GetParent()->GetChildren().GetFirst()->GetData(); w;) {
        if (auto* t = dynamic_cast<wxStaticText*>(w)) {
            long v = 0;
            if (t->GetLabel().ToLong(&v))
                labels.push_back(static_cast<int>(v));
        }
        wxWindowList::compatibility_iterator node = dlg.UidBox(0)->GetParent()->GetChildren().Find(w);
        w = node && node->GetNext() ? node->GetNext()->GetData() : nullptr;
    }
    ASSERT_EQ(labels.size(), 32u);
    EXPECT_EQ(labels.front(), 65);
    EXPECT_EQ(labels.back(), 96);
    // With an empty own name nothing is left out of the list.
    EXPECT_EQ(dlg.MasterChoice()->GetCount(), names.size());

    // Through the route choice of a channel's page: its own name is not offered.
    auto* panel = new wxPanel(frame);
    // The label of the panel is how the choice learns which channel it belongs to, so COM2 must be
    // missing from the list checked below.
    panel->SetLabel("COM2");
    auto* route = new RouteChoice(0, panel, wxID_ANY);
    route->InitItems();
    ScriptedDialogs dialogs;
    dialogs.Then([](wxDialog* d) {
        auto* r = static_cast<dlg_routerEdit*>(d);
        EXPECT_EQ(r->MasterChoice()->FindString("COM2", true), wxNOT_FOUND);
        EXPECT_NE(r->MasterChoice()->FindString("COM1", true), wxNOT_FOUND);
        r->UidBox(1)->SetValue(true);
        r->MasterChoice()->SetStringSelection("COM1");
        // The OK handler is called directly because it stores the result that the choice reads
        // afterwards; the returned id alone would not do that.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        r->OnOkClick(ok);
        return wxID_OK;
    });
    guitest::Pick(route, 1);
    EXPECT_EQ(dialogs.Shown(), 1);
    EXPECT_EQ(dialogs.titles[0], RouteEdit_Title());
    // Box 1 stands for bit 1, so the mask is 2, and the master channel is 1, the id that SetUp
    // gave COM1.
    EXPECT_EQ(route->GetUidMask(), 2u);
    EXPECT_EQ(route->GetMasterChannel(), 1);
    // The opener is installed outside any one dialog, so it is removed here and does not stay
    // behind for other tests.
    InstallRouteEditOpener(nullptr);
}

TEST_F(CmdDialogTest, TablePagesShowTheirTextAndAnEmptyList)
{
    struct Case {
        _WidgetsPage* (*factory)(wxWindow*, int32_t, int32_t, int32_t);
        int32_t blockId;
        const char* text;
    };
    // The raw index is the low byte of the block id, and the page's own block id has bit 7
    // cleared: 0x30583 gives the index 0x83 and the block 0x30503.
    const Case cases[] = {
        {MasterCmdsTable::CreatePage, 0x30600,
         "Communication master station list, used for you to check the use of the master station communication "
         "command."},
        {GateWayTable::CreatePage, 0x30583,
         "master comm unit gateway table cross reference, these table are dynamic creat when channel comm set "
         "gateway mode."},
    };
    for (const Case& c : cases) {
        auto* page = static_cast<CmdTablePage*>(c.factory(frame, wxID_ANY, c.blockId, 0));
        EXPECT_EQ(page->Text(), c.text);
        EXPECT_EQ(page->RawIndex(), c.blockId & 0xFF);
        EXPECT_EQ(page->m_BlockId, static_cast<uint32_t>(c.blockId & ~0x80));
        // The second pass checks the page after a reload and another CreateControls, which must
        // not add columns, rows or a list with a different id.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(page->List()->GetColumnCount(), 0);
            EXPECT_EQ(page->List()->GetItemCount(), 0);
            EXPECT_EQ(page->List()->GetId(), 10133);
            At(DevBlk::ComMbmCmd)[2] = 14; // the image changes; the page shows the same
            page->LoadFromDoc();
            page->CreateControls();
        }
        page->Destroy();
    }
}

TEST_F(CmdDialogTest, GprsTextControl)
{
    // The stamp shows local time, so the zone is fixed together with the clock: 1714979289 is
    // 07:08:09 on 2024-05-06 in UTC only.
    setenv("TZ", "UTC", 1);
    FixedClock clock(1714979289);
    auto* text = new CtextCtrl(frame, GprsTextId::Control, wxString());
    EXPECT_EQ(text->GetName(), "text");
    EXPECT_TRUE(text->IsMultiLine());
    text->StampText();
    EXPECT_EQ(text->GetValue(), "<### 2024-05-06 07:08:09\n###>");
    // Stamping drops the text outside the two markers, trims the lines, removes blank ones and
    // renews the time. The result has 25 + 6 + 6 + 4 = 41 characters, line breaks included.
    text->SetValue("x\n<### 2020-01-01 00:00:00\n  DEV=1  \n\n SRV=2\n###>\nafter");
    text->StampText();
    EXPECT_EQ(text->GetValue(), "<### 2024-05-06 07:08:09\nDEV=1\nSRV=2\n###>");
    EXPECT_EQ(text->TextLength(), 41);

    cfgMachine().comm.cmd_romSize = 1000;
    uint8_t* area = At(DevBlk::ComMbmCmd);
    // Each slot has a head of four bytes whose third byte is the low byte of the stored length, so
    // slots 1, 4 and 6 now claim 200, 100 and 44 bytes.
    area[1 * 4 + 2] = 200;
    area[4 * 4 + 2] = 100;
    area[6 * 4 + 2] = 44;
    text->SetSlot(6);
    text->SetValue("abc");
    // The control's own slot is not counted, because its text will be replaced: 1000 - 200 - 100 -
    // 3 = 697. Without a slot all three count, which leaves 1000 - 344 - 3 = 653.
    EXPECT_EQ(text->RemainBytes(), 697);
    text->SetSlot(-1);
    EXPECT_EQ(text->RemainBytes(), 653);
    text->SetValue(wxString::FromUTF8("名称"));
    EXPECT_EQ(text->TextLength(), 2);
    // The length counts characters but the space is counted in GBK bytes, so these two characters
    // take four: 1000 - 344 - 4 = 652.
    EXPECT_EQ(text->RemainBytes(), 652);

    std::unique_ptr<wxMenu> menu(text->BuildPopupMenu());
    EXPECT_TRUE(menu->IsEnabled(GprsTextId::SaveAs));
    EXPECT_TRUE(menu->IsEnabled(GprsTextId::Load));
    EXPECT_FALSE(menu->IsEnabled(GprsTextId::Delete));
    EXPECT_FALSE(menu->IsEnabled(GprsTextId::ClearAll));

    // Save and load: the text exactly, without a stamp; errors are shown.
    testutil::TempDir dir;
    const wxString path = dir.file("isp.ctxt");
    const wxString chinese = wxString::FromUTF8("<### 2020-01-01 00:00:00\n名称=设备\n###>\n  tail");
    text->SetValue(chinese);
    ASSERT_TRUE(text->SaveTo(path));
    // A different text is put in first, so the next comparison cannot pass unless the file was
    // really read.
    text->SetValue("other");
    ASSERT_TRUE(text->LoadFrom(path));
    EXPECT_EQ(text->GetValue(), chinese);
    std::string shown;
    // An outside converter checks the encoding on disk, since saving and loading with the same
    // wrong encoding would still give back the same text.
    ASSERT_EQ(testutil::Run("iconv -f GBK -t UTF-8 " + testutil::ShellQuote(dir.file("isp.ctxt")), &shown), 0);
    EXPECT_EQ(shown, std::string(chinese.utf8_str()));
    EXPECT_TRUE(host.messages.empty());
    // A failed load must not clear what the user has typed.
    EXPECT_FALSE(text->LoadFrom(dir.file("missing.ctxt")));
    EXPECT_EQ(text->GetValue(), chinese);
    // Root may write to a read-only directory, so the failing save can be provoked only as an
    // ordinary user.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
        // This is an EXPECT and not an ASSERT, so that the permissions are restored even when it
        // fails and the temporary directory can be removed.
        EXPECT_FALSE(text->SaveTo(dir.file("new.ctxt")));
        chmod(dir.path().c_str(), 0700);
        ASSERT_FALSE(host.messages.empty());
        // The failed load may have left a message too, so the last one is checked for the name of
        // the file that could not be saved.
        EXPECT_NE(host.messages.back().text.Find("new.ctxt"), wxNOT_FOUND);
    }
    // From 720 to 800 the height grows by half the difference, 40 for 80. At 1080 that rate would
    // give 450, but the height is 360.
    EXPECT_EQ(CtextCtrl_Height(720), 270);
    EXPECT_EQ(CtextCtrl_Height(800), 310);
    EXPECT_EQ(CtextCtrl_Height(1080), 360);
}
