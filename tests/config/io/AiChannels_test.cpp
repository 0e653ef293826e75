// The analogue input channel model: type lists, channel texts, NTC texts, the
// channel records and the conversion of raw readings.
#include <gtest/gtest.h>

#include <cmath>

#include "config/io/AiChannels.h"

namespace {

// The type lists, channel descriptions and built channels are global, so every test starts by
// emptying them. The channels are built last, because the build works from the descriptions and
// the count set before it.
class AiChannelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STypeInit();
        AIChns().init();
        DamAi_DescClearAll();
        DamAi_ChannelCountSet(0);
        DamAi_NtcCountSet(0);
        DamAi_ChannelsBuild();
    }
    // The example lists of a description.
    static void ExampleLists(const std::string& type0)
    {
        // The sub-type lists go in before the type list, since a type list that names an unknown
        // sub-type key is refused. Text after "@" is the default of its list. A failed ASSERT here
        // leaves only this helper, not the calling test.
        ASSERT_EQ(AIChns().AddTypeSubInfo("0 - 10V,0 - 5V@0 - 10V", "stype0"), 0);
        ASSERT_EQ(AIChns().AddTypeSubInfo("Pt100(3850),Pt1000(3850),Ptxx(3850)@Pt100(3850)", "stype1"), 0);
        ASSERT_EQ(AIChns().AddTypeInfo(type0, "type0"), 0);
    }
    // Names are stored in character fields of fixed width, so the read is limited to
    // SType_NameBytes.
    static std::string Field(const char* f) { return SType_FieldBytes(f, SType_NameBytes); }
};

} // namespace

TEST_F(AiChannelsTest, TypeListsAndTheirDefaults)
{
    struct Case {
        const char* type0;
        const char *defType, *defSub;
    };
    // The rows show where the defaults come from. With both names after "@", both are taken.
    // Without "@", the first type and its sub-list's own default serve. With a type alone, as in
    // "@PT_3Wire", that type's sub-list supplies "Pt100(3850)". The last row has entries with one
    // and with three fields.
    const Case cases[] = {
        {"Single_Voltage,stype0;PT_3Wire,stype1@Single_Voltage,0 - 5V", "Single_Voltage", "0 - 5V"},
        {"Single_Voltage,stype0;PT_3Wire,stype1", "Single_Voltage", "0 - 10V"},
        {"Single_Voltage,stype0;PT_3Wire,stype1@PT_3Wire", "PT_3Wire", "Pt100(3850)"},
        {"Single_Voltage,stype0;odd;PT_3Wire,stype1,x;PT_2Wire,stype1", "Single_Voltage", "0 - 10V"},
    };
    for (const Case& c : cases) {
        // Each row uses the same keys again, so the lists are emptied first and a lookup cannot
        // find the row before.
        AIChns().init();
        ExampleLists(c.type0);
        const AiTypeInfo* t = AIChns().FindTypeInfo("type0");
        ASSERT_NE(t, nullptr) << c.type0;
        EXPECT_EQ(Field(t->defType), c.defType) << c.type0;
        EXPECT_EQ(Field(t->defSub), c.defSub) << c.type0;
    }
    // The last case skipped the pairs without two fields.
    const AiTypeInfo* t = AIChns().FindTypeInfo("type0");
    ASSERT_EQ(t->typeNames.size(), 2u);
    EXPECT_EQ(t->typeNames[1], "PT_2Wire");
    // Both lookups give the same address: a type refers to the shared sub-type list and holds no
    // copy of it.
    EXPECT_EQ(t->FindSubInfo("PT_2Wire"), AIChns().FindTypeSubInfo("stype1"));
    // PT_3Wire stood in the entry with three fields, so the whole entry was dropped, although its
    // first two fields were usable.
    EXPECT_EQ(t->FindSubInfo("PT_3Wire"), nullptr);
    EXPECT_EQ(AIChns().FindTypeSubInfo("stype1")->names.size(), 3u);
    EXPECT_EQ(AIChns().FindTypeSubInfo("stype2"), nullptr);
}

