/*
 * Builds and searches the process-wide catalogue of sensor types and their sub-types. STypeInit
 * copies the built-in rows; STypeAdd and STypeSubAdd then extend the result, so they must follow
 * it and are lost at the next STypeInit. Each list ends with an item of code 0, and a type item's
 * link leads to its list of sub-types. Lookups return an end item or the unknown item instead of
 * null, so callers test the code. Functions that change the catalogue hold DamAi_ConversionLock,
 * but the lookups take no lock themselves.
 */
#include "config/io/SensorTypes.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <wx/arrstr.h>
#include <wx/translation.h>

#include "config/doc/model/TextFields.h"
#include "config/io/SensorTables.h"
#include "support/text/Cp936.h"

namespace {

// Links in the table point into the builtin and pool arrays or at the unknown item of this same
// object, so it must not be copied or moved.
struct Catalogue {
    STypeItem table[SType_TableRoom];
    STypeItem builtin[SensorRangeTable_Count][SType_SubRoom];
    STypeItem pool[SType_PoolRoom][SType_SubRoom];
    STypeItem unknown;
    int poolUsed = 0;
};

// The single instance is never deleted, so item pointers stay usable as addresses; after
// STypeInit, though, they may show different contents.
Catalogue& Cat()
{
    static Catalogue* c = [] {
        auto* fresh = new Catalogue();
        std::memset(static_cast<void*>(fresh), 0, sizeof(Catalogue));
        return fresh;
    }();
    return *c;
}

const char kUnknownName[] = "Unkonw_Type";

void SetTranslated(char* field, size_t size, const wchar_t* text)
{
    SType_SetField(field, size, Cp936_Text(wxGetTranslation(wxString(text))));
}

void ClearItem(STypeItem& item)
{
    std::memset(static_cast<void*>(&item), 0, sizeof(item));
}

// A name of exactly 64 bytes fills the field and has no zero to check; a longer one matches
// nothing.
bool SameName(const STypeItem& item, const std::string& name)
{
    return name.size() <= sizeof(item.name) && std::memcmp(item.name, name.data(), name.size()) == 0 &&
           (name.size() == sizeof(item.name) || item.name[name.size()] == '\0');
}

// Walks a list to the first item with `code` or the end item, within `room`.
STypeItem* ByCode(STypeItem* list, int room, int32_t code)
{
    // Asking for code 0 gives the end item, the same answer as for a code that isn't found. The
    // last place is returned only if the list has no end item.
    for (int i = 0; i < room; ++i)
        if (list[i].code == code || list[i].code == 0)
            return &list[i];
    return &list[room - 1];
}

STypeItem* ByName(STypeItem* list, int room, const std::string& name)
{
    for (int i = 0; i < room; ++i)
        if (SameName(list[i], name) || list[i].code == 0)
            return &list[i];
    return &list[room - 1];
}

// Position of the end item of a sub-type array, -1 when it has none.
int EndOf(const STypeItem* array)
{
    for (int i = 0; i < SType_SubRoom; ++i)
        if (array[i].code == 0)
            return i;
    return -1;
}

// Copies the end row as well, then stops. The target's size isn't checked: a table with its end
// row must fit 30 places for types and 100 for sub-types.
void CopyRows(STypeItem* list, const STypeRow* rows, STypeItem* (*linkOf)(SensorRangeTable))
{
    for (int i = 0;; ++i) {
        const STypeRow& r = rows[i];
        STypeItem& it = list[i];
        it.code = r.code;
        SetTranslated(it.name, sizeof(it.name), r.name);
        SetTranslated(it.unit, sizeof(it.unit), r.unit);
        SetTranslated(it.unit2, sizeof(it.unit2), r.unit2);
        it.min = r.min;
        it.max = r.max;
        it.aux = r.aux;
        it.scale = r.scale;
        it.link = linkOf ? linkOf(r.link) : nullptr;
        if (r.code == 0)
            break;
    }
}

STypeItem* BuiltinArray(SensorRangeTable t)
{
    // The end row links to None and so gets the unknown item. That is how an unknown type name
    // leads to the unknown array. The other values start at 1, so Voltage uses builtin[0].
    if (t == SensorRangeTable::None)
        return &Cat().unknown;
    return Cat().builtin[static_cast<int>(t) - 1];
}

} // namespace

