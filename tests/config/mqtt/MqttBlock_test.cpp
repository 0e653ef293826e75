// The MQTT block of a channel: the writer against hand-made bytes and an
// independent python codec, the reader's choices, the writer's limits and a
// reader fed damaged blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/doc/model/TextFields.h"
#include "config/mqtt/MqttBlock.h"
#include "support/text/Cp936.h"
#include "tests/common/TestUtil.h"
#include "tests/config/channels/MqttRecordCases.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Zeroes the whole field, then copies at most N bytes. A text of N bytes or more therefore fills
// the field and leaves no terminating NUL, so callers keep their texts below N when they want a
// proper string.
template <size_t N>
void FillField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Turns pairs of hex digits into bytes, skipping blanks between pairs. The loop needs two
// characters at a time, so a lone last digit is dropped; std::stoi throws on a pair that does not
// start as a number.
std::vector<uint8_t> HexBytes(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// Holds the raw command pointers allocated in Add and hands them to MqttCmd_Clear when it goes out
// of scope. A copy would hand over the same pointers a second time, so pass it by reference.
struct Commands {
    ~Commands() { MqttCmd_Clear(v); }
    Commands& Add(uint16_t poll, const wxString& tags)
    {
        auto* c = new _MqttCmdStd;
        c->PollTime = poll;
        c->Tags = tags;
        v.push_back(c);
        return *this;
    }
    MqttCmdVector v;
};

using mqttcase::BrokerRecords;

// The golden standard-broker record.
void Golden(_MqttBrokerStd& r)
{
    // Clearing first matters: the tests compare records with memcmp, and UrlIsIpv4 stays 0 here
    // although the block must carry the flag 1. The writer finds the address from the text, not
    // from this field.
    std::memset(&r, 0, sizeof r);
    FillField(r.ServerUrl, "1.2.3.4");
    r.Port = 1883;
    r.KeepAlive = 100;
    FillField(r.ClientId, "c1");
    FillField(r.PublishTopic, "pub/");
    FillField(r.CommandTopic, "cmd/");
    FillField(r.ResponseTopic, "res/");
    r.PublishInterval = 60;
    r.ResponseDelay = 10;
}

// Four parts, all numbers low byte first. The 32-byte head holds the platform, the tag "mqtt" and
// five section lengths: 0, 0x17 = 23, 0, 0x1B = 27 and 0x0E = 14, so 32 + 23 + 27 + 14 = 96 bytes.
// In section 2, 64 00 is the keep alive 100, 5B 07 is port 1883, and 04 03 01 01 are the lengths
// of address, client id, user name and password, the texts counted with their NUL. Section 4
// starts with 3C 00 and 0A 00, the interval 60 and the delay 10.
const char kGoldenStd[] = "00 00 6D 71 74 74 00 00 17 00 00 00 1B 00 0E 00"
                          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                          " 00 00 01 00 64 00 00 00 5B 07 04 03 01 01 01 02 03 04 63 31 00 00 00"
                          " 3C 00 0A 00 05 00 05 00 05 00 00 00 70 75 62 2F 00 63 6D 64 2F 00 72 65 73 2F 00"
                          " 01 00 0A 00 0A 00 03 00 01 00 54 31 00 00";

class MqttBlockTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        cfgMachine().comm.cmdGroup = 9;
        cfgMachine().comm.cmd_romSize = 16000;
    }
    // Reads a slot's whole container back through the parameter layer, so a test sees what was
    // stored and not what the writer returned. It uses EXPECT because gtest's ASSERT macros need a
    // void function.
    static std::vector<uint8_t> Slot(int slot)
    {
        std::vector<uint8_t> c(MqttContainer_Bytes, 0);
        DevParamOpReq req(DevBlk::ComMbmCmd + static_cast<uint32_t>(slot), DevOp::ap_r, c.data());
        EXPECT_TRUE(DevParam_Operate(Live(), req));
        return c;
    }
    // Runs the writer without the device. The platform picks which of the records in rs is
    // encoded; a refused encode gives an empty vector, which must not be indexed.
    static std::vector<uint8_t> Encode(int platform, const BrokerRecords& rs, const MqttCmdVector& cmds, int ch = 2,
                                       wxString* why = nullptr)
    {
        // The fill is not zero on purpose: a byte the writer forgets to set shows up as EE in the
        // comparisons with a zero tail.
        std::vector<uint8_t> c(MqttContainer_Bytes, 0xEE);
        if (!MqttBlock_Encode(c.data(), ch, platform, rs.r, cmds, why))
            c.clear();
        return c;
    }
};

} // namespace

