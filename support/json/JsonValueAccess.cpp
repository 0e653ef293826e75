// JsonValue: typed accessors, text form, arrays and objects.
#include "support/json/JsonValue.h"

#include <cinttypes>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/json/JsonInternal.h"

namespace {

// Reads values out of the shared data and edits arrays and objects. The read side (accessors,
// Find, ItemAt, Get) never unshares or converts anything, whereas Item, Append, Remove and Cat
// call COW before they touch the contents. Item and Append also turn a value of another type into
// the container they need, dropping what it held. An object's member map is created on first use,
// so readers treat a missing map as an object with no members.
const wxString kEmptyText;

// Lets the numeric accessors read a handle without data as zero.
wxUint64 Bits(const JsonRefData* data)
{
    return data ? data->m_scalar : 0;
}

// Needs unshared data, as returned by COW or SetType, because it may add the map.
JsonMemberMap& Members(JsonRefData* data)
{
    if (!data->m_members)
        data->m_members = std::make_unique<JsonMemberMap>();
    return *data->m_members;
}

} // namespace

// ---- typed accessors ----------------------------------------------------

int JsonValue::AsInt() const
{
    JSON_ASSERT("JsonValue::AsInt", IsInt(), wxEmptyString);
    // Cuts the scalar to its low 32 bits and reads them as signed: -5 is stored as
    // 0xFFFFFFFFFFFFFFFB, is cut to 0xFFFFFFFB and comes out as -5.
    return static_cast<int>(static_cast<wxUint32>(Bits(m_refData)));
}

unsigned int JsonValue::AsUInt() const
{
    JSON_ASSERT("JsonValue::AsUInt", IsUInt(), wxEmptyString);
    return static_cast<unsigned int>(static_cast<wxUint32>(Bits(m_refData)));
}

long JsonValue::AsLong() const
{
    JSON_ASSERT("JsonValue::AsLong", IsLong(), wxEmptyString);
    // The step through wxInt32 restores the sign where long has 64 bits; without it, -5 would come
    // out as 4294967291.
    return static_cast<long>(static_cast<wxInt32>(static_cast<wxUint32>(Bits(m_refData))));
}

unsigned long JsonValue::AsULong() const
{
    JSON_ASSERT("JsonValue::AsULong", IsULong(), wxEmptyString);
    return static_cast<unsigned long>(static_cast<wxUint32>(Bits(m_refData)));
}

wxInt32 JsonValue::AsInt32() const
{
    JSON_ASSERT("JsonValue::AsInt32", IsLong(), wxEmptyString);
    return static_cast<wxInt32>(static_cast<wxUint32>(Bits(m_refData)));
}

wxUint32 JsonValue::AsUInt32() const
{
    JSON_ASSERT("JsonValue::AsUInt32", IsULong(), wxEmptyString);
    return static_cast<wxUint32>(Bits(m_refData));
}

short JsonValue::AsShort() const
{
    JSON_ASSERT("JsonValue::AsShort", IsShort(), wxEmptyString);
    // Only the low 16 bits count: -2 is cut to 0xFFFE and reads as -2 again.
    return static_cast<short>(static_cast<wxUint16>(Bits(m_refData)));
}

unsigned short JsonValue::AsUShort() const
{
    JSON_ASSERT("JsonValue::AsUShort", IsUShort(), wxEmptyString);
    return static_cast<unsigned short>(Bits(m_refData));
}

wxInt64 JsonValue::AsInt64() const
{
    // The test is on the stored type, so small signed numbers are accepted too, while a value
    // stored as unsigned is reported even if it would fit.
    JSON_ASSERT("JsonValue::AsInt64", IsInt64(), wxEmptyString);
    return static_cast<wxInt64>(Bits(m_refData));
}

wxUint64 JsonValue::AsUInt64() const
{
    JSON_ASSERT("JsonValue::AsUInt64", IsUInt64(), wxEmptyString);
    return Bits(m_refData);
}

double JsonValue::AsDouble() const
{
    JSON_ASSERT("JsonValue::AsDouble", IsDouble(), wxEmptyString);
    return JsonInternal_ToDouble(Bits(m_refData));
}

bool JsonValue::AsBool() const
{
    const JsonRefData* data = m_refData;
    JSON_ASSERT("JsonValue::AsBool", data, wxEmptyString);
    if (!data)
        return false;
    JSON_ASSERT("JsonValue::AsBool", data->m_type == JSONTYPE_BOOL, wxEmptyString);
    // The higher bytes may hold leftovers of an earlier number. Assigning false over 300 leaves
    // 0x100, which the mask correctly reads as false.
    return (data->m_scalar & 0xFF) != 0;
}

