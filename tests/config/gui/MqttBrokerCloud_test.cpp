// The five cloud broker dialogs on real windows, opened as "Broker Set" opens
// them from a stand-in channel page, with example endpoint settings and a
// replaced signing clock and connection id.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/gui/mqtt/DlgMqttBrokerCloud.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/config/gui/MqttBrokerTestEnv.h"
#include "tests/config/mqtt/CloudEndpointsEnv.h"

using D = MqttCloudDialog;

namespace {

// Adds the endpoint settings, the clock and the connection id to the broker page environment. As a
// member of the derived struct, `endpoints` is built after the page and destroyed before it. Open
// fixes the dialog type, so the tests can pass plain lambdas that take a D*.
struct CloudEnv : MqttBrokerEnv {
    int Open(int index, std::function<void(D*)> act) { return OpenAs(index, act); }
    testutil::CloudEndpointsEnv endpoints;
};

// ChangeValue sends no text event, so the buttons have to follow the field contents without being
// told. The dialog must have the role: Text gives null for a role it lacks, and there is no check
// here.
void Type(D* d, D::Role role, const wxString& text)
{
    d->Text(role)->ChangeValue(text);
}

wxString Value(D* d, D::Role role)
{
    return d->Text(role)->GetValue();
}

void Tick(D* d, bool on) { guitest::Check(d->m_Ssl, on); }

// Looks at direct children only and wants the whole label to match.
bool HasLabel(wxWindow* d, const wxString& label)
{
    for (wxWindow* child : d->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == label)
            return true;
    return false;
}

// The texts of every role, to see what a step changed.
std::vector<wxString> Snapshot(D* d)
{
    // A role that the dialog lacks is stored as "-" and not skipped, so that the index in the
    // vector stays equal to the role and tests can address texts by D::Role.
    std::vector<wxString> texts;
    for (int role = 0; role < D::RoleCount; ++role)
        texts.push_back(d->Text(D::Role(role)) ? d->Text(D::Role(role))->GetValue() : wxString("-"));
    return texts;
}

void Escape(wxDialog* d)
{
    // wxEVT_CHAR_HOOK is the event through which a wxDialog turns Escape into Cancel; a plain key
    // event to the dialog would not test that path.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(d);
    d->GetEventHandler()->ProcessEvent(escape);
}

// `index` is at once the number the dialog is opened by and the position of its record in the
// page. A null productId means that the dialog has no such field, and `port` is the port shown
// before anything is derived.
struct Account {
    int index;
    const char* className;
    const char *productId, *deviceName, *deviceKey;
    const char* port;
};

// The device names with a blank and the keys ending in "=" are deliberate: they make the onenet
// token need URL encoding. The baidu entry carries endpoint and thing in one name, parted by the
// slash.
const Account kAccounts[] = {
    {1, "dlg_mqtt_broker_aliyun", "a1PK0000001", "pump-07", "0123456789abcdef0123456789ABCDEF", "1883"},
    {2, "dlg_mqtt_broker_baidu", nullptr, "E/T", "shadowkey01", "1883"},
    {3, "dlg_mqtt_broker_tencent", "ABCDEFGHIJ", "dev1", "MDEyMzQ1Njc4OWFiY2RlZg==", "1883"},
    {4, "dlg_mqtt_broker_onenet_mqtts", "PRD123", "dev 01", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", "1883"},
    {5, "dlg_mqtt_broker_onenet", "PRD123", "dev 01", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", "6002"},
};

} // namespace

TEST(MqttBrokerCloud, EachIndexOpensItsDialogOnItsOwnRecord)
{
    for (const Account& a : kAccounts) {
        SCOPED_TRACE(a.className);
        // Built anew for each account, so all records start untouched and the check at the end of
        // the loop can tell whether a dialog wrote to a record of another platform.
        CloudEnv env;
        const int result = env.Open(a.index, [&](D* d) {
            ASSERT_NE(d, nullptr);
            // The dialog works on the page's own record and not on a copy, which is why the effect
            // of Cancel can be read from the page afterwards.
            EXPECT_EQ(d->Record(), &env.page->records[a.index]);
            EXPECT_EQ(Value(d, D::Port), a.port);
            EXPECT_EQ(d->m_KeepAlive->GetValue(), 100);
            EXPECT_EQ(d->m_PublishInterval->GetValue(), 60);
            EXPECT_TRUE(d->m_Auth->GetValue());
            EXPECT_FALSE(d->m_Auth->IsEnabled());
            EXPECT_FALSE(d->m_Ssl->GetValue());
            for (D::Role role : {D::DeviceName, D::DeviceKey, D::ClientId, D::UserName, D::Password})
                EXPECT_TRUE(Value(d, role).empty()) << role;
            // Secrets and derived passwords or tokens are masked, the read-only ones included.
            for (D::Role role : {D::DeviceKey, D::Password, D::ClientKey})
                if (d->Text(role)) {
                    // The null check in front is needed because not all five dialogs have each of
                    // these roles.
                    EXPECT_TRUE(d->Text(role)->HasFlag(wxTE_PASSWORD)) << role;
                }
            for (D::Role role : {D::ClientId, D::UserName, D::Password}) {
                EXPECT_FALSE(d->Text(role)->IsEditable()) << role;
                EXPECT_FALSE(d->Text(role)->IsEnabled()) << role;
            }
            // "Updata" exactly while the account fields are filled, "OK" and "test" while every field is.
            const int update = d->m_Update->GetId();
            EXPECT_FALSE(ControlEnabled(d, update));
            EXPECT_FALSE(ControlEnabled(d, wxID_OK));
            EXPECT_FALSE(ControlEnabled(d, D::ID_TEST));
            if (a.productId)
                Type(d, D::ProductId, a.productId);
            Type(d, D::DeviceName, a.deviceName);
            // Still off with one account field empty; all of them count, not just the last one
            // edited.
            EXPECT_FALSE(ControlEnabled(d, update));
            Type(d, D::DeviceKey, a.deviceKey);
            EXPECT_TRUE(ControlEnabled(d, update));
            EXPECT_EQ(ControlEnabled(d, update), d->HasIdentity());
            // The account is complete, but the derived fields are still empty, so only "Updata" is
            // offered. The click on it fills them and releases "OK" and "test".
            EXPECT_FALSE(ControlEnabled(d, wxID_OK));
            Click(d, update);
            EXPECT_TRUE(ControlEnabled(d, wxID_OK));
            EXPECT_TRUE(ControlEnabled(d, D::ID_TEST));
            EXPECT_EQ(ControlEnabled(d, wxID_OK), d->CanAccept());
            Type(d, D::DeviceName, "");
            EXPECT_FALSE(ControlEnabled(d, update));
            // The derived texts are still in their fields, yet one empty account field is enough
            // to take "OK" away again.
            EXPECT_FALSE(ControlEnabled(d, wxID_OK));
            // Tab reaches every editable field in the order of the dialog's children.
            EXPECT_TRUE(d->HasFlag(wxTAB_TRAVERSAL));
            std::vector<wxWindow*> editable;
            for (int role = 0; role < D::RoleCount; ++role)
                if (d->Text(D::Role(role)) && d->Text(D::Role(role))->IsEditable())
                    editable.push_back(d->Text(D::Role(role)));
            // Added by hand because they are no text roles. The authentication box is missing
            // here, since it is ticked and disabled in each dialog.
            editable.insert(editable.end(), {d->m_KeepAlive, d->m_PublishInterval, d->m_ResponseDelay, d->m_Ssl});
            size_t reached = 0;
            for (wxWindow* child : d->GetChildren())
                for (wxWindow* w : editable)
                    if (child == w) {
                        ++reached;
                        EXPECT_TRUE(w->IsEnabled() && w->AcceptsFocusFromKeyboard()) << w->GetId();
                    }
            // Equal counts mean that each of these controls is a direct child of the dialog. One
            // placed in a nested panel would not be met by the loop and would make the numbers
            // differ.
            EXPECT_EQ(reached, editable.size());
            Escape(d);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(env.className, a.className);
        EXPECT_EQ(env.title, a.className);
        EXPECT_EQ(env.parent, env.page);
        EXPECT_EQ(env.id, 10000);
        // Cancel leaves only the defaults, in this record only.
        _MqttBrokerStd expected;
        // The whole struct is compared byte by byte below, padding included, so it has to start
        // from zero; an uninitialised byte could make equal records differ.
        std::memset(&expected, 0, sizeof expected);
        MqttCloud_Defaults(a.index, expected);
        EXPECT_EQ(std::memcmp(&env.page->records[a.index], &expected, sizeof expected), 0);
        for (int other = 0; other < MqttPlatform::Count; ++other)
            if (other != a.index) {
                // The defaults give a platform a port that is not zero, 1883 or 6002 here, so a
                // port of 0 shows that the record was left alone.
                EXPECT_EQ(env.page->records[other].Port, 0) << other;
            }
    }
}

TEST(MqttBrokerCloud, AliyunSignsAndStores)
{
    CloudEnv env;
    testutil::LogRecorder log;
    const int result = env.Open(1, [&](D* d) {
        EXPECT_EQ(Value(d, D::RegionId), "cn-shanghai");
        EXPECT_FALSE(d->Text(D::ServerUrl)->IsEditable());
        Type(d, D::ProductId, "a1PK0000001");
        Type(d, D::DeviceName, "pump-07");
        Type(d, D::DeviceKey, "0123456789abcdef0123456789ABCDEF");
        // A port that is not the default, to show further down that neither deriving nor the TLS
        // box touches it on this platform.
        Type(d, D::Port, "8883");
        Click(d, dlg_mqtt_broker_aliyun::ID_UPDATE);
        // securemode is 3 without TLS and 2 with it, so this one text has to be made again when
        // the box changes.
        EXPECT_EQ(Value(d, D::ClientId), "pump-07|timestamp=88,securemode=3,signmethod=hmacsha256|");
        EXPECT_EQ(Value(d, D::UserName), "pump-07&a1PK0000001");
        // An HMAC-SHA256 as 64 hex digits. It stays the same when TLS is ticked below, so
        // securemode is not part of what is signed.
        EXPECT_EQ(Value(d, D::Password), "F353C8212B383B2EEAA778A1A1E0FC9D823EC2F13F4573AECC845914285B9CA8");
        EXPECT_EQ(Value(d, D::ServerUrl), "a1PK0000001.mqtt-svc.cn-shanghai.cloud.example");
        EXPECT_EQ(Value(d, D::Port), "8883");
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        // The TLS box changes only the client id.
        std::vector<wxString> before = Snapshot(d);
        Tick(d, true);
        std::vector<wxString> after = Snapshot(d);
        EXPECT_EQ(Value(d, D::ClientId), "pump-07|timestamp=88,securemode=2,signmethod=hmacsha256|");
        // Once the one expected difference is levelled out, comparing the two vectors proves that
        // no other field moved.
        after[D::ClientId] = before[D::ClientId];
        EXPECT_EQ(after, before);
        // A product key of 21 characters: the warning alone, no field changed.
        Type(d, D::ProductId, wxString('k', 21));
        before = Snapshot(d);
        // Emptied so that the comparison sees only what this click logs.
        log.lines.clear();
        Click(d, dlg_mqtt_broker_aliyun::ID_UPDATE);
        EXPECT_EQ(log.lines, std::vector<wxString>{"MqttSign aliyun fault!"});
        EXPECT_EQ(Snapshot(d), before);
        // Every one of the twelve fields is needed.
        Type(d, D::ProductId, "a1PK0000001");
        for (D::Role role : {D::ProductId, D::DeviceName, D::DeviceKey, D::RegionId, D::ServerUrl, D::Port,
                             D::ClientId, D::UserName, D::Password, D::PublishTopic, D::CommandTopic,
                             D::ResponseTopic}) {
            // Each field is emptied alone and then restored, so each pass starts from a complete
            // dialog and a disabled "OK" is due to that one field.
            const wxString old = Value(d, role);
            Type(d, role, "");
            EXPECT_FALSE(ControlEnabled(d, wxID_OK)) << role;
            Type(d, role, old);
        }
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        // A new region stored by "OK" without "Updata" gives the new host.
        Type(d, D::RegionId, "cn-beijing");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    const _MqttBrokerStd& r = env.page->records[1];
    EXPECT_STREQ(r.ServerUrl, "a1PK0000001.mqtt-svc.cn-beijing.cloud.example");
    EXPECT_STREQ(r.RegionId, "cn-beijing");
    // Still securemode 2, since the TLS box was ticked near the start and left so; the derivation
    // at "OK" reads the box as well.
    EXPECT_STREQ(r.ClientId, "pump-07|timestamp=88,securemode=2,signmethod=hmacsha256|");
    EXPECT_STREQ(r.DeviceKey, "0123456789abcdef0123456789ABCDEF");
    EXPECT_EQ(r.Port, 8883);
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_EQ(r.SslTls, 1);
    // Stays 0 although this is platform 1: the index is not written into the record.
    EXPECT_EQ(r.Platform, 0u);
    EXPECT_EQ(r.UrlIsIpv4, 0);
}

TEST(MqttBrokerCloud, BaiduDerivesFromTheShadow)
{
    CloudEnv env;
    testutil::LogRecorder log;
    const int result = env.Open(2, [&](D* d) {
        // The blanks and the tab around the name are trimmed, and the trimmed text is put back
        // into the field.
        Type(d, D::DeviceName, "  E/T \t");
        Type(d, D::DeviceKey, "shadowkey01");
        Click(d, dlg_mqtt_broker_baidu::ID_UPDATE);
        EXPECT_EQ(Value(d, D::DeviceName), "E/T");
        // The name is split at the slash. "E" becomes the first part of the host, "T" the client
        // id and the middle of both topics, while the user name keeps the whole "E/T" and the
        // password is the key itself.
        EXPECT_EQ(Value(d, D::ClientId), "T");
        EXPECT_EQ(Value(d, D::UserName), "E/T");
        EXPECT_EQ(Value(d, D::Password), "shadowkey01");
        EXPECT_EQ(Value(d, D::ServerUrl), "E.shadow.example");
        EXPECT_EQ(Value(d, D::Port), "1883");
        EXPECT_EQ(Value(d, D::PublishTopic), "$baidu/iot/shadow/T/update");
        EXPECT_EQ(Value(d, D::CommandTopic), "$baidu/iot/shadow/T/update/documents");
        EXPECT_TRUE(Value(d, D::ResponseTopic).empty());
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        // The TLS box switches the port and nothing else.
        std::vector<wxString> before = Snapshot(d);
        Tick(d, true);
        EXPECT_EQ(Value(d, D::Port), "1884");
        Tick(d, false);
        // The port went from 1883 to 1884 and back, so the two ticks together must leave no trace
        // in the fields.
        EXPECT_EQ(Snapshot(d), before);
        // Which fields "OK" waits for.
        for (D::Role role : {D::PublishTopic, D::CommandTopic, D::ServerUrl, D::Port}) {
            const wxString old = Value(d, role);
            Type(d, role, "");
            EXPECT_FALSE(ControlEnabled(d, wxID_OK)) << role;
            Type(d, role, old);
        }
        // The response topic is never derived here and is optional, unlike the four fields above.
        Type(d, D::ResponseTopic, "");
        EXPECT_TRUE(ControlEnabled(d, wxID_OK));
        // Failed derivations change nothing.
        for (const wxString& name : {wxString("ET"), wxString("E/") + wxString('t', 62)}) {
            // The first name has no slash to split at. The second has one, but with a thing of 62
            // characters it is too long.
            Type(d, D::DeviceName, name);
            before = Snapshot(d);
            log.lines.clear();
            Click(d, dlg_mqtt_broker_baidu::ID_UPDATE);
            EXPECT_EQ(log.lines, std::vector<wxString>{"MqttSign baidu fault!"});
            EXPECT_EQ(Snapshot(d), before);
        }
        // A key of blanks is taken as empty and empties the password.
        Type(d, D::DeviceName, "E/T");
        // Blanks do not count as a failed derivation: the trimmed key is copied like any other, so
        // key and password both end up empty and the buttons go off.
        Type(d, D::DeviceKey, "   ");
        Click(d, dlg_mqtt_broker_baidu::ID_UPDATE);
        EXPECT_TRUE(Value(d, D::DeviceKey).empty());
        EXPECT_TRUE(Value(d, D::Password).empty());
        EXPECT_FALSE(ControlEnabled(d, wxID_OK));
        EXPECT_FALSE(ControlEnabled(d, dlg_mqtt_broker_baidu::ID_UPDATE));
        // Typed topics and port are replaced at "OK".
        Type(d, D::DeviceKey, "shadowkey01");
        Click(d, dlg_mqtt_broker_baidu::ID_UPDATE);
        // Both typed values are lost, because the account is valid and "OK" derives again: the
        // record gets the topic of "T" and port 1883, the one without TLS.
        Type(d, D::PublishTopic, "typed/topic");
        Type(d, D::Port, "4000");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    const _MqttBrokerStd& r = env.page->records[2];
    EXPECT_STREQ(r.PublishTopic, "$baidu/iot/shadow/T/update");
    EXPECT_EQ(r.Port, 1883);
    EXPECT_STREQ(r.Password, "shadowkey01");
    EXPECT_EQ(r.ResponseTopic[0], 0);
    EXPECT_EQ(r.ProductId[0], 0);
    EXPECT_EQ(r.RegionId[0], 0);
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_EQ(r.SslTls, 0);
    // With a failed derivation "OK" stores the port as typed, read as the runtime reads it.
    for (const auto& [text, port] : {std::pair<const char*, int>{" 1883x", 1883}, {"99999999999", 0}}) {
        // The dialog opens on the record stored before, so its other fields are already filled.
        // "ET" has no slash, the derivation fails and the typed port survives. Reading skips the
        // blank and stops at the "x", so " 1883x" gives 1883; 99999999999 is too large and gives
        // 0.
        env.Open(2, [&](D* d) {
            Type(d, D::DeviceName, "ET");
            Type(d, D::Port, text);
            Click(d, wxID_OK);
        });
        EXPECT_EQ(env.page->records[2].Port, port) << text;
        EXPECT_STREQ(env.page->records[2].DeviceName, "ET");
    }
    // The two help texts: seven lines, each ended by a line feed.
    env.Open(2, [&](D* d) {
        for (const auto& [role, first] : {std::pair<D::Role, const char*>{D::DeviceName, "example: Select name: "},
                                          {D::DeviceKey, "example: Select key: "}}) {
            const wxString help = d->Text(role)->GetToolTipText();
            // The flag chooses between the two texts: true for the key, false for the name. They
            // differ in their first line only as far as these checks go.
            EXPECT_EQ(help, dlg_mqtt_broker_baidu::HelpText(role == D::DeviceKey));
            EXPECT_TRUE(help.StartsWith(first)) << help;
            // Seven line feeds with one of them at the very end make seven full lines. The
            // searches below begin with a line feed as well, so each address has to start its own
            // line.
            EXPECT_EQ(help.Freq('\n'), 7u) << help;
            EXPECT_TRUE(help.EndsWith("\n"));
            EXPECT_TRUE(help.Contains("\nTCP Address: tcp://myendpoint.shadow.example:1883\n")) << help;
            EXPECT_TRUE(help.Contains("\nSSL Address: ssl://myendpoint.shadow.example:1884\n")) << help;
            EXPECT_TRUE(help.Contains("\nWSS Address: wss://myendpoint.shadow.example:443\n")) << help;
            EXPECT_TRUE(help.Contains("\nmyendpoint-mything-key\nTCP")) << help;
            EXPECT_TRUE(help.EndsWith("\nname: myendpoint/mything\nkey: k3y8ex4mple5o6q7\n")) << help;
        }
    });
}

TEST(MqttBrokerCloud, OnenetCopiesTheAccount)
{
    CloudEnv env;
    const int result = env.Open(5, [&](D* d) {
        EXPECT_EQ(Value(d, D::ServerUrl), "onenet.example");
        EXPECT_EQ(d->m_ResponseDelay->GetValue(), 1);
        EXPECT_EQ(Value(d, D::PublishTopic), "$dp");
        EXPECT_EQ(Value(d, D::CommandTopic), "$creq/#");
        EXPECT_EQ(Value(d, D::ResponseTopic), "$crsp");
        EXPECT_TRUE(HasLabel(d, "DeviceId"));
        EXPECT_TRUE(HasLabel(d, "Device Key/Api Key"));
        Type(d, D::ProductId, "P1");
        Type(d, D::DeviceName, "D1");
        Type(d, D::DeviceKey, "key=1");
        // The box alone derives once the account is filled, with no click on "Updata": the client
        // id is the device name, the user name the product id and the password the key, unchanged.
        // A key like "key=1" is therefore fine here, though the Base64 platforms would refuse it.
        Tick(d, true);
        EXPECT_EQ(Value(d, D::ClientId), "D1");
        EXPECT_EQ(Value(d, D::UserName), "P1");
        EXPECT_EQ(Value(d, D::Password), "key=1");
        // The same port with TLS ticked as without it.
        EXPECT_EQ(Value(d, D::Port), "6002");
        // Host and port belong to the derived fields on this platform, so both typed values are
        // replaced when "OK" derives again.
        Type(d, D::ServerUrl, "typed.host");
        Type(d, D::Port, "1");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    const _MqttBrokerStd& r = env.page->records[5];
    EXPECT_STREQ(r.ServerUrl, "onenet.example");
    EXPECT_EQ(r.Port, 6002);
    EXPECT_EQ(r.SslTls, 1);
    EXPECT_STREQ(r.DeviceKey, "key=1");
}

TEST(MqttBrokerCloud, OnenetMqttsSignsATokenOfTheMoment)
{
    CloudEnv env;
    testutil::LogRecorder log;
    const int result = env.Open(4, [&](D* d) {
        // Unlike the other onenet dialog, this one has no host until the first derivation fills it
        // in.
        EXPECT_TRUE(Value(d, D::ServerUrl).empty());
        EXPECT_EQ(Value(d, D::PublishTopic), "pub/");
        EXPECT_EQ(d->m_ResponseDelay->GetValue(), 10);
        EXPECT_TRUE(HasLabel(d, "Device Name"));
        EXPECT_TRUE(HasLabel(d, "Device Key"));
        Type(d, D::ProductId, "PRD123");
        Type(d, D::DeviceName, "dev 01");
        Type(d, D::DeviceKey, "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=");
        Click(d, MqttOnenetDialog::ID_UPDATE);
        EXPECT_EQ(Value(d, D::Port), "1883");
        EXPECT_EQ(Value(d, D::ServerUrl), "192.0.2.10");
        EXPECT_EQ(Value(d, D::ClientId), "dev 01");
        EXPECT_EQ(Value(d, D::UserName), "PRD123");
        // The parts are URL-encoded: each slash of the resource becomes %2F, the blank in "dev 01"
        // a plus sign and the "=" that ends the signature %3D. Without that, the token could not
        // be split at its "&" and "=" signs.
        EXPECT_EQ(Value(d, D::Password),
                  "version=2018-10-31&res=products%2FPRD123%2Fdevices%2Fdev+01&et=2015360000&method=sha256&"
                  "sign=LhjEfRsMByKf74XLjeaJKNFyRBFF1MDZddhSqnWQRoI%3D");
        // Switches the port between 1883 and 8883; the host stays the same.
        Tick(d, true);
        EXPECT_EQ(Value(d, D::Port), "8883");
        EXPECT_EQ(Value(d, D::ServerUrl), "192.0.2.10");
        Tick(d, false);
        EXPECT_EQ(Value(d, D::Port), "1883");
        // A key that is not Base64: the warning, no field changed, and again at "OK".
        const wxString good = Value(d, D::DeviceKey);
        // The "!" is outside the Base64 alphabet, so the key cannot be decoded and nothing can be
        // signed.
        Type(d, D::DeviceKey, "AQID!AUG");
        const std::vector<wxString> before = Snapshot(d);
        log.lines.clear();
        Click(d, MqttOnenetDialog::ID_UPDATE);
        EXPECT_EQ(log.lines, std::vector<wxString>{"MqttSign onenet fault!"});
        EXPECT_EQ(Snapshot(d), before);
        // All fields are still filled, so "OK" is allowed. It tries to sign again, which logs the
        // second warning, and then stores the fields as they stand: the bad key next to the token
        // made with the good one.
        Click(d, wxID_OK);
        EXPECT_EQ(log.lines.size(), 2u);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_STREQ(env.page->records[4].DeviceKey, "AQID!AUG");
    EXPECT_NE(std::strstr(env.page->records[4].Password, "&et=2015360000&"), nullptr);
    // The token stored by "OK" carries the clock of that moment.
    env.Open(4, [&](D* d) {
        Type(d, D::DeviceKey, "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=");
        Click(d, MqttOnenetDialog::ID_UPDATE);
        // The clock counts milliseconds and "et" seconds. The tick signs 100 seconds after
        // "Updata" and "OK" 100 seconds after the tick, so a stored token ending in 0200 can only
        // have been made by "OK"; one kept from the tick would end in 0100.
        env.endpoints.clock.Advance(100 * 1000);
        Tick(d, true);
        env.endpoints.clock.Advance(100 * 1000);
        Click(d, wxID_OK);
    });
    EXPECT_NE(std::strstr(env.page->records[4].Password, "&et=2015360200&"), nullptr) << env.page->records[4].Password;
    EXPECT_EQ(env.page->records[4].Port, 8883);
    EXPECT_EQ(env.page->records[4].SslTls, 1);
}

TEST(MqttBrokerCloud, TencentSignsAndKeepsThePort)
{
    CloudEnv env;
    testutil::LogRecorder log;
    const int result = env.Open(3, [&](D* d) {
        Type(d, D::ProductId, "ABCDEFGHIJ");
        Type(d, D::DeviceName, "dev1");
        // The box alone while an account field is empty.
        std::vector<wxString> before = Snapshot(d);
        // With the device key missing there is nothing to sign: the box keeps its tick, and no
        // field changes.
        Tick(d, true);
        EXPECT_EQ(Snapshot(d), before);
        EXPECT_TRUE(d->m_Ssl->GetValue());
        Type(d, D::DeviceKey, "MDEyMzQ1Njc4OWFiY2RlZg==");
        // Tencent leaves the port to the user. The text stays "8883x" through deriving and ticking
        // and only becomes a number when it is stored, where reading stops at the "x" and gives
        // 8883.
        Type(d, D::Port, "8883x");
        Click(d, dlg_mqtt_broker_tencent::ID_UPDATE);
        EXPECT_EQ(Value(d, D::ClientId), "ABCDEFGHIJdev1");
        // Only the start is checked here; the connection id and the expiry follow it and are
        // checked in full on the stored record.
        EXPECT_TRUE(Value(d, D::UserName).StartsWith("ABCDEFGHIJdev1;12010126;"));
        // The 40 hex digits are an HMAC-SHA1, and the name after the semicolon says which method
        // was used.
        EXPECT_EQ(Value(d, D::Password), "8cd4df220fa15b686b637d2f89edac61cd6433d2;hmacsha1");
        EXPECT_EQ(Value(d, D::ServerUrl), "ABCDEFGHIJ.iotcloud.example");
        EXPECT_EQ(Value(d, D::PublishTopic), "ABCDEFGHIJ/dev1/event");
        EXPECT_EQ(Value(d, D::CommandTopic), "ABCDEFGHIJ/dev1/control");
        EXPECT_EQ(Value(d, D::ResponseTopic), "ABCDEFGHIJ/dev1/data");
        EXPECT_EQ(Value(d, D::Port), "8883x");
        Tick(d, false);
        EXPECT_EQ(Value(d, D::Port), "8883x");
        // A key inside double quotes is not Base64.
        Type(d, D::DeviceKey, "\"MDEyMzQ1Njc4OWFiY2RlZg==\"");
        before = Snapshot(d);
        log.lines.clear();
        Click(d, dlg_mqtt_broker_tencent::ID_UPDATE);
        EXPECT_EQ(log.lines, std::vector<wxString>{"MqttSign tencent fault!"});
        EXPECT_EQ(Snapshot(d), before);
        // The certificate fields and their buttons do nothing and store nothing.
        Type(d, D::ClientCert, "CERT-TEXT");
        Type(d, D::ClientKey, "KEY-TEXT");
        Click(d, dlg_mqtt_broker_tencent::ID_LOAD_CERT);
        Click(d, dlg_mqtt_broker_tencent::ID_LOAD_KEY);
        EXPECT_EQ(Snapshot(d)[D::ClientCert], "CERT-TEXT");
        // Neither certificate button ended the dialog.
        EXPECT_TRUE(d->IsModal());
        // Typed host and topics are replaced at "OK" when the key signs.
        Type(d, D::DeviceKey, "MDEyMzQ1Njc4OWFiY2RlZg==");
        Type(d, D::ServerUrl, "typed.host");
        Type(d, D::CommandTopic, "typed/topic");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    const _MqttBrokerStd& r = env.page->records[3];
    EXPECT_STREQ(r.ServerUrl, "ABCDEFGHIJ.iotcloud.example");
    EXPECT_STREQ(r.CommandTopic, "ABCDEFGHIJ/dev1/control");
    EXPECT_STREQ(r.UserName, "ABCDEFGHIJdev1;12010126;a1B2c;2646080000");
    EXPECT_EQ(r.Port, 8883);
    EXPECT_EQ(r.SslTls, 0);
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_EQ(r.RegionId[0], 0);
    // The record is searched as raw bytes, built with its length so that zero bytes do not end the
    // search early. This covers each field, whichever one the certificate texts might have landed
    // in.
    const std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    EXPECT_EQ(bytes.find("CERT-TEXT"), std::string::npos);
    EXPECT_EQ(bytes.find("KEY-TEXT"), std::string::npos);
    // Typed texts survive a failed signing.
    env.Open(3, [&](D* d) {
        Type(d, D::DeviceKey, "not base64!");
        Type(d, D::ServerUrl, "typed.host");
        Click(d, wxID_OK);
    });
    // `r` refers to the record inside the page, so it shows what the second dialog stored without
    // being fetched again.
    EXPECT_STREQ(r.ServerUrl, "typed.host");
}

TEST(MqttBrokerCloud, TextsWithoutCp936AreNeitherSignedNorStored)
{
    CloudEnv env;
    testutil::LogRecorder log;
    // Collects the message that "OK" shows, which the test reads once the dialog has closed.
    RecordingHost host;
    // The last four bytes are one emoji in UTF-8, a character that code page 936 cannot express,
    // after plain letters that it can.
    const wxString emoji = wxString::FromUTF8("dev\xF0\x9F\x98\x80");
    const int result = env.Open(3, [&](D* d) {
        Type(d, D::ProductId, "ABCDEFGHIJ");
        Type(d, D::DeviceName, "dev1");
        Type(d, D::DeviceKey, "MDEyMzQ1Njc4OWFiY2RlZg==");
        Click(d, dlg_mqtt_broker_tencent::ID_UPDATE);
        _MqttBrokerStd before;
        // Copied after a good "Updata" and before the bad name, so the comparison below shows that
        // the refused "OK" changed not one byte of the record.
        std::memcpy(&before, d->Record(), sizeof before);
        Type(d, D::DeviceName, emoji);
        log.lines.clear();
        Click(d, dlg_mqtt_broker_tencent::ID_UPDATE);
        // Two lines this time: the platform's usual warning and then one that names the field,
        // because a text that cannot be converted is reported on its own.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], "MqttSign tencent fault!");
        EXPECT_TRUE(log.lines[1].Contains("\"Device Name\"")) << log.lines[1];
        EXPECT_EQ(Value(d, D::ClientId), "ABCDEFGHIJdev1");
        // "OK" refuses to store it, naming the field, and stays open.
        Click(d, wxID_OK);
        // A refused "OK" must leave the dialog open, so that the name can be corrected; the test
        // then has to leave it with Escape.
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(std::memcmp(&before, d->Record(), sizeof before), 0);
        Escape(d);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // One message only, from "OK"; "Updata" reports the same trouble in the log and not in a box.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains("\"Device Name\"")) << host.messages[0].text;
}

TEST(MqttBrokerCloud, SecretsStayOutOfLogsAndFiles)
{
    CloudEnv env;
    testutil::LogRecorder log;
    std::vector<std::string> secrets;
    for (const Account& a : kAccounts) {
        env.Open(a.index, [&](D* d) {
            // Four characters per account, such as "Mk1x". They make one full Base64 group, so the
            // rest of the key keeps its alignment and still decodes, and a search for "Mk" finds
            // even a piece of a key that leaked.
            const std::string marker = "Mk" + std::to_string(a.index) + "x";
            if (a.productId)
                Type(d, D::ProductId, a.productId);
            Type(d, D::DeviceName, a.deviceName);
            // Four characters of the Base64 alphabet keep a Base64 key valid.
            Type(d, D::DeviceKey, marker + a.deviceKey);
            Click(d, d->m_Update->GetId());
            secrets.push_back(Value(d, D::DeviceKey).ToStdString());
            // The derived password is as secret as the key: with it alone a client could sign in.
            secrets.push_back(Value(d, D::Password).ToStdString());
            EXPECT_FALSE(Value(d, D::Password).empty()) << a.className;
            Click(d, wxID_OK);
        });
        EXPECT_EQ(env.page->records[a.index].AuthEnable, 1) << a.className;
        EXPECT_NE(env.page->records[a.index].Password[0], 0) << a.className;
    }
    // Failures log only the platform's warning.
    env.Open(1, [&](D* d) {
        // A key of 74 characters, the marker and 70 more. Nothing of it may be quoted in the log,
        // which the search for "Mk" covers, since this key is not in `secrets`.
        Type(d, D::DeviceKey, "Mk1x" + wxString('s', 70));
        Click(d, d->m_Update->GetId());
    });
    // Two secrets for each of the five accounts. Without this, a dialog that never ran its lambda
    // would leave less to search for and the test would pass for nothing.
    ASSERT_EQ(secrets.size(), 10u);
    for (const std::string& secret : secrets) {
        // An empty text is found at position 0 of any line, so it would fail the searches below
        // without saying why.
        ASSERT_FALSE(secret.empty());
        for (const wxString& line : log.lines)
            EXPECT_EQ(line.ToStdString().find(secret), std::string::npos) << line;
        for (const wxString& line : log.lines)
            EXPECT_EQ(line.Find("Mk"), wxNOT_FOUND) << line;
    }
    // No file of the data folder carries them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(env.endpoints.home().path())) {
        if (!entry.is_regular_file())
            continue;
        std::string data;
        testutil::ReadFile(entry.path().string(), data);
        for (const std::string& secret : secrets)
            EXPECT_EQ(data.find(secret), std::string::npos) << entry.path();
        EXPECT_EQ(data.find("Mk"), std::string::npos) << entry.path();
    }
}
