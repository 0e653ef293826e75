// The broker dialog frame and the standard broker dialog on real windows,
// opened as "Broker Set" opens them from a stand-in channel page that owns
// the six records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/gui/mqtt/DlgMqttBrokerStd.h"
#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/gui/KeyboardFocus.h"
#include "tests/config/gui/MqttBrokerTestEnv.h"

namespace {

// Each test opens the dialog through Open with an action that drives it while it is modal and ends
// it with "OK", Cancel, Escape or the close box. Open returns the result code, and the checks
// after it read env.page->records, where the dialog stores its values. The std::function parameter
// fixes the dialog type, so the tests can pass plain lambdas that take a dlg_mqtt_broker_std*.
struct StdEnv : MqttBrokerEnv {
    int Open(int index, std::function<void(dlg_mqtt_broker_std*)> act) { return OpenAs(index, act); }
};

} // namespace

TEST(MqttBrokerStd, OpenerAndAnEmptyRecord)
{
    StdEnv env;
    // An ASSERT inside the lambda leaves only the lambda, not the test. The flag is set on its
    // last line, so the check after Open also fails when the action stopped early or never ran.
    bool checked = false;
    const int result = env.Open(0, [&](dlg_mqtt_broker_std* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->m_ServerUrl->GetValue().empty());
        EXPECT_EQ(d->m_Port->GetValue(), "1883");
        EXPECT_TRUE(d->m_ClientId->GetValue().empty());
        EXPECT_EQ(d->m_KeepAlive->GetValue(), 100);
        EXPECT_FALSE(d->m_Auth->GetValue());
        // The casts give the braced list one element type, since text fields and labels are
        // different classes.
        for (wxWindow* w : {static_cast<wxWindow*>(d->m_User), static_cast<wxWindow*>(d->m_Password),
                            static_cast<wxWindow*>(d->m_UserLabel), static_cast<wxWindow*>(d->m_PasswordLabel)})
            EXPECT_FALSE(w->IsEnabled());
        EXPECT_TRUE(d->m_User->GetValue().empty());
        EXPECT_EQ(d->m_PublishTopic->GetValue(), "pub/");
        EXPECT_EQ(d->m_CommandTopic->GetValue(), "cmd/");
        EXPECT_EQ(d->m_ResponseTopic->GetValue(), "res/");
        EXPECT_EQ(d->m_PublishInterval->GetValue(), 60);
        EXPECT_EQ(d->m_ResponseDelay->GetValue(), 10);
        EXPECT_TRUE(d->m_Password->HasFlag(wxTE_PASSWORD));
        ASSERT_NE(d->FindWindow(wxID_STATIC), nullptr);
        // "OK" and "test" wait for a host and a client id.
        EXPECT_FALSE(ControlEnabled(d, wxID_OK));
        EXPECT_FALSE(ControlEnabled(d, MqttBrokerDialog::ID_TEST));
        // ChangeValue sends no wxEVT_TEXT, so the enabled states checked below cannot hang on that
        // event. The host alone is not enough: "OK" stays off until the client id is filled too.
        d->m_ServerUrl->ChangeValue("broker.example");
        EXPECT_FALSE(ControlEnabled(d, wxID_OK));
        d->m_ClientId->ChangeValue("c1");
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        EXPECT_TRUE(ControlEnabled(d, MqttBrokerDialog::ID_TEST));
        // The length limits of the fields.
        for (const auto& [field, limit] : {std::pair<wxTextCtrl*, size_t>{d->m_ClientId, 65}, {d->m_User, 65},
                                           {d->m_Password, 65}, {d->m_PublishTopic, 63}, {d->m_CommandTopic, 63},
                                           {d->m_ResponseTopic, 63}}) {
            const wxString old = field->GetValue();
            // The user and password fields are disabled while authentication is off, as checked
            // above, so they are enabled before text is written to them.
            field->Enable();
            field->Clear();
            // For a limit of 65 this writes 64 characters, the next call brings the field to
            // exactly 65, and the third must leave it there. A field that stopped one short would
            // fail the length check as well.
            field->WriteText(wxString('c', limit - 1));
            field->WriteText("c");
            field->WriteText("c"); // one past the limit is not taken
            EXPECT_EQ(field->GetValue().length(), limit) << field->GetId();
            // Putting the old text back matters for the client id: it returns to "c1", and "test"
            // has to be enabled for the click below.
            field->ChangeValue(old);
        }
        // "test" changes nothing; Cancel ends with 5101.
        _MqttBrokerStd before;
        // The copy is taken with the dialog already open, so it includes the defaults that opening
        // wrote into the record.
        std::memcpy(&before, d->Record(), sizeof before);
        Click(d, MqttBrokerDialog::ID_TEST);
        EXPECT_EQ(std::memcmp(&before, d->Record(), sizeof before), 0);
        EXPECT_TRUE(d->IsModal());
        Click(d, wxID_CANCEL);
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(env.className, "dlg_mqtt_broker_std");
    EXPECT_EQ(env.title, "dlg_mqtt_broker_std");
    EXPECT_EQ(env.parent, env.page);
    EXPECT_EQ(env.id, 10000);
    // The defaults stay after Cancel; nothing typed was stored.
    const _MqttBrokerStd& r = env.page->records[0];
    EXPECT_EQ(r.Port, 1883);
    EXPECT_EQ(r.KeepAlive, 100);
    EXPECT_EQ(r.PublishInterval, 60);
    EXPECT_EQ(r.ResponseDelay, 10);
    EXPECT_STREQ(r.PublishTopic, "pub/");
    EXPECT_STREQ(r.ServerUrl, "");
    // Indexes outside 0 to 5 open no dialog.
    ScriptedDialogs none;
    // The 0 returned here differs from both wxID_OK (5100) and wxID_CANCEL (5101), so a caller can
    // tell that no dialog ran.
    EXPECT_EQ(MqttBroker_OpenDialog(env.page, 7), 0);
    EXPECT_EQ(MqttBroker_OpenDialog(env.page, -1), 0);
    EXPECT_EQ(none.Shown(), 0);
}

TEST(MqttBrokerStd, AuthenticationAndTheStoredRecord)
{
    StdEnv env;
    // A reference, not a copy: both openings below write into this same record, and the checks
    // read it in place.
    _MqttBrokerStd& r = env.page->records[0];
    // These five fields have no counterpart among the controls tested here. They are preset to
    // nonzero values to show that "OK" clears them: the expected record below has them all zero.
    r.Platform = 3;
    r.SslTls = 1;
    r.UrlIsIpv4 = 1;
    std::strcpy(r.ProductId, "P");
    std::strcpy(r.DeviceKey, "K");
    std::strcpy(r.ServerUrl, "1.2.3.4");
    std::strcpy(r.ClientId, "c1");
    const int result = env.Open(0, [&](dlg_mqtt_broker_std* d) {
        d->m_Auth->SetValue(true);
        // SetValue on a check box sends no event, so the tick is built and delivered by hand. It
        // is this event that makes the dialog enable or disable the user fields.
        wxCommandEvent tick(wxEVT_CHECKBOX, dlg_mqtt_broker_std::ID_AUTH);
        tick.SetEventObject(d->m_Auth);
        tick.SetInt(1);
        d->m_Auth->GetEventHandler()->ProcessEvent(tick);
        EXPECT_TRUE(d->m_User->IsEnabled());
        EXPECT_TRUE(d->m_PasswordLabel->IsEnabled());
        // With authentication on, "OK" needs both a user name and a password; either one missing
        // keeps it off.
        EXPECT_FALSE(ControlEnabled(d, wxID_OK));
        d->m_User->ChangeValue("user");
        EXPECT_FALSE(ControlEnabled(d, wxID_OK));
        d->m_Password->ChangeValue("secret");
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        // Unticked: "OK" stores no user fields whatever they show.
        d->m_Auth->SetValue(false);
        tick.SetInt(0);
        d->m_Auth->GetEventHandler()->ProcessEvent(tick);
        EXPECT_FALSE(d->m_User->IsEnabled());
        // Unticking disables the field but keeps its text. The record compared below must still
        // have an empty UserName.
        EXPECT_EQ(d->m_User->GetValue(), "user");
        d->m_Port->ChangeValue("70000");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    _MqttBrokerStd want;
    // The whole struct is compared with memcmp, so every byte counts, including padding and the
    // tails of the strings. Zeroing first gives those bytes a known value.
    std::memset(&want, 0, sizeof want);
    std::strcpy(want.ServerUrl, "1.2.3.4");
    // The port is kept in 16 bits, so the typed 70000 wraps: 70000 - 65536 = 4464. It is neither
    // refused nor clamped.
    want.Port = 4464;
    std::strcpy(want.ClientId, "c1");
    want.KeepAlive = 100;
    std::strcpy(want.PublishTopic, "pub/");
    std::strcpy(want.CommandTopic, "cmd/");
    std::strcpy(want.ResponseTopic, "res/");
    want.PublishInterval = 60;
    want.ResponseDelay = 10;
    EXPECT_EQ(std::memcmp(&r, &want, sizeof r), 0);

    // A stored port of 0 shows as 1883 again; with authentication the user fields are stored.
    r.Port = 0;
    env.Open(0, [&](dlg_mqtt_broker_std* d) {
        EXPECT_EQ(d->m_Port->GetValue(), "1883");
        // Text that is not a number is stored as port 0, which the next opening would show as 1883
        // again.
        d->m_Port->ChangeValue("abc");
        // No event is sent this time, yet the user fields are stored: "OK" goes by the state of
        // the check box itself.
        d->m_Auth->SetValue(true);
        d->m_User->ChangeValue("user");
        d->m_Password->ChangeValue("secret");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(r.Port, 0);
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_STREQ(r.UserName, "user");
    EXPECT_STREQ(r.Password, "secret");
}

TEST(MqttBrokerStd, RefusedTextsKeepTheDialogOpen)
{
    StdEnv env;
    // The host collects the messages shown while it exists, so it is created before the dialog
    // opens. The test expects one message for each refused text, in the order of the cases, and
    // none for Escape.
    RecordingHost host;
    std::strcpy(env.page->records[0].ServerUrl, "kept.example");
    std::strcpy(env.page->records[0].ClientId, "c1");
    _MqttBrokerStd before;
    const int result = env.Open(0, [&](dlg_mqtt_broker_std* d) {
        // Copied after opening, because opening fills in defaults; a copy taken earlier would
        // differ from the record even if "OK" stored nothing.
        std::memcpy(&before, d->Record(), sizeof before);
        // The first text is 128 characters long. The second is short, but after the "c" it holds
        // one character that takes four bytes in UTF-8.
        const std::pair<int, wxString> cases[] = {
            {dlg_mqtt_broker_std::ID_SERVER_URL, wxString('h', 128)},
            {dlg_mqtt_broker_std::ID_CLIENT_ID, wxString::FromUTF8("c\xF0\x9F\x98\x80")},
        };
        for (const auto& [id, text] : cases) {
            auto* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(id));
            const wxString old = field->GetValue();
            field->ChangeValue(text);
            Click(d, wxID_OK);
            EXPECT_TRUE(d->IsModal()) << id;
            EXPECT_EQ(std::memcmp(&before, d->Record(), sizeof before), 0) << id;
            // With the valid text back, the next case can be refused only for its own field, and
            // the message names that field.
            field->ChangeValue(old);
        }
        // Escape cancels.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(d);
        d->GetEventHandler()->ProcessEvent(escape);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(host.messages[0].text.Contains("Server Url")) << host.messages[0].text;
    EXPECT_TRUE(host.messages[1].text.Contains("Mqtt ClientId")) << host.messages[1].text;
    EXPECT_EQ(std::memcmp(&before, &env.page->records[0], sizeof before), 0);
}

TEST(MqttBrokerStd, TheKeyboardAloneFillsAndEndsTheDialog)
{
    using keyfocus::Key;
    using keyfocus::Type;
    StdEnv env;
    const int result = env.Open(0, [&](dlg_mqtt_broker_std* d) {
        EXPECT_TRUE(d->HasFlag(wxTAB_TRAVERSAL));
        d->Raise();
        // Raising the window and moving the focus take effect through events, so they get time to
        // be handled before the focus is read.
        guitest::Yield(100);
        wxWindow* test = d->FindWindow(MqttBrokerDialog::ID_TEST);
        wxWindow* ok = d->FindWindow(wxID_OK);
        wxWindow* cancel = d->FindWindow(wxID_CANCEL);
        // These are the windows among which the focus holder is looked for. They stand in Tab
        // order, in which each interval or delay field comes after the topic before it.
        const std::vector<wxWindow*> windows = {
            d->m_ServerUrl,    d->m_Port,          d->m_ClientId,     d->m_KeepAlive, d->m_Auth,
            d->m_User,         d->m_Password,      d->m_PublishTopic, d->m_PublishInterval,
            d->m_CommandTopic, d->m_ResponseDelay, d->m_ResponseTopic, test,          ok,
            cancel};
        // The dialog opens in its first field; Tab walks the fields in their
        // order, past the user fields while "Auth Enable" is off, then the
        // buttons once "OK" and "test" are on, and comes round again.
        EXPECT_EQ(keyfocus::Holder(windows), d->m_ServerUrl);
        // Each step names the window that must hold the focus after its key. The first pass jumps
        // from "Auth Enable" to the publish topic; Shift+Tab goes back, Space ticks the box, and
        // the next Tab then reaches the user field. All four required texts are typed before the
        // buttons are reached, since a disabled button would be skipped. The last two steps go
        // backwards so that the focus ends on "OK", which the Space after the loop presses.
        const std::vector<keyfocus::Step> steps = {
            Type("broker.example", d->m_ServerUrl), Key(WXK_TAB, d->m_Port),
            Key(WXK_TAB, d->m_ClientId),            Type("c1", d->m_ClientId),
            Key(WXK_TAB, d->m_KeepAlive),           Key(WXK_TAB, d->m_Auth),
            Key(WXK_TAB, d->m_PublishTopic),        Key(WXK_TAB, d->m_Auth, wxMOD_SHIFT),
            Key(WXK_SPACE, d->m_Auth),              Key(WXK_TAB, d->m_User),
            Type("u", d->m_User),                   Key(WXK_TAB, d->m_Password),
            Type("pw", d->m_Password),              Key(WXK_TAB, d->m_PublishTopic),
            Key(WXK_TAB, d->m_PublishInterval),     Key(WXK_TAB, d->m_CommandTopic),
            Key(WXK_TAB, d->m_ResponseDelay),       Key(WXK_TAB, d->m_ResponseTopic),
            Key(WXK_TAB, test),                     Key(WXK_TAB, ok),
            Key(WXK_TAB, cancel),                   Key(WXK_TAB, d->m_ServerUrl),
            Key(WXK_TAB, cancel, wxMOD_SHIFT),      Key(WXK_TAB, ok, wxMOD_SHIFT)};
        keyfocus::Press(steps, windows, [&](size_t i, wxWindow* holder) {
            EXPECT_EQ(holder, steps[i].expected) << "step " << i << ": " << (holder ? holder->GetId() : -1);
        });
        EXPECT_TRUE(d->m_Auth->GetValue());
        EXPECT_TRUE(d->m_Password->IsEnabled());
        // Space on "OK" stores what was typed.
        wxUIActionSimulator().Char(WXK_SPACE);
        guitest::Yield(100);
    });
    EXPECT_EQ(result, wxID_OK);
    const _MqttBrokerStd& r = env.page->records[0];
    EXPECT_STREQ(r.ServerUrl, "broker.example");
    EXPECT_STREQ(r.ClientId, "c1");
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_STREQ(r.UserName, "u");
    EXPECT_STREQ(r.Password, "pw");
    EXPECT_EQ(r.Port, 1883);

    // Escape from a field ends the dialog with Cancel and keeps the record.
    _MqttBrokerStd before;
    // Taken before opening this time: the record was already filled by the "OK" above, so opening
    // again must not change it either.
    std::memcpy(&before, &r, sizeof before);
    EXPECT_EQ(env.Open(0, [&](dlg_mqtt_broker_std* d) {
        d->Raise();
        guitest::Yield(100);
        EXPECT_TRUE(keyfocus::HoldsFocus(d->m_ServerUrl));
        wxUIActionSimulator keys;
        // The "x" goes into the server field first, so the comparison below shows that an edit is
        // dropped and not merely that nothing was typed.
        keys.Text("x");
        keys.Char(WXK_ESCAPE);
        // The simulated keys arrive as queued input, so they must be handled before the dialog is
        // checked for having ended.
        EXPECT_TRUE(guitest::SettleInput(keys));
        EXPECT_FALSE(d->IsModal());
    }), wxID_CANCEL);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof before), 0);
    // So does the close box.
    EXPECT_EQ(env.Open(0, [&](dlg_mqtt_broker_std* d) {
        // An unsaved edit again, so that closing is seen to discard it.
        d->m_ClientId->ChangeValue("other");
        d->Close();
        EXPECT_FALSE(d->IsModal());
    }), wxID_CANCEL);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof before), 0);
}
