/*
 * Turns tag descriptors found in a hash image into JSON text, with the values read from one shared
 * memory block. A descriptor is parsed into a cursor, its address is checked against the limits of
 * its area and of the memory, and the value is written through the same cursor. The steps must run
 * in that order, because the writers check no addresses themselves. Members and objects are built
 * on this path, while value templates need the descriptor alone. Further routines strip and
 * tokenize a framed JSON text in place and fill the shared memory with test patterns. Memory and
 * tokens sit in one static store, and no lock is taken here.
 */
#include "config/tagjson/TagJson.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "config/doc/blocks/TagArea.h"
#include "config/shell/ConfigShell.h"
#include "config/tag/HashImage.h"

namespace {

// Bytes per element, indexed by the type code. Bit tags do not use it for addressing: they take
// one 32-bit word per element.
const uint8_t kElementSizes[13] = {0, 1, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8};

// Room tested before each number: scalar, element of one dimension, of two.
const uint8_t kRoom[13][3] = {{1, 1, 1},    {0, 0, 0},    {3, 5, 5},    {4, 6, 6},    {0, 0, 0},
                              {5, 8, 8},    {6, 8, 9},    {12, 12, 14}, {12, 14, 15}, {16, 16, 16},
                              {20, 22, 24}, {21, 23, 25}, {20, 20, 20}};

// How far addresses may reach for one area letter. Bit tags are measured against `bits`, the other
// types against `bytes`.
struct AreaLimit {
    char letter;
    uint32_t bits;  // 0: bit tags refused
    uint32_t bytes;
    bool scaled;    // typed addresses are element indexes
};
// The letter picks limits and scaling but no base offset, so all areas read from the start of the
// same memory. '$' passes the range check, yet TagJson_WriteValue refuses it.
const AreaLimit kAreas[] = {
    {'v', 160000, 20000, false}, {'i', 256, 32, false},  {'q', 256, 32, false},  {'s', 256, 32, false},
    {'m', 1024, 128, false},     {'x', 4096, 512, false}, {'c', 128, 256, true},  {'t', 128, 256, true},
    {'y', 0, 200, true},         {'z', 0, 200, true},     {'$', 32768, 32768, false},
};

// Escapes a text into out without a NUL; the bytes written.
size_t EscapeInto(char* out, const char* text)
{
    // Nothing is bounded here: the caller must have made room for Json_EscapedLen(text) bytes. The
    // bytes are read as unsigned so that those from 0x80 up, such as UTF-8 sequences, are copied
    // unchanged and not taken for control characters.
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        char pair = 0;
        switch (*p) {
        case '"': pair = '"'; break;
        case '\\': pair = '\\'; break;
        case '\b': pair = 'b'; break;
        case '\t': pair = 't'; break;
        case '\n': pair = 'n'; break;
        case '\f': pair = 'f'; break;
        case '\r': pair = 'r'; break;
        default: break;
        }
        if (pair) {
            out[n++] = '\\';
            out[n++] = pair;
        } else if (*p < 32) {
            static const char hex[] = "0123456789ABCDEF";
            std::memcpy(out + n, "\\u00", 4);
            out[n + 4] = hex[*p >> 4];
            out[n + 5] = hex[*p & 15];
            n += 6;
        } else {
            out[n++] = static_cast<char>(*p);
        }
    }
    return n;
}

// Appends to the cursor's output without passing its capacity.
bool Put(TagJsonCursor& c, const char* bytes, size_t n)
{
    // All or nothing: when the bytes do not fit, neither the output nor the length changes.
    if (c.length + n > c.capacity)
        return false;
    std::memcpy(c.out + c.length, bytes, n);
    c.length += static_cast<uint32_t>(n);
    return true;
}
bool PutChar(TagJsonCursor& c, char ch) { return Put(c, &ch, 1); }
// Replaces the last byte written (a comma) by `ch`.
void ReplaceLast(TagJsonCursor& c, char ch)
{
    // The array writers put a comma after each element and then turn the last one into the closing
    // bracket, so the bracket needs no room of its own.
    if (c.length > 0)
        c.out[c.length - 1] = ch;
}