TEST_F(AiChannelsTest, RefusedListsAreNotCounted)
{
    ExampleLists("Single_Voltage,stype0");
    // An unread sub-type list: refused, and the next list takes the place.
    EXPECT_EQ(AIChns().AddTypeInfo("Single_Voltage,stype0;PT_3Wire,stype9", "type1"), AiList_UnknownSubKey);
    // A refused list must leave the count alone, or the half-filled entry would become visible to
    // lookups.
    EXPECT_EQ(AIChns().typeCount, 1);
    EXPECT_EQ(AIChns().FindTypeInfo("type1"), nullptr);
    EXPECT_EQ(AIChns().AddTypeInfo("PT_3Wire,stype1", "type2"), 0);
    // Comparing addresses shows that the accepted list went into slot 1, the place the refused one
    // had been given.
    EXPECT_EQ(&AIChns().type[1], AIChns().FindTypeInfo("type2"));

    struct Case {
        const char* text;
        int32_t result;
    };
    // In turn: more than one "@", no entry with two fields, a default type the list does not
    // offer, and a default with an empty type name. None of them may change the count of 2.
    for (const Case& c : {Case{"a,stype0@b@c", AiList_BadText}, Case{"odd;pairs", AiList_UnknownSubKey},
                          Case{"Single_Voltage,stype0@Elsewhere", AiList_BadText},
                          Case{"Single_Voltage,stype0@,0 - 5V", AiList_BadText}}) {
        EXPECT_EQ(AIChns().AddTypeInfo(c.text, "typeX"), c.result) << c.text;
        EXPECT_EQ(AIChns().typeCount, 2) << c.text;
    }
    for (const Case& c : {Case{"a@b@c", AiList_BadText}, Case{"@", AiList_BadText}}) {
        EXPECT_EQ(AIChns().AddTypeSubInfo(c.text, "stypeX"), c.result) << c.text;
        EXPECT_EQ(AIChns().subCount, 2) << c.text;
    }

    // Sixteen lists of each kind, then -1.
    for (int i = AIChns().subCount; i < AiList_Room; ++i)
        EXPECT_EQ(AIChns().AddTypeSubInfo("0 - 10V", "s" + std::to_string(i)), 0);
    // Two lists were there already, so the loop added s2 to s15 and this is the seventeenth.
    EXPECT_EQ(AIChns().AddTypeSubInfo("0 - 10V", "s16"), AiList_Full);
    for (int i = AIChns().typeCount; i < AiList_Room; ++i)
        EXPECT_EQ(AIChns().AddTypeInfo("Single_Voltage,s3", "t" + std::to_string(i)), 0);
    EXPECT_EQ(AIChns().AddTypeInfo("Single_Voltage,s3", "t16"), AiList_Full);

    // Seventeen pairs: the sixteen first are kept.
    AIChns().init();
    // The lists were just emptied, and the entries below need stype0 and stype1 again.
    ExampleLists("Single_Voltage,stype0");
    std::string pairs;
    for (int i = 0; i < 17; ++i)
        pairs += "T" + std::to_string(i) + ",stype" + std::to_string(i % 2) + ";";
    // Too many entries are no error: the call returns 0 and leaves out the last one. T15 has an
    // odd number and so points to stype1, while T16 is not found.
    ASSERT_EQ(AIChns().AddTypeInfo(pairs, "type1"), 0);
    const AiTypeInfo* t = AIChns().FindTypeInfo("type1");
    EXPECT_EQ(t->typeNames.size(), 16u);
    EXPECT_EQ(t->FindSubInfo("T15"), AIChns().FindTypeSubInfo("stype1"));
    EXPECT_EQ(t->FindSubInfo("T16"), nullptr);
}

