// The analogue model behind the base I/O reader: a device model's analogue
// keys build the catalogue, channel records, NTC tables, output tables and
// the module records in the image, and any description stays inside the
// tables' sizes.
#include <cstring>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/BaseIoModel.h"
#include "config/io/AiParam.h"
#include "config/io/AoTables.h"
#include "config/io/DamIoModel.h"
#include "config/io/DiCards.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/io/DamImageOffsets.h"

namespace {

using iotest::kAiOffset;
using iotest::kAoOffset;
using iotest::kNtcOffset;

// The model is installed after the base fixture is up and taken out before that goes down, so a
// later test doesn't find it still installed.
class DamIoModelTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DamIoModel_Install();
    }
    void TearDown() override
    {
        InstallIoTypeModel(nullptr);
        ModelTest::TearDown();
    }
    // The keys are appended right after the [BASEIO] line, so they need no section header of their
    // own. BASEIO_EN=1 goes with every load made through here.
    static bool LoadBaseIo(const std::string& keys)
    {
        return Load("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\n" + keys);
    }
    // Returns a copy, so a later load doesn't change a piece already taken. The offset and length
    // aren't checked and must stay inside the image.
    static std::string Image(size_t offset, size_t n)
    {
        return std::string(reinterpret_cast<const char*>(DevParam_LiveImage()) + offset, n);
    }
};

// The references run upwards: a channel names a type, a type names its stype lists, and the text
// after an @ picks the default. AICh2 names type9, which doesn't exist, and AICh4 lies beyond what
// AIChns=4 would number.
const char kAnalogue[] = "AIChns=4\n"
                         "STypeAdd0=Single_VoltageAddClone,18 ,Single_Voltage\n"
                         "STypeSubAdd0=Single_VoltageAddClone&50,0 - 1V,V,0,1,0,1000\n"
                         "stype0=0 - 10V,0 - 5V@0 - 10V\n"
                         "stype1=Pt100(3850),Pt1000(3850),Ptxx(3850)@Pt100(3850)\n"
                         "stype2=0 - 1V\nstype3=CJC\n"
                         "type0=Single_Voltage,stype0;PT_3Wire,stype1@Single_Voltage,0 - 5V\n"
                         "type1=Single_VoltageAddClone,stype2\n"
                         "type2=CJC_Sensor,stype3\n"
                         "AICh0=type0\nAICh1=type1&12\nAICh2=type9\nAICh3=type0@PT_3Wire,Pt1000(3850)\nAICh4=type2\n"
                         "NTCxDatsCnt=1\nNTCxDats0=2@c@1,2,3,4|5,6,7,8\n";

} // namespace

