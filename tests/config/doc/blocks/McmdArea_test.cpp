// The Modbus-master command area: groups, free space, the device layout and
// its paged transfer, and the per-channel work areas.
#include <algorithm>

#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/ChnWorkAreas.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

// Drives the command area functions through the live image and compares raw bytes. The image keeps
// 16 four-byte heads in its first 64 bytes, and the group data follow packed in group order. The
// device keeps just the heads its model has, with the data straight behind them, so the layout and
// transfer tests check the mapping between the two forms. The fixture sets a model of nine groups
// and 1000 data bytes; tests that need other limits change cfgMachine() before they call the
// functions. The last test covers the per-channel work areas, which are separate buffers.
class McmdTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so it cannot overwrite the model values set below.
        DevParamTest::SetUp();
        // Nine groups are fewer than the 16 heads of the image, so the device form has 36 head
        // bytes against 64 and a wrong mapping shows.
        cfgMachine().comm.cmdGroup = 9;
        cfgMachine().comm.cmd_romSize = 1000;
    }
    static uint8_t* Area(uint8_t* image = nullptr)
    {
        // Null selects the live image. The block offset is the same in either image.
        return (image ? image : DevParam_LiveImage()) + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset;
    }
    // A record: owner, page byte, n bytes of `fill`.
    static std::vector<uint8_t> Rec(uint8_t owner, uint16_t n, uint8_t fill)
    {
        // A full-size record of zeros, since Write passes on a bare pointer without a length. n
        // may be at most Mcmd_RecordBytes - 4, because the fill below does not check it.
        std::vector<uint8_t> r(Mcmd_RecordBytes, 0);
        r[0] = owner;
        // Differs from the owner for small values (owner 2 gives 0x12), so swapped head bytes
        // would be noticed.
        r[1] = 0x10 | owner;
        r[2] = n & 0xFF;
        r[3] = n >> 8;
        std::fill(r.begin() + 4, r.begin() + 4 + n, fill);
        return r;
    }
    // The length sits in bytes 2 and 3 of the head, low byte first.
    static uint16_t Len(int g) { return Area()[4 * g + 2] | Area()[4 * g + 3] << 8; }
    // Skips the 64 head bytes, however few groups the model has.
    static std::vector<uint8_t> Data(size_t from, size_t n) { return Bytes(Area() + 64 + from, n); }
    static bool Write(int g, const std::vector<uint8_t>& r) { return Comm_Mcmd_Area_write(Area(), r.data(), g); }
};

} // namespace

TEST_F(McmdTest, WritingAGroupMovesTheGroupsBehindIt)
{
    ASSERT_TRUE(Write(0, Rec(1, 6, 0xA0)));
    ASSERT_TRUE(Write(1, Rec(2, 4, 0xB0)));
    ASSERT_TRUE(Write(2, Rec(3, 8, 0xC0)));
    // Group 2 starts at 6 + 4 = 10, directly behind the groups before it.
    EXPECT_EQ(Data(10, 8), std::vector<uint8_t>(8, 0xC0));

    // Group 1 grows from 4 to 10 bytes, so the data of group 2 must move from 10 to 16 before the
    // new bytes go in.
    ASSERT_TRUE(Write(1, Rec(2, 10, 0xB1)));
    EXPECT_EQ(Data(0, 6), std::vector<uint8_t>(6, 0xA0));
    EXPECT_EQ(Data(6, 10), std::vector<uint8_t>(10, 0xB1));
    EXPECT_EQ(Data(16, 8), std::vector<uint8_t>(8, 0xC0));
    // 6 + 10 + 8 = 24 bytes are in use; the data part behind them has to be zero.
    const std::vector<uint8_t> rest = Data(24, Mcmd_DataBytes - 24);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; }));
    // The head of group 1 is at byte 4: owner, page byte, then the new length.
    EXPECT_EQ(Bytes(Area() + 4, 4), (std::vector<uint8_t>{2, 0x12, 10, 0}));

    // An empty record closes the gap.
    ASSERT_TRUE(Write(1, Rec(0xFF, 0, 0)));
    EXPECT_EQ(Len(1), 0);
    EXPECT_EQ(Data(6, 8), std::vector<uint8_t>(8, 0xC0));
    // The data now end at 6 + 8 = 14. The ten bytes given up behind them must be cleared, not left
    // with the old 0xC0.
    const std::vector<uint8_t> after = Data(14, Mcmd_DataBytes - 14);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](uint8_t b) { return b == 0; }));

    // The filler shows how far the read writes: 4 head bytes and 8 data bytes, so byte 12 keeps
    // 0xEE.
    std::vector<uint8_t> back(Mcmd_RecordBytes, 0xEE);
    ASSERT_TRUE(Comm_Mcmd_Area_read(Area(), back.data(), 2));
    EXPECT_EQ(Bytes(back.data(), 12), Bytes(Rec(3, 8, 0xC0).data(), 12));
    EXPECT_EQ(back[12], 0xEE); // the rest of the record is left as it was
}

