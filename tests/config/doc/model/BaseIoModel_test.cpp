// The base I/O section: titles, counts, the analogue-output description, its
// limits, and the calls into the I/O module type model in their order.
#include <climits>

#include "config/doc/model/BaseIoModel.h"
#include "config/doc/model/IoTypeModelStandIn.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

class BaseIoTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        io.rejectAi.clear();
        io.rejectNtc.clear();
        io.rejectDi.clear();
        io.rejectDo.clear();
        io.calls.clear();
    }
    // The keys land in the BASEIO section because its header comes last in the fixed prefix.
    // BASEIO_EN=1 stands in the machine section before it, and the result is that of Load, so
    // callers assert on it.
    static bool LoadBaseIo(const std::string& keys)
    {
        return Load("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\n" + keys);
    }
    // Compares the whole recorded text, arguments and spacing included, so a call with another
    // argument counts as not made.
    bool Called(const wxString& call) const
    {
        return std::find(io.calls.begin(), io.calls.end(), call) != io.calls.end();
    }

    CIoTypeModelStandIn& io = IoTypeModelStandIn();
};

} // namespace

TEST_F(BaseIoTest, OutputChannelsAndFormats)
{
    // AoCh3 and ValFormatTypeG0 are left out on purpose, to show what a channel and a group
    // without a key receive. The spaces in the second format check that its name and numbers are
    // trimmed.
    ASSERT_TRUE(LoadBaseIo("AOChns=9\n"
                           "ValFormatTypeCout=2\nValFormatType0=V10@0,10.5@V\nValFormatType1=mA20 @ 4 , 20\n"
                           "ValFormatTypeGCount=2\nValFormatTypeG1=1,0\n"
                           "AoCh0=12|1|V10\nAoCh1=-16|0\nAoCh2=16|0|V10|x\n"
                           "AoCh4=1\nAoCh5=31|1\nAoCh6=-1\nAoCh7=-32\nAoCh8=0||mA20\n"));
    EXPECT_TRUE(host.messages.empty());
    const BaseIoDescRec& d = BaseIoDesc();
    EXPECT_EQ(BaseIO_AoChnCount(), 9);
    EXPECT_EQ(cfgMachine().baseio.AOChns, 9);
    ASSERT_EQ(d.fmtCount, 2);
    EXPECT_EQ(d.fmtName[0], "V10");
    EXPECT_DOUBLE_EQ(d.fmtMax[0], 10.5);
    EXPECT_EQ(d.fmtUnit[0], "V");
    EXPECT_EQ(d.fmtName[1], "mA20");
    EXPECT_DOUBLE_EQ(d.fmtMin[1], 4);
    // The second format has no part after its range, so the unit stays empty while minimum and
    // maximum are still taken.
    EXPECT_EQ(d.fmtUnit[1], "");

    struct Channel {
        int32_t dacMin, dacMax, group;
        const char* format;
        int flag;
    };
    // The first field is a bit count that gives the DAC range. A positive n means 0 to 2^n-1, so
    // 12 gives 4095; a negative one is signed, so -16 gives -32768 to 32767 and -1 gives -1 to 0.
    // A written 0 means the full 32-bit range, whereas a missing key gives 0 to 0. The flag is 1
    // just for AoCh2, the row with a fourth field.
    const Channel expected[] = {
        {0, 4095, 1, "V10", 0},
        {-32768, 32767, 0, "DAC Format", 0},
        {0, 65535, 0, "V10", 1},
        {0, 0, 0, "DAC Format", 0}, // no key
        {0, 1, 0, "DAC Format", 0},
        {0, INT32_MAX, 1, "DAC Format", 0},
        {-1, 0, 0, "DAC Format", 0},
        {INT32_MIN, INT32_MAX, 0, "DAC Format", 0},
        {INT32_MIN, INT32_MAX, 0, "mA20", 0}, // an empty group field keeps 0
    };
    for (int i = 0; i < 9; ++i) {
        const AoChnDesc& c = d.aoChn[i];
        EXPECT_EQ(c.dacMin, expected[i].dacMin) << i;
        EXPECT_EQ(c.dacMax, expected[i].dacMax) << i;
        EXPECT_EQ(c.group, expected[i].group) << i;
        EXPECT_EQ(c.format, expected[i].format) << i;
        EXPECT_EQ(d.aoFlag[i], expected[i].flag) << i;
    }
    // Group 0 has no key: only the default format.
    EXPECT_EQ(BaseIO_AoChnChoices(1), wxArrayString(1, wxString("DAC Format")));
    // Channel 0 is in group 1, whose text is 1,0. The choices keep that order after the default
    // entry, so mA20 (format 1) comes before V10 (format 0).
    const wxArrayString g1 = BaseIO_AoChnChoices(0);
    ASSERT_EQ(g1.size(), 3u);
    EXPECT_EQ(g1[1], "mA20");
    EXPECT_EQ(g1[2], "V10");
    // Nine channels have indexes 0 to 8, so 9 is one past the end and gets the default format
    // alone.
    EXPECT_EQ(BaseIO_AoChnChoices(9), wxArrayString(1, wxString("DAC Format")));

    EXPECT_TRUE(Called("DamAo_DacFormatAdd(0, V10, 0, 10.5, V)"));
    EXPECT_TRUE(Called("DamAo_DacFormatAdd(1, mA20, 4, 20, )"));
    EXPECT_FALSE(io.DamAo_IsChannelFree(8));
    EXPECT_TRUE(io.DamAo_IsChannelFree(9));
}

