// The rom_map list of a model, the parameter ROM image in both forms, its
// capacity and the developer dump.
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/blocks/RomImage.h"
#include "config/doc/model/MachineComm.h"
#include "tests/config/doc/CrcReference.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Follows a model's [rom_map] section to the finished parameter ROM image. Load reads the model
// text, RomMapList keeps the ids of the listed blocks, RomImage_Build writes those blocks one
// behind the other into a bounded buffer, and MemMap_Dump stores both forms as files with
// byte-swapped copies. The list and the instance counts come from the loaded model, so a test
// loads first, then fills the blocks and builds.
class RomImageTest : public ModelTest
{
protected:
    static uint8_t* At(uint32_t id, uint32_t index = 0)
    {
        const DevBlockInfo* b = DevParam_FindBlock(id);
        // The lookup result is used unchecked, so the id must be in the block table.
        return DevParam_LiveImage() + b->offset + b->size * index;
    }
    static std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }
    static std::vector<uint32_t> Ids()
    {
        const RomMapListRec& l = RomMapList();
        return std::vector<uint32_t>(l.ids, l.ids + l.count);
    }
};

} // namespace

TEST(RomImage, Crc16Modbus)
{
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    // The usual check value of this CRC for the digits 1 to 9.
    EXPECT_EQ(Crc16_Modbus("123456789", 9), 0x4B37);
    EXPECT_EQ(Crc16_Modbus(request, 6), 0xCDC5);
    // With no bytes the start value 0xFFFF comes back unchanged.
    EXPECT_EQ(Crc16_Modbus(request, 0), 0xFFFF);
    // The reference used by the other tests has to give the same known values, or agreement with
    // it would prove nothing.
    EXPECT_EQ(crcref::ReferenceCrcs({{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, {request, request + 6}}),
              (std::vector<uint16_t>{0x4B37, 0xCDC5}));

    uint8_t words[] = {1, 2, 3, 4, 5};
    // Five bytes hold two whole words; the odd fifth byte stays in place and is not counted.
    EXPECT_EQ(Words_SwapBytes(words, 5), 2u);
    EXPECT_EQ(std::vector<uint8_t>(words, words + 5), (std::vector<uint8_t>{2, 1, 4, 3, 5}));
}

TEST_F(RomImageTest, ListedBlocks)
{
    struct Case {
        const char* keys;
        std::vector<uint32_t> ids;
    };
    // cnt bounds the map numbers that are looked at. A missing number leaves no gap in the list,
    // an unknown name keeps its place as id 0, and names match in either case. Without cnt the
    // list is empty, and a huge cnt still finds map7.
    const Case cases[] = {
        {"cnt=3\nmap0=mcu.mcu\nmap2=MCU.PWD\n", {DevBlk::McuMcu, DevBlk::McuPwd}},
        {"cnt=2\nmap0=no.such\nmap1=com.tcp\n", {0, DevBlk::ComTcp}},
        {"cnt=1\nmap0=mcu.mcu\nmap1=mcu.pwd\n", {DevBlk::McuMcu}},
        {"map0=mcu.mcu\n", {}},
        {"cnt=2000000000\nmap7=dlog.dlogFs\n", {DevBlk::DlogFs}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(std::string("[NAME]\nDevice=D\n[rom_map]\n") + c.keys));
        EXPECT_EQ(Ids(), c.ids) << c.keys;
    }

    std::string many = "[NAME]\nDevice=D\n[rom_map]\ncnt=205\n";
    for (int i = 0; i < 205; ++i)
        many += "map" + std::to_string(i) + "=mcu.mcu\n";
    testutil::LogRecorder log;
    ASSERT_TRUE(Load(many));
    // The 205 entries are cut to the room of the list, with one log line for the lot.
    EXPECT_EQ(RomMapList().count, RomMapList_Room);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].StartsWith("config file error:"));

    // A model that cannot be loaded keeps the list of the previous one.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[rom_map]\ncnt=1\nmap0=com.uart\n"));
    EXPECT_FALSE(cfgMachine_LoadModel("Missing"));
    EXPECT_EQ(Ids(), std::vector<uint32_t>{DevBlk::ComUart});
}