TEST_F(McmdTest, WriteBeyondTheDeviceMemoryIsRefused)
{
    cfgMachine().comm.cmd_romSize = 100;
    ASSERT_TRUE(Write(0, Rec(1, 50, 0xA0)));
    // Group 1 is still empty, and 50 + 40 = 90 bytes are taken, which leaves ten.
    ASSERT_TRUE(Write(2, Rec(2, 40, 0xB0)));
    const std::vector<uint8_t> before = Bytes(Area(), Mcmd_AreaBytes);

    // 90 + 11 = 101 is one byte too many. The message reports this new total, not the 11 bytes of
    // the record.
    EXPECT_FALSE(Write(1, Rec(3, 11, 0xC0)));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error Mcmd_Area no free memory, romSize 100,  New write Bytes 101.");
    EXPECT_EQ(host.messages[0].caption, "Comm_Mcmd_Area_write error");
    EXPECT_EQ(host.messages[0].style, IHost::StyleOk | IHost::IconWarning);
    // The room has to be checked before group 2 is moved, or a refused write would leave the area
    // half changed.
    EXPECT_EQ(Bytes(Area(), Mcmd_AreaBytes), before);

    // 90 + 10 = 100 fills the memory exactly, which is allowed.
    EXPECT_TRUE(Write(1, Rec(3, 10, 0xC0)));
    // -1 matches no group, so nothing is left out of the sum.
    EXPECT_EQ(Comm_Mcmd_Area_used(-1), 100);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(McmdTest, GroupsBeyondTheModelAreRefused)
{
    std::vector<uint8_t> rec = Rec(1, 4, 0xA0);
    // 9, 12 and 15 have a head in the image but not in this model; 16 and -1 lie outside the heads
    // altogether.
    for (int g : {9, 12, 15, 16, -1}) {
        std::vector<uint8_t> back(8, 0x55);
        EXPECT_FALSE(Comm_Mcmd_Area_read(Area(), back.data(), g)) << g;
        // A refused read still turns the record's head into an empty one, and leaves the bytes
        // behind it alone.
        EXPECT_EQ(back, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0x55, 0x55, 0x55, 0x55}));
        EXPECT_FALSE(Write(g, rec)) << g;
    }
    EXPECT_EQ(Comm_Mcmd_Area_used(-1), 0);
}

TEST_F(McmdTest, DamagedHeadsAreNotTrusted)
{
    // Heads that claim 9,000 bytes, more than the data part holds.
    cfgMachine().comm.cmd_romSize = 8192;
    uint8_t* area = Area();
    area[2] = 0x28;
    area[3] = 0x23; // 9,000
    // Group 3 itself claims just 4 bytes. It is refused because its data start is the sum of the
    // lengths before it, here 9,000.
    area[4 * 3 + 2] = 4;
    const std::vector<uint8_t> before = Bytes(area, Mcmd_AreaBytes);
    std::vector<uint8_t> back(Mcmd_RecordBytes, 0x55);
    EXPECT_FALSE(Comm_Mcmd_Area_read(area, back.data(), 3));
    EXPECT_EQ(Bytes(back.data(), 5), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0x55}));
    EXPECT_FALSE(Write(3, Rec(1, 2, 0xA0)));
    EXPECT_EQ(Bytes(area, Mcmd_AreaBytes), before);
    // Unlike a write that lacks room, damaged heads are refused without a message.
    EXPECT_TRUE(host.messages.empty());

    // Within 8,192 but beyond the model's memory: refused the same way.
    cfgMachine().comm.cmd_romSize = 1000;
    area[2] = 0xE9;
    area[3] = 0x03; // 1,001
    // Clears the length of group 3, so the sum is 1,001 from group 0 alone, one above the model's
    // 1000.
    area[4 * 3 + 2] = 0;
    EXPECT_FALSE(Comm_Mcmd_Area_read(area, back.data(), 0));

    // A model that claims more memory than the area has is bounded by it.
    cfgMachine().comm.cmd_romSize = 9000;
    area[2] = 0x28;
    area[3] = 0x23;
    EXPECT_FALSE(Comm_Mcmd_Area_read(area, back.data(), 0));
    cfgMachine().comm.cmdGroup = 40;
    // 40 groups and 9000 bytes are cut to the 16 heads and 8192 data bytes of the image.
    EXPECT_EQ(Comm_Mcmd_Area_size(), 16 * 4 + 8192);
}

