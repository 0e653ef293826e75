// The cloud broker dialogs' rules without windows: the endpoint settings, each
// platform's defaults, the update steps on the fixtures and their failures,
// and the stored record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <wx/utils.h>

#include "config/mqtt/MqttCloudForm.h"
#include "config/mqtt/MqttEndpoints.h"
#include "tests/common/AssertCount.h"
#include "tests/config/mqtt/CloudEndpointsEnv.h"

using testutil::CloudEndpointsEnv;
using testutil::CloudExample;

namespace {

// The shipped-file check below walks this list, so an endpoint missing from it is neither checked
// for being empty nor looked for in the ini file.
const MqttEndpoint kAllEndpoints[] = {MqttEndpoint::AliyunServiceLabel, MqttEndpoint::AliyunDomain,
                                      MqttEndpoint::BaiduHostSuffix,    MqttEndpoint::OnenetMqttHost,
                                      MqttEndpoint::OnenetMqttsAddress, MqttEndpoint::TencentHostSuffix};

// A form with valid account values of each platform.
MqttCloudForm FilledCloudForm(int platform)
{
    _MqttBrokerStd r;
    // FormOf reads the whole record, so it is zeroed first. The form fields not set below, such as
    // clientId, password and ssl, then come from zero bytes and not from stack contents.
    std::memset(&r, 0, sizeof r);
    MqttCloudForm f = MqttCloud_FormOf(platform, r);
    f.port = "1883";
    f.publishTopic = "pub/";
    f.commandTopic = "cmd/";
    f.responseTopic = "res/";
    f.keepAlive = 100;
    f.publishInterval = 60;
    f.responseDelay = 10;
    // The account values have to pass each platform's signer, because most callers run
    // MqttCloud_Update on this form and assert success. Baidu's deviceName carries two parts:
    // "E/T" is split at the slash into the host part "E" and the client id "T".
    switch (platform) {
    case MqttPlatform::Aliyun:
        f.productId = "a1PK0000001";
        f.deviceName = "pump-07";
        f.deviceKey = "0123456789abcdef0123456789ABCDEF";
        f.regionId = "cn-shanghai";
        break;
    case MqttPlatform::Baidu:
        f.deviceName = "E/T";
        f.deviceKey = "shadowkey01";
        break;
    case MqttPlatform::Tencent:
        f.productId = "ABCDEFGHIJ";
        f.deviceName = "dev1";
        f.deviceKey = "MDEyMzQ1Njc4OWFiY2RlZg==";
        break;
    // Both OneNET platforms share one account. With OnenetMqtts the key signs a token, while with
    // Onenet the key itself becomes the password, as the rows of UpdateStepsOnTheFixtures show.
    case MqttPlatform::OnenetMqtts:
    case MqttPlatform::Onenet:
        f.productId = "PRD123";
        f.deviceName = "dev 01";
        f.deviceKey = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";
        break;
    }
    return f;
}

// Backs the "nothing changed" checks of failed updates. It compares the text fields and the ssl
// flag; keepAlive, publishInterval and responseDelay are not compared. A new form field has to be
// added here before those checks cover it.
bool SameForm(const MqttCloudForm& a, const MqttCloudForm& b)
{
    return a.productId == b.productId && a.deviceName == b.deviceName && a.deviceKey == b.deviceKey &&
           a.regionId == b.regionId && a.serverUrl == b.serverUrl && a.port == b.port && a.clientId == b.clientId &&
           a.userName == b.userName && a.password == b.password && a.publishTopic == b.publishTopic &&
           a.commandTopic == b.commandTopic && a.responseTopic == b.responseTopic && a.ssl == b.ssl;
}

// The token depends on the clock: et is the current second plus 315360000, so 2015360000 belongs
// to a clock standing at 1700000000. In the resource text "/" is written as "%2F" and the blank of
// "dev 01" as "+". A changed product, device, key or clock needs a new fixture.
const char* kOnenetToken = "version=2018-10-31&res=products%2FPRD123%2Fdevices%2Fdev+01&et=2015360000&method=sha256&"
                           "sign=LhjEfRsMByKf74XLjeaJKNFyRBFF1MDZddhSqnWQRoI%3D";

} // namespace

