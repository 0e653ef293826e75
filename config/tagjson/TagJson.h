// The device's tag JSON codec: tag values in a 32,768-byte value memory that
// stands for the device's data memory, written to JSON members by tag name
// (through the tag hash and the tags' descriptors) and set from JSON objects.
// Every operation works in the caller's fixed buffers and reports overflow
// instead of growing them; nothing reads or writes outside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/tagjson/JsonTokenizer.h"

constexpr size_t TagJson_MemoryBytes = 32768;
constexpr unsigned int TagJson_TokenCount = 256;

// The element types of a tag's descriptor: T_b0 bits, then elements of 1 (T_bs
// to T_bi), 2 (T_ws to T_wi), 4 (T_du to T_df) and 8 bytes (T_lu to T_ld).
enum : unsigned { T_b0 = 0, T_bs, T_bu, T_bi, T_ws, T_wu, T_wi, T_du, T_di, T_df, T_lu, T_li, T_ld };

// Result codes of the codec.
enum TagJsonResult {
    TagJson_Ok = 0,
    TagJson_eTagsTable = -1,      // the configuration has no tag hash
    TagJson_eNoTag = -2,          // the tag is not in the hash, or has no descriptor
    TagJson_eAddrType = -3,       // the area letter is not served
    TagJson_eAddrRange = -4,      // the address is at or beyond the area's limit
    TagJson_eAddrOver = -5,       // the elements run past the area's limit
    TagJson_eDataType = -6,       // the descriptor's code or type is not served
    TagJson_eArray1 = -7,         // the first dimension is outside 2 to 255
    TagJson_eArray2 = -8,         // the second dimension, or a shape that cannot be written
    TagJson_eBuffOver = -9,       // the output buffer is too small
    TagJson_eStringLen = -10,     // the string in memory is longer than the tag
    TagJson_eParseString = -11,   // a string given for a tag that is not a byte string
    TagJson_eParseVal = -12,      // a primitive that does not fit the tag
    TagJson_eParse1Array = -13,   // an array that does not fit a one-dimensional tag
    TagJson_eParse2Array = -14,   // an array of arrays that does not fit a two-dimensional tag
    TagJson_eTmpBufOver = -15,    // the scratch memory is too small for the staged values
};

// The name of a result code ("ok", "e_TagsTable", ...).
const char* TagJson_ResultName(int code);

// The working record of one tag access.
struct TagJsonCursor {
    uint32_t address = 0; // typed tags after the range check: the byte offset
    uint8_t area = 0;
    uint8_t rows = 0;
    uint8_t cols = 0;
    uint8_t type = 0;     // 0..19 (13..19 are never served)
    uint8_t* memory = nullptr;
    char* out = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
};

// The process-wide records: the value memory, the writing direction's cursor
// and the token array. Tests reset it; a tag hash can be given in place of
// the current configuration's.
class CTagJsonStore
{
    const uint8_t* hash_ = nullptr;
    bool given_ = false;

public:
    TagJsonCursor cursor;
    // The free tail of the tokens is scratch memory for staged values.
    alignas(8) JtokToken tokens[TagJson_TokenCount] = {};
    // Last, so that nothing of the record lies behind it.
    uint8_t memory[TagJson_MemoryBytes] = {};

    void Reset();
    // The tag hash the writing direction uses: the one given here, else the
    // tag hash of the live parameter image.
    void UseHash(const uint8_t* hash);
    void UseCurrentHash();
    const uint8_t* Hash() const;
};
CTagJsonStore& TagJsonStore();

// Element size of a type index in bytes (bits: 0; types past 12: 0).
size_t TagJson_ElementSize(unsigned type);

// Frame buffers: a 4-byte head whose u16 at 0 is the room after it.
char* TagJson_SetLen(char* frame, size_t total);
char* TagJson_FrameOf(char* payload);

// Descriptor text (at most `maxLength` bytes read) into the cursor; 0 or a code.
int TagJson_ParseDesc(const char* desc, size_t maxLength, TagJsonCursor& cursor);
// Area limits; points the cursor at the value memory. 0 or a code.
int TagJson_CheckRange(TagJsonCursor& cursor, uint8_t* memory);
// The value of a range-checked tag as JSON text at out + length; 0 or a code.
int TagJson_WriteValue(TagJsonCursor& cursor);
// Descriptor to JSON value at out + length; 0 or a code.
int TagJson_DescToJson(const char* desc, size_t maxLength, TagJsonCursor& cursor);

// One member "name":value (or "name":null when the tag cannot be read);
// its length, or -9 when it does not fit `capacity`.
int TagJson_TagToJson(const char* name, const uint8_t* hash, char* out, size_t capacity);
// {"a":..,"b":..} of comma-separated names, NUL-terminated; its length up to
// and including the closing brace, or -9 (the output then ends inside the
// capacity). A null list gives {}.
int TagJson_TagsToObject(const char* names, const uint8_t* hash, char* out, size_t capacity);
// The default member of a tag for previews, NUL-terminated; its length or -9.
int TagJson_ValueTemplate(const char* name, char* out, size_t capacity, const uint8_t* hash);
// The token dump of the text in a frame's payload, written over the payload.
int TagJson_ParseTest(char* payload, size_t length);

// Blanks and comments outside strings removed in place; the new length.
size_t Json_StripSpace(char* text);
size_t Json_EscapedLen(const char* text);
// Writes the escaped text and a NUL; the escaped length.
size_t Json_EscapeCopy(char* out, const char* text);

// Test fills of the value memory ("counting": each element one more than the last).
void TagJson_FillTestBuffer(uint16_t start, bool counting);
void TagJson_FillDwords(uint32_t start, bool counting);
void TagJson_FillQwords(uint32_t low, uint32_t high, bool counting);
void TagJson_FillFloats(float start, bool counting);
void TagJson_FillDoubles(double start, bool counting);
void TagJson_FillBytes(uint8_t start, bool counting);
void TagJson_FillText(const std::string& utf8);

// Sets tags from the JSON object in `text` (NUL-terminated inside `capacity`
// bytes, changed in place) and writes the reply over it, cut to the capacity.
void TagJson_SetTagsFromJson(char* text, size_t capacity);
