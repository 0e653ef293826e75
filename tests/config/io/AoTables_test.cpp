// The analogue output formats and channels: the format table, the converter
// ranges, the conversions between DAC values and output values, and the
// BaseIO.ao record.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "config/doc/model/BaseIoModel.h"
#include "config/io/AoTables.h"

namespace {

// The format table and the channels are global. SetUp empties just the formats, so a test that
// needs a fresh channel makes it through Channel, which returns a reference to the global entry
// and not a copy.
class AoTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { DamAo_DacFormatClear(); }
    // A channel with a format range over a DAC range.
    static _damAoChn& Channel(int n, int32_t dacMin, int32_t dacMax, int32_t format)
    {
        _damAoChn& c = DamAo_Channels()[n];
        c = _damAoChn();
        c.dacMin = dacMin;
        c.dacMax = dacMax;
        c.format = DamAo_EndCode;
        // SetFormat does nothing when the old and new codes find the same entry. A channel without
        // a format would then keep an empty range, so low and high are set to the DAC range
        // beforehand.
        c.low = dacMin;
        c.high = dacMax;
        DamAo_SetFormat(n, format, DamAo_EndCode);
        return c;
    }
};

} // namespace

TEST_F(AoTablesTest, ResolutionRanges)
{
    struct Case {
        int64_t r;
        bool ok;
        int32_t lo, hi;
    };
    // A positive r gives 0 to 2^r - 1, so 12 gives 4095. A negative one gives a signed range, so
    // -16 gives -32768 to 32767 and -1 gives -1 to 0. Both 0 and -32 mean the full 32 bits, and
    // sizes beyond 32 are refused.
    for (const Case& c : {Case{12, true, 0, 4095}, Case{1, true, 0, 1}, Case{31, true, 0, INT32_MAX},
                          Case{-16, true, -32768, 32767}, Case{-1, true, -1, 0},
                          Case{0, true, INT32_MIN, INT32_MAX}, Case{-32, true, INT32_MIN, INT32_MAX},
                          Case{32, false, 0, 0}, Case{-33, false, 0, 0}, Case{INT64_MAX, false, 0, 0},
                          Case{INT64_MIN, false, 0, 0}}) {
        // The starting 7 shows that both limits are written even on failure, where they become 0.
        int32_t lo = 7, hi = 7;
        EXPECT_EQ(DamAo_ResolutionRange(c.r, lo, hi), c.ok) << c.r;
        EXPECT_EQ(lo, c.lo) << c.r;
        EXPECT_EQ(hi, c.hi) << c.r;
    }
}