TEST(MqttEndpoints, ShippedEmptyAndOverriddenPerUser)
{
    // The shipped file is in the data folder of the build tree, every value empty.
    std::string shipped;
    // Asserted and not just expected, because the searches in this text further down would mean
    // nothing if the file could not be read.
    ASSERT_TRUE(testutil::ReadFile(testutil::BuildDir() + "/share/kavelstudio/CloudEndpoints.ini", shipped));
    {
        // Passing false leaves the example endpoints out, so the values come from the shipped file
        // alone. The block ends this environment before the second one is built with another
        // shared folder.
        CloudEndpointsEnv env(false);
        for (MqttEndpoint e : kAllEndpoints)
            EXPECT_TRUE(MqttEndpoint_Value(e).empty()) << MqttEndpoint_Name(e);
        for (MqttEndpoint e : kAllEndpoints) {
            // The name has the form "section/key". "aliyun/ServiceLabel" is thus looked up as the
            // line "[aliyun]" and the line "ServiceLabel=".
            const wxString name = MqttEndpoint_Name(e);
            const std::string key = name.AfterFirst('/').ToStdString() + "=";
            EXPECT_NE(shipped.find("[" + name.BeforeFirst('/').ToStdString() + "]"), std::string::npos) << name;
            // The line breaks on both sides make the key start its line and end right after "=". A
            // shipped file that carried a value, such as "HostSuffix=abc", would fail here.
            EXPECT_NE(shipped.find("\n" + key + "\n"), std::string::npos) << name;
        }
    }
    // A shipped file with values (KAVEL_SHARE), a user file overriding some keys.
    testutil::TempDir share;
    // Only baidu and tencent get shipped values. The onenet and aliyun results further down can
    // therefore come from nothing but the user file, or stay empty.
    testutil::WriteFile(share.file("CloudEndpoints.ini"),
                        "[baidu]\nHostSuffix=shipped.example\n[tencent]\nHostSuffix=shipped.example\n");
    wxString oldShare;
    // The environment belongs to the whole process, so the old value is kept for the end. The flag
    // tells a variable that was unset from one that was set to an empty text.
    const bool hadShare = wxGetEnv("KAVEL_SHARE", &oldShare);
    wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(share.path()));
    {
        CloudEndpointsEnv env(false);
        // Covers the ways a user file can act on the shipped one: tencent is overridden, with the
        // blanks around its value dropped, onenet adds a host that was not shipped, one key is
        // present but empty, and baidu is left alone.
        env.Write("[tencent]\nHostSuffix=  user.example  \n[onenet]\nMqttHost=h.example\nMqttsAddress=\n");
        // Each row shows one source. Baidu falls through to the shipped file, Tencent takes the
        // user's value over the shipped one, the OneNET host exists only in the user file, and the
        // last two are empty: one is written without a value, the other is in neither file.
        struct Case {
            MqttEndpoint which;
            const char* value;
        } cases[] = {{MqttEndpoint::BaiduHostSuffix, "shipped.example"},
                     {MqttEndpoint::TencentHostSuffix, "user.example"},
                     {MqttEndpoint::OnenetMqttHost, "h.example"},
                     {MqttEndpoint::OnenetMqttsAddress, ""},
                     {MqttEndpoint::AliyunDomain, ""}};
        for (const Case& c : cases)
            EXPECT_EQ(MqttEndpoint_Value(c.which), c.value) << MqttEndpoint_Name(c.which);
        // A user file with a section twice reads as if it were once.
        env.Write("[tencent]\nX=1\n[onenet]\nMqttHost=h.example\n[tencent]\nHostSuffix=user.example\n");
        {
            // Lives in a block of its own so that it spans just the two reads of the file with the
            // repeated section. The values have to be right and no assertion may be raised on the
            // way.
            testutil::AssertCount asserts;
            EXPECT_EQ(MqttEndpoint_Value(MqttEndpoint::TencentHostSuffix), "user.example");
            EXPECT_EQ(MqttEndpoint_Value(MqttEndpoint::OnenetMqttHost), "h.example");
            EXPECT_EQ(asserts.Count(), 0);
        }
        // A user file that cannot be read as settings leaves the shipped values.
        env.Write(std::string("\xff\xfe[x\n", 5));
        // The bytes written are not valid UTF-8 and the section bracket is never closed. Baidu's
        // suffix stands only in the shipped file, so finding it shows that the broken user file
        // did not take the shipped values down with it.
        EXPECT_EQ(MqttEndpoint_Value(MqttEndpoint::BaiduHostSuffix), "shipped.example");
    }
    // A variable that was unset has to be unset again, not set to an empty text. The checks since
    // wxSetEnv are all EXPECT: a failing ASSERT would leave the function at once and hand the
    // changed folder to the tests that run next.
    if (hadShare)
        wxSetEnv("KAVEL_SHARE", oldShare);
    else
        wxUnsetEnv("KAVEL_SHARE");
}

