/*
 * Moves the e-mail account and its receivers between byte blocks and editable values, and applies
 * the device model's limits to a receiver. Account texts pass through the CP936 field helpers,
 * while receivers use one 40-byte record codec for both the stored block and the clipboard.
 * Decoders cap counts by the room or data available, and the account functions work on local
 * copies so a failure leaves the destination alone. The mask functions combine dialog boxes with
 * stored bits for events the model does not name.
 */
#include "config/datalog/EmailBlocks.h"

#include "config/datalog/LeBytes.h"

#include <algorithm>
#include <cstring>

#include "config/doc/model/MachineComm.h"
#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"

namespace {

constexpr uint32_t kEmailClipFormat = 1;
constexpr size_t kEmailClipHead = 12;
constexpr int kEmailTimeCap = 1000;
constexpr int kSystemEvents = 8;
constexpr int kDlogEvents = 16;



_str_eMailTox1 Decode(const uint8_t* b)
{
    _str_eMailTox1 r;
    // The packed struct lets the copy place the single bytes and the address. The two wider
    // numbers are then rebuilt from their bytes, so the result does not depend on the host's byte
    // order.
    std::memcpy(&r, b, sizeof r);
    r.triggerTime = static_cast<uint16_t>(b[2] | b[3] << 8);
    r.eventMask = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
    return r;
}

void Encode(const _str_eMailTox1& r, uint8_t* b)
{
    std::memcpy(b, &r, sizeof r);
    b[2] = static_cast<uint8_t>(r.triggerTime);
    b[3] = static_cast<uint8_t>(r.triggerTime >> 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<uint8_t>(r.eventMask >> (8 * i));
}

size_t AddressLength(const _str_eMailTox1& r)
{
    // A 32-byte address fills its field with no terminator, so the search is bounded and falls
    // back to the full width.
    const void* nul = std::memchr(r.toAddr, 0, sizeof r.toAddr);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - r.toAddr) : sizeof r.toAddr;
}

} // namespace

bool EmailText_ToField(const wxString& text, char* field, size_t width)
{
    std::string bytes;
    // Encoding goes to a separate string first, which is what leaves the field untouched when the
    // text cannot be converted.
    if (!Cp936_Encode(text, bytes))
        return false;
    // The cut length keeps a two-byte character from being split at the field's end. The zero fill
    // below then pads whatever the text does not reach.
    const size_t n = Cp936_CutLength(bytes.data(), bytes.size(), width);
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), n);
    return true;
}

bool EmailText_FromField(const char* field, size_t width, wxString& text)
{
    return Cp936_FromField(field, width, text);
}

bool EmailSend_Decode(const uint8_t* b, EmailAccount& a)
{
    auto text = [b](size_t at, size_t width, wxString& out) {
        return EmailText_FromField(reinterpret_cast<const char*>(b + at), width, out);
    };
    // Reading into a local account means that one unreadable text leaves the caller's account
    // unchanged as a whole.
    EmailAccount read;
    read.port = wxString::Format("%u", unsigned(b[EmailSendOfs::Port] | b[EmailSendOfs::Port + 1] << 8));
    const bool ok = text(EmailSendOfs::Service, EmailSendOfs::ServiceBytes, read.service) &&
                    text(EmailSendOfs::Name, EmailSendOfs::NameBytes, read.name) &&
                    text(EmailSendOfs::Password, EmailSendOfs::PasswordBytes, read.password) &&
                    text(EmailSendOfs::From, EmailSendOfs::FromBytes, read.from);
    if (ok)
        a = read;
    return ok;
}