TEST_F(McmdTest, UsedSpaceLeavesOneGroupOut)
{
    cfgMachine().comm.cmdGroup = 16;
    const uint16_t lengths[] = {6, 4, 8, 20};
    for (int g = 0; g < 4; ++g)
        ASSERT_TRUE(Write(g, Rec(1, lengths[g], 0x11)));
    // 6 + 4 + 8 = 18, without the 20 bytes of group 3.
    EXPECT_EQ(Comm_Mcmd_Area_used(3), 18);
    EXPECT_EQ(Comm_Mcmd_Area_used(0), 32);
    // Group 15 is empty, so leaving it out still gives the full 38.
    EXPECT_EQ(Comm_Mcmd_Area_used(15), 38);
    // Always the live image.
    Area(DevParam_RefImage())[2] = 100;
    // Had the reference image counted, its 100 for group 0 would give 100 + 4 + 8 = 112.
    EXPECT_EQ(Comm_Mcmd_Area_used(3), 18);
}

TEST_F(McmdTest, DeviceLayoutAndItsPages)
{
    McmdLayout l;
    Comm_Mcmd_Area_layout(l);
    EXPECT_EQ(l.groups, 9);
    EXPECT_EQ(l.headSize, 4);
    EXPECT_EQ(l.dataSize, 1000);
    // Nine heads of 4 bytes; with the 1000 data bytes the device form has 1036.
    EXPECT_EQ(l.headBytes, 36);
    ASSERT_EQ(Comm_Mcmd_Area_size(), 1036);

    uint8_t* area = Area();
    // The pattern runs over the heads too, so their lengths make no sense; the transfer has to
    // pass them as plain bytes.
    for (size_t i = 0; i < Mcmd_AreaBytes; ++i)
        area[i] = static_cast<uint8_t>(i * 13 + 5);
    uint8_t one;
    // Device offset 36 is the first data byte, which the image keeps at 64. Offset 35 is the last
    // head byte and has the same place in both.
    Mcmd_ImageToDevice(area, &one, 36, 1);
    EXPECT_EQ(one, area[64]);
    Mcmd_ImageToDevice(area, &one, 35, 1);
    EXPECT_EQ(one, area[35]);

    // Nine pages, the ninth holding 12 bytes; the first straddles the heads.
    std::vector<uint8_t> device;
    for (int p = 0; p < 9; ++p) {
        // The low bits carry the page number and bit 7 says that more pages follow: 0x80 for the
        // first page, 0x08 for the ninth.
        const uint8_t flag = static_cast<uint8_t>(p | (p < 8 ? 0x80 : 0));
        DevParamOpReq r6(DevBlk::ComMbmCmd, DevOp::comRd, nullptr, flag);
        ASSERT_TRUE(DevParam_Operate(Live(), r6));
        EXPECT_EQ(r6.size, 128u);
        uint8_t page[128];
        DevParamOpReq r7(DevBlk::ComMbmCmd, DevOp::comWr, page, flag);
        ASSERT_TRUE(DevParam_Operate(Live(), r7));
        // The request size stays 128, but len is what the page really holds: 1036 - 8 * 128 = 12
        // for the last one.
        EXPECT_EQ(r7.len, p < 8 ? 128u : 12u) << p;
        device.insert(device.end(), page, page + r7.len);
        DevParamOpReq r11(DevBlk::ComMbmCmd, DevOp::download_cb, page, flag);
        EXPECT_FALSE(DevParam_Operate(Live(), r11));
    }
    ASSERT_EQ(device.size(), 1036u);
    EXPECT_EQ(std::vector<uint8_t>(device.begin(), device.begin() + 36), Bytes(area, 36));
    EXPECT_EQ(std::vector<uint8_t>(device.begin() + 36, device.end()), Bytes(area + 64, 1000));
    // Page 9 would start at 1152, behind the 1036 bytes, and is refused; the null buffer could not
    // take any data.
    DevParamOpReq beyond(DevBlk::ComMbmCmd, DevOp::comWr, nullptr, 9);
    EXPECT_FALSE(DevParam_Operate(Live(), beyond));

    // Uploaded page by page into a second image: the same area.
    uint8_t* ref = DevParam_RefImage();
    for (int p = 0; p < 9; ++p) {
        const uint8_t flag = static_cast<uint8_t>(p | (p < 8 ? 0x80 : 0));
        DevParamOpReq r10(DevBlk::ComMbmCmd, DevOp::upload_cb, device.data() + 128 * p, flag);
        // One byte short of the page is refused. The same request then passes once len is exact,
        // so length and page have to agree.
        r10.len = p < 8 ? 127 : 11;
        EXPECT_FALSE(DevParam_Operate(ref, r10));
        r10.len = p < 8 ? 128 : 12;
        ASSERT_TRUE(DevParam_Operate(ref, r10));
    }
    EXPECT_EQ(Bytes(Area(ref), 36), Bytes(area, 36));
    EXPECT_EQ(Bytes(Area(ref) + 36, 28), std::vector<uint8_t>(28, 0)); // heads the device lacks
    EXPECT_EQ(Bytes(Area(ref) + 64, 1000), Bytes(area + 64, 1000));
    // The first data byte behind the model's 1000 stays untouched.
    EXPECT_EQ(Area(ref)[64 + 1000], 0);
}