TEST_F(MqttBlockTest, GoldenBlocks)
{
    BrokerRecords rs;
    Golden(rs.r[0]);
    Commands cmds;
    cmds.Add(10, "T1");
    const int slot = 3;
    wxString why;
    ASSERT_TRUE(MqttBlock_Write(Live(), slot, 2, 0, rs.r, cmds.v, &why)) << why;
    // The container's own 4-byte head comes before the block; its last two bytes are the block
    // size, 0x60 = 96.
    std::vector<uint8_t> expect = HexBytes("82 01 60 00");
    const std::vector<uint8_t> body = HexBytes(kGoldenStd);
    ASSERT_EQ(body.size(), 96u);
    expect.insert(expect.end(), body.begin(), body.end());
    expect.resize(MqttContainer_Bytes, 0);
    // The first 104 bytes, which are the head, the block and four bytes of the tail, are compared
    // as hex text for a readable failure. The next check covers the whole container, including the
    // zeros up to its end.
    EXPECT_EQ(testutil::Hex(Slot(slot).data(), 104), testutil::Hex(expect.data(), 104));
    EXPECT_EQ(Slot(slot), expect);

    // The cloud form: platform 1, TLS, a host with blanks around it, no command.
    _MqttBrokerStd& a = rs.r[1];
    // Golden clears the whole record, so it has to run before the cloud fields are filled in.
    Golden(a);
    FillField(a.ProductId, "PK");
    FillField(a.DeviceName, "dev");
    FillField(a.DeviceKey, "sec");
    FillField(a.RegionId, "cn-shanghai");
    a.SslTls = 1;
    a.AuthEnable = 1;
    FillField(a.UserName, "u");
    FillField(a.Password, "pw");
    FillField(a.ServerUrl, " broker.example ");
    Commands none;
    const std::vector<uint8_t> c = Encode(1, rs, none.v, 2);
    ASSERT_FALSE(c.empty());
    // The head of 32 plus the sections 31 + 37 + 10 + 27 + 4 gives 141.
    EXPECT_EQ(c[2] | c[3] << 8, 141);
    const uint8_t* b = c.data() + MqttContainer_HeadBytes;
    // Section 1 is 31 bytes: four 16-bit lengths, 8 bytes, then "PK", "dev", "sec" and
    // "cn-shanghai" with their NULs, 3 + 4 + 4 + 12 = 23.
    EXPECT_EQ(testutil::Hex(b, 16), "00 01 6D 71 74 74 1F 00 25 00 0A 00 1B 00 04 00");
    EXPECT_EQ(testutil::Hex(b + 32, 11), "03 00 04 00 04 00 0C 00 50 4B 00");
    // Section 2 follows the head and section 1. Its texts start at offset 14, and its length is 14
    // + 15 + 3 + 2 + 3 = 37 for host, client id, user name and password.
    const uint8_t* s2 = b + 32 + 31;
    EXPECT_EQ(s2[2], 0);  // host as text
    EXPECT_EQ(s2[10], 15); // "broker.example" and its NUL
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s2 + 14)), "broker.example");
    // Section 3 follows the 37 bytes of section 2. It is there because SslTls is 1, and is ten
    // zero bytes long.
    EXPECT_EQ(testutil::Hex(s2 + 37, 10), testutil::Hex(std::string(10, '\0')));
    // With no commands section 5 is still written, as four zero bytes that close the block.
    EXPECT_EQ(testutil::Hex(b + 141 - 4, 4), "00 00 00 00");
    for (size_t i = MqttContainer_HeadBytes + 141; i < c.size(); ++i)
        ASSERT_EQ(c[i], 0) << i;
}

