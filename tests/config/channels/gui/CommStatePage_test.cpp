// The communication state page on real windows: the channel table from the
// model and the stored records with its context menu and clipboard copy, and
// the hardware information read through the program's link at the controller
// simulator on 127.0.0.1, by the button and by the timer.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <set>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "comm/device/DevParamTransfer.h"
#include "comm/device/DeviceRequests.h"
#include "config/channels/CommState.h"
#include "config/channels/gui/CommStatePage.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/config/channels/gui/ChnPageFixture.h"

namespace {

// COM1 and COM2 (COM2 offers nothing), ETH1 and ETH2.
std::string StateModel()
{
    return "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
           "[COMM]\nuartCount=2\ntcpCount=2\ncmdGroup=1\ncmd_romSize=1000\nstate=1\n"
           "uart0=1|COM1|mbs,mbm|-1|8.1|-1\nuart1=2|COM2||-1|8.1|-1\n"
           "tcp0=5|ETH1|mbsTcp,MqttTcp|-1|-1|-1\ntcp1=6|ETH2|mbsTcp|-1|-1|-1\n"
           "[taghash]\nsize=4096\n";
}

class CommStateTableTest : public ChnPageTest
{
protected:
    std::string Model() const override { return StateModel(); }
    CommunicationState* OpenState()
    {
        const PageRegistry* r = PageRegistry_Find(0x30F00);
        EXPECT_NE(r, nullptr);
        auto* page = dynamic_cast<CommunicationState*>(r->factory(main, 0, 0x30F00, 0));
        page->CreateControls();
        page->SetSize(main->GetClientSize());
        guitest::Yield();
        return page;
    }
    static std::vector<std::string> Row(CommStateList* list, long row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 4; ++c)
            cells.push_back(list->GetItemText(row, c).ToStdString());
        return cells;
    }
    static bool MenuEnabled(CommStateList* list, const wxPoint& at, int id)
    {
        // BuildMenu takes a screen position and also moves the current row to the row under it, or
        // leaves it at -1 where there is none. So this query has a side effect that the commands
        // sent afterwards depend on. The caller owns the menu.
        std::unique_ptr<wxMenu> menu(list->BuildMenu(list->ClientToScreen(at)));
        return menu->IsEnabled(id);
    }
    static void Command(CommStateList* list, int id)
    {
        // The command goes straight to the list, whether or not its menu item is enabled. That is
        // how a test sees that "Select All" itself does nothing without a current row.
        wxCommandEvent e(wxEVT_MENU, id);
        list->ProcessWindowEvent(e);
    }
};

// The page in its own frame, with the simulator at the other end of the link. SetUp leaves the
// program off line; a test calls OnLine to connect, HwText to set what the device answers, and
// ClickRead or Tick to make the page ask for it.
class CommStateLinkTest : public linktest::LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        ChannelPages_Register();
        ConfigDoc_InstallServices();
        DevParamErrorList_Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        page = static_cast<CommunicationState*>(CommunicationState::CreatePage(frame, 0, 0x30F00, 0));
        page->CreateControls();
        frame->Layout();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        // A top-level window is deleted later, from the event loop. The yield lets the frame and
        // the page in it, with its running timer, go while the document services are still
        // installed.
        frame->Destroy();
        guitest::Yield(20);
        ConfigDoc_RemoveServices();
        LinkOnSimulator::TearDown();
    }
    void OnLine()
    {
        // The server has to listen before the link can open. The recorded requests are cleared
        // last, so that traffic from connecting is not counted and each test starts from zero.
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        sim.ClearRequests();
    }
    void HwText(const ctrlsim::Bytes& payload)
    {
        sim.device().Update([&](ctrlsim::ControllerState& c) { c.blocks[kDevBlockHardware] = payload; });
    }
    void ClickRead()
    {
        // The event is sent through the button, so it takes the normal route up to the page
        // without needing the pointer. The read is over when this returns: tests look at the count
        // and the text right after it.
        wxCommandEvent e(wxEVT_BUTTON, CommStateId::ReadHwInfo);
        e.SetEventObject(page->FindWindow(CommStateId::ReadHwInfo));
        page->FindWindow(CommStateId::ReadHwInfo)->ProcessWindowEvent(e);
    }
    void Tick()
    {
        // The handler is called directly, so a test sets the number of ticks itself and does not
        // wait a second for each.
        wxTimerEvent e(page->Timer());
        page->OnTimer(e);
    }
    wxString Text() const { return page->HwInfoText()->GetValue(); }

    wxFrame* frame = nullptr;
    CommunicationState* page = nullptr;
};

} // namespace

