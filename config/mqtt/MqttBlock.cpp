/*
 * Packs one platform's broker record and the publish commands into a single MQTT block, and
 * unpacks such a block again. Encoding works on a zeroed 8,192-byte buffer, lays a 32-byte head
 * and five sections end to end, and copies the result into the container once everything has
 * fitted. Decoding checks the sizes, the mark and the platform first, finds each section by adding
 * up the lengths before it, and then refills the record. The write and read entries wrap this pair
 * around one channel slot of the parameter image. A view carries buffer, position and section
 * starts between the steps, so sections must be written in order.
 */
#include "config/mqtt/MqttBlock.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/intl.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"
#include "support/bytes/ByteIO.h"

namespace {

constexpr size_t Sec1 = 0, Sec2 = 1, Sec3 = 2, Sec4 = 3, Sec5 = 4;
constexpr size_t HeadLen = 6;        // offset of len1 in the head
constexpr size_t Sec2_FixedBytes = 14;
constexpr size_t Sec3_TlsBytes = 10;
constexpr size_t Sec4_FixedBytes = 12;
constexpr size_t Sec5_FixedBytes = 4;
constexpr size_t Cmd_FixedBytes = 6;
constexpr size_t Host_Ipv4Bytes = 4;

// Bounded writer over the block buffer.
class BlockWriter
{
public:
    // Holds the view by reference, so the position it advances is the view's own. A second writer
    // over the same view continues from there, but starts with its own clear overflow flag.
    explicit BlockWriter(_MqttBlockView& v) : view(v) {}
    uint8_t* Take(size_t n)
    {
        // The position never passes the size when writing starts inside the view, so the
        // subtraction cannot wrap. A refused request leaves the position alone and sets a flag
        // that stays set, which lets callers write several items and test once afterwards.
        if (n > view.size - view.pos) {
            overflow = true;
            return nullptr;
        }
        uint8_t* p = view.block + view.pos;
        view.pos += n;
        return p;
    }
    void Byte(uint8_t b)
    {
        if (uint8_t* p = Take(1))
            *p = b;
    }
    void Word(uint32_t w)
    {
        if (uint8_t* p = Take(2))
            Put16LE(p, w);
    }
    void Bytes(const void* data, size_t n)
    {
        if (uint8_t* p = Take(n))
            std::memcpy(p, data, n);
    }
    _MqttBlockView& view;
    bool overflow = false;
};

const wxString TooLarge()
{
    return wxString::Format(_("The MQTT block is larger than %d bytes."), static_cast<int>(MqttBlock_MaxBytes));
}

struct Field {
    const char* text;
    size_t width;
    const char* name;
};

// Length of a record text, or -1 when it has no terminator inside its field.
long TextLength(const Field& f)
{
    const void* end = std::memchr(f.text, 0, f.width);
    return end ? static_cast<const char*>(end) - f.text : -1;
}

// Copies the text at `src` (at most `avail` bytes, up to its NUL) into a field,
// cut to the field's width - 1 and terminated; true when it was cut.
bool CopyField(char* dst, size_t width, const uint8_t* src, size_t avail)
{
    // The bound n + 1 < width keeps one byte for the NUL. A 100-byte text going into a 64-byte
    // field gives n = 63 and returns true. A source that runs out at `avail` without a NUL is
    // taken whole and does not count as cut.
    size_t n = 0;
    while (n < avail && n + 1 < width && src[n] != 0)
        ++n;
    std::memcpy(dst, src, n);
    dst[n] = 0;
    return n < avail && src[n] != 0;
}

// The credential texts of a platform, in block order.
size_t Credentials(int platform, _MqttBrokerStd& r, char** texts, size_t* widths)
{
    size_t n = 0;
    auto add = [&](char* t, size_t w) {
        texts[n] = t;
        widths[n++] = w;
    };
    switch (platform) {
    case MqttPlatform::Aliyun:
        add(r.ProductId, sizeof r.ProductId);
        add(r.DeviceName, sizeof r.DeviceName);
        add(r.DeviceKey, sizeof r.DeviceKey);
        add(r.RegionId, sizeof r.RegionId);
        break;
    case MqttPlatform::Baidu:
        add(r.DeviceName, sizeof r.DeviceName);
        add(r.DeviceKey, sizeof r.DeviceKey);
        break;
    case MqttPlatform::Tencent:
    case MqttPlatform::OnenetMqtts:
    case MqttPlatform::Onenet:
        add(r.ProductId, sizeof r.ProductId);
        add(r.DeviceName, sizeof r.DeviceName);
        add(r.DeviceKey, sizeof r.DeviceKey);
        break;
    default: break;
    }
    return n;
}

// Always returns false, so a caller can set the reason and leave in one statement. A null `why`
// drops the text.
bool Fail(wxString* why, const wxString& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

void MqttCmd_Remove(MqttCmdVector& commands, size_t index)
{
    if (index >= commands.size())
        return;
    // The vector holds bare pointers, so erasing alone would leak the object. An index past the
    // end is ignored.
    delete commands[index];
    commands.erase(commands.begin() + index);
}

void MqttCmd_Clear(MqttCmdVector& commands)
{
    for (_MqttCmdStd* c : commands)
        delete c;
    commands.clear();
}

uint32_t MqttBroker_BlockSize(const _MqttBlockView& view)
{
    uint32_t size = MqttBlock_HeadBytes;
    // The five lengths are 16-bit little-endian values at head offsets 6, 8, 10, 12 and 14.
    for (size_t i = 0; i < 5; ++i)
        size += Get16LE(view.head + HeadLen + 2 * i);
    return size;
}

// The caller must have set section[Sec5] to the end of section 4. The section opens with a 16-bit
// record count and a 16-bit byte total. Each record is then poll time, byte count of its names,
// number of names and a zero byte, followed by the NUL-terminated UTF-8 names.
bool MqttCmd_Pack(_MqttBlockView& view, const MqttCmdVector& commands, wxString* why)
{
    std::memcpy(view.head + 2, "mqtt", 4);
    view.pos = view.section[Sec5];
    BlockWriter w(view);
    // Only reserved here, because the count and the total are known after the last record.
    uint8_t* section = w.Take(Sec5_FixedBytes);
    if (!section)
        return Fail(why, TooLarge());
    uint32_t count = 0;
    size_t total = 0;
    for (size_t c = 0; c < commands.size(); ++c) {
        const _MqttCmdStd* command = commands[c];
        // Commands without tags take no space and are not counted, so a block read back can hold
        // fewer commands than were given.
        if (!command || command->Tags.empty())
            continue;
        wxArrayString names;
        StrSplitTrim(names, command->Tags, ",");
        // The number of names is stored in one byte, which sets this limit. The message counts
        // commands from 1.
        if (names.size() > MqttCmd_MaxNames)
            return Fail(why, wxString::Format(_("Publish command %d holds %d tag names; at most %d fit."),
                                              static_cast<int>(c + 1), static_cast<int>(names.size()),
                                              static_cast<int>(MqttCmd_MaxNames)));
        uint8_t* record = w.Take(Cmd_FixedBytes);
        if (!record)
            return Fail(why, TooLarge());
        Put16LE(record, command->PollTime);
        record[4] = static_cast<uint8_t>(names.size());
        record[5] = 0;
        size_t bytes = 0;
        for (const wxString& name : names) {
            const wxScopedCharBuffer utf8 = name.utf8_str();
            // The extra byte is the NUL that ends the name, which reading uses to find the next
            // one.
            w.Bytes(utf8.data(), utf8.length() + 1);
            bytes += utf8.length() + 1;
        }
        if (w.overflow)
            return Fail(why, TooLarge());
        Put16LE(record + 2, static_cast<uint32_t>(bytes));
        total += Cmd_FixedBytes + bytes;
        ++count;
    }
    // Pads the records to an even length. Tags "temp,hum" take 5 + 4 = 9 name bytes, so the record
    // is 15 bytes long. One zero is added and the stored total becomes 16.
    if (total % 2)
        w.Byte(0);
    if (w.overflow)
        return Fail(why, TooLarge());
    Put16LE(section, count);
    Put16LE(section + 2, static_cast<uint32_t>(total + total % 2));
    return true;
}

void MqttCmd_Unpack(const _MqttBlockView& view, MqttCmdVector& commands)
{
    // Runs before any check, so a section that is too short leaves the vector empty.
    MqttCmd_Clear(commands);
    const size_t start = view.section[Sec5];
    if (start + Sec5_FixedBytes > view.size)
        return;
    const uint8_t* s = view.block + start;
    const size_t count = Get16LE(s);
    const size_t end = view.size - start; // bytes of the section inside the view
    size_t at = Sec5_FixedBytes;
    for (size_t c = 0; c < count; ++c) {
        if (at + Cmd_FixedBytes > end)
            return;
        const uint8_t* record = s + at;
        const size_t bytes = Get16LE(record + 2);
        const size_t names = record[4];
        // The byte count comes from the block, so it is compared with the bytes left before a name
        // is read. Commands already appended stay in the vector.
        if (at + Cmd_FixedBytes + bytes > end)
            return; // its names run past the section
        auto* command = new _MqttCmdStd;
        command->PollTime = Get16LE(record);
        const uint8_t* p = record + Cmd_FixedBytes;
        size_t left = bytes;
        // Ends at the stored number of names or at the end of the record's bytes, whichever comes
        // first. Searching within `left` keeps a name without a NUL from running into the next
        // record.
        for (size_t k = 0; k < names && left > 0; ++k) {
            const void* nul = std::memchr(p, 0, left);
            if (!nul)
                break;
            const size_t len = static_cast<const uint8_t*>(nul) - p;
            // An empty name is skipped, so it leaves no double comma in the tags.
            if (len > 0) {
                if (!command->Tags.empty())
                    command->Tags += ",";
                command->Tags += wxString::FromUTF8(reinterpret_cast<const char*>(p), len);
            }
            p += len + 1;
            left -= len + 1;
        }
        commands.push_back(command);
        // Advances by the stored byte count and not by what the names used, so a record with
        // surplus bytes does not shift the next one.
        at += Cmd_FixedBytes + bytes;
    }
}

bool MqttBlock_Encode(uint8_t* container, int channelNumber, int platform, const _MqttBrokerStd* records,
                      const MqttCmdVector& commands, wxString* why)
{
    if (!container || !records || platform < 0 || platform >= MqttPlatform::Count)
        return Fail(why, _("No MQTT platform is chosen."));
    _MqttBrokerStd r;
    std::memcpy(&r, &records[platform], sizeof r);

    // Every text must end inside its field; the password must fit its length byte.
    const Field fields[] = {
        {r.ClientId, sizeof r.ClientId, "Mqtt ClientId"},
        {r.UserName, sizeof r.UserName, "Mqtt UserName"},
        {r.Password, sizeof r.Password, "Mqtt Password"},
        {r.ServerUrl, sizeof r.ServerUrl, "Server Url"},
        {r.PublishTopic, sizeof r.PublishTopic, "publish Topic"},
        {r.CommandTopic, sizeof r.CommandTopic, "Command Topic"},
        {r.ResponseTopic, sizeof r.ResponseTopic, "Response Topic"},
        {r.ProductId, sizeof r.ProductId, "ProductId"},
        {r.DeviceName, sizeof r.DeviceName, "DeviceName"},
        {r.DeviceKey, sizeof r.DeviceKey, "DeviceKey"},
        {r.RegionId, sizeof r.RegionId, "RegionId"},
    };
    // Must come before the strlen calls below, which would otherwise read past a field that has no
    // NUL.
    for (const Field& f : fields)
        if (TextLength(f) < 0)
            return Fail(why, wxString::Format(_("The MQTT setting \"%s\" has no end inside its field."), f.name));
    // Section 2 stores each text length with its NUL in one byte: 254 + 1 = 255 is the largest
    // that fits. The client id and user name fields are 128 bytes wide and need no such test.
    if (std::strlen(r.Password) > MqttPassword_MaxBytes)
        return Fail(why, wxString::Format(_("The MQTT password is longer than %d bytes."),
                                          static_cast<int>(MqttPassword_MaxBytes)));

    // make_unique zeroes the buffer, so the head and section bytes that are not set below are
    // stored as 0.
    auto rec = std::make_unique<MqttSettingsRec>();
    _MqttBlockView view;
    view.block = rec->bytes;
    view.size = sizeof rec->bytes;
    view.head = view.block;
    BlockWriter w(view);
    uint8_t* head = w.Take(MqttBlock_HeadBytes);
    head[1] = static_cast<uint8_t>(platform);
    std::memcpy(head + 2, "mqtt", 4);

    // Section 1: the platform's credential texts.
    view.section[Sec1] = view.pos;
    char* texts[4];
    size_t widths[4];
    const size_t n = Credentials(platform, r, texts, widths);
    // The table of 16-bit lengths comes first, then the texts. With three credentials it takes 6
    // bytes and the first text starts at offset 6 of the section.
    uint8_t* lengths = n ? w.Take(2 * n) : nullptr;
    for (size_t i = 0; i < n; ++i) {
        const size_t len = std::strlen(texts[i]) + 1;
        Put16LE(lengths + 2 * i, static_cast<uint32_t>(len));
        w.Bytes(texts[i], len);
    }
    Put16LE(head + HeadLen, static_cast<uint32_t>(view.pos - view.section[Sec1]));

    // Section 2: connection.
    view.section[Sec2] = view.pos;
    // At most 32 + 8 + 896 = 936 bytes are in use here, the Aliyun case with all four fields full,
    // so this request fits and the pointer is not null.
    uint8_t* s2 = w.Take(Sec2_FixedBytes);
    s2[1] = r.SslTls;
    s2[3] = r.AuthEnable;
    Put16LE(s2 + 4, r.KeepAlive);
    Put16LE(s2 + 8, r.Port);
    wxString host;
    Cp936_FromField(r.ServerUrl, sizeof r.ServerUrl, host);
    uint8_t address[4];
    char hostText[sizeof r.ServerUrl];
    if (StrToIpv4(host, address)) {
        s2[2] = 1;
        s2[10] = Host_Ipv4Bytes;
        w.Bytes(address, Host_Ipv4Bytes);
    } else if (StrCheckHostName(host, hostText, sizeof hostText)) {
        const size_t len = std::strlen(hostText) + 1;
        s2[2] = 0;
        s2[10] = static_cast<uint8_t>(len);
        w.Bytes(hostText, len);
    } else {
        return Fail(why, wxString::Format(_("The MQTT server \"%s\" is neither an IPv4 address nor a host name."),
                                          host));
    }
    const char* const tail[] = {r.ClientId, r.UserName, r.Password};
    for (size_t i = 0; i < 3; ++i) {
        const size_t len = std::strlen(tail[i]) + 1;
        s2[11 + i] = static_cast<uint8_t>(len);
        w.Bytes(tail[i], len);
    }
    Put16LE(head + HeadLen + 2, static_cast<uint32_t>(view.pos - view.section[Sec2]));

    // Section 3: TLS.
    view.section[Sec3] = view.pos;
    // Without TLS the section has length 0 and section 4 starts at the same offset.
    if (r.SslTls) {
        if (uint8_t* p = w.Take(Sec3_TlsBytes))
            std::memset(p, 0, Sec3_TlsBytes);
        Put16LE(head + HeadLen + 4, Sec3_TlsBytes);
    }

    // Section 4: topics.
    view.section[Sec4] = view.pos;
    uint8_t* s4 = w.Take(Sec4_FixedBytes);
    if (!s4)
        return Fail(why, TooLarge());
    Put16LE(s4, r.PublishInterval);
    Put16LE(s4 + 2, r.ResponseDelay);
    const char* const topics[] = {r.PublishTopic, r.CommandTopic, r.ResponseTopic};
    for (size_t i = 0; i < 3; ++i) {
        const size_t len = std::strlen(topics[i]) + 1;
        Put16LE(s4 + 4 + 2 * i, static_cast<uint32_t>(len));
        w.Bytes(topics[i], len);
    }
    // Tested before the commands are packed, since that step uses a writer of its own and would
    // not see this flag.
    if (w.overflow)
        return Fail(why, TooLarge());
    Put16LE(head + HeadLen + 6, static_cast<uint32_t>(view.pos - view.section[Sec4]));

    // Section 5: commands.
    view.section[Sec5] = view.pos;
    if (!MqttCmd_Pack(view, commands, why))
        return false;
    // The fixed 4 bytes plus the padded record total: 16 bytes of records give a section length of
    // 20.
    Put16LE(head + HeadLen + 8, static_cast<uint32_t>(Sec5_FixedBytes + Get16LE(view.block + view.section[Sec5] + 2)));

    const uint32_t size = MqttBroker_BlockSize(view);
    if (size > MqttBlock_MaxBytes)
        return Fail(why, TooLarge());
    // The first write to the container. Every failure returns above this line, so the caller's
    // bytes survive it.
    std::memset(container, 0, MqttContainer_Bytes);
    // Six bits hold the channel number and the top bit marks a packed block: channel 5 gives 0x85.
    container[0] = static_cast<uint8_t>((channelNumber & 0x3F) | MqttContainer_Packed);
    container[1] = MqttContainer_Kind;
    Put16LE(container + 2, size);
    std::memcpy(container + MqttContainer_HeadBytes, rec->bytes, size);
    return true;
}

MqttLoad MqttBlock_Decode(const uint8_t* container, size_t length, _MqttBrokerStd* records, int& platform,
                          MqttCmdVector& commands, bool* cut)
{
    bool cutAny = false;
    // Its destructor hands the flag to the caller on every return path, so the early returns
    // report false.
    struct Report {
        bool* out;
        bool& any;
        ~Report()
        {
            if (out)
                *out = any;
        }
    } report{cut, cutAny};
    if (!container || !records || length < MqttContainer_HeadBytes)
        return MqttLoad::Nothing;
    // A zeroed container has size 0 and ends here as Nothing. A size that is present but too large
    // for the block or the given bytes asks for a refill.
    const size_t size = Get16LE(container + 2);
    if (size < MqttBlock_HeadBytes)
        return MqttLoad::Nothing;
    if (size > MqttBlock_MaxBytes || MqttContainer_HeadBytes + size > length)
        return MqttLoad::Refill;
    const uint8_t* block = container + MqttContainer_HeadBytes;
    const int p = block[1];
    if (std::memcmp(block + 2, "mqtt", 4) != 0 || p >= MqttPlatform::Count)
        return MqttLoad::Refill;
    size_t len[5];
    size_t total = MqttBlock_HeadBytes;
    for (size_t i = 0; i < 5; ++i) {
        len[i] = Get16LE(block + HeadLen + 2 * i);
        total += len[i];
    }
    // With this sum inside the block, every section start and length computed below stays inside
    // the container. Spare bytes after section 5 are accepted.
    if (total > size)
        return MqttLoad::Refill;
    size_t start[5];
    start[0] = MqttBlock_HeadBytes;
    for (size_t i = 1; i < 5; ++i)
        start[i] = start[i - 1] + len[i - 1];

    // From here the load succeeds. Only the stored platform's record is cleared and refilled; the
    // others keep their contents.
    _MqttBrokerStd& r = records[p];
    std::memset(&r, 0, sizeof r);
    r.Platform = static_cast<uint32_t>(p);
    platform = p;

    // Section 1: lengths, then the texts they measure.
    if (len[Sec1] > 0 && p != MqttPlatform::Std) {
        const uint8_t* s = block + start[Sec1];
        char* texts[4];
        size_t widths[4];
        const size_t n = Credentials(p, r, texts, widths);
        if (2 * n <= len[Sec1]) {
            size_t at = 2 * n;
            for (size_t i = 0; i < n && at < len[Sec1]; ++i) {
                cutAny |= CopyField(texts[i], widths[i], s + at, len[Sec1] - at);
                // Steps by the stored length, so a text cut to its field does not move the next
                // one. The test at < len in the loop keeps the remaining length from wrapping.
                at += Get16LE(s + 2 * i);
            }
        }
    }
    // Section 2: connection.
    if (len[Sec2] >= Sec2_FixedBytes) {
        const uint8_t* s = block + start[Sec2];
        const size_t end = len[Sec2];
        r.SslTls = s[1];
        r.UrlIsIpv4 = s[2];
        r.AuthEnable = s[3];
        r.KeepAlive = Get16LE(s + 4);
        r.Port = Get16LE(s + 8);
        size_t at = Sec2_FixedBytes;
        if (r.UrlIsIpv4 && s[10] >= Host_Ipv4Bytes && at + Host_Ipv4Bytes <= end) {
            const wxString text = wxString::Format("%d.%d.%d.%d", s[at], s[at + 1], s[at + 2], s[at + 3]);
            std::memcpy(r.ServerUrl, text.c_str().AsChar(), text.length() + 1);
        } else if (at < end) {
            cutAny |= CopyField(r.ServerUrl, sizeof r.ServerUrl, s + at, end - at);
        }
        at += s[10];
        char* const tail[] = {r.ClientId, r.UserName, r.Password};
        const size_t widths[] = {sizeof r.ClientId, sizeof r.UserName, sizeof r.Password};
        for (size_t i = 0; i < 3 && at < end; ++i) {
            cutAny |= CopyField(tail[i], widths[i], s + at, end - at);
            at += s[11 + i];
        }
    }
    // Section 4: topics.
    if (len[Sec4] >= Sec4_FixedBytes) {
        const uint8_t* s = block + start[Sec4];
        const size_t end = len[Sec4];
        r.PublishInterval = Get16LE(s);
        r.ResponseDelay = Get16LE(s + 2);
        char* const topics[] = {r.PublishTopic, r.CommandTopic, r.ResponseTopic};
        size_t at = Sec4_FixedBytes;
        for (size_t i = 0; i < 3 && at < end; ++i) {
            cutAny |= CopyField(topics[i], sizeof r.PublishTopic, s + at, end - at);
            at += Get16LE(s + 4 + 2 * i);
        }
    }
    // Section 5: commands, when the section holds some.
    if (len[Sec5] >= Sec5_FixedBytes) {
        const uint8_t* s = block + start[Sec5];
        // With no records or no record bytes the caller's commands are left as they are, since
        // unpacking would empty the vector first.
        if (Get16LE(s) != 0 && Get16LE(s + 2) != 0) {
            _MqttBlockView view;
            view.block = const_cast<uint8_t*>(block);
            // Ends the view at section 5, so a wrong record count cannot lead reading into spare
            // bytes behind it. Unpacking only reads, which is why the const_cast is acceptable.
            view.size = start[Sec5] + len[Sec5];
            view.head = view.block;
            std::memcpy(view.section, start, sizeof start);
            MqttCmd_Unpack(view, commands);
        }
    }
    return MqttLoad::Loaded;
}

bool MqttBlock_Write(uint8_t* image, int slot, int channelNumber, int platform, const _MqttBrokerStd* records,
                     const MqttCmdVector& commands, wxString* why)
{
    if (slot < 0 || slot > 15)
        return Fail(why, _("The channel has no command block."));
    std::vector<uint8_t> container(MqttContainer_Bytes, 0);
    // Encodes into a local buffer before the image is touched. The request then gets that buffer's
    // address, so it has to live until the operation returns.
    if (!MqttBlock_Encode(container.data(), channelNumber, platform, records, commands, why))
        return false;
    DevParamOpReq req(DevBlk::ComMbmCmd + static_cast<uint32_t>(slot), DevOp::ap_w, container.data());
    if (!DevParam_Operate(image, req))
        return Fail(why, _("The channel's command block cannot be written."));
    return true;
}

MqttLoad MqttBlock_Read(uint8_t* image, int slot, _MqttBrokerStd* records, int& platform, MqttCmdVector& commands)
{
    if (slot < 0 || slot > 15)
        return MqttLoad::Nothing;
    std::vector<uint8_t> container(MqttContainer_Bytes, 0);
    DevParamOpReq req(DevBlk::ComMbmCmd + static_cast<uint32_t>(slot), DevOp::ap_r, container.data());
    if (!DevParam_Operate(image, req))
        return MqttLoad::Nothing;
    // Passes no `cut`, so a caller that must know about shortened texts has to decode the
    // container itself.
    return MqttBlock_Decode(container.data(), container.size(), records, platform, commands);
}
