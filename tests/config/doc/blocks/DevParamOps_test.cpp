// The block operations: dispatch, the common rule, every block's own forms,
// the live state blocks, the paged transfer and the tag area.
#include <algorithm>
#include <functional>
#include <memory>

#include "config/InstallPoints.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/ModelLoader.h"
#include "tests/common/LogRecorder.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Blocks that follow the common rule exactly: id, size, room.
struct CommonBlockCase {
    uint32_t id;
    uint32_t size;
    // Number of indexes the block serves. The index is OR'ed into the low bits of the id, so with
    // a room of 8 the valid ids run from id | 0 to id | 7, and id | 8 is the first one past the
    // end.
    uint32_t room;
};
const CommonBlockCase kCommon[] = {
    {DevBlk::McuMcu, 6, 1},       {DevBlk::McuInputFilter, 8, 1}, {DevBlk::McuOutFreeze, 18, 1},
    {DevBlk::McuPwd, 10, 1},      {DevBlk::ComDnsIpTbl, 34, 8}, {DevBlk::ComRouterTbl, 24, 64},
    {DevBlk::ComTcpHw, 54, 1},    {DevBlk::ComUart, 6, 8},      {DevBlk::ComTcp, 10, 64},
    {DevBlk::BaseIODi, 4, 32},    {DevBlk::BaseIODo, 2, 32},    {DevBlk::BaseIOAi, 12, 129},
    {DevBlk::BaseIONtc, 52, 2},   {DevBlk::BaseIOAo, 6, 128},
};

// Runs the request on `image`, or on the live image when none is given. The request is passed by
// reference because the operation answers through its len, size, flag, buffer and key.
bool Op(DevParamOpReq& req, uint8_t* image = nullptr)
{
    return DevParam_Operate(image ? image : DevParam_LiveImage(), req);
}

// A value handed out by operation 15, freed when it was allocated.
struct Value {
    // Copies the request as it stands, so build a Value only after the operation has run. Only one
    // Value may be built from an answer that was allocated, since a second would free the same
    // buffer again.
    explicit Value(const DevParamOpReq& r) : req(r) {}
    ~Value()
    {
        // After operation 15 a flag of 1 means the buffer came from new[] and belongs to the
        // caller. With 0 the buffer points into the block itself and must not be freed.
        if (req.flag == 1)
            delete[] req.buffer;
    }
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(req.buffer, req.buffer + req.len); }
    DevParamOpReq req;
};

} // namespace

TEST_F(DevParamTest, OperationsNoBlockServes)
{
    size_t count = 0;
    const DevBlockInfo* t = DevParam_BlockTable(count);
    // The block table is joined by two state ids, so that the live state routines are held to the
    // same refusals as the stored blocks.
    std::vector<uint32_t> ids = {DevBlk::McuState | 3, DevBlk::ComState | 16};
    for (size_t i = 0; i < count; ++i)
        ids.push_back(t[i].id);
    uint8_t buf[8256] = {};
    for (uint32_t id : ids)
        for (uint8_t op : {2, 3, 4, 5, 8, 9, 16, 0xFF}) {
            DevParamOpReq req(id, op, buf);
            EXPECT_FALSE(Op(req)) << std::hex << id << " op " << int(op);
            // A refusal leaves both result fields at zero, so a caller that reads them anyway
            // finds nothing to send or to wait for.
            EXPECT_EQ(req.len, 0u);
            EXPECT_EQ(req.size, 0u);
        }
    // Categories and sub-blocks without a routine refuse every operation.
    for (uint32_t id : {0x20000u, 0x20100u, 0x70000u, 0x80000u, 0xB0000u, 0x30300u, 0x10400u, 0x00000u, 0x50F00u})
        for (uint8_t op = 0; op <= 15; ++op) {
            // All the codes from 0 to 15 are tried, because these ids have to be turned down
            // whatever is asked of them.
            DevParamOpReq req(id, op, buf);
            EXPECT_FALSE(Op(req)) << std::hex << id << " op " << int(op);
        }
}