// Reads decimal digits up to `end` and leaves `p` at the first other character. It fails without a
// digit, and on a number above 0xFFFFFFFF, where `value` keeps its old content. The 64-bit sum
// cannot wrap, since it is tested after each digit.
bool ReadNumber(const char*& p, const char* end, uint32_t& value)
{
    uint64_t v = 0;
    const char* start = p;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > 0xFFFFFFFFu)
            return false;
        ++p;
    }
    value = static_cast<uint32_t>(v);
    return p != start;
}

// Copies the bytes out because a tag may start at any byte offset, where a direct read through a T
// pointer could be misaligned.
template <typename T>
T Load(const uint8_t* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// One number of a typed tag, element `k`.
bool PutNumber(TagJsonCursor& c, size_t k, bool comma)
{
    // The address is a byte offset by now, as TagJson_CheckRange has scaled it where needed. The
    // longest integer has 20 characters, so number and comma fit `text`. Floating values keep six
    // significant digits: 1234567 is written as 1.23457e+06.
    const uint8_t* at = c.memory + c.address + k * kElementSizes[c.type];
    char text[48];
    int n = 0;
    switch (c.type) {
    case T_bu: n = std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(*at)); break;
    case T_bi: n = std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int8_t>(*at))); break;
    case T_wu: n = std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(Load<uint16_t>(at))); break;
    case T_wi: n = std::snprintf(text, sizeof text, "%d", static_cast<int>(Load<int16_t>(at))); break;
    case T_du: n = std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(Load<uint32_t>(at))); break;
    case T_di: n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(Load<int32_t>(at))); break;
    case T_lu: n = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(Load<uint64_t>(at))); break;
    case T_li: n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(Load<int64_t>(at))); break;
    case T_df:
    case T_ld: {
        const double d = c.type == T_df ? static_cast<double>(Load<float>(at)) : Load<double>(at);
        // JSON has no NaN or infinity.
        n = std::isfinite(d) ? std::snprintf(text, sizeof text, "%g", d) : std::snprintf(text, sizeof text, "null");
        break;
    }
    default: return false;
    }
    if (comma)
        text[n++] = ',';
    return Put(c, text, static_cast<size_t>(n));
}

// Writes a bit tag as 0 or 1, an array, or an array of rows. The exact size is tested once in
// advance, which is why the results of the single Put calls are not looked at.
int WriteBits(TagJsonCursor& c)
{
    // Element k is the 32-bit word at byte 4 * (address + k), and any nonzero word counts as 1.
    auto bit = [&](size_t k) { return Load<uint32_t>(c.memory + 4 * (c.address + k)) != 0; };
    if (c.rows == 1 && c.cols == 1) {
        if (c.length + 1 > c.capacity)
            return TagJson_eBuffOver;
        PutChar(c, bit(0) ? '1' : '0');
        return TagJson_Ok;
    }
    // TagJson_ParseDesc does not produce these shapes: a scalar is 1 by 1, and each stated
    // dimension is at least 2.
    if (c.rows == 0 || (c.rows == 1 && c.cols != 1))
        return TagJson_Ok;
    if (c.cols == 1) {
        // One opening bracket and two bytes per element, the last comma becoming the bracket:
        // three bits give [1,0,1], 2 * 3 + 1 = 7 bytes.
        if (c.length + 2u * c.rows + 1 > c.capacity)
            return TagJson_eBuffOver;
        PutChar(c, '[');
        for (size_t k = 0; k < c.rows; ++k)
            Put(c, bit(k) ? "1," : "0,", 2);
        ReplaceLast(c, ']');
        return TagJson_Ok;
    }
    // Each row takes its bracket, two bytes per element and a comma. Two rows of three need 2 * (2
    // * 3 + 2) + 1 = 17 bytes.
    if (c.length + static_cast<size_t>(c.rows) * (2u * c.cols + 2) + 1 > c.capacity)
        return TagJson_eBuffOver;
    PutChar(c, '[');
    for (size_t r = 0; r < c.rows; ++r) {
        PutChar(c, '[');
        for (size_t k = 0; k < c.cols; ++k)
            Put(c, bit(r * c.cols + k) ? "1," : "0,", 2);
        ReplaceLast(c, ']');
        PutChar(c, ',');
    }
    ReplaceLast(c, ']');
    return TagJson_Ok;
}

