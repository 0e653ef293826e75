// JsonValue: comparison, comments, byte buffers and diagnostic texts.
#include "support/json/JsonValue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/json/JsonInternal.h"

namespace {

// GetCommentArray() returns a reference, so a value without data needs a list that outlives the
// call; this one serves every such value.
const wxArrayString kNoComments;

// Gives a null m_buffer the same meaning as a buffer of zero length, so IsSameAs can pass both
// sides to CompareMemoryBuff without null tests.
const wxMemoryBuffer& BufferOf(const JsonRefData* data)
{
    static const wxMemoryBuffer kEmpty(0);
    return data->m_buffer ? *data->m_buffer : kEmpty;
}

// Integer against double, the integer converted as stored.
bool SameNumber(int intType, wxUint64 bits, double d)
{
    // The type decides how the 64 bits are read: all ones is -1.0 for JSONTYPE_INT but about
    // 1.8e19 for an unsigned value. Above 2^53 the conversion can round, so 9007199254740993
    // matches the double 9007199254740992.
    const double asDouble = intType == JSONTYPE_INT ? static_cast<double>(static_cast<wxInt64>(bits))
                                                    : static_cast<double>(bits);
    return asDouble == d;
}

} // namespace

// ---- comparison ---------------------------------------------------------

bool JsonValue::IsSameAs(const JsonValue& other) const
{
    // Shared data settles the matter at once. Otherwise differing types are dealt with first,
    // where only numbers can still match, and then the switch compares two values of one type.
    // Arrays and maps recurse through their elements.
    static const char* const kOp = "JsonValue::IsSameAs";
    const JsonRefData* data = m_refData;
    const JsonRefData* otherData = other.m_refData;
    if (data == otherData) {
        JSON_TRACE("sameas", "(%s) objects share the same referenced data - r=TRUE", kOp);
        return true;
    }
    // A value without data counts as JSONTYPE_INVALID. Every later branch that reads data or
    // otherData has first established another type, which implies a non-null pointer.
    const int type = data ? data->m_type : JSONTYPE_INVALID;
    const int otherType = otherData ? otherData->m_type : JSONTYPE_INVALID;

    if (type != otherType) {
        const bool isInt = type == JSONTYPE_INT || type == JSONTYPE_UINT;
        const bool otherIsInt = otherType == JSONTYPE_INT || otherType == JSONTYPE_UINT;
        // Equal bits mean equal numbers only up to INT64_MAX. The signed -1 and the unsigned
        // 18446744073709551615 share one bit pattern, and the second test keeps them apart.
        if (isInt && otherIsInt)
            return data->m_scalar == otherData->m_scalar
                   && data->m_scalar <= static_cast<wxUint64>(INT64_MAX);
        if (isInt && otherType == JSONTYPE_DOUBLE)
            return SameNumber(type, data->m_scalar, JsonInternal_ToDouble(otherData->m_scalar));
        if (type == JSONTYPE_DOUBLE && otherIsInt)
            return SameNumber(otherType, otherData->m_scalar, JsonInternal_ToDouble(data->m_scalar));
        return false;
    }

    switch (type) {
    // Either pointer may still be null under JSONTYPE_INVALID, so this case must answer without
    // touching the data.
    case JSONTYPE_INVALID:
    case JSONTYPE_NULL:
        return true;
    case JSONTYPE_INT:
    case JSONTYPE_UINT:
        return data->m_scalar == otherData->m_scalar;
    case JSONTYPE_DOUBLE:
        // Compares numbers rather than stored bits, so 0.0 equals -0.0. A NaN equals nothing here,
        // yet a value sharing its data has already been reported as the same above.
        return JsonInternal_ToDouble(data->m_scalar) == JsonInternal_ToDouble(otherData->m_scalar);
    case JSONTYPE_STRING:
        return data->m_text == otherData->m_text;
    case JSONTYPE_CSTRING: {
        const wxChar* a = JsonInternal_ToPointer(data->m_scalar);
        const wxChar* b = JsonInternal_ToPointer(otherData->m_scalar);
        // A null pointer compares as an empty text. Building wxString objects compares the
        // characters, not the addresses.
        return wxString(a ? a : wxT("")) == wxString(b ? b : wxT(""));
    }
    case JSONTYPE_BOOL:
        // Only the low byte of the scalar holds the flag, so the upper bits are masked off and any
        // nonzero byte counts as true.
        return ((data->m_scalar & 0xFF) != 0) == ((otherData->m_scalar & 0xFF) != 0);
    case JSONTYPE_MEMORYBUFF:
        return CompareMemoryBuff(BufferOf(data), BufferOf(otherData)) == 0;
    case JSONTYPE_ARRAY: {
        const size_t size = data->m_elements.size();
        JSON_TRACE("sameas", "(%s) Comparing an array object - size=%d", kOp, static_cast<int>(size));
        if (size != otherData->m_elements.size()) {
            JSON_TRACE("sameas", "(%s) Sizes does not match", kOp);
            return false;
        }
        // Order matters: [1,2] and [2,1] differ at index 0. The size test above keeps the index
        // valid for both arrays.
        for (size_t i = 0; i < size; ++i) {
            JSON_TRACE("sameas", "(%s) Comparing array element=%d", kOp, static_cast<int>(i));
            if (!data->m_elements[i]->IsSameAs(*otherData->m_elements[i]))
                return false;
        }
        return true;
    }
    case JSONTYPE_OBJECT: {
        const int size = Size();
        JSON_TRACE("sameas", "(%s) Comparing a map obejct - size=%d", kOp, size);
        if (size != other.Size()) {
            JSON_TRACE("sameas", "(%s) Comparison failed - sizes does not match", kOp);
            return false;
        }
        if (!data->m_members)
            return true;
        // Members are matched by key, not by position. A key the other map lacks is compared as an
        // invalid value, so a member of a valid type makes the maps differ.
        for (const auto& member : *data->m_members) {
            JSON_TRACE("sameas", "(%s) Comparing map object - key=%s", kOp, member.first);
            const JsonValue* found = other.Find(member.first);
            const bool same = found ? member.second.IsSameAs(*found)
                                    : member.second.IsSameAs(JsonValue(JSONTYPE_INVALID));
            if (!same) {
                JSON_TRACE("sameas", "(%s) Comparison failed for the last object", kOp);
                return false;
            }
        }
        return true;
    }
    default:
        JSON_FAIL(kOp, "JsonValue::IsSameAs() unexpected JsonType");
        return true;
    }
}