// Takes each block through its operations at its last valid index, where a wrong record size or
// room would show. The steps build on one another: the block is filled once, compared after each
// read, overwritten by the full reply and then put back by the write.
TEST_F(DevParamTest, CommonRuleBlocks)
{
    for (const CommonBlockCase& c : kCommon) {
        SCOPED_TRACE(DevParam_FindBlock(c.id)->name);
        const uint32_t last = c.room - 1;
        uint8_t* block = At(c.id, c.id == DevBlk::ComTcpHw ? 0 : last);
        Pattern(block, c.size, 0x11);
        const std::vector<uint8_t> stored = Bytes(block, c.size);
        const uint32_t id = c.id | last;

        // Four spare bytes of 0xEE follow the record, so a read that copies too much shows up at
        // buf[c.size].
        std::vector<uint8_t> buf(c.size + 4, 0xEE);
        DevParamOpReq r0(id, DevOp::ap_r, buf.data());
        ASSERT_TRUE(Op(r0));
        EXPECT_EQ(Bytes(buf.data(), c.size), stored);
        EXPECT_EQ(buf[c.size], 0xEE);

        // comRd needs no buffer: it only reports in size how many bytes the device is to return,
        // and leaves len at zero.
        DevParamOpReq r6(id, DevOp::comRd);
        ASSERT_TRUE(Op(r6));
        EXPECT_EQ(r6.len, 0u);
        EXPECT_EQ(r6.size, c.size);

        std::fill(buf.begin(), buf.end(), 0xEE);
        // comWr does the opposite of comRd: it fills the buffer and puts the record's length in
        // len, while size becomes 1 whatever the block.
        DevParamOpReq r7(id, DevOp::comWr, buf.data());
        ASSERT_TRUE(Op(r7));
        EXPECT_EQ(r7.len, c.size);
        EXPECT_EQ(r7.size, 1u);
        EXPECT_EQ(Bytes(buf.data(), c.size), stored);

        DevParamOpReq r15(id, DevOp::key_val_pack);
        ASSERT_TRUE(Op(r15));
        // The common rule hands out the block's own memory without a copy. That is why flag is 0
        // and no Value wraps this request.
        EXPECT_EQ(r15.buffer, block);
        EXPECT_EQ(r15.len, c.size);
        EXPECT_EQ(r15.flag, 0);
        wxString hashKey;
        DevParam_MakeHashKey(id, hashKey);
        // Stops the test here when there is no key, since the next check dereferences it.
        ASSERT_NE(r15.key, nullptr);
        EXPECT_EQ(*r15.key, hashKey);

        // A short reply is refused and leaves the block; a full one is stored.
        std::vector<uint8_t> reply(c.size, 0x5C);
        DevParamOpReq shortReply(id, DevOp::upload_cb, reply.data());
        // One byte less than the record is enough for a refusal, and the check must come before
        // any copying: the block still holds its old bytes afterwards.
        shortReply.len = c.size - 1;
        EXPECT_FALSE(Op(shortReply));
        EXPECT_EQ(Bytes(block, c.size), stored);
        DevParamOpReq fullReply(id, DevOp::upload_cb, reply.data());
        fullReply.len = c.size;
        EXPECT_TRUE(Op(fullReply));
        EXPECT_EQ(Bytes(block, c.size), reply);

        // The cast is needed because a request carries a non-const buffer pointer for both
        // directions; ap_w uses the buffer as its source. The write also undoes the 0x5C reply, so
        // the pattern is back in the block.
        DevParamOpReq r1(id, DevOp::ap_w, const_cast<uint8_t*>(stored.data()));
        EXPECT_TRUE(Op(r1));
        EXPECT_EQ(Bytes(block, c.size), stored);

        for (uint8_t op : {11, 12, 13, 14}) {
            DevParamOpReq r(id, op, buf.data());
            EXPECT_FALSE(Op(r)) << int(op);
        }
        // An index beyond the room: refused, except for the one Ethernet block.
        if (c.room < 256) {
            // With a room of 8 this asks for index 8. ComTcpHw has a room of 1, yet index 1 is
            // answered there because its routine takes no notice of the index.
            DevParamOpReq beyond(c.id | c.room, DevOp::ap_r, buf.data());
            EXPECT_EQ(Op(beyond), c.id == DevBlk::ComTcpHw);
        }
    }
}

TEST_F(DevParamTest, TcpHwIndexIsIgnored)
{
    Pattern(At(DevBlk::ComTcpHw), 54, 3);
    uint8_t a[54], b[54];
    // Index 5 is far outside the block's room of 1, but both requests must read the same 54 bytes.
    DevParamOpReq r0(DevBlk::ComTcpHw, DevOp::ap_r, a), r5(DevBlk::ComTcpHw | 5, DevOp::ap_r, b);
    ASSERT_TRUE(Op(r0));
    ASSERT_TRUE(Op(r5));
    EXPECT_EQ(Bytes(a, 54), Bytes(b, 54));
}

TEST_F(DevParamTest, IndexBeyondTheRoomIsRefused)
{
    std::vector<uint8_t> buf(300);
    for (uint32_t id : {DevBlk::McuRetentive | 1, DevBlk::EmailSend | 1, DevBlk::EmailFoot | 2, DevBlk::EmailTo | 1,
                        DevBlk::SoeDi | 1, DevBlk::SoeAi | 0xFF, DevBlk::DlogFs | 16, DevBlk::ComDnsIpTbl | 8})
        for (uint8_t op : {DevOp::ap_r, DevOp::ap_w, DevOp::comRd, DevOp::comWr, DevOp::upload_cb, DevOp::key_val_pack}) {
            DevParamOpReq req(id, op, buf.data());
            // The length is set to the full 300 bytes so that upload_cb cannot be refusing merely
            // because the reply is empty. The index has to be the reason.
            req.len = static_cast<uint32_t>(buf.size());
            EXPECT_FALSE(Op(req)) << std::hex << id << std::dec << " op " << int(op);
        }
}

TEST_F(DevParamTest, OperationsWorkOnTheImageGiven)
{
    // 0x0084 is where McuPwd lies within an image. Writing there directly, in the reference image
    // only, shows which of the two images the read goes to.
    Pattern(DevParam_RefImage() + 0x0084, 10, 0x40);
    uint8_t buf[10];
    DevParamOpReq req(DevBlk::McuPwd, DevOp::ap_r, buf);
    ASSERT_TRUE(Op(req, DevParam_RefImage()));
    EXPECT_EQ(Bytes(buf, 10), Bytes(DevParam_RefImage() + 0x0084, 10));
    // The live image keeps its zeros, so the pattern was neither read from it nor written to it.
    EXPECT_EQ(Bytes(At(DevBlk::McuPwd), 10), std::vector<uint8_t>(10, 0));
}

