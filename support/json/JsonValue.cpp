// JsonValue: data, sharing, construction, assignment and types.
#include "support/json/JsonValue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/json/JsonInternal.h"
#include "support/json/JsonUtf8.h"

namespace {

// Creates, shares, copies and retypes the data behind a value handle. Constructors attach data
// through Init or Ref, while assignment of a plain value goes through SetType, which first calls
// COW so that the data it returns for writing belongs to this handle alone. Ref and UnRef keep the
// count inside the shared data, and the last handle to let go deletes it. Numbers are held as
// 64-bit scalars, and GetType works out an integer's size class from its magnitude on each call.
// The stored type decides which of the data's content fields is meaningful.
const char* const kTypeNames[] = {
    "JSONTYPE_INVALID", "JSONTYPE_NULL",   "JSONTYPE_INT",    "JSONTYPE_UINT",
    "JSONTYPE_DOUBLE",  "JSONTYPE_STRING", "JSONTYPE_CSTRING", "JSONTYPE_BOOL",
    "JSONTYPE_ARRAY",   "JSONTYPE_OBJECT", "JSONTYPE_LONG",   "JSONTYPE_INT64",
    "JSONTYPE_ULONG",   "JSONTYPE_UINT64", "JSONTYPE_SHORT",  "JSONTYPE_USHORT",
    "JSONTYPE_MEMORYBUFF",
};

wxUint64 FromDouble(double d)
{
    wxUint64 bits;
    // Copies the bit pattern instead of converting the number: 1.0 is stored as
    // 0x3FF0000000000000, not as 1.
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}


// A bool lives in the low byte; the other bytes stay as they were.
wxUint64 WithBool(wxUint64 bits, bool b)
{
    // With 300 (0x12C) left over from an integer, true gives 0x101 and false gives 0x100, so
    // readers must look at the low byte alone.
    return (bits & ~static_cast<wxUint64>(0xFF)) | (b ? 1u : 0u);
}

// Never without storage: wxMemoryBuffer::AppendByte refuses a buffer that has none.
wxMemoryBuffer* NewBufferCopy(const void* data, size_t len)
{
    // The size given here is capacity, not length: 3 bytes get room for 16, 100 bytes get room for
    // 100, and the buffer still counts as empty until data is appended. The caller owns the
    // result.
    wxMemoryBuffer* buf = new wxMemoryBuffer(std::max<size_t>(len, 16));
    if (len > 0 && data)
        buf->AppendData(data, len);
    return buf;
}

// Reads the text as strict UTF-8 and falls back to ISO 8859-1, where each byte stands for one
// character. A lone byte 0xE9 therefore becomes U+00E9 instead of losing the whole text. Null
// gives the empty text.
wxString TextFromUtf8(const char* utf8)
{
    if (!utf8)
        return wxString();
    wxString text;
    if (!JsonUtf8_Decode(utf8, std::strlen(utf8), text))
        text = wxString(utf8, wxConvISO8859_1);
    return text;
}

} // namespace

JsonRefData::JsonRefData() = default;
// Destroying the data destroys its child handles, and each of them then gives up its own count on
// the data below it.
JsonRefData::~JsonRefData() = default;

// ---- construction -------------------------------------------------------

JsonValue::JsonValue()
{
    Init(JSONTYPE_NULL);
}

JsonValue::JsonValue(JsonType type)
{
    Init(type);
}

// Widening keeps the sign, so -1 fills all 64 bits and reads back as -1 at any width.
JsonValue::JsonValue(int i) : JsonValue(static_cast<long long>(i)) {}
JsonValue::JsonValue(short i) : JsonValue(static_cast<long long>(i)) {}
JsonValue::JsonValue(long i) : JsonValue(static_cast<long long>(i)) {}

JsonValue::JsonValue(long long i)
{
    JsonRefData* data = Init(JSONTYPE_INT);
    if (data)
        data->m_scalar = static_cast<wxUint64>(i);
}

