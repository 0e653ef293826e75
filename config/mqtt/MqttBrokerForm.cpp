/*
 * Moves a broker record into an editable form and back. Zero and empty settings can first be given
 * defaults, the record is then turned into form texts and numbers, and a check for required
 * entries tells whether the form may be accepted. Storing builds a fresh zeroed record and copies
 * it over the target only when every text has fitted.
 */
#include "config/mqtt/MqttBrokerForm.h"

#include <cstring>

#include <wx/intl.h>

#include "comm/settings/CommSettings.h"

namespace {

template <size_t N>
void DefaultBytes(char (&field)[N], const char* text)
{
    // An empty first byte counts as unset. The copy stops at N - 1 bytes, and the short defaults
    // used here are followed by zeros.
    if (field[0] == 0)
        std::strncpy(field, text, N - 1);
}

void DefaultValue(uint16_t& value, uint16_t v)
{
    // Zero stands for "not set", so a record holding a publish interval of 0 gets 60.
    if (value == 0)
        value = v;
}

} // namespace

void MqttStd_Defaults(_MqttBrokerStd& r)
{
    DefaultValue(r.Port, 1883);
    DefaultValue(r.KeepAlive, 100);
    DefaultValue(r.PublishInterval, 60);
    DefaultValue(r.ResponseDelay, 10);
    DefaultBytes(r.PublishTopic, "pub/");
    DefaultBytes(r.CommandTopic, "cmd/");
    DefaultBytes(r.ResponseTopic, "res/");
}

MqttStdForm MqttStd_FormOf(const _MqttBrokerStd& r)
{
    MqttStdForm f;
    f.serverUrl = MqttField_Text(r.ServerUrl, sizeof r.ServerUrl);
    f.port = wxString::Format("%d", r.Port);
    f.clientId = MqttField_Text(r.ClientId, sizeof r.ClientId);
    f.auth = r.AuthEnable != 0;
    // With authentication off, both texts stay empty in the form even if the record still holds
    // them.
    if (f.auth) {
        f.userName = MqttField_Text(r.UserName, sizeof r.UserName);
        f.password = MqttField_Text(r.Password, sizeof r.Password);
    }
    f.keepAlive = r.KeepAlive;
    f.publishTopic = MqttField_Text(r.PublishTopic, sizeof r.PublishTopic);
    f.commandTopic = MqttField_Text(r.CommandTopic, sizeof r.CommandTopic);
    f.responseTopic = MqttField_Text(r.ResponseTopic, sizeof r.ResponseTopic);
    f.publishInterval = r.PublishInterval;
    f.responseDelay = r.ResponseDelay;
    return f;
}

bool MqttStd_CanAccept(const MqttStdForm& f)
{
    // Tests presence only: the port "0" passes, and field widths are checked when storing. User
    // name and password are required only with authentication on.
    if (f.serverUrl.empty() || f.port.empty() || f.clientId.empty() || f.publishTopic.empty() ||
        f.commandTopic.empty() || f.responseTopic.empty())
        return false;
    return !f.auth || (!f.userName.empty() && !f.password.empty());
}

bool MqttStd_Store(_MqttBrokerStd& record, const MqttStdForm& f, wxString* why)
{
    _MqttBrokerStd r;
    // Fields that the form does not carry, and the credentials when authentication is off,
    // therefore become zero in the stored record.
    std::memset(&r, 0, sizeof r);
    if (!MqttField_Store(r.ServerUrl, sizeof r.ServerUrl, f.serverUrl, _("Server Url"), why))
        return false;
    r.Port = MqttPort_FromText(f.port);
    if (!MqttField_Store(r.ClientId, sizeof r.ClientId, f.clientId, _("Mqtt ClientId"), why))
        return false;
    r.AuthEnable = f.auth ? 1 : 0;
    if (f.auth && (!MqttField_Store(r.UserName, sizeof r.UserName, f.userName, _("Mqtt UserName"), why) ||
                   !MqttField_Store(r.Password, sizeof r.Password, f.password, _("Mqtt Password"), why)))
        return false;
    r.KeepAlive = static_cast<uint16_t>(f.keepAlive);
    if (!MqttField_Store(r.PublishTopic, sizeof r.PublishTopic, f.publishTopic, _("publish Topic"), why) ||
        !MqttField_Store(r.CommandTopic, sizeof r.CommandTopic, f.commandTopic, _("Command Topic"), why) ||
        !MqttField_Store(r.ResponseTopic, sizeof r.ResponseTopic, f.responseTopic, _("Response Topic"), why))
        return false;
    r.PublishInterval = static_cast<uint16_t>(f.publishInterval);
    r.ResponseDelay = static_cast<uint16_t>(f.responseDelay);
    std::memcpy(&record, &r, sizeof r);
    return true;
}

// Skips leading white space and one plus sign, then reads digits up to the first other character:
// " +80x" gives 80, while "-5" and an empty text give 0.
uint16_t MqttPort_FromText(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                                 text[i] == '\v' || text[i] == '\f'))
        ++i;
    if (i < text.length() && text[i] == '+')
        ++i;
    uint64_t value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    // Keeps the low 16 bits: "70000" gives 70000 - 65536 = 4464.
    return static_cast<uint16_t>(value & 0xFFFF);
}

bool MqttField_Store(char* field, size_t size, const wxString& text, const wxString& label, wxString* why)
{
    wxString reason;
    if (CopyWxStrToChar(field, size, text, &reason))
        return true;
    if (why)
        *why = wxString::Format(_("The field \"%s\" %s."), label, reason);
    return false;
}

wxString MqttField_Text(const char* field, size_t size)
{
    return CharFieldToWxStr(field, size);
}