// Gives null for the other types, without a report. For a STRING the pointer leads into the
// value's own text, so it must not be kept once that text changes or its data is released.
const wxChar* JsonValue::AsCString() const
{
    if (!m_refData)
        return nullptr;
    if (m_refData->m_type == JSONTYPE_STRING)
        return m_refData->m_text.wc_str();
    if (m_refData->m_type == JSONTYPE_CSTRING)
        return JsonInternal_ToPointer(m_refData->m_scalar);
    return nullptr;
}

// Gives a text form for every stored type, not just strings. Arrays and objects show only their
// size: three elements give [3] and two members give {2}.
wxString JsonValue::AsString() const
{
    const JsonRefData* data = m_refData;
    JSON_ASSERT("JsonValue::AsString", data, wxEmptyString);
    if (!data)
        return wxString();

    // The longest 64-bit integers, -9223372036854775808 and 18446744073709551615, take 20
    // characters, so 32 leaves room for the terminator.
    char buf[32];
    switch (data->m_type) {
    case JSONTYPE_INVALID:
        return "<invalid>";
    case JSONTYPE_NULL:
        return "null";
    case JSONTYPE_INT:
        snprintf(buf, sizeof buf, "%" PRId64, static_cast<int64_t>(data->m_scalar));
        return wxString(buf);
    case JSONTYPE_UINT:
        snprintf(buf, sizeof buf, "%" PRIu64, static_cast<uint64_t>(data->m_scalar));
        return wxString(buf);
    case JSONTYPE_DOUBLE:
        // Ten significant digits are requested, so the text may not read back as exactly the same
        // double.
        return wxString(JsonInternal_FormatDouble("%.10g", JsonInternal_ToDouble(data->m_scalar)));
    case JSONTYPE_STRING:
        return data->m_text;
    case JSONTYPE_CSTRING: {
        const wxChar* p = JsonInternal_ToPointer(data->m_scalar);
        return p ? wxString(p) : wxString();
    }
    case JSONTYPE_BOOL:
        return (data->m_scalar & 0xFF) ? "true" : "false";
    case JSONTYPE_ARRAY:
        return wxString::Format("[%d]", Size());
    case JSONTYPE_OBJECT:
        return wxString::Format("{%d}", Size());
    case JSONTYPE_MEMORYBUFF:
        return MemoryBuffToString(data->m_buffer ? *data->m_buffer : wxMemoryBuffer(16), 5);
    // Reached when the stored number is a size class, as after JsonValue(JSONTYPE_LONG), or lies
    // outside the enum.
    default: {
        const wxString text =
            "JsonValue::AsString(): Unknown JSON type '" + TypeToString(data->m_type) + "'";
        JSON_FAIL("JsonValue::AsString", text);
        return text;
    }
    }
}

wxMemoryBuffer JsonValue::AsMemoryBuff() const
{
    JSON_ASSERT("JsonValue::AsMemoryBuff", IsMemoryBuff(), wxEmptyString);
    // The type is tested again because a failed check above is only reported. Any other type gets
    // an empty buffer that already has storage.
    if (IsMemoryBuff() && m_refData->m_buffer)
        return *m_refData->m_buffer;
    return wxMemoryBuffer(16);
}

const JsonInternalArray* JsonValue::AsArray() const
{
    if (m_refData && m_refData->m_type == JSONTYPE_ARRAY)
        return &m_refData->m_elements;
    return nullptr;
}

const JsonMemberMap* JsonValue::AsMap() const
{
    if (m_refData && m_refData->m_type == JSONTYPE_OBJECT) {
        static const JsonMemberMap kNoMembers;
        // An object without a map gets one shared empty map, so a null result always means that
        // the value is not an object.
        return m_refData->m_members ? m_refData->m_members.get() : &kNoMembers;
    }
    return nullptr;
}

// Defines the out-parameter overload of an accessor. The test runs first, so a mismatch returns
// false, leaves `out` untouched and never reaches the report inside the accessor.
#define JSON_OUT_FORM(Accessor, Test, Type)                                          \
    bool JsonValue::Accessor(Type& out) const                                        \
    {                                                                                \
        if (!Test())                                                                 \
            return false;                                                            \
        out = Accessor();                                                            \
        return true;                                                                 \
    }