// The signedness of the argument picks the stored type: 5 becomes INT and 5u becomes UINT,
// although both hold the same bits.
JsonValue::JsonValue(unsigned int ui) : JsonValue(static_cast<unsigned long long>(ui)) {}
JsonValue::JsonValue(unsigned short ui) : JsonValue(static_cast<unsigned long long>(ui)) {}
JsonValue::JsonValue(unsigned long ui) : JsonValue(static_cast<unsigned long long>(ui)) {}

JsonValue::JsonValue(unsigned long long ui)
{
    JsonRefData* data = Init(JSONTYPE_UINT);
    if (data)
        data->m_scalar = ui;
}

JsonValue::JsonValue(double d)
{
    JsonRefData* data = Init(JSONTYPE_DOUBLE);
    if (data)
        data->m_scalar = FromDouble(d);
}

JsonValue::JsonValue(bool b)
{
    JsonRefData* data = Init(JSONTYPE_BOOL);
    if (data)
        data->m_scalar = WithBool(data->m_scalar, b);
}

JsonValue::JsonValue(const wxChar* str)
{
    JsonRefData* data = Init(JSONTYPE_STRING);
    if (data && str)
        data->m_text = str;
}

JsonValue::JsonValue(const char* utf8)
{
    JsonRefData* data = Init(JSONTYPE_STRING);
    if (data)
        data->m_text = TextFromUtf8(utf8);
}

JsonValue::JsonValue(const wxString& str)
{
    JsonRefData* data = Init(JSONTYPE_STRING);
    if (data)
        data->m_text = str;
}

JsonValue::JsonValue(const wxMemoryBuffer& buff)
{
    JsonRefData* data = Init(JSONTYPE_MEMORYBUFF);
    if (data)
        data->m_buffer.reset(NewBufferCopy(buff.GetData(), buff.GetDataLen()));
}

JsonValue::JsonValue(const void* buff, size_t len)
{
    JsonRefData* data = Init(JSONTYPE_MEMORYBUFF);
    if (data)
        data->m_buffer.reset(NewBufferCopy(buff, len));
}

JsonValue::JsonValue(const JsonValue& other)
{
    // The new handle starts with no data, so this only adds one to the other's count; nothing is
    // copied until one of the two changes.
    Ref(other);
}

JsonValue::~JsonValue()
{
    UnRef();
}

// ---- assignment ---------------------------------------------------------

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    // Takes over everything in the other's data, comments and line number included. The
    // assignments from plain values go through SetType, which leaves this value's own comments and
    // line number in place.
    Ref(other);
    return *this;
}

JsonValue& JsonValue::operator=(int i)
{
    return *this = static_cast<long long>(i);
}

JsonValue& JsonValue::operator=(short i)
{
    return *this = static_cast<long long>(i);
}

JsonValue& JsonValue::operator=(long i)
{
    return *this = static_cast<long long>(i);
}

JsonValue& JsonValue::operator=(long long i)
{
    // SetType returns unshared data even when the type stays the same, so writing the scalar
    // cannot alter another handle's number.
    SetType(JSONTYPE_INT)->m_scalar = static_cast<wxUint64>(i);
    return *this;
}

JsonValue& JsonValue::operator=(unsigned int ui)
{
    return *this = static_cast<unsigned long long>(ui);
}

JsonValue& JsonValue::operator=(unsigned short ui)
{
    return *this = static_cast<unsigned long long>(ui);
}

JsonValue& JsonValue::operator=(unsigned long ui)
{
    return *this = static_cast<unsigned long long>(ui);
}

JsonValue& JsonValue::operator=(unsigned long long ui)
{
    SetType(JSONTYPE_UINT)->m_scalar = ui;
    return *this;
}

JsonValue& JsonValue::operator=(double d)
{
    SetType(JSONTYPE_DOUBLE)->m_scalar = FromDouble(d);
    return *this;
}

JsonValue& JsonValue::operator=(bool b)
{
    JsonRefData* data = SetType(JSONTYPE_BOOL);
    data->m_scalar = WithBool(data->m_scalar, b);
    return *this;
}