TEST_F(McmdTest, RunsSplitAtTheHeads)
{
    uint8_t* area = Area();
    std::vector<uint8_t> run(20);
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<uint8_t>(0x60 + i);
    // Device offsets 30 to 49: those below 36 go to the same place in the image, the others move
    // up by 28, from 36 to 64.
    Mcmd_DeviceToImage(area, run.data(), 30, 20); // 6 head bytes, 14 data bytes
    EXPECT_EQ(Bytes(area + 30, 6), std::vector<uint8_t>(run.begin(), run.begin() + 6));
    EXPECT_EQ(Bytes(area + 36, 28), std::vector<uint8_t>(28, 0));
    EXPECT_EQ(Bytes(area + 64, 14), std::vector<uint8_t>(run.begin() + 6, run.end()));
    std::vector<uint8_t> out(20);
    Mcmd_ImageToDevice(area, out.data(), 30, 20);
    EXPECT_EQ(out, run);
}

TEST_F(McmdTest, WorkAreasClear)
{
    // Four entries of 6 bytes, prefilled so that a byte ChnSel_Init skips would show.
    uint8_t sel[24];
    std::memset(sel, 0x33, sizeof sel);
    ChnSel_Init(sel);
    const std::vector<uint8_t> entry = {0xFF, 0, 0, 0, 0, 0};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(Bytes(sel + 6 * e, 6), entry);

    // 0 and 71 are the ends of the valid range; 72 gives null below.
    for (int pos : {0, 7, 8, 71}) {
        ASSERT_NE(ChnMcmdBuf(pos), nullptr);
        std::memset(ChnMcmdBuf(pos), 0x44, ChnMcmdBuf_Bytes);
        std::memset(ChnAux(pos), 0x44, ChnAux_Bytes);
        ChnMcmdBuf_Clear(ChnMcmdBuf(pos));
        ChnAux_Clear(ChnAux(pos));
        EXPECT_EQ(ChnMcmdBuf(pos)[0], 0xFF);
        EXPECT_TRUE(std::all_of(ChnMcmdBuf(pos) + 1, ChnMcmdBuf(pos) + ChnMcmdBuf_Bytes, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(ChnAux(pos), ChnAux(pos) + ChnAux_Bytes, [](uint8_t b) { return b == 0; }));
        // ChnSel_Init ran on the local array above, so these entries must already hold the empty
        // value.
        EXPECT_EQ(Bytes(ChnSel(pos), 6), entry);
    }
    EXPECT_EQ(ChnMcmdBuf(72), nullptr);
    EXPECT_EQ(ChnSel(-1), nullptr);
    EXPECT_EQ(ChnAux(72), nullptr);
}
