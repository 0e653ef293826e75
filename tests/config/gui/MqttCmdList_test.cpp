// The publish command edit dialog and the command list on real windows, over
// a configuration whose tag table holds A, B and C, on a stand-in channel page
// that owns the command vector and counts the choice events it receives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/TagArea.h"
#include "config/gui/mqtt/MqttCmdEditDlog.h"
#include "config/gui/mqtt/MqttCmdList.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/KeyboardFocus.h"

namespace {

class StandInPage : public wxPanel
{
public:
    explicit StandInPage(wxWindow* parent) : wxPanel(parent)
    {
        Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            ++choices;
            lastId = e.GetId();
        });
    }
    // The vector holds raw pointers, which its own destructor would not free, so the commands are
    // cleared here.
    ~StandInPage() override { MqttCmd_Clear(commands); }
    MqttCmdVector commands;
    int choices = 0;
    int lastId = 0;
};

using guitest::ControlEnabled;

using guitest::Click;

// The event is handled before this function returns, so a dialog opened by a key or an activation
// has already closed when the caller goes on. The key code matters for key events and the column
// for header clicks; the other calls leave the defaults.
void ListEvent(wxListCtrl* list, wxEventType type, long index, int key = 0, int column = -1)
{
    wxListEvent event(type, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = index;
    event.m_col = column;
    event.m_code = key;
    list->GetEventHandler()->ProcessEvent(event);
}

class MqttCmdTest : public ModelTest
{
protected:
    // The order matters: the model file must exist before the models are loaded, the models before
    // a configuration of "T" can be created, and the configuration before its tag list can be
    // filled. The state left by an earlier test is released first.
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        TagName_Reset();
        WriteModel("S", "T", "[NAME]\nDevice=D\n[taghash]\nsize=8192\n");
        cfgMachine_LoadAll();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        ASSERT_NE(TagList_GetCurrent(), nullptr);
        // The three tags become rows 0, 1 and 2 of the dialog's list, which is what the row
        // numbers in the tests refer to.
        TagList_GetCurrent()->LoadText("A,vw0,first\r\nB,vw2,second\r\nC,vw4,third\r\n");
        frame = new wxFrame(nullptr, wxID_ANY, "channel");
        page = new StandInPage(frame);
        frame->Show();
    }
    // Destroying a frame only schedules its deletion; the yield carries it out while the
    // configuration that its windows use still exists.
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        TagName_Reset();
        ModelTest::TearDown();
    }
    // The command goes straight into the vector, and the page owns it from then on. A list that
    // already exists is not told, so a test that adds later has to call ListRefresh.
    void Add(uint16_t poll, const char* tags)
    {
        auto* c = new _MqttCmdStd;
        c->PollTime = poll;
        c->Tags = tags;
        page->commands.push_back(c);
    }
    // Answers the next edit dialog inside its modal run.
    static ScriptedDialogs::Answer Acting(std::function<void(MqttCmdEditDlog*)> act)
    {
        return [act](wxDialog* d) {
            // The step is queued and runs when the modal loop starts to dispatch. It takes `act`
            // by value, because this answer has returned by then.
            d->CallAfter([d, act] {
                act(dynamic_cast<MqttCmdEditDlog*>(d));
                // An action that pressed OK, Cancel or the close box has already ended the run;
                // otherwise it is ended here, so the test cannot wait for ever.
                if (d->IsModal())
                    d->EndModal(wxID_ABORT);
            });
            return static_cast<int>(wxID_NONE);
        };
    }
    // Returns the rows in the order shown, with the time column turned back into a number, so that
    // one comparison covers both order and content.
    std::vector<std::pair<int, wxString>> Rows(wxListCtrl* list)
    {
        std::vector<std::pair<int, wxString>> out;
        for (long r = 0; r < list->GetItemCount(); ++r)
            out.push_back({wxAtoi(list->GetItemText(r, 0)), list->GetItemText(r, 1)});
        return out;
    }
    wxFrame* frame = nullptr;
    StandInPage* page = nullptr;
};

} // namespace