// ---- comments and line number -------------------------------------------

int JsonValue::AddComment(const wxString& str, int position)
{
    static const char* const kOp = "JsonValue::AddComment";
    JsonRefData* data = COW();
    JSON_TRACE("jsonval", "(%s) comment=%s", kOp, str);

    const size_t len = str.length();
    if (len < 2) {
        JSON_TRACE("jsonval", "     error: len < 2");
        return -1;
    }
    if (str[0] != '/') {
        JSON_TRACE("jsonval", "     error: does not start with'/'");
        return -1;
    }
    if (str[1] == '/') {
        JSON_TRACE("jsonval", "     C++ comment");
        if (str.Last() == '\n') {
            data->m_commentLines.Add(str);
        } else {
            // A // comment runs to the end of its line. The line feed also keeps neighbours apart
            // when GetComment joins the texts without a separator.
            data->m_commentLines.Add(str + "\n");
            JSON_TRACE("jsonval", "     added a line feed to the C++ comment");
        }
    } else if (str[1] == '*') {
        JSON_TRACE("jsonval", "     C-style comment");
        size_t i = len - 1;
        while (i > 0 && (str[i] == ' ' || str[i] == '\n' || str[i] == '\t'))
            --i;
        if (!(i > 0 && str[i] == '/' && str[i - 1] == '*'))
            return -1;
        data->m_commentLines.Add(str);
    } else {
        JSON_TRACE("jsonval", "     error: is not a valid comment string");
        return -1;
    }
    // A value has one position for all its comments, so the latest explicit one wins.
    // JSONCOMMENTPOS_DEFAULT leaves the earlier choice alone.
    if (position != JSONCOMMENTPOS_DEFAULT)
        data->m_commentPosition = position;
    return static_cast<int>(data->m_commentLines.size());
}