TEST(MqttCloudForm, DefaultsOfAnEmptyRecord)
{
    // The default constructor supplies the example endpoints. The Onenet row needs them, as its
    // default host is taken from the endpoint setting.
    CloudEndpointsEnv env;
    // Four platforms share the port, delay and topics, and only Aliyun adds a region. Onenet
    // stands apart with port 6002, a delay of 1, topics that begin with "$" and a host filled in
    // from the start.
    struct Case {
        int platform;
        uint16_t port, delay;
        const char *host, *pub, *cmd, *res, *region;
    } cases[] = {
        {MqttPlatform::Aliyun, 1883, 10, "", "pub/", "cmd/", "res/", "cn-shanghai"},
        {MqttPlatform::Baidu, 1883, 10, "", "pub/", "cmd/", "res/", ""},
        {MqttPlatform::Tencent, 1883, 10, "", "pub/", "cmd/", "res/", ""},
        {MqttPlatform::OnenetMqtts, 1883, 10, "", "pub/", "cmd/", "res/", ""},
        {MqttPlatform::Onenet, 6002, 1, CloudExample::onenetHost, "$dp", "$creq/#", "$crsp", ""},
    };
    for (const Case& c : cases) {
        _MqttBrokerStd r;
        // Zeroed because Defaults fills only what is empty, and because the byte comparison below
        // also covers padding and the bytes behind each text's end.
        std::memset(&r, 0, sizeof r);
        MqttCloud_Defaults(c.platform, r);
        _MqttBrokerStd expected;
        std::memset(&expected, 0, sizeof expected);
        expected.Port = c.port;
        expected.KeepAlive = 100;
        expected.PublishInterval = 60;
        expected.ResponseDelay = c.delay;
        expected.AuthEnable = 1;
        std::strcpy(expected.ServerUrl, c.host);
        std::strcpy(expected.PublishTopic, c.pub);
        std::strcpy(expected.CommandTopic, c.cmd);
        std::strcpy(expected.ResponseTopic, c.res);
        std::strcpy(expected.RegionId, c.region);
        // Comparing the whole record, and not field by field, also catches a default written where
        // the table expects none, for instance into ClientId or SslTls.
        EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << c.platform;
        // Values already there are kept.
        std::strcpy(r.PublishTopic, "mine");
        // The second call to Defaults meets a record in use. A non-empty topic and a non-zero port
        // must survive it, which is what keeps a user's stored settings when the dialog opens on
        // them.
        r.Port = 7;
        MqttCloud_Defaults(c.platform, r);
        EXPECT_STREQ(r.PublishTopic, "mine");
        EXPECT_EQ(r.Port, 7);
        const MqttCloudForm f = MqttCloud_FormOf(c.platform, r);
        // The port is a number in the record and a text in the form, so 7 has to come back as "7".
        EXPECT_EQ(f.port, "7");
        // Defaults supply no product, device or key. A form made from them therefore has no
        // identity and cannot be accepted until the user types the account values.
        EXPECT_FALSE(MqttCloud_HasIdentity(c.platform, f));
        EXPECT_FALSE(MqttCloud_CanAccept(c.platform, f));
    }
    // OneNET without its host setting: no default host.
    CloudEndpointsEnv none(false);
    _MqttBrokerStd r;
    std::memset(&r, 0, sizeof r);
    MqttCloud_Defaults(MqttPlatform::Onenet, r);
    EXPECT_EQ(r.ServerUrl[0], 0);
}

