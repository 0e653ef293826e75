// The TCP channel page from the keyboard on real windows: Tab reaches every
// control of each protocol page, and the MQTT page's "Broker Set" opens its
// dialog from the keyboard.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>
#include <wx/choicebk.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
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

// The controls below `root` that take the focus from the keyboard; the
// windows inside such a control are left out.
void Focusable(wxWindow* root, std::vector<wxWindow*>& out)
{
    for (wxWindow* w : root->GetChildren()) {
        if (!w->IsShown() || !w->IsEnabled())
            continue;
        if (w->AcceptsFocusFromKeyboard() && !dynamic_cast<wxStaticBox*>(w))
            out.push_back(w);
        else
            Focusable(w, out);
    }
}

class ChannelKeyboardTest : public ChnPageTest
{
protected:
    std::string Model() const override { return KeyboardModel(); }
    // Whether the toolkit's focus is in `w` or inside it (the button inside a
    // choice, for one, which the window's own focus tracking does not see).
    static bool HoldsFocus(wxWindow* w)
    {
        using Widget = void* (*)(void*);
        using Ancestor = int (*)(void*, void*);
        static const auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
        static const auto focus = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
        static const auto ancestor = reinterpret_cast<Ancestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
        if (!toplevel || !focus || !ancestor)
            return wxWindow::FindFocus() == w;
        void* widget = w->GetHandle();
        void* f = focus(toplevel(widget));
        return f && (f == widget || ancestor(f, widget));
    }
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
        std::vector<wxWindow*> controls;
        Focusable(panel, controls);
        ASSERT_FALSE(controls.empty());
        const std::set<wxWindow*> wanted(controls.begin(), controls.end());
        controls.front()->SetFocus();
        guitest::Yield(100);
        std::set<wxWindow*> reached;
        wxUIActionSimulator keys;
        for (size_t k = 0; k < 2 * wanted.size() + 6 && reached.size() < wanted.size(); ++k) {
            for (wxWindow* w : controls)
                if (HoldsFocus(w))
                    reached.insert(w);
            keys.Char(WXK_TAB);
            guitest::Yield(30);
        }
        for (wxWindow* w : controls)
            EXPECT_TRUE(reached.count(w)) << w->GetClassInfo()->GetClassName() << " id " << w->GetId() << " \""
                                          << w->GetLabel() << "\"";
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
    guitest::Yield(100);
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    guitest::Yield(200);
    ASSERT_EQ(dialogs.Shown(), 1);
    EXPECT_EQ(dialogs.titles[0], "dlg_mqtt_broker_std");
}
