// The MQTT settings of a TCP channel as its command group carries them: the
// head and five sections byte for byte, the section lengths per platform and
// option, and a stored text longer than its field.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "config/mqtt/MqttBlock.h"
#include "tests/config/channels/MqttRecordCases.h"

namespace {

using BlockBytes = std::vector<uint8_t>;

using mqttcase::BrokerRecords;
using mqttcase::Set;

// Both bytes are promoted to int and << binds tighter than |, so the low byte comes first whatever
// the host's byte order: 51 00 gives 0x51 = 81.
uint16_t LeWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// EXPECT_TRUE is needed here because the ASSERT macros return without a value and do not compile
// in a function that returns one. After a failed encode the container is still returned, so a test
// goes on to compare its bytes and reports further mismatches.
BlockBytes Encode(int channelId, int platform, const BrokerRecords& rec, const MqttCmdVector& commands = {})
{
    // The 0xAB fill stands in for old contents. A byte the encoder forgets to write then shows up,
    // which a zeroed container would hide.
    BlockBytes container(MqttContainer_Bytes, 0xAB);
    wxString why;
    EXPECT_TRUE(MqttBlock_Encode(container.data(), channelId, platform, rec.r, commands, &why)) << why;
    return container;
}

} // namespace

TEST(MqttSettingsRecord, StandardBrokerByAddressIsTheStoredBytes)
{
    BrokerRecords rec;
    _MqttBrokerStd& r = rec.r[MqttPlatform::Std];
    mqttcase::StandardBroker(r);

    const BlockBytes c = Encode(0x45, MqttPlatform::Std, rec);
    // The head is 32 bytes: platform at 1, the letters "mqtt" at 2, and from 6 the five section
    // lengths 0, 25, 0, 20 and 4 as little-endian words. 32 + 25 + 20 + 4 = 81. Section 2 has 14
    // fixed bytes, with port 1883 as 5B 07 and the lengths 4, 3, 2, 2, then the four address bytes
    // and the texts with their NULs.
    const BlockBytes golden = {0x00, 0x00, 0x6D, 0x71, 0x74, 0x74, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x14, 0x00, 0x04, 0x00,
                      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                      0x00, 0x00, 0x01, 0x01, 0x3C, 0x00, 0x00, 0x00, 0x5B, 0x07, 0x04, 0x03, 0x02, 0x02, 0x0A, 0x14,
                      0x1E, 0x28, 0x63, 0x31, 0x00, 0x75, 0x00, 0x70, 0x00, 0x05, 0x00, 0x0A, 0x00, 0x04, 0x00, 0x02,
                      0x00, 0x02, 0x00, 0x00, 0x00, 0x61, 0x2F, 0x62, 0x00, 0x63, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00,
                      0x00};
    ASSERT_EQ(golden.size(), 81u);
    // Group head: (id & 0x3F) | 0x80, one packed unit, 81 bytes.
    EXPECT_EQ(BlockBytes(c.begin(), c.begin() + 4), (BlockBytes{0x85, 0x01, 0x51, 0x00}));
    EXPECT_EQ(BlockBytes(c.begin() + 4, c.begin() + 4 + 81), golden);
    // 85 is the 4-byte group head plus the 81-byte block. The encoder has to clear the rest of the
    // container, which Encode had filled with 0xAB.
    EXPECT_EQ(BlockBytes(c.begin() + 4 + 81, c.end()), BlockBytes(c.size() - 85, 0));

    BrokerRecords back;
    // -1 is no platform, so the check below passes only if the decoder sets the value.
    int platform = -1;
    MqttCmdVector commands;
    ASSERT_EQ(MqttBlock_Decode(c.data(), c.size(), back.r, platform, commands), MqttLoad::Loaded);
    EXPECT_EQ(platform, MqttPlatform::Std);
    _MqttBrokerStd expected = r;
    // The input record leaves this flag 0. The encoder recognises the address from its text and
    // stores host kind 1, which the decoder hands back as the flag.
    expected.UrlIsIpv4 = 1;
    EXPECT_STREQ(back.r[0].ServerUrl, "10.20.30.40");
    // The comparison covers the whole record, including the bytes behind each NUL. The decoder
    // must leave those zero, as Set does, or equal texts would still compare unequal.
    EXPECT_EQ(std::memcmp(&back.r[0], &expected, sizeof expected), 0);
    EXPECT_TRUE(commands.empty());
}