TEST(MqttCloudForm, UpdateStepsOnTheFixtures)
{
    CloudEndpointsEnv env;
    // With ssl on, Aliyun changes securemode from 3 to 2 inside the client id and keeps user name,
    // password and port. Baidu moves from port 1883 to 1884 and OnenetMqtts to 8883. Tencent stays
    // at 1883 even with ssl, and Onenet replaces the form's 1883 by 6002. Baidu and Tencent build
    // their topics from the device, and Baidu empties the response topic.
    struct Case {
        int platform;
        bool ssl;
        const char *clientId, *userName, *password, *host, *port, *pub, *cmd, *res;
    } cases[] = {
        {MqttPlatform::Aliyun, false, "pump-07|timestamp=88,securemode=3,signmethod=hmacsha256|",
         "pump-07&a1PK0000001", "F353C8212B383B2EEAA778A1A1E0FC9D823EC2F13F4573AECC845914285B9CA8",
         "a1PK0000001.mqtt-svc.cn-shanghai.cloud.example", "1883", "pub/", "cmd/", "res/"},
        {MqttPlatform::Aliyun, true, "pump-07|timestamp=88,securemode=2,signmethod=hmacsha256|",
         "pump-07&a1PK0000001", "F353C8212B383B2EEAA778A1A1E0FC9D823EC2F13F4573AECC845914285B9CA8",
         "a1PK0000001.mqtt-svc.cn-shanghai.cloud.example", "1883", "pub/", "cmd/", "res/"},
        {MqttPlatform::Baidu, false, "T", "E/T", "shadowkey01", "E.shadow.example", "1883",
         "$baidu/iot/shadow/T/update", "$baidu/iot/shadow/T/update/documents", ""},
        {MqttPlatform::Baidu, true, "T", "E/T", "shadowkey01", "E.shadow.example", "1884",
         "$baidu/iot/shadow/T/update", "$baidu/iot/shadow/T/update/documents", ""},
        {MqttPlatform::Tencent, true, "ABCDEFGHIJdev1", "ABCDEFGHIJdev1;12010126;a1B2c;2646080000",
         "8cd4df220fa15b686b637d2f89edac61cd6433d2;hmacsha1", "ABCDEFGHIJ.iotcloud.example", "1883",
         "ABCDEFGHIJ/dev1/event", "ABCDEFGHIJ/dev1/control", "ABCDEFGHIJ/dev1/data"},
        {MqttPlatform::OnenetMqtts, false, "dev 01", "PRD123", kOnenetToken, "192.0.2.10", "1883", "pub/", "cmd/",
         "res/"},
        {MqttPlatform::OnenetMqtts, true, "dev 01", "PRD123", kOnenetToken, "192.0.2.10", "8883", "pub/", "cmd/",
         "res/"},
        {MqttPlatform::Onenet, true, "dev 01", "PRD123", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=",
         "onenet.example", "6002", "pub/", "cmd/", "res/"},
    };
    for (const Case& c : cases) {
        MqttCloudForm f = FilledCloudForm(c.platform);
        f.ssl = c.ssl;
        // A host typed by the user, which no row expects. The comparison with c.host proves that
        // Update overwrites it with the platform's own host.
        f.serverUrl = "typed.host";
        std::vector<wxString> warnings;
        ASSERT_TRUE(MqttCloud_Update(c.platform, f, &warnings)) << c.platform;
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(f.clientId, c.clientId) << c.platform;
        EXPECT_EQ(f.userName, c.userName) << c.platform;
        EXPECT_EQ(f.password, c.password) << c.platform;
        EXPECT_EQ(f.serverUrl, c.host) << c.platform;
        EXPECT_EQ(f.port, c.port) << c.platform;
        EXPECT_EQ(f.publishTopic, c.pub) << c.platform;
        EXPECT_EQ(f.commandTopic, c.cmd) << c.platform;
        EXPECT_EQ(f.responseTopic, c.res) << c.platform;
        // A successful update of complete account values has to leave a form that "OK" takes,
        // Baidu's empty response topic included.
        EXPECT_TRUE(MqttCloud_CanAccept(c.platform, f)) << c.platform;
    }
    // The token follows the clock.
    MqttCloudForm f = FilledCloudForm(MqttPlatform::OnenetMqtts);
    // Passing no warning list is allowed. The two forms start from the same account, so only the
    // clock moved between the calls can make their passwords differ, through et and the signature
    // over it.
    ASSERT_TRUE(MqttCloud_Update(MqttPlatform::OnenetMqtts, f, nullptr));
    env.clock.Advance(1000);
    MqttCloudForm later = FilledCloudForm(MqttPlatform::OnenetMqtts);
    ASSERT_TRUE(MqttCloud_Update(MqttPlatform::OnenetMqtts, later, nullptr));
    EXPECT_NE(f.password, later.password);
    // Baidu: blanks around the shadow name are trimmed; a key of blanks becomes empty.
    MqttCloudForm b = FilledCloudForm(MqttPlatform::Baidu);
    // The blanks, the tab and the line end around the name go, and the rest is split at the first
    // slash only. "E/T/x" gives the client id "T/x".
    b.deviceName = " \tE/T/x \r\n";
    b.deviceKey = "   ";
    ASSERT_TRUE(MqttCloud_Update(MqttPlatform::Baidu, b, nullptr));
    EXPECT_EQ(b.deviceName, "E/T/x");
    EXPECT_EQ(b.clientId, "T/x");
    // The update itself succeeds with an empty key. Success of MqttCloud_Update therefore does not
    // mean the form is complete, and HasIdentity and CanAccept have to be asked separately.
    EXPECT_TRUE(b.deviceKey.empty());
    EXPECT_TRUE(b.password.empty());
    EXPECT_FALSE(MqttCloud_HasIdentity(MqttPlatform::Baidu, b));
    EXPECT_FALSE(MqttCloud_CanAccept(MqttPlatform::Baidu, b));
}

