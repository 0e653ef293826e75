// One logged object of a data-log definition: the 6-byte record that the
// data-log pages keep in the parameter image and that an SD data-log file
// carries as a column descriptor. Codes and names of its memory types and
// value formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

#pragma pack(push, 1)
struct dlogCmdDef {
    uint8_t memType;  // memory area, DlogMem_*
    uint8_t valType;  // value format, DlogVal_*
    uint16_t start;   // start address in the area
    uint16_t count;   // number of values
};
#pragma pack(pop)
static_assert(sizeof(dlogCmdDef) == 6, "dlogCmdDef is 6 bytes");

enum : size_t { DlogCmdDef_Size = 6 };

// Memory areas.
enum : int {
    DlogMem_IB = 0,
    DlogMem_QB = 1,
    DlogMem_MB = 2,
    DlogMem_VB = 3,
    DlogMem_AIW = 4,
    DlogMem_AQW = 5,
    DlogMem_TIM = 6,
    DlogMem_CNT = 7,
    DlogMem_Count = 8
};

// Value formats.
enum : int {
    DlogVal_Uint8 = 0,
    DlogVal_Int8 = 1,
    DlogVal_Uint16 = 2,
    DlogVal_Int16 = 3,
    DlogVal_Uint32 = 4,
    DlogVal_Int32 = 5,
    DlogVal_Float = 6,
    DlogVal_Count = 7
};

// The 6 bytes, little-endian, from and to a buffer.
dlogCmdDef DlogCmdDef_Decode(const uint8_t* bytes);
void DlogCmdDef_Encode(const dlogCmdDef& def, uint8_t* bytes);

// True when both codes have a row in the tables below.
bool DlogCmdDef_IsKnown(const dlogCmdDef& def);

// "IB" .. "CNT" (not translated); "" for a code without a row.
const char* DlogMem_Name(int memType);

// "uint_8" .. "float" as written in files and sources (not translated); "" for
// a code without a row.
const char* DlogVal_Name(int valType);

// Bytes of one value: 1, 1, 2, 2, 4, 4, 4; 0 for a code without a row.
int DlogVal_Size(int valType);

// The translated value-format names, indexed by value format 0 to 6. Filled by
// DataTypeNames_Init once the interface language is set; read only afterwards.
extern wxString g_DataTypeNames[DlogVal_Count];
void DataTypeNames_Init();

// The translated name of a value format: g_DataTypeNames when filled, else the
// source name; "" for a code without a row.
wxString DlogVal_DisplayName(int valType);