// The test named here decides what passes: a stored 3000000000 fails AsInt but passes AsInt64.
// AsString in this form takes only STRING values, although its returning form gives text for all
// types.
JSON_OUT_FORM(AsInt, IsInt, int)
JSON_OUT_FORM(AsUInt, IsUInt, unsigned int)
JSON_OUT_FORM(AsLong, IsLong, long)
JSON_OUT_FORM(AsULong, IsULong, unsigned long)
JSON_OUT_FORM(AsInt32, IsInt32, wxInt32)
JSON_OUT_FORM(AsUInt32, IsUInt32, wxUint32)
JSON_OUT_FORM(AsShort, IsShort, short)
JSON_OUT_FORM(AsUShort, IsUShort, unsigned short)
JSON_OUT_FORM(AsInt64, IsInt64, wxInt64)
JSON_OUT_FORM(AsUInt64, IsUInt64, wxUint64)
JSON_OUT_FORM(AsDouble, IsDouble, double)
JSON_OUT_FORM(AsBool, IsBool, bool)
JSON_OUT_FORM(AsCString, IsCString, const wxChar*)
JSON_OUT_FORM(AsString, IsString, wxString)
JSON_OUT_FORM(AsMemoryBuff, IsMemoryBuff, wxMemoryBuffer)

#undef JSON_OUT_FORM

// ---- arrays and objects -------------------------------------------------

int JsonValue::Size() const
{
    if (!m_refData)
        return -1;
    if (m_refData->m_type == JSONTYPE_ARRAY)
        return static_cast<int>(m_refData->m_elements.size());
    if (m_refData->m_type == JSONTYPE_OBJECT)
        return m_refData->m_members ? static_cast<int>(m_refData->m_members->size()) : 0;
    return -1;
}

JsonValue& JsonValue::Item(unsigned index)
{
    JsonRefData* data = COW();
    if (data->m_type != JSONTYPE_ARRAY)
        data = SetType(JSONTYPE_ARRAY);
    const int size = Size();
    JSON_ASSERT("JsonValue::Item", size >= 0, wxEmptyString);
    // Fills the gap with NULL values: index 3 on an array of one adds elements 1, 2 and 3. A large
    // index therefore creates every element below it. Existing elements do not move, since the
    // array holds pointers to them.
    while (data->m_elements.size() <= index)
        data->m_elements.push_back(std::make_unique<JsonValue>());
    return *data->m_elements[index];
}

JsonValue& JsonValue::Item(const wxString& key)
{
    JSON_TRACE("jsonval", "(%s) searched key='%s'", "JsonValue::Item", key);
    JSON_TRACE("jsonval", "(%s) actual object: %s", "JsonValue::Item", GetInfo());
    JsonRefData* data = COW();
    if (data->m_type != JSONTYPE_OBJECT) {
        data = SetType(JSONTYPE_OBJECT);
        return Members(data)[key];
    }
    JSON_TRACE("jsonval", "(%s) searching key '%s' in the actual object", "JsonValue::Item", key);
    // The map's index operator adds a NULL member when the key is absent, so even looking up a key
    // this way can grow the object. Use Find or ItemAt to look without adding.
    return Members(data)[key];
}

JsonValue JsonValue::ItemAt(unsigned index) const
{
    const JsonValue* found = Find(index);
    // INVALID marks a missing element, so the caller can tell it from an element that is stored as
    // NULL. A found element is returned as a handle sharing its data.
    return found ? *found : JsonValue(JSONTYPE_INVALID);
}

JsonValue JsonValue::ItemAt(const wxString& key) const
{
    JSON_TRACE("jsonval", "(%s) searched key='%s'", "JsonValue::ItemAt", key);
    JSON_TRACE("jsonval", "(%s) actual object: %s", "JsonValue::ItemAt", GetInfo());
    const JsonValue* found = Find(key);
    return found ? *found : JsonValue(JSONTYPE_INVALID);
}

// Returns a pointer into the shared data, or null when this is not an array or the index is past
// the end.
const JsonValue* JsonValue::Find(unsigned index) const
{
    if (!m_refData || m_refData->m_type != JSONTYPE_ARRAY
        || index >= m_refData->m_elements.size())
        return nullptr;
    return m_refData->m_elements[index].get();
}

const JsonValue* JsonValue::Find(const wxString& key) const
{
    if (!m_refData || m_refData->m_type != JSONTYPE_OBJECT || !m_refData->m_members)
        return nullptr;
    const JsonMemberMap::const_iterator it = m_refData->m_members->find(key);
    if (it == m_refData->m_members->end())
        return nullptr;
    return &it->second;
}