TEST_F(MqttBlockTest, EdgeCasesOfTheWriterAndReader)
{
    BrokerRecords rs;
    Golden(rs.r[0]);
    // No TLS on the standard broker: section 4 right after section 2.
    {
        Commands none;
        const std::vector<uint8_t> c = Encode(0, rs, none.v);
        const uint8_t* b = c.data() + 4;
        EXPECT_EQ(b[6] | b[7] << 8, 0);
        EXPECT_EQ(b[10] | b[11] << 8, 0);
        // Sections 1 and 3 are empty here, so section 4 starts at 32 + 23 = 55, and its first
        // number is the publish interval.
        const size_t len2 = b[8] | b[9] << 8;
        EXPECT_EQ(b[32 + len2] | b[33 + len2] << 8, 60); // the publish interval
        EXPECT_EQ(b[14] | b[15] << 8, 4);                // empty list: len5 = 4
    }
    // Names: trimmed, empty ones kept in the block, dropped by the reader; UTF-8.
    struct NamesCase {
        // One input text with the packed bytes and name count expected in the block, and the text
        // expected from the reader.
        const char* tags;
        const char* packed;
        int count;
        const char* back;
    };
    // The first text gives five names, "a", "", "b", "", "c"; the comma at its end adds no sixth.
    // An empty name costs just its NUL, so the packed size is 2 + 1 + 2 + 1 + 2 = 8. The reader
    // then drops the empty names, and the text does not come back as it was typed.
    const NamesCase names[] = {
        {" a , ,b,, c,", "61 00 00 62 00 00 63 00", 5, "a,b,c"},
        {"\xE6\xB8\xA9\xE5\xBA\xA6", "E6 B8 A9 E5 BA A6 00", 1, "\xE6\xB8\xA9\xE5\xBA\xA6"},
    };
    for (const NamesCase& t : names) {
        Commands cmds;
        // The command without tags is put first, so that the one with names must move up to the
        // first place in section 5.
        cmds.Add(7, "").Add(5, wxString::FromUTF8(t.tags));
        const std::vector<uint8_t> c = Encode(0, rs, cmds.v);
        const uint8_t* b = c.data() + 4;
        // Start of section 5, leaving out the lengths of sections 1 and 3, which are 0 for this
        // record: 32 + 23 + 27 = 82. From there the command count is at +0, the first command's
        // name bytes at +6, its name count at +8 and its names at +10.
        const size_t s5 = 32 + (b[8] | b[9] << 8) + (b[12] | b[13] << 8);
        const std::vector<uint8_t> packed = HexBytes(t.packed);
        EXPECT_EQ(b[s5] | b[s5 + 1] << 8, 1) << t.tags; // the empty command is not counted
        EXPECT_EQ(b[s5 + 6] | b[s5 + 7] << 8, static_cast<int>(packed.size())) << t.tags;
        EXPECT_EQ(b[s5 + 8], t.count) << t.tags;
        EXPECT_EQ(testutil::Hex(b + s5 + 10, packed.size()), t.packed) << t.tags;
        BrokerRecords back;
        Commands loaded;
        int platform = -1;
        ASSERT_EQ(MqttBlock_Decode(c.data(), c.size(), back.r, platform, loaded.v), MqttLoad::Loaded);
        ASSERT_EQ(loaded.v.size(), 1u);
        EXPECT_EQ(loaded.v[0]->PollTime, 5);
        EXPECT_EQ(loaded.v[0]->Tags.utf8_string(), t.back);
    }
    // "1.2.3.4" comes back as text with the address flag.
    {
        Commands none;
        const std::vector<uint8_t> c = Encode(0, rs, none.v);
        BrokerRecords back;
        int platform = -1;
        Commands kept;
        // A command is in the list before decoding, to show that a loaded block with no commands
        // does not clear it.
        kept.Add(3, "K");
        ASSERT_EQ(MqttBlock_Decode(c.data(), c.size(), back.r, platform, kept.v), MqttLoad::Loaded);
        EXPECT_STREQ(back.r[0].ServerUrl, "1.2.3.4");
        EXPECT_EQ(back.r[0].UrlIsIpv4, 1);
        ASSERT_EQ(kept.v.size(), 1u); // an empty list leaves the page's commands
        EXPECT_EQ(kept.v[0]->Tags, "K");
    }
    // Hosts that fail the whole save; the slot keeps its bytes.
    Commands one;
    one.Add(10, "T1");
    ASSERT_TRUE(MqttBlock_Write(Live(), 4, 1, 0, rs.r, one.v));
    // Taken after a successful write, so an unchanged slot proves that the refused saves below
    // wrote nothing.
    const std::vector<uint8_t> before = Slot(4);
    // An empty label, an address with three parts, an address with a part above 255, a blank
    // inside the name, and no host at all. The two near-addresses must not pass as host names.
    for (const char* host : {"a..b", "1.2.3", "1.2.3.256", "a b.c", ""}) {
        // A fresh copy for each host, so the host is the one thing that can cause the refusal.
        BrokerRecords bad = rs;
        FillField(bad.r[0].ServerUrl, host);
        wxString why;
        EXPECT_FALSE(MqttBlock_Write(Live(), 4, 1, 0, bad.r, one.v, &why)) << host;
        EXPECT_TRUE(why.Contains("server")) << host << ": " << why;
        EXPECT_EQ(Slot(4), before) << host;
    }
}

