// The key/value hash image: a read-only dictionary of byte-string keys the
// device reads in place. One layout, two flavours told apart by the magic:
// "KV" (parameter blocks, values are counted byte runs) and "kv" (tags,
// values are texts). Little-endian:
//
//   0 u32 total length   4 u16 magic   6 u16 bucket count N
//   8 N u16 bucket words: bits 0-12 first node in words, bits 13-15 nodes - 1
//   then the nodes at even offsets: u16 next (byte offset, 0 last), key, NUL,
//   "kv": value, NUL; "KV": a pad byte when the key length is even, u16 L, L bytes;
//   a pad byte to the next even offset.
//
// Keys end at a NUL or a ','. Lookups read only inside the image's total
// length and allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t HashMagic_Param = 0x564B; // "KV"
constexpr uint16_t HashMagic_Tags = 0x766B;  // "kv"
constexpr size_t HashImage_MaxBytes = 16384;
constexpr int HashChain_MaxNodes = 8;

// Build results.
enum { HashBuild_Ok = 0, HashBuild_TooLarge = -1, HashBuild_ChainTooLong = -2 };

uint32_t HashKey_Oaat(const char* key);
size_t HashKey_Len(const char* key);
// 0 when equal (each key ending at NUL or ','), -1 otherwise.
int HashKey_Compare(const char* a, const char* b);

// The stored key of the matching node, or null.
const char* HashFile_FindKey(const char* key, const uint8_t* image);
// The value field of the matching node ("kv": the text, "KV": the u16 length), or null.
const uint8_t* HashFile_Find(const char* key, const uint8_t* image);
// HashFile_Find + 2, or null.
const uint8_t* HashFile_FindValue(const char* key, const uint8_t* image);
// HashFile_FindValue; null without an image.
const uint8_t* HashFile_GetValue(const char* key, const uint8_t* image);

// The image's fields.
uint32_t HashFile_Total(const uint8_t* image);
uint16_t HashFile_Magic(const uint8_t* image);
uint16_t HashFile_Buckets(const uint8_t* image);

// One entry of a build: the key bytes (UTF-8, no NUL or ','), the value text
// ("kv") or bytes ("KV").
struct HashEntry {
    std::string key;
    std::string value;
};

// The bytes a node of the flavour takes.
size_t HashNode_Size(uint16_t magic, size_t keyLength, size_t valueLength);
// Builds an image of the entries in their order. HashBuild_Ok with the image,
// or a failure code with `image` empty.
int HashImage_Build(uint16_t magic, const std::vector<HashEntry>& entries, std::vector<uint8_t>& image);