JsonValue& JsonValue::operator=(const wxChar* str)
{
    // Copied first: the text may be this value's own.
    const wxString copy = str ? wxString(str) : wxString();
    SetType(JSONTYPE_CSTRING)->m_text = copy;
    return *this;
}

JsonValue& JsonValue::operator=(const char* utf8)
{
    const wxString copy = TextFromUtf8(utf8);
    SetType(JSONTYPE_STRING)->m_text = copy;
    return *this;
}

JsonValue& JsonValue::operator=(const wxString& str)
{
    // The argument may be text held by a child of this value, and SetType destroys the children
    // when an array or object becomes a string.
    const wxString copy = str;
    SetType(JSONTYPE_STRING)->m_text = copy;
    return *this;
}

JsonValue& JsonValue::operator=(const wxMemoryBuffer& buff)
{
    const wxMemoryBuffer keep = buff; // holds the bytes even when they are this value's own
    JsonRefData* data = SetType(JSONTYPE_MEMORYBUFF);
    data->m_buffer.reset(NewBufferCopy(keep.GetData(), keep.GetDataLen()));
    return *this;
}

// ---- sharing ------------------------------------------------------------

JsonRefData* JsonValue::Init(JsonType type)
{
    UnRef();
    JsonRefData* data = new JsonRefData;
    JSON_ASSERT("JsonValue::Init", data, wxEmptyString);
    // The number is stored exactly as given. SetType, by contrast, turns size classes into INT or
    // UINT and CSTRING into STRING.
    data->m_type = type;
    data->m_commentPosition = JSONCOMMENTPOS_BEFORE;
    if (type == JSONTYPE_MEMORYBUFF)
        data->m_buffer.reset(NewBufferCopy(nullptr, 0));
    m_refData = data;
    return data;
}

void JsonValue::Ref(const JsonValue& other)
{
    JsonRefData* data = other.m_refData;
    // Covers self-assignment, two handles already sharing the same data, and two handles without
    // data.
    if (data == m_refData)
        return;
    // Counted before the release: `other` may live inside the data released.
    if (data)
        ++data->m_refCount;
    // With v = v[0] and v the only owner, this deletes the array and the element `other` refers
    // to. The element's data survives because its count was raised first, and `other` is not read
    // again.
    UnRef();
    m_refData = data;
}

void JsonValue::UnRef()
{
    if (!m_refData)
        return;
    JSON_ASSERT("JsonValue::UnRef", m_refData->m_refCount > 0, "invalid ref data count");
    // Deletion happens only at zero; otherwise the remaining handles keep the data. This handle
    // ends up empty in both cases.
    if (--m_refData->m_refCount == 0)
        delete m_refData;
    m_refData = nullptr;
}

// Afterwards the handle has data with a count of 1. With a count of 3, the release leaves 2 for
// the others and the clone starts its own count at 1. A handle without data gets fresh INVALID
// data.
void JsonValue::AllocExclusive()
{
    if (!m_refData) {
        m_refData = CreateRefData();
    } else if (m_refData->GetRefCount() > 1) {
        // The others go on using the old data, so releasing first is safe.
        const JsonRefData* shared = m_refData;
        UnRef();
        m_refData = CloneRefData(shared);
    }
    JSON_ASSERT("JsonValue::AllocExclusive", m_refData && m_refData->GetRefCount() == 1,
                "wxObject::AllocExclusive() failed.");
}

// Call this before any write, and write through the pointer it returns: one fetched earlier may
// still lead to data that other handles use.
JsonRefData* JsonValue::COW()
{
    JSON_TRACE("traceCOW", "(%s) COW() START data=%p data->m_count=%d", "JsonValue::COW",
               static_cast<void*>(m_refData), m_refData ? m_refData->GetRefCount() : 0);
    AllocExclusive();
    JSON_TRACE("traceCOW", "(%s) COW() END data=%p data->m_count=%d", "JsonValue::COW",
               static_cast<void*>(m_refData), m_refData ? m_refData->GetRefCount() : 0);
    return m_refData;
}

JsonRefData* JsonValue::CreateRefData() const
{
    return new JsonRefData;
}

