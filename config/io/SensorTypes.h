// The sensor type catalogue: the sensor types an analogue input channel can
// measure and the ranges, curves and tables each offers (its sub-types).
// Rebuilt at every device-model load from the built-in tables and the
// description's "STypeAdd%d" / "STypeSubAdd%d" texts. Process-wide, used on
// the GUI thread; the debug thread only reads range items of loaded channels,
// under DamAi_ConversionLock.
//
// Names and units are CP936 bytes in fixed fields; a text that fills its field
// has no zero, so every read is bounded by the field size. Display names are
// translated when stored; lookups by name compare the stored bytes exactly.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <wx/string.h>

constexpr int SType_NameBytes = 64;
constexpr int SType_UnitBytes = 16;
constexpr int SType_TableRoom = 30;  // types and the end item
constexpr int SType_SubRoom = 100;   // sub-types and the end item
constexpr int SType_PoolRoom = 8;    // arrays for types added by text

struct STypeItem {
    int32_t code;        // 0: end item
    char name[SType_NameBytes];
    char unit[SType_UnitBytes];
    char unit2[SType_UnitBytes]; // unit of the zero offset
    float min;
    float max;
    float aux;
    int32_t scale;       // counts per engineering unit; 1 without a range
    STypeItem* link;     // type items: the sub-type array

    wxString Name() const;
    wxString Unit() const;
    wxString Unit2() const;
    std::string NameBytes() const;
};

// Result codes.
enum : int32_t {
    SType_Ok = 0,
    SType_BadFields = -1,    // STypeAdd: not 2 or 3 fields; STypeSubAdd: not one "&"
    SType_UnknownType = -2,  // STypeSubAdd
    SType_CodeZero = -100,
    SType_NoEndItem = -102,
    SType_TableFull = -103,
    SType_PoolFull = -104,
};

// Held around the debug thread's conversions of analogue input readings and
// around every change of what they read: the sensor types' items (here) and
// the channels' count, ranges, value formats and converter widths
// (AiChannels.h), which the page's thread changes on edits, loads and rebuilds.
std::recursive_mutex& DamAi_ConversionLock();

void STypeInit();
// name,code[,cloneFrom] (CP936 bytes).
int32_t STypeAdd(const std::string& text);
int32_t STypeInsert(const std::string& name, int32_t code, const std::string& cloneFrom);
// typeName&code,name,unit,min,max,aux,scale;... (CP936 bytes).
int32_t STypeSubAdd(const std::string& text);
// Stores one sub-type under a type (display name, CP936); null for an unknown
// type or a full array.
STypeItem* STypeSubPut(const std::string& typeName, const STypeItem& item);

// Lookups. Names are display names; the wide forms convert to CP936 first.
STypeItem* FindSTypeByCode(int32_t code);
STypeItem* FindSTypeByName(const std::string& name);
STypeItem* FindSTypeByName(const wxString& name);
int32_t STypeCodeByName(const std::string& name);
int32_t STypeCodeByName(const wxString& name);
wxString STypeNameByCode(int32_t code);
STypeItem* FindSTypeSubArrayByCode(int32_t code);
STypeItem* FindSTypeSubArrayByName(const std::string& name);
STypeItem* FindSTypeSubArrayByName(const wxString& name);
STypeItem* FindSTypeSubByCode(int32_t sub, STypeItem* array);
STypeItem* FindSTypeSubByName(const std::string& name, STypeItem* array);
STypeItem* FindSTypeSub(int32_t type, int32_t sub);
int32_t STypeSubCodeByName(int32_t type, const std::string& name);
int32_t STypeSubCodeByName(int32_t type, const wxString& name);
wxString STypeSubNameByCode(int32_t type, int32_t sub);
bool STypeSubIsNtcTable(int32_t type, int32_t sub);
bool STypeSubIsCustom(int32_t type, int32_t sub);
// Translated "ohm" for the resistance-based types 6 to 15, else empty.
wxString STypeRawUnit(int32_t type);

// The unknown item (code 0, linked to itself).
STypeItem* STypeUnknown();
// Number of sub-types of an array before its end item.
int STypeSubCount(const STypeItem* array);

// Shared helpers of the analogue model: a bounded field as bytes, a translated
// text into a field (cut on a character boundary), decimal numbers that fall
// back to 0 when the text is no number or out of range.
std::string SType_FieldBytes(const char* field, size_t size);
void SType_SetField(char* field, size_t size, const std::string& bytes);
std::string SType_Translate8(const std::string& bytes);
wxString SType_Wide(const std::string& bytes);
int32_t SType_ToInt(const wxString& text);
float SType_ToFloat(const wxString& text);