TEST_F(MqttBlockTest, ReaderChoices)
{
    // A block stored for platform 3 refills record 3 only and selects it.
    BrokerRecords rs;
    Golden(rs.r[3]);
    FillField(rs.r[3].ProductId, "P");
    FillField(rs.r[3].DeviceName, "D");
    FillField(rs.r[3].DeviceKey, "K");
    Commands cmds;
    cmds.Add(9, "A,B");
    ASSERT_TRUE(MqttBlock_Write(Live(), 1, 5, 3, rs.r, cmds.v));
    BrokerRecords page;
    // Each record gets its own fill byte, 0x30 to 0x35, so a write into the wrong record shows up
    // in the memcmp below.
    for (int i = 0; i < MqttPlatform::Count; ++i)
        std::memset(&page.r[i], 0x30 + i, sizeof page.r[i]);
    const BrokerRecords untouched = page;
    Commands pageCmds;
    // This command must be replaced and not added to, since the stored block has commands of its
    // own.
    pageCmds.Add(1, "old");
    int platform = 0;
    ASSERT_EQ(MqttBlock_Read(Live(), 1, page.r, platform, pageCmds.v), MqttLoad::Loaded);
    EXPECT_EQ(platform, 3);
    for (int i = 0; i < MqttPlatform::Count; ++i)
        if (i != 3)
            EXPECT_EQ(std::memcmp(&page.r[i], &untouched.r[i], sizeof page.r[i]), 0) << i;
    // The reader sets Platform and UrlIsIpv4 itself; the source record has both at 0. As memcmp
    // looks at every byte, the record must also have lost its old fill of 0x33, even in fields the
    // block does not carry.
    _MqttBrokerStd want = rs.r[3];
    want.Platform = 3;
    want.UrlIsIpv4 = 1;
    EXPECT_EQ(std::memcmp(&page.r[3], &want, sizeof want), 0);
    ASSERT_EQ(pageCmds.v.size(), 1u);
    EXPECT_EQ(pageCmds.v[0]->Tags, "A,B");

    // Blocks that are not loaded still ask for the refill; a short or failed read does not.
    std::vector<uint8_t> good(MqttContainer_Bytes);
    ASSERT_TRUE(MqttBlock_Encode(good.data(), 5, 3, rs.r, cmds.v));
    // One way to spoil a good container, with the answer the reader must give. The lambdas capture
    // nothing, so a plain function pointer can hold them.
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
        MqttLoad answer;
    };
    // Indexes count from the container, so the block starts at 4. Index 6 is the first letter of
    // the tag and 5 the platform, valid from 0 to 5. Index 16 is the low byte of the length of
    // section 4; one more makes the sections add up to more than the block size. Size 31 is one
    // below the 32-byte head. The last case also has size 0, and both of these answer Nothing.
    const Damage damages[] = {
        {"no mqtt tag", [](std::vector<uint8_t>& c) { c[6] = 'x'; }, MqttLoad::Refill},
        {"platform 6", [](std::vector<uint8_t>& c) { c[5] = 6; }, MqttLoad::Refill},
        {"sections past the size", [](std::vector<uint8_t>& c) { c[4 + 12] += 1; }, MqttLoad::Refill},
        {"size below the head", [](std::vector<uint8_t>& c) { c[2] = 31, c[3] = 0; }, MqttLoad::Nothing},
        {"an empty block", [](std::vector<uint8_t>& c) { std::fill(c.begin(), c.end(), 0), c[0] = 0xFF; },
         MqttLoad::Nothing},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> c = good;
        d.apply(c);
        // Records, commands and platform start with known values, because a block that is not
        // loaded must leave all three alone, whether the answer is Refill or Nothing.
        BrokerRecords keep = untouched;
        Commands kept;
        kept.Add(1, "old");
        int p = -1;
        EXPECT_EQ(MqttBlock_Decode(c.data(), c.size(), keep.r, p, kept.v), d.answer) << d.what;
        EXPECT_EQ(p, -1) << d.what;
        EXPECT_EQ(std::memcmp(keep.r, untouched.r, sizeof keep.r), 0) << d.what;
        ASSERT_EQ(kept.v.size(), 1u) << d.what;
    }
    BrokerRecords keep;
    Commands kept;
    int p = -1;
    EXPECT_EQ(MqttBlock_Read(Live(), 12, keep.r, p, kept.v), MqttLoad::Nothing); // beyond the model's blocks
    EXPECT_EQ(MqttBlock_Read(Live(), -1, keep.r, p, kept.v), MqttLoad::Nothing);
}

TEST_F(MqttBlockTest, WriterLimitsFailWithTheirReason)
{
    BrokerRecords rs;
    Golden(rs.r[0]);
    Commands one;
    one.Add(10, "T1");
    ASSERT_TRUE(MqttBlock_Write(Live(), 2, 1, 0, rs.r, one.v));
    const std::vector<uint8_t> before = Slot(2);
    // Builds n names of the given width, joined by commas, with the letter going round from a to
    // z. One name takes width + 1 bytes in the block.
    auto names = [](int n, size_t width) {
        wxString t;
        for (int i = 0; i < n; ++i)
            t += (i ? "," : "") + wxString(static_cast<char>('a' + i % 26), width);
        return t;
    };
    // A change that breaks one limit, and a word the error text must contain. It needs
    // std::function because two of the lambdas capture names.
    struct Limit {
        const char* what;
        std::function<void(BrokerRecords&, Commands&)> make;
        const char* reason;
    };
    // Each case crosses one limit. 256 names of one letter take only 512 bytes, so the count is
    // what fails; 100 names of 90 letters stay under the count but need 100 * 91 = 9100 bytes. The
    // last two fill a field to its end, leaving no NUL. DeviceKey is checked although platform 0
    // does not store it.
    const Limit limits[] = {
        {"password of 255 bytes", [](BrokerRecords& r, Commands&) { FillField(r.r[0].Password, std::string(255, 'p')); },
         "password"},
        {"256 names", [&](BrokerRecords&, Commands& c) { c.Add(1, names(256, 1)); }, "256"},
        {"block over 8,192 bytes", [&](BrokerRecords&, Commands& c) { c.Add(1, names(100, 90)); }, "8192"},
        {"client id without its end",
         [](BrokerRecords& r, Commands&) { std::memset(r.r[0].ClientId, 'c', sizeof r.r[0].ClientId); }, "Mqtt ClientId"},
        {"key without its end",
         [](BrokerRecords& r, Commands&) { std::memset(r.r[0].DeviceKey, 'k', sizeof r.r[0].DeviceKey); }, "DeviceKey"},
    };
    for (const Limit& l : limits) {
        BrokerRecords r = rs;
        // The list already holds a valid command, so the command added by a case is the second
        // one, and a bad second command must still fail the whole write.
        Commands c;
        c.Add(10, "T1");
        l.make(r, c);
        wxString why;
        EXPECT_FALSE(MqttBlock_Write(Live(), 2, 1, 0, r.r, c.v, &why)) << l.what;
        EXPECT_TRUE(why.Contains(l.reason)) << l.what << ": " << why;
        EXPECT_EQ(Slot(2), before) << l.what;
    }
    // The largest password and a command of 255 names still fit.
    BrokerRecords r = rs;
    // 254 characters and the NUL make 255, the most that the single length byte of the password in
    // section 2 can hold.
    FillField(r.r[0].Password, std::string(254, 'p'));
    Commands c;
    // 255 is likewise the top value of the byte that holds the name count.
    c.Add(1, names(255, 1));
    EXPECT_TRUE(MqttBlock_Write(Live(), 2, 1, 0, r.r, c.v));
}