TEST_F(DevParamTest, ProductBlocks)
{
    cfgMachine().deviceTypeName = "T1";
    cfgMachine().comm.cmdGroup = 9;
    uint8_t buf[100];
    struct Case {
        uint32_t id;
        uint8_t op;
        bool answer;
        uint32_t len, size;
    };
    // Each row gives id, operation, expected answer, then the len and size left in the request.
    // PdName can be read from the device but not prepared for sending, while PdDevop refuses reads
    // and writes and serves only the three late operations, of which devop_cb alone yields data,
    // 100 bytes.
    const Case cases[] = {
        {DevBlk::PdName, DevOp::comWr, false, 0, 0},     {DevBlk::PdName, DevOp::comRd, true, 0, 100},
        {DevBlk::PdName, DevOp::ap_r, true, 0, 0},       {DevBlk::PdDevop, DevOp::ap_r, false, 0, 0},
        {DevBlk::PdDevop, DevOp::ap_w, false, 0, 0},     {DevBlk::PdDevop, DevOp::comRd, false, 0, 0},
        {DevBlk::PdDevop, DevOp::key_val_pack, false, 0, 0}, {DevBlk::PdDevop, DevOp::devop_cb, true, 100, 1},
        {DevBlk::PdDevop, DevOp::DeleteRom, true, 0, 1}, {DevBlk::PdDevop, DevOp::downAllFinished, true, 0, 1},
    };
    for (const Case& c : cases) {
        // The fill is renewed for each row, so that bytes left by one operation cannot pass for
        // the result of the next.
        std::memset(buf, 0xEE, sizeof buf);
        DevParamOpReq req(c.id, c.op, buf);
        EXPECT_EQ(Op(req), c.answer) << std::hex << c.id << " op " << std::dec << int(c.op);
        EXPECT_EQ(req.len, c.len);
        EXPECT_EQ(req.size, c.size);
    }
    DevParamOpReq devop(DevBlk::PdDevop, DevOp::devop_cb, buf);
    ASSERT_TRUE(Op(devop));
    uint8_t expected[100];
    // The record is built a second time by calling the fill function directly, which ties devop_cb
    // to that function instead of to a byte list kept here. The same bytes then serve as the
    // device's reply below.
    DevParam_PdFillDevop(expected);
    EXPECT_EQ(Bytes(buf, 100), Bytes(expected, 100));

    // The device's record comes back through pd.name.
    DevParamOpReq up(DevBlk::PdName, DevOp::upload_cb, expected);
    // upload_cb goes by len to tell how much the device sent, so it has to be set by hand before
    // the call.
    up.len = 100;
    ASSERT_TRUE(Op(up));
    EXPECT_TRUE(DevParam_PdIsStarred());
    EXPECT_EQ(DevParam_PdName(), "T1");
    DevParamOpReq kv(DevBlk::PdName, DevOp::key_val_pack);
    ASSERT_TRUE(Op(kv));
    EXPECT_EQ(kv.buffer, DevParam_ProductBlock());
    // The value is the name with its closing zero: "T1" takes 2 + 1 = 3 bytes, not the 100 of the
    // whole record.
    EXPECT_EQ(kv.len, 3u);
    EXPECT_EQ(*kv.key, "pd.name");

    // A name that fills the field gets its zero at byte 35.
    std::memset(DevParam_ProductBlock(), 'q', 100);
    DevParamOpReq full(DevBlk::PdName, DevOp::key_val_pack);
    ASSERT_TRUE(Op(full));
    EXPECT_EQ(full.len, 36u);
    EXPECT_EQ(DevParam_ProductBlock()[35], 0);
}

TEST_F(DevParamTest, RetentivePacksTheRangesThatAreOn)
{
    // The block starts with 30 plain bytes, followed by two tables of five-byte ranges: eight from
    // offset 30 and six from offset 70. A range is a marker byte and four data bytes, and it is on
    // only when the marker is 0x5A.
    uint8_t* block = At(DevBlk::McuRetentive);
    Pattern(block, 30, 0x80);
    const uint8_t a0[5] = {0x5A, 0x01, 0x02, 0x03, 0x04};
    const uint8_t b2[5] = {0x5A, 0x21, 0x22, 0x23, 0x24};
    // 0x59 is one below the marker for on, so a test for merely non-zero would wrongly let these
    // ranges through. Their data bytes 0x71 to 0x74 must not turn up in the result.
    const uint8_t off[5] = {0x59, 0x71, 0x72, 0x73, 0x74};
    std::memcpy(block + 30, a0, 5);
    std::memcpy(block + 35, off, 5);
    // Entry 2 of the second table: 70 + 2 * 5 = 80.
    std::memcpy(block + 70 + 10, b2, 5);
    std::memcpy(block + 70, off, 5);

    DevParamOpReq dev(DevBlk::McuRetentive, DevOp::key_val_pack);
    ASSERT_TRUE(Op(dev));
    Value v(dev);
    EXPECT_EQ(dev.flag, 1);
    EXPECT_EQ(*dev.key, "mcu.psave");
    // Two counts come first, then the data without the markers. The second table goes ahead of the
    // first in both, so 0x21 to 0x24 precede 0x01 to 0x04.
    EXPECT_EQ(v.bytes(), (std::vector<uint8_t>{1, 1, 0x21, 0x22, 0x23, 0x24, 0x01, 0x02, 0x03, 0x04}));

    // On the way in, flag 1 asks for the longer form, which appends the block's 30 leading bytes.
    // On the way out the same field says whether the buffer was allocated, so it has to be set
    // anew for each request.
    DevParamOpReq src(DevBlk::McuRetentive, DevOp::key_val_pack, nullptr, 1);
    ASSERT_TRUE(Op(src));
    Value s(src);
    // 2 counts + 2 ranges * 4 bytes = 10, and the 30 leading bytes follow from offset 10.
    ASSERT_EQ(src.len, 40u);
    EXPECT_EQ(std::vector<uint8_t>(src.buffer + 10, src.buffer + 40), Bytes(block, 30));

    // Everything on: 14 ranges, 58 bytes.
    for (int k = 0; k < 14; ++k)
        block[30 + 5 * k] = 0x5A;
    DevParamOpReq all(DevBlk::McuRetentive, DevOp::key_val_pack, nullptr, 1);
    ASSERT_TRUE(Op(all));
    Value a(all);
    // 2 counts + 14 ranges * 4 data bytes + the 30 leading bytes = 88.
    EXPECT_EQ(all.len, 2u + 56 + 30);
    EXPECT_EQ(all.buffer[0], 6);
    EXPECT_EQ(all.buffer[1], 8);
}

