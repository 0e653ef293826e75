/*
 * Feeds hand-built reply bytes, paired with the request they answer, to ModbusReplyCheck and
 * compares its result code, 0 for an accepted reply. The fixture installs a RecordingStore before
 * each test and removes it afterwards, so whatever the check passes on ends up in that store's
 * call list and last block. Tests therefore look at two things: the code returned, and whether the
 * store was called with the right bytes. The store can also be told which status to answer, which
 * shows how its failures turn into result codes. Cases that share one store clear its records
 * between checks.
 */
#include "comm/InstallPoints.h"
#include "comm/modbus/Handshake.h"
#include "comm/modbus/ReplyCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records what the reply check stores; answers with configurable statuses.
class RecordingStore : public IReplyStore
{
public:
    int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area) override
    {
        // std::to_string widens the uint8_t arguments to int, so the log holds decimal text: area
        // 2, address 0x0102 and count 4 become "read 2 258 4".
        calls.push_back("read " + std::to_string(area) + " " + std::to_string(address) + " " +
                        std::to_string(count));
        block.assign(data, data + count);
        // The call is logged even when a failing status is returned, so a test of statuses must
        // look at the result code rather than at the log.
        return readStatus;
    }
    int StoreSrcHead(const uint8_t* head) override
    {
        calls.push_back("srchead");
        block.assign(head, head + 16);
        return srcStatus;
    }
    void SetPlcRunStatus(const uint8_t* b) override { Keep("run", b, 24); }
    void SetPlcDevInfo(const uint8_t* b) override { Keep("devinfo", b, 24); }
    int SetPlcDevInfoChecked(const uint8_t* b) override
    {
        // Bytes 4 to 15 of the block must equal identity. A mismatch returns before Keep, so a
        // refused block leaves no trace in calls.
        if (std::memcmp(b + 4, identity, 12) != 0)
            return 3;
        Keep("devinfo-checked", b, 24);
        return 0;
    }
    void SetPlcExtStatus(const uint8_t* b) override { Keep("ext", b, 24); }
    void SetPlcInfoBlock(const uint8_t* b) override { Keep("info", b, 100); }
    void SetPlcMode(uint8_t m) override { calls.push_back("mode " + std::to_string(m)); }

    void Keep(const char* what, const uint8_t* b, size_t n)
    {
        calls.push_back(what);
        // Copies the bytes, since the pointer refers to the caller's reply buffer, which may be
        // gone when the test compares. Only the latest block is held.
        block.assign(b, b + n);
    }

    std::vector<std::string> calls;
    std::vector<uint8_t> block;
    int readStatus = 0;
    int srcStatus = 0;
    uint8_t identity[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

class ReplyCheck : public ::testing::Test
{
protected:
    void SetUp() override { InstallReplyStore(&store); }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { InstallReplyStore(nullptr); }

    static StrModbusReq Req(std::vector<uint8_t> pdu)
    {
        StrModbusReq q;
        q.reqLen = static_cast<uint16_t>(pdu.size());
        // No length check is made here: the bytes given must fit into q.pdu.
        std::memcpy(q.pdu, pdu.data(), pdu.size());
        return q;
    }
    // A reply of n bytes: the given head, then the fill pattern 0x10, 0x11, ...
    static std::vector<uint8_t> Reply(std::vector<uint8_t> head, size_t n)
    {
        std::vector<uint8_t> r = head;
        // The fill byte depends on its index in the reply, not on its distance from the head:
        // after a two-byte head the first fill byte is 0x12, at index 2.
        for (size_t i = r.size(); i < n; ++i)
            r.push_back(static_cast<uint8_t>(0x10 + i));
        // Has an effect only when the head is longer than n, which it then cuts to n bytes.
        r.resize(n);
        return r;
    }
    // The request is taken by value because the check wants a pointer it may write through. One
    // const request can thus serve several checks without one affecting the next.
    uint8_t Check(const std::vector<uint8_t>& reply, StrModbusReq q)
    {
        uint16_t n = static_cast<uint16_t>(reply.size());
        return ModbusReplyCheck(reply.data(), &n, &q);
    }

    RecordingStore store;
};

// Function codes checked by length or echo alone, with the request they answer.
TEST_F(ReplyCheck, CodesWithoutStores)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        std::vector<uint8_t> reply;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {"0x03 of any length", {0x03, 0, 0, 0, 1}, {0x03, 0x02, 0x00}, 0},
        {"0x03 of one byte", {0x03, 0, 0, 0, 1}, {0x03}, 0},
        {"0x01", {0x01}, {0x01, 1, 0}, 0},
        {"0x02", {0x02}, {0x02, 1, 0}, 0},
        {"0x04", {0x04}, {0x04}, 0},
        {"0x05", {0x05}, {0x05}, 0},
        {"0x06", {0x06}, {0x06}, 0},
        {"0x0F", {0x0F}, {0x0F}, 0},
        {"0x10", {0x10}, {0x10}, 0},
        {"0x16", {0x16}, {0x16}, 0},
        {"0x48 any length", {0x48}, {0x48, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"unknown 0x50", {0x50}, {0x50, 0, 0}, 1},
        {"unknown 0x07", {0x07}, {0x07}, 1},
        {"0x42 echo of the area", {0x42, 5, 2, 0, 0, 1, 2}, {0x42, 5}, 0},
        {"0x42 other area", {0x42, 5, 2, 0, 0, 1, 2}, {0x42, 6}, 3},
        {"0x42 too long", {0x42, 5, 2, 0, 0, 1, 2}, {0x42, 5, 0}, 3},
        {"0x42 too short", {0x42, 5, 2, 0, 0, 1, 2}, {0x42}, 3},
        {"0x44 length 1", {0x44, 0, 1, 2, 1}, {0x44}, 0},
        {"0x44 length 2", {0x44, 0, 1, 2, 1}, {0x44, 0}, 3},
        {"0x46 length 1", {0x46, 0, 1, 2}, {0x46}, 0},
        {"0x46 length 2", {0x46, 0, 1, 2}, {0x46, 0}, 3},
        {"0x09 length 2", {0x09}, {0x09, 0}, 0},
        {"0x09 length 3", {0x09}, {0x09, 0, 0}, 3},
        {"0x09 length 1", {0x09}, {0x09}, 3},
        {"0x18 length 4", {0x18}, {0x18, 0, 0, 0}, 0},
        {"0x18 length 9", {0x18}, {0x18, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"0x18 length 3", {0x18}, {0x18, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.reply, Req(c.request)), c.expected) << c.name;
    }
    // Holds for the accepted replies too: none of these function codes hands data to the store.
    EXPECT_TRUE(store.calls.empty());
}

TEST_F(ReplyCheck, FileSystemSubCodes)
{
    struct Case {
        std::vector<uint8_t> head;
        size_t len;
        uint8_t expected;
    };
    // Some lengths depend on a count inside the reply. For 0x34 the byte at index 4 is 10, so 5 +
    // 10 = 15 bytes pass while 14 and 16 fail, and a reply of 4 bytes ends before that count. For
    // 0x35 the count is at index 2: 3 + 200 = 203. Counts of 150 and 200 lie above 127, so they
    // would fail if the byte were read as signed.
    const std::vector<Case> cases = {
        {{0x47, 0x01, 5}, 8, 0},     {{0x47, 0x01, 5}, 9, 3},
        {{0x47, 0x02}, 3, 0},        {{0x47, 0x02}, 4, 3},
        {{0x47, 0x33}, 6, 0},        {{0x47, 0x33}, 5, 3},
        {{0x47, 0x34, 0, 0, 10}, 15, 0}, {{0x47, 0x34, 0, 0, 10}, 14, 3},
        {{0x47, 0x34, 0, 0, 10}, 16, 3}, {{0x47, 0x34, 0}, 4, 3},
        {{0x47, 0x35, 200}, 203, 0}, {{0x47, 0x35, 150}, 153, 0},
        {{0x47, 0x35, 150}, 152, 3}, {{0x47, 0x36}, 4, 0},
        {{0x47, 0x36}, 5, 3},        {{0x47, 0x99}, 10, 3},
        {{0x47, 0x01}, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(Reply(c.head, c.len), Req({0x47, c.head[1]})), c.expected)
            << "sub-code " << int(c.head[1]) << " length " << c.len;
    }
}

TEST_F(ReplyCheck, BlockReadStoresOnlyAWholeMatchingReply)
{
    // Read of 4 bytes at 0x0102 of area 2.
    const StrModbusReq q = Req({0x41, 2, 4, 0x01, 0x02});
    // The reply carries area, count and data but no address. The 258 in the log can only come from
    // the request's last two bytes, 0x01 * 256 + 0x02.
    EXPECT_EQ(Check({0x41, 2, 4, 9, 8, 7, 6}, q), 0);
    ASSERT_EQ(store.calls, (std::vector<std::string> {"read 2 258 4"}));
    EXPECT_EQ(store.block, (std::vector<uint8_t> {9, 8, 7, 6}));

    // Emptied once before the four refusals, so the check after them proves that none reached the
    // store.
    store.calls.clear();
    EXPECT_EQ(Check({0x41, 2, 3, 9, 8, 7}, q), 3) << "count differs";
    EXPECT_EQ(Check({0x41, 5, 4, 9, 8, 7, 6}, q), 3) << "area differs";
    EXPECT_EQ(Check({0x41, 2, 4, 9, 8}, q), 3) << "fewer data bytes than the count";
    EXPECT_EQ(Check({0x41, 2, 4}, q), 3) << "shorter than 4";
    EXPECT_TRUE(store.calls.empty());

    // Store statuses map to result codes.
    const std::pair<int, uint8_t> statuses[] = {{0, 0}, {1, 2}, {10, 6}, {3, 4}, {-1, 4}};
    // Status 0 is success, 1 and 10 have result codes of their own, and the two remaining samples,
    // 3 and -1, both end up as 4.
    for (auto [status, code] : statuses) {
        store.readStatus = status;
        EXPECT_EQ(Check({0x41, 2, 4, 9, 8, 7, 6}, q), code) << "status " << status;
    }
}

TEST_F(ReplyCheck, ControlRepliesByLength)
{
    struct Case {
        uint8_t sub;
        size_t len;
        uint8_t expected;
        const char* stored;  // nullptr: nothing stored
        size_t from;         // first reply byte of the stored block
        size_t size;
    };
    // An accepted length is the offset of the block plus its size in most storing cases: 2 + 24 =
    // 26, 2 + 16 = 18, 3 + 100 = 103. Sub-code 0x05 differs: its reply must have 30 bytes, yet the
    // store records just the 24 from index 2. Sub-code 0x07 passes with 2 and with 9 bytes and
    // stores nothing.
    const std::vector<Case> cases = {
        {0x02, 26, 0, "run", 2, 24},     {0x02, 25, 3, nullptr, 0, 0},
        {0x02, 27, 3, nullptr, 0, 0},    {0x04, 26, 0, "devinfo", 2, 24},
        {0x04, 25, 3, nullptr, 0, 0},    {0x05, 30, 0, "ext", 2, 24},
        {0x05, 26, 3, nullptr, 0, 0},    {0x08, 18, 0, "srchead", 2, 16},
        {0x08, 17, 3, nullptr, 0, 0},    {0x0A, 103, 0, "info", 3, 100},
        {0x0A, 102, 3, nullptr, 0, 0},   {0x07, 2, 0, nullptr, 0, 0},
        {0x07, 9, 0, nullptr, 0, 0},     {0x06, 2, 0, nullptr, 0, 0},
        {0x14, 7, 0, nullptr, 0, 0},     {0x19, 2, 0, nullptr, 0, 0},
        {0x01, 4, 3, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        store.calls.clear();
        store.block.clear();
        const std::vector<uint8_t> reply = Reply({0x45, c.sub}, c.len);
        EXPECT_EQ(Check(reply, Req({0x45, c.sub})), c.expected) << "sub-code " << int(c.sub) << " length " << c.len;
        if (c.stored) {
            EXPECT_EQ(store.calls, (std::vector<std::string> {c.stored})) << int(c.sub);
            // Since each fill byte equals its index plus 0x10, a block taken from one byte too
            // early or too late would not match.
            EXPECT_EQ(store.block, std::vector<uint8_t>(reply.begin() + c.from, reply.begin() + c.from + c.size));
        } else {
            EXPECT_TRUE(store.calls.empty()) << int(c.sub);
        }
    }
    // A control reply must carry its sub-code.
    EXPECT_EQ(Check({0x45}, Req({0x45, 2})), 3);
    // Source header store status is mapped too.
    store.srcStatus = 10;
    // Status 10 gives 6, the same mapping as for a block read.
    EXPECT_EQ(Check(Reply({0x45, 0x08}, 18), Req({0x45, 8})), 6);
}

TEST_F(ReplyCheck, RunStopEchoesTheMode)
{
    // The byte at index 2 of the reply is compared with the one at index 2 of the request. Bytes
    // after it are not looked at, but it has to be there.
    EXPECT_EQ(Check({0x45, 3, 1}, Req({0x45, 3, 1})), 0);
    EXPECT_EQ(Check({0x45, 3, 0}, Req({0x45, 3, 1})), 3);
    EXPECT_EQ(Check({0x45, 3, 0, 7, 7}, Req({0x45, 3, 0})), 0) << "any length";
    EXPECT_EQ(Check({0x45, 3}, Req({0x45, 3, 1})), 3) << "no mode byte to compare";
}

TEST_F(ReplyCheck, PasswordAnswerNeedsTheSameController)
{
    std::vector<uint8_t> reply = Reply({0x45, 9}, 26);
    // The stored block begins at reply byte 2 and the identity at byte 4 of that block, so it
    // fills reply bytes 6 to 17.
    std::memcpy(reply.data() + 2 + 4, store.identity, 12);
    EXPECT_EQ(Check(reply, Req({0x45, 9})), 0);
    EXPECT_EQ(store.calls, (std::vector<std::string> {"devinfo-checked"}));

    store.calls.clear();
    // Reply byte 11 is block byte 9, which is identity[5]. One differing byte is enough for a
    // refusal. The result is 3, whereas a status of 3 from StoreReadBlock becomes 4.
    reply[2 + 9] ^= 0xFF;
    EXPECT_EQ(Check(reply, Req({0x45, 9})), 3);
    EXPECT_TRUE(store.calls.empty());
}

TEST_F(ReplyCheck, HandshakeAnswer)
{
    const uint8_t l1 = 'Q', l2 = 'D';
    const uint8_t check = Handshake_CheckByte(l1, l2);
    const StrModbusReq q = Req({0x45, 1, Handshake_MarkerA, Handshake_MarkerB, l1, l2, check});
    // The expected answer is computed from the check byte and the first letter of this very
    // request, so a reply is valid only for the request it answers.
    const uint8_t good = Handshake_AnswerByte(check, l1);

    struct Case {
        uint8_t kind, letter, answer;
        uint8_t expected;
        const char* stored;
    };
    // A refused answer may still have set the mode. With the gateway kind, letter 3 stores 131 and
    // passes, while letter 1 stores 130 and returns 3. With the accepting kind, an unknown letter
    // or an answer byte off by one is refused before any mode is stored.
    const std::vector<Case> cases = {
        {Handshake_AcceptKind, Handshake_ModeLetter(0), good, 0, "mode 0"},
        {Handshake_AcceptKind, Handshake_ModeLetter(1), good, 0, "mode 1"},
        {Handshake_AcceptKind, Handshake_ModeLetter(2), good, 0, "mode 2"},
        {Handshake_AcceptKind, Handshake_ModeLetter(3), good, 0, "mode 3"},
        {Handshake_AcceptKind, Handshake_ModeLetter(4), good, 0, "mode 4"},
        {Handshake_AcceptKind, 'Z', good, 3, nullptr},
        {Handshake_AcceptKind, Handshake_ModeLetter(1), static_cast<uint8_t>(good + 1), 3, nullptr},
        {Handshake_GatewayKind, Handshake_ModeLetter(3), good, 0, "mode 131"},
        {Handshake_GatewayKind, Handshake_ModeLetter(1), good, 3, "mode 130"},
        {'X', Handshake_ModeLetter(0), good, 3, nullptr},
    };
    for (const Case& c : cases) {
        store.calls.clear();
        EXPECT_EQ(Check({0x45, 1, c.kind, c.letter, c.answer}, q), c.expected)
            << char(c.kind) << char(c.letter);
        if (c.stored)
            EXPECT_EQ(store.calls, (std::vector<std::string> {c.stored}));
        else
            EXPECT_TRUE(store.calls.empty());
    }
    // The accepting letter itself selects mode 0, and each mode has its own letter.
    EXPECT_EQ(Handshake_ModeLetter(0), Handshake_AcceptKind);
    // The round trip fails if two modes share a letter, because one letter can be turned back into
    // only one mode.
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(Handshake_ModeOfLetter(Handshake_ModeLetter(m)), m);
}

TEST_F(ReplyCheck, WithoutAStoreNothingIsKept)
{
    // Replaces the store that SetUp installed. TearDown installs nullptr once more.
    InstallReplyStore(nullptr);
    // RAM data without an image to go to maps to 2; the password answer has no block to match.
    EXPECT_EQ(Check({0x41, 2, 1, 5}, Req({0x41, 2, 1, 0, 0})), 2);
    // The length of 26 is valid, so the 3 comes from the absent store and not from the length
    // check.
    EXPECT_EQ(Check(Reply({0x45, 9}, 26), Req({0x45, 9})), 3);
    // SetPlcRunStatus returns no status, so a missing store cannot show up in the result and the
    // reply still counts as good.
    EXPECT_EQ(Check(Reply({0x45, 2}, 26), Req({0x45, 2})), 0);
}

} // namespace