// A title without a key takes the value of the one before it in the order DI, DO, AI, AO. With
// diname=In and ainame=Ana, DO becomes In and AO becomes Ana. With doname=Out alone, DI has
// nothing before it and stays empty while the later two become Out.
TEST_F(BaseIoTest, TitlesRepeatTheOneBefore)
{
    struct Case {
        const char* keys;
        const char *di, *dout, *ai, *ao;
    };
    for (const Case& c : {Case{"diname=In\nainame=Ana\n", "In", "In", "Ana", "Ana"},
                          Case{"doname=Out\n", "", "Out", "Out", "Out"},
                          Case{"diname=A\ndoname=B\nainame=C\naoname=D\n", "A", "B", "C", "D"},
                          Case{"", "", "", "", ""}}) {
        // Each case loads over the previous one. The last case has no keys and follows A, B, C, D,
        // so it also shows that old titles do not survive a load.
        ASSERT_TRUE(LoadBaseIo(c.keys));
        const BaseIoCfg& s = cfgMachine().baseio;
        EXPECT_EQ(s.diname, c.di) << c.keys;
        EXPECT_EQ(s.doname, c.dout) << c.keys;
        EXPECT_EQ(s.ainame, c.ai) << c.keys;
        EXPECT_EQ(s.aoname, c.ao) << c.keys;
    }
}

TEST_F(BaseIoTest, InputChannelsNtcTablesAndCards)
{
    const std::string six = "AICh0=a\nAICh1=b\nAICh2=c\nAICh3=d\nAICh4=e\nAICh5=f\n";
    // The keys found can raise the written count: AIChns=4 with six channel keys ends as 6.
    ASSERT_TRUE(LoadBaseIo("AIChns=4\n" + six));
    EXPECT_EQ(cfgMachine().baseio.AIChns, 6);
    EXPECT_EQ(io.DamAi_ChannelCount(), 6u);

    // A count of 0 switches the inputs off, and the same six keys are then not parsed at all. The
    // earlier load did parse channel 0 with this text, so the check below also needs the recorded
    // calls to start afresh with a load.
    ASSERT_TRUE(LoadBaseIo("AIChns=0\n" + six));
    EXPECT_EQ(cfgMachine().baseio.AIChns, 0);
    EXPECT_FALSE(Called("DamAi_ChannelParse(0, a)"));

    // A rejected channel stays free; the ones behind it keep their numbers.
    io.rejectAi = {2};
    ASSERT_TRUE(LoadBaseIo("AIChns=1\nAICh0=a\nAICh1=b\nAICh2=c\nAICh3=d\n"));
    EXPECT_EQ(cfgMachine().baseio.AIChns, 4);
    EXPECT_TRUE(Called("DamAi_ChannelParse(3, d)"));
    EXPECT_TRUE(io.DamAi_IsChannelFree(2));
    EXPECT_FALSE(io.DamAi_IsChannelFree(3));
    // The count is the last accepted index plus one. Refusing channel 2 of 0 to 3 left it at 4,
    // but refusing channel 3 moves the end back to 3.
    io.rejectAi = {3};
    ASSERT_TRUE(LoadBaseIo("AIChns=1\nAICh0=a\nAICh1=b\nAICh2=c\nAICh3=d\n"));
    EXPECT_EQ(cfgMachine().baseio.AIChns, 3);
    io.rejectAi.clear();

    struct Ntc {
        const char* keys;
        int count;
    };
    // Two tables count when both keys are present; a count of 2 with one key gives 0. A key beyond
    // the count adds nothing, and a count of 3 gives 0 even with three keys.
    for (const Ntc& c : {Ntc{"NTCxDatsCnt=2\nNTCxDats0=1,2\n", 0}, Ntc{"NTCxDatsCnt=2\nNTCxDats0=1\nNTCxDats1=2\n", 2},
                         Ntc{"NTCxDatsCnt=1\nNTCxDats0=1\nNTCxDats1=2\n", 1},
                         Ntc{"NTCxDatsCnt=3\nNTCxDats0=1\nNTCxDats1=2\nNTCxDats2=3\n", 0}}) {
        ASSERT_TRUE(LoadBaseIo(c.keys));
        EXPECT_EQ(BaseIoDesc().ntcCount, c.count) << c.keys;
    }

    // Cards end at the first gap, unlike analogue inputs. DICard2 is missing, so the count is 2
    // and DICard3 is not parsed.
    ASSERT_TRUE(LoadBaseIo("DICards=4\nDICard0=a\nDICard1=b\nDICard3=d\nDOCards=3\nDOCard0=a\nDOCard1=b\nDOCard2=c\n"));
    EXPECT_EQ(cfgMachine().baseio.DICards, 2);
    EXPECT_EQ(cfgMachine().baseio.DOCards, 3);
    EXPECT_TRUE(Called("DamDi_CardCountSet(2)"));
    EXPECT_FALSE(Called("DamDi_CardParse(3, d)"));
    // A refused card ends the list as a gap does: card 1 is refused, so the count is 1 although
    // DOCard2 has a text.
    io.rejectDo = {1};
    ASSERT_TRUE(LoadBaseIo("DOCards=3\nDOCard0=a\nDOCard1=b\nDOCard2=c\n"));
    EXPECT_EQ(cfgMachine().baseio.DOCards, 1);
    EXPECT_FALSE(io.DamDo_IsCardFree(0));
    EXPECT_TRUE(io.DamDo_IsCardFree(1));
}