TEST_F(MqttCmdTest, EditDialogKeepsTextAndListTogether)
{
    // The dialog is shown modeless on a command of the test's own, so the controls can be checked
    // step by step without a scripted answer.
    _MqttCmdStd command;
    command.Tags.clear();
    auto* d = new MqttCmdEditDlog;
    ASSERT_TRUE(d->Create(&command, frame, 10000, "MqttCmdEditDlog"));
    d->Show();
    EXPECT_EQ(wxString(d->GetClassInfo()->GetClassName()), "MqttCmdEditDlog");
    EXPECT_EQ(d->m_PollTime->GetValue(), 10);
    EXPECT_TRUE(d->m_Tags->GetValue().empty());
    ASSERT_EQ(d->m_List->GetItemCount(), 3);
    for (long r = 0; r < 3; ++r)
        EXPECT_FALSE(d->m_List->IsItemChecked(r));
    EXPECT_TRUE(d->m_Message->GetLabel().empty());
    EXPECT_FALSE(ControlEnabled(d, MqttCmdEditDlog::ID_CLEAR_ALL));
    EXPECT_FALSE(ControlEnabled(d, MqttCmdEditDlog::ID_CLEAR_NO_DEFINE));
    EXPECT_EQ(d->m_Message->GetForegroundColour(), *wxRED);

    // Typed names check their rows in any case; the undefined one is reported.
    d->m_Tags->SetValue("a, X, c");
    // SetValue sends a text event, which makes the dialog parse the text again: "a" matches row 0,
    // "c" matches row 2, row 1 stays unchecked and X matches no tag.
    EXPECT_EQ(d->m_List->IsItemChecked(0), true);
    EXPECT_EQ(d->m_List->IsItemChecked(1), false);
    EXPECT_EQ(d->m_List->IsItemChecked(2), true);
    EXPECT_EQ(d->m_List->GetItemTextColour(0), wxColour(128, 128, 255));
    EXPECT_EQ(d->m_List->GetItemTextColour(2), wxColour(128, 128, 255));
    EXPECT_EQ(d->m_Message->GetLabel(), "Tags Not Define: X");
    EXPECT_TRUE(ControlEnabled(d, MqttCmdEditDlog::ID_CLEAR_NO_DEFINE));
    EXPECT_TRUE(ControlEnabled(d, MqttCmdEditDlog::ID_CLEAR_ALL));
    // Checking B rewrites the text in row order with the undefined name last.
    d->m_List->CheckItem(1, true);
    // The event is delivered by hand after the box is set, so the handler finds row 1 checked when
    // it rebuilds the text.
    wxListEvent checked(wxEVT_LIST_ITEM_CHECKED, MqttCmdEditDlog::ID_LIST);
    checked.m_itemIndex = 1;
    checked.SetEventObject(d->m_List);
    d->m_List->GetEventHandler()->ProcessEvent(checked);
    // The rebuilt text takes the spelling of the tag table: "a, X, c" with B added becomes A, B, C
    // in row order, and X moves from the middle to the end.
    EXPECT_EQ(d->m_Tags->GetValue(), "A,B,C,X");
    Click(d, MqttCmdEditDlog::ID_CLEAR_NO_DEFINE);
    EXPECT_EQ(d->m_Tags->GetValue(), "A,B,C");
    EXPECT_TRUE(d->m_Message->GetLabel().empty());
    // Activating a row toggles it like a click.
    ListEvent(d->m_List, wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_FALSE(d->m_List->IsItemChecked(0));
    EXPECT_EQ(d->m_Tags->GetValue(), "B,C");
    // Unchecking a row gives back the default colour, which the dialog keeps for this purpose.
    EXPECT_EQ(d->m_List->GetItemTextColour(0), d->m_DefaultColour);
    ListEvent(d->m_List, wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_EQ(d->m_Tags->GetValue(), "A,B,C");
    Click(d, MqttCmdEditDlog::ID_CLEAR_ALL);
    EXPECT_TRUE(d->m_Tags->GetValue().empty());
    for (long r = 0; r < 3; ++r)
        EXPECT_FALSE(d->m_List->IsItemChecked(r));
    EXPECT_TRUE(d->m_Message->GetLabel().empty());
    d->Destroy();
    // The dialog was given the address of `command`, so its deferred deletion has to happen before
    // that local variable goes out of scope.
    guitest::Yield();
    EXPECT_TRUE(command.Tags.empty()); // nothing stored without OK
}

TEST_F(MqttCmdTest, AddEditAndCancel)
{
    Add(30, "A");
    Add(10, "B,C");
    Add(20, "X");
    // The list gets the address of the page's vector, so each change made through it shows in
    // page->commands at once.
    auto* list = new MqttCmdList(&page->commands, page, 10096);
    ASSERT_EQ(list->GetColumnCount(), 2);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Publish Time(s)");
    list->GetColumn(1, column);
    EXPECT_EQ(column.GetText(), "Publish Topic");
    // The expected widths are counted in the width of a capital W in the list's own font, so they
    // hold for whatever font is in use.
    const int w = list->GetTextExtent("W").GetWidth();
    EXPECT_EQ(list->GetColumnWidth(0), 10 * w);
    EXPECT_EQ(list->GetColumnWidth(1), 90 * w);
    // Nothing is sorted at first: the rows follow the vector, and X is listed although no such tag
    // is defined.
    EXPECT_EQ(Rows(list), (std::vector<std::pair<int, wxString>>{{30, "A"}, {10, "B,C"}, {20, "X"}}));

    // F2 then Cancel: nothing, no event.
    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
        ListEvent(list, wxEVT_LIST_KEY_DOWN, -1, WXK_F2);
        EXPECT_EQ(dialogs.titles, (std::vector<wxString>{"MqttCmdEditDlog"}));
    }
    // The count is read after a yield, so a notification that was posted rather than sent directly
    // would be noticed too.
    guitest::Yield();
    EXPECT_EQ(page->commands.size(), 3u);
    EXPECT_EQ(page->choices, 0);
    // F2 then OK: appended with the normalised text, one event with id -1.
    {
        ScriptedDialogs dialogs;
        dialogs.Then(Acting([](MqttCmdEditDlog* d) {
            EXPECT_EQ(d->m_PollTime->GetValue(), 10);
            d->m_Tags->SetValue(" a , ,b,, c,");
            d->m_PollTime->SetValue(7);
            Click(d, wxID_OK);
        }));
        ListEvent(list, wxEVT_LIST_KEY_DOWN, -1, WXK_F2);
    }
    guitest::Yield();
    ASSERT_EQ(page->commands.size(), 4u);
    // The text " a , ,b,, c," splits into a, b, c and three empty pieces. Blanks are trimmed and
    // empty pieces dropped, while the case stays as typed, unlike in the text rebuilt from the
    // check boxes.
    EXPECT_EQ(page->commands[3]->Tags, "a,b,c");
    EXPECT_EQ(page->commands[3]->PollTime, 7);
    EXPECT_EQ(page->choices, 1);
    EXPECT_EQ(page->lastId, wxID_ANY);
    EXPECT_EQ(list->GetItemCount(), 4);
    // F3 edits through a copy: Cancel and the close box keep, OK writes back; a double click does the same.
    {
        // The three answers are used in the order they are queued: Cancel and the close box for
        // the two F3 presses, then OK for the activation.
        ScriptedDialogs dialogs;
        dialogs.Then(Acting([](MqttCmdEditDlog* d) {
            EXPECT_EQ(d->m_Tags->GetValue(), "B,C");
            d->m_Tags->SetValue("A");
            Click(d, wxID_CANCEL);
        }));
        dialogs.Then(Acting([](MqttCmdEditDlog* d) {
            d->m_Tags->SetValue("A");
            d->m_PollTime->SetValue(99);
            // Close has to end the modal run by itself; the check after it shows that the fallback
            // in Acting was not what ended it.
            d->Close(); // the close box
            EXPECT_FALSE(d->IsModal());
        }));
        dialogs.Then(Acting([](MqttCmdEditDlog* d) {
            d->m_Tags->SetValue("C, B");
            Click(d, wxID_OK);
        }));
        // Row 1 must still hold "B,C" and 10 after both rounds, although the dialog had "A" typed
        // in, and in the second round also 99.
        for (int i = 0; i < 2; ++i) {
            ListEvent(list, wxEVT_LIST_KEY_DOWN, 1, WXK_F3);
            EXPECT_EQ(page->commands[1]->Tags, "B,C");
            EXPECT_EQ(page->commands[1]->PollTime, 10);
        }
        ListEvent(list, wxEVT_LIST_ITEM_ACTIVATED, 1);
        EXPECT_EQ(dialogs.Shown(), 3);
    }
    guitest::Yield();
    // The order is kept as typed, with C before B; only the blank after the comma is gone.
    EXPECT_EQ(page->commands[1]->Tags, "C,B");
    EXPECT_EQ(list->GetItemText(1, 1), "C,B");
    // One event came from the added command and one from the confirmed edit. The cancelled and
    // closed dialogs added none.
    EXPECT_EQ(page->choices, 2);
}

TEST_F(MqttCmdTest, TheKeyboardAloneAddsACommand)
{
    using keyfocus::Key;
    using keyfocus::Type;
    auto* list = new MqttCmdList(&page->commands, page, 10096, wxDefaultPosition, wxSize(400, 200));
    // Simulated keys go to whichever window has the focus, so the list must hold it before the
    // first key; the test stops here if it does not.
    frame->Raise();
    list->SetFocus();
    guitest::Yield(100);
    ASSERT_TRUE(keyfocus::HoldsFocus(list));
    wxUIActionSimulator keys;
    int sessions = 0;
    ScriptedDialogs dialogs;
    dialogs.Then(Acting([&](MqttCmdEditDlog* d) {
        ++sessions;
        EXPECT_TRUE(d->HasFlag(wxTAB_TRAVERSAL));
        d->Raise();
        guitest::Yield(100);
        wxWindow* clearNoDefine = d->FindWindow(MqttCmdEditDlog::ID_CLEAR_NO_DEFINE);
        wxWindow* clearAll = d->FindWindow(MqttCmdEditDlog::ID_CLEAR_ALL);
        wxWindow* jsonView = d->FindWindow(MqttCmdEditDlog::ID_JSON_VIEW);
        wxWindow* ok = d->FindWindow(wxID_OK);
        wxWindow* cancel = d->FindWindow(wxID_CANCEL);
        // These are the windows among which the focus holder is looked up after each key, listed
        // in their tab order.
        const std::vector<wxWindow*> windows = {d->m_Name, d->m_PollTime, clearNoDefine, clearAll, jsonView,
                                                d->m_Tags, d->m_List,     ok,            cancel};
        // Tab leaves the tag text instead of writing into it; the clear
        // buttons are reached once there is something to clear.
        EXPECT_EQ(keyfocus::Holder(windows), d->m_Name);
        // Each step names the window expected to have the focus afterwards. Going forward with
        // empty tag text, Tab passes from the time straight to the JSON button, as both clear
        // buttons are disabled. After "a, X" is typed, Shift+Tab stops at both of them on the way
        // back. Tab also wraps from Cancel to the name, and Shift+Tab from the name to Cancel.
        const std::vector<keyfocus::Step> steps = {
            Key(WXK_TAB, d->m_PollTime),             Key(WXK_TAB, jsonView),
            Key(WXK_TAB, d->m_Tags),                 Type("a, X", d->m_Tags),
            Key(WXK_TAB, d->m_List),                 Key(WXK_TAB, ok),
            Key(WXK_TAB, cancel),                    Key(WXK_TAB, d->m_Name),
            Key(WXK_TAB, cancel, wxMOD_SHIFT),       Key(WXK_TAB, ok, wxMOD_SHIFT),
            Key(WXK_TAB, d->m_List, wxMOD_SHIFT),    Key(WXK_TAB, d->m_Tags, wxMOD_SHIFT),
            Key(WXK_TAB, jsonView, wxMOD_SHIFT),     Key(WXK_TAB, clearAll, wxMOD_SHIFT),
            Key(WXK_TAB, clearNoDefine, wxMOD_SHIFT)};
        keyfocus::Press(steps, windows, [&](size_t i, wxWindow* holder) {
            EXPECT_EQ(holder, steps[i].expected) << "step " << i << ": " << (holder ? holder->GetId() : -1);
        });
        // The text is exactly what was typed, so none of the Tab presses on this control wrote a
        // character into it.
        EXPECT_EQ(d->m_Tags->GetValue(), "a, X");
        EXPECT_EQ(d->Undefined(), "X");
        // Space on "Clear NoDefine Tags" keeps the defined name; OK from the keyboard.
        keys.Char(WXK_SPACE);
        // Simulated input arrives asynchronously, so it must be settled before the result is read.
        EXPECT_TRUE(guitest::SettleInput(keys));
        // X is removed, and the rewritten text shows the table's "A" for the typed "a".
        EXPECT_EQ(d->m_Tags->GetValue(), "A");
        ok->SetFocus();
        guitest::Yield(60);
        ASSERT_TRUE(keyfocus::HoldsFocus(ok));
        keys.Char(WXK_SPACE);
        EXPECT_TRUE(guitest::SettleInput(keys));
    }));
    dialogs.Then(Acting([&](MqttCmdEditDlog* d) {
        ++sessions;
        d->Raise();
        guitest::Yield(100);
        EXPECT_TRUE(keyfocus::HoldsFocus(d->m_Name));
        // Three Tabs lead from the name over the time and the JSON button to the tag text, because
        // a fresh dialog has nothing to clear and the clear buttons are skipped.
        keys.Char(WXK_TAB);
        keys.Char(WXK_TAB);
        keys.Char(WXK_TAB);
        keys.Text("B");
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(guitest::SettleInput(keys));
        // Escape alone has ended the run, and the typed "B" must not reach the vector.
        EXPECT_FALSE(d->IsModal());
    }));
    // F2 on the list opens the dialog each time.
    keys.Char(WXK_F2);
    // The whole dialog session runs nested in this call, so the counter can be checked directly
    // after it.
    EXPECT_TRUE(guitest::SettleInput(keys));
    ASSERT_EQ(sessions, 1);
    guitest::Yield();
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0]->Tags, "A");
    EXPECT_EQ(page->commands[0]->PollTime, 10);
    EXPECT_EQ(page->choices, 1);
    // The focus is put back on the list explicitly, since the second F2 has to arrive there.
    list->SetFocus();
    guitest::Yield(60);
    keys.Char(WXK_F2);
    EXPECT_TRUE(guitest::SettleInput(keys));
    EXPECT_EQ(sessions, 2);
    guitest::Yield();
    EXPECT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->choices, 1);
}

