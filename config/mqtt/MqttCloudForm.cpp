/*
 * Turns a cloud broker's record into dialog texts and back, and derives the sign-in texts in
 * between. A record first gets its defaults, then becomes a form; the update step signs the
 * account fields and fills in the connection texts, and the store step builds a fresh record. The
 * platform number picks one update function, and a shared Step carries that number and the log
 * lines through it. Account texts reach the signing functions as CP936 bytes and the results are
 * decoded from CP936. Update and store work on copies, so a failure leaves the caller's data as it
 * was.
 */
#include "config/mqtt/MqttCloudForm.h"

#include <cstring>
#include <string>

#include <wx/intl.h>

#include "config/mqtt/MqttBrokerForm.h"
#include "config/mqtt/MqttEndpoints.h"
#include "config/mqtt/MqttSign.h"
#include "support/digest/SecureZero.h"
#include "support/text/Cp936.h"

namespace {

// The array size is deduced from the field, so the length handed on is that of the record's own
// array. An empty default, such as an endpoint setting without a value, leaves the field empty.
template <size_t N>
void DefaultText(char (&field)[N], const wxString& text)
{
    if (field[0] == 0 && !text.empty())
        Cp936_ToField(text, field, N);
}

// Zero counts as unset here, so a stored keep-alive of 0 comes back as 100.
void DefaultNumber(uint16_t& value, uint16_t v)
{
    if (value == 0)
        value = v;
}

bool IsOnenet(int platform)
{
    return platform == MqttPlatform::Onenet;
}

// The texts are translation keys, looked up only when Fail logs them. Plain OneNET has no entry
// because its update signs nothing and does not reach Fail.
const char* SignName(int platform)
{
    switch (platform) {
    case MqttPlatform::Aliyun: return "MqttSign aliyun fault!";
    case MqttPlatform::Baidu: return "MqttSign baidu fault!";
    case MqttPlatform::Tencent: return "MqttSign tencent fault!";
    case MqttPlatform::OnenetMqtts: return "MqttSign onenet fault!";
    }
    return "";
}

// The blanks the runtime's white-space test knows, from both ends.
wxString TrimBlanks(const wxString& text)
{
    static const wxString blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks only has no first character to cut from, so it ends here as an empty text.
    if (first == wxString::npos)
        return wxString();
    // The last position is inclusive, hence the + 1: in "  ab " the first is 2 and the last is 3,
    // which gives a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reads up to the first zero byte, so the buffer must be terminated. The signing buffers start
// zero-filled for that reason among others.
wxString FromBytes(const char* text)
{
    wxString out;
    Cp936_Decode(text, std::strlen(text), out);
    return out;
}

// The step's inputs in CP936 and the lines it logs.
struct Step {
    int platform;
    // May be null; the lines are dropped then and the results stay the same.
    std::vector<wxString>* warnings;

    void Warn(const wxString& line) const
    {
        if (warnings)
            warnings->push_back(line);
    }
    // Returns false so that a caller can log and leave in one statement.
    bool Fail() const
    {
        Warn(wxGetTranslation(SignName(platform)));
        return false;
    }
    // The CP936 form of an account text; a text without one fails the step
    // naming the field rather than being signed as an empty text.
    bool Bytes(const wxString& text, const char* label, std::string& out) const
    {
        if (Cp936_Encode(text, out))
            return true;
        // The platform's line goes first and the field's line second, the order the header
        // promises for the log.
        Fail();
        Warn(wxString::Format(_("The field \"%s\" holds a character that has no CP936 form."),
                              wxGetTranslation(label)));
        return false;
    }
    // An empty setting logs the line that names the setting, without the platform's signing line,
    // since the signing itself did not fail.
    bool Endpoint(MqttEndpoint which, wxString& value) const
    {
        value = MqttEndpoint_Value(which);
        if (!value.empty())
            return true;
        Warn(MqttEndpoint_EmptyWarning(which));
        return false;
    }
};

// Wipes a secret's working copy.
struct Wiped {
    // Holds key bytes in CP936. The destructor clears them on each way out of an update function,
    // early returns included.
    std::string bytes;
    ~Wiped() { SecureZero(bytes.data(), bytes.size()); }
};

// An output buffer for a signing function, zero-filled at the start so that it reads as an empty
// text until something is written, and cleared when it goes out of scope.
template <size_t N>
struct SecretBuffer {
    char text[N] = {};
    ~SecretBuffer() { SecureZero(text, N); }
};

// The three account texts of the signing platforms in CP936.
struct Account {
    std::string product, device;
    Wiped key;
    // The chain stops at the first text that cannot be encoded, so the log names one field even
    // when several are bad. The labels come from the platform, so the line uses the name the
    // dialog shows.
    bool Take(const Step& step, const MqttCloudForm& f)
    {
        const MqttCloudLabels l = MqttCloud_Labels(step.platform);
        return step.Bytes(f.productId, l.productId, product) && step.Bytes(f.deviceName, l.deviceName, device) &&
               step.Bytes(f.deviceKey, l.deviceKey, key.bytes);
    }
};

// Fills client id, user name, password and host; port and topics keep what the form holds. The
// host has four parts joined by dots: product a1, label L, region cn-shanghai and domain D give
// "a1.L.cn-shanghai.D".
bool UpdateAliyun(const Step& step, MqttCloudForm& f)
{
    Account a;
    if (!a.Take(step, f))
        return false;
    SecretBuffer<MqttSign_AliyunClientIdBytes> clientId;
    SecretBuffer<MqttSign_UserNameBytes> userName;
    SecretBuffer<MqttSign_PasswordBytes> password;
    // The ssl flag goes into the client id as securemode 2 or 3, so the derived client id belongs
    // to the flag as it stood at this update.
    if (MqttSign_aliyun(a.product.c_str(), a.device.c_str(), a.key.bytes.c_str(), clientId.text, userName.text,
                        password.text, f.ssl ? 1 : 0) != 0)
        return step.Fail();
    wxString label, domain;
    if (!step.Endpoint(MqttEndpoint::AliyunServiceLabel, label) || !step.Endpoint(MqttEndpoint::AliyunDomain, domain))
        return false;
    f.clientId = FromBytes(clientId.text);
    f.userName = FromBytes(userName.text);
    f.password = FromBytes(password.text);
    f.serverUrl = f.productId + "." + label + "." + f.regionId + "." + domain;
    return true;
}

// The name must have the form "endpoint/client". With "abc/dev1" the host starts with "abc.", the
// client id is "dev1", the user name is the whole "abc/dev1" and the publish topic is
// "$baidu/iot/shadow/dev1/update".
bool UpdateBaidu(const Step& step, MqttCloudForm& f)
{
    const MqttCloudLabels l = MqttCloud_Labels(step.platform);
    // Blanks at the ends are cut before signing. A name of blanks only passes the identity test
    // but becomes empty here, and the signing then fails for want of a slash.
    const wxString name = TrimBlanks(f.deviceName), key = TrimBlanks(f.deviceKey);
    std::string account;
    Wiped keyBytes;
    if (!step.Bytes(name, l.deviceName, account) || !step.Bytes(key, l.deviceKey, keyBytes.bytes))
        return false;
    SecretBuffer<MqttSign_AliyunClientIdBytes> clientId;
    SecretBuffer<MqttSign_UserNameBytes> userName;
    SecretBuffer<MqttSign_PasswordBytes> password;
    SecretBuffer<MqttSign_EndpointBytes> endpoint;
    if (MqttSign_baidu(account.c_str(), keyBytes.bytes.c_str(), clientId.text, userName.text, password.text,
                       endpoint.text) != 0)
        return step.Fail();
    wxString suffix;
    if (!step.Endpoint(MqttEndpoint::BaiduHostSuffix, suffix))
        return false;
    // The trimmed texts go back into the form so that the stored account is the one the sign-in
    // texts were made from.
    f.deviceName = name;
    f.deviceKey = key;
    f.clientId = FromBytes(clientId.text);
    f.userName = FromBytes(userName.text);
    f.password = FromBytes(password.text);
    f.serverUrl = FromBytes(endpoint.text) + "." + suffix;
    f.port = f.ssl ? "1884" : "1883";
    f.publishTopic = wxString::Format("$baidu/iot/shadow/%s/update", f.clientId);
    f.commandTopic = wxString::Format("$baidu/iot/shadow/%s/update/documents", f.clientId);
    // This platform has no response topic here, and MqttCloud_CanAccept lets it be empty for Baidu
    // alone.
    f.responseTopic.clear();
    return true;
}

// Nothing is signed: the three account texts serve directly as client id, user name and password.
// They are not encoded here either, so a character without a CP936 form is refused only when the
// record is stored.
bool UpdateOnenet(const Step& step, MqttCloudForm& f)
{
    wxString host;
    if (!step.Endpoint(MqttEndpoint::OnenetMqttHost, host))
        return false;
    f.clientId = f.deviceName;
    f.userName = f.productId;
    f.password = f.deviceKey;
    f.serverUrl = host;
    f.port = "6002";
    return true;
}

// The password is a token that contains its own expiry time, so a later update yields a different
// one for the same account. The ssl flag affects only the port, not the signed texts.
bool UpdateOnenetMqtts(const Step& step, MqttCloudForm& f)
{
    Account a;
    if (!a.Take(step, f))
        return false;
    SecretBuffer<MqttSign_OnenetIdBytes> clientId;
    SecretBuffer<MqttSign_OnenetIdBytes> userName;
    SecretBuffer<MqttSign_TokenBytes> token;
    if (MqttSign_onenet(a.product.c_str(), a.device.c_str(), a.key.bytes.c_str(), clientId.text, userName.text,
                        token.text) != 0)
        return step.Fail();
    wxString address;
    if (!step.Endpoint(MqttEndpoint::OnenetMqttsAddress, address))
        return false;
    f.clientId = FromBytes(clientId.text);
    f.userName = FromBytes(userName.text);
    f.password = FromBytes(token.text);
    f.serverUrl = address;
    f.port = f.ssl ? "8883" : "1883";
    return true;
}

// The user name holds a connection id and an expiry time, and the password is a hash over that
// user name. The two therefore belong together and must be taken from the same update. The port is
// left as the form has it.
bool UpdateTencent(const Step& step, MqttCloudForm& f)
{
    Account a;
    if (!a.Take(step, f))
        return false;
    SecretBuffer<MqttSign_TencentClientIdBytes> clientId;
    SecretBuffer<MqttSign_UserNameBytes> userName;
    SecretBuffer<MqttSign_TencentPasswordBytes> password;
    if (MqttSign_tencent(a.product.c_str(), a.device.c_str(), a.key.bytes.c_str(), clientId.text, userName.text,
                         password.text) != 0)
        return step.Fail();
    wxString suffix;
    if (!step.Endpoint(MqttEndpoint::TencentHostSuffix, suffix))
        return false;
    f.clientId = FromBytes(clientId.text);
    f.userName = FromBytes(userName.text);
    f.password = FromBytes(password.text);
    f.serverUrl = f.productId + "." + suffix;
    // Topics are built from the form's texts, not from the CP936 bytes: product P1 and device d1
    // give "P1/d1/event".
    f.publishTopic = wxString::Format("%s/%s/event", f.productId, f.deviceName);
    f.commandTopic = wxString::Format("%s/%s/control", f.productId, f.deviceName);
    f.responseTopic = wxString::Format("%s/%s/data", f.productId, f.deviceName);
    return true;
}

} // namespace

// wxTRANSLATE only marks the texts for the catalogue, so callers pass a label through
// wxGetTranslation before showing it. A platform outside the cloud range gets four empty labels.
MqttCloudLabels MqttCloud_Labels(int platform)
{
    switch (platform) {
    case MqttPlatform::Aliyun: return {wxTRANSLATE("ProductKey"), wxTRANSLATE("Device Name"), wxTRANSLATE("DeviceSecret"),
                                       wxTRANSLATE("RegionId")};
    case MqttPlatform::Baidu: return {"", wxTRANSLATE("Shadow Name"), wxTRANSLATE("Shadow Key"), ""};
    case MqttPlatform::Tencent: return {wxTRANSLATE("ProductId"), wxTRANSLATE("Device Name"), wxTRANSLATE("Device Key"), ""};
    case MqttPlatform::OnenetMqtts: return {wxTRANSLATE("ProductId"), wxTRANSLATE("Device Name"), wxTRANSLATE("Device Key"), ""};
    case MqttPlatform::Onenet: return {wxTRANSLATE("ProductId"), wxTRANSLATE("DeviceId"), wxTRANSLATE("Device Key/Api Key"),
                                       ""};
    }
    return {"", "", "", ""};
}

// Both bounds are excluded: Std is the standard broker and Count only closes the range.
bool MqttCloud_IsCloud(int platform)
{
    return platform > MqttPlatform::Std && platform < MqttPlatform::Count;
}

void MqttCloud_Defaults(int platform, _MqttBrokerStd& r)
{
    const bool onenet = IsOnenet(platform);
    DefaultNumber(r.Port, onenet ? 6002 : 1883);
    // The host default exists for plain OneNET alone; the other platforms get their host from the
    // update step.
    if (onenet)
        DefaultText(r.ServerUrl, MqttEndpoint_Value(MqttEndpoint::OnenetMqttHost));
    DefaultNumber(r.KeepAlive, 100);
    DefaultNumber(r.PublishInterval, 60);
    DefaultNumber(r.ResponseDelay, onenet ? 1 : 10);
    DefaultText(r.PublishTopic, onenet ? "$dp" : "pub/");
    DefaultText(r.CommandTopic, onenet ? "$creq/#" : "cmd/");
    DefaultText(r.ResponseTopic, onenet ? "$crsp" : "res/");
    if (platform == MqttPlatform::Aliyun)
        DefaultText(r.RegionId, "cn-shanghai");
    // A flag that is already non-zero keeps its value.
    if (r.AuthEnable == 0)
        r.AuthEnable = 1;
}

MqttCloudForm MqttCloud_FormOf(int platform, const _MqttBrokerStd& r)
{
    // The fields shared with the standard dialog are read by its own function, which also turns
    // the port into text. User name and password are the exception and are read again below.
    const MqttStdForm s = MqttStd_FormOf(r);
    MqttCloudForm f;
    f.serverUrl = s.serverUrl;
    f.port = s.port;
    f.clientId = s.clientId;
    // Authentication is always on: the user fields whatever the record's flag says.
    f.userName = MqttField_Text(r.UserName, sizeof r.UserName);
    f.password = MqttField_Text(r.Password, sizeof r.Password);
    f.keepAlive = s.keepAlive;
    f.publishTopic = s.publishTopic;
    f.commandTopic = s.commandTopic;
    f.responseTopic = s.responseTopic;
    f.publishInterval = s.publishInterval;
    f.responseDelay = s.responseDelay;
    // For Baidu the product id stays empty, and for platforms other than Alibaba Cloud the region
    // does too, so bytes left in those record fields do not show up in the form.
    if (platform != MqttPlatform::Baidu)
        f.productId = MqttField_Text(r.ProductId, sizeof r.ProductId);
    f.deviceName = MqttField_Text(r.DeviceName, sizeof r.DeviceName);
    f.deviceKey = MqttField_Text(r.DeviceKey, sizeof r.DeviceKey);
    if (platform == MqttPlatform::Aliyun)
        f.regionId = MqttField_Text(r.RegionId, sizeof r.RegionId);
    f.ssl = r.SslTls != 0;
    return f;
}

bool MqttCloud_HasIdentity(int platform, const MqttCloudForm& f)
{
    if (f.deviceName.empty() || f.deviceKey.empty())
        return false;
    if (platform == MqttPlatform::Baidu)
        return true;
    if (f.productId.empty())
        return false;
    // Reads as an implication: only Alibaba Cloud also demands a region, since its host name
    // contains one.
    return platform != MqttPlatform::Aliyun || !f.regionId.empty();
}

bool MqttCloud_CanAccept(int platform, const MqttCloudForm& f)
{
    if (!MqttCloud_HasIdentity(platform, f))
        return false;
    for (const wxString* text : {&f.serverUrl, &f.port, &f.clientId, &f.userName, &f.password, &f.publishTopic,
                                 &f.commandTopic})
        if (text->empty())
            return false;
    return platform == MqttPlatform::Baidu || !f.responseTopic.empty();
}

// Needs a complete identity before it starts, and a missing one returns false without a log line.
bool MqttCloud_Update(int platform, MqttCloudForm& form, std::vector<wxString>* warnings)
{
    if (!MqttCloud_IsCloud(platform) || !MqttCloud_HasIdentity(platform, form))
        return false;
    const Step step{platform, warnings};
    // The update function writes to this copy, and the form receives it only after success. A form
    // with a new client id and an old password cannot arise that way.
    MqttCloudForm f = form;
    bool done = false;
    switch (platform) {
    case MqttPlatform::Aliyun: done = UpdateAliyun(step, f); break;
    case MqttPlatform::Baidu: done = UpdateBaidu(step, f); break;
    case MqttPlatform::Tencent: done = UpdateTencent(step, f); break;
    case MqttPlatform::OnenetMqtts: done = UpdateOnenetMqtts(step, f); break;
    case MqttPlatform::Onenet: done = UpdateOnenet(step, f); break;
    }
    if (done)
        form = f;
    return done;
}

bool MqttCloud_Store(int platform, _MqttBrokerStd& record, const MqttCloudForm& f, wxString* why)
{
    if (!MqttCloud_IsCloud(platform))
        return false;
    const MqttCloudLabels l = MqttCloud_Labels(platform);
    // Built locally and copied over at the end, because any of the texts may be refused after
    // others have already been written.
    _MqttBrokerStd r;
    // Clears padding and the bytes behind each terminator as well, and leaves empty the account
    // fields this platform does not use.
    std::memset(&r, 0, sizeof r);
    // Holds pointers into the local record and references into the form, so the list is valid only
    // within this call.
    struct Text {
        char* field;
        size_t size;
        const wxString& text;
        const char* label;
    };
    std::vector<Text> texts = {{r.ServerUrl, sizeof r.ServerUrl, f.serverUrl, wxTRANSLATE("Server Url")},
                               {r.ClientId, sizeof r.ClientId, f.clientId, wxTRANSLATE("Mqtt Client Id")},
                               {r.UserName, sizeof r.UserName, f.userName, wxTRANSLATE("Mqtt UserName")},
                               {r.Password, sizeof r.Password, f.password, wxTRANSLATE("Mqtt Password")},
                               {r.PublishTopic, sizeof r.PublishTopic, f.publishTopic, wxTRANSLATE("publish Topic")},
                               {r.CommandTopic, sizeof r.CommandTopic, f.commandTopic, wxTRANSLATE("Command Topic")},
                               {r.ResponseTopic, sizeof r.ResponseTopic, f.responseTopic, wxTRANSLATE("Response Topic")}};
    if (platform != MqttPlatform::Baidu)
        texts.push_back({r.ProductId, sizeof r.ProductId, f.productId, l.productId});
    texts.push_back({r.DeviceName, sizeof r.DeviceName, f.deviceName, l.deviceName});
    texts.push_back({r.DeviceKey, sizeof r.DeviceKey, f.deviceKey, l.deviceKey});
    if (platform == MqttPlatform::Aliyun)
        texts.push_back({r.RegionId, sizeof r.RegionId, f.regionId, l.regionId});
    for (const Text& t : texts)
        if (!MqttField_Store(t.field, t.size, t.text, wxGetTranslation(t.label), why)) {
            SecureZero(&r, sizeof r);
            return false;
        }
    r.Port = MqttPort_FromText(f.port);
    r.AuthEnable = 1;
    r.KeepAlive = static_cast<uint16_t>(f.keepAlive);
    r.PublishInterval = static_cast<uint16_t>(f.publishInterval);
    r.ResponseDelay = static_cast<uint16_t>(f.responseDelay);
    r.SslTls = f.ssl ? 1 : 0;
    // Reached only when every text has been stored, so the caller's record changes as a whole. The
    // local copy is wiped afterwards because it holds the same secrets.
    std::memcpy(&record, &r, sizeof r);
    SecureZero(&r, sizeof r);
    return true;
}