TEST_F(RomImageTest, BothFormsWithTheModelsInstanceCounts)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=3\nuart0=1|C1|mbs\nuart1=2|C2|mbs\nuart2=3|C3|mbs\n"
                     "[rom_map]\ncnt=4\nmap0=mcu.mcu\nmap1=mcu.pwd\nmap2=com.uart\nmap3=no.block\n"));
    // Four instances are filled although the model has three, so a fourth one written by mistake
    // would show in the image.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 6; ++k)
            At(DevBlk::ComUart, i)[k] = static_cast<uint8_t>(0x40 + 8 * i + k);
    for (int k = 0; k < 10; ++k)
        At(DevBlk::McuPwd)[k] = static_cast<uint8_t>(0x30 + k);

    std::vector<uint8_t> image(RomImage_MaxBytes, 0xEE);
    const std::optional<uint32_t> form0 = RomImage_Build(image.data(), image.size(), 0);
    ASSERT_TRUE(form0.has_value());
    // 6 + 10 + 18 = 34 bytes; the unknown fourth entry adds nothing.
    EXPECT_EQ(*form0, 6u + 10 + 3 * 6);
    EXPECT_EQ(Bytes(image.data() + 6, 10), Bytes(At(DevBlk::McuPwd), 10));
    EXPECT_EQ(Bytes(image.data() + 16, 18), Bytes(At(DevBlk::ComUart), 18)); // the fourth is not listed
    EXPECT_EQ(image[34], 0xEE);

    const std::optional<uint32_t> form1 = RomImage_Build(image.data(), image.size(), 1);
    ASSERT_TRUE(form1.has_value());
    // mcu.mcu with its CRC is 8 bytes, the password twice is 24, and three uart blocks are 24
    // more: 56.
    EXPECT_EQ(*form1, 8u + 24 + 3 * 8);
    crcref::ExpectCrcs(image.data(), {6, 10, 10, 6, 6, 6});
    // The first uart block follows 8 + 24 = 32 bytes.
    EXPECT_EQ(Bytes(image.data() + 32, 6), Bytes(At(DevBlk::ComUart), 6));

    // Nothing is written past the capacity.
    std::vector<uint8_t> small(40, 0xEE);
    testutil::LogRecorder log;
    // The first two entries end at 32 and the first uart block would end at 40, one byte over the
    // 39 given.
    EXPECT_FALSE(RomImage_Build(small.data(), 39, 1).has_value());
    // A block that does not fit is not begun, so its first byte is still the filler.
    EXPECT_EQ(small[32], 0xEE);
    EXPECT_EQ(log.lines.size(), 1u);
    // Form 0 needs exactly 34 bytes, and a capacity equal to the need is enough.
    EXPECT_EQ(RomImage_Build(small.data(), 34, 0), std::optional<uint32_t>(34));
}

TEST_F(RomImageTest, CommandAreasBeyondTheBuffer)
{
    std::string text = "[NAME]\nDevice=D\n[COMM]\ncmdGroup=16\ncmd_romSize=8192\n[rom_map]\ncnt=200\n";
    for (int i = 0; i < 200; ++i)
        text += "map" + std::to_string(i) + "=com.MbmCmd\n";
    ASSERT_TRUE(Load(text));
    // One full area in form 1 is 16 * 4 + 8192 + 2 = 8258 bytes, so 200 of them pass any size the
    // list itself would suggest. The temporary buffer lives until the call is done.
    const uint32_t one = RomBlk_PutMcmd(DevBlk::ComMbmCmd, std::vector<uint8_t>(16384).data(), 1);
    EXPECT_GT(one, 8000u);
    // 16 bytes more than the capacity passed on, so a write past the limit hits the filler and not
    // foreign memory.
    std::vector<uint8_t> image(RomImage_MaxBytes + 16, 0xEE);
    EXPECT_FALSE(RomImage_Build(image.data(), RomImage_MaxBytes, 1).has_value());
    EXPECT_EQ(image[RomImage_MaxBytes], 0xEE);
}

TEST_F(RomImageTest, DeveloperDump)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=2\nuart0=1|C1|mbs\nuart1=2|C2|mbs\n"
                     "[rom_map]\ncnt=3\nmap0=mcu.mcu\nmap1=com.uart\nmap2=mcu.pwd\n"));
    for (int k = 0; k < 10; ++k)
        At(DevBlk::McuPwd)[k] = static_cast<uint8_t>(0xA0 + k);
    testutil::TempDir out;
    MemMap_Dump(wxString::FromUTF8(out.path()) + "/");
    std::string memMap, memMapInv, romMap, romMapInv, info;
    ASSERT_TRUE(testutil::ReadFile(out.file("MenMap.Bin"), memMap));
    ASSERT_TRUE(testutil::ReadFile(out.file("MenMapInv.Bin"), memMapInv));
    ASSERT_TRUE(testutil::ReadFile(out.file("MenRomMap.Bin"), romMap));
    ASSERT_TRUE(testutil::ReadFile(out.file("MenRomMapInv.Bin"), romMapInv));
    ASSERT_TRUE(testutil::ReadFile(out.file("info_out.txt"), info));
    // Form 0: mcu.mcu, two uart blocks of 6 bytes and the password, 28 in total.
    EXPECT_EQ(memMap.size(), 6u + 12 + 10);
    // Form 1: 8 + 2 * 8 + 24 = 48, the password being written twice.
    EXPECT_EQ(romMap.size(), 8u + 16 + 24);
    EXPECT_EQ(info, "MenMap.Bin 28\r\nMenRomMap.Bin 48\r\n");
    for (const char* name : {"MenMap", "MenRomMap"}) {
        const std::string swapped = out.file(std::string(name) + "Swab.Bin");
        // dd swaps the bytes of each pair, which gives the expected file without using
        // Words_SwapBytes. Both sizes are even, so no odd byte is left over.
        ASSERT_EQ(testutil::Run("dd status=none conv=swab if=" + testutil::ShellQuote(out.file(std::string(name) + ".Bin")) +
                                " of=" + testutil::ShellQuote(swapped)),
                  0);
        std::string expected, actual;
        ASSERT_TRUE(testutil::ReadFile(swapped, expected));
        ASSERT_TRUE(testutil::ReadFile(out.file(std::string(name) + "Inv.Bin"), actual));
        EXPECT_EQ(testutil::Hex(actual), testutil::Hex(expected)) << name;
    }

    // A folder that cannot be written keeps what was written before it.
    testutil::TempDir second;
    const wxString missing = wxString::FromUTF8(second.file("no/such/")) ;
    testutil::LogRecorder log;
    MemMap_Dump(missing);
    EXPECT_FALSE(wxFileName::FileExists(missing + "MenMap.Bin"));
    // One log line for the whole dump, not one for each file.
    EXPECT_EQ(log.lines.size(), 1u);
}
