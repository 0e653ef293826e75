// The TCP channel page from the keyboard on real windows: Tab reaches every
// control of each protocol page, Alt+A applies, the arrow keys on the
// protocol choice change the page, and the MQTT page's "Broker Set" opens its
// dialog from the keyboard.
#include <algorithm>
#include <gtest/gtest.h>
#include <wx/choicebk.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
#include "tests/config/channels/gui/FocusWalk.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

namespace {

const char kEveryTcpProtocol[] = "mbsTcp,mbsZTcp,mbsTcpPXM4100,mbsrTcp,mbsrZTcp,mbsrNtTcp,mbsrZNtTcp,mbmTcp,"
                                 "tcp2Uart_Client,tcp2Uart_Server,Tcp_Upx1,Tcp_Upxn,MqttTcp";

// ETH1 offers every TCP protocol, with a gateway table, a DNS/IP table and a
// command group; COM1, a master and the serial end of the bridges, fills
// the port choices.
std::string KeyboardModel()
{
    return std::string("[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
                       "[COMM]\nuartCount=1\ntcpCount=1\nrouterTbls=1\ncmdGroup=1\ncmd_romSize=8192\ndnsGroup=1\n"
                       "lenDns=34\nTcp_Upxn_dcMax=8\nstate=1\n"
                       "uart0=1|COM1|mbm,mPXM4100,Uart2Tcp|-1|8.1|-1\n"
                       "tcp0=5|ETH1|") +
           kEveryTcpProtocol + "|0|0|0\n[taghash]\nsize=4096\n";
}

class ChannelKeyboardTest : public ChnPageTest
{
protected:
    std::string Model() const override { return KeyboardModel(); }
};

} // namespace

TEST_F(ChannelKeyboardTest, TabReachesEveryControlOfEachPage)
{
    auto* page = OpenPage<chntcp>(0x30200, 0x30200);
    main->Raise();
    ASSERT_EQ(page->Book()->GetPageCount(), 13u);
    for (size_t i = 0; i < page->Book()->GetPageCount(); ++i) {
        wxWindow* panel = page->Book()->GetPage(i);
        SCOPED_TRACE(page->Book()->GetPageText(i));
        Show(page, static_cast<ProtocolPanel*>(panel)->code);
        const std::vector<wxWindow*> controls = focuswalk::Focusable(panel);
        ASSERT_FALSE(controls.empty());
        const std::vector<wxWindow*> reached = focuswalk::TabWalk(controls);
        for (wxWindow* w : controls)
            EXPECT_NE(std::find(reached.begin(), reached.end(), w), reached.end())
                << w->GetClassInfo()->GetClassName() << " id " << w->GetId() << " \"" << w->GetLabel() << "\"";
    }
}

TEST_F(ChannelKeyboardTest, BrokerSetFromTheKeyboard)
{
    auto* page = OpenPage<chntcp>(0x30200, 0x30200);
    main->Raise();
    Show(page, ChnProto::MqttTcp);
    wxWindow* button = page->FindWindow(TcpPageId::MqttBrokerSet);
    ASSERT_NE(button, nullptr);
    ScriptedDialogs dialogs;
    button->SetFocus();
    ASSERT_TRUE(guitest::YieldUntil([&] { return focuswalk::HoldsFocus(button); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(guitest::YieldUntil([&] { return dialogs.Shown() > 0; })) << "no dialog opened";
    guitest::Yield();
    ASSERT_EQ(dialogs.Shown(), 1);
    EXPECT_EQ(dialogs.titles[0], "dlg_mqtt_broker_std");
}

TEST_F(ChannelKeyboardTest, AltAAppliesThePortTyped)
{
    auto* page = OpenPage<chntcp>(0x30200, 0x30200);
    main->Raise();
    Show(page, ChnProto::mbsTcp);
    wxTextCtrl* port = page->FindControls(ChnProto::mbsTcp)->port;
    port->SetFocus();
    port->SelectAll();
    ASSERT_TRUE(guitest::YieldUntil([&] { return focuswalk::HoldsFocus(port); }));
    wxUIActionSimulator keys;
    keys.Text("1502");
    ASSERT_TRUE(guitest::YieldUntil([&] { return port->GetValue() == "1502"; })) << port->GetValue();
    ASSERT_TRUE(page->IsModified());
    keys.Char('a', wxMOD_ALT);
    // The page tells the main window it applied through a queued event.
    ASSERT_TRUE(guitest::YieldUntil([&] { return main->applied > 0; })) << "never applied";
    guitest::Yield();
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(main->applied, 1);
    const V record = Block(0x30200, 10);
    EXPECT_EQ(record[0], ChnProto::mbsTcp);
    EXPECT_EQ(record[4], 0xDE);
    EXPECT_EQ(record[5], 0x05);
}

TEST_F(ChannelKeyboardTest, ArrowKeysChangeTheProtocolPage)
{
    auto* page = OpenPage<chntcp>(0x30200, 0x30200);
    main->Raise();
    wxChoicebook* book = page->Book();
    ASSERT_EQ(book->GetSelection(), 0);
    ASSERT_FALSE(page->IsModified());
    book->GetChoiceCtrl()->SetFocus();
    ASSERT_TRUE(guitest::YieldUntil([&] { return focuswalk::HoldsFocus(book->GetChoiceCtrl()); }));
    struct Step {
        int key;
        uint8_t code;
    };
    const Step steps[] = {
        {WXK_DOWN, ChnProto::mbsZTcp}, {WXK_DOWN, ChnProto::mbsTcpPXM4100}, {WXK_UP, ChnProto::mbsZTcp},
        {WXK_END, ChnProto::MqttTcp},  {WXK_HOME, ChnProto::mbsTcp},
    };
    wxUIActionSimulator keys;
    for (const Step& s : steps) {
        keys.Char(s.key);
        guitest::YieldUntil([&] { return page->SelectedPanel() && page->SelectedPanel()->code == s.code; });
        ASSERT_NE(page->SelectedPanel(), nullptr);
        EXPECT_EQ(page->SelectedPanel()->code, s.code) << "key " << s.key;
        EXPECT_TRUE(page->SelectedPanel()->IsShown());
    }
    // The user's change of protocol is an edit to apply.
    EXPECT_TRUE(page->IsModified());
}