JsonValue JsonValue::Get(const wxString& key, const JsonValue& defaultValue) const
{
    const JsonValue* found = Find(key);
    // The default is used only when the key is absent; a member stored as NULL is returned as it
    // is.
    return found ? *found : defaultValue;
}

bool JsonValue::HasMember(unsigned index) const
{
    const int size = Size();
    // The sign is tested before the cast, since -1 would become 4294967295 and let nearly every
    // index through. Size also counts members, so on an object this compares the index with their
    // number.
    return size >= 0 && index < static_cast<unsigned>(size);
}

bool JsonValue::HasMember(const wxString& key) const
{
    return Find(key) != nullptr;
}

wxArrayString JsonValue::GetMemberNames() const
{
    wxArrayString names;
    const JsonRefData* data = m_refData;
    JSON_ASSERT("JsonValue::GetMemberNames", data, wxEmptyString);
    if (!data)
        return names;
    JSON_ASSERT("JsonValue::GetMemberNames", data->m_type == JSONTYPE_OBJECT, wxEmptyString);
    // Names come in the map's own order. An object without a map, or a value of another type,
    // gives an empty list.
    if (data->m_type == JSONTYPE_OBJECT && data->m_members) {
        names.reserve(data->m_members->size());
        for (const auto& member : *data->m_members)
            names.Add(member.first);
    }
    return names;
}

JsonValue& JsonValue::Append(const JsonValue& value)
{
    // Held first: `value` may be this value or a part of it.
    const JsonValue keep(value);
    // For v.Append(v), `keep` makes the count at least 2, so this clones the array. The new
    // element then holds the old contents, and no value ends up containing itself.
    JsonRefData* data = COW();
    if (data->m_type != JSONTYPE_ARRAY)
        data = SetType(JSONTYPE_ARRAY);
    data->m_elements.push_back(std::make_unique<JsonValue>(keep));
    return *data->m_elements.back();
}

JsonValue& JsonValue::Append(const void* buff, size_t len)
{
    return Append(JsonValue(buff, len));
}

bool JsonValue::Remove(int index)
{
    JsonRefData* data = COW();
    if (data->m_type != JSONTYPE_ARRAY)
        return false;
    // The sign is checked before the cast to size_t. A bad index is reported and removes nothing,
    // yet the result is still true: it tells that the value is an array.
    if (index >= 0 && static_cast<size_t>(index) < data->m_elements.size())
        data->m_elements.erase(data->m_elements.begin() + index);
    else
        JSON_FAIL("JsonValue::Remove", "bad index in RemoveAt()");
    return true;
}

bool JsonValue::Remove(const wxString& key)
{
    JsonRefData* data = COW();
    if (data->m_type != JSONTYPE_OBJECT || !data->m_members)
        return false;
    // True only when the key was present, unlike the index form.
    return data->m_members->erase(key) > 0;
}

bool JsonValue::Cat(const wxString& str)
{
    // Tested before COW, so a refused call neither clones the data nor creates any.
    if (!m_refData || m_refData->m_type != JSONTYPE_STRING)
        return false;
    // The argument may be this value's own text, which is about to grow.
    const wxString copy = str;
    COW()->m_text.Append(copy);
    return true;
}

bool JsonValue::Cat(const wxChar* str)
{
    if (!m_refData || m_refData->m_type != JSONTYPE_STRING)
        return false;
    if (str)
        return Cat(wxString(str));
    // Null adds no text but counts as success, and the data is unshared just as for a real append.
    COW();
    return true;
}

bool JsonValue::Cat(const wxMemoryBuffer& buff)
{
    if (!m_refData || m_refData->m_type != JSONTYPE_MEMORYBUFF)
        return false;
    // Copied first: the bytes may be this value's own and move when it grows.
    const char* src = static_cast<const char*>(buff.GetData());
    // The length is passed explicitly, so zero bytes inside the data are kept. A null source
    // becomes an empty string, because std::string must not be built from a null pointer.
    const std::string bytes = src ? std::string(src, buff.GetDataLen()) : std::string();
    // Unsharing clones the buffer's bytes too, so the append does not reach other values that
    // shared this data.
    JsonRefData* data = COW();
    if (!data->m_buffer)
        data->m_buffer.reset(new wxMemoryBuffer(16));
    if (!bytes.empty())
        data->m_buffer->AppendData(bytes.data(), bytes.size());
    return true;
}
