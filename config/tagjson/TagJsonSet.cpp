// Setting tags from a JSON object: each member's tag found by name, its value
// written into the value memory; arrays staged and checked whole before any
// element is written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "config/tag/HashImage.h"
#include "config/tagjson/TagJson.h"

namespace {

// A borrowed view of the token array's unused tail. It holds nothing from one array member to the
// next, as a new stage is laid out over the old one.
struct Scratch {
    uint8_t* bytes;
    size_t size;
};

// Terminates a token's text in place.
const char* TokenText(char* text, const JtokToken& t)
{
    // Overwrites the character just after the token. This is possible because parsing has finished
    // and later steps go by the stored token positions, not by the delimiters.
    text[t.end] = '\0';
    return text + t.start;
}

// Finds the tag and loads the shared cursor with its type, shape and checked address. The setters
// call it first and then work from that cursor, so binding another name replaces the record they
// rely on.
int TagJson_Bind(const char* name)
{
    CTagJsonStore& s = TagJsonStore();
    const uint8_t* hash = s.Hash();
    if (!hash || HashFile_Magic(hash) != HashMagic_Tags)
        return TagJson_eTagsTable;
    const uint8_t* desc = HashFile_Find(name, hash);
    if (!desc)
        return TagJson_eNoTag;
    // The descriptor's read limit is the distance to the end of the image, so an unterminated
    // descriptor at its tail cannot lead the parser past it.
    const uint8_t* end = hash + HashFile_Total(hash);
    s.cursor = TagJsonCursor();
    int r = TagJson_ParseDesc(reinterpret_cast<const char*>(desc), static_cast<size_t>(end - desc), s.cursor);
    if (r == TagJson_Ok)
        r = TagJson_CheckRange(s.cursor, s.memory);
    return r;
}

// A primitive's text into the element form of a type: 8 bytes at `value`.
// 0, or `fail` (a 32-bit signed value out of range: e_JsonParseVal).
int ParseElement(const char* text, unsigned type, uint8_t* value, int fail)
{
    if (type == T_b0) {
        uint32_t on;
        if (!std::strcmp(text, "true") || !std::strcmp(text, "1"))
            on = 1;
        else if (!std::strcmp(text, "false") || !std::strcmp(text, "0"))
            on = 0;
        else
            return fail;
        std::memcpy(value, &on, 4);
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    switch (type) {
    case T_bu: case T_wu: case T_du: case T_lu: {
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (end == text)
            return fail;
        const unsigned long long most = type == T_bu ? 0xFFull : type == T_wu ? 0xFFFFull
                                      : type == T_du ? 0xFFFFFFFFull : ~0ull;
        // Values are refused, not cut: 255 passes for T_bu and 256 returns `fail`.
        if (v > most)
            return fail;
        std::memcpy(value, &v, 8); // little-endian: the low bytes hold the element
        return 0;
    }
    case T_bi: case T_wi: case T_di: case T_li: {
        const long long v = std::strtoll(text, &end, 10);
        if (end == text)
            return fail;
        const long long low = type == T_bi ? -128 : type == T_wi ? -32768 : type == T_di ? -2147483648LL : INT64_MIN;
        const long long high = type == T_bi ? 127 : type == T_wi ? 32767 : type == T_di ? 2147483647LL : INT64_MAX;
        if (v < low || v > high)
            return type == T_di ? TagJson_eParseVal : fail;
        // In little-endian two's complement the low bytes are already the narrower element: -2
        // starts with FE FF, so one byte serves T_bi and two serve T_wi.
        std::memcpy(value, &v, 8);
        return 0;
    }
    case T_df: {
        const float v = std::strtof(text, &end);
        if (end == text)
            return fail;
        std::memcpy(value, &v, 4);
        return 0;
    }
    case T_ld: {
        const double v = static_cast<double>(std::strtold(text, &end));
        if (end == text)
            return fail;
        std::memcpy(value, &v, 8);
        return 0;
    }
    default:
        return fail;
    }
}

// The setters return the number of tokens the value took, here 1, or a negative result code. The
// caller uses the count to step to the next member.
int TagJson_SetString(char* text, const JtokToken* t, int i)
{
    const int r = TagJson_Bind(TokenText(text, t[i]));
    if (r != TagJson_Ok)
        return r;
    TagJsonCursor& c = TagJsonStore().cursor;
    if (c.type != T_bs || c.cols != 1 || c.rows <= 1)
        return TagJson_eParseString;
    const JtokToken& v = t[i + 1];
    size_t n = static_cast<size_t>(v.end - v.start);
    // One byte is kept for the NUL: with 8 rows, a text of 10 bytes is cut to 7 and the NUL goes
    // to byte 7. After a shorter text, the bytes behind the NUL keep their old contents.
    if (n > static_cast<size_t>(c.rows) - 1)
        n = static_cast<size_t>(c.rows) - 1;
    std::memcpy(c.memory + c.address, text + v.start, n);
    c.memory[c.address + n] = 0;
    return 1;
}

int TagJson_SetScalar(char* text, const JtokToken* t, int i)
{
    const int r = TagJson_Bind(TokenText(text, t[i]));
    if (r != TagJson_Ok)
        return r;
    TagJsonCursor& c = TagJsonStore().cursor;
    if (c.rows != 1 || c.cols != 1 || c.type == T_bs || c.type == T_ws || c.type > T_ld)
        return TagJson_eParseVal;
    uint8_t value[8] = {};
    if (ParseElement(TokenText(text, t[i + 1]), c.type, value, TagJson_eParseVal) != 0)
        return TagJson_eParseVal;
    // A bit tag takes a whole 32-bit word of the value memory, and its address counts words:
    // address 5 writes bytes 20 to 23. Other types have a byte offset already.
    if (c.type == T_b0)
        std::memcpy(c.memory + 4 * c.address, value, 4);
    else
        std::memcpy(c.memory + c.address, value, TagJson_ElementSize(c.type));
    return 1;
}

// The staging of `count` elements in the scratch: a presence mask of one bit
// per element, then the values (bit tags: one bit per element).
struct Stage {
    uint32_t* mask;
    uint8_t* values;
    size_t size; // bytes per staged value; 0 for bits
};

// Lays the stage out; false (e_JsonParseTmpBufOver) when the scratch is too small.
bool MakeStage(Scratch scratch, size_t count, unsigned type, size_t bitBytes, Stage& stage)
{
    // The mask is rounded up to whole 32-bit words. Forty T_wi elements need 8 mask bytes and 80
    // value bytes, 88 in all.
    const size_t maskBytes = 4 * ((count + 31) / 32);
    stage.size = type == T_b0 ? 0 : TagJson_ElementSize(type);
    const size_t valueBytes = type == T_b0 ? bitBytes : count * stage.size;
    if (maskBytes + valueBytes > scratch.size)
        return false;
    stage.mask = reinterpret_cast<uint32_t*>(scratch.bytes);
    // The values follow the mask directly, so an 8-byte element can start at offset 4; they are
    // therefore moved with memcpy and not through typed pointers.
    stage.values = scratch.bytes + maskBytes;
    // Staging only turns bits on, so the mask and bit values must start at zero; the scratch may
    // still hold an earlier array's stage.
    std::memset(scratch.bytes, 0, maskBytes + valueBytes);
    return true;
}

bool Present(const Stage& stage, size_t k)
{
    return (stage.mask[k / 32] & (1u << (k % 32))) != 0;
}

// `k` is the position in the stage and `element` the position in the tag. They differ for
// two-dimensional tags, where short rows leave gaps. An element whose presence bit is off keeps
// its value in memory.
void Commit(const Stage& stage, size_t k, size_t element)
{
    TagJsonCursor& c = TagJsonStore().cursor;
    if (!Present(stage, k))
        return;
    if (c.type == T_b0) {
        const uint32_t on = (stage.values[k / 8] >> (k % 8)) & 1u;
        std::memcpy(c.memory + 4 * (c.address + element), &on, 4);
    } else {
        std::memcpy(c.memory + c.address + element * stage.size, stage.values + k * stage.size, stage.size);
    }
}

int StageElement(char* text, const JtokToken& e, size_t k, const Stage& stage, unsigned type, int fail)
{
    const char* v = TokenText(text, e);
    // A null stages nothing and is no error; its presence bit stays 0, which is how an array can
    // leave single elements alone.
    if (!std::strncmp(v, "null", 4))
        return 0;
    uint8_t value[8] = {};
    const int r = ParseElement(v, type, value, fail);
    if (r != 0)
        return r;
    stage.mask[k / 32] |= 1u << (k % 32);
    if (type == T_b0) {
        if (value[0])
            stage.values[k / 8] = static_cast<uint8_t>(stage.values[k / 8] | (1u << (k % 8)));
    } else {
        std::memcpy(stage.values + k * stage.size, value, stage.size);
    }
    return 0;
}

int TagJson_SetArray1(char* text, const JtokToken* t, int i, Scratch scratch)
{
    const int r = TagJson_Bind(TokenText(text, t[i]));
    if (r != TagJson_Ok)
        return r;
    TagJsonCursor& c = TagJsonStore().cursor;
    const JtokToken& a = t[i + 1];
    // Fewer elements than the tag has rows are accepted; the rows behind them stay unchanged.
    const size_t n = static_cast<size_t>(a.size);
    if (c.type == T_bs || c.rows < 2 || c.cols != 1 || n > c.rows || c.type > T_ld)
        return TagJson_eParse1Array;
    if (c.type == T_ws)
        return static_cast<int>(n) + 1;
    Stage stage;
    if (!MakeStage(scratch, n, c.type, 4 * ((n + 31) / 32), stage))
        return TagJson_eTmpBufOver;
    for (size_t k = 0; k < n; ++k) {
        const int e = StageElement(text, t[i + 2 + k], k, stage, c.type, TagJson_eParse1Array);
        if (e != 0)
            return e;
    }
    for (size_t k = 0; k < n; ++k)
        Commit(stage, k, k);
    // The array token itself counts as one, so three elements give 4.
    return static_cast<int>(n) + 1;
}

int TagJson_SetArray2(char* text, const JtokToken* t, int i, int tokens, Scratch scratch)
{
    const int r = TagJson_Bind(TokenText(text, t[i]));
    if (r != TagJson_Ok)
        return r;
    TagJsonCursor& c = TagJsonStore().cursor;
    if (c.type == T_bs)
        return TagJson_eParse1Array;
    const JtokToken& a = t[i + 1];
    const int m = a.size;
    if (c.rows < 2 || c.cols < 2 || m > c.rows || c.type > T_ld)
        return TagJson_eParse2Array;
    // The inner arrays and their element counts.
    size_t count = 0;
    int at = i + 2;
    // This first walk checks the shape and finds the token count before anything is staged. For
    // [[1,2],[3]] `at` goes from i + 2 to i + 5 to i + 7, so `count` is 3 and `consumed` is 6.
    // Testing `at` against `tokens` keeps the walk inside the parsed tokens.
    for (int row = 0; row < m; ++row) {
        if (at >= tokens || t[at].type != JTOK_ARRAY || t[at].size > c.cols)
            return TagJson_eParse2Array;
        count += static_cast<size_t>(t[at].size);
        at += 1 + t[at].size;
    }
    const int consumed = at - (i + 1);
    if (c.type == T_ws)
        return consumed;
    Stage stage;
    if (!MakeStage(scratch, count, c.type, (count + 7) / 8, stage))
        return TagJson_eTmpBufOver;
    size_t k = 0;
    at = i + 2;
    for (int row = 0; row < m; ++row) {
        for (int j = 0; j < t[at].size; ++j, ++k) {
            const int e = StageElement(text, t[at + 1 + j], k, stage, c.type, TagJson_eParse1Array);
            if (e != 0)
                return e;
        }
        at += 1 + t[at].size;
    }
    k = 0;
    at = i + 2;
    for (int row = 0; row < m; ++row) {
        // The stage is packed while the tag is laid out in full rows. With 4 columns, the 3 of
        // [[1,2],[3]] has k = 2 but goes to element 4; elements 2 and 3 are not touched.
        for (int j = 0; j < t[at].size; ++j, ++k)
            Commit(stage, k, static_cast<size_t>(row) * c.cols + static_cast<size_t>(j));
        at += 1 + t[at].size;
    }
    return consumed;
}

void Reply(char* text, size_t capacity, const char* reply)
{
    if (capacity == 0)
        return;
    // The reply goes over the text that the tokens point into, so no token may be read after it.
    const size_t n = std::min(std::strlen(reply), capacity - 1);
    std::memcpy(text, reply, n);
    text[n] = '\0';
}

} // namespace

void TagJson_SetTagsFromJson(char* text, size_t capacity)
{
    if (!text || capacity == 0)
        return;
    // Without a NUL inside the capacity the last byte is given up for one, because the steps below
    // look for the end of the text.
    if (!std::memchr(text, 0, capacity))
        text[capacity - 1] = '\0';
    // Compacting comes before parsing because the token positions must refer to the text as it
    // stays.
    const size_t length = Json_StripSpace(text);
    CTagJsonStore& s = TagJsonStore();
    JtokParser parser;
    Jtok_Init(&parser);
    const int count = Jtok_Parse(&parser, text, length, s.tokens, TagJson_TokenCount);
    char reply[64];
    if (count < 0) {
        std::snprintf(reply, sizeof reply, "{\"eMsg\":\"eJTOK:%d\"}", count);
        Reply(text, capacity, reply);
        return;
    }
    if (count == 0 || s.tokens[0].type != JTOK_OBJECT) {
        Reply(text, capacity, "{\"eMsg\":\"eJTOK Object expected.\"}");
        return;
    }
    const JtokToken* t = s.tokens;
    // The scratch shrinks as the text uses more tokens: with 10 tokens, 246 are left, and with all
    // 256 an array of one or more elements ends in TagJson_eTmpBufOver.
    const Scratch scratch{reinterpret_cast<uint8_t*>(s.tokens + count),
                          (TagJson_TokenCount - static_cast<size_t>(count)) * sizeof(JtokToken)};
    // Token 0 is the outer object, so the first name is token 1. Members are set in text order,
    // and for a repeated name the later value stays.
    int i = 1;
    while (i + 1 < count) {
        if (t[i].type != JTOK_STRING) {
            ++i;
            continue;
        }
        const JtokToken& v = t[i + 1];
        int r = 0;
        switch (v.type) {
        case JTOK_STRING: r = TagJson_SetString(text, t, i); break;
        case JTOK_PRIMITIVE: r = TagJson_SetScalar(text, t, i); break;
        case JTOK_ARRAY:
            if (v.size < 1)
                r = 1;
            else if (i + 2 < count && t[i + 2].type == JTOK_ARRAY)
                r = TagJson_SetArray2(text, t, i, count, scratch);
            else
                r = TagJson_SetArray1(text, t, i, scratch);
            break;
        // Stepping over just the object token makes its first member the next name, so nested
        // members are looked up under their own names without the outer one.
        default: r = 1; break; // an object: its members come next
        }
        // The first failure ends the run, and tags set by earlier members keep their new values.
        if (r < 0) {
            std::snprintf(reply, sizeof reply, "{\"eMsg\":\"eTag:%d\"}", r);
            Reply(text, capacity, reply);
            return;
        }
        // One for the name plus the tokens of its value: a scalar moves on by 2, an array of three
        // elements by 5.
        i += 1 + r;
    }
    Reply(text, capacity, "{\"eMsg\":\"ok\"}");
}