TEST_F(AoTablesTest, FormatTable)
{
    // An empty table still has its end entry, whose name is returned for a code that is not found.
    EXPECT_EQ(DamAo_DacFormatCount(), 0);
    EXPECT_EQ(DamAo_DacFormatName(0), "DAC Format");
    EXPECT_TRUE(DamAo_DacFormatAdd(0, "V10", 0, 10, "V"));
    EXPECT_TRUE(DamAo_DacFormatAdd(3, "mA", 4, 20, ""));
    EXPECT_EQ(DamAo_DacFormatCount(), 2);
    EXPECT_EQ(DamAo_DacFormatCode("mA"), 3);
    // Names are compared with case, and the end entry's own name gives no usable code.
    EXPECT_EQ(DamAo_DacFormatCode("ma"), DamAo_EndCode);
    EXPECT_EQ(DamAo_DacFormatCode("DAC Format"), DamAo_EndCode);
    EXPECT_EQ(DamAo_DacFormatFind(0).unit, "V");
    EXPECT_EQ(DamAo_DacFormatFind(3).unit, "");
    EXPECT_EQ(DamAo_DacFormatName(7), "DAC Format");
    const _damAoDacFormat& end = DamAo_DacFormatFind(7);
    EXPECT_EQ(end.code, DamAo_EndCode);
    EXPECT_EQ(end.min, 0);
    EXPECT_EQ(end.max, 0);

    // The same code replaces the format in place.
    EXPECT_TRUE(DamAo_DacFormatAdd(0, "V5", -5, 5, "V"));
    EXPECT_EQ(DamAo_DacFormatCount(), 2);
    EXPECT_EQ(DamAo_DacFormats()[0].name, "V5");
    EXPECT_EQ(DamAo_DacFormats()[1].code, 3);
    EXPECT_EQ(DamAo_DacFormats()[2].code, DamAo_EndCode);

    // Codes outside the table, and long texts cut to their fields.
    EXPECT_FALSE(DamAo_DacFormatAdd(255, "x", 0, 1, ""));
    EXPECT_FALSE(DamAo_DacFormatAdd(-1, "x", 0, 1, ""));
    EXPECT_FALSE(DamAo_DacFormatAdd(256, "x", 0, 1, ""));
    EXPECT_EQ(DamAo_DacFormatName(255), "DAC Format");
    // Long texts do not make the call fail: 63 of the 80 name characters and 31 of the 40 unit
    // characters remain.
    EXPECT_TRUE(DamAo_DacFormatAdd(9, std::string(80, 'n'), 0, 1, std::string(40, 'u')));
    EXPECT_EQ(DamAo_DacFormatName(9).length(), 63u);
    EXPECT_EQ(DamAo_DacFormatFind(9).unit.length(), 31u);

    // 255 formats fill the table; the end entry keeps the last place.
    DamAo_DacFormatClear();
    // Codes 0 to 254 take indices 0 to 254, which leaves index 255 for the end entry.
    for (int code = 0; code < 255; ++code)
        ASSERT_TRUE(DamAo_DacFormatAdd(code, "f" + std::to_string(code), 0, 1, ""));
    EXPECT_EQ(DamAo_DacFormatCount(), 255);
    EXPECT_EQ(DamAo_DacFormats()[255].code, DamAo_EndCode);
    EXPECT_EQ(DamAo_DacFormats()[255].name, "DAC Format");
}

TEST_F(AoTablesTest, Conversions)
{
    ASSERT_TRUE(DamAo_DacFormatAdd(0, "mA", 4, 20, "mA"));
    ASSERT_TRUE(DamAo_DacFormatAdd(1, "V", 0, 10, "V"));
    _damAoChn& ma = Channel(0, 0, 4095, 0);
    EXPECT_EQ(ma.unit, "mA");
    EXPECT_EQ(ma.low, 4);
    EXPECT_EQ(ma.high, 20);

    struct ToReal {
        int32_t dac;
        double real;
    };
    // The divisor is the number of DAC steps, 4096, and not the highest value. So 2048 gives 4 +
    // 2048 * 16 / 4096 = 12 exactly, while 4095 gives about 19.996 and never quite 20.
    for (const ToReal& c : {ToReal{0, 4}, ToReal{2048, 12}, ToReal{4095, 4 + 4095 * 16.0 / 4096}}) {
        DamAo_SetDacValue(ma, c.dac);
        EXPECT_DOUBLE_EQ(ma.real, c.real) << c.dac;
        EXPECT_DOUBLE_EQ(ma.newValue, c.real) << c.dac;
    }

    struct ToDac {
        int channel;
        double value;
        double limited;
        int32_t dac;
    };
    Channel(1, 0, 4095, 1);
    // 32 bits: span 2^32 in doubles.
    Channel(2, INT32_MIN, INT32_MAX, 1);
    Channel(3, -32768, 32767, DamAo_EndCode);
    // Values are first limited to the format's range, then scaled: 12 on 4..20 gives 8 / 16 * 4096
    // = 2048. The upper limit would give 4096 and is held at 4095. On channel 2, 2.5 of 10 is a
    // quarter of 2^32 above INT32_MIN, which is INT32_MIN / 2.
    const ToDac toDac[] = {
        {0, 12, 12, 2048},          {0, 25, 20, 4095},      {0, 3, 4, 0},
        {1, 5, 5, 2048},            {1, 10, 10, 4095},      {1, 12, 10, 4095},
        {2, 5, 5, 0},               {2, 10, 10, INT32_MAX}, {2, 0, 0, INT32_MIN},
        {2, 2.5, 2.5, INT32_MIN / 2},
    };
    for (const ToDac& c : toDac) {
        ASSERT_TRUE(DamAo_SetNewValue(c.channel, c.value)) << c.channel << " " << c.value;
        const _damAoChn& ch = DamAo_Channels()[c.channel];
        EXPECT_EQ(ch.dac, c.dac) << c.channel << " " << c.value;
        EXPECT_DOUBLE_EQ(ch.newValue, c.limited);
        // The output value stays the limited input and is not computed back from the DAC value: 20
        // remains 20, although reading 4095 would show 19.996.
        EXPECT_DOUBLE_EQ(ch.real, c.limited);
    }
    // Without a format the range is the DAC range: (100 + 32768) / 65535 * 65536 - 32768 = 100.5 -> 100.
    ASSERT_TRUE(DamAo_SetNewValue(3, 100));
    EXPECT_EQ(DamAo_Channels()[3].dac, 100);
    // Without a format a DAC value is taken over unscaled. The scaling formula would give about
    // -7.5 here instead of -7.
    DamAo_SetDacValue(DamAo_Channels()[3], -7);
    EXPECT_EQ(DamAo_Channels()[3].real, -7);
    EXPECT_EQ(DamAo_Channels()[3].unit, "");
    // 32-bit output value from the DAC value.
    DamAo_SetDacValue(DamAo_Channels()[2], 0);
    EXPECT_DOUBLE_EQ(DamAo_Channels()[2].real, 5.0);

    // An empty range or a value that is no number computes nothing.
    _damAoChn& flat = Channel(4, 0, 0, DamAo_EndCode);
    flat.dac = 9;
    EXPECT_FALSE(DamAo_SetNewValue(4, 1));
    EXPECT_EQ(flat.dac, 9);
    EXPECT_FALSE(DamAo_SetNewValue(1, std::nan("")));
    EXPECT_FALSE(DamAo_SetNewValue(-1, 1));
    EXPECT_FALSE(DamAo_SetNewValue(DamAo_ChannelRoom, 1));
}