EmailRefusal EmailSend_Encode(EmailAccount& a, uint8_t* out)
{
    // Trimming works on the caller's strings, so they stay trimmed even if a later check refuses
    // the account.
    for (wxString* t : {&a.service, &a.port, &a.name, &a.password, &a.from})
        t->Trim(true).Trim(false);
    // The block is built here and copied out after the last check. Its zero start also gives a
    // fixed value to bytes that no field writes.
    uint8_t b[EmailSend_Bytes] = {};
    uint16_t port = 0;
    if (!StrToPort(a.port, port))
        return EmailRefusal::Port;
    b[EmailSendOfs::Port] = static_cast<uint8_t>(port);
    b[EmailSendOfs::Port + 1] = static_cast<uint8_t>(port >> 8);
    if (!StrCheckEmail(a.from, reinterpret_cast<char*>(b + EmailSendOfs::From), EmailSendOfs::FromBytes))
        return EmailRefusal::Sender;
    if (!StrCheckHostName(a.service, reinterpret_cast<char*>(b + EmailSendOfs::Service), EmailSendOfs::ServiceBytes))
        return EmailRefusal::Server;
    if (!EmailText_ToField(a.name, reinterpret_cast<char*>(b + EmailSendOfs::Name), EmailSendOfs::NameBytes) ||
        !EmailText_ToField(a.password, reinterpret_cast<char*>(b + EmailSendOfs::Password),
                           EmailSendOfs::PasswordBytes))
        return EmailRefusal::Text;
    std::memcpy(out, b, sizeof b);
    return EmailRefusal::None;
}

std::vector<_str_eMailTox1> EmailTo_Decode(const uint8_t* b)
{
    std::vector<_str_eMailTox1> receivers;
    // The count byte is capped at 6, so the last record ends at 2 + 6 * 40 = 242, the block's
    // size.
    const size_t n = std::min<size_t>(b[0], EmailTo_Room);
    for (size_t i = 0; i < n; ++i)
        receivers.push_back(Decode(b + 2 + EmailTo_RecordBytes * i));
    return receivers;
}

void EmailTo_Encode(const std::vector<_str_eMailTox1>& receivers, uint8_t* b)
{
    std::memset(b, 0, EmailTo_Bytes);
    const size_t n = std::min(receivers.size(), EmailTo_Room);
    b[0] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i)
        Encode(receivers[i], b + 2 + EmailTo_RecordBytes * i);
}

wxString EmailEvents_Text(uint32_t mask)
{
    wxString text;
    // Group 0 has no separator, group 2 gets the dash between system events and data logs, and the
    // others a space. Within a group the lowest bit comes first, so mask 0x101 gives "1000 0000 -
    // 1000 0000 0000 0000".
    for (int g = 0; g < 6; ++g) {
        if (g == 1 || g > 2)
            text += ' ';
        else if (g == 2)
            text += " - ";
        for (int bit = 4 * g; bit < 4 * g + 4; ++bit)
            text += (mask >> bit) & 1 ? '1' : '0';
    }
    return text;
}

wxString EmailTo_Address(const _str_eMailTox1& r)
{
    wxString text;
    EmailText_FromField(r.toAddr, sizeof r.toAddr, text);
    return text;
}

void EmailTo_SortByAddress(std::vector<_str_eMailTox1>& receivers, bool ascending)
{
    // Bytes after the terminator take no part. When the shared length matches, the shorter address
    // comes first, so "ab" precedes "abc".
    auto less = [](const _str_eMailTox1& a, const _str_eMailTox1& b) {
        const size_t la = AddressLength(a), lb = AddressLength(b);
        const int c = std::memcmp(a.toAddr, b.toAddr, std::min(la, lb));
        return c != 0 ? c < 0 : la < lb;
    };
    std::stable_sort(receivers.begin(), receivers.end(), [&](const _str_eMailTox1& a, const _str_eMailTox1& b) {
        // Descending order swaps the arguments instead of negating the result. Negation would call
        // equal addresses less than each other, which std::stable_sort does not allow.
        return ascending ? less(a, b) : less(b, a);
    });
}

void EmailTo_SortByTrigger(std::vector<_str_eMailTox1>& receivers, bool ascending)
{
    std::stable_sort(receivers.begin(), receivers.end(), [ascending](const _str_eMailTox1& a, const _str_eMailTox1& b) {
        return ascending ? a.triggerMode < b.triggerMode : a.triggerMode > b.triggerMode;
    });
}