// Writes a string tag, where `rows` is the tag's size in bytes with the NUL included. The room is
// tested for the largest text accepted below, `rows` escaped bytes plus two quotes.
int WriteString(TagJsonCursor& c)
{
    if (c.length + static_cast<size_t>(c.rows) + 2 > c.capacity)
        return TagJson_eBuffOver;
    // The text ends at its NUL, which lies inside the tag's bytes.
    const uint8_t* text = c.memory + c.address;
    const void* nul = std::memchr(text, 0, c.rows);
    if (!nul)
        return TagJson_eStringLen;
    const char* s = reinterpret_cast<const char*>(text);
    // Escapes count against the tag's own size. A tag of 5 bytes holding two quotes and two
    // letters fits with its NUL, but needs 6 bytes escaped and is refused.
    if (Json_EscapedLen(s) > c.rows)
        return TagJson_eStringLen;
    PutChar(c, '"');
    c.length += static_cast<uint32_t>(EscapeInto(c.out + c.length, s));
    PutChar(c, '"');
    // The NUL is a courtesy when a byte is left; it is not part of the length.
    if (c.length < c.capacity)
        c.out[c.length] = '\0';
    // The text is already in the output when this error is returned. Member copes with that by
    // writing the whole member again from its start.
    return c.cols != 1 ? TagJson_eArray2 : TagJson_Ok;
}

// Writes numbers as a scalar, an array, or an array of rows in row-major order. Before each number
// a fixed reserve must be free, whatever its real length: type code 7 in a matrix asks for 14
// bytes even for "0,". An overflow can therefore be reported although the text would have fitted,
// and it leaves a partial array behind.
int WriteNumbers(TagJsonCursor& c)
{
    if (c.rows == 0 || (c.rows == 1 && c.cols != 1))
        return TagJson_eArray2;
    const uint8_t* room = kRoom[c.type];
    if (c.rows == 1) {
        if (c.length + room[0] > c.capacity || !PutNumber(c, 0, false))
            return TagJson_eBuffOver;
        return TagJson_Ok;
    }
    if (c.cols == 1) {
        if (!PutChar(c, '['))
            return TagJson_eBuffOver;
        for (size_t k = 0; k < c.rows; ++k)
            if (c.length + room[1] > c.capacity || !PutNumber(c, k, true))
                return TagJson_eBuffOver;
        ReplaceLast(c, ']');
        return TagJson_Ok;
    }
    if (!PutChar(c, '['))
        return TagJson_eBuffOver;
    for (size_t r = 0; r < c.rows; ++r) {
        if (!PutChar(c, '['))
            return TagJson_eBuffOver;
        for (size_t k = 0; k < c.cols; ++k)
            if (c.length + room[2] > c.capacity || !PutNumber(c, r * c.cols + k, true))
                return TagJson_eBuffOver;
        ReplaceLast(c, ']');
        if (!PutChar(c, ','))
            return TagJson_eBuffOver;
    }
    ReplaceLast(c, ']');
    return TagJson_Ok;
}

// The bytes the descriptor text may take: up to its NUL inside the image.
size_t DescBound(const uint8_t* desc, const uint8_t* hash)
{
    // A descriptor at or past the end of the image gets the bound 0, which TagJson_ParseDesc
    // refuses.
    const uint8_t* end = hash + HashFile_Total(hash);
    return desc < end ? static_cast<size_t>(end - desc) : 0;
}

// An image with another magic is treated like no image at all, so its names come out as null
// members instead of an error.
const uint8_t* TagHashOrNull(const uint8_t* hash)
{
    return hash && HashFile_Magic(hash) == HashMagic_Tags ? hash : nullptr;
}

// The part of a name before its NUL or ','.
std::string NameOf(const char* name)
{
    return std::string(name, HashKey_Len(name));
}

// The member of a name and its descriptor (null: none) into out, within
// `capacity`: "name":value, or "name":null when the tag cannot be read.
int Member(const char* name, const char* desc, size_t descBound, char* out, size_t capacity)
{
    // The escaped length is needed for both forms. With a value, the name takes esc + 3 bytes for
    // two quotes and a colon; with null it takes esc + 7, so "ab":null is 9 bytes.
    const size_t esc = Json_EscapedLen(name);
    if (desc) {
        if (esc + 3 > capacity)
            return TagJson_eBuffOver;
        size_t n = 0;
        out[n++] = '"';
        n += EscapeInto(out + n, name);
        out[n++] = '"';
        out[n++] = ':';
        TagJsonCursor c;
        // The value is written straight behind the colon, with the cursor's length counted from
        // there, hence the sum n + c.length below.
        c.out = out + n;
        c.capacity = static_cast<uint32_t>(capacity - n);
        const int r = TagJson_DescToJson(desc, descBound, c);
        if (r == TagJson_Ok)
            return static_cast<int>(n + c.length);
        // Only a full buffer is passed on. Other errors fall through to the null form, which
        // starts again at `out` and overwrites what the failed attempt left.
        if (r == TagJson_eBuffOver)
            return TagJson_eBuffOver;
    }
    if (esc + 7 > capacity)
        return TagJson_eBuffOver;
    size_t n = 0;
    out[n++] = '"';
    n += EscapeInto(out + n, name);
    std::memcpy(out + n, "\":null", 6);
    n += 6;
    if (n < capacity)
        out[n] = '\0';
    return static_cast<int>(n);
}

