// The analogue output page's rules without windows: read runs, replies, the
// written value, a failed write, zero records and the stop.
#include <gtest/gtest.h>

#include <cstring>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/io/AoPageRules.h"
#include "config/io/AoTables.h"
#include "config/io/DamDebugThread.h"
#include "config/io/DamIoModel.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

class AoPageRulesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DamIoModel_Install();
        ASSERT_TRUE(Load("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\nAOChns=3\n"
                         "ValFormatTypeCout=1\nValFormatType0=mA@4,20@mA\nValFormatTypeGCount=1\nValFormatTypeG0=0\n"
                         "AoCh0=12|0|mA|u\nAoCh1=-16|0\nAoCh2=12|0|mA|u\n"));
    }
    void TearDown() override
    {
        InstallIoTypeModel(nullptr);
        ModelTest::TearDown();
    }
};

// The data word of the write of channel n's DAC value.
uint32_t WriteWord(int n)
{
    DamRequest write;
    DamAo_MakeWriteReq(write, n, DamAo_Channels()[n].dac, nullptr);
    return write.value;
}

} // namespace

TEST_F(AoPageRulesTest, RunsRepliesAndWrites)
{
    auto runs = DamAo_DebugRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].area, DamArea::AQ);
    EXPECT_EQ(runs[0].address, 0);
    EXPECT_EQ(runs[0].count, 3);

    const uint8_t words[] = {0x00, 0x08, 0x00, 0x80, 0x00, 0x00};
    EXPECT_TRUE(DamAo_OnDebugReply(0, 3, words));
    const _damAoChn* c = DamAo_Channels();
    EXPECT_EQ(c[0].dac, 2048);
    EXPECT_DOUBLE_EQ(c[0].real, 12);
    EXPECT_EQ(c[1].dac, -32768);
    EXPECT_EQ(c[1].real, -32768);
    EXPECT_FALSE(DamAo_OnDebugReply(0, 3, words));

    // A new value 12 on 4..20 is written as 00 08.
    ASSERT_TRUE(DamAo_SetNewValue(2, 12));
    EXPECT_EQ(WriteWord(2), 0x0800u);
    DamAo_OnWriteReply(2, 2048);
    EXPECT_DOUBLE_EQ(c[2].real, 12);
    // Over the DAC range: trunc(-32768 + 32766 / 65535 * 65536) = trunc(-1.5) = -1.
    ASSERT_TRUE(DamAo_SetNewValue(1, -2));
    EXPECT_EQ(WriteWord(1), 0xFFFFu);
    // A failed write shows the value last read again.
    ASSERT_TRUE(DamAo_SetNewValue(0, 20));
    EXPECT_EQ(c[0].dac, 4095);
    DamAo_OnWriteFailed(0, 2048);
    EXPECT_EQ(c[0].dac, 2048);
    EXPECT_DOUBLE_EQ(c[0].real, 12);
    EXPECT_DOUBLE_EQ(c[0].newValue, 12);

    std::memset(DevParam_LiveImage() + 0x3B40, 0x5A, 6 * 4);
    DamAo_ApplyRecords(DevParam_LiveImage());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(DevParam_LiveImage()) + 0x3B40, 24),
              std::string(18, '\0') + std::string(6, '\x5A'));
    DamAo_ClearLive();
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(c[n].dac, 0);
        EXPECT_EQ(c[n].real, 0);
        EXPECT_EQ(c[n].newValue, 0);
    }
}
