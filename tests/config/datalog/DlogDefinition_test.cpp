// The data-log definition records: the 104-byte block, the formats per memory
// type, the number scan of the object dialog, the model's trigger ranges, the
// object list's operations and its clipboard record.
#include <gtest/gtest.h>

#include <cstring>

#include "config/datalog/DlogDefinition.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "tests/common/TestUtil.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Checks the data-log definition from its stored bytes up to the list operations behind the object
// dialog. The block tests encode, decode and store fixed definitions, while the list tests run on
// vectors built by Obj and Six. Types and ObjectAddresses reduce a list to one column, so that a
// whole order is compared at once. The parameter image is shared state, so the test that writes it
// resets the store before and after; the model test loads a configuration before it reads the
// machine record.
dlogCmdDef Obj(uint8_t type, uint8_t format, uint16_t address, uint16_t quantity)
{
    return dlogCmdDef{type, format, address, quantity};
}

std::vector<int> Types(const DlogObjects& objects)
{
    std::vector<int> t;
    for (const dlogCmdDef& d : objects)
        t.push_back(d.memType);
    return t;
}

std::vector<int> ObjectAddresses(const DlogObjects& objects)
{
    std::vector<int> a;
    for (const dlogCmdDef& d : objects)
        a.push_back(d.start);
    return a;
}

// Six objects told apart by their address (row number) and type.
DlogObjects Six()
{
    DlogObjects six;
    // Rows 0 and 5 share type 3, and that pair is what lets the sort test see whether equal types
    // keep their order.
    const uint8_t types[] = {3, 0, 4, 1, 7, 3};
    for (uint16_t i = 0; i < 6; ++i)
        six.push_back(Obj(types[i], DlogVal_Uint16, i, static_cast<uint16_t>(10 + i)));
    return six;
}

} // namespace

TEST(DlogBlock, EncodesAndDecodesTheBlock)
{
    uint8_t zero[DlogBlock_Bytes] = {};
    const DlogBlock empty = DlogBlock_Decode(zero);
    EXPECT_EQ(empty.trigger, 0);
    EXPECT_EQ(empty.time, 0);
    EXPECT_EQ(empty.mark, 0);
    EXPECT_EQ(empty.mode, 0);
    EXPECT_TRUE(empty.objects.empty());
    uint8_t out[DlogBlock_Bytes];
    // The 0xEE filling shows up any byte the encoder leaves alone: an empty definition still has
    // to clear the whole block.
    std::memset(out, 0xEE, sizeof out);
    DlogBlock_Encode(empty, out);
    EXPECT_EQ(testutil::Hex(out, sizeof out), testutil::Hex(zero, sizeof zero));

    DlogBlock b;
    b.trigger = 2;
    b.time = 4095;
    b.mark = 1;
    b.mode = 1;
    b.objects = {Obj(4, 3, 10, 8), Obj(3, 6, 0x1234, 2), Obj(7, 2, 1, 0xABCD)};
    DlogBlock_Encode(b, out);
    // Words are stored low byte first, so 4095 (0x0FFF) gives FF 0F. The head takes 8 bytes with
    // the object count at byte 6; each object then takes 6 bytes for type, format, address and
    // quantity, so three objects end at 8 + 3 * 6 = 26.
    EXPECT_EQ(testutil::Hex(out, 26), "02 FF 0F 01 01 00 03 00 04 03 0A 00 08 00 03 06 34 12 02 00 07 02 01 00 CD AB");
    for (size_t i = 26; i < DlogBlock_Bytes; ++i)
        ASSERT_EQ(out[i], 0) << i;
    const DlogBlock back = DlogBlock_Decode(out);
    EXPECT_EQ(back.time, 4095);
    ASSERT_EQ(back.objects.size(), 3u);
    EXPECT_EQ(back.objects[2].count, 0xABCD);

    // The device form of that block in the image is its first 26 bytes.
    DevParamStore().Reset();
    // The number joined to the block id picks one definition of the kind, here number 3.
    DevParamOpReq write(DevBlk::DlogFs | 3, DevOp::ap_w, out);
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), write));
    DevParamOpReq pack(DevBlk::DlogFs | 3, DevOp::key_val_pack);
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), pack));
    EXPECT_EQ(pack.len, 26u);

    // A stored count above 16 reads as 16; more than 16 objects are not written.
    out[DlogBlockOfs::Count] = 0x20;
    // 0x20 claims 32 objects, but behind the 8-byte head the 104 bytes have room for (104 - 8) / 6
    // = 16. Without the bound the decoder would run past the block.
    DlogBlock full = DlogBlock_Decode(out);
    EXPECT_EQ(full.objects.size(), 16u);
    full.objects.resize(20, Obj(1, 1, 1, 1));
    DlogBlock_Encode(full, out);
    EXPECT_EQ(out[DlogBlockOfs::Count], 16);
    DevParamStore().Reset();
}