// Random records of all six platforms through our writer and the python codec,
// and python's blocks through our reader.
TEST_F(MqttBlockTest, AgreesWithAnIndependentCodec)
{
    // The fixed seed makes a failing case number come back on the next run with the same standard
    // library.
    std::mt19937 rng(20261215);
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A random text of 0 to maxLen characters. The alphabet has no comma and no blank, so a text
    // used as a tag name is never split or trimmed.
    auto text = [&](int maxLen) {
        static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_/+=#$";
        std::string s(static_cast<size_t>(num(0, maxLen)), 'a');
        // sizeof counts the closing NUL, and num includes its upper bound, so the last index is
        // sizeof - 2.
        for (char& ch : s)
            ch = alphabet[num(0, sizeof alphabet - 2)];
        return s;
    };
    testutil::TempDir dir;
    const int kCases = 300;
    // Records, command texts and platforms are kept for all cases, since the second half of the
    // test compares them with python's blocks.
    std::vector<BrokerRecords> cases(kCases);
    std::vector<std::vector<std::pair<uint16_t, std::string>>> commands(kCases);
    std::vector<int> platforms(kCases);
    std::string ours, json = "[";
    for (int i = 0; i < kCases; ++i) {
        // The platforms take turns, so 300 cases give each of the six 50 blocks.
        const int p = i % MqttPlatform::Count;
        platforms[static_cast<size_t>(i)] = p;
        _MqttBrokerStd& r = cases[static_cast<size_t>(i)].r[p];
        FillField(r.ClientId, text(127));
        FillField(r.UserName, text(127));
        FillField(r.Password, text(254));
        FillField(r.PublishTopic, text(127));
        FillField(r.CommandTopic, text(127));
        FillField(r.ResponseTopic, text(127));
        FillField(r.ProductId, text(191));
        FillField(r.DeviceName, text(63));
        FillField(r.DeviceKey, text(511));
        FillField(r.RegionId, text(127));
        // About half the hosts are addresses. The others start with up to two blanks and an "h",
        // which keeps them from being read as an address, and may end in blanks that the writer
        // must trim.
        if (num(0, 1))
            FillField(r.ServerUrl, std::to_string(num(0, 255)) + "." + std::to_string(num(0, 255)) + "." +
                                 std::to_string(num(0, 255)) + "." + std::to_string(num(0, 255)));
        else
            FillField(r.ServerUrl, std::string(static_cast<size_t>(num(0, 2)), ' ') + "h" + std::to_string(num(0, 999)) +
                                 ".example.net" + std::string(static_cast<size_t>(num(0, 2)), ' '));
        r.Port = static_cast<uint16_t>(num(0, 65535));
        r.KeepAlive = static_cast<uint16_t>(num(0, 65535));
        r.PublishInterval = static_cast<uint16_t>(num(0, 65535));
        r.ResponseDelay = static_cast<uint16_t>(num(0, 65535));
        r.AuthEnable = static_cast<uint8_t>(num(0, 1));
        r.SslTls = static_cast<uint8_t>(num(0, 1));
        Commands cmds;
        // Up to six commands of up to eight names each. Names may be empty or start with a blank,
        // and about one text in six ends in a three-byte UTF-8 character.
        for (int k = num(0, 6); k > 0; --k) {
            std::string tags;
            for (int n = num(0, 8); n > 0; --n)
                tags += std::string(static_cast<size_t>(num(0, 1)), ' ') + text(12) + (n > 1 ? "," : "");
            if (num(0, 5) == 0)
                tags += "\xE6\xB8\xA9";
            const uint16_t poll = static_cast<uint16_t>(num(0, 65535));
            cmds.Add(poll, wxString::FromUTF8(tags));
            // The text is stored as generated, before any trimming, so both the codec and the
            // later check work out the expected names for themselves.
            commands[static_cast<size_t>(i)].push_back({poll, tags});
        }
        const int ch = num(0, 63);
        std::vector<uint8_t> c(MqttContainer_Bytes);
        wxString why;
        ASSERT_TRUE(MqttBlock_Encode(c.data(), ch, p, cases[static_cast<size_t>(i)].r, cmds.v, &why)) << why;
        // Every container has the same length, so case i starts at i * MqttContainer_Bytes in the
        // joined file.
        ours.append(reinterpret_cast<const char*>(c.data()), c.size());
        // Texts travel as hex digits, so the JSON needs no escaping and UTF-8 bytes arrive
        // unchanged.
        auto hex = [](const char* s) {
            static const char d[] = "0123456789abcdef";
            std::string h;
            for (const unsigned char* u = reinterpret_cast<const unsigned char*>(s); *u; ++u)
                h += {d[*u >> 4], d[*u & 15]};
            return h;
        };
        // One object per case: platform, channel, "f" for the texts in hex, "n" for the numbers,
        // and "cmds" as pairs of poll time and tags in hex.
        json += std::string(i ? "," : "") + "{\"p\":" + std::to_string(p) + ",\"ch\":" + std::to_string(ch) + ",\"f\":{";
        const std::pair<const char*, const char*> texts[] = {
            {"ClientId", r.ClientId},         {"UserName", r.UserName},           {"Password", r.Password},
            {"ServerUrl", r.ServerUrl},       {"PublishTopic", r.PublishTopic},   {"CommandTopic", r.CommandTopic},
            {"ResponseTopic", r.ResponseTopic}, {"ProductId", r.ProductId},       {"DeviceName", r.DeviceName},
            {"DeviceKey", r.DeviceKey},       {"RegionId", r.RegionId}};
        for (size_t t = 0; t < std::size(texts); ++t)
            json += std::string(t ? "," : "") + "\"" + texts[t].first + "\":\"" + hex(texts[t].second) + "\"";
        json += "},\"n\":{\"Port\":" + std::to_string(r.Port) + ",\"KeepAlive\":" + std::to_string(r.KeepAlive) +
                ",\"PublishInterval\":" + std::to_string(r.PublishInterval) +
                ",\"ResponseDelay\":" + std::to_string(r.ResponseDelay) +
                ",\"AuthEnable\":" + std::to_string(r.AuthEnable) + ",\"SslTls\":" + std::to_string(r.SslTls) +
                "},\"cmds\":[";
        for (size_t k = 0; k < commands[static_cast<size_t>(i)].size(); ++k)
            json += std::string(k ? "," : "") + "[" + std::to_string(commands[static_cast<size_t>(i)][k].first) +
                    ",\"" + hex(commands[static_cast<size_t>(i)][k].second.c_str()) + "\"]";
        json += "]}";
    }
    json += "]";
    ASSERT_TRUE(testutil::WriteFile(dir.file("cases.json"), json));
    ASSERT_TRUE(testutil::WriteFile(dir.file("ours.bin"), ours));
    std::string out;
    // The codec gets our cases and our blocks and leaves its own blocks in theirs.bin, which is
    // read back below. Its error output is joined to the normal output so that a failure can show
    // it.
    const int rc = testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/config/mqtt/mqtt_block_codec.py check " +
                                     dir.file("cases.json") + " " + dir.file("ours.bin") + " " + dir.file("theirs.bin") +
                                     " 2>&1",
                                 &out);
    EXPECT_EQ(rc, 0) << out.substr(0, 4000);
    // The exit code alone would not show how many blocks were compared, so the count must be
    // reported too.
    EXPECT_NE(out.find("ok " + std::to_string(kCases)), std::string::npos) << out.substr(0, 4000);

    // Python's blocks through our reader give the records back.
    std::string theirs;
    ASSERT_TRUE(testutil::ReadFile(dir.file("theirs.bin"), theirs));
    // Equal sizes keep the offsets in the loop below inside the buffer.
    ASSERT_EQ(theirs.size(), ours.size());
    for (int i = 0; i < kCases; ++i) {
        const int p = platforms[static_cast<size_t>(i)];
        BrokerRecords back;
        Commands cmds;
        int platform = -1;
        ASSERT_EQ(MqttBlock_Decode(reinterpret_cast<const uint8_t*>(theirs.data()) + i * MqttContainer_Bytes,
                                   MqttContainer_Bytes, back.r, platform, cmds.v),
                  MqttLoad::Loaded);
        EXPECT_EQ(platform, p);
        // The input record is turned into what a reader can know from the block: the platform and
        // address flag are set, fields the platform does not carry are cleared, and the host is in
        // its stored form.
        _MqttBrokerStd want = cases[static_cast<size_t>(i)].r[p];
        want.Platform = static_cast<uint32_t>(p);
        // What the block does not carry for the platform comes back zero.
        if (p == MqttPlatform::Std || p == MqttPlatform::Baidu)
            std::memset(want.ProductId, 0, sizeof want.ProductId);
        if (p != MqttPlatform::Aliyun)
            std::memset(want.RegionId, 0, sizeof want.RegionId);
        if (p == MqttPlatform::Std) {
            std::memset(want.DeviceName, 0, sizeof want.DeviceName);
            std::memset(want.DeviceKey, 0, sizeof want.DeviceKey);
        }
        uint8_t address[4];
        wxString host = wxString::FromUTF8(want.ServerUrl);
        want.UrlIsIpv4 = 0;
        // An address is carried as four bytes and comes back in plain dotted form; any other host
        // comes back without the blanks at its two ends.
        if (StrToIpv4(host, address)) {
            want.UrlIsIpv4 = 1;
            FillField(want.ServerUrl, wxString::Format("%u.%u.%u.%u", address[0], address[1], address[2], address[3])
                                    .ToStdString());
        } else {
            FillField(want.ServerUrl, host.Trim(true).Trim(false).ToStdString());
        }
        EXPECT_EQ(std::memcmp(&back.r[p], &want, sizeof want), 0) << "case " << i;
        const auto& given = commands[static_cast<size_t>(i)];
        size_t k = 0;
        // g runs over the commands as generated, k over the ones read back. k moves on only for
        // commands with a text, because the writer leaves out those without one.
        for (const auto& g : given) {
            // Only an empty text is skipped. A text of nothing but blanks or commas still counts
            // as a command and is expected back with empty Tags.
            if (g.second.empty())
                continue;
            ASSERT_LT(k, cmds.v.size()) << "case " << i;
            EXPECT_EQ(cmds.v[k]->PollTime, g.first);
            wxArrayString pieces;
            StrSplitTrim(pieces, wxString::FromUTF8(g.second), ",");
            // Repeats the reader's rule for names: trimmed, empty ones dropped, the rest joined by
            // single commas.
            wxString joined;
            for (const wxString& piece : pieces)
                if (!piece.empty())
                    joined += (joined.empty() ? "" : ",") + piece;
            EXPECT_EQ(cmds.v[k]->Tags, joined) << "case " << i;
            ++k;
        }
        if (k > 0)
            EXPECT_EQ(k, cmds.v.size()) << "case " << i;
    }
}

