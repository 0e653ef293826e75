// The command lists of the channel pages on real windows: rows, capacity,
// menu rules, keys (the menu key and Shift+F10 pressed on the test display),
// header sort, the change event, the master list's clipboard (read back with
// xclip), the PXM4100 list and the address list.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/commands/PxmCmdEditDialog.h"
#include "config/doc/blocks/McmdArea.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Stands in for a clipboard that takes and offers nothing. Put returning false is what keeps a cut
// from removing rows, and Offers returning false is what greys the paste item.
class RefusingClipboard : public CmdClipboard
{
public:
    bool Put(const std::string&) override { return false; }
    bool Offers() override { return false; }
    bool Get(std::string&) override { return false; }
};

// Shared window, command area and event counters for the three list classes. Lists are created as
// children of the panel, so their change events travel up to the handler bound there, and
// destroying the frame takes them all down.
class CmdListTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        // A 140-byte command area; the other groups use 98 bytes.
        cfgMachine().comm.cmd_romSize = 140;
        // The area has four bytes per group, with the group's used size in the byte at offset 2.
        // Groups 0 and 2 take 70 + 28 = 98 of the 140 bytes, which leaves 42 bytes, or three
        // commands of 14 bytes, for group 1.
        uint8_t* area = At(DevBlk::ComMbmCmd);
        area[0 * 4 + 2] = 70;
        area[2 * 4 + 2] = 28;
        frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(900, 500));
        panel = new wxPanel(frame);
        // The lists report a change as a bare wxEVT_CHOICE: no id, no number, no string and no
        // event object. An event that carries one of these is still counted in events, and also in
        // oddEvents.
        panel->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            ++events;
            if (e.GetId() != wxID_ANY || e.GetInt() != 0 || !e.GetString().empty() || e.GetEventObject())
                ++oddEvents;
        });
        frame->Show();
        // The installed editor replaces the real dialog, so adding and editing run without user
        // input. With no editAnswer set it accepts the record unchanged, and a new command then
        // keeps its default values. The previous editor is kept because the installation outlives
        // a single test.
        previousEditor = InstallMbmCmdEditor([this](wxWindow*, _mbmcmdShortStd& r) {
            ++edits;
            if (editAnswer)
                return editAnswer(r);
            return true;
        });
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so the earlier editor must be back before
        // the fixture goes away.
        InstallMbmCmdEditor(previousEditor);
        frame->Destroy();
        // Destroy only queues a top-level window for deletion. The event loop has to run once so
        // that the frame and its lists are gone before the base class tears down.
        guitest::Yield();
        DevParamTest::TearDown();
    }
    // The list works on the caller's vector itself, so tests can check v directly after a command.
    // Group 1 is the default because SetUp leaves its entry in the area alone.
    MbmCmdList* MakeList(std::vector<_mbmcmdShortStd>* v, int group = 1)
    {
        auto* list = new MbmCmdList(v, panel, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
        list->SetCmdGroup(group);
        guitest::Yield(10);
        return list;
    }
    // Change events are posted, not sent, so the loop must run before the count is right. Reading
    // also resets the counter, and each call therefore covers only what happened since the
    // previous one.
    int TakeEvents()
    {
        guitest::Yield();
        return std::exchange(events, 0);
    }
    static void Select(wxListCtrl* list, std::initializer_list<int> rows)
    {
        // Setting the selected state adds to the selection, so the old one is cleared first. The
        // current row is a separate matter, which tests set through SetCurrentRow or the row of a
        // key event.
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (int r : rows)
            list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // A key on the list: with Ctrl as the key reaches the list first, else as
    // the list's key event on `row`.
    static void Key(wxListCtrl* list, int key, int row, int modifiers = 0)
    {
        if (modifiers) {
            // On this path row is not used and only the Ctrl bit of the modifiers is passed on.
            // The handler runs before ProcessEvent returns.
            wxKeyEvent k(wxEVT_CHAR_HOOK);
            k.m_keyCode = key;
            k.SetControlDown(modifiers & wxMOD_CONTROL);
            k.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(k);
            return;
        }
        wxListEvent e(wxEVT_LIST_KEY_DOWN, list->GetId());
        e.SetEventObject(list);
        // The list takes this index as the row to act on, even when another row is selected or was
        // current before.
        e.m_itemIndex = row;
        e.m_code = key;
        list->GetEventHandler()->ProcessEvent(e);
    }
    static void HeaderClick(wxListCtrl* list, int column)
    {
        wxListEvent e(wxEVT_LIST_COL_CLICK, list->GetId());
        e.SetEventObject(list);
        e.m_col = column;
        list->GetEventHandler()->ProcessEvent(e);
    }
    static void Menu(wxWindow* list, int id)
    {
        // The command goes straight to the handler and does not look at whether the menu item is
        // enabled. That lets tests check that the handler itself refuses, for example when the
        // list is full.
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(e);
    }
    static bool MenuEnabled(CmdListBase* list, int id)
    {
        // The menu is built anew for each question, so it shows the list's state at that moment.
        // The caller owns the result.
        std::unique_ptr<wxMenu> menu(list->BuildPopupMenu());
        return menu->IsEnabled(id);
    }
    static wxString MenuLabel(CmdListBase* list, int id)
    {
        std::unique_ptr<wxMenu> menu(list->BuildPopupMenu());
        return menu->GetLabel(id);
    }
    static wxString ColumnTitle(wxListCtrl* list, int column)
    {
        wxListItem item;
        // GetColumn fills in only the parts named in the mask; without the text bit the title
        // would come back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        return item.GetText();
    }
    static std::vector<wxString> Row(wxListCtrl* list, int row)
    {
        std::vector<wxString> cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells.push_back(list->GetItemText(row, c));
        return cells;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    int events = 0;
    int oddEvents = 0;
    int edits = 0;
    // Decides the outcome of the next edits: it may change the record, and its result says whether
    // the edit was accepted. Left empty, each edit is accepted as it is.
    std::function<bool(_mbmcmdShortStd&)> editAnswer;
    MbmCmdEditor previousEditor;
};

_mbmcmdShortStd CommandToSlave(uint8_t slave, uint8_t function = 3)
{
    _mbmcmdShortStd c;
    c.slave = slave;
    c.function = function;
    return c;
}

} // namespace

TEST_F(CmdListTest, MasterListAddsUpToTheArea)
{
    std::vector<_mbmcmdShortStd> v;
    MbmCmdList* list = MakeList(&v);
    EXPECT_EQ(list->GetName(), "listCtrl");
    ASSERT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(ColumnTitle(list, 0), "uid");
    EXPECT_EQ(ColumnTitle(list, 3), "scan(ms)");
    // 140 - 98 = 42 bytes are free, and 42 / 14 = 3.
    EXPECT_EQ(list->RemainCmds(), 3u);
    EXPECT_EQ(MenuLabel(list, CmdListId::Add), "Add(remian 3 cmds)...\tF2");
    EXPECT_FALSE(MenuEnabled(list, CmdListId::ClearAll));

    Menu(list, CmdListId::Add);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(Row(list, 0), (std::vector<wxString>{"1", "03 READ_HOLD_REG(4x)", "Addr:1, Qty:1 ,save to:VB0",
                                                   wxString::FromUTF8("轮询:1000 ms")}));
    EXPECT_EQ(TakeEvents(), 1);
    // Adding needs no current row, so -1 is passed. The key takes the same path as the menu
    // command and posts its own event.
    Key(list, WXK_F2, -1);
    Menu(list, CmdListId::Add);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(TakeEvents(), 2);
    EXPECT_FALSE(MenuEnabled(list, CmdListId::Add));
    EXPECT_EQ(MenuLabel(list, CmdListId::Add), "Add(remian 0 cmds)...\tF2");
    // Full: neither the menu command nor F2 opens the editor.
    const int before = edits;
    Menu(list, CmdListId::Add);
    Key(list, WXK_F2, -1);
    EXPECT_EQ(edits, before);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(TakeEvents(), 0);

    // A cancelled edit changes nothing and posts nothing.
    editAnswer = [](_mbmcmdShortStd& r) {
        r.slave = 99;
        return false;
    };
    list->SetCurrentRow(1);
    Menu(list, CmdListId::Edit);
    EXPECT_EQ(v[1].slave, 1);
    EXPECT_EQ(TakeEvents(), 0);
    editAnswer = [](_mbmcmdShortStd& r) {
        r.slave = 42;
        r.scan = 0x83E8;
        return true;
    };
    // Row 1 was made current above, but the key event names row 2, and that is the row edited.
    Key(list, WXK_F3, 2);
    EXPECT_EQ(v[2].slave, 42);
    EXPECT_EQ(list->GetItemText(2, 0), "42");
    EXPECT_EQ(TakeEvents(), 1);
    EXPECT_EQ(oddEvents, 0);

    // Other groups using the whole area, or more, leave no room.
    std::vector<_mbmcmdShortStd> other;
    // Group 0 alone now fills the 140 bytes, and with group 2's 28 the sum is 168. The remainder
    // is unsigned, so the subtraction has to stop at 0; wrapping round would report a huge number
    // of free places.
    At(DevBlk::ComMbmCmd)[2] = 140;
    EXPECT_EQ(MakeList(&other)->RemainCmds(), 0u);
    At(DevBlk::ComMbmCmd)[2] = 200;
    EXPECT_EQ(MakeList(&other)->RemainCmds(), 0u);
}

TEST_F(CmdListTest, MasterListMenuRulesAndDelete)
{
    // Five commands need 70 bytes where 42 are free. The list still shows them all, and deleting
    // and clearing work as usual on such an overfull list.
    std::vector<_mbmcmdShortStd> v = {CommandToSlave(1), CommandToSlave(2), CommandToSlave(3), CommandToSlave(4), CommandToSlave(5)};
    MbmCmdList* list = MakeList(&v);
    list->SetClipboard(std::make_unique<RefusingClipboard>());
    EXPECT_FALSE(MenuEnabled(list, CmdListId::Edit));
    EXPECT_FALSE(MenuEnabled(list, CmdListId::Delete));
    EXPECT_FALSE(MenuEnabled(list, wxID_COPY));
    EXPECT_FALSE(MenuEnabled(list, CmdListId::Sort));
    EXPECT_TRUE(MenuEnabled(list, CmdListId::ClearAll));
    // Edit and delete beyond the last row do nothing.
    list->SetCurrentRow(7);
    Menu(list, CmdListId::Delete);
    Menu(list, CmdListId::Edit);
    EXPECT_EQ(v.size(), 5u);
    EXPECT_EQ(TakeEvents(), 0);

    // With several rows selected the whole selection goes at once and posts a single event. Rows 1
    // and 3 hold slaves 2 and 4, so 1, 3 and 5 stay; removing row 1 must not shift the second
    // deletion onto slave 5.
    Select(list, {1, 3});
    list->SetCurrentRow(1);
    EXPECT_TRUE(MenuEnabled(list, wxID_COPY));
    EXPECT_TRUE(MenuEnabled(list, CmdListId::Delete));
    Menu(list, CmdListId::Delete);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].slave, 1);
    EXPECT_EQ(v[1].slave, 3);
    EXPECT_EQ(v[2].slave, 5);
    EXPECT_EQ(TakeEvents(), 1);
    // One row selected: the current row goes.
    Select(list, {0});
    // Row 0 is selected but the key names row 2, so slave 5 is removed and slaves 1 and 3 remain.
    Key(list, WXK_DELETE, 2);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].slave, 3);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(TakeEvents(), 1);
    // "Sort" changes nothing.
    Menu(list, CmdListId::Sort);
    EXPECT_EQ(TakeEvents(), 0);
    // Cut with a clipboard that refuses changes nothing.
    Select(list, {0, 1});
    Key(list, 'X', 0, wxMOD_CONTROL);
    Menu(list, wxID_CUT);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(TakeEvents(), 0);
    // Two commands leave 42 - 28 = 14 bytes, room for one more. Paste is therefore off because the
    // clipboard offers nothing, not because the list is full.
    EXPECT_FALSE(MenuEnabled(list, wxID_PASTE));
    Menu(list, CmdListId::ClearAll);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(TakeEvents(), 1);
}