TEST_F(AoTablesTest, FormatChange)
{
    ASSERT_TRUE(DamAo_DacFormatAdd(0, "mA", 4, 20, "mA"));
    _damAoChn& c = Channel(0, 0, 4095, DamAo_EndCode);
    DamAo_SetDacValue(c, 2048);
    EXPECT_EQ(c.real, 2048);

    // A format change keeps the DAC value and recomputes the rest from it: 2048 turns from a plain
    // 2048 into 12 mA.
    DamAo_SetFormat(0, 0, DamAo_EndCode);
    EXPECT_EQ(c.format, 0);
    EXPECT_EQ(c.unit, "mA");
    EXPECT_DOUBLE_EQ(c.real, 12);
    EXPECT_DOUBLE_EQ(c.newValue, 12);

    // Two codes that find the same entry change nothing.
    c.real = 99;
    DamAo_SetFormat(0, 200, DamAo_EndCode);
    EXPECT_EQ(c.real, 99);
    EXPECT_EQ(c.format, 0);

    // Back to the end entry: real equals dac again.
    DamAo_SetFormat(0, DamAo_EndCode, 0);
    EXPECT_EQ(c.real, 2048);
    EXPECT_EQ(c.low, 0);
    EXPECT_EQ(c.high, 4095);
    EXPECT_EQ(c.unit, "");
}

TEST_F(AoTablesTest, Record)
{
    uint8_t bytes[DamAo_RecordBytes];
    DamAoParam p;
    // Every byte is different, so a swapped order would show. The 32-bit value comes first and the
    // 16-bit value follows without padding, both little-endian.
    p.value32 = 0x04030201;
    p.value16 = 0x0605;
    DamAoParam_Encode(p, bytes);
    const uint8_t expected[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
    const DamAoParam back = DamAoParam_Decode(bytes);
    EXPECT_EQ(back.value32, p.value32);
    EXPECT_EQ(back.value16, p.value16);
    DamAoParam_Encode(DamAoParam(), bytes);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0", 6), 0);
}