TEST_F(CommStateTableTest, ChannelsWithTheirStoredAndOfferedProtocols)
{
    // The records go in before the page opens, because the table reads them when it is built and
    // later only on "Refesh all". The first byte 0x03 still shows as mbs: its lowest bit does not
    // change the name.
    Put(0x30000, {0x03, 0, 0, 0, 0, 0});        // mbs with bit 0 set
    Put(0x30001, {0x80, 0, 0, 0, 0, 0});        // mbm on a channel offering nothing
    Put(0x30200, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Put(0x30201, {0x55, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // no such code
    CommunicationState* page = OpenState();
    EXPECT_EQ(page->m_Title, "CommunicationState");
    CommStateList* list = page->List();
    // Column widths are multiples of a "W" in the list's font: if that is 10 pixels wide, "Idx"
    // gets 30 and the last column 700.
    const int w = list->GetTextExtent("W").GetWidth();
    const char* headers[] = {"Idx", "Name", "Now Protecal", "Supproted Protecals"};
    const int widths[] = {3, 5, 9, 70};
    for (int c = 0; c < 4; ++c) {
        wxListItem col;
        col.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(c, col));
        EXPECT_EQ(col.GetText(), headers[c]);
        EXPECT_EQ(list->GetColumnWidth(c), widths[c] * w) << c;
    }
    using R = std::vector<std::string>;
    ASSERT_EQ(list->GetItemCount(), 4);
    // "Now Protecal" comes from the stored record alone, so COM2 shows mbm though it offers
    // nothing, and an unknown code gives an empty cell. Each offered name is followed by "; ", the
    // last one too.
    EXPECT_EQ(Row(list, 0), (R{"1", "COM1", "mbs", "mbs; mbm; "}));
    EXPECT_EQ(Row(list, 1), (R{"2", "COM2", "mbm", ""}));
    EXPECT_EQ(Row(list, 2), (R{"3", "ETH1", "MqttTcp", "mbsTcp; MqttTcp; "}));
    EXPECT_EQ(Row(list, 3), (R{"4", "ETH2", "", "mbsTcp; "}));
    EXPECT_EQ(list->CurrentRow(), -1);

    // Below the last row there is no current row: "Select All" and "Copy" are off.
    const wxSize client = list->GetClientSize();
    EXPECT_FALSE(MenuEnabled(list, wxPoint(client.x / 2, client.y - 5), CommStateId::Copy));
    EXPECT_FALSE(MenuEnabled(list, wxPoint(client.x / 2, client.y - 5), CommStateId::SelectAll));
    EXPECT_EQ(list->CurrentRow(), -1);
    Command(list, CommStateId::SelectAll);
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
    wxRect second;
    ASSERT_TRUE(list->GetItemRect(1, second));
    EXPECT_TRUE(MenuEnabled(list, second.GetPosition() + wxPoint(5, second.height / 2), CommStateId::Copy));
    EXPECT_EQ(list->CurrentRow(), 1);
    std::unique_ptr<wxMenu> menu(list->BuildMenu(wxDefaultPosition));
    ASSERT_EQ(menu->GetMenuItemCount(), 4u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "CommStateList Menu ");
    EXPECT_FALSE(menu->IsEnabled(CommStateId::MenuTitle));
    EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), "Refesh all");

    // "Select All" then "Copy": one tab-separated line per channel on the clipboard.
    ASSERT_TRUE(MenuEnabled(list, second.GetPosition() + wxPoint(5, second.height / 2), CommStateId::Copy));
    // The menu built just above put the current row back on the second channel. Without one this
    // command would select nothing, as seen earlier.
    Command(list, CommStateId::SelectAll);
    EXPECT_EQ(list->GetSelectedItemCount(), 4);
    Command(list, CommStateId::Copy);
    std::string out;
    // xclip is another process, and under X the program that owns the clipboard answers requests
    // from its event loop. The loop has to run while xclip waits; a plain blocking call would
    // leave both waiting.
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -o", &out), 0);
    EXPECT_EQ(out, "1\tCOM1\tmbs\tmbs; mbm; \n2\tCOM2\tmbm\t\n3\tETH1\tMqttTcp\tmbsTcp; MqttTcp; \n"
                   "4\tETH2\t\tmbsTcp; \n");

    // The table follows the image only on "Refesh all": ETH2's page applied
    // with its Modbus slave page.
    auto* eth2 = OpenPage<chntcp>(0x30281, 0x30201);
    // SetModified stands in for an edit by the user. Applying changes the first byte of ETH2's
    // record from 0x55 to 0x06, which the table shows as mbsTcp once refreshed.
    eth2->SetModified(true);
    ASSERT_TRUE(eth2->ApplyButton());
    EXPECT_EQ(Block(0x30201, 1)[0], 0x06);
    eth2->Destroy();
    EXPECT_EQ(Row(list, 3)[2], "");
    page->LoadFromDoc();
    EXPECT_EQ(Row(list, 3)[2], "");
    Command(list, CommStateId::RefreshAll);
    EXPECT_EQ(Row(list, 3)[2], "mbsTcp");
    EXPECT_EQ(list->CurrentRow(), -1);
    page->Destroy();
}

