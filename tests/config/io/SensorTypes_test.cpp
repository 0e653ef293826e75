// The sensor type catalogue: built-in tables after a reset, the shared range
// arrays, lookups of absent codes and names, and types and ranges added by
// description texts.
#include <gtest/gtest.h>

#include <cstring>

#include "config/io/SensorTypes.h"

namespace {

// Checks a catalogue of two levels: a table of types, each linked to an array of ranges that
// several types may share. Both levels end in an item with code 0, and a failed lookup hands back
// such an item instead of null, so callers can read its fields at once. Added types draw their
// range arrays from a limited pool, and ranges added by text go into the array of the named type,
// so they show under all types sharing it. Since tests alter this global catalogue, it is
// initialised again before each one.
class SensorTypesTest : public ::testing::Test
{
protected:
    void SetUp() override { STypeInit(); }
};

} // namespace

TEST_F(SensorTypesTest, BuiltInTablesAndSharing)
{
    // Types sharing one range array, and the array sizes before the end item.
    struct Shared {
        // The first code supplies the array pointer, and the others must return the same pointer,
        // not merely equal contents.
        std::vector<int> types;
        int count;
        const char* firstName;
    };
    const Shared shared[] = {
        {{1, 3}, 21, "0 - 10V"},          {{2, 4}, 14, "0 - 20mA"},       {{5}, 22, "J"},
        {{6, 7, 8}, 31, "Pt100(3850)"},   {{9, 10, 11}, 5, "NTC_1K"},     {{12, 13, 14}, 5, "R_100"},
        {{15}, 3, "Rbridge_120"},         {{100}, 2, "CJC"},
    };
    // Collects the arrays of the earlier groups, so that each new one is compared with all of them
    // and no two groups can share storage.
    std::vector<STypeItem*> seen;
    for (const Shared& s : shared) {
        STypeItem* array = FindSTypeSubArrayByCode(s.types[0]);
        for (int t : s.types)
            EXPECT_EQ(FindSTypeSubArrayByCode(t), array) << t;
        EXPECT_EQ(STypeSubCount(array), s.count) << s.firstName;
        EXPECT_EQ(array[0].Name(), s.firstName);
        // The end item sits right after the counted ranges and carries usable defaults, among them
        // a scale of 1.
        EXPECT_EQ(array[s.count].code, 0);
        EXPECT_EQ(array[s.count].Name(), "Unkonw_Type");
        EXPECT_EQ(array[s.count].scale, 1);
        for (STypeItem* other : seen)
            EXPECT_NE(other, array) << s.firstName;
        seen.push_back(array);
    }

    struct Sub {
        int type, sub;
        const char *name, *unit, *unit2;
        float min, max;
        int scale;
    };
    // A row naming a code its type lacks, such as 1/3, expects the defaults of the end item. Row
    // 3/24 is the one whose two units differ, V and mV.
    const Sub subs[] = {
        {5, 9, "C", "oC", "oC", 0, 2316, 10},
        {5, 69, "C ?C", "oC", "oC", 0, 2316, 10},
        {5, 63, "T ?C", "oC", "oC", -200, 400, 10},
        {5, 3, "T", "oC", "oC", -250, 400, 10},
        {1, 3, "Unkonw_Type", "", "", 0, 0, 1},
        {100, 1, "CJC", "oC", "oC", -100, 150, 100},
        {100, 61, "CJC_xx", "oC", "oC", 0, 0, 1},
        {2, 22, "+/- 20mA(ex 50ohm)", "mA", "mA", 0, 20.48f, 1000},
        {4, 21, "+/- 20mA", "mA", "mA", -20.48f, 20.48f, 1000},
        {3, 24, "+/- 2V", "V", "mV", -2.048f, 2.048f, 10000},
        {1, 26, "+/- 512mV", "mV", "mV", -512, 512, 10},
        {13, 61, "R_xx", "ohm", "ohm", 0, 0, 1},
        {15, 2, "Rbridge_130", "V/V", "V/V", 0, 0, 1},
        {8, 83, "Cuxx(428)", "oC", "oC", -100, 250, 10},
    };
    for (const Sub& s : subs) {
        const STypeItem* it = FindSTypeSub(s.type, s.sub);
        EXPECT_EQ(STypeSubNameByCode(s.type, s.sub), s.name) << s.type << "/" << s.sub;
        EXPECT_EQ(it->Unit(), s.unit) << s.name;
        EXPECT_EQ(it->Unit2(), s.unit2) << s.name;
        EXPECT_FLOAT_EQ(it->min, s.min) << s.name;
        EXPECT_FLOAT_EQ(it->max, s.max) << s.name;
        EXPECT_EQ(it->scale, s.scale) << s.name;
    }

    EXPECT_EQ(STypeNameByCode(7), "PT_3Wire");
    EXPECT_EQ(STypeCodeByName(wxString("CJC_Sensor")), 100);
    EXPECT_EQ(STypeSubCodeByName(7, wxString("Ptxx(3850)")), 71);
    // Runs past both ends of the built-in codes, so that absent types are seen to give an empty
    // unit too. Only types 6 to 15 measure in ohms.
    for (int t = 0; t <= 101; ++t)
        EXPECT_EQ(STypeRawUnit(t), t >= 6 && t <= 15 ? "ohm" : "") << t;
}