TEST_F(MqttCmdTest, MenuDeleteClearAndSort)
{
    Add(30, "A");
    Add(10, "B,C");
    Add(20, "X");
    auto* list = new MqttCmdList(&page->commands, page, 10096);
    // The sizes leave free space below the three rows, so that the point (5, 380) used later lies
    // on no row.
    page->SetSize(600, 400);
    list->SetSize(600, 400);
    guitest::Yield(20);
    // On a row: every entry as the rules say; on empty space Edit and Delete are off.
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(1, rect));
    // The row's rectangle is in the list's coordinates, header included.
    std::unique_ptr<wxMenu> menu(list->BuildMenu(list->ClientToScreen(rect.GetPosition() + wxPoint(5, rect.height / 2))));
    // BuildMenu looks up the row under the given screen point and makes it the current row, -1 for
    // empty space. Building a menu therefore changes what Edit and Delete act on.
    EXPECT_EQ(list->CurrentRow(), 1);
    const std::vector<int> ids = {MqttCmdList::ID_ADD, MqttCmdList::ID_EDIT, wxID_SEPARATOR,
                                  MqttCmdList::ID_DELETE, MqttCmdList::ID_CLEAR_ALL, wxID_SEPARATOR,
                                  wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SEPARATOR, MqttCmdList::ID_SORT};
    // Separators count as items, so the eleven positions include three of them.
    ASSERT_EQ(menu->GetMenuItemCount(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(menu->FindItemByPosition(i)->GetId(), ids[i]) << i;
    EXPECT_EQ(menu->GetLabel(MqttCmdList::ID_ADD), "Add(remian 100 bytes)...\tF2");
    for (int id : {MqttCmdList::ID_ADD, MqttCmdList::ID_EDIT, MqttCmdList::ID_DELETE, MqttCmdList::ID_CLEAR_ALL,
                   MqttCmdList::ID_SORT})
        EXPECT_TRUE(menu->IsEnabled(id)) << id;
    EXPECT_FALSE(menu->IsEnabled(wxID_PASTE));
    menu.reset(list->BuildMenu(list->ClientToScreen(wxPoint(5, 380))));
    EXPECT_EQ(list->CurrentRow(), -1);
    EXPECT_FALSE(menu->IsEnabled(MqttCmdList::ID_EDIT));
    EXPECT_FALSE(menu->IsEnabled(MqttCmdList::ID_DELETE));
    EXPECT_TRUE(menu->IsEnabled(MqttCmdList::ID_ADD));
    EXPECT_TRUE(menu->IsEnabled(MqttCmdList::ID_CLEAR_ALL));
    EXPECT_TRUE(menu->IsEnabled(MqttCmdList::ID_SORT));
    EXPECT_FALSE(menu->IsEnabled(wxID_CUT)); // nothing selected
    // Cut, Copy, Paste and Sort do nothing.
    for (int id : {static_cast<int>(wxID_CUT), static_cast<int>(wxID_COPY), static_cast<int>(wxID_PASTE),
                   static_cast<int>(MqttCmdList::ID_SORT)}) {
        // The commands are sent directly, without regard to whether the menu would have them
        // enabled.
        wxCommandEvent e(wxEVT_MENU, id);
        list->GetEventHandler()->ProcessEvent(e);
    }
    guitest::Yield();
    EXPECT_EQ(page->choices, 0);
    EXPECT_EQ(page->commands.size(), 3u);

    // Sorting the vector itself: time ascending, descending, then text descending.
    ListEvent(list, wxEVT_LIST_COL_CLICK, -1, 0, 0);
    // The first click on the time column sorts ascending: 30, 10, 20 becomes 10, 20, 30, and the
    // tags move with their times.
    EXPECT_EQ(Rows(list), (std::vector<std::pair<int, wxString>>{{10, "B,C"}, {20, "X"}, {30, "A"}}));
    ListEvent(list, wxEVT_LIST_COL_CLICK, -1, 0, 0);
    EXPECT_EQ(Rows(list), (std::vector<std::pair<int, wxString>>{{30, "A"}, {20, "X"}, {10, "B,C"}}));
    ListEvent(list, wxEVT_LIST_COL_CLICK, -1, 0, 1);
    // The first click on the tag column gives descending text at once: X, then "B,C", then A.
    EXPECT_EQ(Rows(list), (std::vector<std::pair<int, wxString>>{{20, "X"}, {10, "B,C"}, {30, "A"}}));
    EXPECT_EQ(page->commands[0]->Tags, "X");
    guitest::Yield();
    // Each of the three sorts sent one event; the menu commands before them sent none.
    EXPECT_EQ(page->choices, 3);
    // The block packs the commands in the sorted order.
    {
        // A round trip through the block shows that the order set by the header clicks is the
        // order stored. Decoding fills `back` with commands of its own, which is why they are
        // cleared at the end.
        _MqttBrokerStd records[MqttPlatform::Count] = {};
        std::strcpy(records[0].ServerUrl, "broker.example");
        std::vector<uint8_t> block(MqttContainer_Bytes);
        ASSERT_TRUE(MqttBlock_Encode(block.data(), 1, 0, records, page->commands));
        MqttCmdVector back;
        int platform = -1;
        _MqttBrokerStd loaded[MqttPlatform::Count] = {};
        ASSERT_EQ(MqttBlock_Decode(block.data(), block.size(), loaded, platform, back), MqttLoad::Loaded);
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[0]->Tags, "X");
        EXPECT_EQ(back[1]->Tags, "B,C");
        EXPECT_EQ(back[2]->Tags, "A");
        MqttCmd_Clear(back);
    }

    // Delete: a Shift-selection of three rows removes the three.
    Add(40, "D");
    // Add does not tell the list, so the fourth row appears only after a refresh.
    list->ListRefresh();
    list->SetCurrentRow(0);
    for (long r = 0; r < 3; ++r)
        list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxCommandEvent del(wxEVT_MENU, MqttCmdList::ID_DELETE);
    list->GetEventHandler()->ProcessEvent(del);
    // The selected rows 0 to 2 held X, "B,C" and A, so D is the one command left, and it moves up
    // to row 0.
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0]->Tags, "D");
    // One selected row: the current row's command goes (Delete key on it).
    Add(50, "E");
    list->ListRefresh();
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ListEvent(list, wxEVT_LIST_KEY_DOWN, 1, WXK_DELETE);
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0]->Tags, "D");
    EXPECT_EQ(list->GetItemCount(), 1);
    // A current row the vector no longer has: Edit and Delete do nothing.
    list->SetCurrentRow(5);
    // No answer is queued here; the object is there to count dialogs, and the count has to stay at
    // zero.
    ScriptedDialogs dialogs;
    wxCommandEvent edit(wxEVT_MENU, MqttCmdList::ID_EDIT);
    list->GetEventHandler()->ProcessEvent(edit);
    list->GetEventHandler()->ProcessEvent(del);
    EXPECT_EQ(dialogs.Shown(), 0);
    EXPECT_EQ(page->commands.size(), 1u);
    // Clear all empties the vector.
    wxCommandEvent clear(wxEVT_MENU, MqttCmdList::ID_CLEAR_ALL);
    list->GetEventHandler()->ProcessEvent(clear);
    EXPECT_TRUE(page->commands.empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    guitest::Yield();
    // Six events in all: three sorts, two deletions and one clearing. The Edit and Delete on the
    // missing row 5 added none.
    EXPECT_EQ(page->choices, 6);
}

