// The e-mail blocks of the parameter image: the SMTP account (email.send), the
// signature (email.Foot) and the receivers (email.to) with the receiver
// record, its events text, sort keys and clipboard record, and the rules the
// receiver dialog keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

struct EmailCfg;

constexpr size_t EmailSend_Bytes = 114;
constexpr size_t EmailFoot_Bytes = 200;
constexpr size_t EmailTo_Bytes = 242;
constexpr size_t EmailTo_Room = 6;
constexpr int EmailTo_ClipFormat = 74;

namespace EmailSendOfs {
constexpr size_t Service = 0, Port = 32, Name = 34, Password = 66, From = 82;
constexpr size_t ServiceBytes = 32, NameBytes = 32, PasswordBytes = 16, FromBytes = 32;
}

#pragma pack(push, 1)
struct _str_eMailTox1 {
    uint8_t triggerMode;
    uint8_t reserved;
    uint16_t triggerTime;
    uint32_t eventMask; // bits 0-7 system events, 8-23 data logs 1-16
    char toAddr[32];
};
#pragma pack(pop)
static_assert(sizeof(_str_eMailTox1) == 40, "_str_eMailTox1 is 40 bytes");
constexpr size_t EmailTo_RecordBytes = sizeof(_str_eMailTox1);

// The account as the page shows it.
struct EmailAccount {
    wxString service, port, name, password, from;
};

// The texts of a stored email.send block; false when a text is not valid CP936.
bool EmailSend_Decode(const uint8_t* bytes, EmailAccount& account);

// What stopped an account from being stored.
enum class EmailRefusal { None, Port, Sender, Server, Text };
// Trims the five texts in place, checks port, sender and server in that order,
// and writes all 114 bytes; nothing is written on a refusal.
EmailRefusal EmailSend_Encode(EmailAccount& account, uint8_t* bytes);

// A text into a field of `width` bytes in CP936: NUL-padded, no terminator
// when full, cut on a character boundary. False (field untouched) when the
// text has no CP936 form.
bool EmailText_ToField(const wxString& text, char* field, size_t width);
bool EmailText_FromField(const char* field, size_t width, wxString& text);

// The receivers of a stored email.to block: every record the block holds (at
// most 6).
std::vector<_str_eMailTox1> EmailTo_Decode(const uint8_t* bytes);
// All 242 bytes: the count, a zero, the records (at most 6), zeros after them.
void EmailTo_Encode(const std::vector<_str_eMailTox1>& receivers, uint8_t* bytes);

// "1000 0000 - 0000 0000 0000 0000": bit 4g written first in group g.
wxString EmailEvents_Text(uint32_t mask);
// The address as text (up to its NUL or 32 bytes).
wxString EmailTo_Address(const _str_eMailTox1& receiver);

// Stable sorts: by address (unsigned bytes up to the NUL or 32 bytes), and by
// trigger mode.
void EmailTo_SortByAddress(std::vector<_str_eMailTox1>& receivers, bool ascending);
void EmailTo_SortByTrigger(std::vector<_str_eMailTox1>& receivers, bool ascending);

// The list's clipboard record: u32 1, u32 12 + 40n, u32 n, the records.
std::string EmailToClip_Build(const std::vector<_str_eMailTox1>& receivers, const std::vector<long>& rows);
// The records of a record whose head is {1, 12 + 40n}; n taken no further
// than the records the data holds.
bool EmailToClip_Parse(const std::string& record, std::vector<_str_eMailTox1>& receivers);

// The receiver dialog's rules.
// The time range of a trigger mode: the model's, its maximum lowered to 1000;
// 0..0 for a mode the model does not list.
void EmailTrigger_Range(const EmailCfg& model, int mode, int& lowest, int& highest);
// A stored trigger mode outside the model's table becomes 0.
uint8_t EmailTrigger_Mode(const EmailCfg& model, uint8_t stored);
// Data logs the dialog offers: the model's count, within 0..16.
int EmailDlog_Count(int modelCount);
// True when system event i has no name in the model (its bit is kept as stored).
bool EmailEvent_IsReserved(const EmailCfg& model, int event);
// The mask after OK: the 24 boxes, reserved system events as stored, data logs
// from `dlogCount` on cleared, bits 24-31 cleared.
uint32_t EmailReceiver_Mask(const EmailCfg& model, uint32_t stored, const bool boxes[24], int dlogCount);