// Bounded text output for the reports.
struct BoundedText {
    char* out;
    size_t capacity; // NUL included
    size_t length = 0;
    // Cut to the room; false when cut.
    bool Add(const char* s, size_t n)
    {
        if (length + 1 > capacity)
            return false;
        // One byte is kept for the NUL. With capacity 10 and length 7, five more bytes are cut to
        // two and the result is false.
        const size_t fits = std::min(n, capacity - 1 - length);
        std::memcpy(out + length, s, fits);
        length += fits;
        out[length] = '\0';
        return fits == n;
    }
    bool Add(const char* s) { return Add(s, std::strlen(s)); }
};

} // namespace

// The negated code is the index into the table, and codes outside -15 to 0 give an empty text. Do
// not pass a JtokResult: those values fall in the same range and would get an unrelated name.
const char* TagJson_ResultName(int code)
{
    static const char* const names[] = {"ok",
                                        "e_TagsTable",
                                        "e_pVal No",
                                        "e_pVal AddrType",
                                        "e_pVal AddrRage",
                                        "e_pVal AddrOver",
                                        "e_pVal DataType",
                                        "e_pVal Array1",
                                        "e_pVal Array2",
                                        "e_Json Buff Over",
                                        "e_Json StringLen Over",
                                        "e_JsonParseString",
                                        "e_JsonParseVal",
                                        "e_JsonParse1array",
                                        "e_JsonParse2array",
                                        "e_JsonParseTmpBufOver"};
    return code <= 0 && code >= -15 ? names[-code] : "";
}

// Drops a hash given earlier as well, so Hash() asks for the device's current one again.
void CTagJsonStore::Reset()
{
    std::memset(memory, 0, sizeof memory);
    cursor = TagJsonCursor();
    std::memset(tokens, 0, sizeof tokens);
    hash_ = nullptr;
    given_ = false;
}

// A null given here counts as given: Hash() then returns null and does not fall back to the
// current hash. That is why `given_` is kept beside the pointer.
void CTagJsonStore::UseHash(const uint8_t* hash)
{
    hash_ = hash;
    given_ = true;
}

void CTagJsonStore::UseCurrentHash()
{
    hash_ = nullptr;
    given_ = false;
}

// The current hash is fetched on each call and not stored, so a change of it is seen at once.
const uint8_t* CTagJsonStore::Hash() const
{
    return given_ ? hash_ : DevPm_TagHash_get(nullptr);
}

// Created on first use and shared by the value writers, the parse test and the fill routines.
CTagJsonStore& TagJsonStore()
{
    static CTagJsonStore store;
    return store;
}

// Unknown codes give 0. ParseDesc lets codes up to 19 through, and TagJson_WriteValue is what
// refuses them.
size_t TagJson_ElementSize(unsigned type)
{
    return type < 13 ? kElementSizes[type] : 0;
}

// Stores the room behind a 4-byte header in the header's first two bytes and returns the payload:
// a total of 1024 gives 1020. The field has 16 bits, so the total must not exceed 65,539.
char* TagJson_SetLen(char* frame, size_t total)
{
    const uint16_t room = static_cast<uint16_t>(total >= 4 ? total - 4 : 0);
    std::memcpy(frame, &room, 2);
    return frame + 4;
}

char* TagJson_FrameOf(char* payload)
{
    return payload - 4;
}