TEST_F(DevParamTest, EmailForms)
{
    uint8_t* send = At(DevBlk::EmailSend);
    std::memcpy(send, "smtp.example", 13);
    // These two bytes sit between the first and second text in the block but come first in the
    // packed form, ahead of all the texts.
    send[32] = 0x19;
    send[33] = 0x00;
    std::memset(send + 34, 'u', 32); // fills its field: cut to 31
    std::memcpy(send + 66, "pw", 3);
    std::memcpy(send + 82, "a@b.c", 6);
    DevParamOpReq s(DevBlk::EmailSend, DevOp::key_val_pack);
    ASSERT_TRUE(Op(s));
    Value sv(s);
    // The packed form drops the padding of the fixed fields and ends each text with a zero: 2 + 13
    // + 32 + 3 + 6 = 56 bytes.
    std::vector<uint8_t> expected = {0x19, 0x00};
    for (const std::string& t : {std::string("smtp.example"), std::string(31, 'u'), std::string("pw"), std::string("a@b.c")}) {
        expected.insert(expected.end(), t.begin(), t.end());
        expected.push_back(0);
    }
    EXPECT_EQ(sv.bytes(), expected);
    EXPECT_EQ(*s.key, "mail.s");

    uint8_t* foot = At(DevBlk::EmailFoot);
    std::memcpy(foot, "regards", 8);
    DevParamOpReq f(DevBlk::EmailFoot, DevOp::key_val_pack);
    ASSERT_TRUE(Op(f));
    // The footer is one text, so it can be handed out in place without a copy; its length is 7
    // characters plus the zero.
    EXPECT_EQ(f.buffer, foot);
    EXPECT_EQ(f.len, 8u);
    // With all 200 bytes taken there is no room for a closing zero, so packing overwrites the last
    // byte in the block itself. Asking for the value can therefore change the image.
    std::memset(foot, 'z', 200);
    DevParamOpReq ff(DevBlk::EmailFoot, DevOp::key_val_pack);
    ASSERT_TRUE(Op(ff));
    EXPECT_EQ(ff.len, 200u);
    EXPECT_EQ(foot[199], 0);

    uint8_t* to = At(DevBlk::EmailTo);
    Pattern(to, 242, 1);
    // The count byte claims 9 receivers while the model below has 4. The packed copy carries 4,
    // and since the block must keep its 9, this form needs a buffer of its own and comes back with
    // flag 1.
    to[0] = 9;
    cfgMachine().email.toCount = 4;
    DevParamOpReq t(DevBlk::EmailTo, DevOp::key_val_pack);
    ASSERT_TRUE(Op(t));
    Value tv(t);
    // The length follows the model's receiver count: 2 + 4 * 40 = 162. The block has room for six,
    // 2 + 6 * 40 = 242.
    ASSERT_EQ(t.len, 162u);
    EXPECT_EQ(t.flag, 1);
    EXPECT_EQ(t.buffer[0], 4);
    EXPECT_EQ(std::vector<uint8_t>(t.buffer + 1, t.buffer + 162), Bytes(to + 1, 161));
    EXPECT_EQ(to[0], 9); // the block keeps its byte

    // The buffer needs the size of the whole block, not of the device form: comWr reports 162
    // bytes to send but copies all 242.
    uint8_t buf[242];
    DevParamOpReq r6(DevBlk::EmailTo, DevOp::comRd), r7(DevBlk::EmailTo, DevOp::comWr, buf);
    ASSERT_TRUE(Op(r6));
    EXPECT_EQ(r6.size, 162u);
    ASSERT_TRUE(Op(r7));
    EXPECT_EQ(r7.len, 162u);
    EXPECT_EQ(Bytes(buf, 242), Bytes(to, 242));

    // The device sends 162 bytes; the entries it does not keep stay.
    std::vector<uint8_t> reply(162, 0x6B);
    DevParamOpReq up(DevBlk::EmailTo, DevOp::upload_cb, reply.data());
    up.len = 161;
    EXPECT_FALSE(Op(up));
    // The pattern grows by 7 per byte from its seed, so byte 1 holds 1 + 7 = 8 as long as the
    // refused reply has not touched it.
    EXPECT_EQ(to[1], 8);
    up.len = 162;
    ASSERT_TRUE(Op(up));
    EXPECT_EQ(Bytes(to, 162), reply);
    // First byte past the device's 162: it still has its pattern value, (1 + 162 * 7) mod 256 =
    // 111, and not 0x6B.
    EXPECT_EQ(to[162], static_cast<uint8_t>(1 + 162 * 7));

    // A model that claims more receivers than the block holds stays inside it.
    cfgMachine().email.toCount = 50;
    // Both counts are now too high, 50 in the model and 200 in the block. Each has to be brought
    // down to 6, or the copy would run past the 242 bytes.
    to[0] = 200;
    DevParamOpReq big(DevBlk::EmailTo, DevOp::key_val_pack);
    ASSERT_TRUE(Op(big));
    Value bv(big);
    EXPECT_EQ(big.len, 242u);
    EXPECT_EQ(big.buffer[0], 6);
}

TEST_F(DevParamTest, DataLogRecords)
{
    struct Case {
        uint8_t items;
        uint32_t len;
    };
    // Length is 8 + 6 * items: one item gives 14 and sixteen give 104. A count byte of 200 is held
    // at 16, which keeps the value inside its record.
    for (const Case& c : {Case{0, 8}, Case{1, 14}, Case{16, 104}, Case{200, 104}}) {
        uint8_t* rec = At(DevBlk::DlogFs, 15);
        rec[6] = c.items;
        DevParamOpReq req(DevBlk::DlogFs | 15, DevOp::key_val_pack);
        ASSERT_TRUE(Op(req));
        EXPECT_EQ(req.len, c.len) << int(c.items);
        EXPECT_EQ(req.buffer, rec);
        EXPECT_EQ(req.flag, 0);
        EXPECT_EQ(*req.key, "dlog15");
    }
    uint8_t buf[104];
    DevParamOpReq beyond(DevBlk::DlogFs | 16, DevOp::ap_r, buf);
    EXPECT_FALSE(Op(beyond));
    DevParamOpReq r6(DevBlk::DlogFs | 2, DevOp::comRd);
    ASSERT_TRUE(Op(r6));
    // Reading from the device asks for the full record of 104 bytes; only the key-value form is
    // shortened by the item count.
    EXPECT_EQ(r6.size, 104u);
}