// Returns how many of the given comments were accepted, not the total: two good texts and one bad
// one give 2 even if the value already held five. A rejected text doesn't stop the rest.
int JsonValue::AddComment(const wxArrayString& comments, int position)
{
    const wxArrayString copy = comments; // the list may be this value's own
    int stored = 0;
    for (const wxString& c : copy)
        if (AddComment(c, position) >= 0)
            ++stored;
    return stored;
}

// A negative index joins all comments in stored order; an index past the end gives an empty
// string.
wxString JsonValue::GetComment(int index) const
{
    const wxArrayString& lines = GetCommentArray();
    if (index < 0) {
        wxString all;
        for (const wxString& c : lines)
            all += c;
        return all;
    }
    if (static_cast<size_t>(index) < lines.size())
        return lines[index];
    return wxString();
}

int JsonValue::GetCommentCount() const
{
    const int count = static_cast<int>(GetCommentArray().size());
    JSON_TRACE("jsonval", "(%s) comment count=%d", "JsonValue::GetCommentCount", count);
    return count;
}

int JsonValue::GetCommentPos() const
{
    return m_refData ? m_refData->m_commentPosition : JSONCOMMENTPOS_DEFAULT;
}

// The reference points into data that other values may share, so copy the list before changing
// this value, as the array form of AddComment does.
const wxArrayString& JsonValue::GetCommentArray() const
{
    return m_refData ? m_refData->m_commentLines : kNoComments;
}

// Goes through COW() so that values sharing the data keep their comments. The comment position is
// left as it was.
void JsonValue::ClearComments()
{
    COW()->m_commentLines.clear();
}

void JsonValue::SetLineNo(int line)
{
    COW()->m_lineNumber = line;
}

// 0 stands for a value without data.
int JsonValue::GetLineNo() const
{
    return m_refData ? m_refData->m_lineNumber : 0;
}

// ---- byte buffers -------------------------------------------------------

wxString JsonValue::MemoryBuffToString(const wxMemoryBuffer& buff, size_t len)
{
    const size_t total = buff.GetDataLen();
    const unsigned char* bytes = static_cast<const unsigned char*>(buff.GetData());
    // The count in brackets is the full buffer length, even when `len` limits the bytes shown.
    // Bytes 01 AB FF with a `len` of 2 give "(3) 01 AB " after the address.
    wxString text = wxString::Format("%p (%u) ", buff.GetData(), static_cast<unsigned>(total));
    const size_t n = bytes ? std::min(len, total) : 0;
    static const char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
        text += ' ';
    }
    return text;
}

// Keeps the elements that fit a byte and drops the others without a report, so the result can be
// shorter than the array: [1, 300, "x", 255] yields the two bytes 01 FF. Anything but an array
// yields an empty buffer.
wxMemoryBuffer JsonValue::ArrayToMemoryBuff(const JsonValue& value)
{
    // 16 is the initial capacity; the data length starts at 0.
    wxMemoryBuffer buff(16);
    if (!value.IsArray())
        return buff;
    std::string bytes;
    const int size = value.Size();
    for (int i = 0; i < size; ++i) {
        const JsonValue element = value.ItemAt(static_cast<unsigned>(i));
        if (element.GetType() != JSONTYPE_SHORT)
            continue;
        const short s = element.AsShort();
        if (s >= 0 && s <= 255)
            bytes.push_back(static_cast<char>(s));
    }
    if (!bytes.empty())
        buff.AppendData(bytes.data(), bytes.size());
    return buff;
}