// The first character holds type and shape: its distance from '0' is the type modulo 20, plus 20
// for one dimension or 40 for two. An area letter, the address and the dimensions follow,
// separated by dots. "Kv100.8" has 'K' - '0' = 27, so type 7, area v, address 100, 8 rows and 1
// column. Text after the last expected number is not looked at.
int TagJson_ParseDesc(const char* desc, size_t maxLength, TagJsonCursor& cursor)
{
    if (!desc || maxLength < 2)
        return TagJson_eNoTag;
    const char code = desc[0];
    if (code < '0' || code > 'k')
        return TagJson_eDataType;
    const int value = code - '0';
    const char* end = desc;
    while (static_cast<size_t>(end - desc) < maxLength && *end)
        ++end;
    if (end - desc < 2)
        return TagJson_eDataType;
    cursor.type = static_cast<uint8_t>(value % 20);
    cursor.area = static_cast<uint8_t>(desc[1]);
    const char* p = desc + 2;
    uint32_t address = 0, n = 1, m = 1;
    if (!ReadNumber(p, end, address))
        return TagJson_eDataType;
    if (value >= 20) {
        if (p >= end || *p++ != '.' || !ReadNumber(p, end, n))
            return TagJson_eDataType;
    }
    if (value >= 40) {
        if (p >= end || *p++ != '.' || !ReadNumber(p, end, m))
            return TagJson_eDataType;
    }
    // The upper bound of 255 keeps the dimensions within the cursor's 8-bit fields.
    if (value >= 20 && (n < 2 || n > 255))
        return TagJson_eArray1;
    if (value >= 40 && (m < 2 || m > 255))
        return TagJson_eArray2;
    cursor.address = address;
    cursor.rows = static_cast<uint8_t>(n);
    cursor.cols = static_cast<uint8_t>(m);
    return TagJson_Ok;
}

// Accepts the cursor only if the whole tag lies within both its area and the memory. Call it once
// per parsed descriptor: it replaces an element index by a byte offset, and a second call would
// scale that again.
int TagJson_CheckRange(TagJsonCursor& c, uint8_t* memory)
{
    const AreaLimit* limit = nullptr;
    for (const AreaLimit& a : kAreas)
        if (a.letter == static_cast<char>(c.area))
            limit = &a;
    if (!limit)
        return TagJson_eAddrType;
    const uint64_t count = static_cast<uint64_t>(c.rows) * c.cols;
    if (c.type == T_b0) {
        if (limit->bits == 0)
            return TagJson_eAddrType;
        // Each bit is a 32-bit word of the memory.
        if (c.address >= limit->bits || c.address >= TagJson_MemoryBytes / 4)
            return TagJson_eAddrRange;
        // The subtraction cannot wrap, as the address was just found to be below the limit. In
        // area m, address 1020 with 8 bits leaves 1024 - 1020 = 4 and is refused.
        if (limit->bits - c.address < count || 4 * (c.address + count) > TagJson_MemoryBytes)
            return TagJson_eAddrOver;
    } else {
        const uint64_t size = TagJson_ElementSize(c.type);
        uint64_t address = c.address;
        // With 4-byte elements in area c, index 10 becomes byte 40, and 63 is the last index below
        // the 256 bytes.
        if (limit->scaled)
            address *= size;
        if (address >= limit->bytes || address >= TagJson_MemoryBytes)
            return TagJson_eAddrRange;
        if (limit->bytes - address < size * count || address + size * count > TagJson_MemoryBytes)
            return TagJson_eAddrOver;
        c.address = static_cast<uint32_t>(address);
    }
    // Set last, so a cursor that failed here gets no memory from this call.
    c.memory = memory;
    return TagJson_Ok;
}

// Expects a cursor that passed TagJson_CheckRange. The type test must come before WriteNumbers,
// which indexes its tables with the type.
int TagJson_WriteValue(TagJsonCursor& c)
{
    if (c.area == '$')
        return TagJson_eAddrType;
    if (!c.memory)
        return TagJson_eAddrType;
    if (c.type == T_b0)
        return WriteBits(c);
    if (c.type == T_bs)
        return WriteString(c);
    if (c.type == T_ws || c.type > T_ld)
        return TagJson_eDataType;
    return WriteNumbers(c);
}

// The caller sets output and capacity in the cursor beforehand; the length tells how much was
// written.
int TagJson_DescToJson(const char* desc, size_t maxLength, TagJsonCursor& cursor)
{
    if (!desc)
        return TagJson_eNoTag;
    int r = TagJson_ParseDesc(desc, maxLength, cursor);
    if (r == TagJson_Ok)
        r = TagJson_CheckRange(cursor, TagJsonStore().memory);
    if (r == TagJson_Ok)
        r = TagJson_WriteValue(cursor);
    return r;
}