TEST_F(DevParamTest, EventRecordForms)
{
    cfgMachine().soe.diChannelCount = 5;
    uint8_t* di = At(DevBlk::SoeDi);
    Pattern(di, 12, 9);
    // comWr copies the whole 12-byte block although it reports just the 5 channels of the model,
    // so the buffer must be larger than len suggests.
    uint8_t buf[144] = {};
    DevParamOpReq d6(DevBlk::SoeDi, DevOp::comRd), d7(DevBlk::SoeDi, DevOp::comWr, buf), d15(DevBlk::SoeDi, DevOp::key_val_pack);
    ASSERT_TRUE(Op(d6));
    EXPECT_EQ(d6.size, 5u);
    ASSERT_TRUE(Op(d7));
    EXPECT_EQ(d7.len, 5u);
    EXPECT_EQ(Bytes(buf, 12), Bytes(di, 12));
    ASSERT_TRUE(Op(d15));
    EXPECT_EQ(d15.len, 5u);
    EXPECT_EQ(d15.buffer, di);

    struct Case {
        int channels;
        uint32_t size;
    };
    // For n channels the device form takes 8 + 2 * (ceil(n / 8) + 2 * n) bytes: 12 channels give 8
    // + 2 * (2 + 24) = 60. No channels leave the 8 leading bytes, and 99 is held at 32, giving
    // 144.
    for (const Case& c : {Case{32, 144}, Case{12, 60}, Case{1, 14}, Case{0, 8}, Case{99, 144}}) {
        SCOPED_TRACE(c.channels);
        cfgMachine().soe.aiChannelCount = c.channels;
        uint8_t* ai = At(DevBlk::SoeAi);
        Pattern(ai, 144, 0x21);
        const std::vector<uint8_t> stored = Bytes(ai, 144);
        DevParamOpReq a6(DevBlk::SoeAi, DevOp::comRd);
        ASSERT_TRUE(Op(a6));
        EXPECT_EQ(a6.size, c.size);
        uint8_t form[144];
        DevParamOpReq a7(DevBlk::SoeAi, DevOp::comWr, form);
        ASSERT_TRUE(Op(a7));
        ASSERT_EQ(a7.len, c.size);
        EXPECT_EQ(a7.size, 1u);

        // Back into a clear block: the device form lands at the same offsets.
        std::memset(ai, 0, 144);
        DevParamOpReq shortReply(DevBlk::SoeAi, DevOp::upload_cb, form);
        shortReply.len = c.size - 1;
        EXPECT_FALSE(Op(shortReply));
        EXPECT_EQ(Bytes(ai, 144), std::vector<uint8_t>(144, 0));
        DevParamOpReq a10(DevBlk::SoeAi, DevOp::upload_cb, form);
        a10.len = c.size;
        ASSERT_TRUE(Op(a10));
        const int n = c.channels > 32 ? 32 : c.channels;
        const size_t nb = (n + 7) / 8;
        for (size_t i = 0; i < 144; ++i) {
            // The block keeps fixed places for 32 channels: a bit field at 8, two-byte values at
            // 12, a second bit field at 76 and its values at 80. The device form closes the gaps
            // between them, and upload_cb has to open them again. With 12 channels the bytes set
            // are 0-7, 8-9, 12-35, 76-77 and 80-103, which is 60 in all.
            const bool sent = i < 8 || (i >= 8 && i < 8 + nb) || (i >= 12 && i < 12 + 2 * size_t(n)) ||
                              (i >= 76 && i < 76 + nb) || (i >= 80 && i < 80 + 2 * size_t(n));
            EXPECT_EQ(ai[i], sent ? stored[i] : 0) << i;
        }
    }
}

TEST_F(DevParamTest, EventRecordKeyValueFormCountsUsedChannels)
{
    cfgMachine().soe.aiChannelCount = 32;
    uint8_t* ai = At(DevBlk::SoeAi);
    Pattern(ai, 144, 0x30);
    ai[0] = 5;  ai[1] = 1; // first group: 5 channels, on
    ai[4] = 7;  ai[5] = 0; // second group off
    DevParamOpReq req(DevBlk::SoeAi, DevOp::key_val_pack);
    ASSERT_TRUE(Op(req));
    Value v(req);
    // Sized by the channels in use, not by the model's 32: five need 8 leading bytes, two bit
    // fields of one byte and two value lists of 5 * 2 bytes, 30 in all. The 7 channels of the
    // group that is off do not count.
    ASSERT_EQ(req.len, 8u + 2 + 20);
    EXPECT_EQ(req.flag, 1);
    EXPECT_EQ(req.buffer[0], 5);
    // The count of a group that is off is written as 0 in the packed copy, while the block has 7
    // there.
    EXPECT_EQ(req.buffer[4], 0);
    EXPECT_EQ(req.buffer[8], ai[8]);
    EXPECT_EQ(std::vector<uint8_t>(req.buffer + 9, req.buffer + 19), Bytes(ai + 12, 10));
    // The second bit field follows directly after the first value list: 8 + 1 + 10 = 19.
    EXPECT_EQ(req.buffer[19], ai[76]);
    EXPECT_EQ(*req.key, "soe.ai");

    ai[4] = 40; ai[5] = 1; // more than the model has: 32
    DevParamOpReq all(DevBlk::SoeAi, DevOp::key_val_pack);
    ASSERT_TRUE(Op(all));
    Value a(all);
    EXPECT_EQ(all.len, 144u);
}