wxString STypeItem::Name() const
{
    return SType_Wide(SType_FieldBytes(name, sizeof(name)));
}

wxString STypeItem::Unit() const
{
    return SType_Wide(SType_FieldBytes(unit, sizeof(unit)));
}

wxString STypeItem::Unit2() const
{
    return SType_Wide(SType_FieldBytes(unit2, sizeof(unit2)));
}

std::string STypeItem::NameBytes() const
{
    return SType_FieldBytes(name, sizeof(name));
}

std::string SType_FieldBytes(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return std::string(field, n);
}

void SType_SetField(char* field, size_t size, const std::string& bytes)
{
    // Zeroing the field first ends a shorter text and removes the rest of an older, longer one.
    std::memset(field, 0, size);
    const size_t n = Cp936_CutLength(bytes.data(), bytes.size(), size);
    std::memcpy(field, bytes.data(), n);
}

wxString SType_Wide(const std::string& bytes)
{
    wxString text;
    Cp936_Decode(bytes, text);
    return text;
}

std::string SType_Translate8(const std::string& bytes)
{
    wxString text;
    // Bytes that can't be decoded, translated text that can't be encoded, and empty text all come
    // back unchanged.
    if (!Cp936_Decode(bytes, text) || text.empty())
        return bytes;
    std::string out;
    return Cp936_Encode(wxGetTranslation(text), out) ? out : bytes;
}