TEST_F(AiChannelsTest, ChannelTexts)
{
    ExampleLists("Single_Voltage,stype0;PT_3Wire,stype1@Single_Voltage,0 - 5V");
    // A channel text is a list key, then optionally "&" with the converter bits and "@" with a
    // type and range. Bits that are not given are -16, a signed 16-bit converter.
    struct Case {
        int ch;
        const char* text;
        int32_t result;
        int32_t bits;
        const char *type, *sub;
    };
    const Case cases[] = {
        {0, "type0", 0, -16, "Single_Voltage", "0 - 5V"},
        {1, "type0&12@Single_Voltage,0 - 10V", 0, 12, "Single_Voltage", "0 - 10V"},
        {2, "type0 & 14 @ PT_3Wire", 0, 14, "Single_Voltage", "0 - 5V"}, // one name: the defaults
        {3, "type0&1&2", DamAi_BadAmpParts, -16, "", ""},
        {4, "type0@a@b", DamAi_BadAtParts, -16, "", ""},
        {5, "type7&10", DamAi_UnknownList, 10, "", ""}, // the bits are kept
        {6, "&10", DamAi_UnknownList, 10, "", ""},
        {7, "type0@Res_2Wire,R_100", 0, -16, "Res_2Wire", "R_100"},
        {8, "type0@NoSuch,x", 0, -16, "NoSuch", "x"},
        {129, "type0", DamAi_BadChannel, -16, "", ""},
        {-1, "type0", DamAi_BadChannel, -16, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DamAi_ChannelParse(c.ch, c.text), c.result) << c.text;
        // Numbers outside 0 to 128 have no description of their own to look at, so only the
        // refusal is checked for them.
        if (c.ch < 0 || c.ch > 128)
            continue;
        const AiChDesc& d = DamAi_Desc(c.ch);
        EXPECT_EQ(d.adcBits, c.bits) << c.text;
        EXPECT_EQ(Field(d.typeName), c.type) << c.text;
        EXPECT_EQ(Field(d.subName), c.sub) << c.text;
        // The pointer to the type list is set only for an accepted text. "type7&10" keeps its 10
        // bits but has no list, and that is what makes the channel free later.
        EXPECT_EQ(d.typeInfo != nullptr, c.result == 0) << c.text;
    }
    EXPECT_EQ(DamAi_Desc(200).adcBits, DamAi_Desc(128).adcBits);

    // Channel 3 to 6 were refused: inside the count they are built free.
    DamAi_ChannelCountSet(9);
    // Parsing fills only the descriptions. The build turns the first nine, 0 to 8, into channels
    // with codes, labels and defaults.
    DamAi_ChannelsBuild();
    const DamAiModelRec& m = DamAiModel();
    EXPECT_EQ(m.channelCount, 9);
    struct Built {
        int ch;
        bool used;
        int32_t type, sub;
        const char* label;
    };
    // Channel 0 took "0 - 5V", which is type 1, range 2, and channel 1 took "0 - 10V", range 1.
    // The unknown names of channel 8 give codes 0 and 0, yet the channel is in use because its
    // list was found.
    for (const Built& b : {Built{0, true, 1, 2, "CH0 ( AI000 )"}, Built{1, true, 1, 1, "CH1 ( AI001 )"},
                           Built{3, false, 0, 0, ""}, Built{6, false, 0, 0, ""},
                           Built{7, true, 12, 1, "CH7 ( AI007 )"}, Built{8, true, 0, 0, "CH8 ( AI008 )"}}) {
        const DamAiChannel& c = m.channels[b.ch];
        EXPECT_EQ(c.used != 0, b.used) << b.ch;
        EXPECT_EQ(DamAi_IsChannelFree(b.ch), !b.used) << b.ch;
        EXPECT_EQ(c.typeCode, b.type) << b.ch;
        EXPECT_EQ(c.subCode, b.sub) << b.ch;
        EXPECT_EQ(c.Label(), b.label) << b.ch;
        EXPECT_EQ(c.address, static_cast<uint32_t>(b.ch));
        EXPECT_EQ(c.area, DamAi_AreaTag);
        EXPECT_DOUBLE_EQ(c.customValue, 100.0);
        EXPECT_DOUBLE_EQ(c.offsetMv, 0.0);
        EXPECT_EQ(c.disabled, 0);
        EXPECT_EQ(c.typeEditor, nullptr);
    }
    EXPECT_EQ(m.channels[1].adcBits, 12);
    // The channel points to the entry in the range table itself, so the two share one record.
    EXPECT_EQ(m.channels[0].range, FindSTypeSub(1, 2));
    EXPECT_TRUE(DamAi_TypeChoices(3).empty());
    // Channel 9 is the first beyond the count. It reads as free, as do numbers outside the array,
    // and its area below stays 0 because the build did not reach it.
    EXPECT_TRUE(DamAi_IsChannelFree(9));
    EXPECT_TRUE(DamAi_IsChannelFree(129));
    EXPECT_TRUE(DamAi_IsChannelFree(-1));
    EXPECT_EQ(m.channels[9].area, 0);
}