TEST_F(CmdListTest, MasterListHeaderSort)
{
    // Slaves and functions are in different orders, so a sort by the wrong column would show.
    std::vector<_mbmcmdShortStd> v = {CommandToSlave(3, 16), CommandToSlave(1, 3), CommandToSlave(2, 22), CommandToSlave(4, 1)};
    MbmCmdList* list = MakeList(&v);
    auto column = [&](int c) {
        std::vector<wxString> cells;
        for (int r = 0; r < list->GetItemCount(); ++r)
            cells.push_back(list->GetItemText(r, c));
        return cells;
    };
    HeaderClick(list, 0);
    EXPECT_EQ(column(0), (std::vector<wxString>{"1", "2", "3", "4"}));
    HeaderClick(list, 0);
    EXPECT_EQ(column(0), (std::vector<wxString>{"4", "3", "2", "1"}));
    // The first click on the function column gives descending order, 22, 16, 3, 1, although the
    // first click on the uid column gave ascending order. The checks on v show that the vector
    // itself is reordered and not just the rows on screen.
    HeaderClick(list, 1);
    EXPECT_EQ(v[0].function, 22);
    EXPECT_EQ(v[3].function, 1);
    EXPECT_EQ(column(1).front(), "22 MASK_WRITE_REG");
    EXPECT_EQ(TakeEvents(), 3);
    // Only the first two columns sort. A click on the others leaves the order alone and posts no
    // event.
    HeaderClick(list, 2);
    HeaderClick(list, 3);
    EXPECT_EQ(TakeEvents(), 0);
    EXPECT_EQ(v[0].function, 22);
}