TEST_F(SensorTypesTest, AbsentCodesAndNames)
{
    EXPECT_EQ(FindSTypeByCode(42)->code, 0);
    EXPECT_EQ(STypeNameByCode(42), "Unkonw_Type");
    EXPECT_EQ(STypeCodeByName(wxString("single_voltage")), 0); // names compare case-sensitively
    EXPECT_EQ(STypeCodeByName(wxString("")), 0);
    STypeItem* unknown = FindSTypeSubArrayByCode(42);
    EXPECT_EQ(unknown, STypeUnknown());
    // The unknown item links to itself, so going from an absent type to its ranges lands on the
    // same item and needs no null check.
    EXPECT_EQ(unknown->link, unknown);
    for (int sub : {0, 1, 61, 99}) {
        const STypeItem* it = FindSTypeSub(42, sub);
        EXPECT_EQ(it, STypeUnknown());
        EXPECT_EQ(it->code, 0);
        EXPECT_EQ(it->Name(), "Unkonw_Type");
    }
    EXPECT_EQ(FindSTypeSubArrayByName(wxString("Unkonw_Type")), STypeUnknown());
}

TEST_F(SensorTypesTest, Predicates)
{
    struct Case {
        int type, sub;
        bool ntcTable, custom;
    };
    // Sub codes 61 and 71 mean a table for the NTC types 9 to 11 but a custom range for types such
    // as 1, 6 and 15. No case here is both, and types 0 and 100 are neither.
    for (const Case& c : {Case{9, 61, true, false}, Case{11, 71, true, false}, Case{10, 72, false, false},
                          Case{9, 60, false, false}, Case{1, 61, false, true}, Case{1, 60, false, false},
                          Case{6, 71, false, true}, Case{100, 61, false, false}, Case{0, 61, false, false},
                          Case{15, 61, false, true}}) {
        EXPECT_EQ(STypeSubIsNtcTable(c.type, c.sub), c.ntcTable) << c.type << "/" << c.sub;
        EXPECT_EQ(STypeSubIsCustom(c.type, c.sub), c.custom) << c.type << "/" << c.sub;
    }
}