TEST_F(DevParamTest, LiveStateBlocks)
{
    // Static, so that the lambda below can read it without a capture.
    static const uint8_t clock[9] = {1, 0x17, 3, 5, 10, 4, 9, 1, 2};
    InstallDevTimeSource([](uint8_t* b) {
        std::memcpy(b, clock, 9);
        return 9;
    });
    struct Case {
        uint32_t id;
        uint8_t op;
        uint32_t lenIn;
        bool answer;
        uint32_t len, size;
    };
    // Each row gives id, operation, len passed in, expected answer, then len and size left behind.
    // Where comRd names a size, the reply must match it exactly: at 0x30F05 four bytes pass and
    // five do not. Ids for which comRd gives size 0 take replies of other lengths, such as 3 or
    // 77. The clock, 0x10F03, differs by direction: 9 bytes are sent but 10 are read.
    const Case cases[] = {
        {0x10F01, 6, 0, true, 0, 8},   {0x10F02, 6, 0, true, 0, 4},   {0x10F03, 6, 0, true, 0, 10},
        {0x10F04, 6, 0, true, 0, 0},   {0x10F09, 6, 0, true, 0, 0},   {0x10F01, 7, 0, false, 0, 0},
        {0x10F02, 7, 0, false, 0, 0},  {0x10F03, 7, 0, true, 9, 1},   {0x10F04, 7, 0, true, 0, 1},
        {0x10F05, 7, 0, false, 0, 0},  {0x10F01, 10, 8, true, 8, 0},  {0x10F01, 10, 7, false, 7, 0},
        {0x10F02, 10, 4, true, 4, 0},  {0x10F03, 10, 9, false, 9, 0}, {0x10F03, 10, 10, true, 10, 0},
        {0x10F04, 10, 3, true, 3, 0},  {0x10F07, 10, 1, true, 1, 0},  {0x10F02, 11, 0, true, 0, 0},
        {0x10F03, 0, 0, false, 0, 0},  {0x10F03, 15, 0, false, 0, 0},
        {0x30F00, 6, 0, true, 0, 4},   {0x30F10, 6, 0, true, 0, 180}, {0x30F2F, 6, 0, true, 0, 10},
        {0x30F30, 6, 0, true, 0, 0},   {0x30F05, 10, 4, true, 4, 0},  {0x30F05, 10, 5, false, 5, 0},
        {0x30F11, 10, 180, true, 180, 0}, {0x30F11, 10, 4, false, 4, 0}, {0x30F20, 10, 10, true, 10, 0},
        {0x30F40, 10, 77, true, 77, 0}, {0x30F00, 7, 0, false, 0, 0}, {0x30F00, 11, 0, false, 0, 0},
    };
    uint8_t buf[16];
    for (const Case& c : cases) {
        std::memset(buf, 0xEE, sizeof buf);
        DevParamOpReq req(c.id, c.op, buf);
        // Only the upload rows depend on this; there len is the number of bytes the device
        // returned, and it is left as it was even on refusal.
        req.len = c.lenIn;
        EXPECT_EQ(Op(req), c.answer) << std::hex << c.id << std::dec << " op " << int(c.op) << " len " << c.lenIn;
        EXPECT_EQ(req.len, c.len) << std::hex << c.id;
        EXPECT_EQ(req.size, c.size) << std::hex << c.id;
    }
    DevParamOpReq t(0x10F03, DevOp::comWr, buf);
    ASSERT_TRUE(Op(t));
    EXPECT_EQ(Bytes(buf, 9), Bytes(clock, 9));
    // Without a clock the record cannot be prepared.
    InstallDevTimeSource(nullptr);
    DevParamOpReq none(0x10F03, DevOp::comWr, buf);
    EXPECT_FALSE(Op(none));
}

TEST_F(DevParamTest, OperationNames)
{
    struct Case {
        int code;
        const char* name;
    };
    // The name carries the low seven bits in decimal, and bit 7 adds ".0x80": 0x86 is operation 6
    // with the bit set. Code 15 is named OpNone although blocks do serve it, so the name does not
    // tell whether an operation exists.
    const Case cases[] = {{0x86, "comRd.6.0x80"}, {15, "OpNone.15"},       {0x8F, "OpNone.15.0x80"},
                          {0, "ap_r.0"},        {5, "ap_none.5"},        {11, "download_cb.11"},
                          {12, "download_cb.12"}, {14, "downAllFinished.14"}, {0x7F, "OpNone.127"}};
    for (const Case& c : cases)
        EXPECT_EQ(DevParam_OpName(c.code), c.name) << c.code;
    // Two different codes give the same address: the text lives in one string that the next call
    // rewrites. Copy the name if it is needed beyond that call.
    EXPECT_EQ(&DevParam_OpName(1), &DevParam_OpName(2));
}

// ---- paged transfer ------------------------------------------------------------

TEST_F(DevParamTest, TagAreaMovesInPages)
{
    // The second value is the layout's size in bytes, which decides how the area is cut: 300 = 128
    // + 128 + 44.
    cfgMachine_TagHash() = {1, 300};
    uint8_t* area = Live() + DevParamRegion::Tag;
    Pattern(area, 300, 0x01);
    struct Page {
        uint8_t flag;
        uint32_t len;
    };
    std::vector<uint8_t> copy(300);
    uint32_t at = 0;
    // The low seven bits of flag are the page number and bit 7 says that more pages follow. 0x80
    // and 0x81 are thus full pages 0 and 1, and 0x02 is the last page, starting at 2 * 128 = 256.
    for (const Page& p : {Page{0x80, 128}, Page{0x81, 128}, Page{0x02, 44}}) {
        DevParamOpReq r6(DevBlk::TagBlock, DevOp::comRd, nullptr, p.flag);
        ASSERT_TRUE(Op(r6));
        // The request is for a full 128 bytes even on the last page, though just 44 of them belong
        // to the layout.
        EXPECT_EQ(r6.size, 128u);
        EXPECT_EQ(r6.len, 0u);
        uint8_t buf[128];
        DevParamOpReq r7(DevBlk::TagBlock, DevOp::comWr, buf, p.flag);
        ASSERT_TRUE(Op(r7));
        EXPECT_EQ(r7.len, p.len);
        EXPECT_EQ(r7.size, 1u);
        std::memcpy(copy.data() + at, buf, p.len);
        at += p.len;
        DevParamOpReq r11(DevBlk::TagBlock, DevOp::download_cb, buf, p.flag);
        EXPECT_FALSE(Op(r11));
    }
    EXPECT_EQ(copy, Bytes(area, 300));

    // Uploaded into the reference copy page by page.
    uint8_t* ref = DevParam_RefImage() + DevParamRegion::Tag;
    at = 0;
    for (const Page& p : {Page{0x80, 128}, Page{0x81, 128}, Page{0x02, 44}}) {
        DevParamOpReq r10(DevBlk::TagBlock, DevOp::upload_cb, copy.data() + at, p.flag);
        r10.len = p.len - 1;
        EXPECT_FALSE(Op(r10, DevParam_RefImage()));
        // A device reply is a full page, so 128 is accepted for the 44-byte page too. Only the 44
        // bytes within the layout may be taken, since the source vector ends there.
        r10.len = 128;
        ASSERT_TRUE(Op(r10, DevParam_RefImage()));
        at += p.len;
    }
    EXPECT_EQ(Bytes(ref, 300), Bytes(area, 300));
    // The byte after the layout stays clear, so the padding of the last reply was not stored.
    EXPECT_EQ(ref[300], 0);
}