TEST_F(CmdListTest, MasterListOnTheClipboard)
{
    std::vector<_mbmcmdShortStd> v;
    // Odd slaves read with function 3 and even ones write with function 6, so the two copied rows
    // differ in more than the slave number.
    for (uint8_t s = 1; s <= 6; ++s)
        v.push_back(CommandToSlave(s, s % 2 ? 3 : 6));
    cfgMachine().comm.cmd_romSize = 8192;
    MbmCmdList* list = MakeList(&v);
    Select(list, {1, 4});
    Key(list, 'C', 1, wxMOD_CONTROL);
    guitest::Yield(50);
    std::string out;
    // An X11 program that owns the clipboard must answer requests for its contents itself. The
    // event loop therefore has to keep running while xclip waits, or xclip would hang.
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t TARGETS -o", &out), 0);
    EXPECT_NE(out.find("KavelStudio.Format72"), std::string::npos) << out;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format72 -o", &out), 0);
    EXPECT_EQ(out, MbmCmdClip_Encode({v[1], v[4]}));
    ASSERT_EQ(out.size(), 42u);
    // Three little-endian 32-bit numbers lead the block: the kind 1, the total size 0x2A = 42, and
    // the count 2. The other 30 bytes are two records of 15 bytes each. The length is given to the
    // string because the text contains zero bytes.
    EXPECT_EQ(out.substr(0, 12), std::string("\x01\0\0\0\x2A\0\0\0\x02\0\0\0", 12));

    // Pasted into a list with room for one more command: only the first.
    cfgMachine().comm.cmd_romSize = 98 + 14 * 4;
    std::vector<_mbmcmdShortStd> other = {CommandToSlave(9), CommandToSlave(9), CommandToSlave(9)};
    MbmCmdList* second = MakeList(&other);
    ASSERT_EQ(second->RemainCmds(), 1u);
    EXPECT_TRUE(MenuEnabled(second, wxID_PASTE));
    Select(second, {0});
    Key(second, 'V', 0, wxMOD_CONTROL);
    ASSERT_EQ(other.size(), 4u);
    // Pasted commands go to the end, whatever row is selected, and in clipboard order, so v[1]
    // gets the last place.
    EXPECT_EQ(other[3], v[1]);
    EXPECT_EQ(TakeEvents(), 1);
    // The clipboard still offers its block; it is the full list that turns paste off now.
    EXPECT_FALSE(MenuEnabled(second, wxID_PASTE));

    // Cut takes the rows away once they are on the clipboard.
    cfgMachine().comm.cmd_romSize = 8192;
    // Slaves 1 and 6 go, leaving 2, 3, 4 and 5.
    Select(list, {0, 5});
    Menu(list, wxID_CUT);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].slave, 2);
    EXPECT_EQ(v[3].slave, 5);
    EXPECT_EQ(TakeEvents(), 1);

    // Blocks from another program: a count beyond the data, a wrong kind.
    std::string forged = MbmCmdClip_Encode({CommandToSlave(77), CommandToSlave(78)});
    // Byte 8 is the low byte of the count. It now claims nine records while the data holds two,
    // and the paste must go by the data: two commands are added and nothing is read past the end.
    forged[8] = 9;
    // The first byte is the kind. With 2 in place of 1 the block is turned down as a whole, even
    // though the rest of it matches the one accepted just before.
    const std::string wrongKind = std::string("\x02", 1) + forged.substr(1);
    struct Case {
        std::string data;
        size_t added;
    };
    for (const Case& c : {Case{forged, 2}, Case{wrongKind, 0}}) {
        ASSERT_TRUE(guitest::PutOnClipboard(c.data, "KavelStudio.Format72"));
        // Taken anew in each round, since the first paste makes the list longer: 4 becomes 6 and
        // then stays at 6.
        const size_t before = v.size();
        Menu(list, wxID_PASTE);
        EXPECT_EQ(v.size(), before + c.added);
        if (c.added)
            EXPECT_EQ(v.back().slave, 78);
    }
}