int32_t SType_ToInt(const wxString& text)
{
    long long v = 0;
    // The wide parse lets out-of-range numbers be caught before the cast: 3000000000 gives 0
    // instead of wrapping.
    if (!text.ToLongLong(&v, 10) || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<int32_t>(v);
}

float SType_ToFloat(const wxString& text)
{
    double v = 0;
    // ToCDouble expects a decimal point whatever the locale. NaN, infinity and values such as
    // 1e39, too large for a float, give 0.
    if (!text.ToCDouble(&v) || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return 0;
    return static_cast<float>(v);
}

STypeItem* STypeUnknown()
{
    return &Cat().unknown;
}

int STypeSubCount(const STypeItem* array)
{
    // The unknown item counts as an empty list, and an array with no end item as completely full.
    const int end = array == &Cat().unknown ? 0 : EndOf(array);
    return end < 0 ? SType_SubRoom : end;
}

// Being recursive, it lets a caller that already holds it call STypeInit, STypeInsert or
// STypeSubPut.
std::recursive_mutex& DamAi_ConversionLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void STypeInit()
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    Catalogue& c = Cat();
    // Returns all pool arrays for reuse. Their old contents stay until STypeInsert claims and
    // clears them.
    c.poolUsed = 0;
    ClearItem(c.unknown);
    SetTranslated(c.unknown.name, sizeof(c.unknown.name), L"Unkonw_Type");
    // The link to itself lets a search for sub-types of the unknown item end at that item again.
    c.unknown.link = &c.unknown;
    for (STypeItem& it : c.table)
        ClearItem(it);
    for (auto& array : c.builtin)
        for (STypeItem& it : array)
            ClearItem(it);
    CopyRows(c.table, SensorTypeRows(), BuiltinArray);
    for (int t = 1; t <= SensorRangeTable_Count; ++t)
        CopyRows(c.builtin[t - 1], SensorRangeRows(static_cast<SensorRangeTable>(t)), nullptr);
}

int32_t STypeAdd(const std::string& text)
{
    wxString wide;
    if (!Cp936_Decode(text, wide))
        return SType_BadFields;
    wxArrayString f;
    StrSplitTrim(f, wide, ",");
    if (f.size() != 2 && f.size() != 3)
        return SType_BadFields;
    // Both names are translated first because the stored names are: "X,101,PT_2Wire" finds its
    // source only under the name as displayed.
    STypeInsert(SType_Translate8(Cp936_Text(f[0])), SType_ToInt(f[1]),
                f.size() == 3 ? SType_Translate8(Cp936_Text(f[2])) : std::string());
    return SType_Ok;
}

// A code already in the table is only renamed; its sub-types stay and cloneFrom is ignored.
// Otherwise the new type goes in front of the end item with a pool array of its own. All limits
// are checked before an array is claimed, so a failed call uses none up.
int32_t STypeInsert(const std::string& name, int32_t code, const std::string& cloneFrom)
{
    if (code == 0)
        return SType_CodeZero;
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    Catalogue& c = Cat();
    int end = -1;
    for (int i = 0; i < SType_TableRoom; ++i) {
        if (c.table[i].code == code) {
            SType_SetField(c.table[i].name, sizeof(c.table[i].name), name);
            return SType_Ok;
        }
        if (c.table[i].code == 0) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return SType_NoEndItem;
    // The end item must still fit behind the new one, so an end at place 29 means the table is
    // full.
    if (end + 1 >= SType_TableRoom)
        return SType_TableFull;
    if (c.poolUsed >= SType_PoolRoom)
        return SType_PoolFull;
    STypeItem* array = c.pool[c.poolUsed++];
    for (int i = 0; i < SType_SubRoom; ++i)
        ClearItem(array[i]);
    // The first place becomes the end item of a list that is still empty, since its code is 0
    // after the clearing.
    SType_SetField(array[0].name, sizeof(array[0].name), SType_Translate8(kUnknownName));
    array[0].scale = 1;

    // The end item moves back one place before its old place is overwritten, which keeps the list
    // terminated.
    c.table[end + 1] = c.table[end];
    STypeItem& it = c.table[end];
    ClearItem(it);
    it.code = code;
    SType_SetField(it.name, sizeof(it.name), name);
    it.link = array;

    if (!cloneFrom.empty()) {
        STypeItem* from = FindSTypeByName(cloneFrom);
        // The unknown item is a single item, so copying a whole array from it would read past its
        // end. The last test covers a cloneFrom equal to the new type's own name. The copy
        // includes the end item, and later changes to either list leave the other alone.
        if (from->code != 0 && from->link && from->link != &c.unknown && from->link != array)
            std::memcpy(static_cast<void*>(array), from->link, sizeof(STypeItem) * SType_SubRoom);
    }
    return SType_Ok;
}

// "Thermocouple&80,X,oC,0,100,0,10" adds or replaces sub-type 80 of that type. An entry without
// exactly seven fields is skipped and the others are still stored.
int32_t STypeSubAdd(const std::string& text)
{
    wxString wide;
    if (!Cp936_Decode(text, wide))
        return SType_BadFields;
    wxArrayString parts;
    StrSplitTrim(parts, wide, "&");
    if (parts.size() != 2)
        return SType_BadFields;
    const std::string typeName = SType_Translate8(Cp936_Text(parts[0]));
    if (FindSTypeSubArrayByName(typeName) == &Cat().unknown)
        return SType_UnknownType;
    wxArrayString subs, f;
    StrSplitTrim(subs, parts[1], ";");
    for (const wxString& s : subs) {
        StrSplitTrim(f, s, ",");
        if (f.size() != 7)
            continue;
        STypeItem it;
        // The text has no unit for the zero offset, so unit2 stays empty through this clearing.
        ClearItem(it);
        it.code = SType_ToInt(f[0]);
        SType_SetField(it.name, sizeof(it.name), SType_Translate8(Cp936_Text(f[1])));
        SType_SetField(it.unit, sizeof(it.unit), SType_Translate8(Cp936_Text(f[2])));
        it.min = SType_ToFloat(f[3]);
        it.max = SType_ToFloat(f[4]);
        it.aux = SType_ToFloat(f[5]);
        it.scale = SType_ToInt(f[6]);
        STypeSubPut(typeName, it);
    }
    return SType_Ok;
}

// An item with a known code is replaced in place, so its position in the list is kept. Code 0 is
// refused for a new item because it would end the list early.
STypeItem* STypeSubPut(const std::string& typeName, const STypeItem& item)
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    STypeItem* array = FindSTypeSubArrayByName(typeName);
    if (array == &Cat().unknown)
        return nullptr;
    const int end = EndOf(array);
    if (end < 0)
        return nullptr;
    for (int i = 0; i < end; ++i)
        if (array[i].code == item.code) {
            array[i] = item;
            // Sub-types have no list of their own, so a link brought along by the caller's item is
            // dropped.
            array[i].link = nullptr;
            return &array[i];
        }
    // A new code takes the end item's place; the array keeps room for its end.
    if (item.code == 0 || end + 1 >= SType_SubRoom)
        return nullptr;
    array[end + 1] = array[end];
    array[end] = item;
    array[end].link = nullptr;
    return &array[end];
}

STypeItem* FindSTypeByCode(int32_t code)
{
    return ByCode(Cat().table, SType_TableRoom, code);
}

STypeItem* FindSTypeByName(const std::string& name)
{
    return ByName(Cat().table, SType_TableRoom, name);
}

STypeItem* FindSTypeByName(const wxString& name)
{
    return FindSTypeByName(Cp936_Text(name));
}

// An unknown name gives 0, the code of the end item.
int32_t STypeCodeByName(const std::string& name)
{
    return FindSTypeByName(name)->code;
}

int32_t STypeCodeByName(const wxString& name)
{
    return FindSTypeByName(name)->code;
}

wxString STypeNameByCode(int32_t code)
{
    return FindSTypeByCode(code)->Name();
}

STypeItem* FindSTypeSubArrayByCode(int32_t code)
{
    STypeItem* link = FindSTypeByCode(code)->link;
    // A null link, as in a table that STypeInit hasn't filled yet, is also answered with the
    // unknown item.
    return link ? link : &Cat().unknown;
}

STypeItem* FindSTypeSubArrayByName(const std::string& name)
{
    STypeItem* link = FindSTypeByName(name)->link;
    return link ? link : &Cat().unknown;
}

STypeItem* FindSTypeSubArrayByName(const wxString& name)
{
    return FindSTypeSubArrayByName(Cp936_Text(name));
}

// A missing array gives the unknown item, but a real array without this code gives its own end
// item. Test for code 0 rather than comparing with STypeUnknown.
STypeItem* FindSTypeSubByCode(int32_t sub, STypeItem* array)
{
    if (!array || array == &Cat().unknown)
        return &Cat().unknown;
    return ByCode(array, SType_SubRoom, sub);
}

STypeItem* FindSTypeSubByName(const std::string& name, STypeItem* array)
{
    if (!array || array == &Cat().unknown)
        return &Cat().unknown;
    return ByName(array, SType_SubRoom, name);
}

// Type 6 with sub-type 31 goes from PT_2Wire through its link to the Rtd list and gives Cu50(421).
// A type that isn't found ends at the unknown item.
STypeItem* FindSTypeSub(int32_t type, int32_t sub)
{
    return FindSTypeSubByCode(sub, FindSTypeSubArrayByCode(type));
}

int32_t STypeSubCodeByName(int32_t type, const std::string& name)
{
    return FindSTypeSubByName(name, FindSTypeSubArrayByCode(type))->code;
}

int32_t STypeSubCodeByName(int32_t type, const wxString& name)
{
    return STypeSubCodeByName(type, Cp936_Text(name));
}

wxString STypeSubNameByCode(int32_t type, int32_t sub)
{
    return FindSTypeSub(type, sub)->Name();
}

bool STypeSubIsNtcTable(int32_t type, int32_t sub)
{
    // The built-in NTC list uses only 61 and 62 of this span; other codes in it can come from
    // STypeSubAdd.
    return type >= 9 && type <= 11 && sub >= 61 && sub <= 71;
}

bool STypeSubIsCustom(int32_t type, int32_t sub)
{
    // Type 1 with sub-type 71 is custom, but type 9 or 100 with sub-type 61 is not.
    if (type == 0 || (type >= 9 && type <= 11) || type == 100)
        return false;
    return sub >= 61;
}

wxString STypeRawUnit(int32_t type)
{
    // Thermocouple (5) and CJC_Sensor (100) lie outside the span and give an empty text.
    return type >= 6 && type <= 15 ? wxGetTranslation("ohm") : wxString();
}