TEST_F(DamIoModelTest, AnalogueInputsFromTheDescription)
{
    ASSERT_TRUE(LoadBaseIo(kAnalogue));
    // Channel 2 is refused: the count still reaches channel 4, channel 2 free.
    EXPECT_EQ(cfgMachine().baseio.AIChns, 5);
    // The count follows the highest channel accepted and not the AIChns key: the last good index
    // is 4, so 4 + 1 = 5.
    EXPECT_EQ(IoTypeModel().DamAi_ChannelCount(), 5u);
    struct Row {
        int ch;
        bool free;
        int32_t type, sub, bits;
        const char* label;
    };
    // Channels 0 and 3 share type0. Channel 0 takes the type's default, Single_Voltage with 0 -
    // 5V, and gets 1/2; channel 3 has its own choice after the @ and gets 7/21. The &12 of channel
    // 1 becomes its 12 bits, and without it the value is -16. Channel 1's codes 18 and 50 come
    // from the two STypeAdd keys.
    for (const Row& r : {Row{0, false, 1, 2, -16, "CH0 ( AI000 )"}, Row{1, false, 18, 50, 12, "CH1 ( AI001 )"},
                         Row{2, true, 0, 0, -16, ""}, Row{3, false, 7, 21, -16, "CH3 ( AI003 )"},
                         Row{4, false, 100, 1, -16, "CJC ( AI004 )"}}) {
        const DamAiChannel& c = DamAiModel().channels[r.ch];
        EXPECT_EQ(IoTypeModel().DamAi_IsChannelFree(r.ch), r.free) << r.ch;
        EXPECT_EQ(c.typeCode, r.type) << r.ch;
        EXPECT_EQ(c.subCode, r.sub) << r.ch;
        EXPECT_EQ(c.adcBits, r.bits) << r.ch;
        EXPECT_EQ(c.Label(), r.label) << r.ch;
    }
    EXPECT_TRUE(IoTypeModel().DamAi_IsChannelFree(5));
    EXPECT_EQ(BaseIoDesc().ntcCount, 1);
    EXPECT_EQ(DamAiModel().ntcCount, 1);

    // The default records: type, sub-type, format 0 (1 for the cold junction),
    // offset 0.0 and the custom value 100.0 as singles.
    const uint8_t hundred[] = {0x00, 0x00, 0xC8, 0x42};
    const uint8_t types[][3] = {{1, 2, 0}, {18, 50, 0}, {0, 0, 0}, {7, 21, 0}, {100, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        // Record i starts 12 * i bytes into the block. The first 8 bytes are the three codes, a
        // zero byte and the offset single; the last 4 are 100.0, which is 0x42C80000 stored low
        // byte first.
        const std::string rec = Image(kAiOffset + 12 * i, 12);
        EXPECT_EQ(testutil::Hex(rec.substr(0, 8)), testutil::Hex(std::string(reinterpret_cast<const char*>(types[i]), 3) +
                                                                std::string(5, '\0')))
            << i;
        EXPECT_EQ(std::memcmp(rec.data() + 8, hundred, 4), 0) << i;
    }
    // With five channels, record 5 is the first one past the count and must stay untouched.
    EXPECT_EQ(Image(kAiOffset + 12 * 5, 12), std::string(12, '\0'));
    const NtcTable ntc = DamAiNtc_Decode(DevParam_LiveImage() + kNtcOffset);
    // The two groups parted by the bar give two segments, and values[1][2] is the third number of
    // the second group, 7.
    EXPECT_EQ(ntc.segments, 2u);
    EXPECT_FLOAT_EQ(ntc.values[1][2], 7.0f);

    // A second load starts from clean descriptors: no stale list remains.
    ASSERT_TRUE(LoadBaseIo("AIChns=1\nstype0=0 - 10V\ntype0=Single_Voltage,stype0\nAICh0=typeX\nAICh1=type0\n"));
    // typeX is unknown, so channel 0 is refused, but channel 1 still has to be reachable: the
    // count is 2 with a free slot in front.
    EXPECT_EQ(cfgMachine().baseio.AIChns, 2);
    EXPECT_TRUE(IoTypeModel().DamAi_IsChannelFree(0));
    // A free channel answers with empty lists and names, not with those the first load left at the
    // same index.
    EXPECT_TRUE(DamAi_TypeChoices(0).empty());
    EXPECT_EQ(DamAi_ChannelTypeName(0), "");
    EXPECT_FALSE(IoTypeModel().DamAi_IsChannelFree(1));
    // Code 18 was added by the first load only. A code that isn't found still gives an entry to
    // read, with code 0, and not a null pointer.
    EXPECT_EQ(FindSTypeByCode(18)->code, 0);
}

TEST_F(DamIoModelTest, AnalogueOutputsAndTheirRecords)
{
    // Everything but the records is 0xA5, to see which bytes a load writes.
    std::memset(DevParam_LiveImage() + DevParamRegion::BaseIO, 0xA5, DevParamRegion::BaseIOBytes);
    // A channel's pieces are bits, format group, format name and the u mark. The rows differ in
    // what they leave out: channel 1 the mark, channel 2 the name and the mark, and channel 12
    // names a format that doesn't exist.
    std::string keys = "AOChns=128\nValFormatTypeCout=2\nValFormatType0=4-20mA@4,20@mA\nValFormatType1=0-10V@0,10\n"
                       "ValFormatTypeGCount=2\nValFormatTypeG0=0,1\nValFormatTypeG1=1\n"
                       "AoCh0=12|0|4-20mA|u\nAoCh1=12|0|4-20mA\nAoCh2=-16|1\nAoCh3=0|1|0-10V|u\nAoCh12=16|1|nope|u\n";
    ASSERT_TRUE(LoadBaseIo(keys));
    ASSERT_EQ(DamAo_ChnCount(), 128);
    const _damAoChn* t = DamAo_Channels();
    EXPECT_EQ(t[0].label, "CH0 ( AQ000 )");
    EXPECT_EQ(t[12].label, "CH12 ( AQ012 )");
    EXPECT_EQ(t[0].area, DamAo_AreaTag);
    EXPECT_EQ(t[12].address, 12);
    EXPECT_EQ(t[0].unit, "mA");
    EXPECT_EQ(t[0].low, 4);
    EXPECT_EQ(t[0].high, 20);
    // Three pieces: that format, not used, yet a row.
    EXPECT_EQ(t[1].format, 0);
    // 12 bits without a sign run from 0 to 2^12 - 1 = 4095. The -16 of channel 2 is the signed
    // form, from -32768 to 32767.
    EXPECT_EQ(t[1].dacMax, 4095);
    EXPECT_EQ(t[1].used, 0);
    EXPECT_TRUE(DamAo_IsChannelFree(1));
    EXPECT_EQ(t[2].dacMin, -32768);
    EXPECT_EQ(t[2].dacMax, 32767);
    // Without a format the channel shows raw converter codes, so its low and high are the limits
    // of the code range and the unit is empty.
    EXPECT_EQ(t[2].format, DamAo_EndCode);
    EXPECT_EQ(t[2].low, -32768);
    EXPECT_EQ(t[2].high, 32767);
    EXPECT_EQ(t[2].unit, "");
    // Group 1 lists a single format, yet there are two choices.
    EXPECT_EQ(BaseIO_AoChnChoices(2).size(), 2u);
    // ValFormatType1 has no third piece, so the unit stays empty.
    EXPECT_EQ(t[3].unit, "");
    EXPECT_EQ(t[12].format, DamAo_EndCode); // a name that is no format
    // 32-bit channel: 5 V is the middle of the range.
    ASSERT_TRUE(DamAo_SetNewValue(3, 5));
    // The code range is -2147483648 to 2147483647, and 5 is half of 0 to 10. The exact middle is
    // -0.5, which has to come out as 0.
    EXPECT_EQ(t[3].dac, 0);

    // Only channels with the u mark are listed, so 1 and 2 are missing. Channel 12 is there
    // although its format name was refused.
    std::vector<uint32_t> listed;
    for (int n = 0; n < DamAo_ChannelRoom; ++n)
        if (!IoTypeModel().DamAo_IsChannelFree(n))
            listed.push_back(DevBlk::BaseIOAo | n);
    EXPECT_EQ(listed, (std::vector<uint32_t>{0x90400, 0x90403, 0x9040C}));

    // The records of all 128 channels are zero, up to the tag area; the bytes
    // before them are as they were. Checked with cmp on a dump.
    const std::string dump = home.file("ao.bin"), expected = home.file("ao.expected");
    // The dump starts 4 bytes before the records and ends at the tag area: 4 + 6 * 128 = 772
    // bytes. The 4 leading bytes must still be 0xA5, which shows a write that starts too early.
    ASSERT_TRUE(testutil::WriteFile(dump, Image(kAoOffset - 4, DevParamRegion::Tag - kAoOffset + 4)));
    ASSERT_TRUE(testutil::WriteFile(expected, std::string(4, '\xA5') + std::string(6 * 128, '\0')));
    // The literal offset and the region table must agree: 0x3B40 + 0x300 = 0x3E40. If they didn't,
    // the dump above would have the wrong length.
    EXPECT_EQ(kAoOffset + 6 * 128, DevParamRegion::Tag);
    EXPECT_EQ(testutil::Run("cmp " + testutil::ShellQuote(dump) + " " + testutil::ShellQuote(expected)), 0);

    // More than 128 channels: 128 rows.
    ASSERT_TRUE(LoadBaseIo("AOChns=300\nAoCh0=12\n"));
    EXPECT_EQ(DamAo_ChnCount(), 128);
    // A smaller model writes only its own records.
    std::memset(DevParam_LiveImage() + kAoOffset, 0xA5, 6 * 128);
    ASSERT_TRUE(LoadBaseIo("AOChns=2\nAoCh0=12\n"));
    // Two channels of 6 bytes make 12 zero bytes. The third record keeps the 0xA5 fill, so the
    // load didn't clear the whole block.
    EXPECT_EQ(Image(kAoOffset, 12), std::string(12, '\0'));
    EXPECT_EQ(Image(kAoOffset + 12, 6), std::string(6, '\xA5'));
    EXPECT_TRUE(DamAo_IsChannelFree(2));
}

// Outside input: cut texts, far numbers, indexes beyond the tables. Nothing
// may reach outside a table (the sanitizers watch) and every count stays in
// its room.
TEST_F(DamIoModelTest, DescriptionsOutsideTheLimits)
{
    std::string full = kAnalogue;
    full += "AOChns=3\nValFormatTypeCout=1\nValFormatType0=V@0,10@V\nValFormatTypeGCount=1\nValFormatTypeG0=0\n"
            "AoCh0=12|0|V|u\nAoCh1=0|0|V|u\nAoCh2=-32|0|V|u\n";
    std::vector<std::string> texts;
    // A full description cut after every line and inside every value.
    for (size_t eq = full.find('='); eq != std::string::npos; eq = full.find('=', eq + 1)) {
        const size_t end = full.find('\n', eq);
        texts.push_back(full.substr(0, end + 1));
        texts.push_back(full.substr(0, (eq + end) / 2) + "\n");
    }

    // More entries than a description would normally have: 20 types with their lists, 12 added
    // types with the codes 20 to 31, and 140 channels.
    std::string many = "AIChns=1\n";
    for (int i = 0; i < 20; ++i)
        many += "stype" + std::to_string(i) + "=0 - 10V,0 - 5V\ntype" + std::to_string(i) + "=Single_Voltage,stype0\n";
    for (int i = 0; i < 12; ++i)
        many += "STypeAdd" + std::to_string(i) + "=T" + std::to_string(i) + "," + std::to_string(20 + i) +
                ",Single_Voltage\n";
    std::string subs = "STypeSubAdd0=T0&";
    // 150 sub-types under one type, with the codes 100 to 249, limits of 1e300, a nan and a number
    // that doesn't fit 32 bits.
    for (int i = 0; i < 150; ++i)
        subs += std::to_string(100 + i) + ",r,V,-1e300,1e300,nan,99999999999;";
    many += subs + "\n";
    std::string pairs = "type0=";
    // 40 pairs in one type value, to press on the list inside a type and not on the number of
    // types.
    for (int i = 0; i < 40; ++i)
        pairs += "T" + std::to_string(i) + ",stype0;";
    // The bits alternate between the smallest 32-bit number, when i is a multiple of 3, and one
    // too large for 32 bits.
    for (int i = 0; i < 140; ++i)
        many += "AICh" + std::to_string(i) + "=type" + std::to_string(i % 20) + "&" +
                (i % 3 ? "99999999999" : "-2147483648") + "@Single_Voltage,0 - 5V\n";
    many += "NTCxDatsCnt=9\nNTCxDats0=3@x@1e40,-1e40,1,2|1,2,3,4|nan,inf,-inf,0\nNTCxDats1=1@x@1,2,3,4\n";
    texts.push_back(many);
    texts.push_back("AIChns=1\nstype0=a\n" + pairs + "\nAICh0=type0\n");
    // Values made of separators alone, so splitting yields empty pieces, or none.
    texts.push_back("AIChns=1\nstype0=@\ntype0=@\nAICh0=@\nAICh1=&\nAICh2=&&\nAICh3=@@\nAICh4=type0@,\n");
    // This must stay the last text, because the checks after the loop read the tables it leaves
    // behind. It also holds a range that runs downwards and group members that name no format.
    texts.push_back("AOChns=128\nValFormatTypeCout=16\nValFormatTypeGCount=16\n"
                    "ValFormatType0=x@1e308,-1e308@u\nValFormatTypeG0=0,255,-1,99999999999\n"
                    "AoCh0=32|99|x|u\nAoCh1=-33|-1|x|u\nAoCh2=99999999999999999999|1\nAoCh3=0\nAoCh4=-32\n");

    wxLogNull quiet;
    for (const std::string& t : texts) {
        // Bad values are refused one by one; the load as a whole must still succeed.
        ASSERT_TRUE(LoadBaseIo(t)) << t;
        const DamAiModelRec& m = DamAiModel();
        ASSERT_GE(m.channelCount, 0);
        ASSERT_LE(m.channelCount, DamAi_ChannelRoom);
        ASSERT_GE(m.ntcCount, 0);
        ASSERT_LE(m.ntcCount, DamAi_NtcRoom);
        ASSERT_LE(AIChns().subCount, AiList_Room);
        ASSERT_LE(AIChns().typeCount, AiList_Room);
        ASSERT_LE(DamAo_ChnCount(), DamAo_ChannelRoom);
        ASSERT_LE(DamAo_DacFormatCount(), 16);
        for (int i = 0; i < AIChns().typeCount; ++i)
            ASSERT_LE(AIChns().type[i].typeNames.size(), static_cast<size_t>(AiList_Room));
        // The codes 0 to 40 include ones no text defines, so the lookup must give an array that
        // can be counted for an unknown type too. The bound is strict: the count has to stay below
        // the room.
        for (int type = 0; type <= 40; ++type)
            ASSERT_LT(STypeSubCount(FindSTypeSubArrayByCode(type)), SType_SubRoom);
        for (int ch = 0; ch < m.channelCount; ++ch) {
            DamAiChannel& c = DamAiModel().channels[ch];
            // The three value formats are converted at 0x8000 and 0x7FFF, the bit patterns of the
            // lowest and highest signed 16-bit numbers. The results aren't compared; the calls
            // only have to stay within bounds.
            for (int format = 0; format < 3; ++format) {
                c.valueFormat = format;
                DamAiData_convert(c, 0x8000);
                DamAiData_convert(c, 0x7FFF);
            }
            c.valueFormat = 0;
            DamAi_ChannelSubCode(ch, c.typeCode);
            DamAi_RangeChoices(ch, c.typeCode);
        }
        // Values far beyond both ends of a range, again without a look at the result. They also
        // reach channels whose range was refused and is still 0 to 0.
        for (int n = 0; n < DamAo_ChnCount(); ++n) {
            DamAo_SetNewValue(n, 1e300);
            DamAo_SetNewValue(n, -1e300);
            DamAo_SetDacValue(DamAo_Channels()[n], INT32_MIN);
        }
    }
    // The last text: the far ranges are refused, and 0 and -32 the full range.
    EXPECT_EQ(BaseIoDesc().aoChn[0].dacMax, 0);
    // 32 and -33 lie just outside the accepted bits, so dacMax keeps its cleared 0.
    EXPECT_EQ(BaseIoDesc().aoChn[1].dacMax, 0);
    EXPECT_EQ(DamAo_Channels()[3].dacMin, INT32_MIN);
    EXPECT_EQ(DamAo_Channels()[4].dacMax, INT32_MAX);
}

// Every value text of the analogue keys cut at every length, fed to the model
// operations in their load order.
TEST_F(DamIoModelTest, ValueTextsCutAtEveryLength)
{
    const std::string add = "Single_VoltageAddClone,18 ,Single_Voltage";
    // The name of sub-type 51 is two double-byte characters, so some of the cuts end in the middle
    // of one.
    const std::string sub = "Single_VoltageAddClone&50,0 - 1V,V,0,1,0,1000;51,\xC9\xE3\xC9\xE3,mV,-5,5,0,10";
    const std::string stype = "0 - 10V,0 - 5V@0 - 10V";
    const std::string type = "Single_Voltage,stype0;PT_3Wire,stype0@Single_Voltage,0 - 5V";
    const std::string channel = "type0&12@Single_Voltage,0 - 5V";
    const wxString ntc = "3@comment@1,2,3,4|5,6,7,8|9,10,11,12";
    // The type text has 59 bytes and the longest, sub, has 66, so running to 69 covers every cut
    // and ends with rounds where all the texts are whole.
    for (size_t n = 0; n <= type.size() + 10; ++n) {
        IIoTypeModel& io = IoTypeModel();
        // Both tables are emptied in each round, or the entries of the round before would hide
        // what a cut text fails to set.
        io.STypeInit();
        io.AIChns_init();
        io.STypeAdd(add.substr(0, n));
        io.STypeSubAdd(sub.substr(0, n));
        // The cut text goes in first and the whole one after it under the same name, so stype0 can
        // be found at any n. type0 gets the same treatment below.
        io.AIChns_AddTypeSubInfo(stype.substr(0, n), "stype0");
        io.AIChns_AddTypeSubInfo(stype, "stype0");
        io.AIChns_AddTypeInfo(type.substr(0, n), "type0");
        io.AIChns_AddTypeInfo(type, "type0");
        int last = -1;
        // Only channel 1 gets the cut text. Channel 2 always parses, so the count is 3 in every
        // round, even when channel 1 is refused and leaves a gap.
        for (int ch = 0; ch < 3; ++ch)
            if (io.DamAi_ChannelParse(ch, ch == 1 ? channel.substr(0, n) : channel) == 0)
                last = ch;
        io.DamAi_ChannelCountSet(static_cast<uint32_t>(last + 1));
        // The count goes to 0 first and to 1 only after a good parse, so a refused table is never
        // counted.
        io.DamAi_NtcCountSet(0);
        if (io.DamAi_NtcDataParse(0, ntc.Left(n)) == 0)
            io.DamAi_NtcCountSet(1);
        io.DamAi_ChannelsBuild();
        io.DamAi_DefaultParamWrite();
        ASSERT_EQ(DamAiModel().channelCount, 3) << n;
        EXPECT_FALSE(io.DamAi_IsChannelFree(2)) << n;
        ASSERT_LE(DamAiModel().ntc[0].segments, 3u);
        for (int ch = 0; ch < 3; ++ch) {
            DamAiChannel& c = DamAiModel().channels[ch];
            DamAiData_convert(c, 0xFFFF);
            DamAi_RangeChoices(ch, c.typeCode);
        }
    }
    // The whole texts.
    EXPECT_EQ(STypeSubNameByCode(18, 51), wxString::FromUTF8("摄摄"));
    EXPECT_EQ(DamAiModel().ntcCount, 1);
    EXPECT_EQ(DamAiModel().channels[1].adcBits, 12);
}

TEST_F(DamIoModelTest, DigitalCardsAndTheirRecords)
{
    // 32 input records of 4 bytes are 0x80 and 32 output records of 2 bytes are 0x40. The
    // comparison at the end covers the same 0xC0 bytes.
    std::memset(DevParam_LiveImage() + DevParamRegion::BaseIO, 0xA5, 0x80 + 0x40);
    ASSERT_TRUE(LoadBaseIo("DICards=4\nDICard0=IB0\nDICard1=IB2,0F,03,0C\nDICard2=QB1,FF,00,FF\n"
                           "DOCards=40\nDOCard0=QB0,0F,03\nDOCard1=QB1\nDOCard2=SB3,FF,80\n"));
    // The counts come from the card texts found, three of each, and not from the keys, which say 4
    // and 40.
    EXPECT_EQ(cfgMachine().baseio.DICards, 3);
    EXPECT_EQ(cfgMachine().baseio.DOCards, 3);
    EXPECT_EQ(IoTypeModel().DamDi_CardCount(), 3u);
    EXPECT_EQ(IoTypeModel().DamDo_CardCount(), 3u);
    // Only IB2 gives counters, for bits 2 and 3 of its mask 0C. QB1 has FF there but isn't in the
    // input area.
    EXPECT_EQ(DamDi_CntCount(), 2);

    std::vector<uint32_t> di, dout;
    for (int i = 0; i < 32; ++i) {
        if (!IoTypeModel().DamDi_IsCardFree(i))
            di.push_back(DevBlk::BaseIODi | i);
        if (!IoTypeModel().DamDo_IsCardFree(i))
            dout.push_back(DevBlk::BaseIODo | i);
    }
    // A card is listed when it has something to set: a reversible or countable input, or an output
    // with a power-on bit. IB0 and the output card QB1 have neither and are left out.
    EXPECT_EQ(di, (std::vector<uint32_t>{0x90001, 0x90002}));
    EXPECT_EQ(dout, (std::vector<uint32_t>{0x90100, 0x90102}));

    // The records of the cards read; the rest of both blocks as it was.
    std::string expected;
    // The length is passed because the literal starts with a zero byte; without it the string
    // would be empty.
    for (int i = 0; i < 32; ++i)
        expected += i < 3 ? std::string("\0\0\xFF\xFF", 4) : std::string(4, '\xA5');
    for (int i = 0; i < 32; ++i)
        expected += i < 3 ? std::string(2, '\0') : std::string(2, '\xA5');
    EXPECT_EQ(testutil::Hex(Image(DevParamRegion::BaseIO, 0xC0)), testutil::Hex(expected));
}