TEST_F(SensorTypesTest, TypesAddedByText)
{
    STypeItem* voltage = FindSTypeSubArrayByName(wxString("Single_Voltage"));
    const int voltageCount = STypeSubCount(voltage);

    // Two fields, name and code, create a type with an empty range array. A third field names a
    // type whose ranges are copied.
    EXPECT_EQ(STypeAdd("Single_VoltageAddEmpty,16"), 0);
    const STypeItem* t16 = FindSTypeByCode(16);
    ASSERT_EQ(t16->code, 16);
    EXPECT_EQ(t16->Name(), "Single_VoltageAddEmpty");
    EXPECT_EQ(STypeSubCount(t16->link), 0);
    EXPECT_EQ(t16->link[0].Name(), "Unkonw_Type");
    // The new type goes just before the end item.
    EXPECT_EQ(FindSTypeByCode(100) + 1, t16);
    EXPECT_EQ((t16 + 1)->code, 0);

    EXPECT_EQ(STypeSubAdd("Single_VoltageAddEmpty&5,r5,V,0,5,0,100"), 0);
    // A code already in the table is renamed in place and keeps its link, which is why range 5
    // added above survives.
    EXPECT_EQ(STypeAdd("Renamed,16"), 0);
    EXPECT_EQ(FindSTypeByCode(16)->Name(), "Renamed");
    EXPECT_EQ(STypeSubNameByCode(16, 5), "r5"); // the ranges stay

    // The blank after 18 is accepted. The copy has its own storage, so range 50 added to it below
    // does not appear under type 1.
    EXPECT_EQ(STypeAdd("Single_VoltageAddClone,18 ,Single_Voltage"), 0);
    STypeItem* clone = FindSTypeSubArrayByCode(18);
    EXPECT_NE(clone, voltage);
    EXPECT_EQ(STypeSubCount(clone), voltageCount);
    EXPECT_EQ(STypeSubNameByCode(18, 24), "+/- 2V");
    EXPECT_EQ(STypeSubAdd("Single_VoltageAddClone&50,mine,V,0,1,0,1000"), 0);
    EXPECT_EQ(STypeSubNameByCode(18, 50), "mine");
    EXPECT_EQ(STypeSubNameByCode(1, 50), "Unkonw_Type");
    EXPECT_EQ(STypeSubCount(voltage), voltageCount);

    // Texts that change nothing.
    STypeItem before[SType_TableRoom];
    // Type 1 is the first item, so copying from it takes the whole table. The later byte
    // comparisons then notice a change in any type item, though not in the range arrays the items
    // link to.
    std::memcpy(static_cast<void*>(before), FindSTypeByCode(1), sizeof(before));
    // STypeAdd reports only a wrong number of fields. It returns 0 even when nothing is inserted,
    // while STypeInsert gives the reason, as with code 0 here and the used-up pool further down.
    // Code 0 marks the end of the table and cannot name a type.
    EXPECT_EQ(STypeAdd("Zero,0"), 0);
    EXPECT_EQ(STypeAdd("Single"), SType_BadFields);
    EXPECT_EQ(STypeAdd("a,1,b,c"), SType_BadFields);
    EXPECT_EQ(STypeInsert("Zero", 0, ""), SType_CodeZero);
    EXPECT_EQ(std::memcmp(before, FindSTypeByCode(1), sizeof(before)), 0);

    // Six more types take the rest of the pool; the ninth finds none.
    for (int code = 20; code < 26; ++code)
        EXPECT_EQ(STypeInsert("T" + std::to_string(code), code, ""), 0) << code;
    std::memcpy(static_cast<void*>(before), FindSTypeByCode(1), sizeof(before));
    EXPECT_EQ(STypeInsert("Ninth", 30, ""), SType_PoolFull);
    EXPECT_EQ(STypeAdd("Ninth,30"), 0);
    EXPECT_EQ(std::memcmp(before, FindSTypeByCode(1), sizeof(before)), 0);
    EXPECT_EQ(FindSTypeByCode(30)->code, 0);
    // A known code is still renamed with the pool used up.
    EXPECT_EQ(STypeAdd("Again,25"), 0);
    EXPECT_EQ(STypeNameByCode(25), "Again");

    // A fresh load empties the pool.
    STypeInit();
    EXPECT_EQ(FindSTypeByCode(16)->code, 0);
    EXPECT_EQ(STypeInsert("New", 16, ""), 0);
}

