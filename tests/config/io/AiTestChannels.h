// Analogue input channels for the tests, all of one voltage type: the sensor
// types and the type lists made anew, the type "Single_Voltage" offering the
// ranges `ranges`, and `count` channels described by `channel` (a channel
// description's text) and built.
#pragma once

#include <gtest/gtest.h>

#include "config/io/AiChannels.h"
#include "config/io/SensorTypes.h"

namespace iotest {

inline void MakeVoltageChannels(const char* ranges, const char* channel, int count)
{
    STypeInit();
    AIChns().init();
    DamAi_DescClearAll();
    ASSERT_EQ(AIChns().AddTypeSubInfo(ranges, "stype0"), 0);
    ASSERT_EQ(AIChns().AddTypeInfo("Single_Voltage,stype0", "type0"), 0);
    for (int ch = 0; ch < count; ++ch)
        ASSERT_EQ(DamAi_ChannelParse(ch, channel), 0);
    DamAi_ChannelCountSet(count);
    DamAi_ChannelsBuild();
}

} // namespace iotest