// Builds separate data with a count of 1, carrying over the type, contents, comments and line
// number. It leaves the source's own count alone, so releasing the source is up to the caller.
JsonRefData* JsonValue::CloneRefData(const JsonRefData* otherData) const
{
    JSON_ASSERT("JsonValue::CloneRefData", otherData, wxEmptyString);
    if (!otherData)
        return CreateRefData();

    JsonRefData* data = new JsonRefData;
    data->m_type = otherData->m_type;
    data->m_scalar = otherData->m_scalar;
    data->m_commentPosition = otherData->m_commentPosition;
    data->m_commentLines = otherData->m_commentLines;
    data->m_lineNumber = otherData->m_lineNumber;
    data->m_text = otherData->m_text;

    // One level deep: the new handles share the children's data.
    data->m_elements.reserve(otherData->m_elements.size());
    // Copying a handle raises the child's count, so a later change to that child through either
    // parent first splits it off by COW.
    for (const auto& element : otherData->m_elements)
        data->m_elements.push_back(std::make_unique<JsonValue>(*element));
    if (otherData->m_members) {
        data->m_members = std::make_unique<JsonMemberMap>();
        for (const auto& member : *otherData->m_members)
            data->m_members->insert(JsonMemberMap::value_type(member.first, member.second));
    }
    // The bytes are copied because copies of a wxMemoryBuffer share their storage; otherwise Cat
    // on one value would show up in the other.
    if (otherData->m_buffer)
        data->m_buffer.reset(
            NewBufferCopy(otherData->m_buffer->GetData(), otherData->m_buffer->GetDataLen()));

    JSON_TRACE("traceCOW", "(%s) CloneRefData() PROGR: other=%d data=%d",
               "JsonValue::CloneRefData", otherData->GetRefCount(), data->GetRefCount());
    return data;
}

void JsonValue::DeepCopy(const JsonValue& other)
{
    // Cloned before the release, so `other` may be this value or one of its children. Children of
    // the copy remain shared until one side changes them.
    JsonRefData* data = CloneRefData(other.m_refData);
    UnRef();
    m_refData = data;
}

void JsonValue::Clear()
{
    // Other handles keep the old data. The fresh data also starts without comments and without a
    // line number.
    UnRef();
    m_refData = CreateRefData();
}

// ---- types --------------------------------------------------------------

JsonType JsonValue::GetType() const
{
    if (!m_refData)
        return JSONTYPE_INVALID;
    const int type = m_refData->m_type;
    if (type == JSONTYPE_INT) {
        const wxInt64 v = static_cast<wxInt64>(m_refData->m_scalar);
        if (v >= -32768 && v <= 32767)
            return JSONTYPE_SHORT;
        if (v >= -2147483648LL && v <= 2147483647LL)
            return JSONTYPE_LONG;
        return JSONTYPE_INT64;
    }
    if (type == JSONTYPE_UINT) {
        const wxUint64 u = m_refData->m_scalar;
        // Any bit above the low 32 means 64 bits are needed: 3000000000 stored as UINT is still
        // ULONG, while 4294967296 is UINT64.
        if ((u >> 32) != 0)
            return JSONTYPE_UINT64;
        if (u <= 65535)
            return JSONTYPE_USHORT;
        return JSONTYPE_ULONG;
    }
    return static_cast<JsonType>(type);
}

