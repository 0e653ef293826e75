// The standard broker's rules without windows: defaults, the port text, the
// confirm rule and the stored record, and texts a record field cannot hold.
#include <gtest/gtest.h>

#include <cstring>

#include "config/mqtt/MqttBrokerForm.h"
#include "tests/config/channels/MqttRecordCases.h"

namespace {

using mqttcase::Set;

// A form that passes the confirm rule as it stands, with authentication off and no user name or
// password. The tests below change one thing at a time from here.
MqttStdForm FilledStdForm()
{
    MqttStdForm f;
    f.serverUrl = "broker.example";
    f.port = "1883";
    f.clientId = "c1";
    f.publishTopic = "pub/";
    f.commandTopic = "cmd/";
    f.responseTopic = "res/";
    f.keepAlive = 100;
    f.publishInterval = 60;
    f.responseDelay = 10;
    return f;
}

} // namespace

TEST(MqttStdRules, DefaultsOnlyWhereEmpty)
{
    _MqttBrokerStd r;
    std::memset(&r, 0, sizeof r);
    MqttStd_Defaults(r);
    EXPECT_EQ(r.Port, 1883);
    EXPECT_EQ(r.KeepAlive, 100);
    EXPECT_EQ(r.PublishInterval, 60);
    EXPECT_EQ(r.ResponseDelay, 10);
    EXPECT_STREQ(r.PublishTopic, "pub/");
    EXPECT_STREQ(r.CommandTopic, "cmd/");
    EXPECT_STREQ(r.ResponseTopic, "res/");
    EXPECT_EQ(r.AuthEnable, 0);
    // Values that are already set must survive a second call; only empty fields are filled.
    r.Port = 8883;
    Set(r.PublishTopic, "mine");
    MqttStd_Defaults(r);
    EXPECT_EQ(r.Port, 8883);
    EXPECT_STREQ(r.PublishTopic, "mine");
    // Without authentication the user fields are shown empty.
    Set(r.UserName, "u");
    Set(r.Password, "p");
    // The name stays in the record and is only hidden from the form, so turning authentication on
    // brings the user fields back.
    EXPECT_TRUE(MqttStd_FormOf(r).userName.empty());
    r.AuthEnable = 1;
    EXPECT_EQ(MqttStd_FormOf(r).password, "p");
}

TEST(MqttStdRules, PortText)
{
    // Leading blanks are skipped and reading stops at the first other character. Numbers that fit
    // 32 bits keep their low 16 bits: 70000 - 65536 = 4464, and 4294967295 gives 65535. The last
    // text does not fit 32 bits and gives 0; cut to its low 16 bits it would have been 59391.
    const std::pair<const char*, int> cases[] = {
        {"1883abc", 1883}, {"abc", 0},      {"70000", 4464},       {" 1883x", 1883},
        {"", 0},           {"4294967295", 65535}, {"4294967296", 0}, {"99999999999", 0},
    };
    for (const auto& [text, port] : cases)
        EXPECT_EQ(MqttPort_FromText(text), port) << text;
}

TEST(MqttStdRules, ConfirmRule)
{
    EXPECT_TRUE(MqttStd_CanAccept(FilledStdForm()));
    // Each required text is emptied in turn through a member pointer while the others stay filled,
    // so every one of the six must be able to block the form by itself.
    for (wxString MqttStdForm::*field : {&MqttStdForm::serverUrl, &MqttStdForm::port, &MqttStdForm::clientId,
                                         &MqttStdForm::publishTopic, &MqttStdForm::commandTopic,
                                         &MqttStdForm::responseTopic}) {
        MqttStdForm f = FilledStdForm();
        f.*field = "";
        EXPECT_FALSE(MqttStd_CanAccept(f));
        // This holds for the port too: the rule looks at whether there is text, not at the number
        // it would give.
        f.*field = " "; // blanks count as characters
        EXPECT_TRUE(MqttStd_CanAccept(f));
    }
    MqttStdForm f = FilledStdForm();
    // Authentication makes both user fields required; the name alone is not enough.
    f.auth = true;
    EXPECT_FALSE(MqttStd_CanAccept(f));
    f.userName = "u";
    EXPECT_FALSE(MqttStd_CanAccept(f));
    f.password = "p";
    EXPECT_TRUE(MqttStd_CanAccept(f));
}