// Writes one bare member without braces. The returned length is what counts, since a number value
// is not followed by a NUL.
int TagJson_TagToJson(const char* name, const uint8_t* hash, char* out, size_t capacity)
{
    hash = TagHashOrNull(hash);
    const uint8_t* desc = hash ? HashFile_Find(name, hash) : nullptr;
    const std::string key = NameOf(name);
    return Member(key.c_str(), reinterpret_cast<const char*>(desc), desc ? DescBound(desc, hash) : 0, out, capacity);
}

// Builds one object from a comma-separated list. An empty or null list gives {}, and a trailing
// comma adds no member. On overflow the text is closed with a NUL but is not complete JSON.
int TagJson_TagsToObject(const char* names, const uint8_t* hash, char* out, size_t capacity)
{
    if (capacity < 3) {
        if (capacity > 0)
            out[0] = '\0';
        return TagJson_eBuffOver;
    }
    hash = TagHashOrNull(hash);
    size_t length = 0;
    out[length++] = '{';
    const char* p = names;
    bool first = true;
    while (p && *p) {
        const char* comma = std::strchr(p, ',');
        const std::string name = comma ? std::string(p, comma) : std::string(p);
        // Room kept for the comma before, the closing brace and the NUL.
        const size_t separator = first ? 0 : 1;
        // This test also keeps the capacity handed to Member below from wrapping under zero.
        if (length + separator + 2 > capacity) {
            out[length] = '\0';
            return TagJson_eBuffOver;
        }
        if (!first)
            out[length++] = ',';
        // The member is written with the key as it stands in the image, and its descriptor starts
        // right after the key's NUL. A name not found keeps the caller's spelling and gets null.
        const char* key = hash ? HashFile_FindKey(name.c_str(), hash) : nullptr;
        const char* desc = nullptr;
        size_t bound = 0;
        if (key) {
            desc = key + std::strlen(key) + 1;
            bound = DescBound(reinterpret_cast<const uint8_t*>(desc), hash);
        }
        const int n = Member(key ? key : name.c_str(), desc, bound, out + length, capacity - length - 2);
        if (n < 0) {
            out[length] = '\0';
            return TagJson_eBuffOver;
        }
        length += static_cast<size_t>(n);
        first = false;
        if (!comma)
            break;
        p = comma + 1;
    }
    out[length++] = '}';
    out[length] = '\0';
    return static_cast<int>(length);
}

