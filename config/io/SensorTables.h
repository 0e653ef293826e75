// The built-in sensor wiring types and their range, curve and table choices:
// constant row tables that the sensor type catalogue copies at every
// device-model load (texts untranslated here).
#pragma once

#include <cstdint>

// Which built-in sub-type table a type row uses.
enum class SensorRangeTable : uint8_t { None, Voltage, Current, Thermocouple, Rtd, Ntc, Resistance, Bridge, Cjc };
constexpr int SensorRangeTable_Count = 8;

struct STypeRow {
    int32_t code;       // 0 ends the table
    const wchar_t* name;
    const wchar_t* unit;
    const wchar_t* unit2; // unit of the zero offset
    float min;
    float max;
    float aux;
    int32_t scale;      // counts per engineering unit; 1 without a range
    SensorRangeTable link; // type rows only
};

// The type table, its end row included.
const STypeRow* SensorTypeRows();
// The rows of one sub-type table (Voltage .. Cjc), its end row included.
const STypeRow* SensorRangeRows(SensorRangeTable table);