// Length outranks content, so this isn't dictionary order: the single byte FF sorts before 00 00.
// Equal lengths also meet the needs of the pointer form, which reads as many bytes from the second
// buffer as the first one holds.
int JsonValue::CompareMemoryBuff(const wxMemoryBuffer& buff1, const wxMemoryBuffer& buff2)
{
    const size_t len1 = buff1.GetDataLen();
    const size_t len2 = buff2.GetDataLen();
    if (len1 > len2)
        return 1;
    if (len1 < len2)
        return -1;
    return CompareMemoryBuff(buff1, buff2.GetData());
}

// The caller must supply at least buff1.GetDataLen() readable bytes at `buff2`. An empty first
// buffer gives 0 before the pointer is looked at; otherwise a null pointer sorts lower and gives
// 1.
int JsonValue::CompareMemoryBuff(const wxMemoryBuffer& buff1, const void* buff2)
{
    const size_t len = buff1.GetDataLen();
    // Unsigned bytes make 0x80 greater than 0x7F; with a signed char the order would be reversed.
    const unsigned char* a = static_cast<const unsigned char*>(buff1.GetData());
    const unsigned char* b = static_cast<const unsigned char*>(buff2);
    if (len == 0 || !a)
        return 0;
    if (!b)
        return 1;
    for (size_t i = 0; i < len; ++i) {
        if (a[i] < b[i])
            return -1;
        if (a[i] > b[i])
            return 1;
    }
    return 0;
}

// ---- diagnostics --------------------------------------------------------

wxString JsonValue::GetInfo() const
{
    const JsonRefData* data = m_refData;
    JSON_ASSERT("JsonValue::GetInfo", data, wxEmptyString);
    // Tested apart from the assertion because the lines below dereference the pointer.
    if (!data)
        return wxString();
    wxString text = wxString::Format("Object: Type=%s Size=%d comments=%d\n",
                                     TypeToString(data->m_type), Size(),
                                     static_cast<int>(data->m_commentLines.size()));
    if (data->m_type == JSONTYPE_OBJECT && data->m_members) {
        for (const auto& member : *data->m_members)
            text += "    Member name: " + member.first + "\n";
    }
    return text;
}

// Writes two header lines and, if `deep` is set, the same for each child, three columns further
// in. Starting at 0, children stand at 3 and grandchildren at 6. Map members appear without their
// keys.
wxString JsonValue::Dump(bool deep, int indent) const
{
    const JsonRefData* data = m_refData;
    JSON_ASSERT("JsonValue::Dump", data, wxEmptyString);
    // A negative indent counts as 0; cast directly to size_t it would become a huge length.
    const wxString blanks(' ', indent > 0 ? static_cast<size_t>(indent) : 0);
    wxString text = blanks
                    + wxString::Format("Object: Type=%s Size=%d comments=%d\n",
                                       TypeToString(GetType()), Size(), GetCommentCount());
    text += blanks
            + wxString::Format("      : RefData=%p Num shares=%d\n", static_cast<void*>(m_refData),
                               data ? data->GetRefCount() : 0);
    if (!deep || !data)
        return text;
    if (data->m_type == JSONTYPE_ARRAY) {
        const int size = Size();
        for (int i = 0; i < size; ++i) {
            const JsonValue* v = Find(static_cast<unsigned>(i));
            JSON_ASSERT("JsonValue::Dump", v, wxEmptyString);
            if (v)
                text += v->Dump(true, indent + 3);
        }
    } else if (data->m_type == JSONTYPE_OBJECT && data->m_members) {
        for (const auto& member : *data->m_members)
            text += member.second.Dump(true, indent + 3);
    }
    return text;
}
