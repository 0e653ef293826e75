// The rules of the broker dialogs without windows: the standard broker's
// defaults, what it shows, when it may be confirmed and the record it stores;
// the port text's conversion and the refusal of texts a record field cannot
// hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

#include "config/mqtt/MqttBlock.h"

// The texts and values of the standard broker dialog's controls.
struct MqttStdForm {
    wxString serverUrl, port, clientId, userName, password;
    wxString publishTopic, commandTopic, responseTopic;
    bool auth = false;
    int keepAlive = 0, publishInterval = 0, responseDelay = 0;
};

// Port 1883, keep-alive 100, interval 60, delay 10 and the topics "pub/",
// "cmd/", "res/", each only where the record holds zero or an empty text.
void MqttStd_Defaults(_MqttBrokerStd& record);
// What the dialog shows of a record (after its defaults): the user fields only
// with authentication on.
MqttStdForm MqttStd_FormOf(const _MqttBrokerStd& record);
// Host, port, client id and the three topics non-empty, and with
// authentication the user name and password too.
bool MqttStd_CanAccept(const MqttStdForm& form);
// The record rebuilt from the form: every byte zero first, the user fields only
// with authentication. False with the reason naming the field (the record
// untouched) when a text has no CP936 form or does not fit its field.
bool MqttStd_Store(_MqttBrokerStd& record, const MqttStdForm& form, wxString* why);

// The port as the runtime reads an unsigned decimal number: leading blanks
// skipped, the leading digits count, no digits or a value past 32 bits give 0;
// kept to the low 16 bits.
uint16_t MqttPort_FromText(const wxString& text);

// A control's text into a record field; false with "<label>: <reason>" when it
// has no CP936 form or does not fit with its terminator. The field is not
// touched then.
bool MqttField_Store(char* field, size_t size, const wxString& text, const wxString& label, wxString* why);
// The text of a record field.
wxString MqttField_Text(const char* field, size_t size);