TEST(MqttCloudForm, FailedUpdatesWarnAndChangeNothing)
{
    CloudEndpointsEnv env;
    // The lengths sit just past the signer's limits: 21 characters for a product id of at most 20,
    // 65 for a secret of at most 64, and "E/" plus 62 letters, which makes 64 where Baidu's name
    // may have 63. The name "ET" has no slash to split at, and the quotes and the "!" are not
    // Base64 characters.
    struct Case {
        int platform;
        // A plain function pointer, so the lambdas in the rows must not capture anything.
        void (*spoil)(MqttCloudForm&);
        // The list is compared whole and in order: the signer's fault comes first, then the field
        // that could not be converted. The field is named by its label in that platform's dialog,
        // so Baidu's key is "Shadow Key".
        std::vector<wxString> warnings;
    } cases[] = {
        {MqttPlatform::Aliyun, [](MqttCloudForm& f) { f.productId = wxString('k', 21); }, {"MqttSign aliyun fault!"}},
        {MqttPlatform::Aliyun, [](MqttCloudForm& f) { f.deviceKey = wxString('s', 65); }, {"MqttSign aliyun fault!"}},
        {MqttPlatform::Baidu, [](MqttCloudForm& f) { f.deviceName = "ET"; }, {"MqttSign baidu fault!"}},
        {MqttPlatform::Baidu, [](MqttCloudForm& f) { f.deviceName = "E/" + wxString('t', 62); },
         {"MqttSign baidu fault!"}},
        {MqttPlatform::Baidu, [](MqttCloudForm& f) { f.deviceName = "   "; }, {"MqttSign baidu fault!"}},
        {MqttPlatform::Tencent, [](MqttCloudForm& f) { f.deviceKey = "\"MDEyMzQ1Njc4OWFiY2RlZg==\""; },
         {"MqttSign tencent fault!"}},
        {MqttPlatform::OnenetMqtts, [](MqttCloudForm& f) { f.deviceKey = "AQID!AUG"; }, {"MqttSign onenet fault!"}},
        // A character without a CP936 form is not signed as an empty text.
        {MqttPlatform::Aliyun, [](MqttCloudForm& f) { f.deviceName = wxString::FromUTF8("pump\xF0\x9F\x98\x80"); },
         {"MqttSign aliyun fault!", "The field \"Device Name\" holds a character that has no CP936 form."}},
        {MqttPlatform::Baidu, [](MqttCloudForm& f) { f.deviceKey = wxString::FromUTF8("k\xF0\x9F\x98\x80"); },
         {"MqttSign baidu fault!", "The field \"Shadow Key\" holds a character that has no CP936 form."}},
        {MqttPlatform::Tencent, [](MqttCloudForm& f) { f.productId = wxString::FromUTF8("P\xF0\x9F\x98\x80"); },
         {"MqttSign tencent fault!", "The field \"ProductId\" holds a character that has no CP936 form."}},
        {MqttPlatform::OnenetMqtts, [](MqttCloudForm& f) { f.deviceName = wxString::FromUTF8("d\xF0\x9F\x98\x80"); },
         {"MqttSign onenet fault!", "The field \"Device Name\" holds a character that has no CP936 form."}},
    };
    for (const Case& c : cases) {
        MqttCloudForm f = FilledCloudForm(c.platform);
        c.spoil(f);
        // These old values go into fields that a successful update writes, so a partial write
        // would show up as a difference from the copy.
        f.clientId = "old id";
        f.password = "old password";
        f.serverUrl = "old.host";
        // Copied after the form is spoiled, so the bad value itself has to stay as well. Baidu's
        // name of three blanks, for example, must not come back trimmed from a failed update.
        const MqttCloudForm before = f;
        std::vector<wxString> warnings;
        EXPECT_FALSE(MqttCloud_Update(c.platform, f, &warnings)) << c.warnings[0];
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_TRUE(SameForm(f, before)) << c.warnings[0];
    }
    // Each platform with its endpoint setting empty: a warning naming it, nothing changed.
    CloudEndpointsEnv empty(false);
    const struct {
        int platform;
        const char* setting;
    } unset[] = {{MqttPlatform::Aliyun, "aliyun/ServiceLabel"},
                 {MqttPlatform::Baidu, "baidu/HostSuffix"},
                 {MqttPlatform::Tencent, "tencent/HostSuffix"},
                 {MqttPlatform::OnenetMqtts, "onenet/MqttsAddress"},
                 {MqttPlatform::Onenet, "onenet/MqttHost"}};
    for (const auto& u : unset) {
        MqttCloudForm f = FilledCloudForm(u.platform);
        const MqttCloudForm before = f;
        std::vector<wxString> warnings;
        EXPECT_FALSE(MqttCloud_Update(u.platform, f, &warnings));
        // Exactly one warning is expected. Aliyun lacks both of its settings here, yet only
        // ServiceLabel is reported. The size is asserted because the next check reads the first
        // element.
        ASSERT_EQ(warnings.size(), 1u) << u.setting;
        EXPECT_NE(warnings[0].find(wxString("\"") + u.setting + "\""), wxString::npos) << warnings[0];
        EXPECT_TRUE(SameForm(f, before)) << u.setting;
    }
    // Aliyun with only its domain missing names the domain.
    empty.Write("[aliyun]\nServiceLabel=svc\n");
    MqttCloudForm f = FilledCloudForm(MqttPlatform::Aliyun);
    std::vector<wxString> warnings;
    EXPECT_FALSE(MqttCloud_Update(MqttPlatform::Aliyun, f, &warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"aliyun/Domain\""), wxString::npos);
}