TEST_F(MqttCmdTest, PasteOnlyWhileTheClipboardOffersTheFormat)
{
    Add(10, "A");
    auto* list = new MqttCmdList(&page->commands, page, 10096);
    // Whether Paste is enabled is decided while the menu is built, so the menu has to be built
    // again to see a change of the clipboard.
    std::unique_ptr<wxMenu> menu(list->BuildMenu(list->ClientToScreen(wxPoint(1, 1))));
    EXPECT_FALSE(menu->IsEnabled(wxID_PASTE));
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("data"), "x"));
    // xclip serves the target until a few requests were answered or it times out.
    ASSERT_EQ(guitest::RunPumping("timeout 20 xclip -selection clipboard -loops 3 -t " +
                                  std::string(MqttCmdList_ClipboardFormat) + " -i " + dir.file("data") +
                                  " >/dev/null 2>&1 &"),
              0);
    bool offered = false;
    // xclip runs in the background and takes over the clipboard at some later moment, so the menu
    // is rebuilt up to 100 times with a 20 ms yield between, about two seconds, and the loop stops
    // as soon as Paste is enabled.
    for (int i = 0; i < 100 && !offered; ++i) {
        guitest::Yield(20);
        menu.reset(list->BuildMenu(list->ClientToScreen(wxPoint(1, 1))));
        offered = menu->IsEnabled(wxID_PASTE);
    }
    EXPECT_TRUE(offered);
}