// Writes a member whose value shows the tag's shape in zeros, without reading the memory. A null
// result stands for a missing tag or a first character out of range.
int TagJson_ValueTemplate(const char* name, char* out, size_t capacity, const uint8_t* hash)
{
    hash = TagHashOrNull(hash);
    const std::string key = NameOf(name);
    const uint8_t* value = hash ? HashFile_Find(name, hash) : nullptr;
    // Filled with quotes so that the first one opens the name; EscapeInto overwrites the others
    // exactly.
    std::string text(Json_EscapedLen(key.c_str()) + 1, '"');
    EscapeInto(&text[1], key.c_str());
    text += "\":";
    const char* desc = reinterpret_cast<const char*>(value);
    const int code = desc ? desc[0] - '0' : -1;
    if (!desc || code < 0 || code > 59) {
        text += "null";
    } else {
        // Dimensions as they stand in the descriptor.
        const char* end = desc + strnlen(desc, DescBound(value, hash));
        const char* p = desc + 2;
        uint32_t address = 0, n = 0, m = 0;
        ReadNumber(p, end, address);
        if (code >= 20 && p < end && *p == '.') {
            ++p;
            ReadNumber(p, end, n);
        }
        if (code >= 40 && p < end && *p == '.') {
            ++p;
            ReadNumber(p, end, m);
        }
        // The loops stop once the text is past the room.
        if (code < 20) {
            text += " 0";
        } else if (code < 40) {
            // The count leaves out the NUL: a dimension of 21 gives "20 bytes string".
            if (code % 20 == T_bs) {
                text += " \"" + std::to_string(n == 0 ? 0 : static_cast<long>(n) - 1) + " bytes string\"";
            } else {
                text += " [";
                // The dimensions are not limited to 255 here and could run into billions, so the
                // size test is what bounds the work. A text cut short this way is refused by the
                // final capacity test.
                for (uint32_t k = 0; k < n && text.size() <= capacity; ++k)
                    text += "0,";
                if (n > 0)
                    text.back() = ']';
                else
                    text += ']';
            }
        } else {
            // Dimensions 2 and 3 give " [ [0,0,0],[0,0,0]]".
            if (n == 0)
                text += " []";
            else
                text += " [ ";
            for (uint32_t r = 0; r < n && text.size() <= capacity; ++r) {
                text += '[';
                for (uint32_t k = 0; k < m && text.size() <= capacity; ++k)
                    text += "0,";
                if (m > 0)
                    text.back() = ']';
                else
                    text += ']';
                text += ',';
            }
            if (n > 0)
                text.back() = ']';
        }
    }
    if (text.size() + 1 > capacity) {
        if (capacity > 0)
            out[0] = '\0';
        return TagJson_eBuffOver;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Removes white space and both kinds of comments outside strings, and returns the new length. It
// works in place because the write index never passes the read index. An unclosed string or
// comment runs to the NUL. For example, { "a b" : 1 } becomes {"a b":1}, 9 bytes.
size_t Json_StripSpace(char* s)
{
    size_t r = 0, w = 0;
    while (s[r]) {
        const char c = s[r];
        if (c == '"') {
            s[w++] = s[r++];
            while (s[r]) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the string.
                if (s[r] == '\\') {
                    s[w++] = s[r++];
                    if (!s[r])
                        break;
                    s[w++] = s[r++];
                    continue;
                }
                if (s[r] == '"') {
                    s[w++] = s[r++];
                    break;
                }
                s[w++] = s[r++];
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++r;
            continue;
        }
        if (c == '/' && s[r + 1] == '/') {
            r += 2;
            while (s[r] && s[r] != '\n')
                ++r;
            continue;
        }
        if (c == '/' && s[r + 1] == '*') {
            // The opening asterisk may be the closing pair's first character.
            ++r;
            while (s[r]) {
                if (s[r] == '*' && s[r + 1] == '/') {
                    r += 2;
                    break;
                }
                ++r;
            }
            continue;
        }
        s[w++] = s[r++];
    }
    s[w] = '\0';
    return w;
}

// Must agree with EscapeInto for each byte, because buffers are sized by it: a letter, a quote and
// the byte 0x01 count 1 + 2 + 6 = 9. The NUL is not included.
size_t Json_EscapedLen(const char* text)
{
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
        case '"': case '\\': case '\b': case '\t': case '\n': case '\f': case '\r': n += 2; break;
        default: n += *p < 32 ? 6 : 1;
        }
    }
    return n;
}

// The output needs Json_EscapedLen(text) + 1 bytes.
size_t Json_EscapeCopy(char* out, const char* text)
{
    const size_t n = EscapeInto(out, text);
    out[n] = '\0';
    return n;
}