// Damaged blocks: the reader stays inside the container, stores every text
// terminated inside its field, and stops a command whose names run past the
// section.
TEST_F(MqttBlockTest, DamagedBlocksStayInsideTheirBounds)
{
    BrokerRecords rs;
    for (int p = 0; p < MqttPlatform::Count; ++p) {
        Golden(rs.r[p]);
        FillField(rs.r[p].ProductId, "product");
        FillField(rs.r[p].DeviceName, "device");
        FillField(rs.r[p].DeviceKey, "key");
        FillField(rs.r[p].RegionId, "region");
        // TLS is on for the odd platforms, so the damaged blocks come with and without section 3.
        rs.r[p].SslTls = p % 2;
        FillField(rs.r[p].ServerUrl, "mqtt.example.org");
    }
    // Names of several lengths and counts, so section 5 has more than one command boundary to
    // damage.
    Commands cmds;
    cmds.Add(10, "T1,T2").Add(20, "alpha,beta,gamma").Add(30, "x");
    std::mt19937 rng(7);
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 3000; ++round) {
        const int p = round % MqttPlatform::Count;
        std::vector<uint8_t> good(MqttContainer_Bytes);
        ASSERT_TRUE(MqttBlock_Encode(good.data(), 1, p, rs.r, cmds.v));
        // The block size without the container's 4-byte head; the last byte of the block is
        // therefore at size + 3.
        const size_t size = good[2] | good[3] << 8;
        // The damaged copy sits at the end of a heap buffer of its own length, so
        // the sanitizer sees any read past it.
        size_t length = MqttContainer_Bytes;
        std::vector<uint8_t> c = good;
        switch (round % 3) {
        case 0: // truncated
            // From nothing at all up to size + 4, which is the head and the complete block without
            // the zero tail.
            length = static_cast<size_t>(num(0, static_cast<int>(size) + 4));
            break;
        case 1: // flipped bits
            for (int k = num(1, 8); k > 0; --k)
                c[static_cast<size_t>(num(4, static_cast<int>(size) + 3))] ^= static_cast<uint8_t>(1 << num(0, 7));
            break;
        default: // forged length fields
            for (int k = num(1, 4); k > 0; --k) {
                // The range ends one byte earlier than for the flipped bits, because two bytes are
                // written. With 0xFF as the high byte the number is at least 65280, far more than
                // a block can hold; with 0 it is a small number that may look valid.
                const size_t at = static_cast<size_t>(num(4, static_cast<int>(size) + 2));
                c[at] = static_cast<uint8_t>(num(0, 255));
                c[at + 1] = static_cast<uint8_t>(num(0, 1) ? 0xFF : 0);
            }
            break;
        }
        // A cut to length 0 still gets one byte of memory, while the reader is told 0.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
        std::memcpy(exact.get(), c.data(), length);
        BrokerRecords back;
        Commands loaded;
        int platform = -1;
        // The answer is not checked, since some damage leaves a block that can be loaded and some
        // does not. What must hold either way is checked below.
        MqttBlock_Decode(exact.get(), length, back.r, platform, loaded.v);
        // All records are looked at, not only the chosen one, because a forged platform byte can
        // send the texts to another record.
        for (const _MqttBrokerStd& r : back.r) {
            for (const auto& [text, width] : std::initializer_list<std::pair<const char*, size_t>>{
                     {r.ClientId, sizeof r.ClientId},
                     {r.UserName, sizeof r.UserName},
                     {r.Password, sizeof r.Password},
                     {r.ServerUrl, sizeof r.ServerUrl},
                     {r.PublishTopic, sizeof r.PublishTopic},
                     {r.CommandTopic, sizeof r.CommandTopic},
                     {r.ResponseTopic, sizeof r.ResponseTopic},
                     {r.ProductId, sizeof r.ProductId},
                     {r.DeviceName, sizeof r.DeviceName},
                     {r.DeviceKey, sizeof r.DeviceKey},
                     {r.RegionId, sizeof r.RegionId}})
                ASSERT_NE(std::memchr(text, 0, width), nullptr) << "round " << round;
        }
        for (const _MqttCmdStd* command : loaded.v)
            ASSERT_LE(command->Tags.length(), size) << "round " << round;
    }
    // A command whose names run past section 5 is not read; those before it are.
    std::vector<uint8_t> c(MqttContainer_Bytes);
    ASSERT_TRUE(MqttBlock_Encode(c.data(), 1, 0, rs.r, cmds.v));
    uint8_t* b = c.data() + 4;
    // Platform 0 without TLS has no section 1 or 3, so two lengths are enough to find section 5.
    const size_t s5 = 32 + (b[8] | b[9] << 8) + (b[12] | b[13] << 8);
    // 4 bytes open the section, 6 open the first command, and its names take 6.
    const size_t second = s5 + 4 + 6 + 6; // after "T1\0T2\0"
    // The true value is 17, for "alpha", "beta" and "gamma" with their NULs; 0xF0 makes it 240.
    b[second + 2] = 0xF0;                 // its name bytes run far past the section
    BrokerRecords back;
    Commands loaded;
    int platform = -1;
    ASSERT_EQ(MqttBlock_Decode(c.data(), c.size(), back.r, platform, loaded.v), MqttLoad::Loaded);
    // The third command is intact but lost as well, because its start can only be found through
    // the length of the second.
    ASSERT_EQ(loaded.v.size(), 1u);
    EXPECT_EQ(loaded.v[0]->Tags, "T1,T2");
    // A text of the block longer than its field is cut to the field with its end.
    c.assign(MqttContainer_Bytes, 0);
    FillField(rs.r[2].DeviceName, "d");
    ASSERT_TRUE(MqttBlock_Encode(c.data(), 1, 2, rs.r, cmds.v));
    // Baidu: lengths of DeviceName and DeviceKey, then "d\0": forge a name of 80 bytes
    // over the key's room by rewriting the section with a longer first text.
    b = c.data() + 4;
    // Lengths 81 and 4, the NUL included, then the two texts: 4 + 81 + 4 = 89 bytes in place of
    // the 10 that "d" and "key" needed.
    std::vector<uint8_t> sec1 = {81, 0, 4, 0};
    sec1.insert(sec1.end(), 80, 'n');
    sec1.push_back(0);
    sec1.insert(sec1.end(), {'k', 'e', 'y', 0});
    const size_t oldLen1 = b[6] | b[7] << 8;
    // The sections behind section 1 are copied out first, because the longer section is written
    // over the place where they stood.
    std::vector<uint8_t> rest(b + 32 + oldLen1, b + (c[2] | c[3] << 8));
    std::memcpy(b + 32, sec1.data(), sec1.size());
    std::memcpy(b + 32 + sec1.size(), rest.data(), rest.size());
    // 89 fits the low byte, and the high byte is already 0.
    b[6] = static_cast<uint8_t>(sec1.size());
    // The container's size has to grow with the section, or the section lengths would add up to
    // more than the block and it would not be loaded.
    const size_t size = 32 + sec1.size() + rest.size();
    c[2] = static_cast<uint8_t>(size);
    c[3] = static_cast<uint8_t>(size >> 8);
    // The list still holds the command from the decode above.
    MqttCmd_Clear(loaded.v);
    ASSERT_EQ(MqttBlock_Decode(c.data(), c.size(), back.r, platform, loaded.v), MqttLoad::Loaded);
    // The field takes 63 characters and the NUL. The key must still be right, which shows that the
    // reader moves on by the stored length of 81 and not by the shortened text.
    EXPECT_EQ(std::string(back.r[2].DeviceName), std::string(63, 'n'));
    EXPECT_STREQ(back.r[2].DeviceKey, "key");
}