TEST(DlogBlock, FormatsPerMemoryTypeAndTheirNames)
{
    // 0x7F sets bits 0 to 6 and 0x0C only bits 2 and 3. Types outside the table, -1 included, get
    // an empty mask and not a default.
    const struct {
        int type;
        unsigned formats;
    } cases[] = {{DlogMem_IB, 0x7F}, {DlogMem_QB, 0x7F}, {DlogMem_MB, 0x7F}, {DlogMem_VB, 0x7F},
                 {DlogMem_AIW, 0x0C}, {DlogMem_AQW, 0x0C}, {DlogMem_TIM, 0x0C}, {DlogMem_CNT, 0x0C},
                 {8, 0},              {9, 0},              {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DlogFormatsAllowed(c.type), c.formats) << c.type;
    // Each display name must lead back to its own index, so a changed name has to stay distinct
    // from the others.
    for (int f = 0; f < DlogVal_Count; ++f)
        EXPECT_EQ(Dlg_userdef_FormatIndex(DlogVal_DisplayName(f)), f);
    EXPECT_EQ(Dlg_userdef_FormatIndex("int_16"), DlogVal_Int16);
    EXPECT_EQ(Dlg_userdef_FormatIndex("int16"), -1);
    EXPECT_EQ(Dlg_userdef_FormatIndex(""), -1);
}

TEST(DlogBlock, ScansNumbersAsTheDialogDoes)
{
    // Leading blanks, one sign and then digits are read, and the scan stops at the first other
    // character. The value is cut to 16 bits: 70000 - 65536 gives 4464, -1 gives 65535, and
    // 4294967297 (2^32 + 1) gives 1. A blank between sign and digit makes it no number.
    const struct {
        const char* text;
        bool number;
        uint16_t value;
    } cases[] = {{"0", true, 0},         {" 12abc", true, 12},   {"\t 7", true, 7},   {"+5", true, 5},
                 {"70000", true, 4464},  {"-1", true, 65535},    {"65535", true, 65535},
                 {"4294967297", true, 1}, {"abc", false, 0},     {"", false, 0},      {"-", false, 0},
                 {" + 3", false, 0},     {"12 34", true, 12}};
    for (const auto& c : cases) {
        // The marker proves that a failed scan leaves the caller's value as it was.
        uint16_t v = 0x5A5A;
        EXPECT_EQ(DlogScanWord(wxString::FromUTF8(c.text), v), c.number) << c.text;
        EXPECT_EQ(v, c.number ? c.value : 0x5A5A) << c.text;
    }
}

// Adds nothing to ModelTest, so these tests run with that fixture's setup under a suite name of
// their own.
class DlogModelTest : public ModelTest
{
};

TEST_F(DlogModelTest, TriggerRangesAndCapacityOfTheDefaultModel)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n"));
    DlogDef& first = cfgMachine().dlogfs.dlog[0];
    // Must run before the ranges are read, since it changes this page's limits in place. Page 1 is
    // not passed to it and keeps 30000 below.
    DlogCapTriggers(first);
    const struct {
        int trigger;
        int lowest, highest;
    } ranges[] = {{0, 0, 0}, {1, 0, 0}, {2, 100, 4095}, {3, 1, 4095}, {4, 0, 0}, {7, 0, 0}, {200, 0, 0}, {-1, 0, 0}};
    for (const auto& r : ranges) {
        // Starting at -5 shows that both limits are stored for each trigger, as 0 to 0 where there
        // is no range.
        int lo = -5, hi = -5;
        DlogTriggerRange(first, r.trigger, lo, hi);
        EXPECT_EQ(lo, r.lowest) << r.trigger;
        EXPECT_EQ(hi, r.highest) << r.trigger;
    }
    // The cap is written into the model record.
    EXPECT_EQ(first.triggers[2].highest, 4095);
    EXPECT_EQ(cfgMachine().dlogfs.dlog[1].triggers[2].highest, 30000) << "capped only by its own page";
    EXPECT_EQ(DlogCapacity(first), 16);
    EXPECT_EQ(DlogCapacity(cfgMachine().dlogfs.dlog[1]), 1);
    // A copy, so the odd values set below do not reach the model.
    DlogDef wide = first;
    wide.maxObjects = 20;
    EXPECT_EQ(DlogCapacity(wide), 16);
    wide.maxObjects = -3;
    EXPECT_EQ(DlogCapacity(wide), 0);
    // A count of triggers beyond the room reads no entry past it.
    wide.triggerCount = 9;
    int lo = 0, hi = 0;
    // Index 5 is below the claimed count of 9, so comparing with the count alone would let it
    // through; the array's own length has to bound it too.
    DlogTriggerRange(wide, 5, lo, hi);
    EXPECT_EQ(hi, 0);
}

