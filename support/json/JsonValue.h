// JSON values. A JsonValue is a small handle; handles share their typed data
// (JsonRefData) by reference counting, and a handle copies the data (one
// level deep) only when it is about to change it while others still share it.
//
// References handed out by Item, operator[] and Append point into the value's
// own data: they stay valid until that element or member is removed, the
// value's type changes or its data is replaced. Do not keep one across a copy
// of the container, and do not store a value inside itself.
//
// Not thread-safe: a value and every value sharing data with it belong to one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/hashmap.h>
#include <wx/string.h>

enum JsonType : int {
    JSONTYPE_INVALID = 0,
    JSONTYPE_NULL = 1,
    JSONTYPE_INT = 2,
    JSONTYPE_UINT = 3,
    JSONTYPE_DOUBLE = 4,
    JSONTYPE_STRING = 5,
    JSONTYPE_CSTRING = 6,
    JSONTYPE_BOOL = 7,
    JSONTYPE_ARRAY = 8,
    JSONTYPE_OBJECT = 9,
    JSONTYPE_LONG = 10,   // size class: signed, fits 32 bits but not 16
    JSONTYPE_INT64 = 11,  // size class: signed, needs more than 32 bits
    JSONTYPE_ULONG = 12,  // size class: unsigned, above 65535, fits 32 bits
    JSONTYPE_UINT64 = 13, // size class: unsigned, needs more than 32 bits
    JSONTYPE_SHORT = 14,  // size class: signed, -32768..32767
    JSONTYPE_USHORT = 15, // size class: unsigned, 0..65535
    JSONTYPE_MEMORYBUFF = 16,
};

// Where the writer places a value's comments.
enum {
    JSONCOMMENTPOS_DEFAULT = 0, // to AddComment: keep the stored position
    JSONCOMMENTPOS_BEFORE = 1,
    JSONCOMMENTPOS_AFTER = 2,
    JSONCOMMENTPOS_INLINE = 3,
};

class JsonValue;
class JsonRefData;
class JsonMemberMap;

// The elements of an array: owned handles, stable in memory.
using JsonInternalArray = std::vector<std::unique_ptr<JsonValue>>;

class JsonValue
{
public:
    JsonValue();                // NULL
    JsonValue(JsonType type);   // that type number, unchecked, nothing else set
    JsonValue(int i);
    JsonValue(short i);
    JsonValue(long i);
    JsonValue(long long i);
    JsonValue(unsigned int ui);
    JsonValue(unsigned short ui);
    JsonValue(unsigned long ui);
    JsonValue(unsigned long long ui);
    JsonValue(double d);
    JsonValue(bool b);
    JsonValue(const wxChar* str);     // STRING; null gives the empty text
    JsonValue(const char* utf8);      // STRING from UTF-8 text; null gives the empty text
    JsonValue(const wxString& str);
    JsonValue(const wxMemoryBuffer& buff);
    JsonValue(const void* buff, size_t len);
    JsonValue(const JsonValue& other); // shares the other's data
    virtual ~JsonValue();

    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(int i);
    JsonValue& operator=(short i);
    JsonValue& operator=(long i);
    JsonValue& operator=(long long i);
    JsonValue& operator=(unsigned int ui);
    JsonValue& operator=(unsigned short ui);
    JsonValue& operator=(unsigned long ui);
    JsonValue& operator=(unsigned long long ui);
    JsonValue& operator=(double d);
    JsonValue& operator=(bool b);
    JsonValue& operator=(const wxChar* str);
    JsonValue& operator=(const char* utf8);
    JsonValue& operator=(const wxString& str);
    JsonValue& operator=(const wxMemoryBuffer& buff);

    // Sharing and types.
    void AllocExclusive();
    void DeepCopy(const JsonValue& other);
    void Clear(); // becomes INVALID with fresh data
    JsonRefData* GetRefData() const { return m_refData; }
    JsonType GetType() const;          // stored type, integers refined by magnitude
    JsonRefData* SetType(JsonType type);
    static wxString TypeToString(int type);

    bool IsValid() const;
    bool IsNull() const;
    bool IsBool() const;
    bool IsDouble() const;
    bool IsString() const;
    bool IsCString() const;
    bool IsArray() const;
    bool IsObject() const;
    bool IsMemoryBuff() const;
    bool IsShort() const;
    bool IsUShort() const;
    bool IsInt() const;
    bool IsUInt() const;
    bool IsLong() const;
    bool IsULong() const;
    bool IsInt32() const;
    bool IsUInt32() const;
    bool IsInt64() const;  // stored signed
    bool IsUInt64() const; // stored unsigned