// Parses the payload and replaces it with a report, returning the report's length. The payload
// must sit behind a header written by TagJson_SetLen, since the room is read from there; a room of
// 0 leaves everything untouched.
int TagJson_ParseTest(char* payload, size_t length)
{
    uint16_t room;
    std::memcpy(&room, TagJson_FrameOf(payload), 2);
    if (room == 0)
        return 0;
    const long limit = static_cast<long>(room) - static_cast<long>(length) - 100;
    // The text ends inside the frame.
    if (!std::memchr(payload, 0, room))
        payload[room - 1] = '\0';
    const size_t stripped = Json_StripSpace(payload);
    BoundedText out{payload, room};
    char line[96];
    if (stripped + 10 > room) {
        std::snprintf(line, sizeof line, "{\"eMsg\":\"Failed to parse JSON: %d\"}", Jtok_NoMemory);
        out.Add(line);
        return static_cast<int>(out.length);
    }
    // The stripped text moves to the back of the frame so that the report can grow from the front
    // while the tokens still point into the copy. A room of 1020 and 200 bytes of text put it at
    // 810. The two ranges may overlap, hence memmove.
    const size_t copyAt = room - stripped - 10;
    char* copy = payload + copyAt;
    std::memmove(copy, payload, stripped);
    JtokToken* tokens = TagJsonStore().tokens;
    JtokParser parser;
    Jtok_Init(&parser);
    const int r = Jtok_Parse(&parser, copy, stripped, tokens, TagJson_TokenCount);
    payload[0] = '\0';
    if (r < 0) {
        std::snprintf(line, sizeof line, "{\"eMsg\":\"Failed to parse JSON: %d\"}", r);
        out.Add(line);
        return static_cast<int>(out.length);
    }
    if (r == 0 || tokens[0].type != JTOK_OBJECT) {
        out.Add("{\"eMsg\":\"JSON object expected.\"}");
        return static_cast<int>(out.length);
    }
    std::snprintf(line, sizeof line, "{\"eMsg\":\"JSON parse ok. rc = %d\"}\n", r);
    out.Add(line);
    if (ConfigShell().DevMode()) {
        static const char* const names[] = {"UNDEFINED", "OBJECT", "ARRAY", "STRING", "PRIMITIVE"};
        // The lines stop before they would reach the copy they quote.
        BoundedText dump{payload, copyAt};
        dump.length = out.length;
        // Starts at 1 because token 0 is the root object, already checked above.
        for (int i = 1; i < r && static_cast<long>(dump.length) + 100 <= limit; ++i) {
            const JtokToken& t = tokens[i];
            const int type = t.type >= 0 && t.type <= 4 ? t.type : 0;
            const int n = std::snprintf(line, sizeof line, "%s, start:%d, end:%d, size:%d, ", names[type], t.start,
                                        t.end, t.size);
            // Tokens with an unset start or end quote nothing.
            const size_t span = t.start >= 0 && t.end >= t.start ? static_cast<size_t>(t.end - t.start) : 0;
            // The 2 stands for the line break and the NUL. A line that does not fit ends the dump,
            // so no line is cut in half.
            if (dump.length + static_cast<size_t>(n) + span + 2 > copyAt)
                break;
            dump.Add(line, static_cast<size_t>(n));
            dump.Add(copy + (span ? t.start : 0), span);
            dump.Add("\n", 1);
        }
        return static_cast<int>(dump.length);
    }
    return static_cast<int>(out.length);
}

// Fills the memory with 16-bit words, counting up from `start` and wrapping from 65535 to 0. As in
// the wider fills, the memory size must be a multiple of the step, or the last copy would run past
// the end.
void TagJson_FillTestBuffer(uint16_t start, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    uint16_t v = start;
    for (size_t i = 0; i < TagJson_MemoryBytes; i += 2) {
        std::memcpy(m + i, &v, 2);
        if (counting)
            ++v;
    }
}

void TagJson_FillDwords(uint32_t start, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    uint32_t v = start;
    for (size_t i = 0; i < TagJson_MemoryBytes; i += 4) {
        std::memcpy(m + i, &v, 4);
        if (counting)
            ++v;
    }
}

// Counting carries from the low half into the high half, as both are joined into one 64-bit value
// first.
void TagJson_FillQwords(uint32_t low, uint32_t high, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    uint64_t v = (static_cast<uint64_t>(high) << 32) | low;
    for (size_t i = 0; i < TagJson_MemoryBytes; i += 8) {
        std::memcpy(m + i, &v, 8);
        if (counting)
            ++v;
    }
}

// Counting stands still at 16,777,216, where a float can no longer take up an added 1.
void TagJson_FillFloats(float start, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    float v = start;
    for (size_t i = 0; i < TagJson_MemoryBytes; i += 4) {
        std::memcpy(m + i, &v, 4);
        if (counting)
            v += 1.0f;
    }
}

void TagJson_FillDoubles(double start, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    double v = start;
    for (size_t i = 0; i < TagJson_MemoryBytes; i += 8) {
        std::memcpy(m + i, &v, 8);
        if (counting)
            v += 1.0;
    }
}

// Covers the first half of the memory; the second half keeps its contents. The counter wraps from
// 255 to 0.
void TagJson_FillBytes(uint8_t start, bool counting)
{
    uint8_t* m = TagJsonStore().memory;
    uint8_t v = start;
    for (size_t i = 0; i < TagJson_MemoryBytes / 2; ++i) {
        m[i] = v;
        if (counting)
            ++v;
    }
}

// Copies the bytes without a NUL and cuts them at the memory size. Older bytes behind the text
// remain, so a string tag reads on into them until it meets a NUL.
void TagJson_FillText(const std::string& utf8)
{
    std::memcpy(TagJsonStore().memory, utf8.data(), std::min(utf8.size(), TagJson_MemoryBytes));
}