TEST(MqttSettingsRecord, SectionLengthsByPlatformAndOption)
{
    // The five lengths stand in the order of the head's words from offset 6. hostKind is byte 2 of
    // section 2: 0 for a name, 1 for an IPv4 address.
    struct Case {
        const char* name;
        int platform;
        std::function<void(_MqttBrokerStd&)> setup;
        uint16_t lengths[5];
        uint8_t hostKind;
    };
    // The common base of the cases. "broker.example" takes 14 characters and a NUL, so section 2
    // is 14 + 15 + 3 = 32 bytes, and the topics make section 4 12 + 12 = 24. An empty text still
    // costs its NUL, hence the three single bytes.
    const auto host = [](_MqttBrokerStd& r) {
        Set(r.ServerUrl, "broker.example");
        Set(r.PublishTopic, "t1");
        Set(r.CommandTopic, "t22");
        Set(r.ResponseTopic, "t333");
    };
    // h = 15, client id, user name and password 1 each, topics 3 + 4 + 5.
    const Case cases[] = {
        {"host name, empty texts", MqttPlatform::Std, host, {0, 14 + 15 + 3, 0, 12 + 12, 4}, 0},
        {"TLS", MqttPlatform::Std, [&](_MqttBrokerStd& r) { host(r); r.SslTls = 1; }, {0, 32, 10, 24, 4}, 0},
        {"platform 0 ignores the cloud texts", MqttPlatform::Std,
         [&](_MqttBrokerStd& r) { host(r); Set(r.ProductId, "pid"); Set(r.DeviceKey, "key"); }, {0, 32, 0, 24, 4}, 0},
        {"platform 2: device name and key", MqttPlatform::Baidu,
         [&](_MqttBrokerStd& r) { host(r); Set(r.DeviceName, "dev"); Set(r.DeviceKey, "k3y5"); },
         {4 + 4 + 5, 32, 0, 24, 4}, 0},
        {"platform 1: four texts", MqttPlatform::Aliyun,
         [&](_MqttBrokerStd& r) { host(r); Set(r.ProductId, "p"); Set(r.RegionId, "cn"); }, {8 + 2 + 1 + 1 + 3, 32, 0, 24, 4},
         0},
        {"platform 5: three texts", MqttPlatform::Onenet, [&](_MqttBrokerStd& r) { host(r); }, {6 + 3, 32, 0, 24, 4}, 0},
        {"address host", MqttPlatform::Std, [&](_MqttBrokerStd& r) { host(r); Set(r.ServerUrl, " 192.0.2.7 "); },
         {0, 14 + 4 + 3, 0, 24, 4}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BrokerRecords rec;
        // The platform number is also the index into the records, so the one record filled here is
        // the one the encoder has to pick.
        k.setup(rec.r[k.platform]);
        const BlockBytes c = Encode(9, k.platform, rec);
        const uint8_t* b = c.data() + 4;
        // Starts with the fixed head. The plain host case adds 0 + 32 + 0 + 24 + 4 and ends at 92,
        // which the group head must state as well.
        uint32_t total = 32;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(LeWord(b + 6 + 2 * i), k.lengths[i]) << "section " << i + 1;
            total += LeWord(b + 6 + 2 * i);
        }
        EXPECT_EQ(LeWord(c.data() + 2), total);
        EXPECT_EQ(b[1], k.platform);
        // Sections follow one another without gaps, so section 2 moves by the length of section 1,
        // which is 0 on platform 0 and 13 in the platform 2 case.
        const uint8_t* s2 = b + 32 + k.lengths[0];
        EXPECT_EQ(s2[2], k.hostKind);
        // With TLS on, section 3 lies directly behind section 2 and holds ten zero bytes.
        if (k.lengths[2])
            EXPECT_EQ(BlockBytes(s2 + k.lengths[1], s2 + k.lengths[1] + 10), BlockBytes(10, 0));
        // The empty command list is four zero bytes after the topics.
        const uint8_t* s5 = b + total - 4;
        EXPECT_EQ(BlockBytes(s5, s5 + 4), BlockBytes(4, 0));
    }
}