TEST_F(AiChannelsTest, LabelsAndLookups)
{
    ASSERT_EQ(AIChns().AddTypeSubInfo("CJC", "stype0"), 0);
    ASSERT_EQ(AIChns().AddTypeSubInfo("0 - 10V,0 - 5V,+/- 10V", "stype1"), 0);
    ASSERT_EQ(AIChns().AddTypeInfo("CJC_Sensor,stype0", "cjc"), 0);
    ASSERT_EQ(AIChns().AddTypeInfo("Single_Voltage,stype1;Diff_Voltage,stype1@Diff_Voltage,+/- 10V", "v"), 0);
    for (int ch = 0; ch < 15; ++ch)
        ASSERT_EQ(DamAi_ChannelParse(ch, "v"), 0);
    ASSERT_EQ(DamAi_ChannelParse(15, "cjc"), 0);
    DamAi_ChannelCountSet(16);
    DamAi_ChannelsBuild();
    EXPECT_EQ(DamAiModel().channels[3].Label(), "CH3 ( AI003 )");
    // A channel of the cold-junction type, code 100, shows "CJC" in place of "CH15" but keeps its
    // address.
    EXPECT_EQ(DamAiModel().channels[15].Label(), "CJC ( AI015 )");
    EXPECT_EQ(DamAiModel().channels[15].typeCode, 100);

    // The type comes from the default after "@" in list "v" and not from the first pair, which is
    // Single_Voltage.
    EXPECT_EQ(DamAi_ChannelTypeName(3), "Diff_Voltage");
    EXPECT_EQ(DamAi_ChannelTypeCode(3), 3);
    EXPECT_EQ(DamAi_ChannelSubCode(3, 3), 21); // its own type: its own range
    EXPECT_EQ(DamAi_ChannelSubCode(3, 1), 1);  // another type: that list's default
    EXPECT_EQ(DamAi_ChannelSubCode(3, 5), 0);  // a type the list does not offer
    EXPECT_EQ(DamAi_ChannelSubInfo(3, 5), nullptr);
    EXPECT_TRUE(DamAi_ChannelSubOffered(3, 1, "0 - 5V"));
    // Range names are compared with regard to case, so the small "v" does not match.
    EXPECT_FALSE(DamAi_ChannelSubOffered(3, 1, "0 - 5v"));
    EXPECT_FALSE(DamAi_ChannelSubOffered(3, 5, "0 - 5V"));
    const wxArrayString types = DamAi_TypeChoices(3);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "Single_Voltage");
    // Starts as the opposite of what the second query must answer, and the first query has to
    // leave it true. An empty list then comes with offered set to false.
    bool offered = true;
    EXPECT_EQ(DamAi_RangeChoices(3, 3, &offered).size(), 3u);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(DamAi_RangeChoices(3, 100, &offered).empty());
    EXPECT_FALSE(offered);
}

TEST_F(AiChannelsTest, NtcTexts)
{
    DamAiModelRec& m = DamAiModel();
    m.ntc[0] = NtcTable();
    // The text has three parts divided by "@": the number of segments, a free comment that may
    // hold commas, and the segments divided by "|", each with four values.
    EXPECT_EQ(DamAi_NtcDataParse(0, "2@any comment, here@1,2,3,4|5.5,6,7,-8"), 0);
    EXPECT_EQ(m.ntc[0].segments, 2u);
    EXPECT_FLOAT_EQ(m.ntc[0].values[1][0], 5.5f);
    EXPECT_FLOAT_EQ(m.ntc[0].values[1][3], -8.0f);

    struct Case {
        int index;
        const char* text;
        int32_t result;
    };
    // Most rows break one rule each: a number of segments that does not match the data, a table
    // index other than 0 or 1, missing or extra parts, a count of zero, too large or not a number,
    // and a segment without exactly four values.
    const Case cases[] = {
        {1, "2@c@1,2,3,4", DamAiNtc_SegmentCount},
        {2, "1@c@1,2,3,4", DamAiNtc_BadIndex},
        {-1, "1@c@1,2,3,4", DamAiNtc_BadIndex},
        {1, "1@c", DamAiNtc_BadParts},
        {1, "1@c@1,2,3,4@x", DamAiNtc_BadParts},
        {1, "0@c@1,2,3,4", DamAiNtc_BadCount},
        {1, "4@c@1,2,3,4|1,2,3,4|1,2,3,4|1,2,3,4", DamAiNtc_BadCount},
        {1, "x@c@1,2,3,4", DamAiNtc_BadCount},
        {1, "2@c@9,9,9,9|1,2,3", DamAiNtc_BadSegment},
        {1, "1@c@1,2,3,4,5", DamAiNtc_BadSegment},
    };
    m.ntc[1] = NtcTable();
    for (const Case& c : cases) {
        EXPECT_EQ(DamAi_NtcDataParse(c.index, c.text), c.result) << c.text;
        // The segment count of a refused table stays 0, so its values do not count even where some
        // were already written.
        EXPECT_EQ(m.ntc[1].segments, 0u) << c.text;
    }
    // The refused text left its first segment written.
    EXPECT_FLOAT_EQ(m.ntc[1].values[0][0], 9.0f);
    // The count is held to the two tables there are: 5 becomes 2, and -1 becomes 0.
    DamAi_NtcCountSet(5);
    EXPECT_EQ(m.ntcCount, 2);
    DamAi_NtcCountSet(-1);
    EXPECT_EQ(m.ntcCount, 0);
}

