// The fields the I/O module pages share with their debug thread. Each test
// runs the replies' side on a thread of its own and the page's side on this
// one, with nothing else ordering the two, as the worker and the page's thread
// run; ThreadSanitizer (scripts/test-threads.sh) reports any field that one
// side touches unguarded. Each test then checks, after the worker's end, what
// both sides leave.
#include <gtest/gtest.h>

#include <thread>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/io/AiPageRules.h"
#include "config/io/AoPageRules.h"
#include "config/io/AoTables.h"
#include "config/io/DamIoModel.h"
#include "config/io/DiCards.h"
#include "config/io/DigitalPageRules.h"
#include "config/io/DoCards.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/io/AiTestChannels.h"

namespace sharedfields {

constexpr int kRounds = 2000;

// `replies(k)` on a worker and `page(k)` here, for k = 0 .. kRounds - 1 each.
template <class Replies, class Page>
void AtOnce(Replies replies, Page page)
{
    std::thread worker([&] {
        for (int k = 0; k < kRounds; ++k)
            replies(k);
    });
    for (int k = 0; k < kRounds; ++k)
        page(k);
    worker.join();
}

class DamSharedDigital : public ::testing::Test
{
protected:
    void SetUp() override { DevParamStore().Reset(); }
    static void Cards(int (*parse)(int, const wxString&), void (*count)(int), void (*build)(),
                      std::initializer_list<const char*> texts)
    {
        int n = 0;
        for (const char* t : texts)
            ASSERT_EQ(parse(n++, t), 0);
        count(n);
        build();
    }
};

class DamSharedAnalogueOutputs : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DamIoModel_Install();
        ASSERT_TRUE(Load("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\nAOChns=2\n"
                         "ValFormatTypeCout=1\nValFormatType0=mA@4,20@mA\nValFormatTypeGCount=1\nValFormatTypeG0=0\n"
                         "AoCh0=12|0|mA|u\nAoCh1=12|0|mA|u\n"));
    }
    void TearDown() override
    {
        InstallIoTypeModel(nullptr);
        ModelTest::TearDown();
    }
};

class DamSharedAnalogueInputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DevParamStore().Reset();
        ASSERT_NO_FATAL_FAILURE(iotest::MakeVoltageChannels("0 - 10V,0 - 5V", "type0@Single_Voltage,0 - 5V", 4));
    }
};

} // namespace sharedfields

using namespace sharedfields;

// The output page forces single outputs (the write's reply sets the bit) while
// the worker's read replies change the same current byte.
TEST_F(DamSharedDigital, OutputReadRepliesWhileThePageForces)
{
    Cards(DamDo_CardParse, DamDo_CardCountSet, DamDo_ChannelsBuild, {"QB0,0F"});
    AtOnce(
        [](int k) {
            const uint8_t byte = k % 2 ? 0xFF : 0x00;
            DamDo_OnReadReply(0, 1, &byte);
        },
        [](int k) {
            DamDoForce force;
            if (DamDo_ForceOf(0, k % 8, force))
                DamDo_OnWriteReply(0, force);
        });
    EXPECT_EQ(DamDo_Cards()[0].current & ~0x0F, 0) << "an output that is not there shows";
}

// The input page reads and sets live bits and rebuilds its cards and counters
// while the worker's replies change the live bytes and the counters' values.
TEST_F(DamSharedDigital, InputRepliesWhileThePageReadsAndRebuilds)
{
    Cards(DamDi_CardParse, DamDi_CardCountSet, DamDi_ChannelsBuild, {"IB0,0F,00,0F"});
    ASSERT_EQ(DamDi_CntCount(), 4);
    AtOnce(
        [](int k) {
            const uint8_t byte = k % 2 ? 0xFF : 0x00;
            DamDi_OnCardBytes(0, 1, &byte);
            uint8_t counts[4];
            DamDi_CntWriteData(k, counts);
            DamDi_OnCntValues(k % 4, 1, counts);
        },
        [](int k) {
            DamDi_SetBit(0, 4 + k % 4, !DamDi_GetBit(0, 4 + k % 4, DamDiBit_Live), DamDiBit_Live);
            if (k % 100 == 0)
                DamDi_ChannelsBuild();
        });
    EXPECT_EQ(DamDi_Cards()[0].live & ~0x0F, 0) << "an input that is not there shows";
    EXPECT_EQ(DamDi_CntCount(), 4);
}

// The output page sets new values and the device model rebuilds the channel
// table while the worker's replies change the channels' values.
TEST_F(DamSharedAnalogueOutputs, RepliesWhileThePageWritesAndTheTableIsRebuilt)
{
    AtOnce(
        [](int k) {
            const uint8_t words[] = {static_cast<uint8_t>(k), 0x08, 0x00, 0x04};
            DamAo_OnDebugReply(0, 2, words);
            DamAo_OnWriteReply(1, k);
        },
        [](int k) {
            DamAo_SetNewValue(0, 4 + k % 16);
            if (k % 100 == 0)
                DamAo_ChannelsBuild();
        });
    EXPECT_EQ(DamAo_ChnCount(), 2);
    EXPECT_EQ(DamAo_DacFormatName(DamAo_Channels()[0].format), "mA");
}

// The input page's edits and loads change the channels' ranges and value
// formats and the device model rebuilds the channels while the worker converts
// its replies with them.
TEST_F(DamSharedAnalogueInputs, RepliesWhileThePageEditsLoadsAndRebuilds)
{
    DamAi_ApplyRecords(DevParam_LiveImage(), DamAiFormat_Engineering);
    AtOnce(
        [](int k) {
            const uint8_t words[] = {static_cast<uint8_t>(k), 0x10, static_cast<uint8_t>(k), 0x20};
            DamAi_OnDebugReply(0, 2, words);
        },
        [](int k) {
            DamAi_SetCellText(k % 4, DamAiCol_Range, k % 2 ? "0 - 10V" : "0 - 5V");
            if (k % 100 == 0) {
                DamAi_LoadRecords(DevParam_LiveImage());
                DamAi_ChannelsBuild();
            }
        });
    EXPECT_EQ(DamAiModel().channelCount, 4);
    EXPECT_NE(DamAiModel().channels[0].range, nullptr);
}