// Returns unshared data of the requested type, ready for the caller to fill. A change of type
// drops the old text, children or buffer but keeps the comments and line number. The scalar is
// left as it was, so the caller must set it where it matters.
JsonRefData* JsonValue::SetType(JsonType type)
{
    // Taken before COW and already refined by magnitude, so for integers it is a size class, never
    // plain INT or UINT.
    const JsonType oldType = GetType();
    JSON_ASSERT("JsonValue::SetType", (type >= JSONTYPE_INVALID) && (type <= JSONTYPE_MEMORYBUFF),
                wxEmptyString);
    if (!((type >= JSONTYPE_INVALID) && (type <= JSONTYPE_MEMORYBUFF)))
        type = JSONTYPE_INVALID;

    // Comes before the early return because callers write into the result even when the type does
    // not change.
    JsonRefData* data = COW();
    if (type == oldType)
        return data;

    // Size classes are not stored. Asking for LONG on a value holding 5 stores INT, and GetType
    // goes on answering SHORT.
    switch (type) {
    case JSONTYPE_LONG:
    case JSONTYPE_INT64:
    case JSONTYPE_SHORT:
        type = JSONTYPE_INT;
        break;
    case JSONTYPE_ULONG:
    case JSONTYPE_UINT64:
    case JSONTYPE_USHORT:
        type = JSONTYPE_UINT;
        break;
    default:
        break;
    }
    data->m_type = type;

    switch (oldType) {
    case JSONTYPE_STRING:
        data->m_text.clear();
        break;
    case JSONTYPE_ARRAY:
        data->m_elements.clear();
        break;
    case JSONTYPE_OBJECT:
        data->m_members.reset();
        break;
    case JSONTYPE_MEMORYBUFF:
        data->m_buffer.reset();
        break;
    default:
        break;
    }

    // The request for CSTRING ends as STRING, because the assignment that asks for it puts its own
    // copy of the characters in the text field.
    if (data->m_type == JSONTYPE_CSTRING)
        data->m_type = JSONTYPE_STRING;
    // Keeps the rule that a MEMORYBUFF value has a buffer, even before the caller supplies any
    // bytes.
    if (data->m_type == JSONTYPE_MEMORYBUFF && !data->m_buffer)
        data->m_buffer.reset(NewBufferCopy(nullptr, 0));
    return data;
}

wxString JsonValue::TypeToString(int type)
{
    // The type number indexes the name table directly, so the table must list the names in enum
    // order. Numbers outside 0 to 16 give the empty text.
    if (type < 0 || type > JSONTYPE_MEMORYBUFF)
        return wxString();
    return wxString(kTypeNames[type]);
}

bool JsonValue::IsValid() const { return GetType() != JSONTYPE_INVALID; }
bool JsonValue::IsNull() const { return GetType() == JSONTYPE_NULL; }
bool JsonValue::IsBool() const { return GetType() == JSONTYPE_BOOL; }
bool JsonValue::IsDouble() const { return GetType() == JSONTYPE_DOUBLE; }
bool JsonValue::IsString() const { return GetType() == JSONTYPE_STRING; }
bool JsonValue::IsCString() const { return GetType() == JSONTYPE_CSTRING; }
bool JsonValue::IsArray() const { return GetType() == JSONTYPE_ARRAY; }
bool JsonValue::IsObject() const { return GetType() == JSONTYPE_OBJECT; }
bool JsonValue::IsMemoryBuff() const { return GetType() == JSONTYPE_MEMORYBUFF; }
bool JsonValue::IsShort() const { return GetType() == JSONTYPE_SHORT; }
bool JsonValue::IsUShort() const { return GetType() == JSONTYPE_USHORT; }

// Goes by magnitude, not by stored type alone: true for 5 and 40000, false for 3000000000, and
// false for 5u, which is unsigned.
bool JsonValue::IsInt() const
{
    const JsonType t = GetType();
    return t == JSONTYPE_SHORT || t == JSONTYPE_LONG;
}

bool JsonValue::IsUInt() const
{
    const JsonType t = GetType();
    return t == JSONTYPE_USHORT || t == JSONTYPE_ULONG;
}

// Means 32 bits whatever the width of long on the platform, matching AsLong, which returns the low
// 32 bits.
bool JsonValue::IsLong() const { return IsInt(); }
bool JsonValue::IsInt32() const { return IsInt(); }
bool JsonValue::IsULong() const { return IsUInt(); }
bool JsonValue::IsUInt32() const { return IsUInt(); }

// Looks at the stored type, so it holds for small signed numbers too: 5 passes both this and
// IsInt.
bool JsonValue::IsInt64() const
{
    return m_refData && m_refData->m_type == JSONTYPE_INT;
}

bool JsonValue::IsUInt64() const
{
    return m_refData && m_refData->m_type == JSONTYPE_UINT;
}