TEST_F(BaseIoTest, CallsFollowTheReadingOrder)
{
    // Refusing channel 1 shows that the sequence does not change: channel 2 is still parsed and
    // the count set is 3, above the AIChns=2 in the text.
    io.rejectAi = {1};
    ASSERT_TRUE(LoadBaseIo("AIChns=2\nAOChns=1\nDICards=1\nDOCards=2\n"
                           "STypeAdd0=T1,1\nSTypeAdd1=T2,2,T1\nSTypeSubAdd0=S1\nstype0=a|b\ntype0=c|d\ntype1=e\n"
                           "AICh0=ch0\nAICh1=ch1\nAICh2=ch2\nNTCxDatsCnt=1\nNTCxDats0=1:2\n"
                           "ValFormatTypeCout=1\nValFormatType0=V@0,5\nValFormatTypeGCount=1\nValFormatTypeG0=0\n"
                           "AoCh0=12|0|V\nDICard0=In,FF\nDOCard0=Out,F\nDOCard1=Out2,F\n"));
    // Types are added before the channels that follow them, and counts are set after parsing and
    // before the build call of their block. The NTC count is the exception: it is set to 0 first,
    // then to 1 once the table is parsed.
    const std::vector<wxString> golden = {
        "STypeInit()",
        "AIChns.init()",
        "STypeAdd(T1,1)",
        "STypeAdd(T2,2,T1)",
        "STypeSubAdd(S1)",
        "AIChns.AddTypeSubInfo(a|b, stype0)",
        "AIChns.AddTypeInfo(c|d, type0)",
        "AIChns.AddTypeInfo(e, type1)",
        "DamAi_ChannelParse(0, ch0)",
        "DamAi_ChannelParse(1, ch1)",
        "DamAi_ChannelParse(2, ch2)",
        "DamAi_ChannelCountSet(3)",
        "DamAi_NtcCountSet(0)",
        "DamAi_NtcDataParse(0, 1:2)",
        "DamAi_NtcCountSet(1)",
        "DamAi_ChannelsBuild()",
        "DamAi_DefaultParamWrite()",
        "DamAo_DacFormatClear()",
        "DamAo_DacFormatAdd(0, V, 0, 5, )",
        "DamAo_ChannelsBuild()",
        "DamDi_CardParse(0, In,FF)",
        "DamDi_CardCountSet(1)",
        "DamDi_ChannelsBuild()",
        "DamDo_CardParse(0, Out,F)",
        "DamDo_CardParse(1, Out2,F)",
        "DamDo_CardCountSet(2)",
        "DamDo_ChannelsBuild()",
    };
    // Comparing the whole list makes an extra, missing or moved call fail, which single Called
    // checks would not notice.
    EXPECT_EQ(io.calls, golden);
}