TEST_F(CommStateLinkTest, HardwareTextByTheButton)
{
    // A model without channels: an empty table; the inert controls are disabled.
    EXPECT_EQ(page->List()->GetItemCount(), 0);
    EXPECT_FALSE(page->FindWindow(CommStateId::ReadRunState)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CommStateId::AutoRunState)->IsEnabled());
    EXPECT_FALSE(page->HwInfoText()->IsEditable());
    // The timer runs from the start although the automatic read is not ticked; the box is looked
    // at on each tick.
    EXPECT_TRUE(page->Timer().IsRunning());
    EXPECT_EQ(page->Timer().GetInterval(), 1000);

    // Off line nothing is sent.
    Serve(MB_MODE_TCP);
    // The server is up and has a text to give, so the empty field shows that the click sent
    // nothing, not that the answer was empty.
    HwText({'x'});
    ClickRead();
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_EQ(Text(), "");

    OnLine();
    ctrlsim::Bytes text = {'K', 'V', '-', '1', 0, 'z', 'z'};
    HwText(text);
    ClickRead();
    ASSERT_EQ(sim.RequestCount(), 1u);
    EXPECT_EQ(ctrlsim::Hex(sim.Requests()[0].pdu), "48 10 0F 03 00 06 00");
    EXPECT_EQ(Text(), "KV-1");

    struct Case {
        const char* name;
        ctrlsim::Bytes payload;
        wxString shown;
    };
    // The text ends at the first NUL or after 180 bytes, whichever comes first: 200 bytes of 'b'
    // show as 180. The bytes are read as CP936, where each of these Chinese characters takes two,
    // so the four before the NUL give two characters.
    const Case cases[] = {
        {"180 bytes without NUL", ctrlsim::Bytes(180, 'a'), wxString(180, 'a')},
        {"no payload", {}, ""},
        {"more than 180 bytes", ctrlsim::Bytes(200, 'b'), wxString(180, 'b')},
        {"CP936 text", {0xB2, 0xE2, 0xCA, 0xD4, 0}, wxString::FromUTF8("测试")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // With "old" in the field beforehand, the empty payload has to clear it; a read that
        // changed nothing would fail here.
        page->HwInfoText()->ChangeValue("old");
        HwText(k.payload);
        ClickRead();
        EXPECT_EQ(Text(), k.shown) << Text().length();
    }

    // An error op or no reply leaves the text; the error op adds its log line.
    page->HwInfoText()->ChangeValue("kept");
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.insert({kDevBlockHardware, 6}); });
    ClickRead();
    EXPECT_EQ(Text(), "kept");
    const std::vector<wxString> lines = DevParamErrorList();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().StartsWith("eMMBFunc_devPm_CB,")) << lines.back();
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.clear(); });
    // The link asks once and retries three times.
    sim.ClearRequests();
    // All four attempts must go unanswered. With three replies dropped, the last retry would
    // succeed and replace "kept" with the device's text.
    sim.DropReplies(4);
    ClickRead();
    EXPECT_EQ(sim.RequestCount(), 4u);
    EXPECT_EQ(Text(), "kept");
}

TEST_F(CommStateLinkTest, TheTimerReadsWhileAutoIsTicked)
{
    HwText({'T', 0});
    auto* autoRead = dynamic_cast<wxCheckBox*>(page->FindWindow(CommStateId::AutoHwInfo));
    ASSERT_NE(autoRead, nullptr);
    EXPECT_FALSE(autoRead->IsChecked());
    Serve(MB_MODE_TCP);
    autoRead->SetValue(true);
    Tick();
    EXPECT_EQ(sim.RequestCount(), 0u) << "off line";

    OnLine();
    autoRead->SetValue(false);
    Tick();
    EXPECT_EQ(sim.RequestCount(), 0u);
    autoRead->SetValue(true);
    for (int i = 1; i <= 3; ++i) {
        Tick();
        EXPECT_EQ(sim.RequestCount(), static_cast<size_t>(i));
    }
    EXPECT_EQ(Text(), "T");
    autoRead->SetValue(false);
    Tick();
    EXPECT_EQ(sim.RequestCount(), 3u);
}

TEST_F(CommStateLinkTest, ReadHwInfoFromTheKeyboard)
{
    OnLine();
    HwText({'K', 'B', 0});
    frame->Raise();
    wxWindow* button = page->FindWindow(CommStateId::ReadHwInfo);
    button->SetFocus();
    guitest::Yield(100);
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    EXPECT_TRUE(guitest::SettleInput(keys));
    EXPECT_EQ(sim.RequestCount(), 1u);
    EXPECT_EQ(Text(), "KB");
    // Tab reaches the controls that have an action.
    std::set<wxWindow*> reached;
    // The focus is noted before each Tab, so the button that was just pressed is the first entry.
    // The set absorbs repeats when the walk comes round again.
    for (int k = 0; k < 8; ++k) {
        reached.insert(wxWindow::FindFocus());
        keys.Char(WXK_TAB);
        EXPECT_TRUE(guitest::SettleInput(keys));
    }
    EXPECT_TRUE(reached.count(button));
    EXPECT_TRUE(reached.count(page->FindWindow(CommStateId::AutoHwInfo)));
    bool list = false;
    // The focus may sit on a window inside the list control, so the parents are climbed until the
    // list itself is found.
    for (wxWindow* w : reached)
        for (; w && !list; w = w->GetParent())
            list = w == page->List();
    EXPECT_TRUE(list);
}