std::string EmailToClip_Build(const std::vector<_str_eMailTox1>& receivers, const std::vector<long>& rows)
{
    // Records are gathered before the head because the number of valid rows is not known until the
    // loop ends. Two records give a size word of 12 + 40 * 2 = 92.
    std::string records;
    uint32_t n = 0;
    for (long r : rows)
        if (r >= 0 && static_cast<size_t>(r) < receivers.size()) {
            uint8_t bytes[EmailTo_RecordBytes];
            Encode(receivers[static_cast<size_t>(r)], bytes);
            records.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
            ++n;
        }
    std::string record;
    LeBytes_PutU32(record, kEmailClipFormat);
    LeBytes_PutU32(record, static_cast<uint32_t>(kEmailClipHead + EmailTo_RecordBytes * n));
    LeBytes_PutU32(record, n);
    return record + records;
}

bool EmailToClip_Parse(const std::string& record, std::vector<_str_eMailTox1>& receivers)
{
    if (record.size() < kEmailClipHead || LeBytes_GetU32(record, 0) != kEmailClipFormat)
        return false;
    // The count is widened to 64 bits so the product below cannot wrap. In 32 bits a count of
    // 107374183 would give a size of just 36.
    const uint64_t claimed = LeBytes_GetU32(record, 8);
    if (LeBytes_GetU32(record, 4) != kEmailClipHead + EmailTo_RecordBytes * claimed)
        return false;
    // The head may agree with itself while the data is cut short: a 92-byte record cut to 60 bytes
    // yields (60 - 12) / 40 = 1 receiver.
    const size_t n =
        static_cast<size_t>(std::min<uint64_t>(claimed, (record.size() - kEmailClipHead) / EmailTo_RecordBytes));
    receivers.clear();
    for (size_t i = 0; i < n; ++i)
        receivers.push_back(
            Decode(reinterpret_cast<const uint8_t*>(record.data()) + kEmailClipHead + EmailTo_RecordBytes * i));
    return true;
}

void EmailTrigger_Range(const EmailCfg& model, int mode, int& lowest, int& highest)
{
    const int listed = std::clamp(model.triggerCount, 0, 4);
    if (mode < 0 || mode >= listed) {
        lowest = highest = 0;
        return;
    }
    lowest = model.triggers[mode].lowest;
    // The cap applies to the returned value and leaves the model unchanged, so a model maximum of
    // 4095 is answered as 1000.
    highest = std::min(model.triggers[mode].highest, kEmailTimeCap);
}

uint8_t EmailTrigger_Mode(const EmailCfg& model, uint8_t stored)
{
    // With two listed triggers, a stored 3 becomes 0 and a stored 1 stays. With none listed the
    // answer is 0 too.
    return stored < std::clamp(model.triggerCount, 0, 4) ? stored : 0;
}

int EmailDlog_Count(int modelCount)
{
    return std::clamp(modelCount, 0, kDlogEvents);
}

bool EmailEvent_IsReserved(const EmailCfg& model, int event)
{
    // The range tests come first so that an event outside 0..7 never indexes the name table.
    return event < 0 || event >= kSystemEvents || model.eventSources[event].empty();
}

uint32_t EmailReceiver_Mask(const EmailCfg& model, uint32_t stored, const bool boxes[24], int dlogCount)
{
    uint32_t mask = 0;
    for (int i = 0; i < kSystemEvents; ++i) {
        // A reserved event ignores its box and keeps the stored bit. With stored 0x05, event 2
        // reserved and box 1 alone ticked, bit 0 is cleared, bit 1 set and bit 2 kept, giving
        // 0x06.
        const bool set = EmailEvent_IsReserved(model, i) ? ((stored >> i) & 1) != 0 : boxes[i];
        mask |= uint32_t(set) << i;
    }
    // Capping at 16 keeps the highest box index at 8 + 15 = 23, the last of the 24. Mask bits the
    // loop does not reach stay zero.
    const int logs = EmailDlog_Count(dlogCount);
    for (int k = 0; k < logs; ++k)
        mask |= uint32_t(boxes[kSystemEvents + k]) << (kSystemEvents + k);
    return mask;
}
