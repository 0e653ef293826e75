/*
 * Holds the constant rows from which the sensor type catalogue is rebuilt. Each row of the type
 * table names, through its link, the table of ranges or curves that belongs to it, and several
 * types may share one. The rows carry no length: a reader walks them until the row with code 0.
 * Names and units pass through wxGetTranslation when STypeInit copies them, so the texts here are
 * also translation keys.
 */
#include "config/io/SensorTables.h"

namespace {

using T = SensorRangeTable;

// Code 0 stops CopyRows, which copies this row too. It has a name and scale 1 because a failed
// lookup returns the copied end item, and its texts may then be displayed.
#define END_ROW {0, L"Unkonw_Type", L"", L"", 0, 0, 0, 1, T::None}

// The codes are also written as plain numbers in SensorTypes.cpp: 9 to 11 for the NTC types, 6 to
// 15 for those with a raw unit in ohm, and 100 for the CJC sensor. Renumbering a row means
// changing those tests as well. These 16 types and the end row take 17 of the 30 places in the
// catalogue's type table.
const STypeRow kTypes[] = {
    {1, L"Single_Voltage", L"", L"", 0, 0, 0, 1, T::Voltage},
    {2, L"Single_Current", L"", L"", 0, 0, 0, 1, T::Current},
    {3, L"Diff_Voltage", L"", L"", 0, 0, 0, 1, T::Voltage},
    {4, L"Diff_Current", L"", L"", 0, 0, 0, 1, T::Current},
    {5, L"Thermocouple", L"", L"", 0, 0, 0, 1, T::Thermocouple},
    {6, L"PT_2Wire", L"", L"", 0, 0, 0, 1, T::Rtd},
    {7, L"PT_3Wire", L"", L"", 0, 0, 0, 1, T::Rtd},
    {8, L"PT_4Wire", L"", L"", 0, 0, 0, 1, T::Rtd},
    {9, L"NTC_2Wire", L"", L"", 0, 0, 0, 1, T::Ntc},
    {10, L"NTC_3Wire", L"", L"", 0, 0, 0, 1, T::Ntc},
    {11, L"NTC_4Wire", L"", L"", 0, 0, 0, 1, T::Ntc},
    {12, L"Res_2Wire", L"", L"", 0, 0, 0, 1, T::Resistance},
    {13, L"Res_3Wire", L"", L"", 0, 0, 0, 1, T::Resistance},
    {14, L"Res_4Wire", L"", L"", 0, 0, 0, 1, T::Resistance},
    {15, L"Res_Bridge", L"", L"", 0, 0, 0, 1, T::Bridge},
    {100, L"CJC_Sensor", L"", L"", 0, 0, 0, 1, T::Cjc},
    END_ROW,
};

// The limits are in the first unit and the scale turns them into counts: 10.24 V at 1000 is 10240
// counts, 2.5 V at 10000 is 25000, and 32 mV at 1000 is 32000. The second unit may differ from the
// first, as in the volt ranges, whose zero offset is in mV. Rows from code 61 on have no fixed
// limits, so they hold 0 to 0 with scale 1, and STypeSubIsCustom recognises them by that code.
const STypeRow kVoltage[] = {
    {1, L"0 - 10V", L"V", L"mV", 0, 10.24f, 0, 1000, T::None},
    {2, L"0 - 5V", L"V", L"mV", 0, 5.12f, 0, 1000, T::None},
    {21, L"+/- 10V", L"V", L"mV", -10.24f, 10.24f, 0, 1000, T::None},
    {22, L"+/- 5V", L"V", L"mV", -5.12f, 5.12f, 0, 1000, T::None},
    {23, L"+/- 2.5V", L"V", L"mV", -2.5f, 2.5f, 0, 10000, T::None},
    {24, L"+/- 2V", L"V", L"mV", -2.048f, 2.048f, 0, 10000, T::None},
    {25, L"+/- 1V", L"V", L"mV", -1.024f, 1.024f, 0, 10000, T::None},
    {26, L"+/- 512mV", L"mV", L"mV", -512, 512, 0, 10, T::None},
    {27, L"+/- 256mV", L"mV", L"mV", -256, 256, 0, 100, T::None},
    {28, L"+/- 128mV", L"mV", L"mV", -128, 128, 0, 100, T::None},
    {29, L"+/- 64mV", L"mV", L"mV", -64, 64, 0, 100, T::None},
    {30, L"+/- 32mV", L"mV", L"mV", -32, 32, 0, 1000, T::None},
    {31, L"+/- 16mV", L"mV", L"mV", -16, 16, 0, 1000, T::None},
    {61, L"+/- ? uV", L"uV", L"uV", 0, 0, 0, 1, T::None},
    {66, L"0 - ? uV", L"uV", L"uV", 0, 0, 0, 1, T::None},
    {71, L"+/- ? mV", L"mV", L"mV", 0, 0, 0, 1, T::None},
    {76, L"0 - ? mV", L"mV", L"mV", 0, 0, 0, 1, T::None},
    {81, L"+/- ? V", L"V", L"V", 0, 0, 0, 1, T::None},
    {86, L"0 - ? V", L"V", L"V", 0, 0, 0, 1, T::None},
    {91, L"+/- ? kV", L"kV", L"kV", 0, 0, 0, 1, T::None},
    {96, L"0 - ? kV", L"kV", L"kV", 0, 0, 0, 1, T::None},
    END_ROW,
};

// Limits and scale work as for the voltages: 20.48 mA at 1000 is 20480 counts. Here the zero
// offset uses the same unit as the range, and the open ranges again start at code 61.
const STypeRow kCurrent[] = {
    {1, L"0 - 20mA", L"mA", L"mA", 0, 20.48f, 0, 1000, T::None},
    {2, L"0 - 20mA(ex 50ohm)", L"mA", L"mA", 0, 20.48f, 0, 1000, T::None},
    {3, L"0 - 20mA(ex 100ohm)", L"mA", L"mA", 0, 20.48f, 0, 1000, T::None},
    {21, L"+/- 20mA", L"mA", L"mA", -20.48f, 20.48f, 0, 1000, T::None},
    {22, L"+/- 20mA(ex 50ohm)", L"mA", L"mA", 0, 20.48f, 0, 1000, T::None},
    {23, L"+/- 20mA(ex 100ohm)", L"mA", L"mA", 0, 20.48f, 0, 1000, T::None},
    {61, L"+/- ? uA", L"uA", L"uA", 0, 0, 0, 1, T::None},
    {66, L"0 - ? uA", L"uA", L"uA", 0, 0, 0, 1, T::None},
    {71, L"+/- ? mA", L"mA", L"mA", 0, 0, 0, 1, T::None},
    {76, L"0 - ? mA", L"mA", L"mA", 0, 0, 0, 1, T::None},
    {81, L"+/- ? A", L"A", L"A", 0, 0, 0, 1, T::None},
    {86, L"0 - ? A", L"A", L"A", 0, 0, 0, 1, T::None},
    {91, L"+/- ? kA", L"kA", L"kA", 0, 0, 0, 1, T::None},
    {96, L"0 - ? kA", L"kA", L"kA", 0, 0, 0, 1, T::None},
    END_ROW,
};

// A temperature row: both units are oC and the scale of 10 gives tenths of a degree, so 1370
// becomes 13700 counts.
#define TC(code, name, lo, hi) {code, name, L"oC", L"oC", lo, hi, 0, 10, T::None}

// Codes 61 to 71 repeat the letters of 1 to 11 in the same order, but not always with the same
// limits: T starts at -250 under code 3 and at -200 under code 63. The limits of one group can't
// be taken from the other by adding 60.
const STypeRow kThermocouple[] = {
    TC(1, L"J", -210, 1200),     TC(2, L"K", -200, 1370),     TC(3, L"T", -250, 400),
    TC(4, L"E", -250, 1000),     TC(5, L"R", -20, 1750),      TC(6, L"S", -20, 1750),
    TC(7, L"B", 100, 1800),      TC(8, L"N", -200, 1300),     TC(9, L"C", 0, 2316),
    TC(10, L"L", -200, 900),     TC(11, L"M", -50, 1400),     TC(61, L"J ?C", -210, 1200),
    TC(62, L"K ?C", -200, 1370), TC(63, L"T ?C", -200, 400),  TC(64, L"E ?C", -200, 950),
    TC(65, L"R ?C", -20, 1750),  TC(66, L"S ?C", -20, 1750),  TC(67, L"B ?C", 100, 1800),
    TC(68, L"N ?C", -200, 1300), TC(69, L"C ?C", 0, 2316),    TC(70, L"L ?C", -200, 900),
    TC(71, L"M ?C", -50, 1400),  END_ROW,
};

// Shared by the three PT wiring types, so a change here affects types 6, 7 and 8 together. The
// rows reuse the temperature macro, and codes from 61 on count as custom.
const STypeRow kRtd[] = {
    TC(1, L"Pt100(3850)", -200, 850),  TC(2, L"Pt100(3916)", -200, 850),  TC(3, L"Pt100(3911)", -200, 850),
    TC(4, L"Pt100(3926)", -200, 850),  TC(5, L"Pt100(3750)", -200, 850),  TC(6, L"Pt100(3923)", -200, 850),
    TC(21, L"Pt1000(3850)", -200, 850), TC(22, L"Pt1000(3916)", -200, 850), TC(23, L"Pt1000(3911)", -200, 850),
    TC(24, L"Pt1000(3926)", -200, 850), TC(25, L"Pt1000(3750)", -200, 850), TC(26, L"Pt1000(3923)", -200, 850),
    TC(31, L"Cu50(421)", -100, 250),   TC(32, L"Cu50(427)", -100, 250),   TC(33, L"Cu50(428)", -100, 250),
    TC(41, L"Cu100(421)", -100, 250),  TC(42, L"Cu100(427)", -100, 250),  TC(43, L"Cu100(428)", -100, 250),
    TC(61, L"Nixx(5000)", -80, 250),   TC(62, L"Nixx(6370)", -80, 250),   TC(63, L"Nixx(6180)", -80, 250),
    TC(64, L"Nixx(6720)", -80, 250),   TC(71, L"Ptxx(3850)", -200, 850),  TC(72, L"Ptxx(3916)", -200, 850),
    TC(73, L"Ptxx(3911)", -200, 850),  TC(74, L"Ptxx(3926)", -200, 850),  TC(75, L"Ptxx(3750)", -200, 850),
    TC(76, L"Ptxx(3923)", -200, 850),  TC(81, L"Cuxx(421)", -100, 250),   TC(82, L"Cuxx(427)", -100, 250),
    TC(83, L"Cuxx(428)", -100, 250),   END_ROW,
};

// A row without a range: limits 0, scale 1 and the same unit for value and zero offset.
#define PLAIN(code, name, unit) {code, name, unit, unit, 0, 0, 0, 1, T::None}

// Shared by types 9 to 11. Codes 61 and 62 fall in the span that STypeSubIsNtcTable accepts, and
// STypeSubIsCustom returns false for them, unlike code 61 of the resistance table.
const STypeRow kNtc[] = {
    PLAIN(1, L"NTC_1K", L"oC"),    PLAIN(2, L"NTC_2K2", L"oC"),   PLAIN(3, L"NTC_4K7", L"oC"),
    PLAIN(61, L"NTC_xxP0", L"oC"), PLAIN(62, L"NTC_xxP1", L"oC"), END_ROW,
};

const STypeRow kResistance[] = {
    PLAIN(1, L"R_100", L"ohm"),  PLAIN(2, L"R_200", L"ohm"), PLAIN(3, L"R_500", L"ohm"),
    PLAIN(4, L"R_1000", L"ohm"), PLAIN(61, L"R_xx", L"ohm"), END_ROW,
};

// The unit here is V/V, while STypeRawUnit gives ohm for the bridge type 15.
const STypeRow kBridge[] = {
    PLAIN(1, L"Rbridge_120", L"V/V"),
    PLAIN(2, L"Rbridge_130", L"V/V"),
    PLAIN(61, L"Rbridge_xx", L"V/V"),
    END_ROW,
};

// At scale 100 the first row runs from -10000 to 15000 counts. Code 61 isn't custom for this type,
// because STypeSubIsCustom excludes type 100.
const STypeRow kCjc[] = {
    {1, L"CJC", L"oC", L"oC", -100, 150, 0, 100, T::None},
    PLAIN(61, L"CJC_xx", L"oC"),
    END_ROW,
};

#undef END_ROW
#undef TC
#undef PLAIN

} // namespace

const STypeRow* SensorTypeRows()
{
    return kTypes;
}

// None has no table and gives null. CopyRows reads its first row without a test, so STypeInit asks
// only for the values 1 to 8.
const STypeRow* SensorRangeRows(SensorRangeTable table)
{
    switch (table) {
    case T::Voltage: return kVoltage;
    case T::Current: return kCurrent;
    case T::Thermocouple: return kThermocouple;
    case T::Rtd: return kRtd;
    case T::Ntc: return kNtc;
    case T::Resistance: return kResistance;
    case T::Bridge: return kBridge;
    case T::Cjc: return kCjc;
    case T::None: break;
    }
    return nullptr;
}