TEST(DlogObjectList, AddReplaceDeleteAndSort)
{
    DlogObjects objects;
    EXPECT_TRUE(DlogObjects_Add(objects, 1, Obj(3, 2, 0, 1)));
    EXPECT_FALSE(DlogObjects_Add(objects, 1, Obj(3, 2, 0, 1))) << "at capacity";
    EXPECT_FALSE(DlogObjects_Replace(objects, 1, Obj(0, 0, 9, 9)));
    EXPECT_TRUE(DlogObjects_Replace(objects, 0, Obj(0, 0, 9, 9)));
    EXPECT_EQ(objects[0].start, 9);
    // With one object in the list, 1 is already the first index past the end.
    for (long stale : {-1L, 1L, 50L})
        EXPECT_FALSE(DlogObjects_Delete(objects, stale)) << stale;
    EXPECT_TRUE(DlogObjects_Delete(objects, 0));
    EXPECT_TRUE(objects.empty());

    // Sorting by type keeps equal types in their order, either way.
    objects = Six();
    DlogObjects_SortByType(objects, true);
    EXPECT_EQ(Types(objects), (std::vector<int>{0, 1, 3, 3, 4, 7}));
    EXPECT_EQ(ObjectAddresses(objects), (std::vector<int>{1, 3, 0, 5, 2, 4}));
    // Descending is not the ascending list reversed, which would put row 5 before row 0 and give
    // 4, 2, 5, 0, 3, 1.
    DlogObjects_SortByType(objects, false);
    EXPECT_EQ(Types(objects), (std::vector<int>{7, 4, 3, 3, 1, 0}));
    EXPECT_EQ(ObjectAddresses(objects), (std::vector<int>{4, 2, 0, 5, 3, 1}));

    // Removing rows 3 and 1 (in any order, repeated) keeps the others' order.
    objects = Six();
    // The indexes mean rows of the list before any removal. Erasing 3, 1 and 3 one after the other
    // would also take row 5 and leave 0, 2, 4.
    DlogObjects_Remove(objects, {3, 1, 3});
    EXPECT_EQ(ObjectAddresses(objects), (std::vector<int>{0, 2, 4, 5}));
}

TEST(DlogObjectList, ClipboardRecordAndPaste)
{
    const DlogObjects six = Six();
    // The second word is the record's length: a 12-byte head, two objects of 6 bytes and two
    // closing zero bytes make 26, or 0x1A. The third word is the object count.
    const std::string record = DlogCmdClip_Build(six, {2, 4});
    EXPECT_EQ(testutil::Hex(record),
              "01 00 00 00 1A 00 00 00 02 00 00 00 04 02 02 00 0C 00 07 02 04 00 0E 00 00 00");
    DlogObjects parsed;
    ASSERT_TRUE(DlogCmdClip_Parse(record, parsed));
    EXPECT_EQ(ObjectAddresses(parsed), (std::vector<int>{2, 4}));

    // Five pasted into fourteen with capacity 16: the first two.
    DlogObjects fourteen(14, Obj(0, 0, 99, 1));
    DlogObjects five;
    for (uint16_t i = 0; i < 5; ++i)
        five.push_back(Obj(1, 1, static_cast<uint16_t>(i), 1));
    EXPECT_EQ(DlogObjects_Append(fourteen, 16, five), 2);
    ASSERT_EQ(fourteen.size(), 16u);
    EXPECT_EQ(fourteen[14].start, 0);
    EXPECT_EQ(fourteen[15].start, 1);

    // Records from elsewhere: n is bounded by the bytes; bad heads are refused.
    std::string claims = record.substr(0, 24);
    claims[8] = static_cast<char>(0xE8);
    claims[9] = 0x03; // 1000 objects, the bytes of 2
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
        size_t objects;
    } cases[] = {
        {"claims 1000, holds 2", claims, true, 2},
        {"half an object", record.substr(0, 15), true, 0},
        {"head only", record.substr(0, 12), true, 0},
        {"short head", record.substr(0, 11), false, 0},
        {"format word 2", std::string("\x02\0\0\0", 4) + record.substr(4), false, 0},
        {"nothing", std::string(), false, 0},
    };
    for (const auto& c : cases) {
        // Three objects are there beforehand, so an accepted record has to replace the list, even
        // with nothing.
        DlogObjects out(3);
        EXPECT_EQ(DlogCmdClip_Parse(c.bytes, out), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(out.size(), c.objects) << c.what;
    }
}