TEST_F(SensorTypesTest, RangesAddedByText)
{
    const int count = STypeSubCount(FindSTypeSubArrayByCode(1));
    // Code 1 replaces "0 - 10V" whole, and shows under the shared type.
    EXPECT_EQ(STypeSubAdd("Single_Voltage&1,0 - 12V,V,0,12.288,0,1000"), 0);
    const STypeItem* r = FindSTypeSub(3, 1);
    EXPECT_EQ(r->Name(), "0 - 12V");
    EXPECT_FLOAT_EQ(r->max, 12.288f);
    EXPECT_EQ(r->Unit2(), ""); // text-added ranges have no offset unit
    EXPECT_EQ(STypeSubCount(FindSTypeSubArrayByCode(1)), count);

    // One text: the six- and eight-field ranges are skipped, the others kept.
    EXPECT_EQ(STypeSubAdd("Diff_Voltage&40,a,V,0,1,0;41,b,V,0,1,0,1000; 42 , c ,V,0,1,0.5,10,9;43,d,mV,-1,1,7,100"),
              0);
    EXPECT_EQ(STypeSubNameByCode(1, 40), "Unkonw_Type");
    EXPECT_EQ(STypeSubNameByCode(1, 41), "b");
    EXPECT_EQ(STypeSubNameByCode(1, 42), "Unkonw_Type");
    const STypeItem* d = FindSTypeSub(1, 43);
    EXPECT_EQ(d->Name(), "d");
    EXPECT_FLOAT_EQ(d->aux, 7);
    EXPECT_EQ(d->scale, 100);
    // New codes go before the end item.
    STypeItem* array = FindSTypeSubArrayByCode(1);
    EXPECT_EQ(STypeSubCount(array), count + 2);
    EXPECT_EQ(array[count].code, 41);
    EXPECT_EQ(array[count + 1].code, 43);
    EXPECT_EQ(array[count + 2].code, 0);

    // Exactly one ampersand must divide the type name from the ranges; none or two is an error. A
    // malformed range behind a valid type name is only skipped, so the last call returns 0.
    EXPECT_EQ(STypeSubAdd("Single_Voltage 1,x,V,0,1,0,1"), SType_BadFields);
    EXPECT_EQ(STypeSubAdd("a&b&1,x,V,0,1,0,1"), SType_BadFields);
    EXPECT_EQ(STypeSubAdd("NoSuchType&1,x,V,0,1,0,1"), SType_UnknownType);
    EXPECT_EQ(STypeSubAdd("Single_Voltage&no,fields"), 0);

    // An array keeps 99 ranges; the surplus is refused and the end item stays.
    std::string many = "PT_2Wire&";
    for (int code = 100; code < 200; ++code)
        many += std::to_string(code) + ",n" + std::to_string(code) + ",oC,0,1,0,10;";
    EXPECT_EQ(STypeSubAdd(many), 0);
    STypeItem* rtd = FindSTypeSubArrayByCode(6);
    EXPECT_EQ(STypeSubCount(rtd), SType_SubRoom - 1);
    EXPECT_EQ(rtd[SType_SubRoom - 1].code, 0);
    EXPECT_EQ(STypeSubNameByCode(8, 167), "n167");
    EXPECT_EQ(STypeSubNameByCode(8, 168), "Unkonw_Type");
    // Replacing an existing one still works in a full array.
    EXPECT_EQ(STypeSubAdd("PT_3Wire&1,Pt100 new,oC,-1,1,0,10"), 0);
    EXPECT_EQ(STypeSubNameByCode(6, 1), "Pt100 new");
}

TEST_F(SensorTypesTest, LongNamesAreCutToTheirFields)
{
    // 70 letters, and a CP936 text whose cut would split a character.
    const std::string longName(70, 'n');
    EXPECT_EQ(STypeAdd(longName + ",16"), 0);
    EXPECT_EQ(FindSTypeByCode(16)->NameBytes(), std::string(64, 'n'));
    EXPECT_EQ(STypeCodeByName(std::string(64, 'n')), 16);
    // Only the stored name is cut, not the text looked up, so the full 70 letters no longer match.
    EXPECT_EQ(STypeCodeByName(longName), 0);

    // One single byte puts the two-byte characters at odd offsets. Sixteen bytes would end on the
    // first half of the eighth character, so 1 + 7 * 2 = 15 bytes are kept, which decode to 8
    // characters.
    std::string unit = "a";
    for (int i = 0; i < 10; ++i)
        unit += "\xC9\xE3"; // a two-byte character, 21 bytes in all
    // The type must be addressed by its stored 64-letter name; the uncut one would not be found.
    EXPECT_EQ(STypeSubAdd(std::string(longName.substr(0, 64)) + "&1,x," + unit + ",0,1,0,1"), 0);
    const STypeItem* it = FindSTypeSub(16, 1);
    EXPECT_EQ(std::string(it->unit, 15), unit.substr(0, 15)); // cut on a character boundary
    EXPECT_EQ(it->unit[15], '\0');
    EXPECT_EQ(it->Unit().length(), 8u);
}