TEST_F(DevParamTest, PagesOutsideTheLayoutAreRefused)
{
    struct Case {
        int size;
        uint8_t flag;
        bool served;
    };
    // A page must start below the layout's end, and with bit 7 set its 128 bytes must also fit.
    // Page 127 starts at 127 * 128 = 16256; without bit 7 it carries all the rest, 16512 bytes for
    // a layout of 32768.
    const Case cases[] = {
        {300, 0x03, false}, // starts beyond the layout
        {300, 0x82, false}, // bit 7 on the last page: would run 84 bytes past it
        {256, 0x02, false}, // starts exactly at the end
        {256, 0x81, true},  {256, 0x01, true},  {0, 0x00, false}, {0, 0x80, false},
        {32768, 0x7F, true}, {40000, 0x7F, true}, // a model size beyond the area is bounded by it
        {40000, 0xFF, true},
    };
    // The last page runs to the end of the layout, so the buffer has room for all of it.
    std::vector<uint8_t> buf(DevParamRegion::TagBytes);
    uint8_t* ref = DevParam_RefImage() + DevParamRegion::Tag;
    for (const Case& c : cases) {
        cfgMachine_TagHash() = {1, c.size};
        for (uint8_t op : {DevOp::comRd, DevOp::comWr, DevOp::upload_cb}) {
            std::memset(ref, 0, DevParamRegion::TagBytes);
            std::fill(buf.begin(), buf.end(), 0xAB);
            DevParamOpReq req(DevBlk::TagBlock, op, buf.data(), c.flag);
            // Long enough for the largest page, so a refused upload is due to the page's position
            // and not to a short reply.
            req.len = static_cast<uint32_t>(buf.size());
            EXPECT_EQ(Op(req, DevParam_RefImage()), c.served)
                << "size " << c.size << " flag " << int(c.flag) << " op " << int(op);
            if (!c.served) {
                // A refused page must leave both sides alone: the image keeps its zeros and the
                // buffer its 0xAB.
                EXPECT_TRUE(std::all_of(ref, ref + DevParamRegion::TagBytes, [](uint8_t b) { return b == 0; }));
                EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint8_t b) { return b == 0xAB; }));
            }
        }
    }
}

// ---- tag area ------------------------------------------------------------------

namespace {

// A tag area with a hash of `hash` bytes (its own u32 length first) and `text` compressed bytes.
void MakeArea(uint8_t* area, uint16_t hash, uint16_t text, uint8_t seed)
{
    std::memset(area, 0, DevParamRegion::TagBytes);
    std::memcpy(area, "tag0", 4);
    // The total counts the 12 header bytes as well: a hash of 40 and a text of 20 give 72. It is
    // stored low byte first, like the two lengths after it.
    const uint16_t total = static_cast<uint16_t>(12 + hash + text);
    area[4] = total & 0xFF;
    area[5] = total >> 8;
    area[6] = hash & 0xFF;
    area[7] = hash >> 8;
    area[8] = text & 0xFF;
    area[9] = text >> 8;
    area[10] = 0x99;
    area[11] = 0x01;
    for (int i = 12; i < total; ++i)
        area[i] = static_cast<uint8_t>(seed + i);
    if (hash) {
        // The hash opens with its own length as four bytes, low byte first, and that length
        // includes these four bytes. It has to agree with the header's copy at offset 6.
        area[12] = hash & 0xFF;
        area[13] = hash >> 8;
        area[14] = area[15] = 0;
        area[16] = 'k';
        area[17] = 'v';
    }
}

} // namespace

TEST_F(DevParamTest, TagAreaCopyTakesOnlySoundAreas)
{
    std::vector<uint8_t> src(DevParamRegion::TagBytes), dst(DevParamRegion::TagBytes, 0x77);
    struct Case {
        const char* what;
        std::function<void(uint8_t*)> make;
        bool ok;
    };
    // The last row checks the width of the sum: both lengths are 0x7FFF, and 12 + 32767 + 32767 =
    // 65546 is 0x1000A. Cut to 16 bits that is 0x000A, exactly the total stored, so a 16-bit sum
    // would accept lengths that run far beyond the area.
    const Case cases[] = {
        {"hash and text", [](uint8_t* a) { MakeArea(a, 40, 20, 1); }, true},
        {"text only", [](uint8_t* a) { MakeArea(a, 0, 20, 2); }, true},
        {"empty", [](uint8_t* a) { MakeArea(a, 0, 0, 3); }, true},
        {"no magic", [](uint8_t* a) { MakeArea(a, 40, 20, 1); a[3] = '1'; }, false},
        {"total beyond the area", [](uint8_t* a) { MakeArea(a, 40, 20, 1); a[4] = 0xFF; a[5] = 0xFF; }, false},
        {"total not the sum", [](uint8_t* a) { MakeArea(a, 40, 20, 1); a[4] += 1; }, false},
        {"hash length not the hash's own", [](uint8_t* a) { MakeArea(a, 40, 20, 1); a[12] = 41; }, false},
        {"lengths past the area", [](uint8_t* a) { MakeArea(a, 0, 0, 1); a[6] = 0xFF; a[7] = 0x7F; a[8] = 0xFF; a[9] = 0x7F; a[4] = 0x0A; a[5] = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(src.data());
        std::fill(dst.begin(), dst.end(), 0x77);
        EXPECT_EQ(TagArea_Copy(dst.data(), src.data()), c.ok);
        if (c.ok) {
            const size_t total = src[4] | src[5] << 8;
            EXPECT_TRUE(std::equal(src.begin(), src.begin() + total, dst.begin()));
            // Everything after the total is cleared in the target, so no remains of a longer
            // earlier area survive behind a shorter one.
            EXPECT_TRUE(std::all_of(dst.begin() + total, dst.end(), [](uint8_t b) { return b == 0; }));
        } else {
            // The checks have to be finished before the first byte is written: a refused source
            // leaves the target untouched.
            EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](uint8_t b) { return b == 0x77; }));
        }
    }

    // Read and write of the tag block go through the same copy.
    MakeArea(src.data(), 40, 20, 5);
    DevParamOpReq w(DevBlk::TagBlock, DevOp::ap_w, src.data());
    ASSERT_TRUE(Op(w));
    std::fill(dst.begin(), dst.end(), 0x77);
    DevParamOpReq r(DevBlk::TagBlock, DevOp::ap_r, dst.data());
    ASSERT_TRUE(Op(r));
    // The whole areas can be compared because MakeArea clears its tail and the copy clears the
    // target's.
    EXPECT_EQ(dst, src);
    src[0] = 'x';
    DevParamOpReq bad(DevBlk::TagBlock, DevOp::ap_w, src.data());
    EXPECT_FALSE(Op(bad));
    // The live area still starts with the 't' of the earlier write, so the refused one did not get
    // through.
    EXPECT_EQ(Live()[DevParamRegion::Tag], 't');
}