TEST_F(BaseIoTest, LimitsAreKept)
{
    std::string many = "AIChns=1\n";
    // The loop writes 131 keys, AICh0 to AICh130, so two lie past the last index accepted. One box
    // names AICh129, and AICh130 gets none of its own.
    for (int i = 0; i <= 130; ++i)
        many += "AICh" + std::to_string(i) + "=c\n";
    testutil::LogRecorder log;
    ASSERT_TRUE(LoadBaseIo(many + "AOChns=129\nDICards=33\nDOCards=-1\nValFormatTypeCout=17\nValFormatTypeGCount=40\n"
                                  "ValFormatTypeG0=0,16,x\nAoCh0=1.5|x|F\nAoCh1=40|16\nAoCh2=8|-1\n"
                                  "ValFormatType0=N@1,2\nValFormatType1=bad\n"));
    EXPECT_EQ(cfgMachine().baseio.AIChns, IoAi_ChannelRoom);
    EXPECT_FALSE(Called("DamAi_ChannelParse(129, c)"));
    EXPECT_EQ(cfgMachine().baseio.AOChns, 128);
    EXPECT_EQ(cfgMachine().baseio.DICards, 0); // clamped to 32, then no card text
    // A card without a key is still offered to the parser, with an empty text.
    EXPECT_TRUE(Called("DamDi_CardParse(0, )"));
    const BaseIoDescRec& d = BaseIoDesc();
    EXPECT_EQ(d.fmtCount, 16);
    EXPECT_EQ(d.groupCount, 16);
    ASSERT_EQ(d.groups[0].size(), 2u);
    EXPECT_EQ(d.groups[0][1], "N");
    // A refused field falls back alone. AoCh0 loses its bits 1.5 and group x but keeps format F,
    // while AoCh2 loses group -1 and keeps 8 bits, giving 255.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.aoChn[i].group, 0) << i;
        EXPECT_EQ(d.aoChn[i].dacMin, 0) << i;
    }
    EXPECT_EQ(d.aoChn[0].dacMax, 0);
    EXPECT_EQ(d.aoChn[0].format, "F");
    EXPECT_EQ(d.aoChn[1].dacMax, 0);
    EXPECT_EQ(d.aoChn[2].dacMax, 255);
    // The malformed format keeps its slot with an empty name and the count stays 16, so the
    // indexes used by the groups do not shift.
    EXPECT_EQ(d.fmtName[1], "");

    // One box per clamped count and one for the channel keys past the table.
    std::vector<wxString> boxes;
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.caption, "config file error");
        boxes.push_back(m.text);
    }
    EXPECT_EQ(boxes.size(), 6u);
    EXPECT_NE(boxes[0].Find("/BASEIO/DICards = 33"), wxNOT_FOUND);
    EXPECT_NE(boxes[1].Find("/BASEIO/DOCards = -1"), wxNOT_FOUND);
    EXPECT_NE(boxes[2].Find("/BASEIO/AOChns = 129"), wxNOT_FOUND);
    EXPECT_NE(boxes[3].Find("AICh129"), wxNOT_FOUND);
    EXPECT_NE(boxes[4].Find("ValFormatTypeCout = 17"), wxNOT_FOUND);
    EXPECT_NE(boxes[5].Find("ValFormatTypeGCount = 40"), wxNOT_FOUND);
    // Refused fields and indexes are log lines.
    int lines = 0;
    for (const wxString& l : log.lines)
        if (l.StartsWith("config file error:"))
            ++lines;
    // G0's 16 and x, AoCh0's bits and group, AoCh1's bits and group, AoCh2's
    // group, ValFormatType1 and the 14 formats without a key.
    EXPECT_EQ(lines, 2 + 2 + 2 + 1 + 1 + 14);
}

TEST_F(BaseIoTest, CategoryOffersTheBlocksWithCounts)
{
    struct Case {
        const char* keys;
        int di, dout, ai, ao;
    };
    // The counts are 1 or 0 per block, not numbers of channels: AOChns=3 still gives 1. A count
    // whose card or channel has no text gives 0, as in the third case, where nothing is offered
    // and the call returns false.
    for (const Case& c : {Case{"DICards=1\nDICard0=a\nAIChns=1\nAICh0=x\n", 1, 0, 1, 0},
                          Case{"DOCards=2\nDOCard0=a\nAOChns=3\n", 0, 1, 0, 1},
                          Case{"DICards=1\nAIChns=1\nNTCxDatsCnt=1\nNTCxDats0=1\n", 0, 0, 0, 0}}) {
        ASSERT_TRUE(LoadBaseIo(c.keys));
        CatBlockList list;
        const bool any = cfgMachine_CatBlocks(9, list);
        EXPECT_EQ(any, c.di + c.dout + c.ai + c.ao > 0) << c.keys;
        EXPECT_EQ(list.entries[0].count, c.di) << c.keys;
        EXPECT_EQ(list.entries[1].count, c.dout) << c.keys;
        EXPECT_EQ(list.entries[2].count, c.ai) << c.keys;
        EXPECT_EQ(list.entries[3].count, 0) << c.keys; // the NTC tables have no page
        EXPECT_EQ(list.entries[4].count, c.ao) << c.keys;
        EXPECT_EQ(list.entries[2].blockId, DevBlk::BaseIOAi);
    }
}