TEST_F(CmdListTest, PxmListAddAllEditAndKeys)
{
    std::vector<_PxmCmdStd> v;
    auto* base = new wxTextCtrl(panel, wxID_ANY, "2000");
    auto* list = new PxmCmdList(&v, panel, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
    // The list computes the address column from the number in this field plus each command's
    // offset. With 2000 the first row reads 4x02000 and the last, at offset 12, reads 4x02012.
    list->SetBaseField(base);
    ASSERT_EQ(list->GetColumnCount(), 5);
    EXPECT_EQ(ColumnTitle(list, 2), "mb adress");
    // This list uses the Sort id for a different command, which fills the empty list with all 26
    // commands and posts one event.
    Menu(list, CmdListId::Sort); // "Add All"
    ASSERT_EQ(list->GetItemCount(), 26);
    EXPECT_EQ(Row(list, 0), (std::vector<wxString>{"GP", "poll read 2000(ms)", "4x02000", "0x03",
                                                   "GET POWER SETPOINT"}));
    EXPECT_EQ(Row(list, 12)[1], "poll read 20(ms)");
    EXPECT_EQ(Row(list, 25), (std::vector<wxString>{"RJxxxx", "router write", "4x02012", "0x06,0x10",
                                                    "RECALL JOB NUMBER"}));
    EXPECT_EQ(TakeEvents(), 1);

    // A write command opens nothing; F2 and header clicks change nothing.
    {
        // No answer is scripted here, so the count of shown dialogs tells whether one tried to
        // open. Row 20 is a write command and has no poll period to edit.
        ScriptedDialogs dialogs;
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activate.m_itemIndex = 20;
        list->GetEventHandler()->ProcessEvent(activate);
        Key(list, WXK_F2, 3);
        HeaderClick(list, 0);
        EXPECT_EQ(dialogs.Shown(), 0);
    }
    EXPECT_EQ(v.size(), 26u);
    EXPECT_EQ(TakeEvents(), 0);

    // The poll period through its dialog.
    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog* d) {
            auto* dlg = static_cast<dlgpxmcmdedit*>(d);
            EXPECT_NE(dlg->DescriptionField()->GetValue().Find("4x02003"), wxNOT_FOUND);
            dlg->ScanTimeSpin()->SetValue(555);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            // The dialog's own OK handler is run with a hand-made event, as for a click, before
            // wxID_OK is returned as the dialog's result.
            dlg->OnOkClick(ok);
            return wxID_OK;
        });
        Key(list, WXK_F3, 3);
        EXPECT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(dialogs.titles[0], "PXM4100 communication edit");
    }
    EXPECT_EQ(v[3].period, 555);
    EXPECT_EQ(list->GetItemText(3, 1), "poll read 555(ms)");
    EXPECT_EQ(TakeEvents(), 1);

    // A base that is no number: the rows still follow the vector.
    base->ChangeValue("12a");
    list->SetCurrentRow(0);
    Menu(list, CmdListId::Delete);
    EXPECT_EQ(list->GetItemCount(), 25);
    EXPECT_EQ(list->GetItemText(0, 0), "GR");
    EXPECT_EQ(list->GetItemText(0, 2), "?");
    Menu(list, CmdListId::ClearAll);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(MenuEnabled(list, CmdListId::ClearAll));
    EXPECT_EQ(TakeEvents(), 2);
}