TEST(MqttCloudForm, AcceptRulesAndTheStoredRecord)
{
    CloudEndpointsEnv env;
    // Which fields "OK" waits for: every one but Baidu's response topic.
    for (int platform = MqttPlatform::Aliyun; platform < MqttPlatform::Count; ++platform) {
        MqttCloudForm f = FilledCloudForm(platform);
        ASSERT_TRUE(MqttCloud_Update(platform, f, nullptr));
        // The complete form has to be acceptable first. Otherwise the refusals in the loop below
        // would not show that the cleared field caused them.
        ASSERT_TRUE(MqttCloud_CanAccept(platform, f));
        // Pointers into f, so that one loop can clear each field in turn. These nine count on
        // every platform; the product id and response topic are added for all but Baidu, and the
        // region for Aliyun alone.
        std::vector<wxString*> fields = {&f.deviceName, &f.deviceKey, &f.serverUrl, &f.port, &f.clientId,
                                         &f.userName,   &f.password,  &f.publishTopic, &f.commandTopic};
        if (platform != MqttPlatform::Baidu)
            fields.insert(fields.end(), {&f.productId, &f.responseTopic});
        if (platform == MqttPlatform::Aliyun)
            fields.push_back(&f.regionId);
        for (wxString* field : fields) {
            // The old text is put back at the end of each round, so just one field at a time is
            // missing.
            const wxString old = *field;
            field->clear();
            EXPECT_FALSE(MqttCloud_CanAccept(platform, f)) << platform << " " << old;
            *field = " ";
            // A single blank is enough for "OK": the rule asks whether a field is empty and does
            // not trim it.
            EXPECT_TRUE(MqttCloud_CanAccept(platform, f)) << platform << " " << old;
            *field = old;
        }
        if (platform == MqttPlatform::Baidu) {
            f.responseTopic.clear();
            EXPECT_TRUE(MqttCloud_CanAccept(platform, f));
        }
    }
    // The Alibaba Cloud record byte for byte.
    MqttCloudForm f = FilledCloudForm(MqttPlatform::Aliyun);
    f.ssl = true;
    ASSERT_TRUE(MqttCloud_Update(MqttPlatform::Aliyun, f, nullptr));
    // Changed after the update, as only Store turns the port into a number. The leading blank is
    // skipped and reading stops at the "x", which leaves 1883.
    f.port = " 1883x";
    _MqttBrokerStd r;
    // The non-zero filling shows which bytes Store writes. Expected starts from zeros, so a byte
    // left at 0x5A behind a text's end, in the padding or in an untouched field would fail the
    // comparison.
    std::memset(&r, 0x5A, sizeof r);
    wxString why;
    ASSERT_TRUE(MqttCloud_Store(MqttPlatform::Aliyun, r, f, &why)) << why;
    _MqttBrokerStd expected;
    std::memset(&expected, 0, sizeof expected);
    std::strcpy(expected.ServerUrl, "a1PK0000001.mqtt-svc.cn-shanghai.cloud.example");
    expected.Port = 1883;
    std::strcpy(expected.ClientId, "pump-07|timestamp=88,securemode=2,signmethod=hmacsha256|");
    expected.AuthEnable = 1;
    std::strcpy(expected.UserName, "pump-07&a1PK0000001");
    std::strcpy(expected.Password, "F353C8212B383B2EEAA778A1A1E0FC9D823EC2F13F4573AECC845914285B9CA8");
    expected.KeepAlive = 100;
    std::strcpy(expected.PublishTopic, "pub/");
    std::strcpy(expected.CommandTopic, "cmd/");
    std::strcpy(expected.ResponseTopic, "res/");
    expected.PublishInterval = 60;
    expected.ResponseDelay = 10;
    std::strcpy(expected.ProductId, "a1PK0000001");
    std::strcpy(expected.DeviceName, "pump-07");
    std::strcpy(expected.DeviceKey, "0123456789abcdef0123456789ABCDEF");
    std::strcpy(expected.RegionId, "cn-shanghai");
    expected.SslTls = 1;
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
    // Baidu stores no product or region; the port as the runtime reads it.
    MqttCloudForm b = FilledCloudForm(MqttPlatform::Baidu);
    b.productId = "ignored";
    b.regionId = "ignored";
    // Too large for a port. The stored value has to be 0 and not the low 16 bits of the number,
    // which would be 59391.
    b.port = "99999999999";
    ASSERT_TRUE(MqttCloud_Store(MqttPlatform::Baidu, r, b, &why));
    // The record still held Aliyun's product and region from the store before. Finding both empty
    // shows that Store clears them for Baidu, and does not merely skip them.
    EXPECT_EQ(r.ProductId[0], 0);
    EXPECT_EQ(r.RegionId[0], 0);
    EXPECT_EQ(r.Port, 0);
    EXPECT_STREQ(r.DeviceName, "E/T");
    // Neither field is taken from the form: Store leaves both at zero, so the platform passed to
    // it is not recorded here.
    EXPECT_EQ(r.Platform, 0u);
    EXPECT_EQ(r.UrlIsIpv4, 0);
    // A text the record cannot hold is refused naming the field; the record keeps its bytes.
    std::memcpy(&expected, &r, sizeof r);
    // Two ways of not fitting: a character without a CP936 form, and a text too long for its
    // field, which 64 characters are for the device name and 128 for the server address. The
    // labels follow the platform's dialog, so the same deviceName is "Device Name" for Tencent and
    // "DeviceId" for Onenet.
    const struct {
        int platform;
        void (*spoil)(MqttCloudForm&);
        const char* label;
    } refusals[] = {
        {MqttPlatform::Tencent, [](MqttCloudForm& f) { f.deviceName = wxString::FromUTF8("d\xF0\x9F\x98\x80"); },
         "Device Name"},
        {MqttPlatform::Onenet, [](MqttCloudForm& f) { f.deviceName = wxString('d', 64); }, "DeviceId"},
        {MqttPlatform::Baidu, [](MqttCloudForm& f) { f.publishTopic = wxString::FromUTF8("\xF0\x9F\x98\x80"); },
         "publish Topic"},
        {MqttPlatform::Aliyun, [](MqttCloudForm& f) { f.serverUrl = wxString('h', 128); }, "Server Url"},
    };
    for (const auto& c : refusals) {
        // The form goes to Store without an update. Store checks only whether the texts fit, so
        // the empty client id and password are not what gets it refused.
        MqttCloudForm bad = FilledCloudForm(c.platform);
        c.spoil(bad);
        // Emptied so that the label found below comes from this call and not from the row before.
        why.clear();
        EXPECT_FALSE(MqttCloud_Store(c.platform, r, bad, &why)) << c.label;
        EXPECT_NE(why.find(wxString("\"") + c.label + "\""), wxString::npos) << why;
        // A refusal is all or nothing. Fields that would have fitted must not have been written by
        // the time the bad one is met.
        EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << c.label;
    }
}