TEST(MqttSettingsRecord, PasswordLengthByteAndTextsLongerThanTheirField)
{
    BrokerRecords rec;
    _MqttBrokerStd& r = rec.r[0];
    Set(r.ServerUrl, "broker.example");
    // With its NUL this is the longest password a one-byte length can state. The offset below is
    // group head 4, block head 32, then byte 13 of section 2; it holds because platform 0 has an
    // empty section 1.
    Set(r.Password, std::string(254, 'x'));
    const BlockBytes c = Encode(1, 0, rec);
    EXPECT_EQ(c[4 + 32 + 13], 255); // 254 characters and the NUL

    // A stored publish topic of 200 bytes is cut to its 128-byte field.
    const std::string name = "broker.example";
    // The block is built by hand because Set would cut the topic before the encoder saw it. The
    // length words start as 0 and are filled in below.
    BlockBytes block = {0, 0, 'm', 'q', 't', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    block.resize(32, 0);
    // 14 fixed bytes, 15 for the name with its NUL and 3 for the empty texts: 32. It fits the low
    // byte, so the high byte at 9 stays 0.
    const uint16_t len2 = static_cast<uint16_t>(14 + name.size() + 1 + 3);
    const uint16_t len4 = 12 + 201 + 1 + 1;
    block[8] = static_cast<uint8_t>(len2);
    block[12] = static_cast<uint8_t>(len4);
    block[13] = static_cast<uint8_t>(len4 >> 8);
    block[14] = 4;
    const BlockBytes s2 = {0, 0, 0, 0, 60, 0, 0, 0, 0x5B, 0x07, static_cast<uint8_t>(name.size() + 1), 1, 1, 1};
    block.insert(block.end(), s2.begin(), s2.end());
    block.insert(block.end(), name.begin(), name.end());
    // The NUL of the name, then the empty client id, user name and password.
    block.insert(block.end(), {0, 0, 0, 0});
    // Section 4 starts with interval 5 and delay 0, then the topic lengths 201, 1 and 1, NULs
    // included.
    block.insert(block.end(), {5, 0, 0, 0, 201, 0, 1, 0, 1, 0, 0, 0});
    block.insert(block.end(), 200, 't');
    // The NUL of the long topic, two empty topics and the four bytes of the empty command list.
    block.insert(block.end(), {0, 0, 0, 0, 0, 0, 0});
    BlockBytes container = {0x81, 0x01, static_cast<uint8_t>(block.size()), static_cast<uint8_t>(block.size() >> 8)};
    // Checks the hand-built block against its own lengths, 32 + 32 + 215 + 4 = 283, so that a slip
    // here is not taken for a decoder error.
    ASSERT_EQ(block.size(), 32u + len2 + len4 + 4);
    container.insert(container.end(), block.begin(), block.end());
    container.resize(MqttContainer_Bytes, 0);
    const BlockBytes stored = Encode(1, 0, rec);

    BrokerRecords back;
    int platform = -1;
    MqttCmdVector commands;
    bool cut = false;
    ASSERT_EQ(MqttBlock_Decode(container.data(), container.size(), back.r, platform, commands, &cut), MqttLoad::Loaded);
    EXPECT_TRUE(cut);
    // The 128-byte field keeps 127 characters, as the last byte is the NUL.
    EXPECT_EQ(std::string(back.r[0].PublishTopic), std::string(127, 't'));
    EXPECT_STREQ(back.r[0].ServerUrl, "broker.example");

    // An ordinary block reports nothing cut.
    cut = true;
    ASSERT_EQ(MqttBlock_Decode(stored.data(), stored.size(), back.r, platform, commands, &cut), MqttLoad::Loaded);
    EXPECT_FALSE(cut);
}