namespace {

struct Vector {
    const char* what;
    // A negative number means a signed converter. The full count F is 2^bits - 1 when unsigned, so
    // 12 gives 4095, and 2^(bits-1) - 1 when signed, so -16 gives 32767.
    int adcBits;
    // Tells what the raw word holds: 0 a converter count, 1 an engineering value times the scale,
    // 2 hundredths of a per cent, so that 5000 is 50 %.
    int format;
    float min, max;
    // Divides the word in format 1: 10240 over 10000 is 1.024.
    int scale;
    int32_t raw;
    // asRead is the word after its sign is settled, and adc is the converter count that belongs to
    // it. In format 0 they are equal. In "u12 per cent bipolar" the word 5000 means 5.0, and (5 +
    // 10) / 20 * 4095 + 0.5 is 3071.75, cut to 3071.
    int32_t asRead, adc;
    // For a bipolar range the per cent figure runs from -100 to 100, so -2.048 on a span of 4.096
    // gives -100.
    double eng, perCent;
};

// Expected values written from the formulas by hand.
const Vector kVectors[] = {
    // unsigned 12 bits, 0..10.24: span 10.24, F 4095
    {"u12 full", 12, 0, 0, 10.24f, 1000, 4095, 4095, 4095, 10.24, 100.0},
    // bipolar: m 2.048, span 4.096, offset -2.048
    {"u12 bipolar zero", 12, 0, -2.048f, 2.048f, 10000, 0, 0, 0, -2.048, -100.0},
    {"u12 +/-2V 2000", 12, 0, -2.048f, 2.048f, 10000, 2000, 2000, 2000, 2000 * 4.096 / 4095 - 2.048,
     (2000 * 4.096 / 4095 - 2.048) / 4.096 * 200},
    // max <= 0: span = max - min, offset = min
    {"u12 negative range", 12, 0, -10, 0, 1, 4095, 4095, 4095, 0.0, 0.0},
    // unsigned raw taken whole, not clamped: 16 bits, 0..10, raw 0xFFFF over F 65535
    {"u16 whole word", 16, 0, 0, 10, 1000, 0xFFFF, 65535, 65535, 10.0, 100.0},
    {"u12 beyond", 12, 0, 0, 10.24f, 1000, 8190, 8190, 8190, 20.48, 200.0},
    // signed 16 bits, format 0: the word signed, F 32767
    {"s16 adc negative", -16, 0, -10, 10, 1000, 0x8001, -32767, -32767, -10.0, -100.0},
    // format 2: t = 0.5, eng = 10.24, adc = 0.5 * 32767 + 0.5
    {"s16 per cent", -16, 2, 0, 20.48f, 1000, 5000, 5000, 16384, 10.24, 50.0},
    // format 2 bipolar on an unsigned converter: eng halved; span 20, offset -10, F 4095
    {"u12 per cent bipolar", 12, 2, -10, 10, 1000, 5000, 5000, 3071, 5.0, 50.0},
    // format 1: the word signed over the scale; adc = (eng - offset) / span * F + 0.5
    {"s16 engineering", -16, 1, -10.24f, 10.24f, 1000, static_cast<uint16_t>(-5120), -5120, -16383, -5.12, -50.0},
    {"u12 engineering bipolar", 12, 1, -2.048f, 2.048f, 10000, 10240, 10240, 3071, 1.024,
     1.024 / 4.096 * 200},
};

} // namespace