TEST(MqttStdRules, StoredRecordHoldsOnlyTheForm)
{
    _MqttBrokerStd r;
    std::memset(&r, 0x5A, sizeof r); // every byte, padding included, set
    // Values left from another platform's record. They must be gone after the store, so the record
    // is rebuilt and not just updated.
    r.Platform = 3;
    r.SslTls = 1;
    r.UrlIsIpv4 = 1;
    Set(r.ProductId, "P");
    MqttStdForm f = FilledStdForm();
    // Stored as 4464 by the port rule above; the store does not refuse a number that is too large.
    f.port = "70000";
    f.userName = "shown";
    f.password = "shown";
    wxString why;
    ASSERT_TRUE(MqttStd_Store(r, f, &why)) << why;
    _MqttBrokerStd want;
    std::memset(&want, 0, sizeof want);
    Set(want.ServerUrl, "broker.example");
    want.Port = 4464;
    Set(want.ClientId, "c1");
    want.KeepAlive = 100;
    Set(want.PublishTopic, "pub/");
    Set(want.CommandTopic, "cmd/");
    Set(want.ResponseTopic, "res/");
    want.PublishInterval = 60;
    want.ResponseDelay = 10;
    // The comparison takes in every byte, so unused text space and padding must be zero as well.
    EXPECT_EQ(std::memcmp(&r, &want, sizeof r), 0); // user fields empty without authentication
    // The same form stored again with authentication on now keeps the user fields that were
    // dropped before.
    f.auth = true;
    ASSERT_TRUE(MqttStd_Store(r, f, &why));
    EXPECT_EQ(r.AuthEnable, 1);
    EXPECT_STREQ(r.UserName, "shown");
    EXPECT_STREQ(r.Password, "shown");
}

TEST(MqttStdRules, TextsTheRecordCannotHoldAreRefused)
{
    // 65 characters, named below as 130 bytes, two for each. The limit is thus on the stored bytes
    // and not on the characters.
    wxString chinese;
    for (int i = 0; i < 65; ++i)
        chinese += wxString::FromUTF8("\xE6\xB8\xA9");
    // A form field, a text it cannot store, and the label by which the error must name that field.
    struct Case {
        const char* what;
        wxString MqttStdForm::*field;
        wxString text;
        const char* label;
    };
    // The first two texts are too long. The emoji texts are short, so there the character itself
    // is the reason for the refusal.
    const Case cases[] = {
        {"host of 128 characters", &MqttStdForm::serverUrl, wxString('h', 128), "Server Url"},
        {"client id of 130 bytes", &MqttStdForm::clientId, chinese, "Mqtt ClientId"},
        {"emoji in a topic", &MqttStdForm::commandTopic, wxString::FromUTF8("cmd/\xF0\x9F\x98\x80"), "Command Topic"},
        {"emoji in the password", &MqttStdForm::password, wxString::FromUTF8("\xF0\x9F\x98\x80"), "Mqtt Password"},
    };
    for (const Case& c : cases) {
        _MqttBrokerStd r;
        // A fill that no store would leave behind, so a refused form that had already changed part
        // of the record would be noticed.
        std::memset(&r, 0x11, sizeof r);
        _MqttBrokerStd before;
        std::memcpy(&before, &r, sizeof r);
        MqttStdForm f = FilledStdForm();
        // Needed for the password case: without authentication the user fields are dropped and a
        // bad password would not matter.
        f.auth = true;
        f.userName = "u";
        f.password = "p";
        f.*c.field = c.text;
        wxString why;
        EXPECT_FALSE(MqttStd_Store(r, f, &why)) << c.what;
        EXPECT_TRUE(why.Contains(c.label)) << c.what << ": " << why;
        EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.what;
    }
    // 127 ASCII characters still fit the host field.
    _MqttBrokerStd r;
    // r is left unset because a successful store replaces the whole record.
    MqttStdForm f = FilledStdForm();
    // 127 characters and the NUL fill the field exactly; the 128 of the first case above are one
    // too many. The call also shows that the reason pointer may be null.
    f.serverUrl = wxString('h', 127);
    EXPECT_TRUE(MqttStd_Store(r, f, nullptr));
}