    // Typed accessors: a failing type test is reported and the stored bits
    // are returned at the accessor's width.
    int AsInt() const;
    unsigned int AsUInt() const;
    long AsLong() const;             // low 32 bits
    unsigned long AsULong() const;   // low 32 bits
    wxInt32 AsInt32() const;
    wxUint32 AsUInt32() const;
    short AsShort() const;
    unsigned short AsUShort() const;
    wxInt64 AsInt64() const;
    wxUint64 AsUInt64() const;
    double AsDouble() const;
    bool AsBool() const;
    const wxChar* AsCString() const;
    wxString AsString() const;
    wxMemoryBuffer AsMemoryBuff() const; // shares its bytes with the value's buffer
    const JsonInternalArray* AsArray() const;
    const JsonMemberMap* AsMap() const;

    // Out-parameter forms: true and the result stored when the type test holds.
    bool AsInt(int& i) const;
    bool AsUInt(unsigned int& ui) const;
    bool AsLong(long& l) const;
    bool AsULong(unsigned long& ul) const;
    bool AsInt32(wxInt32& i) const;
    bool AsUInt32(wxUint32& ui) const;
    bool AsShort(short& s) const;
    bool AsUShort(unsigned short& us) const;
    bool AsInt64(wxInt64& i) const;
    bool AsUInt64(wxUint64& ui) const;
    bool AsDouble(double& d) const;
    bool AsBool(bool& b) const;
    bool AsCString(const wxChar*& str) const;
    bool AsString(wxString& str) const;
    bool AsMemoryBuff(wxMemoryBuffer& buff) const;

    // Arrays and objects.
    int Size() const; // -1 unless an array or an object
    JsonValue& Item(unsigned index);
    JsonValue& Item(const wxString& key);
    JsonValue& operator[](unsigned index) { return Item(index); }
    JsonValue& operator[](const wxString& key) { return Item(key); }
    JsonValue ItemAt(unsigned index) const;
    JsonValue ItemAt(const wxString& key) const;
    const JsonValue* Find(unsigned index) const;
    const JsonValue* Find(const wxString& key) const;
    JsonValue Get(const wxString& key, const JsonValue& defaultValue) const;
    bool HasMember(unsigned index) const;
    bool HasMember(const wxString& key) const;
    wxArrayString GetMemberNames() const;
    JsonValue& Append(const JsonValue& value);
    JsonValue& Append(const void* buff, size_t len);
    bool Remove(int index);
    bool Remove(const wxString& key);
    bool Cat(const wxString& str);
    bool Cat(const wxChar* str);
    bool Cat(const wxMemoryBuffer& buff);

    // Comparison (contents only: comments and line numbers are not compared).
    bool IsSameAs(const JsonValue& other) const;

    // Comments and the source line.
    int AddComment(const wxString& str, int position = JSONCOMMENTPOS_DEFAULT);
    int AddComment(const wxArrayString& comments, int position = JSONCOMMENTPOS_DEFAULT);
    wxString GetComment(int index = -1) const;
    int GetCommentCount() const;
    int GetCommentPos() const;
    const wxArrayString& GetCommentArray() const;
    void ClearComments();
    void SetLineNo(int line);
    int GetLineNo() const;

    // Byte buffers.
    static wxString MemoryBuffToString(const wxMemoryBuffer& buff, size_t len = (size_t)-1);
    static wxMemoryBuffer ArrayToMemoryBuff(const JsonValue& value);
    static int CompareMemoryBuff(const wxMemoryBuffer& buff1, const wxMemoryBuffer& buff2);
    static int CompareMemoryBuff(const wxMemoryBuffer& buff1, const void* buff2);

    // Diagnostics.
    wxString GetInfo() const;
    wxString Dump(bool deep = false, int indent = 0) const;

protected:
    JsonRefData* Init(JsonType type);
    JsonRefData* COW();
    virtual JsonRefData* CloneRefData(const JsonRefData* otherData) const;
    virtual JsonRefData* CreateRefData() const;
    void Ref(const JsonValue& other);
    void UnRef();
    void SetRefData(JsonRefData* data) { m_refData = data; }

    JsonRefData* m_refData = nullptr;
};

// Member name to value; iteration follows the map's own order, not insertion.
WX_DECLARE_STRING_HASH_MAP(JsonValue, JsonMemberMap);

class JsonRefData
{
public:
    JsonRefData();
    virtual ~JsonRefData();
    JsonRefData(const JsonRefData&) = delete;
    JsonRefData& operator=(const JsonRefData&) = delete;

    int GetRefCount() const { return m_refCount; }

    int m_refCount = 1;
    int m_type = JSONTYPE_INVALID;
    // Scalar content by type: signed or unsigned 64 bits, a double, a bool in
    // the low byte or a pointer to constant text (CSTRING).
    wxUint64 m_scalar = 0;
    wxString m_text;
    JsonInternalArray m_elements;
    std::unique_ptr<JsonMemberMap> m_members; // made when first needed by an object
    int m_commentPosition = JSONCOMMENTPOS_DEFAULT;
    wxArrayString m_commentLines;
    int m_lineNumber = -1;
    std::unique_ptr<wxMemoryBuffer> m_buffer; // present exactly while MEMORYBUFF
};