TEST_F(AiChannelsTest, ConversionVectors)
{
    for (const Vector& v : kVectors) {
        STypeItem range{};
        range.code = 1;
        range.min = v.min;
        range.max = v.max;
        range.scale = v.scale;
        DamAiChannel& ch = DamAiModel().channels[0];
        // The channel only points to this local range, so the pointer is cleared at the end of the
        // round. The channel is global and would otherwise point to a range that no longer exists.
        ch.range = &range;
        ch.adcBits = v.adcBits;
        ch.valueFormat = v.format;
        DamAiData_convert(ch, v.raw);
        const DamAiReadings r = ch.Readings();
        EXPECT_TRUE(r.convertible) << v.what;
        EXPECT_EQ(r.raw, v.raw) << v.what;
        EXPECT_EQ(r.asRead, v.asRead) << v.what;
        EXPECT_EQ(r.adc, v.adc) << v.what;
        // The limits are floats, and 10.24 is not exact in one, so the tolerance is 1e-4 and grows
        // with values above 1.
        EXPECT_NEAR(r.engineering, v.eng, 1e-4 * std::max(1.0, std::fabs(v.eng))) << v.what;
        EXPECT_NEAR(r.perCent, v.perCent, 1e-3) << v.what;
        ch.range = nullptr;
    }
    // The worked example's rounded figures.
    STypeInit();
    DamAiChannel& ch = DamAiModel().channels[0];
    // The same case as "u12 +/-2V 2000", now with the range from the real table: 2000 * 4.096 /
    // 4095 - 2.048 is about -0.0475.
    ch.range = FindSTypeSub(1, 24);
    ch.adcBits = 12;
    ch.valueFormat = 0;
    DamAiData_convert(ch, 2000);
    EXPECT_NEAR(ch.Readings().engineering, -0.0475, 5e-5);
    EXPECT_NEAR(ch.Readings().perCent, -2.32, 5e-3);
    ch.range = nullptr;
}

TEST_F(AiChannelsTest, RangesThatCannotConvert)
{
    struct Case {
        const char* what;
        int adcBits, format;
        float min, max;
        int scale;
        bool hasRange;
    };
    // Most rows would divide by zero: a span or scale of 0, or a full count of 0, as a signed
    // one-bit converter has with 2^0 - 1. Widths of 40 bits are refused with either sign, and a
    // channel without a range has no limits to work with.
    const Case cases[] = {
        {"zero span", 12, 0, 0, 0, 1, true},
        {"zero span per cent", -16, 2, 0, 0, 1, true},
        {"zero scale", -16, 1, 0, 10, 0, true},
        {"no range", 12, 0, 0, 0, 1, false},
        {"signed one bit", -1, 0, 0, 10, 1, true},
        {"adc bits 0", 0, 1, 0, 10, 1, true},
        {"adc bits 40", 40, 0, 0, 10, 1, true},
        {"adc bits -40", -40, 2, 0, 10, 1, true},
    };
    for (const Case& c : cases) {
        STypeItem range{};
        range.min = c.min;
        range.max = c.max;
        range.scale = c.scale;
        DamAiChannel& ch = DamAiModel().channels[1];
        ch.range = c.hasRange ? &range : nullptr;
        ch.adcBits = c.adcBits;
        ch.valueFormat = c.format;
        DamAiData_convert(ch, 1234);
        const DamAiReadings r = ch.Readings();
        EXPECT_FALSE(r.convertible) << c.what;
        // The word that was read is still kept, so it can be shown, while both computed values are
        // zero and not left from an earlier conversion.
        EXPECT_EQ(r.asRead, 1234) << c.what;
        EXPECT_EQ(r.engineering, 0) << c.what;
        EXPECT_EQ(r.perCent, 0) << c.what;
        ch.range = nullptr;
    }
    // Another value format changes nothing.
    STypeItem range{};
    range.max = 10;
    range.scale = 1;
    DamAiChannel& ch = DamAiModel().channels[2];
    ch.range = &range;
    ch.adcBits = 12;
    ch.valueFormat = 0;
    DamAiData_convert(ch, 100);
    // Format 3 is none of the three known ones. The call returns without storing anything, so the
    // readings still show the 100 from the conversion before.
    ch.valueFormat = 3;
    DamAiData_convert(ch, 200);
    EXPECT_EQ(ch.Readings().asRead, 100);
    // The range is local to this test and the channel is not, so the pointer must not outlive it.
    ch.range = nullptr;
}