TEST_F(CmdListTest, AddressListEntryDeleteAndSort)
{
    std::vector<IpGroupAddress> v;
    auto* list = new IpGroupList(&v, panel, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    {
        ScriptedDialogs dialogs;
        // Until SetMaximum is called there is no room for an address. The menu item is off, and
        // the key and the command open no dialog either.
        EXPECT_FALSE(MenuEnabled(list, CmdListId::IpAdd));
        Key(list, WXK_F2, -1);
        Menu(list, CmdListId::IpAdd);
        EXPECT_EQ(dialogs.Shown(), 0);
    }
    list->SetMaximum(4);
    {
        // Wrong texts ask again with the text kept; blanks are trimmed.
        std::vector<wxString> seen;
        ScriptedDialogs dialogs;
        // Makes one scripted answer: it notes the text the dialog opened with, then types its own.
        // The noted texts show what each round was prefilled with.
        auto answer = [&seen](const char* text) {
            return [&seen, text](wxDialog* d) {
                auto* dlg = static_cast<wxTextEntryDialog*>(d);
                seen.push_back(dlg->GetValue());
                dlg->SetValue(text);
                return wxID_OK;
            };
        };
        // The first text has three parts and the second a part above 255, so both are turned down
        // and the dialog opens again. The third is accepted once its blanks are cut off. One F2
        // press thus shows three dialogs but adds one address and posts one event.
        dialogs.Then(answer("10.1.2")).Then(answer("10.1.2.300")).Then(answer(" 10.1.2.3 "));
        Key(list, WXK_F2, -1);
        EXPECT_EQ(dialogs.Shown(), 3);
        EXPECT_EQ(seen, (std::vector<wxString>{"0.0.0.0", "10.1.2", "10.1.2.300"}));
        EXPECT_EQ(dialogs.titles[0], "Please enter a string");
    }
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], (IpGroupAddress{{10, 1, 2, 3}}));
    EXPECT_EQ(TakeEvents(), 1);
    {
        ScriptedDialogs dialogs; // cancelled
        Menu(list, CmdListId::IpAdd);
        EXPECT_EQ(dialogs.Shown(), 1);
    }
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(TakeEvents(), 0);

    v = {{{10, 0, 0, 1}}, {{10, 0, 0, 200}}, {{10, 0, 0, 100}}};
    // The vector was replaced from outside, which the list cannot notice by itself, so the rows
    // must be rebuilt by hand.
    list->ListRefresh();
    // Column 0 is only the running number, so clicking it sorts nothing.
    HeaderClick(list, 0);
    EXPECT_EQ(TakeEvents(), 0);
    HeaderClick(list, 1);
    EXPECT_EQ(list->GetItemText(1, 1), "10.0.0.100");
    EXPECT_EQ(list->GetItemText(2, 1), "10.0.0.200");
    HeaderClick(list, 1);
    EXPECT_EQ(list->GetItemText(0, 1), "10.0.0.200");
    EXPECT_EQ(TakeEvents(), 2);
    // "Clear all" and "Sort" do nothing.
    Menu(list, CmdListId::IpClearAll);
    Menu(list, CmdListId::IpSort);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(TakeEvents(), 0);
    // Delete the second row: the rows count from 1 again.
    Key(list, WXK_DELETE, 1);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Row(list, 1), (std::vector<wxString>{"2", "10.0.0.1"}));
    EXPECT_EQ(TakeEvents(), 1);
    // Edit keeps the untranslated texts and starts from the row's address.
    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog* d) {
            auto* dlg = static_cast<wxTextEntryDialog*>(d);
            EXPECT_EQ(dlg->GetValue(), "10.0.0.1");
            dlg->SetValue("192.0.2.7");
            return wxID_OK;
        });
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activate.m_itemIndex = 1;
        list->GetEventHandler()->ProcessEvent(activate);
    }
    EXPECT_EQ(v[1], (IpGroupAddress{{192, 0, 2, 7}}));
    EXPECT_EQ(TakeEvents(), 1);
}

