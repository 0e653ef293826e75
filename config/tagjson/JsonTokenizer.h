// The device's JSON tokenizer: splits a text into a caller's array of tokens
// (type, start, end, children) without copying or allocating. It is strict
// about shapes: member names are strings, values are scalars, arrays of
// scalars, arrays of arrays of scalars or objects; a nested array follows its
// comma directly. Token fields are 16-bit, so texts stay below 32,768 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

enum JtokType : int16_t {
    JTOK_UNDEFINED = 0,
    JTOK_OBJECT = 1,
    JTOK_ARRAY = 2,
    JTOK_STRING = 3,
    JTOK_PRIMITIVE = 4,
};

struct JtokToken {
    int16_t type;
    int16_t start; // first byte (a string: after its quote); -1 unset
    int16_t end;   // after the last byte (a string: its closing quote); -1 while open
    int16_t size;  // children
};

struct JtokParser {
    uint32_t pos;
    uint32_t toknext;
    int32_t toksuper;
};

// Results of Jtok_Parse below 0.
enum JtokResult {
    Jtok_NoMemory = -1,     // not enough tokens
    Jtok_Invalid = -2,      // invalid character or structure
    Jtok_Partial = -3,      // the text ends inside a value
    Jtok_TooDeep = -5,      // arrays deeper than two levels
    Jtok_MixedArray = -6,   // elements of different types
    Jtok_BadElement = -7,   // an element that is neither a primitive nor an array
    Jtok_NoValue = -8,      // a member name without a value
    Jtok_TwoValues = -9,    // a member name with more than one value
    Jtok_StringKids = -10,  // a string value with children
    Jtok_PrimKids = -11,    // a primitive value with children
    Jtok_Undefined = -12,   // a member value of undefined type
    Jtok_NotMember = -13,   // a member without a string name, or a root that is not an object with more tokens
};

// Longest text whose positions the tokens can hold.
constexpr size_t Jtok_MaxText = 32767;

void Jtok_Init(JtokParser* parser);
// Number of tokens found, or a JtokResult. Without a token array only counts.
int Jtok_Parse(JtokParser* parser, const char* js, size_t len, JtokToken* tokens, unsigned int num);