TEST_F(DevParamTest, TagHashKeyValueForms)
{
    uint8_t* area = Live() + DevParamRegion::Tag;
    MakeArea(area, 40, 20, 7);
    DevParamOpReq dev(DevBlk::TagBlock, DevOp::key_val_pack);
    ASSERT_TRUE(Op(dev));
    Value d(dev);
    EXPECT_EQ(dev.flag, 1);
    EXPECT_EQ(*dev.key, "hash.tag");
    // The device form is the hash alone, its own length field included, taken from right behind
    // the 12-byte header.
    EXPECT_EQ(d.bytes(), Bytes(area + 12, 40));

    DevParamOpReq src(DevBlk::TagBlock, DevOp::key_val_pack, nullptr, 1);
    ASSERT_TRUE(Op(src));
    Value s(src);
    std::vector<uint8_t> expected = Bytes(area + 12, 40);
    // The longer form continues with header bytes 8 to 11, the text length and the two bytes after
    // it, and then the text, which starts at 12 + 40 = 52. In all 40 + 4 + 20 = 64 bytes.
    for (int i : {8, 9, 10, 11})
        expected.push_back(area[i]);
    const std::vector<uint8_t> text = Bytes(area + 52, 20);
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(s.bytes(), expected);

    testutil::LogRecorder log;
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* line;
    };
    // The two limits are checked before the lengths are compared with each other, since each of
    // those rows is inconsistent as well and still logs its limit. 0x8101 is 33025, above 32768;
    // 0x3FF5 is 16373, one above 16372. A wrong magic or a sum that does not match the total is
    // refused without a log line.
    const Case cases[] = {
        {"no magic", [&] { area[0] = 'T'; }, nullptr},
        {"total", [&] { area[4] = 0x01; area[5] = 0x81; }, "oprateTagHash_KeyVal: err: tags size > 32768 bytes"},
        {"hash", [&] { area[6] = 0xF5; area[7] = 0x3F; }, "oprateTagHash_KeyVal: err: tags hash size > 16372 bytes"},
        {"inconsistent", [&] { area[8] = 21; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each row, so that only one kind of damage is present at a time.
        MakeArea(area, 40, 20, 7);
        c.damage();
        log.lines.clear();
        DevParamOpReq req(DevBlk::TagBlock, DevOp::key_val_pack, nullptr, 1);
        EXPECT_FALSE(Op(req));
        EXPECT_EQ(req.buffer, nullptr);
        EXPECT_EQ(req.len, 0u);
        // The key is filled in even when the value is refused, so a caller cannot take a key as a
        // sign of success.
        ASSERT_NE(req.key, nullptr);
        EXPECT_EQ(*req.key, "hash.tag");
        if (c.line) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], c.line);
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

// ---- command area through the entry ------------------------------------------------

TEST_F(DevParamTest, CommandGroupsThroughTheEntry)
{
    cfgMachine().comm.cmdGroup = 9;
    cfgMachine().comm.cmd_romSize = 1000;
    std::vector<uint8_t> rec(Mcmd_RecordBytes, 0);
    rec[0] = 3;
    rec[1] = 0x44;
    // Byte 2 is the number of data bytes, which start at offset 4; the record in use is therefore
    // 4 + 5 = 9 bytes of the full Mcmd_RecordBytes.
    rec[2] = 5;
    for (int i = 0; i < 5; ++i)
        rec[4 + i] = static_cast<uint8_t>(0xA0 + i);
    DevParamOpReq w(DevBlk::ComMbmCmd | 2, DevOp::ap_w, rec.data());
    ASSERT_TRUE(Op(w));

    std::vector<uint8_t> back(Mcmd_RecordBytes, 0);
    DevParamOpReq r(DevBlk::ComMbmCmd | 2, DevOp::ap_r, back.data());
    ASSERT_TRUE(Op(r));
    EXPECT_EQ(Bytes(back.data(), 9), Bytes(rec.data(), 9));

    DevParamOpReq kv(DevBlk::ComMbmCmd | 2, DevOp::key_val_pack);
    ASSERT_TRUE(Op(kv));
    Value v(kv);
    // The key-value form is cut to the 9 bytes in use. Its key is plain "mcmd", without the group
    // number, unlike the data log keys that carry their index.
    EXPECT_EQ(v.bytes(), Bytes(rec.data(), 9));
    EXPECT_EQ(*kv.key, "mcmd");

    // Group 12 was never written, yet the request succeeds: it yields a four-byte record that
    // starts with 0xFF and has no data. Callers must look at the content, not at the answer, to
    // find out whether a group is there.
    DevParamOpReq none(DevBlk::ComMbmCmd | 12, DevOp::key_val_pack);
    ASSERT_TRUE(Op(none));
    Value n(none);
    EXPECT_EQ(n.bytes(), (std::vector<uint8_t>{0xFF, 0, 0, 0}));
    for (uint8_t op : {8, 9, 12, 13, 14}) {
        DevParamOpReq req(DevBlk::ComMbmCmd, op, back.data());
        EXPECT_FALSE(Op(req)) << int(op);
    }
}