namespace {

// Where the toolkit placed a shown popup menu, in screen pixels.
bool MenuOrigin(wxMenu* menu, wxPoint& at)
{
    using Widget = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    // The GTK functions are looked up by name in the running process, so no GTK headers or link
    // options are needed; widgets pass through as plain pointers. Each lookup is done once, on the
    // first call.
    static const auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto window = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto origin = reinterpret_cast<Origin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    if (!toplevel || !window || !origin || !menu->m_menu)
        return false;
    // The menu widget sits inside a popup window of its own, and it is that window's position that
    // counts. The window is null until GTK has created it; the result is then false and the point
    // stays as it was.
    void* w = window(toplevel(menu->m_menu));
    return w && origin(w, &at.x, &at.y);
}

} // namespace

TEST_F(CmdListTest, MenuKeyAndShiftF10OpenTheMenuAtTheCentre)
{
    cfgMachine().comm.cmd_romSize = 8192;
    std::vector<_mbmcmdShortStd> v;
    // Twenty rows make sure that the middle of the list lies on a row.
    for (uint8_t i = 1; i <= 20; ++i)
        v.push_back(CommandToSlave(i));
    MbmCmdList* list = MakeList(&v);
    frame->Raise();
    const wxSize size = list->GetClientSize();
    const wxPoint centre(size.x / 2, size.y / 2);
    int flags = 0;
    const int centreRow = static_cast<int>(list->HitTest(centre, flags));
    // Rules out both a miss, which is -1, and row 0. A menu that simply fell back to the first row
    // can then be told from one that picks the row at the centre.
    ASSERT_GT(centreRow, 0);
    const wxString addLabel = wxString::Format("Add(remian %u cmds)...\tF2", list->RemainCmds());

    // What the open menu shows, looked at while it is open; then Escape closes it.
    wxMenu* shown = nullptr;
    list->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        shown = e.GetMenu();
        e.Skip();
    });
    struct Seen {
        bool open = false;
        bool placed = false;
        wxPoint at;
        // Starts at -2 because -1 already means no current row, so a look that did not happen
        // differs from a list without a current row.
        int row = -2;
        wxString add;
        bool edit = false;
    } seen;
    // The look repeats until the menu is open, and then sends Escape until it
    // has closed, however late the key reaches the list.
    bool closed = false;
    list->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& e) {
        closed = true;
        e.Skip();
    });
    // An open popup menu keeps the key press from finishing in the ordinary way, so the checks run
    // from a timer that goes on firing while the menu is up.
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The menu pointer may be used only between opening and closing, and both flags guard
        // that.
        if (!shown || closed)
            return;
        // The state is read on the first tick alone; later ticks only repeat Escape.
        if (!seen.open) {
            seen.open = true;
            seen.row = list->CurrentRow();
            seen.placed = MenuOrigin(shown, seen.at);
            seen.add = shown->GetLabel(CmdListId::Add);
            seen.edit = shown->IsEnabled(CmdListId::Edit);
        }
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    struct Case {
        const char* name;
        int key;
        int modifiers;
    };
    for (const Case& c : {Case{"menu key", WXK_MENU, wxMOD_NONE}, Case{"Shift+F10", WXK_F10, wxMOD_SHIFT}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the row seen must come from this key press.
        list->SetCurrentRow(-1);
        // Simulated keys go to whatever window has the focus, so the list needs it before the
        // press, and the loop needs time to bring that about.
        list->SetFocus();
        guitest::Yield(100);
        shown = nullptr;
        closed = false;
        seen = Seen();
        look.Start(100);
        wxUIActionSimulator().Char(c.key, c.modifiers);
        const bool done = guitest::YieldUntil([&] { return seen.open && closed; });
        // Stopped before the assertion can leave the test, so that no further Escape is sent.
        look.Stop();
        ASSERT_TRUE(done);
        EXPECT_EQ(seen.row, centreRow);
        ASSERT_TRUE(seen.placed);
        // The wanted place is the list's centre in screen pixels, the same units MenuOrigin gives.
        // A difference of up to 8 pixels on each axis is accepted.
        const wxPoint want = list->ClientToScreen(centre);
        EXPECT_NEAR(seen.at.x, want.x, 8);
        EXPECT_NEAR(seen.at.y, want.y, 8);
        EXPECT_EQ(seen.add, addLabel);
        EXPECT_TRUE(seen.edit);
        EXPECT_EQ(v.size(), 20u);
    }
    EXPECT_EQ(TakeEvents(), 0);
}
